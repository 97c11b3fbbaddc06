#pragma once
// The one way this program reads and writes its files: calculation files, the
// presets file and, later, the data center's. Reading takes regular files of
// bounded size only; writing replaces a regular file atomically (flushed to disk
// before it takes the old file's place), never a file another copy of the
// program holds, and never a device or pipe. Results are typed; the callers
// word the messages.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace quorvin {

class DocFile;

enum class TFileFault {
  ffNone,
  ffEmptyName,  // no name at all
  ffBadName,    // the name has no faithful form in the system's encoding
  ffMissing,    // no such file, or a folder on its way is missing
  ffFolder,     // a folder where a file was expected
  ffNotRegular, // a device, pipe or socket
  ffTooLarge,   // beyond kMaxFileBytes
  ffInUse,      // another copy of the program holds it
  ffReadOnly,   // may be read but not written
  ffSystem,     // any other failure; Errno says which
};

struct TFileResult {
  TFileFault Fault = TFileFault::ffNone;
  int Errno = 0;

  bool Ok() const { return Fault == TFileFault::ffNone; }
  explicit operator bool() const { return Ok(); }
};

// No calculation or presets file comes near this (a million rows are ~30 MB);
// anything larger is not one of ours, and reading it could exhaust memory.
inline constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// The bytes alone do not bound what a file costs once it is read: each line
// becomes a row with its text, fields and label, some 150 to 400 bytes in all,
// so a gigabyte of bare line breaks would need hundreds of gigabytes. Eight
// million lines (eight times the largest tapes measured) stay within about
// 1.5 GB on the tape and less in the data center.
inline constexpr qint64 kMaxFileLines = 8'000'000;

// The lines of a text file as the program splits them (CR LF, a lone CR and a
// lone LF each end a line; a break at the very end makes no extra line),
// counted in 16-bit units after a UTF-16 byte-order mark and in bytes
// otherwise. Counting stops once the count passes limit.
qint64 CountTextLines(QByteArrayView bytes, qint64 limit = kMaxFileLines);

// File names on this system are bytes, and not every name is UTF-8 (an
// archive from Windows unpacked as it stands gives CP932 names). A path keeps
// its bytes in a QString this way: valid UTF-8 reads as text, and each byte
// outside a valid sequence stands as the lone surrogate U+DC80 + (byte - 0x80)
// (no such byte is below 0x80). NativeFromPath gives the bytes back exactly;
// a lone surrogate outside that range has no bytes (false). Such a path is
// never shown as it stands: the data center decodes it for showing.
QString PathFromNative(const QByteArray& native);
bool NativeFromPath(const QString& path, QByteArray& native);
// A path from a "file:" address's percent-encoded path, bytes and all
// (QUrl::toLocalFile would decode bytes that are not UTF-8 to marks).
QString PathFromUrlPath(const QString& encodedPath);

// Whether the path holds bytes that are not UTF-8 (see PathFromNative).
bool HasRawBytes(const QString& path);

// A path as the system's own calls see it, bytes and all.
struct TPathInfo {
  bool Exists = false;
  bool IsDir = false;
  bool IsFile = false; // a regular file
  qint64 Size = -1;
  qint64 ModifiedMs = 0; // milliseconds since the epoch, UTC
};
// Follows symbolic links; Exists false for a path that names nothing.
TPathInfo PathInfo(const QString& path);
// The names in a folder (no "." or ".."), each as PathFromNative gives it,
// in the order the system lists them; empty when it cannot be read.
QStringList FolderNames(const QString& folder);

// What went wrong, in the user's words: the system's own text for ffSystem, a
// short sentence of ours for the other faults. Empty for ffNone.
QString FileFaultText(const TFileResult& result);

// Opens a file the way every read begins: the name checked, the file looked at
// first (a pipe is never opened, so never waited on), O_CLOEXEC, and refused
// unless it is a regular file of at most kMaxFileBytes. forWriting opens it
// for reading and writing; a file that may only be read is then ffReadOnly.
// Returns the descriptor, or -1 with result set.
int OpenRegularFile(const QString& path, bool forWriting, TFileResult& result);
int OpenRegularFile(const QByteArray& native, bool forWriting, TFileResult& result);

// Reads an open regular file from its start to its end, at most kMaxFileBytes
// and kMaxFileLines lines (ffTooLarge beyond either).
TFileResult ReadOpenFile(int fd, QByteArray& out);

// Reads the whole file at path without holding it: for looking at a file that a
// window may hold. Refuses what is not a regular file of at most kMaxFileBytes
// and kMaxFileLines lines.
TFileResult ReadFile(const QString& path, QByteArray& out);
TFileResult ReadFile(const QByteArray& native, QByteArray& out);
// The same, and looked: the file as it was found once open, before it was
// read (left empty when it could not be opened).
TFileResult ReadFile(const QString& path, QByteArray& out, TPathInfo& looked);
TFileResult ReadFile(const QByteArray& native, QByteArray& out, TPathInfo& looked);

// Replaces the file at path with bytes, or creates it. A symbolic link is
// followed and stays a link. Refused: an empty or unencodable name, a target
// that exists but is not a regular file, one that may not be written and one
// that another copy of the program holds. The bytes go to a temporary file of
// a short name beside the target, are flushed to disk, and only then renamed
// over it; the folder is flushed afterwards.
//
// own is the caller's hold on the file it last wrote or opened: its lock does
// not count as another copy's. When keep is given, the new file stays open and
// locked there (the lock is taken before the file appears at path, so no other
// copy can come between); it is handed over once the new file is in place, even
// when flushing the folder then fails.
TFileResult ReplaceFile(const QString& path, const QByteArray& bytes, DocFile* own = nullptr,
                        DocFile* keep = nullptr);

} // namespace quorvin
