#pragma once
// What every fuzz target shares: stopping loudly on a broken promise, and
// turning the fuzz bytes into text.

#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace quorvin::fuzz {

inline void Check(bool ok, const char* target, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
  }
}

// UTF-8, so that seeds stay readable; bytes opening with FF FE are UTF-16 LE
// code units as they stand, which reaches lone surrogates and every control.
inline QString FuzzText(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    QString text;
    text.reserve(qsizetype((size - 2) / 2));
    for (std::size_t i = 2; i + 1 < size; i += 2)
      text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    return text;
  }
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file of this process for targets that must go through a path. The folder
// is QUORVIN_FUZZ_SCRATCH (scripts/fuzz.sh makes one per run and removes it
// afterwards), else /dev/shm.
inline QString ScratchPath(const QString& name) {
  static const QString folder = [] {
    const QString base = qEnvironmentVariableIsEmpty("QUORVIN_FUZZ_SCRATCH")
                             ? QStringLiteral("/dev/shm")
                             : qEnvironmentVariable("QUORVIN_FUZZ_SCRATCH");
    const QString dir = base + QStringLiteral("/quorvin-fuzz-%1").arg(qint64(::getpid()));
    if (!QDir().mkpath(dir))
      std::abort();
    return dir;
  }();
  return folder + u'/' + name;
}

} // namespace quorvin::fuzz
