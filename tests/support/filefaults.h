#pragma once
// Files for the file tests, made in a test's own folder: plain ones, ones that
// are not what a calculation file should be, and a full disk.

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quorvin::test {

// Writes bytes to a new file and returns its path.
inline QString WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  return written ? path : QString();
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A named pipe; a reader that opens it waits for a writer.
inline QString MakeFifo(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
}

// A file of the given size that takes no room on disk.
inline QString MakeSparse(const QString& path, qint64 size) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.resize(size) ? path : QString();
}

// A twin of /dev/null inside the test's folder, where a faulty write can do no
// harm. Null when this account may not make device nodes.
inline QString MakeNullDevice(const QString& path) {
  return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
             ? path
             : QString();
}

// While it lives, files of this process cannot grow beyond the given size: a
// write past it fails with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN); // the failed write reports it instead
    rlimit limit = FOld;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit FOld{};
  void (*FOldHandler)(int) = SIG_DFL;
};

} // namespace quorvin::test
