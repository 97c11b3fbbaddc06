// A program that keeps an emergency copy of a tape, as the calculator does,
// until it is killed: the crash test starts it, kills it with SIGKILL and
// looks for what it left. Argument: the recovery folder. Prints the copy's
// path once the copy is written, then waits.
#include "core/recovery/recoverykeeper.h"

#include "core/decimal/decimalsettings.h"
#include "core/tape/tapedocument.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2)
    return 2;
  quorvin::MessageRecorder messages;
  quorvin::DecimalSettings decimal(messages);
  quorvin::TapeDocument doc(messages, decimal);
  quorvin::RecoveryKeeper keeper(doc, QString::fromLocal8Bit(argv[1]));
  doc.SetMemoLines({QStringLiteral("落ちる前")});
  for (const QChar c : QStringLiteral("1500＋200＝"))
    doc.SoftKey(c);
  keeper.Flush();
  if (!keeper.Store().HasCopy())
    return 1;
  std::printf("%s\n", keeper.Store().CopyPath().toLocal8Bit().constData());
  std::fflush(stdout);
  for (;;)
    ::pause();
}
