#include "core/platform/docfile.h"

#include "core/platform/messages.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvin {

namespace {
int OpenReadWrite(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  return ::open(native.constData(), O_RDWR | O_CLOEXEC);
}
} // namespace

DocFile::~DocFile() { Close(); }

DocFile::DocFile(DocFile&& other) noexcept
    : FFd(other.FFd), FPath(std::move(other.FPath)), FErrorText(std::move(other.FErrorText)) {
  other.FFd = -1;
}

DocFile& DocFile::operator=(DocFile&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = other.FFd;
    FPath = std::move(other.FPath);
    FErrorText = std::move(other.FErrorText);
    other.FFd = -1;
  }
  return *this;
}

bool DocFile::Open(const QString& path) {
  Close();
  FErrorText.clear();
  const int fd = OpenReadWrite(path);
  if (fd < 0) {
    FErrorText = SystemErrorText(errno);
    return false;
  }
  // Shared lock: other readers are welcome, an exclusive probe is refused.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    FErrorText = SystemErrorText(errno);
    ::close(fd);
    return false;
  }
  FFd = fd;
  FPath = path;
  return true;
}

void DocFile::Close() {
  if (FFd >= 0) {
    ::close(FFd); // releases the lock
    FFd = -1;
  }
  FPath.clear();
}

bool DocFile::ReadAll(QByteArray& out) {
  out.clear();
  if (FFd < 0) {
    FErrorText = SystemErrorText(EBADF);
    return false;
  }
  if (::lseek(FFd, 0, SEEK_SET) < 0) {
    FErrorText = SystemErrorText(errno);
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(FFd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      FErrorText = SystemErrorText(errno);
      out.clear();
      return false;
    }
    if (n == 0)
      return true;
    out.append(buffer, n);
  }
}

bool IsFileFree(const QString& path) {
  const int fd = OpenReadWrite(path);
  if (fd < 0)
    return false; // missing, read-only or not ours
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

} // namespace quorvin
