#pragma once
// The data center's way back into the tape: the collection's files, rows and
// total, and the trash's entries, written into the main window's tape through
// its tape-write bracket. Owned by the main window next to its file commands;
// the data center window calls the commands and gives the tape the focus after.

#include "core/datacenter/rowlabel.h"
#include "core/platform/messages.h"

#include <QStringList>

#include <vector>

namespace quorvin {

class CellEditing;
class DcTree;
class FileCommands;
class TapeDocument;
struct TDcNode;

inline constexpr int kHelpOverwrite = 195;

namespace texts {
inline const QString OverwriteQuestion =
    QStringLiteral("選択セルのデータを、上書きで消して良いですか？");
} // namespace texts

class TapeSender {
public:
  // messages: the data center's boxes (AskOverwrite is centred on it).
  TapeSender(TapeDocument& doc, CellEditing& editing, FileCommands& files, MessageSink& messages);

  // ---- Writing steps ---------------------------------------------------------
  // The question before occupied cells are overwritten; only Yes goes on.
  TMsgButton AskOverwrite();
  // True when the cells FRow would write in row (its Use flags, taken
  // columns) are free; otherwise asks AskOverwrite and answers false.
  bool CheckRowTarget(int row);
  // True when the memo pane has no text at that line; otherwise as above.
  bool CheckMemoTarget(int index);
  // The answer to the last AskOverwrite (Yes when none was needed since the
  // last CheckSelectedRows).
  TMsgButton LastAnswer() const { return FAnswer; }
  void PutMemoLine(int index, const QString& text);
  // Writes FRow (its Use flags, KeepCmd) into tape row r.
  void WriteRowToTape(int r);
  // The selected children (ascending) of one file or trash group.
  TMsgButton CheckSelectedRows(const TDcNode& parent, const std::vector<int>& selected);
  // False when the user kept the occupied cells (nothing was written).
  bool SendSelectedRows(const TDcNode& parent, const std::vector<int>& selected);
  void WriteAllRows(const TDcNode& node);

  TMCMStr& Row() { return FRow; }
  void SetKeepCmd(bool on) { FKeepCmd = on; }

  // ---- The collection's four send commands ----------------------------------
  // Each returns true when the tape changed (the window then focuses the grid).
  bool FInpFile(const TDcNode& file);                                   // ActFInpFile
  bool FInpLine(const TDcNode& file, const std::vector<int>& selected); // ActFInpLine
  // lines: the collection's BuildShukei, the total line last.
  bool FInpShuukei(const QStringList& lines); // ActFInpShuukei
  bool ShukeiAns(const QStringList& lines);   // ActShukeiAns

  // ---- The trash's two put-back commands ---------------------------------------
  // ActDInpFile on a group (AC, delete or paste).
  bool DInpFile(const TDcNode& group);
  // ActDInpLine: node is the focused node; selected holds the selected
  // children of its group when two or more are selected.
  bool DInpLine(const TDcNode& node, const TDcNode* group, const std::vector<int>& selected);

private:
  // The not-taken mark in a field of FRow (never in a row read from a file).
  bool IsMark(const QString& text) const;
  bool CalcCellOccupied(int row) const;
  static void PutLine(QStringList& lines, int index, const QString& text);
  // FRow from a row node, with the columns that may be written.
  void TakeRow(const TDcNode& node, bool left, bool num, bool right);
  // FRow into the first selected destination row, keeping its command, once
  // its cells are free or the user lets them go; closes the tape write.
  bool WriteSelectedRow(int row);
  // The decimal-processing line's preset and code take over the tape's rules.
  void AdoptDecimal(const TDcNode& node);
  // Every row and memo line of a delete or paste group at its own place.
  bool CheckGroupTarget(const TDcNode& group);
  // Top row and calculator row of a restored calculation, by its PosCode.
  void RestoreView(const TGroupTag& tag);

  TapeDocument& FDoc;
  CellEditing& FEditing;
  FileCommands& FFiles;
  MessageSink& FMessages;
  TMCMStr FRow;
  bool FKeepCmd = false;
  TMsgButton FAnswer = mbYes;
};

} // namespace quorvin
