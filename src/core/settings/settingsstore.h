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
  void Sync();
  QString FileName() const;

private:
  QString KeyPath(const QString& section, const QString& key) const;
  std::unique_ptr<QSettings> FIni;
};

} // namespace quorvin
