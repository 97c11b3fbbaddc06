// The print preview on a screen scaled by two: real size counts the screen's
// device pixels, and the page is drawn in them.
#include "ui/print/printwindow.h"

#include "support/windowfixture.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace quorvin;

class PrintHighDpiTest : public WindowFixture {
  Q_OBJECT

  PrintWindow* Print() { return FWin->Printing(); }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void realSizeCountsDevicePixels() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    FOpenAnswer = {WriteFile(QStringLiteral("tape.csv"), {",＋,1,", ",＝,,"})};
    Trigger("ActFileOpen");
    Trigger("ActPrint");
    QVERIFY(QTest::qWaitForWindowExposed(Print()));
    const int paper = Print()->Paper().PaperWidth;
    QVERIFY(paper > 0);
    const double mm = screen->physicalSize().width();
    QVERIFY(mm > 0);
    const int device = int(screen->geometry().width() * 2 / mm * paper / 10);
    QCOMPARE(Print()->RealWidth(), device);
    Print()->PageCtrl()->setCurrentIndex(PrintWindow::TabPrv);
    QCOMPARE(Print()->PageCtrl()->currentIndex(), int(PrintWindow::TabPrv));
    // On the screen: the width in window pixels times two is the real width.
    QVERIFY(std::abs(Print()->ImageBounds().width() * 2 - device) <= 1);
    // Drawn at the screen's resolution, not enlarged from half of it.
    QTRY_VERIFY(!Print()->PreviewPicture().isNull());
    QCOMPARE(Print()->PreviewPicture().devicePixelRatio(), 2.0);
    QCOMPARE(Print()->PreviewPicture().width(), Print()->ImageBounds().width() * 2);
  }
};

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  PrintHighDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "printhighdpi_test.moc"
