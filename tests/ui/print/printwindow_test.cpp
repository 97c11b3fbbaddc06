// The print window as a user drives it from the print command: leaving the
// settings tab checks the start position and lays the tape out, the print
// tab's range and copies go into a PDF file, the preview measures on the
// paper, and the real-size correction keeps its factor.
#include "core/printing/printtexts.h"
#include "ui/print/printwindow.h"

#include "support/windowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace quorvin;

// Cases open a tape through the main window's open action, which answers with FOpenAnswer, then
// trigger the print action. The fixture records messages in FShown and PDF-name requests in
// FPdfAsked. PDF-name requests take their answers from FPdfAnswers and then from FPdfAnswer.
class PrintWindowTest : public WindowFixture {
  Q_OBJECT

  PrintWindow* Print() { return FWin->Printing(); }
  // qFatal stops the whole run when a widget is missing, so a renamed object name fails at once
  // instead of crashing later on a null pointer.
  template <typename T> T* Find(const char* name) {
    T* w = Print()->findChild<T*>(QString::fromLatin1(name));
    if (!w)
      qFatal("no widget %s", name);
    return w;
  }
  QTabWidget* Tabs() { return Print()->PageCtrl(); }
  // A tape of rows "＋ 1" opened from a file, and the print window shown.
  void OpenTapeAndPrintWindow(int rows) {
    QStringList lines;
    for (int i = 0; i < rows; ++i)
      lines << QStringLiteral(",＋,1,");
    // Each line ",＋,1," becomes one row "＋ 1", so the row count equals the number of lines.
    FOpenAnswer = {WriteFile(QStringLiteral("tape.csv"), lines)};
    Trigger("ActFileOpen");
    QCOMPARE(Doc().LastUsedRow(), rows);
    Trigger("ActPrint");
    QVERIFY(QTest::qWaitForWindowExposed(Print()));
    // The print window always opens on the settings tab, which every case starts from.
    QCOMPARE(Tabs()->currentIndex(), int(PrintWindow::TabInp));
  }
  // Returns -1 when pdfinfo is not on the path, so callers skip the page check. Returns 0 when no
  // "Pages:" line is found. mid(6) drops the six characters of "Pages:", so "Pages:     4" gives
  // 4.
  static int PdfPages(const QString& path) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      return -1;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString& line : lines)
      if (line.startsWith(QStringLiteral("Pages:")))
        return line.mid(6).trimmed().toInt();
    return 0;
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  // "to" is the tab the user asks for. "message" is the one refusal expected, or empty when
  // leaving the settings tab must succeed.
  void leavingSettingsChecksStartPosition_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");
    const int prv = PrintWindow::TabPrv;
    const int exe = PrintWindow::TabExe;
    QTest::newRow("top not a number is refused") << "abc"
                                                 << "2.5" << prv << texts::ErrTopStart;
    QTest::newRow("top below the 25 mm limit is refused") << "27.3"
                                                          << "2.5" << exe << texts::ErrTopStart;
    QTest::newRow("left not a number is refused") << "2.5"
                                                  << "abc" << prv << texts::ErrLeftStart;
    QTest::newRow("left beyond the 25 mm limit is refused") << "2.5"
                                                            << "18.6" << exe << texts::ErrLeftStart;
    // Both entries are bad, but only the top start's message appears, so top is checked first.
    QTest::newRow("top checked before left") << "-1"
                                             << "x" << prv << texts::ErrTopStart;
    QTest::newRow("the defaults are accepted") << "2.5"
                                               << "2.5" << prv << QString();
  }
  void leavingSettingsChecksStartPosition() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(int, to);
    QFETCH(QString, message);
    OpenTapeAndPrintWindow(5);
    Find<QLineEdit>("EdTop")->setText(top);
    Find<QLineEdit>("EdLeft")->setText(left);
    // The refusal's message stands over the settings, not over the tab asked for.
    QList<int> tabAtMessage;
    // FOnShown notes which tab is current at the moment each message appears.
    FOnShown = [&](const TMsgRecord&) { tabAtMessage << Tabs()->currentIndex(); };
    Tabs()->setCurrentIndex(to);
    if (!message.isEmpty())
      QCOMPARE(tabAtMessage, QList<int>{int(PrintWindow::TabInp)});
    if (message.isEmpty()) {
      QVERIFY(FShown.isEmpty());
      QCOMPARE(Tabs()->currentIndex(), to);
      // Five rows fit on one page.
      QCOMPARE(Print()->PageCount(), 1);
    } else {
      QCOMPARE(FShown, QStringList{message});
      QCOMPARE(Tabs()->currentIndex(), int(PrintWindow::TabInp));
      // The entry stays for the user to mend.
      QCOMPARE(Find<QLineEdit>("EdTop")->text(), top);
      QCOMPARE(Find<QLineEdit>("EdLeft")->text(), left);
    }
  }

  void lengthEditsTakeDigitsAndPunctuationOnly_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("start from the top") << "EdTop";
    QTest::newRow("start from the left") << "EdLeft";
    QTest::newRow("measured paper width") << "EdYousiHaba";
  }
  void lengthEditsTakeDigitsAndPunctuationOnly() {
    QFETCH(QString, edit);
    OpenTapeAndPrintWindow(1);
    QLineEdit* ed = Print()->findChild<QLineEdit*>(edit);
    QVERIFY(ed);
    // With no context menu, the only way to paste is the keyboard, which is checked below.
    QCOMPARE(ed->contextMenuPolicy(), Qt::NoContextMenu);
    ed->setText("9");
    ed->setFocus();
    // Ctrl+A still selects all, so the typing replaces the text.
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    // Letters are dropped as typed; digits, '.', '-' and ',' stay, so "a3.b5x-," becomes "3.5-,".
    QTest::keyClicks(ed, "a3.b5x-,");
    QCOMPARE(ed->text(), QString("3.5-,"));
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
    // Pasting "abc" leaves the text unchanged.
    QCOMPARE(ed->text(), QString("3.5-,"));
  }

  void reversedRangePrintsNothing() {
    OpenTapeAndPrintWindow(150);
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    // With at least three pages, 3 and 2 are both real pages, just in reversed order.
    QVERIFY(Print()->PageCount() >= 3);
    FPdfAnswer = FDir.filePath("reversed.pdf");
    Find<QRadioButton>("RBtnRange")->setChecked(true);
    QVERIFY(Find<QSpinBox>("EdFromPage")->isEnabled());
    Find<QSpinBox>("EdFromPage")->setValue(3);
    Find<QSpinBox>("EdToPage")->setValue(2);
    Find<QToolButton>("BtnPrintStart")->click();
    QCOMPARE(FShown, QStringList{texts::ErrRangeReversed});
    // The range is refused before any PDF name is asked for, so no file is written.
    QVERIFY(FPdfAsked.isEmpty());
    QVERIFY(!QFile::exists(FPdfAnswer));
  }

  // The expected PDF page count is the pages in the range times the copies. For example, pages 2
  // to 3 with two copies give 2 × 2 = 4, and all 3 pages twice give 6.
  void printsRangeWithCopiesToPdf_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::newRow("pages 2 to 3, two copies: four pages") << false << 2 << 3 << 2 << 4;
    QTest::newRow("all pages once: three pages") << true << 1 << 1 << 1 << 3;
    QTest::newRow("page 3 alone, three copies") << false << 3 << 3 << 3 << 3;
    QTest::newRow("all pages twice: six pages") << true << 1 << 1 << 2 << 6;
  }
  void printsRangeWithCopiesToPdf() {
    QFETCH(bool, all);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(int, pages);
    OpenTapeAndPrintWindow(150);
    QCOMPARE(Print()->PrinterName(), QString("PDF"));
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    QCOMPARE(Print()->PageCount(), 3);
    // After the layout, the upper range bound starts at the last page.
    QCOMPARE(Find<QSpinBox>("EdToPage")->value(), 3);
    FPdfAnswer = FDir.filePath("out.pdf");
    Find<QSpinBox>("EdBusu")->setValue(copies);
    if (all) {
      Find<QRadioButton>("RBtnAll")->setChecked(true);
    } else {
      Find<QRadioButton>("RBtnRange")->setChecked(true);
      Find<QSpinBox>("EdFromPage")->setValue(from);
      Find<QSpinBox>("EdToPage")->setValue(to);
    }
    Find<QToolButton>("BtnPrintStart")->click();
    QVERIFY(FShown.isEmpty());
    QCOMPARE(FPdfAsked.size(), 1);
    // The suggested name is the tape file's name with a .pdf extension.
    QVERIFY(FPdfAsked.first().endsWith(QStringLiteral("tape.pdf")));
    QVERIFY(QFileInfo(FPdfAnswer).size() > 0);
    const int got = PdfPages(FPdfAnswer);
    // The page count is compared only when pdfinfo is available.
    if (got >= 0)
      QCOMPARE(got, pages);
  }

  void cancelledPdfNameWritesNothing() {
    OpenTapeAndPrintWindow(10);
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    // With a cleared answer the name is asked for once, yet no message appears and no PDF file is
    // added to the folder.
    FPdfAnswer.clear();
    const QStringList before = QDir(FDir.path()).entryList({"*.pdf"});
    Find<QToolButton>("BtnPrintStart")->click();
    QCOMPARE(FPdfAsked.size(), 1);
    QVERIFY(FShown.isEmpty());
    QCOMPARE(QDir(FDir.path()).entryList({"*.pdf"}), before);
  }

  void pdfThatCannotBeWrittenIsReported() {
    OpenTapeAndPrintWindow(10);
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    // A folder named taken.pdf makes writing a file at that path fail.
    QVERIFY(QDir(FDir.path()).mkpath("taken.pdf"));
    FPdfAnswer = FDir.filePath("taken.pdf");
    Find<QToolButton>("BtnPrintStart")->click();
    QCOMPARE(FShown.size(), 1);
    // The report is ErrPrintFailed, then CR LF, then text naming the file, and the folder stays in
    // place.
    QVERIFY2(FShown.first().startsWith(texts::ErrPrintFailed + "\r\n"), qPrintable(FShown.first()));
    QVERIFY(FShown.first().contains("taken.pdf"));
    QVERIFY(QFileInfo(FPdfAnswer).isDir());
  }

  // The PDF name is first proposed beside the calculation; when printed, the
  // print tab says which file now holds how many pages.
  void pdfBesideTheCalculationAndSaidWhenWritten() {
    QVERIFY(QDir(FDir.path()).mkpath("sums"));
    QFile::copy(WriteFile(QStringLiteral("tape.csv"), QStringList(5, ",＋,1,")),
                FDir.filePath("sums/6月.csv"));
    FOpenAnswer = {FDir.filePath("sums/6月.csv")};
    Trigger("ActFileOpen");
    Trigger("ActPrint");
    QVERIFY(QTest::qWaitForWindowExposed(Print()));
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    // The panel is empty until something is printed.
    QCOMPARE(Find<QLabel>("PnlMeasure")->text(), QString());
    FPdfAnswer = FDir.filePath("out.pdf");
    Find<QSpinBox>("EdBusu")->setValue(4);
    Find<QToolButton>("BtnPrintStart")->click();
    QVERIFY(FShown.isEmpty());
    QCOMPARE(FPdfAsked, QStringList{FDir.filePath("sums/6月.pdf")});
    // Five rows make one page, and four copies make four pages. The panel names the file without
    // its folder.
    QCOMPARE(Find<QLabel>("PnlMeasure")->text(), QStringLiteral("out.pdf に4ページ印刷しました"));
    const int got = PdfPages(FPdfAnswer);
    if (got >= 0)
      QCOMPARE(got, 4);
  }

  // A PDF name that is the calculation printed (under any name) or another
  // calculation file is refused, and the name asked for again.
  void pdfNameOverACalculationIsAskedAgain() {
    OpenTapeAndPrintWindow(5);
    const QString tape = FDir.filePath("tape.csv");
    QFile in(tape);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The tape's bytes are kept to prove below that no refused answer wrote over it.
    const QByteArray original = in.readAll();
    in.close();
    const QString other = WriteFile(QStringLiteral("other.csv"), {",＋,2,"});
    // link.pdf points at the tape, so it is the same calculation under another name.
    QVERIFY(QFile::link(tape, FDir.filePath("link.pdf")));
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    // The three refused answers come first and fine.pdf last. That gives four requests and three
    // messages, each starting with the refused file's name.
    FPdfAnswers = {tape, FDir.filePath("link.pdf"), other};
    FPdfAnswer = FDir.filePath("fine.pdf");
    Find<QToolButton>("BtnPrintStart")->click();
    QCOMPARE(FPdfAsked.size(), 4);
    QCOMPARE(FShown.size(), 3);
    QVERIFY2(FShown[0].startsWith("tape.csv は"), qPrintable(FShown[0]));
    QVERIFY2(FShown[1].startsWith("link.pdf は"), qPrintable(FShown[1]));
    QVERIFY2(FShown[2].startsWith("other.csv は"), qPrintable(FShown[2]));
    QFile again(tape);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), original);
    // other.csv stays under 200 bytes, so no PDF was written into it.
    QVERIFY(QFileInfo(other).size() < 200);
    QVERIFY(QFileInfo(FPdfAnswer).size() > 0);
  }

  // Both panels show their whole text in a window of the designed width,
  // with four-digit page counts and the longest measurement.
  void statusPanelsAreAsWideAsTheirText() {
    QStringList lines;
    // 10001 rows push the page count to four digits.
    for (int i = 0; i < 10001; ++i)
      lines << QStringLiteral(",＋,1,");
    FOpenAnswer = {WriteFile(QStringLiteral("long.csv"), lines)};
    Trigger("ActFileOpen");
    Trigger("ActPrint");
    QVERIFY(QTest::qWaitForWindowExposed(Print()));
    // 473 × 464 is the window size whose width the check below must keep.
    Print()->resize(473, 464);
    Find<QSlider>("GyoKan")->setValue(15);
    Find<QSpinBox>("Kakudai")->setValue(400);
    // Together with the 10001 rows, these settings bring the page count to at least 1000, as
    // checked next.
    Find<QToolButton>("PageWholeBtn")->click();
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QVERIFY(Print()->PageCount() >= 1000);
    QWidget* image = Find<QWidget>("Image1");
    // A left click fills PnlMeasure with a position measurement.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(image->width() / 3, image->height() / 3));
    // The window keeps its width; the panels must fit inside it, not widen it.
    QCOMPARE(Print()->width(), 473);
    QApplication::processEvents();
    for (const char* name : {"PnlPage", "PnlMeasure"}) {
      QLabel* panel = Find<QLabel>(name);
      QVERIFY2(!panel->text().isEmpty(), name);
      // Being at least as wide as its size hint means the panel's whole text shows; its right edge
      // must also lie inside the parent.
      QVERIFY2(panel->width() >= panel->sizeHint().width(),
               qPrintable(QStringLiteral("%1: %2 < %3 for %4")
                              .arg(name)
                              .arg(panel->width())
                              .arg(panel->sizeHint().width())
                              .arg(panel->text())));
      QVERIFY2(panel->geometry().right() < panel->parentWidget()->width(), name);
    }
  }

  void onePageDisablesRangeAndNavigation() {
    OpenTapeAndPrintWindow(3);
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    // With one page there is nowhere to go, so all four navigation buttons are disabled.
    for (const char* name : {"BtnP1", "BtnPBef", "BtnPNext", "BtnPLast"})
      QVERIFY2(!Find<QToolButton>(name)->isEnabled(), name);
    QCOMPARE(Find<QLabel>("PnlPage")->text(), QString("1 / 1"));
    Tabs()->setCurrentIndex(PrintWindow::TabExe);
    QVERIFY(Find<QRadioButton>("RBtnAll")->isChecked());
    QVERIFY(!Find<QRadioButton>("RBtnRange")->isEnabled());
    // PnlPage shows nothing on the print tab.
    QCOMPARE(Find<QLabel>("PnlPage")->text(), QString());
  }

  void navigationFollowsThePage() {
    OpenTapeAndPrintWindow(150);
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QCOMPARE(Print()->PageCount(), 3);
    Find<QToolButton>("BtnPLast")->click();
    QCOMPARE(Print()->PageNumber(), 3);
    QVERIFY(!Find<QToolButton>("BtnPNext")->isEnabled());
    QVERIFY(Find<QToolButton>("BtnP1")->isEnabled());
    Find<QToolButton>("BtnPBef")->click();
    QCOMPARE(Print()->PageNumber(), 2);
    QCOMPARE(Find<QLabel>("PnlPage")->text(), QString("2 / 3"));
    Find<QToolButton>("BtnP1")->click();
    QCOMPARE(Print()->PageNumber(), 1);
    QVERIFY(!Find<QToolButton>("BtnPBef")->isEnabled());
    // A new layout starts on page 1 again.
    Find<QToolButton>("BtnPNext")->click();
    // Going back to the settings tab and on to the preview lays the tape out again, which resets
    // page 2 to page 1.
    Tabs()->setCurrentIndex(PrintWindow::TabInp);
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QCOMPARE(Print()->PageNumber(), 1);
  }

  void measuringInThePreview() {
    OpenTapeAndPrintWindow(3);
    Find<QToolButton>("PageWholeBtn")->click();
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QWidget* image = Find<QWidget>("Image1");
    QLabel* panel = Find<QLabel>("PnlMeasure");
    const int pw = Print()->Paper().PaperWidth;
    const int ph = Print()->Paper().PaperHeight;
    // Before any left click a right click shows nothing.
    QTest::mouseClick(image, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(panel->text(), QString());
    const QPoint a(image->width() / 4, image->height() / 2);
    QTest::mouseClick(image, Qt::LeftButton, {}, a);
    // A pixel maps to paper units in proportion to the image's size. qint64 keeps the product from
    // overflowing. With pw 2100, width 420 and x 100, mx is 2100 × 100 / 420 = 500, shown as "5.0"
    // left and "16.0" right.
    const int mx = int(qint64(pw) * a.x() / image->width());
    const int my = int(qint64(ph) * a.y() / image->height());
    // Paper units are hundredths of a centimetre, so 1234 shows as "12.3".
    auto cm = [](int t) { return QString::number(t / 100.0, 'f', 1); };
    QCOMPARE(panel->text(), QStringLiteral("位置： 左 %1cm, 右 %2cm, 上 %3cm, 下 %4cm")
                                .arg(cm(mx), cm(pw - mx), cm(my), cm(ph - my)));
    const QPoint b(image->width() * 3 / 4, image->height() / 4);
    for (int i = 0; i < 2; ++i) {
      // Both right clicks measure from the same corner.
      QTest::mouseClick(image, Qt::RightButton, {}, b);
      // The rectangle is measured from the left-click point. Both right clicks give the same size,
      // so a right click does not move that corner.
      const int dx = std::abs(mx - int(qint64(pw) * b.x() / image->width()));
      const int dy = std::abs(my - int(qint64(ph) * b.y() / image->height()));
      QCOMPARE(panel->text(), QStringLiteral("長方形： 横 %1cm × 縦 %2cm").arg(cm(dx), cm(dy)));
    }
  }

  void scaleModes() {
    OpenTapeAndPrintWindow(3);
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QWidget* box = Find<QWidget>("PrevBox");
    // The preview starts at real size, so the image is RealWidth wide.
    QCOMPARE(Print()->ImageBounds().width(), Print()->RealWidth());
    Find<QToolButton>("PageWidthBtn")->click();
    // In page-width mode the image is the preview box's width less 33 pixels, placed at (4, 4).
    QCOMPARE(Print()->ImageBounds().width(), box->width() - 33);
    QCOMPARE(Print()->ImageBounds().topLeft(), QPoint(4, 4));
    // A window wider than tall: the page stands centred with its top at 4.
    Print()->resize(900, 400);
    Find<QToolButton>("PageWholeBtn")->click();
    const QRect r = Print()->ImageBounds();
    QCOMPARE(r.top(), 4);
    QCOMPARE(r.height(), box->height() - 13);
    // In whole-page mode the height is the box's height less 13, and the page is centred across
    // the box.
    QCOMPARE(r.left(), (box->width() - r.width()) / 2);
  }

  void realSizeCorrection() {
    OpenTapeAndPrintWindow(1);
    const int pw = Print()->Paper().PaperWidth;
    QLineEdit* width = Find<QLineEdit>("EdYousiHaba");
    // The measured-width field starts with the paper's own width in centimetres, one decimal, as
    // in "21.0" for 2100.
    const QString trueWidth = QString::number(pw / 100.0, 'f', 1);
    QCOMPARE(width->text(), trueWidth);
    auto measure = [&](const QString& typed) {
      FShown.clear();
      width->setText(typed);
      Find<QPushButton>("BtnHosei")->click();
      // After each attempt the field shows the paper's true width again.
      QCOMPARE(width->text(), trueWidth);
    };
    measure("19.0");
    // The factor is in thousandths, rounded half up: pw × 1000 / 1900. For pw 2100 that is
    // (4,200,000 + 1900) / 3800, which gives 1105.
    const int once = int((2 * qint64(pw) * 1000 + 1900) / (2 * 1900));
    QCOMPARE(Print()->Jitubutu(), once);
    QCOMPARE(FShown, QStringList{texts::InfoCorrected});
    // "2.5", "25" and "abc" are each refused. The factor keeps its value, and the message puts the
    // typed text between the two fixed parts.
    for (const char* bad : {"2.5", "25", "abc"}) {
      measure(bad);
      QCOMPARE(Print()->Jitubutu(), once);
      QCOMPARE(FShown,
               QStringList{texts::ErrMeasuredWidthBefore + bad + texts::ErrMeasuredWidthAfter});
    }
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QCOMPARE(Print()->ImageBounds().width(),
             int(std::lround(double(Print()->RealWidth()) * once / 1000)));
    Tabs()->setCurrentIndex(PrintWindow::TabInp);
    FShown.clear();
    // Removing the correction sets the factor back to 1000, so the preview returns to RealWidth.
    Find<QPushButton>("BtnMuHosei")->click();
    QCOMPARE(Print()->Jitubutu(), 1000);
    QCOMPARE(FShown, QStringList{texts::InfoCorrectionRemoved});
    Tabs()->setCurrentIndex(PrintWindow::TabPrv);
    QCOMPARE(Print()->ImageBounds().width(), Print()->RealWidth());
  }

  void settingsKeptForTheNextStart() {
    OpenTapeAndPrintWindow(1);
    Find<QLineEdit>("EdYousiHaba")->setText("19.0");
    Find<QPushButton>("BtnHosei")->click();
    const int factor = Print()->Jitubutu();
    Find<QToolButton>("CatPSonota")->setChecked(true);
    // The print window is placed 70 and 30 pixels from the main window's corner; these offsets are
    // what P_L and P_T store.
    Print()->setGeometry(QRect(FWin->geometry().topLeft() + QPoint(70, 30), QSize(520, 610)));
    // Closing the main window hides the print window and writes its settings to settings.ini.
    QVERIFY(FWin->close());
    QVERIFY(!Print()->isVisible());
    SettingsStore store(FDir.filePath("settings.ini"));
    QCOMPARE(store.ReadInteger("fA", "P_J", 0), factor);
    QCOMPARE(store.ReadBool("fA", "P_CC", true), false);
    QCOMPARE(store.ReadInteger("fA", "P_W", 0), 520);
    QCOMPARE(store.ReadInteger("fA", "P_H", 0), 610);
    QCOMPARE(store.ReadInteger("fA", "P_L", 0), 70);
    QCOMPARE(store.ReadInteger("fA", "P_T", 0), 30);
    // A new main window reads the same file back, restoring the factor, the toggle and the size.
    NewWindow();
    QCOMPARE(Print()->Jitubutu(), factor);
    QVERIFY(Find<QToolButton>("CatPSonota")->isChecked());
    QCOMPARE(Print()->size(), QSize(520, 610));
  }
};

QTEST_MAIN(PrintWindowTest)
#include "printwindow_test.moc"
