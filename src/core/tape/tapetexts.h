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

inline const QString ErrDivByZero = QStringLiteral("0 で割ることはできません。訂正して下さい。 ");
inline const QString ErrOverflow =
    QStringLiteral("計算の途中で１０の１５乗を超えました。訂正して下さい。 ");
inline const QString ErrTooWide = QStringLiteral("数値が表示できる桁数を超えました。訂正して下さい。 ");
inline const QString ErrNegativeRoot = QStringLiteral("平方根は正の数のみです。訂正してください。");

// File messages follow the file's name.
inline const QString FileInUse = QStringLiteral(" ファイルは使用中では。");
inline const QString FileNotCalc = QStringLiteral(" ファイルは違います。");
inline const QString FileUnreadable = QStringLiteral(" ファイルが読めません。");
inline const QString FileNotSaved = QStringLiteral(" ファイルへの保存ができません。");

} // namespace quorvin::texts
