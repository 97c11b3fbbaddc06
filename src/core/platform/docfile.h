#pragma once
// The document file held open while it is the main window's document. It holds a
// shared advisory lock (flock LOCK_SH) so that IsFileFree in another copy of the
// program, which asks for an exclusive lock, sees the file as in use. Other
// programs can still read and write it.

#include <QString>

namespace quorvin {

class DocFile {
public:
  DocFile() = default;
  ~DocFile();
  DocFile(const DocFile&) = delete;
  DocFile& operator=(const DocFile&) = delete;
  DocFile(DocFile&& other) noexcept;
  DocFile& operator=(DocFile&& other) noexcept;

  // Opens the file for reading and writing (O_CLOEXEC) and takes the shared lock.
  // On failure returns false and leaves errno's text in ErrorText().
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return FFd >= 0; }
  int Handle() const { return FFd; }
  const QString& Path() const { return FPath; }
  const QString& ErrorText() const { return FErrorText; }

  // Reads the whole file from its start.
  bool ReadAll(QByteArray& out);

private:
  int FFd = -1;
  QString FPath;
  QString FErrorText;
};

// True when the file exists, can be opened for reading and writing, and no one
// holds a lock on it. The probe's handle is closed at once.
bool IsFileFree(const QString& path);

} // namespace quorvin
