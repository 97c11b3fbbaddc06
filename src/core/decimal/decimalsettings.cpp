/*
 * Holds the decimal setting in force and its named presets, which live in a file under the
 * documents folder. ReadSettings must come before LoadPresets, because LoadPresets uses FirstStart
 * to decide whether a missing folder may be created. LoadPresets also sets the path that
 * SavePresets writes to. An edit is bracketed by BeginEdit and then SavePresets or CancelEdit, and
 * all three compare against one snapshot of the list. Faults are shown through the message sink as
 * error boxes with a help context.
 */
#include "core/decimal/decimalsettings.h"

#include "core/decimal/roundrule.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"
#include "core/settings/settingsstore.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quorvin {

namespace {

// The program's texts for this subsystem, as the user sees them.
const QString kMsgNoDocuments = QStringLiteral("内部障害１０発生。ソフトを削除してください。");
const QString kMsgPresetsUnusable = QStringLiteral("小数の処理.dat ファイルが使えません。");
const QString kMsgNoFolder = QStringLiteral("Quorvin フォルダもありません。");
const QString kMsgNoFile = QStringLiteral("復旧後に再起動してください。");
const QString kMsgSaveFailed =
    QStringLiteral("小数の処理.dat ファイルへの保存ができません。キャンセル扱いとします。\r\n\r\n");

const QString kFolderName = QStringLiteral("Quorvin");
const QString kFileName = QStringLiteral("小数の処理.dat");
const QString kFirstPreset = QStringLiteral("会計=00001B000");

TMsgRecord ErrorBox(const QString& text, int helpContext) {
  TMsgRecord msg;
  msg.Kind = TMsgKind::mkError;
  msg.Text = text;
  msg.HelpContext = helpContext;
  msg.Buttons = mbOK | mbHelp;
  return msg;
}

// Creates the folder and any missing parents (a fresh account may not even have
// its documents folder yet).
bool MakeFolder(const QString& folder, QString& err) {
  // The error_code overload reports failure in ec instead of throwing, and a folder that already
  // exists is no failure.
  std::error_code ec;
  std::filesystem::create_directories(
      std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
  if (ec) {
    err = SystemErrorText(ec.value());
    return false;
  }
  return true;
}

// Replaces the file in one step, so a failed write leaves the old presets whole.
bool WriteLines(const QString& path, const QStringList& lines, QString& err) {
  // SavePresets passes an empty path when LoadPresets never set one, as after a Fatal load; it is
  // reported as a missing file.
  if (path.isEmpty()) {
    err = SystemErrorText(ENOENT);
    return false;
  }
  if (const TFileResult written = ReplaceFile(path, DecimalSettings::PresetFileBytes(lines));
      !written) {
    err = FileFaultText(written);
    return false;
  }
  return true;
}

bool ReadLines(const QString& path, QStringList& lines, QString& err) {
  QByteArray bytes;
  if (const TFileResult read = ReadFile(path, bytes); !read) {
    err = FileFaultText(read);
    return false;
  }
  lines = DecimalSettings::ReadPresetLines(bytes);
  return true;
}

} // namespace

DecimalSettings::DecimalSettings(MessageSink& messages) : FMessages(&messages) {}

void DecimalSettings::ReadSettings(const SettingsStore& store) {
  FPresetName = store.Read(keys::PresetName);
  // A stored "1a" becomes "1A0000000", and no stored code gives the no-rounding code.
  FDecimalCode = RepairDecimalCode(store.Read(keys::DecimalCode, kNoRoundingCode));
  FirstStart = store.Read(keys::SettingsWidth) == keys::SettingsWidth.Default;
}

void DecimalSettings::WriteSettings(SettingsStore& store) const {
  store.Write(keys::PresetName, FPresetName);
  store.Write(keys::DecimalCode, FDecimalCode);
}

DecimalSettings::LoadResult DecimalSettings::LoadPresets(const QString& documentsFolder) {
  if (documentsFolder.isEmpty()) {
    FMessages->ShowMsg(ErrorBox(kMsgNoDocuments, kHelpInternalError));
    return LoadResult::Fatal;
  }
  const QString folder = documentsFolder + QLatin1Char('/') + kFolderName;
  // The path is set before any check and kept when loading fails, so a later SavePresets writes
  // here.
  FPresetsPath = folder + QLatin1Char('/') + kFileName;
  QString err;

  // A missing folder is created, with one starting preset, only on first start; otherwise, or when
  // creating or writing fails, err is set and the reading below is skipped.
  if (!QFileInfo(folder).isDir()) {
    if (FirstStart) {
      if (MakeFolder(folder, err))
        WriteLines(FPresetsPath, {kFirstPreset}, err);
    } else {
      err = kMsgNoFolder;
    }
  }
  if (err.isEmpty()) {
    QStringList lines;
    if (!QFileInfo::exists(FPresetsPath))
      err = kMsgNoFile;
    else if (ReadLines(FPresetsPath, lines, err))
      FPresets = lines;
  }
  if (!err.isEmpty()) {
    FMessages->ShowMsg(ErrorBox(kMsgPresetsUnusable + err, kHelpPresets));
    FPresetName.clear();
    FDecimalCode = kNoRoundingCode;
    FPresets.clear();
  }
  // The snapshot equals the loaded list, so a SavePresets before any change writes nothing.
  FSelectedPreset = -1;
  FPresetsAtShow = FPresets;
  return err.isEmpty() ? LoadResult::Loaded : LoadResult::Failed;
}

void DecimalSettings::BeginEdit() {
  FPresetsAtShow = FPresets;
}

// With five presets, adding a sixth, selecting it (index 5) and cancelling back to five leaves the
// selection at -1.
void DecimalSettings::CancelEdit() {
  FPresets = FPresetsAtShow;
  if (FSelectedPreset >= FPresets.size())
    FSelectedPreset = -1;
}

bool DecimalSettings::SavePresets() {
  if (FPresets == FPresetsAtShow)
    return true;
  QString err;
  if (!WriteLines(FPresetsPath, FPresets, err)) {
    FMessages->ShowMsg(ErrorBox(kMsgSaveFailed + err, kHelpPresets));
    // Going back to the snapshot keeps the list equal to what the file still holds.
    CancelEdit();
    return false;
  }
  FPresetsAtShow = FPresets;
  return true;
}

bool DecimalSettings::ApplyFileDecimal(const QString& name, const QString& code) {
  const QString fileCode = RepairDecimalCode(code);
  // With lookup off or no name, the name and code are adopted as they stand, and the result is
  // false even when they differ from the setting in force.
  if (!FLookUpPresets || name.isEmpty()) {
    FPresetName = name;
    FDecimalCode = fileCode;
    return false;
  }
  // This test is case-sensitive but PresetIndex is not, so a name that differs only in case is
  // looked up again and the file's spelling is kept.
  if (name != FPresetName) {
    const int i = PresetIndex(name);
    FSelectedPreset = i;
    if (i < 0) {
      // Not registered on this computer: the file's code is used without a name.
      FPresetName.clear();
      FDecimalCode = fileCode;
      return false;
    }
    // A registered preset wins over the code the file recorded.
    FPresetName = name;
    FDecimalCode = RepairDecimalCode(PresetCode(FPresets.at(i)));
    return fileCode != FDecimalCode;
  }
  // With the same name as in force, the setting stays, and the result only tells whether the file
  // recorded another code.
  return fileCode != FDecimalCode;
}

int DecimalSettings::PresetIndex(const QString& name) const {
  if (name.isEmpty())
    return -1;
  for (int i = 0; i < FPresets.size(); ++i)
    if (PresetName(FPresets.at(i)).compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QStringList DecimalSettings::ReadPresetLines(const QByteArray& bytes) {
  const QString text = DecodeFileText(bytes);
  std::vector<QStringView> views;
  SplitLines(text, views);
  QStringList lines;
  for (const QStringView view : views) {
    // Only "name=code" with a name is a preset. Blank lines and lines without a
    // name or without "=" (hand edits) are left out, so every line in the list can
    // be shown, looked up and applied; the code is made usable here once.
    const qsizetype eq = view.indexOf(u'=');
    // eq is -1 when there is no "=" and 0 when the line starts with it; both cases are skipped.
    if (eq <= 0)
      continue;
    const QStringView name = view.left(eq);
    if (name.trimmed().isEmpty())
      continue;
    // Only the first "=" splits, so "a=b=c" keeps name "a" and code "b=c", which is repaired to
    // "B0C000000".
    lines << name.toString() + QLatin1Char('=') + RepairDecimalCode(view.mid(eq + 1).toString());
  }
  return lines;
}

// Every line, the last included, ends with CR LF, and an empty list gives an empty file.
QByteArray DecimalSettings::PresetFileBytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += EncodeAnsi(line);
    bytes += "\r\n";
  }
  return bytes;
}

QString DecimalSettings::PresetName(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : line.left(eq);
}

QString DecimalSettings::PresetCode(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : line.mid(eq + 1);
}

} // namespace quorvin
