#pragma once
// The tape's own texts: error messages, status panel texts, the untitled name.

#include <QString>

namespace quorvin::texts {

inline const QString Untitled = QStringLiteral("無題");
inline const QString TitleSuffix = QStringLiteral(" - Quorvin");
inline const QString ChangedMark = QStringLiteral(" *");
inline const QString PanelChanged = QStringLiteral("変更");
inline const QString PanelTextEntry = QStringLiteral("文字");
inline const QString MemoryPrefix = QStringLiteral("M：");
inline const QString MemoryFailed = QStringLiteral("M：?");
// For a moment after an edit changed answers further down (%1: how many rows).
inline const QString AnswersChanged = QStringLiteral("答が%1行変わりました");

inline const QString ErrDivByZero = QStringLiteral("0 で割ることはできません。訂正して下さい。 ");
inline const QString ErrOverflow =
    QStringLiteral("計算の途中で１０の１５乗を超えました。訂正して下さい。 ");
inline const QString ErrTooWide =
    QStringLiteral("数値が表示できる桁数を超えました。訂正して下さい。 ");
inline const QString ErrNegativeRoot = QStringLiteral("平方根は正の数のみです。訂正してください。");

// File messages follow the file's name.
inline const QString FileInUse = QStringLiteral(" ファイルは使用中では。");
inline const QString FileNotCalc = QStringLiteral(" ファイルは違います。");
inline const QString FileUnreadable = QStringLiteral(" ファイルが読めません。");
inline const QString FileNotSaved = QStringLiteral(" ファイルへの保存ができません。");

} // namespace quorvin::texts

namespace quorvin::texts {

// Entry refusals.
inline const QString DigitNotTyped =
    QStringLiteral("タイプした数値であれば、\r\n数字を追加できます。");
inline const QString PercentOnMulDiv = QStringLiteral("「×」または「÷」に％命令は使えません。");
inline const QString RecallNeedsEmpty =
    QStringLiteral("ＭＲは数値を入力する命令です。\r\n数値部分を空白にしてください。");
inline const QString SignNotTyped =
    QStringLiteral("この数値はタイプしたものではないので、\r\n符号(+/-)を変えることはできません。");
inline const QString SignTooLong =
    QStringLiteral("入力桁数を超えるので、「－」にすることはできません。");

// The in-place editors, the selection and the horizontal calculation.
inline const QString FirstInputIsCalculator =
    QStringLiteral("この列の入力方法は、第一に『電卓』です。\r\n\r\n"
                   "エラーではありませんが、ヘルプを参照してください。");
inline const QString NotRectangular = QStringLiteral("選択域は四角で");
inline const QString FormulaError = QStringLiteral("式が間違っています。");

inline constexpr int kHelpFirstInputIsCalculator = 70;
inline constexpr int kHelpDigitNotTyped = 120;
inline constexpr int kHelpSignTooLong = 150;
inline constexpr int kHelpSignNotTyped = 350;
inline constexpr int kHelpRecall = 360;
inline constexpr int kHelpPercentOnMulDiv = 370;

} // namespace quorvin::texts
