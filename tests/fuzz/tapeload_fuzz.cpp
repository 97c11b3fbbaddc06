// Any bytes opened as a calculation file: the tape either takes them or
// refuses them with a message, never crashes, and what it took saves to a file
// that opens again to the same tape.

#include "core/decimal/decimalsettings.h"
#include "core/documents/calcfile.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "tapeload_fuzz: %s\n", what);
    std::abort();
  }
}

QString ScratchPath() {
  static const QString path =
      QStringLiteral("/dev/shm/quorvin-fuzz-%1.csv").arg(static_cast<qint64>(::getpid()));
  return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  {
    QFile f(ScratchPath());
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file");
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  decimal.FLookUpPresets = false;
  TapeDocument doc(msgs, decimal);
  doc.SetVisibleRows(3);
  const auto result = doc.OpenCalcFile(ScratchPath());
  if (result != TapeDocument::TOpenResult::Opened) {
    Check(result == TapeDocument::TOpenResult::Refused, "neither opened nor refused");
    Check(!msgs.Messages().empty(), "refused without a message");
    return 0;
  }
  const int last = doc.LastUsedRow();
  Check(doc.RowCount() > last, "last used row outside the grid");
  Check(doc.RowCount() > doc.CurRow(), "current row outside the grid");
  for (int row = 1; row <= last; ++row)
    for (int col = 0; col <= 3; ++col)
      (void)doc.CellText(col, row);

  // What was opened saves to bytes that open again to the same tape.
  const QByteArray saved = doc.BuildCalcFile();
  TCalcFileText again;
  QString error;
  Check(ParseCalcFile(saved, again, error) == TCalcParse::Ok, "saved tape does not parse");
  Check(again.Marks.Decimal - again.Marks.RowHeader - 1 == last, "saved row count differs");
  return 0;
}
