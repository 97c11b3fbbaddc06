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
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

constexpr TIntegerRange kPosition{-kMaxScreenCoord - 1, kMaxScreenCoord};
constexpr TIntegerRange kSize{0, kMaxScreenCoord};
constexpr TIntegerRange kMask{0, 0xFFFF, true};
} // namespace

int TIntegerRange::Apply(int value) const {
  if (Mask16)
    return value & 0xFFFF;
  return std::clamp(value, Min, Max);
}

const TIntegerRange* IntegerRange(const QString& section, const QString& key) {
  static const QHash<QString, TIntegerRange> ranges = [] {
    QHash<QString, TIntegerRange> r;
    for (const char* k : {"A_L", "A_T", "Set_L", "Set_T", "P_L", "P_T", "KB_L", "KB_T", "Fi_L",
                          "Fi_T", "Nd_L", "Nd_T"})
      r.insert(QString::fromLatin1(k), kPosition);
    for (const char* k : {"A_W", "A_H", "A_MH", "GGCW1", "GGCW2", "GGCW3", "Set_W", "Set_H", "P_W",
                          "P_H", "KB_W", "KB_H", "Nd_W", "Nd_H", "Nd_KH"})
      r.insert(QString::fromLatin1(k), kSize);
    for (int d = 0; d <= 6; ++d) {
      r.insert(QStringLiteral("CB%1W").arg(d), kSize);
      r.insert(QStringLiteral("CB%1S").arg(d), kMask);
    }
    // Points: a tape font from the smallest readable size to a poster's.
    r.insert(QStringLiteral("FontSz"), {6, 72});
    // The tool-bar area: at least one row of buttons, at most a few.
    r.insert(QStringLiteral("PBH"), {16, 120});
    // The real-size factor in thousandths: a tenth to ten times the computed
    // size; beyond that the preview page is a dot or fills no screen.
    r.insert(QStringLiteral("P_J"), {100, 10000});
    // The data center's tree font, as its zoom steps through.
    r.insert(QStringLiteral("Nd_FS"), {8, 16});
    return r;
  }();
  if (section != QLatin1String(kSectionMain))
    return nullptr;
  const auto it = ranges.constFind(key);
  return it == ranges.cend() ? nullptr : &*it;
}

SettingsStore::SettingsStore()
    : FIni(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Quorvin-Proj"), QStringLiteral("Quorvin"))) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : FIni(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::KeyPath(const QString& section, const QString& key) const {
  return section + QLatin1Char('/') + key;
}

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
  return FIni->contains(KeyPath(section, key));
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
  FIni->setValue(KeyPath(section, key), QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& key, bool value) {
  FIni->setValue(KeyPath(section, key), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
  FIni->setValue(KeyPath(section, key), value);
}

void SettingsStore::EraseSection(const QString& section) { FIni->remove(section); }

bool SettingsStore::Sync() {
  FIni->sync();
  return FIni->status() == QSettings::NoError;
}

QString SettingsStore::FileName() const { return FIni->fileName(); }

} // namespace quorvin
