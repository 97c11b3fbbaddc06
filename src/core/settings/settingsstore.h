#pragma once
// The per-user settings store: an INI file (QSettings) with the sections "fA"
// (every window's settings) and "MRU" (the recent files). Each window makes one,
// reads or writes its keys and lets it go; nothing here is cached between uses.

#include <QString>

#include <memory>

class QSettings;

namespace quorvin {

inline constexpr const char* kSectionMain = "fA";
inline constexpr const char* kSectionMRU = "MRU";

// The values a stored integer is taken in. Positions (the main window's, and
// the other windows' offsets from it) and sizes are kept to what a screen's
// coordinates hold, so that a position plus a size stays far from overflow;
// font sizes, the tool-bar area's height and the preview's real-size factor to
// what the program can show. A tool bar's button mask keeps its 16 bits.
struct TIntegerRange {
  int Min = 0;
  int Max = 0;
  bool Mask16 = false; // bits 0 to 15 kept, nothing clamped
  int Apply(int value) const;
};
inline constexpr int kMaxScreenCoord = 32767;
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
