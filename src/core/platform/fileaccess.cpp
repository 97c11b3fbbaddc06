#include "core/platform/fileaccess.h"

#include "core/platform/docfile.h"
#include "core/platform/hugepages.h"
#include "core/platform/messages.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvin {

namespace {

// What the user reads for each fault (ffSystem takes the system's own text).
const QString kTextEmptyName = QStringLiteral("ファイル名がありません。");
const QString kTextBadName = QStringLiteral("ファイル名をシステムの文字コードで表せません。");
const QString kTextMissing = QStringLiteral("ファイルが見つかりません。");
const QString kTextFolder = QStringLiteral("ファイルではなく、フォルダです。");
const QString kTextNotRegular = QStringLiteral("通常のファイルではありません。");
const QString kTextTooLarge = QStringLiteral("ファイルが大きすぎます（1 GiB まで）。");
const QString kTextInUse = QStringLiteral("ファイルは使用中では。");
const QString kTextReadOnly = QStringLiteral("ファイルは読み取り専用です。");

constexpr int kMaxLinkHops = 40; // the kernel's own limit for one path

TFileResult Fail(TFileFault fault, int err = 0) {
  return {fault, err};
}

bool HasReplacementChar(const QString& path) {
  return path.contains(QChar::ReplacementCharacter);
}

// The name as the system spells it. False when it has no faithful form there
// (a lone surrogate that stands for no byte): opening what it turns into would
// open another file.
bool EncodeName(const QString& path, QByteArray& native) {
  return NativeFromPath(path, native);
}

constexpr char16_t kRawByteBase = 0xDC00; // U+DC80..U+DCFF: bytes 0x80..0xFF

// The length of the valid UTF-8 sequence at p (strict: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
int Utf8SequenceAt(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const unsigned char b = p[0];
  int len = 0;
  char32_t min = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
    min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
    min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (end - p < len)
    return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// An open or stat failure of a file that is to be read. A name that went
// through the system's decoder with bytes it could not read holds U+FFFD and
// names no file: that is the name's fault, not a missing file.
TFileResult ReadFailure(int err, const QString& path) {
  switch (err) {
  case ENOENT:
  case ENOTDIR:
    return Fail(HasReplacementChar(path) ? TFileFault::ffBadName : TFileFault::ffMissing);
  case EISDIR: return Fail(TFileFault::ffFolder);
  case ENXIO: return Fail(TFileFault::ffNotRegular);
  default: return Fail(TFileFault::ffSystem, err);
  }
}

TFileResult CheckRegular(const struct stat& st) {
  if (S_ISDIR(st.st_mode))
    return Fail(TFileFault::ffFolder);
  if (!S_ISREG(st.st_mode))
    return Fail(TFileFault::ffNotRegular);
  if (st.st_size > kMaxFileBytes)
    return Fail(TFileFault::ffTooLarge);
  return {};
}

QByteArray FolderOf(const QByteArray& native) {
  const qsizetype slash = native.lastIndexOf('/');
  if (slash < 0)
    return QByteArrayLiteral(".");
  return slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
}

// Follows symbolic links to the file a write replaces; exists tells whether
// there is one (a link may point at a file still to be made).
TFileResult ResolveTarget(QByteArray& native, struct stat& st, bool& exists) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (::lstat(native.constData(), &st) != 0) {
      exists = false;
      return errno == ENOENT ? TFileResult{} : Fail(TFileFault::ffSystem, errno);
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return {};
    }
    QByteArray link(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(native.constData(), link.data(), link.size());
    if (n < 0)
      return Fail(TFileFault::ffSystem, errno);
    link.truncate(n);
    native = link.startsWith('/') ? link : FolderOf(native) + '/' + link;
  }
  return Fail(TFileFault::ffSystem, ELOOP);
}

TFileResult WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return Fail(TFileFault::ffSystem, errno);
    }
    p += n;
    left -= n;
  }
  return {};
}

// A new file beside the target under a short name of its own, so that even a
// target name at the system's length limit can be replaced. Created with the
// usual permissions (the umask applies).
int CreateTemporary(const QByteArray& folder, QByteArray& name, TFileResult& result) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "/.quorvin-" +
           QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') +
           ".tmp";
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
      return fd;
    if (errno != EEXIST) {
      result = Fail(TFileFault::ffSystem, errno);
      return -1;
    }
  }
  result = Fail(TFileFault::ffSystem, EEXIST);
  return -1;
}

// Holds the target exclusively while it is replaced: a copy that holds it (its
// shared lock) makes this fail, and no copy can open it meanwhile. The caller's
// own hold on the same file is raised to exclusive instead, since a second lock
// of ours would conflict with it.
class TargetLock {
public:
  ~TargetLock() {
    if (FOwnFd >= 0)
      ::flock(FOwnFd, LOCK_SH); // lowering a lock never waits
    if (FProbeFd >= 0)
      ::close(FProbeFd);
  }

  TFileResult Take(const QByteArray& native, const struct stat& st, DocFile* own) {
    if (own && own->IsOpen() && own->Holds(st.st_dev, st.st_ino)) {
      if (::flock(own->Handle(), LOCK_EX | LOCK_NB) == 0) {
        FOwnFd = own->Handle();
        return {};
      }
      const int err = errno;
      // A refused raise on Linux drops the shared lock: take it back.
      ::flock(own->Handle(), LOCK_SH | LOCK_NB);
      return Fail(err == EWOULDBLOCK ? TFileFault::ffInUse : TFileFault::ffSystem, err);
    }
    FProbeFd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (FProbeFd < 0)
      return Fail(TFileFault::ffSystem, errno);
    if (::flock(FProbeFd, LOCK_EX | LOCK_NB) != 0)
      return Fail(errno == EWOULDBLOCK ? TFileFault::ffInUse : TFileFault::ffSystem, errno);
    return {};
  }

private:
  int FOwnFd = -1;
  int FProbeFd = -1;
};

} // namespace

qint64 CountTextLines(QByteArrayView bytes, qint64 limit) {
  qint64 lines = 0;
  if (bytes.isEmpty())
    return 0;
  const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  if (utf16) {
    const bool big = bytes[0] == '\xFE';
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
    const qsizetype units = (bytes.size() - 2) / 2;
    bool open = false; // characters since the last break
    for (qsizetype i = 0; i < units && lines <= limit; ++i) {
      const unsigned c = big ? (p[2 * i] << 8 | p[2 * i + 1]) : (p[2 * i + 1] << 8 | p[2 * i]);
      if (c == '\n' || c == '\r') {
        ++lines;
        open = false;
        if (c == '\r' && i + 1 < units) {
          const unsigned next =
              big ? (p[2 * i + 2] << 8 | p[2 * i + 3]) : (p[2 * i + 3] << 8 | p[2 * i + 2]);
          i += next == '\n';
        }
      } else {
        open = true;
      }
    }
    // An odd byte at the end still decodes to a character of its own.
    return lines + ((open || (bytes.size() - 2) % 2 != 0) ? 1 : 0);
  }
  // Neither CP932 nor UTF-8 uses these bytes inside a character. Every LF
  // ends a line, so does every CR not followed by one.
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
#ifdef __SSE2__
  // Sixteen bytes at a time: the LFs counted, a CR looked at where there is one.
  const char* q = begin;
  for (; end - q > 16 && lines <= limit; q += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    // Bit by bit: a line is longer than a few bytes, and the machine's own
    // count of bits is not there on every processor this is built for.
    for (unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
         lf != 0; lf &= lf - 1)
      ++lines;
    for (unsigned cr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))));
         cr != 0; cr &= cr - 1)
      lines += q[std::countr_zero(cr) + 1] != '\n'; // a next byte is there: 16 < end - q
  }
  for (; q < end && lines <= limit; ++q)
    lines += *q == '\n' || (*q == '\r' && (q + 1 == end || q[1] != '\n'));
#else
  for (const char* p = begin; lines <= limit; ++p, ++lines) {
    p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!p)
      break;
  }
  for (const char* p = begin; lines <= limit; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
    if (!p)
      break;
    lines += p + 1 == end || p[1] != '\n';
  }
#endif
  if (end[-1] != '\n' && end[-1] != '\r')
    ++lines;
  return lines;
}

QString PathFromNative(const QByteArray& native) {
  QString out;
  out.reserve(native.size());
  const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
  const auto* const end = p + native.size();
  while (p < end) {
    char32_t cp = 0;
    const int len = Utf8SequenceAt(p, end, cp);
    if (len == 0) {
      out += QChar(char16_t(kRawByteBase + *p));
      ++p;
      continue;
    }
    if (cp >= 0x10000) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
    } else {
      out += QChar(char16_t(cp));
    }
    p += len;
  }
  return out;
}

bool NativeFromPath(const QString& path, QByteArray& native) {
  native.clear();
  native.reserve(path.size());
  const qsizetype n = path.size();
  qsizetype plainFrom = 0;
  auto flushPlain = [&](qsizetype to) {
    if (to > plainFrom)
      native += QStringView(path).sliced(plainFrom, to - plainFrom).toUtf8();
  };
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = path[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(path[i + 1].unicode())) {
      ++i;
      continue;
    }
    if (!QChar::isSurrogate(c))
      continue;
    flushPlain(i);
    plainFrom = i + 1;
    if (c < kRawByteBase + 0x80 || c > kRawByteBase + 0xFF)
      return false;
    native += char(c - kRawByteBase);
  }
  flushPlain(n);
  return true;
}

QString PathFromUrlPath(const QString& encodedPath) {
  return PathFromNative(QByteArray::fromPercentEncoding(encodedPath.toUtf8()));
}

bool HasRawBytes(const QString& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t c = path[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < path.size() &&
        QChar::isLowSurrogate(path[i + 1].unicode())) {
      ++i;
      continue;
    }
    if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF)
      return true;
  }
  return false;
}

namespace {

TPathInfo InfoOf(const struct stat& st) {
  TPathInfo info;
  info.Exists = true;
  info.IsDir = S_ISDIR(st.st_mode);
  info.IsFile = S_ISREG(st.st_mode);
  info.Size = st.st_size;
  info.ModifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return info;
}

} // namespace

TPathInfo PathInfo(const QString& path) {
  TPathInfo info;
  QByteArray native;
  struct stat st;
  if (path.isEmpty() || !NativeFromPath(path, native) || ::stat(native.constData(), &st) != 0)
    return info;
  return InfoOf(st);
}

QStringList FolderNames(const QString& folder) {
  QStringList names;
  QByteArray native;
  if (!NativeFromPath(folder, native))
    return names;
  DIR* dir = ::opendir(native.constData());
  if (!dir)
    return names;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (name == "." || name == "..")
      continue;
    names << PathFromNative(name);
  }
  ::closedir(dir);
  return names;
}

QString FileFaultText(const TFileResult& result) {
  switch (result.Fault) {
  case TFileFault::ffNone: return {};
  case TFileFault::ffEmptyName: return kTextEmptyName;
  case TFileFault::ffBadName: return kTextBadName;
  case TFileFault::ffMissing: return kTextMissing;
  case TFileFault::ffFolder: return kTextFolder;
  case TFileFault::ffNotRegular: return kTextNotRegular;
  case TFileFault::ffTooLarge: return kTextTooLarge;
  case TFileFault::ffInUse: return kTextInUse;
  case TFileFault::ffReadOnly: return kTextReadOnly;
  case TFileFault::ffSystem: return SystemErrorText(result.Errno);
  }
  return {};
}

int OpenRegularFile(const QString& path, bool forWriting, TFileResult& result) {
  result = {};
  QByteArray native;
  if (path.isEmpty()) {
    result = Fail(TFileFault::ffEmptyName);
    return -1;
  }
  if (!EncodeName(path, native)) {
    result = Fail(TFileFault::ffBadName);
    return -1;
  }
  return OpenRegularFile(native, forWriting, result);
}

namespace {

// OpenRegularFile, the descriptor left non-blocking (which a regular file
// ignores) and st what it was found to be once open.
int OpenChecked(const QByteArray& native, bool forWriting, TFileResult& result, struct stat& st) {
  result = {};
  if (native.isEmpty()) {
    result = Fail(TFileFault::ffEmptyName);
    return -1;
  }
  // Looked at before it is opened: opening a pipe can wait for a writer
  // forever, and opening a device can act on it.
  if (::stat(native.constData(), &st) != 0) {
    result = ReadFailure(errno, PathFromNative(native));
    return -1;
  }
  if (result = CheckRegular(st); !result)
    return -1;
  const int fd = ::open(native.constData(),
                        (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    const bool denied = err == EACCES || err == EPERM || err == EROFS;
    if (forWriting && denied && ::access(native.constData(), R_OK) == 0)
      result = Fail(TFileFault::ffReadOnly, err);
    else
      result = ReadFailure(err, PathFromNative(native));
    return -1;
  }
  // The file may have been swapped between the look and the open.
  if (::fstat(fd, &st) != 0)
    result = Fail(TFileFault::ffSystem, errno);
  else
    result = CheckRegular(st);
  if (!result) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads fd from where it stands to its end straight into out, expecting
// sizeHint bytes: one read more than that sees the end.
TFileResult ReadToEnd(int fd, qint64 sizeHint, QByteArray& out) {
  out.clear();
  // The file may grow while it is read: never past the limit.
  out.resize(qsizetype(std::min(std::max<qint64>(sizeHint, 0), kMaxFileBytes)) + 1);
  AdviseHugePages(out.constData(), std::size_t(out.size()));
  qsizetype length = 0;
  for (;;) {
    if (length == out.size())
      out.resize(qsizetype(std::min<qint64>(2 * qint64(length), kMaxFileBytes + 1)));
    const ssize_t n = ::read(fd, out.data() + length, std::size_t(out.size() - length));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      const int err = errno;
      out.clear();
      out.squeeze();
      return Fail(TFileFault::ffSystem, err);
    }
    if (n == 0)
      break;
    length += n;
    if (length > kMaxFileBytes) {
      out.clear();
      out.squeeze();
      return Fail(TFileFault::ffTooLarge);
    }
  }
  out.resize(length);
  // Counted before anything is decoded: the decoded text alone takes twice
  // the bytes, and each line more again.
  // Every line but the last ends in a byte of its own: a shorter file cannot
  // have too many.
  if (length >= kMaxFileLines && CountTextLines(out) > kMaxFileLines) {
    out.clear();
    out.squeeze();
    return Fail(TFileFault::ffTooLarge);
  }
  return {};
}

} // namespace

int OpenRegularFile(const QByteArray& native, bool forWriting, TFileResult& result) {
  struct stat st;
  const int fd = OpenChecked(native, forWriting, result, st);
  if (fd >= 0)
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

TFileResult ReadOpenFile(int fd, QByteArray& out) {
  out.clear();
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return Fail(TFileFault::ffSystem, errno);
  if (const TFileResult regular = CheckRegular(st); !regular)
    return regular;
  if (::lseek(fd, 0, SEEK_SET) < 0)
    return Fail(TFileFault::ffSystem, errno);
  return ReadToEnd(fd, st.st_size, out);
}

TFileResult ReadFile(const QString& path, QByteArray& out) {
  out.clear();
  QByteArray native;
  if (path.isEmpty())
    return Fail(TFileFault::ffEmptyName);
  if (!EncodeName(path, native))
    return Fail(TFileFault::ffBadName);
  return ReadFile(native, out);
}

TFileResult ReadFile(const QByteArray& native, QByteArray& out) {
  TPathInfo looked;
  return ReadFile(native, out, looked);
}

TFileResult ReadFile(const QString& path, QByteArray& out, TPathInfo& looked) {
  out.clear();
  looked = {};
  QByteArray native;
  if (path.isEmpty())
    return Fail(TFileFault::ffEmptyName);
  if (!EncodeName(path, native))
    return Fail(TFileFault::ffBadName);
  return ReadFile(native, out, looked);
}

TFileResult ReadFile(const QByteArray& native, QByteArray& out, TPathInfo& looked) {
  out.clear();
  looked = {};
  TFileResult result;
  struct stat st;
  // A regular file never makes a read wait: it may stay non-blocking.
  const int fd = OpenChecked(native, false, result, st);
  if (fd < 0)
    return result;
  looked = InfoOf(st);
  result = ReadToEnd(fd, st.st_size, out);
  ::close(fd);
  return result;
}

TFileResult ReplaceFile(const QString& path, const QByteArray& bytes, DocFile* own, DocFile* keep) {
  if (path.isEmpty())
    return Fail(TFileFault::ffEmptyName);
  QByteArray target;
  // A name decoded from bytes the system could not read would be written under
  // another name than the one the user gave.
  if (!EncodeName(path, target) || HasReplacementChar(path))
    return Fail(TFileFault::ffBadName);
  struct stat st;
  bool exists = false;
  if (const TFileResult resolved = ResolveTarget(target, st, exists); !resolved)
    return resolved;

  TargetLock lock;
  if (exists) {
    if (S_ISDIR(st.st_mode))
      return Fail(TFileFault::ffFolder);
    // A device or pipe is never replaced by a file, nor opened to find out.
    if (!S_ISREG(st.st_mode))
      return Fail(TFileFault::ffNotRegular);
    if (::access(target.constData(), W_OK) != 0)
      return Fail(errno == EACCES ? TFileFault::ffReadOnly : TFileFault::ffSystem, errno);
    if (const TFileResult locked = lock.Take(target, st, own); !locked)
      return locked;
  }

  QByteArray temporary;
  TFileResult result;
  const QByteArray folder = FolderOf(target);
  const int fd = CreateTemporary(folder, temporary, result);
  if (fd < 0)
    return result;
  if (exists) {
    // The new file takes the old one's place: keep its permissions and, where
    // allowed, its owner.
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the superuser may give files away; the writer owns the new file.
    }
  }
  // Held while it is written: a start-up scan that finds it takes it for a
  // left-over of a killed writer only when no one holds it.
  ::flock(fd, LOCK_SH); // a fresh file no one else knows: never refused
  result = WriteAll(fd, bytes);
  // On disk before it replaces the old file: after a power cut the name holds
  // the old bytes or the new ones, never an empty file.
  if (result && ::fsync(fd) != 0)
    result = Fail(TFileFault::ffSystem, errno);
  if (result && ::rename(temporary.constData(), target.constData()) != 0)
    result = Fail(TFileFault::ffSystem, errno);
  if (!result) {
    ::unlink(temporary.constData());
    ::close(fd);
    return result;
  }
  if (keep)
    keep->Adopt(fd, path);
  else if (::close(fd) != 0)
    result = Fail(TFileFault::ffSystem, errno);

  // The rename is durable only once the folder is on disk too. Some file
  // systems cannot flush a folder (EINVAL): nothing more can be done there.
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    result = Fail(TFileFault::ffSystem, errno);
  } else {
    if (::fsync(dirFd) != 0 && errno != EINVAL && result)
      result = Fail(TFileFault::ffSystem, errno);
    ::close(dirFd);
  }
  return result;
}

} // namespace quorvin
