/*
 * Keeps the program's settings in an INI file through QSettings, either in the user's scope under
 * fixed names or at a given path. Every value is stored as text. Integers are parsed back as
 * 32-bit decimals and clamped by the key table's range for keys of section "fA"; a value that does
 * not parse gives the caller's default. The typed Read and Write overloads put each key in "fA" by
 * its name, and Sync flushes and reports whether QSettings saw an error.
 */
#include "core/settings/settingsstore.h"

#include <QHash>
#include <QSettings>

#include <algorithm>
#include <climits>

namespace quorvin {

namespace {
// A decimal integer with an optional sign and surrounding blanks, within 32 bits.
bool ParseInteger(const QString& text, int& out) {
  bool ok = false;
  // Parsing 64 bits lets the bounds test reject "2147483648" so the caller keeps its default; base
  // 10 makes "0x10" fail.
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

} // namespace

const TIntegerRange* IntegerRange(const QString& section, const QString& key) {
  // The name-to-range table is built once; only "fA" is looked up, so a key of the same name in
  // "MRU" gets no range.
  static const QHash<QString, const TIntegerRange*> ranges = [] {
    QHash<QString, const TIntegerRange*> r;
    for (const keys::TIntKey* k : keys::AllIntKeys())
      r.insert(QString::fromLatin1(k->Name), &k->Range);
    return r;
  }();
  if (section != QLatin1String(kSectionMain))
    return nullptr;
  return ranges.value(key, nullptr);
}

SettingsStore::SettingsStore()
    : FIni(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Quorvin-Proj"), QStringLiteral("Quorvin"))) {
}

SettingsStore::SettingsStore(const QString& iniPath)
    : FIni(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::KeyPath(const QString& section, const QString& key) const {
  return section + QLatin1Char('/') + key;
}

// Traced: missing gives def unclamped; "abc" gives def; " 80 " under FontSz parses to 80 and is
// clamped to 72.
int SettingsStore::ReadInteger(const QString& section, const QString& key, int def) const {
  const QVariant v = FIni->value(KeyPath(section, key));
  if (!v.isValid())
    return def;
  int result = def;
  // A list (from a value written with commas) or other shapes are not integers.
  if (v.typeId() == QMetaType::QStringList || !ParseInteger(v.toString(), result))
    return def;
  const TIntegerRange* range = IntegerRange(section, key);
  return range ? range->Apply(result) : result;
}

bool SettingsStore::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any nonzero integer is true; text that is no integer, such as "true", gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QString SettingsStore::ReadString(const QString& section, const QString& key,
                                  const QString& def) const {
  const QVariant v = FIni->value(KeyPath(section, key));
  if (!v.isValid())
    return def;
  // An unquoted value with commas comes back as a list; join it as it was written.
  if (v.typeId() == QMetaType::QStringList)
    return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

bool SettingsStore::ValueExists(const QString& section, const QString& key) const {
  // True for a present key even when its text would not parse and ReadInteger would return the
  // default.
  return FIni->contains(KeyPath(section, key));
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
  // Nothing is clamped on write; the range applies only when the value is read back.
  FIni->setValue(KeyPath(section, key), QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& key, bool value) {
  FIni->setValue(KeyPath(section, key), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
  FIni->setValue(KeyPath(section, key), value);
}

void SettingsStore::EraseSection(const QString& section) {
  FIni->remove(section);
}

int SettingsStore::Read(const keys::TIntKey& key, int def) const {
  return ReadInteger(QLatin1String(kSectionMain), QLatin1String(key.Name), def);
}

bool SettingsStore::Read(const keys::TBoolKey& key, bool def) const {
  return ReadBool(QLatin1String(kSectionMain), QLatin1String(key.Name), def);
}

QString SettingsStore::Read(const keys::TTextKey& key) const {
  // The default is decoded as UTF-8 because a table default such as FontNa's is not ASCII.
  return Read(key, QString::fromUtf8(key.Default));
}

QString SettingsStore::Read(const keys::TTextKey& key, const QString& def) const {
  return ReadString(QLatin1String(kSectionMain), QLatin1String(key.Name), def);
}

void SettingsStore::Write(const keys::TIntKey& key, int value) {
  WriteInteger(QLatin1String(kSectionMain), QLatin1String(key.Name), value);
}

void SettingsStore::Write(const keys::TBoolKey& key, bool value) {
  WriteBool(QLatin1String(kSectionMain), QLatin1String(key.Name), value);
}

void SettingsStore::Write(const keys::TTextKey& key, const QString& value) {
  WriteString(QLatin1String(kSectionMain), QLatin1String(key.Name), value);
}

bool SettingsStore::Sync() {
  // A file that could not be written shows as a status other than NoError, and false is returned.
  FIni->sync();
  return FIni->status() == QSettings::NoError;
}

QString SettingsStore::FileName() const {
  return FIni->fileName();
}

} // namespace quorvin
