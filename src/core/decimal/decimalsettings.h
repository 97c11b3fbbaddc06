#pragma once
// The decimal-processing setting in force (name and nine-digit code) and the
// named presets kept in the presets file. Owned by the program (the settings
// dialog's model); the tape reads the name and code from it and rebuilds its
// rule table with ApplyDecimalCode.

#include "core/platform/messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvin {

class SettingsStore;

inline constexpr int kHelpPresets = 440;
inline constexpr int kHelpInternalError = 640;

class DecimalSettings {
public:
  explicit DecimalSettings(MessageSink& messages);
  // The presets' messages go to the window that shows them from now on.
  void SetMessages(MessageSink& messages) { FMessages = &messages; }

  // The setting's name and code (the code repaired when not nine hex digits)
  // and the first-start test on the settings dialog's stored width (none
  // stored: first start).
  void ReadSettings(const SettingsStore& store);
  void WriteSettings(SettingsStore& store) const; // the name and the code

  enum class LoadResult { Loaded, Failed, Fatal };
  // Finds or creates "<documents>/Quorvin/小数の処理.dat" and reads the presets.
  // Failed: the presets message was shown and the setting is reset to no name,
  // "000000000" and no presets. Fatal: no documents folder; the internal-error
  // message was shown and the program must end.
  LoadResult LoadPresets(const QString& documentsFolder);

  // The dialog was shown: remember the presets to compare against on save.
  void BeginEdit();
  // The dialog was cancelled: the presets go back to what BeginEdit saw.
  void CancelEdit();
  // Writes the presets when they changed since BeginEdit (or since loading). On
  // failure shows the save message, puts the presets back and returns false.
  bool SavePresets();

  // Takes over the setting stored with a calculation file or sent by the data
  // center; true when it differs from the one now in force.
  bool ApplyFileDecimal(const QString& name, const QString& code);

  // Position of a preset by name, compared without regard to case; -1 if none.
  int PresetIndex(const QString& name) const;
  // Text before / after the first "="; both empty for a line without "=".
  static QString PresetName(const QString& line);
  static QString PresetCode(const QString& line);
  // The presets a presets file's bytes hold, as LoadPresets keeps them.
  static QStringList ReadPresetLines(const QByteArray& bytes);
  // The bytes SavePresets writes for these lines.
  static QByteArray PresetFileBytes(const QStringList& lines);

  QString FPresetName;
  QString FDecimalCode = QStringLiteral("000000000");
  // "name=code" lines in file order. Loading keeps only lines with a name and
  // "=", and repairs their codes, so every line here can be shown and applied.
  QStringList FPresets;
  QString FPresetsPath;
  bool FirstStart = false;
  int FSelectedPreset = -1; // the preset list's selected position
  // The command-line tool takes a file's name and code as they stand.
  bool FLookUpPresets = true;

private:
  MessageSink* FMessages;
  QStringList FPresetsAtShow;
};

} // namespace quorvin
