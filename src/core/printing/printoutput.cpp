#include "core/printing/printoutput.h"

#include "core/documents/calcfile.h"
#include "core/platform/fileaccess.h"
#include "core/printing/printtexts.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quorvin {

namespace {

// stat(2) through links; false when the name does not lead to a file.
bool StatFollowing(const QString& path, struct stat& st) {
  if (path.isEmpty())
    return false;
  const QByteArray name = QFile::encodeName(path);
  return ::stat(name.constData(), &st) == 0;
}

// The file at path holds a calculation: its four section markers stand in
// order, whatever else the file holds. A PDF is never taken for one.
bool HoldsCalcFile(const QString& path) {
  QByteArray bytes;
  if (!ReadFile(path, bytes))
    return false;
  if (bytes.startsWith("%PDF-"))
    return false;
  TCalcFileText text;
  QString errorText;
  return ParseCalcFile(bytes, text, errorText) != TCalcParse::NotCalcFile;
}

} // namespace

QString RefusePrintOutput(const QString& input, const QString& output) {
  struct stat out {};
  if (!StatFollowing(output, out))
    return QString(); // a new file: nothing to lose
  struct stat in {};
  if (StatFollowing(input, in) && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    return texts::ErrPdfOverInput(QFileInfo(output).fileName());
  if (S_ISREG(out.st_mode) && HoldsCalcFile(output))
    return texts::ErrPdfOverCalcFile(QFileInfo(output).fileName());
  return QString();
}

} // namespace quorvin
