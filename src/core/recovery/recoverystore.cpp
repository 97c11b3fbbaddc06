#include "core/recovery/recoverystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvin {

namespace {

const QString kCopySuffix = QStringLiteral(".csv");
const QString kInfoSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kAdoptedMark = QStringLiteral("-recovered-");

// A side file is a few lines; anything larger is not one of ours.
constexpr qint64 kMaxInfoBytes = 64 * 1024;

// <pid>-<start time, base 36>-<8 random hex digits>, as Id() makes them.
const QString kIdPattern = QStringLiteral("[0-9]+-[0-9a-z]+-[0-9a-f]{8}");

// An emergency copy: the id of the copy that owns it, then "-recovered-N"
// when it was adopted.
const QRegularExpression& CopyName() {
  static const QRegularExpression re(
      QStringLiteral("^(%1)(?:%2[0-9]+)?\\.csv$").arg(kIdPattern, kAdoptedMark));
  return re;
}

const QRegularExpression& LockName() {
  static const QRegularExpression re(QStringLiteral("^(%1)\\.lock$").arg(kIdPattern));
  return re;
}

QString MakeId() {
  return QString::number(::getpid()) + u'-' +
         QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + u'-' +
         QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
}

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// A regular file itself, not a link to one.
bool IsPlainFile(const QString& path, struct stat* st = nullptr) {
  struct stat local;
  struct stat& s = st ? *st : local;
  return ::lstat(Native(path).constData(), &s) == 0 && S_ISREG(s.st_mode);
}

QString InfoPathOf(const QString& copyPath) {
  return copyPath.left(copyPath.size() - kCopySuffix.size()) + kInfoSuffix;
}

bool Unlink(const QString& path) {
  return ::unlink(Native(path).constData()) == 0;
}

// Renames without replacing anything at the new name. EEXIST when something
// is there, ENOENT when the old name is gone.
int RenameNoReplace(const QString& from, const QString& to) {
  const QByteArray a = Native(from), b = Native(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // A file system without the flag: the names under this copy's id are made
  // only by this copy, so looking first is enough.
  struct stat st;
  if (::lstat(b.constData(), &st) == 0)
    return EEXIST;
  return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

// Whether the copy of the program with this id still runs: its lock file is
// there and held. A look that fails for another reason counts as running, so
// that nothing of a running copy is ever taken.
bool OwnerRuns(const QString& lockPath) {
  const int fd =
      ::open(Native(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0)
    return errno != ENOENT && errno != ELOOP;
  // A shared lock: two copies starting at once do not mistake each other's
  // look for a running owner.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

} // namespace

RecoveryStore::RecoveryStore(const QString& folder) : FId(MakeId()) {
  if (folder.isEmpty()) {
    FProblem = QStringLiteral("保存先のフォルダが分かりません");
    return;
  }
  FFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QByteArray native = Native(FFolder);
  QDir().mkpath(QFileInfo(FFolder).absolutePath());
  // Only the user may look at the tapes kept here.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    FProblem =
        QStringLiteral("フォルダを作れません（%1）").arg(QString::fromLocal8Bit(strerror(errno)));
    return;
  }
  struct stat st;
  if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    FProblem = QStringLiteral("フォルダではありません");
    return;
  }
  // A folder someone else owns or may write into could be made to hold, or
  // lose, what is kept there: it is not used.
  if (st.st_uid != ::geteuid()) {
    FProblem = QStringLiteral("ほかのユーザーのフォルダです");
    return;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    FProblem = QStringLiteral("ほかのユーザーも書き込めるフォルダです");
    return;
  }
  if (!TakeLock()) {
    FProblem = QStringLiteral("フォルダに書き込めません（%1）")
                   .arg(QString::fromLocal8Bit(strerror(errno)));
    return;
  }
  RemoveDeadLocks();
  RemoveDeadTemporaries();
}

RecoveryStore::~RecoveryStore() {
  Abandon();
}

QString RecoveryStore::StandardFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

QString RecoveryStore::CopyPath() const {
  return PathOf(FId + kCopySuffix);
}

bool RecoveryStore::TakeLock() {
  const QByteArray path = Native(PathOf(FId + kLockSuffix));
  // A start that finds this file before it is locked takes it for a dead
  // copy's and may remove it: the lock then holds a file no one can find, and
  // a new one is made.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
      return false;
    int locked;
    do
      locked = ::flock(fd, LOCK_EX); // others only look for a moment
    while (locked != 0 && errno == EINTR);
    struct stat held, named;
    if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      FLockFd = fd;
      return true;
    }
    ::close(fd);
    if (locked != 0)
      return false;
  }
  return false;
}

void RecoveryStore::RemoveDeadLocks() const {
  const QStringList names = QDir(FFolder).entryList({QStringLiteral("*") + kLockSuffix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QRegularExpressionMatch m = LockName().match(name);
    if (!m.hasMatch() || m.captured(1) == FId)
      continue;
    const QByteArray path = Native(PathOf(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
      continue;
    // Removed only while held: a copy that locks it meanwhile is not dead.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.constData());
    ::close(fd);
  }
}

void RecoveryStore::RemoveDeadTemporaries() const {
  static const QRegularExpression temporary(QStringLiteral("^\\.quorvin-[0-9a-f]{8}\\.tmp$"));
  const QStringList names = QDir(FFolder).entryList({QStringLiteral(".quorvin-*.tmp")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  for (const QString& name : names) {
    if (!temporary.match(name).hasMatch())
      continue;
    const QByteArray path = Native(PathOf(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
      continue;
    struct stat st;
    // A writer holds its temporary from the moment it makes it; the age
    // covers the instant between making and holding.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtim.tv_sec > 5 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.constData());
    ::close(fd);
  }
}

TFileResult RecoveryStore::Write(const QByteArray& bytes, const TCopyInfo& info) {
  if (!Active())
    return {TFileFault::ffSystem, ENOLCK};
  // The side file first: whoever sees the new copy (a reader on another
  // thread, the next start) finds what it was beside it.
  QJsonObject side;
  side.insert(QStringLiteral("name"), info.FileName);
  side.insert(QStringLiteral("written"), info.Written.toUTC().toString(Qt::ISODateWithMs));
  side.insert(QStringLiteral("pos"), info.PosCode);
  side.insert(QStringLiteral("top"), info.TopRow);
  TFileResult result = ReplaceFile(InfoPathOf(CopyPath()), QJsonDocument(side).toJson());
  if (!result)
    return result;
  result = ReplaceFile(CopyPath(), bytes);
  if (result)
    FHasCopy = true;
  return result;
}

void RecoveryStore::Remove() {
  if (!FHasCopy)
    return;
  Unlink(CopyPath());
  Unlink(InfoPathOf(CopyPath()));
  FHasCopy = false;
}

QStringList RecoveryStore::FindAbandoned() const {
  if (!Active())
    return {};
  std::vector<std::pair<qint64, QString>> found;
  const QStringList names = QDir(FFolder).entryList({QStringLiteral("*") + kCopySuffix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QRegularExpressionMatch m = CopyName().match(name);
    if (!m.hasMatch() || m.captured(1) == FId)
      continue;
    const QString path = PathOf(name);
    struct stat st;
    if (!IsPlainFile(path, &st) || OwnerRuns(PathOf(m.captured(1) + kLockSuffix)))
      continue;
    found.emplace_back(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, path);
  }
  std::sort(found.begin(), found.end());
  QStringList paths;
  for (auto& [time, path] : found)
    paths << std::move(path);
  return paths;
}

QString RecoveryStore::Adopt(const QString& path) {
  if (!Active())
    return {};
  const QFileInfo from(path);
  const QRegularExpressionMatch m = CopyName().match(from.fileName());
  if (QDir::cleanPath(from.absolutePath()) != FFolder || !m.hasMatch() || m.captured(1) == FId ||
      !IsPlainFile(path))
    return {};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString to = PathOf(FId + kAdoptedMark + QString::number(++FAdoptedCount) + kCopySuffix);
    const int err = RenameNoReplace(path, to);
    if (err == EEXIST)
      continue;
    if (err != 0)
      return {}; // ENOENT: another copy took it first
    // The side file follows; without it the copy still tells its time.
    RenameNoReplace(InfoPathOf(path), InfoPathOf(to));
    FAdopted << to;
    return to;
  }
  return {};
}

bool RecoveryStore::ReadInfo(const QString& copyPath, TCopyInfo& info) {
  info = TCopyInfo{};
  struct stat st;
  if (IsPlainFile(copyPath, &st))
    info.Written = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec, Qt::UTC);
  const QString infoPath = InfoPathOf(copyPath);
  QByteArray bytes;
  if (!IsPlainFile(infoPath, &st) || st.st_size > kMaxInfoBytes || !ReadFile(infoPath, bytes))
    return false;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return false;
  const QJsonObject side = doc.object();
  info.FileName = side.value(QStringLiteral("name")).toString();
  const QDateTime written =
      QDateTime::fromString(side.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
  if (written.isValid())
    info.Written = written;
  info.PosCode = side.value(QStringLiteral("pos")).toInt(250);
  info.TopRow = side.value(QStringLiteral("top")).toInt(1);
  return true;
}

QString RecoveryStore::SetAside(const QString& path) {
  if (FFolder.isEmpty())
    return {};
  const QFileInfo from(path);
  if (QDir::cleanPath(from.absolutePath()) != FFolder ||
      !CopyName().match(from.fileName()).hasMatch() || !IsPlainFile(path))
    return {};
  const QString aside = PathOf(QStringLiteral("set-aside"));
  if (::mkdir(Native(aside).constData(), 0700) != 0 && errno != EEXIST)
    return {};
  const QString base = from.completeBaseName();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString stem =
        aside + u'/' + base + (attempt == 0 ? QString() : u'-' + QString::number(attempt));
    const int err = RenameNoReplace(path, stem + kCopySuffix);
    if (err == EEXIST)
      continue;
    if (err != 0)
      return {};
    RenameNoReplace(InfoPathOf(path), stem + kInfoSuffix);
    return stem + kCopySuffix;
  }
  return {};
}

void RecoveryStore::RemoveAll() {
  if (!Active())
    return;
  Remove();
  for (const QString& path : std::as_const(FAdopted)) {
    Unlink(path);
    Unlink(InfoPathOf(path));
  }
  FAdopted.clear();
  Unlink(PathOf(FId + kLockSuffix));
  Abandon();
}

void RecoveryStore::Abandon() {
  if (FLockFd >= 0)
    ::close(FLockFd);
  FLockFd = -1;
}

} // namespace quorvin
