/*
 * Holds the main window's actions, menus and tool bars as three constant tables that the window
 * reads to build its QActions, menus and tool bars. Each accessor builds its table once, on first
 * call, as a function-local static and returns a reference that stays valid for the rest of the
 * program. Menu and tool bar entries refer to actions by object name, so every name they list must
 * match a Name in ActionTable; menu lists also carry the markers described below, and tool bar
 * lists carry "|" for a gap.
 */
#include "ui/main/actiontable.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace quorvin {

// Entries run File, Edit, Commands, View, Tools, Help, giving name, caption, shortcut text, hint,
// help context and tag in that order. A hint splits its title from its text at "|", and "\r\n"
// breaks a line inside the text. Several actions share one help context, such as 160 for the file
// actions or 480 for the tool bar entries.
const std::vector<TActionDef>& ActionTable() {
  // The ten recent-file entries ActFL0 to ActFL9 share a caption pattern and differ only by tag 0
  // to 9, and ActV0 to ActV6 carry tags 0 to 6 in the same order as the seven bars of
  // ToolBarTable, whose captions they repeat.
  static const std::vector<TActionDef> table = {
      // File
      {"ActAC", "新規計算(&N)", "F12", "すべてクリア", 160, 0},
      {"ActFileOpen", "開く(&O)...", "Ctrl+O",
       "開く|保存ファイルを開く。\r\n隣の下三角は「開き直す」。\r\n", 160, 0},
      {"ActFL0", "&0", "", "", 180, 0},
      {"ActFL1", "&1", "", "", 180, 1},
      {"ActFL2", "&2", "", "", 180, 2},
      {"ActFL3", "&3", "", "", 180, 3},
      {"ActFL4", "&4", "", "", 180, 4},
      {"ActFL5", "&5", "", "", 180, 5},
      {"ActFL6", "&6", "", "", 180, 6},
      {"ActFL7", "&7", "", "", 180, 7},
      {"ActFL8", "&8", "", "", 180, 8},
      {"ActFL9", "&9", "", "", 180, 9},
      {"ActFileSave", "上書き保存(&S)", "Ctrl+S", "上書き保存|無題なら名前を付ける", 160, 0},
      {"ActFileSaveAs", "名前を付けて保存(&A)...", "",
       "名前を付けて保存|現在のファイルに新しい名前をつけて保存", 160, 0},
      {"ActPrint", "印刷(&P)...", "Ctrl+P", "印刷|選択と設定、\r\nプレビュー、\r\n印刷実行。\r\n",
       460, 0},
      {"FileExit1", "終了(&X)", "", "終了|アプリケーションを終了する", 0, 0},
      // Edit
      {"ActC", "削除(&D)", "Del", "削除", 220, 0},
      {"ActModosu", "元に戻す(&Z)...", "Ctrl+Z",
       "元に戻す|メモ入力と表で兼用。\r\n表のときは選択して戻す。\r\n", 260, 0},
      {"ActCut", "切り取り(&T)", "Ctrl+X", "切り取り", 270, 0},
      {"ActCopy", "コピー(&C)", "Ctrl+C", "コピー", 280, 0},
      {"ActCopykugiri", "\"，\"付きでコピー(&K)", "Ctrl+W", "\"，\"付きでコピー", 280, 0},
      {"ActPaste", "貼り付け(&P)", "Ctrl+V", "貼り付け", 290, 0},
      {"ActSelAll", "すべて選択(&A)", "Ctrl+A", "すべて選択", 1170, 0},
      {"ActIns", "空白セルの挿入（下シフト）(&Y)", "Ctrl+Ins",
       "空白セルの挿入（下シフト）|選択セルとその下が下にズレる", 240, 0},
      {"ActDelRow", "セルの削除（上シフト）(&X)", "Ctrl+Del",
       "セルの削除（上シフト）|選択セルの下が上にズレる", 250, 0},
      {"ActFind", "検索と置換え(&F)...", "Ctrl+F", "検索と置換え", 1300, 0},
      // Commands
      {"ActMeWa", "＝ ： [Enter]キーで入力(&E)", "", "＝", 0, 20},
      {"ActMeKeyplus", "＋ ： [＋]キーで入力(&Z)", "", "＋", 0, 1},
      {"ActMeHiku", "－ ： [－]キーで入力(&Y)", "", "－", 0, 2},
      {"ActMeKakeru", "× ： [＊]キーで入力(&X)", "", "×", 0, 3},
      {"ActMeWaru", "÷ ： [／]キーで入力(&W)", "", "÷", 0, 4},
      {"ActMplus", "答を出し、メモリＭに答を加算する(&V)", "",
       "Ｍ＋|答を出し、メモリＭに答を加算する", 0, 28},
      {"ActMminus", "答を出し、メモリＭから答を減算する(&X)", "",
       "Ｍ－|答を出し、メモリＭから答を減算する", 0, 29},
      {"ActMR", "メモリMの数値を入力する(&Y)", "",
       "メモリMの数値を入力する|例えば、＋に続けて、＋MRと入力。", 0, 30},
      {"ActMW", "メモリMに一行上の数値を書き込む(&M)", "", "ＭＷ|メモリMに一行上の数値を書き込む",
       0, 26},
      {"ActMC", "メモリMを0にする(&0)", "", "ＭＣ|メモリMを0にする", 0, 27},
      {"ActPC", "％計算の答を入力する(&W)", "F8",
       "例えば、＋５ に続けて ％ で、\r\n５％ の値を ＋ する。", 0, 40},
      {"ActEqPC", "答を100倍する(&1)", "", "答えの１００倍が、％の値", 0, 21},
      {"ActSqrt", "平方根の答を出す(&Z)", "", "平方根の答を出す", 0, 22},
      {"ActSign", "入力数値の\"±\"符号を反転する(&U)", "", "入力数値の\"±\"符号を反転する", 0, 0},
      {"Act00", "\"00\"を入力(&T)", "F9", "\"00\"を入力", 0, 100},
      {"Act000", "\"000\"を入力(&S)", "F10", "\"000\"を入力", 0, 1000},
      {"ActTaxIn", "税込(&I)", "Ctrl+T",
       "税込|設定の税率で消費税を加える。\r\n＋税率％ と ＝ を入力する。\r\n", 1510, 50},
      {"ActTaxOut", "税抜(&O)", "Ctrl+Shift+T",
       "税抜|設定の税率で消費税を除く。\r\n÷（1＋税率／100）と ＝ を入力する。\r\n", 1510, 51},
      // View
      {"ActOrikaesi", "上メモ欄の右端で折り返し(&W)", "", "上メモ欄の右端で折り返し", 65, 0},
      {"ActMojiL", "文字を大きくする(&O)", "Ctrl+G", "文字を大きくする", 475, 0},
      {"ActMojiS", "文字を小さくする(&T)", "Ctrl+Alt+G", "文字を小さくする", 475, 0},
      {"ActSiyoMoji", "使用文字(&M)...", "", "使用文字", 475, 0},
      {"ActV0", "(&1) ファイルバー", "", "", 480, 0},
      {"ActV1", "(&2) 編集バー(標準)", "", "", 480, 1},
      {"ActV2", "(&3) 編集バー(他)", "", "", 480, 2},
      {"ActV3", "(&4) 命令バー(M系）", "", "", 480, 3},
      {"ActV4", "(&5) 命令バー（他）", "", "", 480, 4},
      {"ActV5", "(&6) ツールバー", "", "", 480, 5},
      {"ActV6", "(&7) ヘルプバー", "", "", 480, 6},
      {"ActVStsBar", "ステータスバー(&S)", "", "", 480, 0},
      {"ActBtns", "ツールバーのカスタマイズ(&B)...", "", "ツールバーのカスタマイズ", 480, 0},
      // Tools
      {"ActKeys", "ソフト電卓キー(&Z)...", "Ctrl+K",
       "ソフト電卓キー|キーボードの代わり。\r\n電卓用のキーが分かる。\r\n", 0, 0},
      {"ActYokokeisan", "横計算の答を入力する(&Y)", "F3",
       "横計算の答を入力する|"
       "上か左右のメモで、計算式を選択して、\r\nコレをすると、答えを隣に入力する。\r\n",
       1200, 0},
      {"ActKenzan", "検算(&K)", "Ctrl+E",
       "検算|同じ計算を打ち直して、表と一行ずつ比べる。\r\nEsc か、もう一度これで終わる。\r\n",
       1500, 0},
      {"ActShukei", "ファイルの集配(&B)...", "F4",
       "ファイルの集配|"
       "ファイルを集めて、仕分け、転記、集計。\r\n行データのセルへの入力もできる。\r\n",
       0, 0},
      {"ActShosu", "小数の処理(&N)...", "", "小数の処理", 440, 0},
      {"ActSettei", "設定(&S)...", "", "設定", 0, 0},
      // Help
      {"ActHelp", "ヘルプ(&H)", "F1", "ヘルプ", 0, 0},
      {"ActVer", "バージョン情報(&A)...", "", "バージョン情報", 0, 0},
      {"ActF11", "フォーカス移動", "F11", "フォーカス移動", 0, 0},
      {"ActAnsJump", "変わった答の行へ移動(&J)", "Ctrl+J", "変わった答の行へ移動", 0, 0},
  };
  // The table is const, so the returned reference is read-only and refers to the same object on
  // every call.
  return table;
}

// Lists the six top-level menus in menu bar order, each a caption with its item list.
const std::vector<TMenuDef>& MenuTable() {
  // In an item list, a string starting with ">" opens a submenu captioned with the rest of the
  // string, "<" closes it, "-" is a separator and any other string is an action name; for example
  // the File menu puts ActFL0 to ActFL9 inside the 開き直す submenu.
  static const std::vector<TMenuDef> menus = {
      {"ファイル(&F)",
       {"ActAC", "ActFileOpen", ">開き直す(&L)", "ActFL0", "ActFL1", "ActFL2", "ActFL3", "ActFL4",
        "ActFL5", "ActFL6", "ActFL7", "ActFL8", "ActFL9", "<", "ActFileSave", "ActFileSaveAs",
        "ActPrint", "FileExit1"}},
      {"編集(&E)",
       {"ActC", "ActModosu", "ActCut", "ActCopy", "ActCopykugiri", "ActPaste", "-", "ActSelAll",
        "-", "ActIns", "ActDelRow", "-", "ActFind"}},
      {"命令(&M)",
       {">基本(&R)", "ActMeWa",  "ActMeKeyplus", "ActMeHiku", "ActMeKakeru", "ActMeWaru",
        "<",         "ActMplus", "ActMminus",    "ActMR",     "ActMW",       "ActMC",
        "ActPC",     "ActEqPC",  "ActSqrt",      "ActSign",   "Act00",       "Act000",
        "-",         "ActTaxIn", "ActTaxOut"}},
      {"表示(&V)",
       {"ActOrikaesi", "-", "ActMojiL", "ActMojiS", "ActSiyoMoji", "-", ">ツールバーの表示(&Z)",
        "ActV0", "ActV1", "ActV2", "ActV3", "ActV4", "ActV5", "ActV6", "ActVStsBar", "<",
        "ActBtns"}},
      {"ツール(&T)",
       {"ActKeys", "ActYokokeisan", "ActKenzan", "ActShukei", "ActShosu", "ActSettei"}},
      {"ヘルプ(&H)", {"ActHelp", "ActVer"}},
  };
  return menus;
}

// Lists the seven tool bars, in the same order as the ActV0 to ActV6 toggles of the View menu.
const std::vector<TToolBarDef>& ToolBarTable() {
  // DesignWidth is a fixed width per bar, from 32 for the one-button help bar to 214 for the
  // eight-button command bar.
  static const std::vector<TToolBarDef> bars = {
      {"Act0FileBar",
       "ファイルバー",
       {"ActAC", "ActFileOpen", "ActFileSave", "|", "ActPrint"},
       136},
      {"Act1EditBar",
       "編集バー(標準)",
       {"ActC", "ActModosu", "|", "ActCut", "ActCopy", "ActPaste"},
       148},
      {"Act2EditBar",
       "編集バー(他)",
       {"ActSelAll", "|", "ActIns", "ActDelRow", "|", "ActFind"},
       144},
      {"Act3CmdBar", "命令バー(M系）", {"ActMplus", "ActMminus", "ActMR", "ActMW", "ActMC"}, 136},
      {"Act4CmdBar",
       "命令バー（他）",
       {"ActPC", "ActEqPC", "ActSqrt", "ActSign", "Act00", "Act000", "ActTaxIn", "ActTaxOut"},
       214},
      {"Act5ToolBar", "ツールバー", {"ActKeys", "ActYokokeisan", "ActShukei", "ActKenzan"}, 106},
      {"Act6HelpBar", "ヘルプバー", {"ActHelp"}, 32},
  };
  return bars;
}

} // namespace quorvin
