#pragma once
// The print window's own texts: its messages and the help topic they open.

#include <QString>

namespace quorvin::texts {

inline constexpr int kHelpPrint = 460;

inline const QString ErrTopStart = QStringLiteral("上端からの長さが間違っています。");
inline const QString ErrLeftStart = QStringLiteral("左端からの長さが間違っています。");
inline const QString ErrNoPrinter = QStringLiteral("プリンターが有りません。");
inline const QString ErrRangeReversed = QStringLiteral("範囲の指定が逆です。");
// A job the printer or the PDF file did not take; the file's name and what
// went wrong follow on lines of their own.
inline const QString ErrPrintFailed = QStringLiteral("印刷できませんでした。");
// A PDF file name that would replace a calculation file.
inline QString ErrPdfOverInput(const QString& name) {
  return name +
         QStringLiteral(" は印刷する計算ファイルです。PDFファイルには別の名前を付けてください。");
}
inline QString ErrPdfOverCalcFile(const QString& name) {
  return name +
         QStringLiteral(
             " は計算ファイルです。上書きすると計算が失われるため、別の名前を付けてください。");
}
// After a PDF was written: its name and how many pages it holds.
inline QString PdfPrinted(const QString& name, int pages) {
  return name + QStringLiteral(" に%1ページ印刷しました").arg(pages);
}
// The measured paper width is quoted between these two.
inline const QString ErrMeasuredWidthBefore = QStringLiteral("入力した横幅の長さ ");
inline const QString ErrMeasuredWidthAfter = QStringLiteral(" は間違っています。");
inline const QString InfoCorrected = QStringLiteral("調整しました。プレビューで確認してください。");
inline const QString InfoCorrectionRemoved =
    QStringLiteral("補正がない状態に戻しました。プレビューで確認してください。");

} // namespace quorvin::texts
