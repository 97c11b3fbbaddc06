#pragma once
// The data center's collection point: the calculation files gathered into the
// tree "集配所", one root per file with its memo lines, rows and
// decimal-processing line; the duplicate question; the check boxes and the
// four check commands; and the total across files (BuildShukei). The
// main window owns the one collection and lends it to the data center window,
// which shows Tree(); the main window's file commands feed its pending list.

#include "core/datacenter/dctree.h"
#include "core/datacenter/pendinglist.h"
#include "core/platform/messages.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <vector>

namespace quorvin {

// A path as shown to the user. File names are bytes (PathFromNative); a name
// that is not UTF-8 is shown decoded as CP932 when it reads as CP932 (what a
// Windows archive unpacked without converting its names gives), else with a
// replacement mark for each byte that does not read.
QString DisplayPath(const QString& path);
// The last component of a path, and the folder before it, as shown.
QString DisplayFileName(const QString& path);
QString DisplayFolder(const QString& path);

// A file's last-modification time in local time, "yyyy年mm月dd日 hh時nn分ss秒"
// (21 characters); empty when the file cannot be looked at.
QString FileDateText(const QString& path);

// The path with a trailing delimiter dropped and its last component in the
// letter case the file system stores; empty when it names nothing.
QString ExpandLongPath(const QString& path);

// Splits a line at commas, blanks and control characters outside quotes, the
// collection's own reading of a line (the main window's reader ends unquoted
// fields at commas only).
QStringList SplitCollectFields(QStringView line);

// Normalising a word of a row: every full-width space becomes two blanks,
// then blanks and control characters are trimmed from both ends.
QString NormaliseWord(QStringView word);

// Whether a row's memo field is the word (already normalised) as the check
// commands compare them: both normalised, ASCII letters in either case.
bool IsRowWord(QStringView field, const QString& normalisedWord);

// Reads a total's number field: blanks and "," thousands separators are
// dropped and full-width digits, signs and point read as half-width ones.
// False (value 0) when it still does not read as a decimal number.
bool ReadShukeiNumber(QStringView field, long double& value);

class Collection : public QObject {
  Q_OBJECT

public:
  // messages: the data center's boxes (TMsgRecord::Place says which corner).
  // The pending list asks the collection which names are collected (its
  // IsCollected hook) for as long as the collection lives.
  Collection(MessageSink& messages, PendingList& pending, QObject* parent = nullptr);
  ~Collection() override;

  DcTree& Tree() { return FTree; }
  const DcTree& Tree() const { return FTree; }

  // ---- Collecting ----------------------------------------------------------
  // Reads every pending file into the tree (AskDuplicates first when a
  // pending path has a collected file's name), then empties the pending list.
  void CollectPending();
  // The collected file of a root: its full path, and its date as collected.
  QString PathOf(int root) const;
  QString DateTextOf(int root) const;
  // The file name of a root (its label's text before " →").
  QString FileNameOf(int root) const;
  // The root of a collected file name (letter case ignored), or -1.
  int RootOfName(const QString& fileName) const;
  // Asks nothing: a file whose name was collected before (in this batch or
  // earlier) is passed over with an information message. For batch use.
  void SetQuiet(bool quiet) { FQuiet = quiet; }
  // For a caller that totals and never shows the tree (the batch tool): each
  // file keeps only the rows a total can take, its last number row and the
  // number rows whose left memo is leftWord or whose right memo is rightWord
  // (compared as TickByWord compares them; an empty word matches no row).
  // Memo lines, rows without a number and the decimal line are not made.
  // The rows kept have the labels the tree would show.
  void KeepTotalRowsOnly(const QString& leftWord, const QString& rightWord);
  // ActYominaosi: reads the file of this root again (AddPath, CollectPending).
  void Reload(int root);
  // ActSort, ActFdel (roots in the order they were selected), ActFClear.
  void Sort();
  void Delete(const std::vector<int>& rootsInSelectionOrder);
  void Clear();
  // A dragged file moved in front of root before (RootCount() for the end).
  void MoveFile(int from, int before);
  // Marks the roots whose file's modification time or size differs from
  // when it was collected (a file that is gone counts as changed).
  void CheckStale();

  // Before a send that uses the numbers of these roots: each whose file changed
  // on disk or went away since it was collected is asked about. Yes reads a
  // changed file again first, No sends what was collected; Cancel (or a file
  // that could not be read again) answers false: nothing is to be sent.
  bool ConfirmFresh(const std::vector<int>& roots);
  // The roots whose ticked rows BuildShukei totals.
  std::vector<int> TotalledRoots() const;

  // ---- Check boxes and totals ----------------------------------------------
  // A mouse button released over the check box of a node (child -1: the
  // file). Only the left button changes a tick, and only then is the file's
  // label rebuilt; selecting the node is the view's.
  void ClickCheck(int root, int child, bool leftButton);
  // RowWords of a node: its left word, number field and right word; all empty
  // for anything but a tape row.
  void RowWords(int root, int child, QString& left, QString& number, QString& right) const;
  // ActLeftWord (rightMemo false) and ActRightWord (true): ticks every row,
  // in every file, whose word equals word (normalised; ASCII letters in
  // either case). An empty word ticks nothing.
  void TickByWord(bool rightMemo, const QString& word);
  // ActLastN: each file's last number row is ticked.
  void TickLastNumbers();
  // ActNone: every tick is taken off.
  void TickNone();
  // The preview's lines, the total line last. A number field that does not
  // read as a number adds 0; its line is listed all the same and, when
  // unreadable is given, appended there too so that the window can say so.
  QStringList BuildShukei(QStringList* unreadable = nullptr) const;
  // Rebuilds a file's label from its checked rows.
  void FileLabel(int root);

signals:
  // Collecting sets the starting folder of the main window's open and save
  // dialogs to the folder of the batch's first file.
  void startFolderChanged(const QString& folder);
  // A file node was added to or removed from the tree (the preview tab gives
  // way to the tree).
  void filesAddedOrRemoved();

private:
  struct TCollected {
    QString Name; // the file name as shown (DisplayFileName)
    QString Path;
    // As the file was looked at when collected; the date is shown from them.
    qint64 Size = -1;
    qint64 ModifiedMs = 0;
    int Root = -1; // kept current as roots move
  };

  static QString KeyOf(const QString& fileName) { return fileName.toCaseFolded(); }
  // FileDateText of the file when it was collected.
  static QString DateTextOf(const TCollected& entry);
  const TCollected* EntryOf(int root) const;
  // False when cancelled.
  bool AskDuplicates(TPendingBatch& batch);
  // The question before the collected file kept is replaced by the one at newPath.
  TMsgButton AskReplace(const TCollected& kept, const QString& newPath, TMsgButtons buttons);
  // True when the file at the entry's path still has the size and time it had.
  static bool UnchangedOnDisk(const TCollected& entry);
  // Reads the file of a root again without asking (the user asked for it).
  void ReloadNow(int root);
  void CollectBatch(TPendingBatch batch);
  // Sets TCollected::Root from the tree's order.
  void Reindex();
  // The root's rows that have a check box get the file's family.
  void SetFamily(int root);

  DcTree FTree;
  MessageSink& FMessages;
  PendingList& FPending;
  // Keyed by the file name folded to one letter case (KeyOf); the roots'
  // TDcNode::Key holds the same key.
  QHash<QString, TCollected> FCollected;
  bool FQuiet = false;
  // KeepTotalRowsOnly: whether it was asked for, and its words normalised.
  bool FTotalRowsOnly = false;
  QString FKeepWords[2]; // left, right
};

namespace texts {
inline const QString FileArrow = QStringLiteral(" →");
inline const QString CannotRead = QStringLiteral(" ファイルが読めません。");
inline const QString NotCalcFile = QStringLiteral(" ファイルは違います。");
inline const QString LeftMemoTooLong = QStringLiteral(" の左メモが長過ぎるので、表は省きます。");
inline const QString DecimalLinePrefix = QStringLiteral("小数の処理 ");
inline const QString FilesSuffix = QStringLiteral("ファイル");
// A row label's fields must begin within 255 characters.
inline constexpr int kMaxLeftWidth = 231;
// The question before a collected file is replaced by one of the same name.
QString DuplicateQuestion(const QString& name, const QString& keptFolder, const QString& keptDate,
                          const QString& newFolder, const QString& newDate);
// Told instead of asking (SetQuiet): a second file of a collected name.
QString SameNamePassedOver(const QString& path, const QString& collectedPath);
// Asked before numbers of a file changed or gone since collecting are sent.
QString StaleSendQuestion(const QString& name);
QString GoneSendQuestion(const QString& name);
inline constexpr int kHelpStaleSend = 196;
// Told after a total whose number field did not read as a number.
QString NumberNotRead(const QString& line);
} // namespace texts

} // namespace quorvin
