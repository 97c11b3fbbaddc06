/*
 * Builds the data center's command tables as function-local statics. Each table is created on the
 * first call and returned by reference, so callers may keep the references for the rest of the
 * program. DcActionTable holds one TActionDef row per command. The menu, tool-bar and pop-up lists
 * name those rows by their first field, and every name used in these lists is present in
 * DcActionTable. The lists mark separators with "-", except the collection tool bar, which uses
 * "|".
 */
#include "ui/datacenter/dcactiontable.h"

namespace quorvin {

const std::vector<TActionDef>& DcActionTable() {
  // Rows are grouped as the menus group them. ActLeftWord and ActRightWord share one caption here;
  // the window's UpdateActions keeps the word commands' captions current, so this caption is only
  // the starting text.
  static const std::vector<TActionDef> table = {
      // Collecting
      {"ActFopen", "「開く」で追加(&O)", "Ctrl+Alt+O", "「開く」ダイアログで、\r\n集配所に追加",
       190, 0},
      {"ActFpaste", "「貼り付け」て追加(&P)", "Ctrl+Alt+V",
       "ファイルを「貼り付け」て\r\n集配所に追加", 190, 0},
      {"ActFolder", "これのフォルダを出す(&F)", "", "", 190, 0},
      {"ActYominaosi", "これを読み直す(&R)", "", "", 190, 0},
      {"ActSort", "名前順に並べる(&N)", "", "ファイル名の昇順で並替え", 190, 0},
      {"ActFdel", "集配所から削除(&D)", "", "集配所から削除", 190, 0},
      {"ActFClear", "集配所を空にする(&B)", "", "", 190, 0},
      {"ActExpand", "すべて展開(&E)", "", "", 190, 0},
      {"ActCollapse", "すべて折り畳む(&T)", "", "", 190, 0},
      // Checks for the total
      {"ActLeftWord", "[]の行を算入(&L)", "Ctrl+L", "", 200, 0},
      {"ActRightWord", "[]の行を算入(&R)", "Ctrl+R", "", 200, 1},
      {"ActLastN", "計算の最後の数値を ＋(&E)", "Ctrl+E", "", 200, 0},
      {"ActNone", "すべて ＋ しない(&D)", "Ctrl+D", "", 200, 0},
      // Sending to the tape
      {"ActFInpFile", "ファイル全体を送る(&N)", "Shift+F6", "選択ファイル全体を本体へ送る", 195, 0},
      {"ActFInpLine", "選択行を選択セルへ送る(&G)", "F6", "選択行を選択セルへ送る", 195, 0},
      {"ActFInpShuukei", "集計計算全体を送る(&W)", "Shift+F5", "集計計算の全体を本体に送る", 200,
       0},
      {"ActShukeiAns", "集計値の行を選択セルへ送る(&Y)", "F5", "集計値の行を選択セルへ送る", 200,
       0},
      // The trash
      {"ActDInpFile", "全体を戻す(&W)", "Shift+F7", "全データを元のセルに戻す", 260, 0},
      {"ActDInpLine", "選択セルに戻す(&S)", "F7", "選択データを選択セルに戻す", 260, 0},
      {"ActDdel", "削除(&D)", "", "数値のゴミ箱から削除する", 260, 0},
      {"ActDClear", "ゴミ箱を空にする(&E)", "", "すべて削除する", 260, 0},
      {"ActExpandD", "すべて展開する", "", "", 260, 0},
      {"ActCollapseD", "すべて折り畳む", "", "", 260, 0},
  };
  return table;
}

const std::vector<TMenuDef>& DcMenuTable() {
  // Each TMenuDef is a menu title followed by its action names in order. The names ActSort,
  // ActFClear, ActExpand and ActCollapse appear only here, not in any tool bar or pop-up list.
  static const std::vector<TMenuDef> menus = {
      {"ファイル(&I)",
       {"ActFopen", "ActFpaste", "ActFolder", "ActYominaosi", "-", "ActSort", "-", "ActFdel",
        "ActFClear", "-", "ActExpand", "ActCollapse"}},
      {"集計のチェック(&J)", {"ActLeftWord", "ActRightWord", "ActLastN", "ActNone"}},
      {"本体へ送る(&G)", {"ActFInpFile", "ActFInpLine", "-", "ActFInpShuukei", "ActShukeiAns"}},
  };
  return menus;
}

const QStringList& DcToolBarButtons() {
  // This list uses "|" for separators, where the menu and pop-up lists use "-". An entry added
  // here must use the separator that matches this list.
  static const QStringList buttons = {
      "ActFopen",    "ActFpaste",   "|", "ActFdel",        "|",
      "ActFInpFile", "ActFInpLine", "|", "ActFInpShuukei", "ActShukeiAns"};
  return buttons;
}

const QStringList& DcTrashBarButtons() {
  // There is no separator entry. The header places the drop-down "すべて(&A)" after these three
  // buttons, and that drop-down holds DcTrashAllMenu.
  static const QStringList buttons = {"ActDInpFile", "ActDInpLine", "ActDdel"};
  return buttons;
}

const QStringList& DcTrashAllMenu() {
  static const QStringList entries = {"ActDClear", "-", "ActExpandD", "ActCollapseD"};
  return entries;
}

const QStringList& DcCollectionPopup() {
  // This list repeats the check commands and the file and line sends, but leaves out the
  // collecting commands ActFopen, ActFpaste, ActSort and ActFClear.
  static const QStringList entries = {"ActFolder",   "ActYominaosi", "ActFdel",    "-",
                                      "ActLeftWord", "ActRightWord", "ActLastN",   "ActNone",
                                      "-",           "ActFInpFile",  "ActFInpLine"};
  return entries;
}

const QStringList& DcPreviewPopup() {
  static const QStringList entries = {"ActFInpShuukei", "ActShukeiAns"};
  return entries;
}

const QStringList& DcTrashPopup() {
  static const QStringList entries = {"ActDInpFile", "ActDInpLine", "-", "ActDdel", "ActDClear"};
  return entries;
}

} // namespace quorvin
