#pragma once
// The per-user settings store: an INI file (QSettings) with the sections "fA"
// (every window's settings) and "MRU" (the recent files). Each window makes one,
// reads or writes its keys and lets it go; nothing here is cached between uses.

#include "core/settings/settingskeys.h"

#include <QString>

#include <memory>

class QSettings;

namespace quorvin {

// Null for a key that is not one of the program's integers (booleans
// included: any value is one).
const TIntegerRange* IntegerRange(const QString& section, const QString& key);

class SettingsStore {
public:
  // The user's store: organisation "Quorvin-Proj", application "Quorvin",
  // INI format in the XDG configuration folder.
  SettingsStore();
  // A store in the given INI file (tests, tools).
  explicit SettingsStore(const QString& iniPath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A value that is missing, or text that is not a decimal integer, reads as def.
  // A key the program keeps (IntegerRange) is brought into its range: a store
  // edited by hand or left by a faulty copy cannot put a window out of reach,
  // or overflow the arithmetic that places it.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Read like an integer; any non-zero value is true.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  bool ValueExists(const QString& section, const QString& key) const;

  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value); // "0" or "1"
  void WriteString(const QString& section, const QString& key, const QString& value);
  void EraseSection(const QString& section);

  // The program's own keys (section "fA"), with the table's default or, where
  // the window works one out, the one given.
  int Read(const keys::TIntKey& key) const { return Read(key, key.Default); }
  int Read(const keys::TIntKey& key, int def) const;
  bool Read(const keys::TBoolKey& key) const { return Read(key, key.Default); }
  bool Read(const keys::TBoolKey& key, bool def) const;
  QString Read(const keys::TTextKey& key) const;
  QString Read(const keys::TTextKey& key, const QString& def) const;
  void Write(const keys::TIntKey& key, int value);
  void Write(const keys::TBoolKey& key, bool value);
  void Write(const keys::TTextKey& key, const QString& value);

  // Writes pending changes to disk; also done when the store is destroyed.
  // False when they could not be written (a folder or file that may not be
  // written, a full disk).
  bool Sync();
  QString FileName() const;

private:
  QString KeyPath(const QString& section, const QString& key) const;
  std::unique_ptr<QSettings> FIni;
};

} // namespace quorvin
