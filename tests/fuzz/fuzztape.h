#pragma once
// What the tape fuzz targets share: stopping loudly on a broken promise, and
// opening bytes as a calculation file the way a user's Open does (through a
// file on disk, since the document reads and locks a path).

#include "tests/fuzz/fuzzcheck.h"
#include "tests/support/freshtape.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quorvin::fuzz {

// A fresh tape that opens bytes the way a user's Open does.
struct TFuzzTape : FreshTape {
  TFuzzTape() { Doc.SetVisibleRows(3); }

  // Writes the bytes to a scratch file of this process (slot tells apart the
  // files of one run) and opens it into the tape.
  TapeDocument::TOpenResult Open(const QByteArray& bytes, int slot) {
    const QString path = ScratchPath(QStringLiteral("tape-%1.csv").arg(slot));
    {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
      f.write(bytes);
    }
    return Doc.OpenCalcFile(path);
  }
};

} // namespace quorvin::fuzz
