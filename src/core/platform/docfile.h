#pragma once
// The document file held open while it is the main window's document. It holds a
// shared advisory lock (flock LOCK_SH) so that IsFileFree in another copy of the
// program, which asks for an exclusive lock, sees the file as in use, and so that
// no copy's write replaces it (ReplaceFile asks for the same lock). Other programs
// can still read and write it. It remembers which file it holds (device and
// inode), so that a save can tell whether the name still leads there.

#include "core/platform/fileaccess.h"

#include <QString>

#include <sys/types.h>

namespace quorvin {

class DocFile {
public:
  DocFile() = default;
  ~DocFile();
  DocFile(const DocFile&) = delete;
  DocFile& operator=(const DocFile&) = delete;
  DocFile(DocFile&& other) noexcept;
  DocFile& operator=(DocFile&& other) noexcept;

  // Opens a regular file of bounded size for reading and writing (O_CLOEXEC)
  // and takes the shared lock.
  TFileResult Open(const QString& path);
  void Close();
  bool IsOpen() const { return FFd >= 0; }
  int Handle() const { return FFd; }
  const QString& Path() const { return FPath; }

  // Reads the whole file from its start (at most kMaxFileBytes).
  TFileResult ReadAll(QByteArray& out);

  // Whether Path() still leads to the held file: same device and inode, and the
  // file not deleted. Another program may have replaced or removed it.
  enum class TPathCheck { pcSame, pcReplaced, pcRemoved };
  TPathCheck CheckPath() const;
  bool Holds(dev_t device, ino_t inode) const {
    return FFd >= 0 && FDevice == device && FInode == inode;
  }

private:
  friend TFileResult ReplaceFile(const QString&, const QByteArray&, DocFile*, DocFile*);
  // Takes over an open, locked descriptor of the file now at path.
  void Adopt(int fd, const QString& path);

  int FFd = -1;
  QString FPath;
  dev_t FDevice = 0;
  ino_t FInode = 0;
};

// Whether the file may become a window's document: a regular file of bounded
// size that can be opened for reading and writing, on which no one holds a lock.
// The probe's handle is closed at once.
TFileResult ProbeFileFree(const QString& path);
inline bool IsFileFree(const QString& path) {
  return ProbeFileFree(path).Ok();
}

} // namespace quorvin
