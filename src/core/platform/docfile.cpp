/*
 * Opens the document through OpenRegularFile for reading and writing, takes a non-blocking shared
 * flock on it, and then records the file's device and inode from fstat. Close releases the
 * descriptor and with it the lock, and clears that identity. CheckPath compares the held
 * descriptor's identity with what the path names now. ProbeFileFree asks for an exclusive lock on
 * a handle of its own and closes it at once.
 */
#include "core/platform/docfile.h"

#include <QFile>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvin {

DocFile::~DocFile() {
  Close();
}

DocFile::DocFile(DocFile&& other) noexcept
    : FFd(other.FFd), FPath(std::move(other.FPath)), FDevice(other.FDevice), FInode(other.FInode) {
  // The moved-from object keeps no descriptor, so its destructor closes nothing.
  other.FFd = -1;
}

DocFile& DocFile::operator=(DocFile&& other) noexcept {
  if (this != &other) {
    // Closing first releases this object's own lock before it takes over the other's descriptor.
    Close();
    FFd = other.FFd;
    FPath = std::move(other.FPath);
    FDevice = other.FDevice;
    FInode = other.FInode;
    other.FFd = -1;
  }
  return *this;
}

TFileResult DocFile::Open(const QString& path) {
  Close();
  TFileResult result;
  const int fd = OpenRegularFile(path, true, result);
  if (fd < 0)
    return result;
  // Shared lock: other readers are welcome, an exclusive probe is refused.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    // Saved before close can overwrite errno.
    const int err = errno;
    ::close(fd);
    return {err == EWOULDBLOCK ? TFileFault::ffInUse : TFileFault::ffSystem, err};
  }
  Adopt(fd, path);
  return {};
}

void DocFile::Adopt(int fd, const QString& path) {
  Close();
  FFd = fd;
  FPath = path;
  struct stat st;
  // If fstat fails, the identity stays zero as Close left it.
  if (::fstat(fd, &st) == 0) {
    FDevice = st.st_dev;
    FInode = st.st_ino;
  }
}

void DocFile::Close() {
  if (FFd >= 0) {
    ::close(FFd); // releases the lock
    FFd = -1;
  }
  FPath.clear();
  FDevice = 0;
  FInode = 0;
}

TFileResult DocFile::ReadAll(QByteArray& out) {
  out.clear();
  if (FFd < 0)
    return {TFileFault::ffSystem, EBADF};
  return ReadOpenFile(FFd, out);
}

DocFile::TPathCheck DocFile::CheckPath() const {
  struct stat held;
  struct stat named;
  if (FFd < 0 || ::fstat(FFd, &held) != 0)
    return TPathCheck::pcRemoved;
  if (::stat(QFile::encodeName(FPath).constData(), &named) != 0)
    return TPathCheck::pcRemoved;
  // A link count of zero means the held file was deleted, even if another file now has its name.
  if (held.st_nlink == 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    return TPathCheck::pcReplaced;
  return TPathCheck::pcSame;
}

TFileResult ProbeFileFree(const QString& path) {
  TFileResult result;
  const int fd = OpenRegularFile(path, true, result);
  if (fd < 0)
    return result;
  // An exclusive request fails while any copy holds its shared lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    result = {errno == EWOULDBLOCK ? TFileFault::ffInUse : TFileFault::ffSystem, errno};
  ::close(fd);
  return result;
}

} // namespace quorvin
