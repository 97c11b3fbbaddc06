// Printing recorded pages onto a PDF writer: the page range, the copies, a
// new page between pages only. Each page carries its number as text, read
// back page by page with poppler's pdftotext.
#include "ui/render/fontmapping.h"
#include "ui/render/pagepictures.h"

#include <QFontInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvin {

class PagePicturesTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir FDir;
  QString FPdfToText;

  // Five A4 pages, each with "page N" at 25 mm from the top-left corner.
  static std::vector<QPicture> FivePages(TPageSetup& setup) {
    PictureSink sink(QFont(QStringLiteral("ＭＳ ゴシック")));
    const TPageSetup a4{2100, 2970, 0, 0, 2100, 2970, 46};
    for (int n = 1; n <= 5; ++n) {
      sink.BeginPage(n, a4);
      sink.DrawText(250, 250, QStringLiteral("page %1").arg(n));
      sink.EndPage();
    }
    setup = sink.Setup();
    return sink.Pages();
  }

  // The text of every page of the PDF, in order.
  QStringList PageTexts(const QString& pdf) {
    QProcess p;
    p.start(FPdfToText, {pdf, QStringLiteral("-")});
    if (!p.waitForFinished() || p.exitCode() != 0)
      return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    pages.removeLast(); // after the last page's form feed
    for (QString& page : pages)
      page = page.simplified();
    return pages;
  }

private slots:
  void initTestCase() {
    MapDesignFonts();
    FPdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY(FDir.isValid());
  }

  void printsTheRangeOncePerCopy_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pages 2 to 3 twice: a new page between pages, none after the last")
        << 2 << 3 << 2 << QStringList{"page 2", "page 3", "page 2", "page 3"};
    QTest::newRow("all pages once")
        << 1 << 5 << 1 << QStringList{"page 1", "page 2", "page 3", "page 4", "page 5"};
    QTest::newRow("a range beyond the last page ends at the last page")
        << 4 << 9 << 1 << QStringList{"page 4", "page 5"};
    QTest::newRow("one page, three copies")
        << 5 << 5 << 3 << QStringList{"page 5", "page 5", "page 5"};
  }

  void printsTheRangeOncePerCopy() {
    if (FPdfToText.isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(QStringList, expected);
    TPageSetup setup;
    const std::vector<QPicture> pages = FivePages(setup);
    const QString path = FDir.filePath(QStringLiteral("range.pdf"));
    int betweens = 0;
    {
      QPdfWriter writer(path);
      writer.setPageLayout(
          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
      QVERIFY(PrintPages(writer, pages, setup, from, to, copies, [&] { ++betweens; }));
      // The writer's own margins come back for whoever reads them next.
      QCOMPARE(writer.pageLayout().mode(), QPageLayout::StandardMode);
      QCOMPARE(writer.pageLayout().margins(), QMarginsF(10, 10, 10, 10));
    }
    QCOMPARE(PageTexts(path), expected);
    QCOMPARE(betweens, expected.size() - 1);
  }

  // The writer's margins do not move the page: the pictures are placed from
  // the paper's corner, at true size.
  // The pages are drawn in the weight the PDF writer prints: a family with no
  // bold face (the tape's default, ＭＳ ゴシック as IPAGothic) is drawn regular
  // on the screen too, not emboldened; a real bold face stays bold.
  void pagesTakeThePrintedWeight_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("printedBold");
    QTest::newRow("bold tape font without a bold face") << "ＭＳ ゴシック" << true << false;
    QTest::newRow("regular tape font") << "ＭＳ ゴシック" << false << false;
    QTest::newRow("bold family with a bold face") << "DejaVu Sans" << true << true;
  }
  void pagesTakeThePrintedWeight() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, printedBold);
    QFont tape(family);
    tape.setPointSize(13);
    tape.setBold(bold);
    const QString resolved = QFontInfo(tape).family();
    if (printedBold && !HasBoldFace(resolved))
      QSKIP("no font with a bold face here");
    QCOMPARE(HasBoldFace(resolved), printedBold);
    QCOMPARE(PageFont(tape, 46).bold(), printedBold);
    QCOMPARE(PageFont(tape, 46).family(), tape.family());
  }

  void placesThePageFromThePapersCorner() {
    if (FPdfToText.isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed");
    TPageSetup setup;
    const std::vector<QPicture> pages = FivePages(setup);
    const QString path = FDir.filePath(QStringLiteral("corner.pdf"));
    {
      QPdfWriter writer(path);
      writer.setResolution(600);
      writer.setPageLayout(
          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 20, 15, 20)));
      QVERIFY(PrintPages(writer, pages, setup, 1, 1, 1));
    }
    QProcess p;
    p.start(FPdfToText, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished());
    const QRegularExpressionMatch m =
        QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>page</word>)re")
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    QVERIFY(m.hasMatch());
    const double mm25 = 25 * 72 / 25.4;
    QVERIFY2(qAbs(m.captured(1).toDouble() - mm25) < 0.5, qPrintable(m.captured(1)));
    QVERIFY2(qAbs(m.captured(2).toDouble() - mm25) < 1.0, qPrintable(m.captured(2)));
  }
};

} // namespace quorvin

QTEST_MAIN(quorvin::PagePicturesTest)
#include "pagepictures_test.moc"
