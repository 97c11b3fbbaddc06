// The help window over its shipped pages, and the pictures of the window's actions.
// Runs offscreen (QT_QPA_PLATFORM=offscreen); the application object is made once,
// on first use, so the test links with gtest_main like every other test.

#include "ui/help/helpviewer.h"
#include "ui/icons/actionicons.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace quorvin {
namespace {

void EnsureApplication() {
  if (QApplication::instance())
    return;
  static int argc = 1;
  static char name[] = "helpviewer_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv); // lives until the process ends
}

class HelpFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  std::unique_ptr<HelpViewer> viewer = std::make_unique<HelpViewer>();
};

// What the loaded document links to and which anchors it names.
struct TDocLinks {
  QStringList Hrefs;
  QSet<QString> Anchors;
  QStringList Images;
};

TDocLinks ScanDocument(const QTextDocument& doc) {
  TDocLinks out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat fmt = f.charFormat();
      if (fmt.isAnchor()) {
        if (!fmt.anchorHref().isEmpty())
          out.Hrefs << fmt.anchorHref();
        for (const QString& n : fmt.anchorNames())
          out.Anchors.insert(n);
      }
      if (fmt.isImageFormat())
        out.Images << fmt.toImageFormat().name();
    }
  return out;
}

// ":/help/x.html" for "qrc:/help/x.html#frag".
QString ResourcePath(const QUrl& url) {
  return QLatin1Char(':') + url.path();
}

QString PageOf(const QUrl& url) {
  return url.adjusted(QUrl::RemoveFragment).fileName();
}

std::string ContextName(int context) {
  return "context " + std::to_string(context);
}

TEST_F(HelpFixture, EveryContextOfTheTableOpensItsPageWithATitle) {
  ASSERT_FALSE(HelpTopics().empty());
  for (const THelpTopic& t : HelpTopics()) {
    SCOPED_TRACE(ContextName(t.Context));
    const QUrl url = HelpUrl(t.Context);
    ASSERT_TRUE(QFile::exists(ResourcePath(url))) << url.toString().toStdString();

    viewer->ShowContext(t.Context);
    EXPECT_EQ(viewer->Browser()->source(), url);
    EXPECT_FALSE(viewer->Browser()->documentTitle().trimmed().isEmpty());
    EXPECT_TRUE(viewer->windowTitle().contains(viewer->Browser()->documentTitle()));
    EXPECT_TRUE(viewer->Note()->isHidden()) << "a context with its own page shows no note";
    EXPECT_TRUE(viewer->isVisible());
    if (t.Anchor) {
      EXPECT_TRUE(ScanDocument(*viewer->Browser()->document()).Anchors.contains(t.Anchor))
          << "section " << t.Anchor << " missing from " << t.Page;
    }
  }
}

TEST_F(HelpFixture, TheTableNamesEachContextOnceAndStartsWithTheContents) {
  std::set<int> seen;
  for (const THelpTopic& t : HelpTopics())
    EXPECT_TRUE(seen.insert(t.Context).second) << ContextName(t.Context) << " listed twice";
  ASSERT_FALSE(HelpTopics().empty());
  EXPECT_EQ(HelpTopics().front().Context, 0);
  for (int c : {0,   10,  70,  120, 150, 160, 180, 190, 195, 200, 220, 240, 250, 260,  270,  280,
                290, 350, 360, 370, 410, 420, 440, 455, 460, 475, 480, 500, 640, 1170, 1200, 1300})
    EXPECT_TRUE(seen.count(c)) << ContextName(c) << " has no page";
}

TEST_F(HelpFixture, ContentsPageLinksToEveryPage) {
  viewer->OpenContext(0);
  ASSERT_EQ(PageOf(viewer->Browser()->source()), QStringLiteral("index.html"));
  QSet<QString> linked;
  for (const QString& href : ScanDocument(*viewer->Browser()->document()).Hrefs)
    linked.insert(PageOf(viewer->Browser()->source().resolved(QUrl(href))));
  for (const THelpTopic& t : HelpTopics()) {
    if (t.Context == 0)
      continue;
    EXPECT_TRUE(linked.contains(QLatin1String(t.Page)))
        << "contents does not link to " << t.Page << " (" << ContextName(t.Context) << ")";
  }
}

// A link to a page that is not shipped, a section that does not exist or a picture with
// a wrong name would show the reader an empty page or a broken image.
TEST_F(HelpFixture, EveryLinkAndPictureOfEveryPageResolves) {
  QSet<QString> pages;
  for (const THelpTopic& t : HelpTopics())
    pages.insert(QLatin1String(t.Page));
  const QStringList iconNames = ActionIconNames();
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    const QUrl base(QStringLiteral("qrc:/help/") + page);
    viewer->Browser()->setSource(base);
    const TDocLinks links = ScanDocument(*viewer->Browser()->document());
    for (const QString& href : links.Hrefs) {
      const QUrl target = base.resolved(QUrl(href));
      if (target.scheme() != QLatin1String("qrc"))
        continue;
      ASSERT_TRUE(QFile::exists(ResourcePath(target))) << "broken link " << href.toStdString();
      if (target.hasFragment()) {
        QTextBrowser other;
        other.setSource(target.adjusted(QUrl::RemoveFragment));
        EXPECT_TRUE(ScanDocument(*other.document()).Anchors.contains(target.fragment()))
            << "no section " << href.toStdString();
      }
    }
    for (const QString& src : links.Images) {
      const QUrl img(src);
      if (img.scheme() == QLatin1String("icon"))
        EXPECT_TRUE(iconNames.contains(img.path())) << "no icon " << src.toStdString();
      else if (img.scheme() == QLatin1String("image"))
        EXPECT_TRUE(
            QSet<int>({kImageMemo, kImageCalcColumn, kImageDecimal}).contains(img.path().toInt()))
            << "no list image " << src.toStdString();
      else
        ADD_FAILURE() << "picture from outside the icon drawing: " << src.toStdString();
    }
  }
}

TEST_F(HelpFixture, ContextWithoutPageShowsContentsWithNote) {
  for (int context : {66, 300, 1301, -1}) {
    SCOPED_TRACE(ContextName(context));
    EXPECT_TRUE(HelpUrl(context).isEmpty());
    viewer->ShowContext(context);
    EXPECT_EQ(viewer->Browser()->source(), HelpContentsUrl());
    EXPECT_FALSE(viewer->Note()->isHidden());
    EXPECT_TRUE(viewer->Note()->text().contains(QString::number(context)));
  }
  // A context with a page of its own puts the note away again.
  viewer->ShowContext(455);
  EXPECT_TRUE(viewer->Note()->isHidden());
}

TEST_F(HelpFixture, LeavingTheContentsPageHidesTheNote) {
  viewer->ShowContext(300);
  ASSERT_FALSE(viewer->Note()->isHidden());
  viewer->Browser()->setSource(HelpUrl(220));
  EXPECT_TRUE(viewer->Note()->isHidden());
}

// The help is opened from inside modal dialogs (F1 in the settings dialog, a message's
// Help button). Key presses go through the window system as a user's do, so a window
// blocked by the dialog would drop them.
class ModalFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  // Page Down typed into the help window: does the page scroll?
  static bool ScrollsByKey(HelpViewer& viewer) {
    QScrollBar* bar = viewer.Browser()->verticalScrollBar();
    bar->setValue(0);
    viewer.Browser()->setFocus();
    QTest::keyClick(viewer.windowHandle(), Qt::Key_PageDown);
    return bar->value() > 0;
  }

  // Runs step inside an exec() of dialog; the dialog closes when the step returns.
  static void InsideModal(QDialog& dialog, const std::function<void()>& step) {
    QTimer::singleShot(0, &dialog, [&dialog, step] {
      step();
      dialog.reject();
    });
    dialog.exec();
  }

  QWidget main;
  HelpViewer* viewer = new HelpViewer(&main); // owned by the main window, as in the program
};

TEST_F(ModalFixture, HelpOpenedFromAModalDialogTakesKeysAndGoesBackToTheMainWindow) {
  main.show();
  QDialog dialog(&main);
  bool ran = false;
  InsideModal(dialog, [&] {
    ran = true;
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    viewer->ShowContext(440);
    ASSERT_GT(viewer->Browser()->verticalScrollBar()->maximum(), 0) << "page too short to scroll";
    EXPECT_EQ(viewer->windowHandle()->transientParent(), dialog.windowHandle());
    EXPECT_TRUE(ScrollsByKey(*viewer)) << "the help window is blocked by the dialog";
  });
  ASSERT_TRUE(ran);
  // Opened again with no dialog open, the window belongs to the main window again.
  viewer->ShowContext(440);
  EXPECT_EQ(viewer->windowHandle()->transientParent(), main.windowHandle());
  EXPECT_TRUE(ScrollsByKey(*viewer));
}

// A message box over a dialog is destroyed after use while the help stays open: the help
// then follows the dialog below, and the main window when that closes too.
TEST_F(ModalFixture, HelpOutlivesTheMessageBoxItWasOpenedFrom) {
  main.show();
  QDialog dialog(&main);
  bool ran = false;
  InsideModal(dialog, [&] {
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvin"),
                        QStringLiteral("同じ名前で登録済みです。"), QMessageBox::Ok, &dialog);
    InsideModal(*box, [&] {
      viewer->ShowContext(440);
      EXPECT_EQ(viewer->windowHandle()->transientParent(), box->windowHandle());
      EXPECT_TRUE(ScrollsByKey(*viewer)) << "blocked by the message box";
    });
    delete box;
    QCoreApplication::processEvents();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowHandle()->transientParent(), dialog.windowHandle());
    EXPECT_TRUE(ScrollsByKey(*viewer)) << "blocked by the dialog once the box is gone";
    ran = true;
  });
  ASSERT_TRUE(ran);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer->windowHandle()->transientParent(), main.windowHandle());
}

// The brief list of the main window's actions, written out here on purpose: an action
// missing from the drawing code must fail, not fall back to the generic picture.
const char* const kMainWindowActions[] = {
    "ActAC",     "ActFileOpen", "ActFileSave", "ActFileSaveAs", "ActPrint",      "FileExit1",
    "ActC",      "ActModosu",   "ActCut",      "ActCopy",       "ActCopykugiri", "ActPaste",
    "ActSelAll", "ActIns",      "ActDelRow",   "ActFind",       "ActMeWa",       "ActMeKeyplus",
    "ActMeHiku", "ActMeKakeru", "ActMeWaru",   "ActMplus",      "ActMminus",     "ActMR",
    "ActMW",     "ActMC",       "ActPC",       "ActEqPC",       "ActSqrt",       "ActSign",
    "Act00",     "Act000",      "ActOrikaesi", "ActMojiL",      "ActMojiS",      "ActSiyoMoji",
    "ActV0",     "ActV1",       "ActV2",       "ActV3",         "ActV4",         "ActV5",
    "ActV6",     "ActVStsBar",  "ActBtns",     "ActKeys",       "ActYokokeisan", "ActShukei",
    "ActShosu",  "ActSettei",   "ActHelp",     "ActVer",        "ActFL0",        "ActFL1",
    "ActFL2",    "ActFL3",      "ActFL4",      "ActFL5",        "ActFL6",        "ActFL7",
    "ActFL8",    "ActFL9",
};

QImage Picture(const QIcon& icon, int size) {
  return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

class IconFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(IconFixture, EveryActionHasItsOwnPictureAtBothSizes) {
  const QImage generic = Picture(GenericIcon(), 32);
  for (const char* name : kMainWindowActions) {
    SCOPED_TRACE(name);
    const QIcon icon = ActionIcon(QLatin1String(name));
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    for (int size : {16, 32}) {
      const QPixmap pm = icon.pixmap(size, size);
      EXPECT_EQ(pm.size(), QSize(size, size));
      EXPECT_FALSE(pm.toImage().isNull());
    }
    EXPECT_TRUE(Picture(icon, 32) != generic) << "falls back to the generic picture";
    EXPECT_NE(ActionIconGroup(QLatin1String(name)), TIconGroup::igOther);
    EXPECT_TRUE(ActionIconNames().contains(QLatin1String(name)));
  }
}

// Two actions drawn alike (a copied recipe) would make two buttons indistinguishable.
TEST_F(IconFixture, NoTwoActionsShareAPicture) {
  QHash<QString, QString> byPicture;
  for (const QString& name : ActionIconNames()) {
    const QImage img = Picture(ActionIcon(name), 32);
    const QString key = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()).toBase64());
    EXPECT_FALSE(byPicture.contains(key))
        << name.toStdString() << " looks like " << byPicture.value(key).toStdString();
    byPicture.insert(key, name);
  }
}

TEST_F(IconFixture, UnknownNameGivesTheGenericPicture) {
  const QIcon icon = ActionIcon(QStringLiteral("ActNoSuchThing"));
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(Picture(icon, 32) == Picture(GenericIcon(), 32));
  EXPECT_TRUE(Picture(icon, 16) == Picture(GenericIcon(), 16));
  EXPECT_EQ(ActionIconGroup(QStringLiteral("ActNoSuchThing")), TIconGroup::igOther);
}

TEST_F(IconFixture, ListImagesOfTheWindow) {
  const QImage generic = Picture(GenericIcon(), 32);
  for (int index : {kImageMemo, kImageCalcColumn, kImageDecimal}) {
    SCOPED_TRACE(index);
    const QIcon icon = ListImage(index);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_TRUE(Picture(icon, 32) != generic);
  }
  EXPECT_TRUE(Picture(ListImage(kImageMemo), 32) != Picture(ListImage(kImageCalcColumn), 32));
  // Image 43 is the picture of the decimal-processing command.
  EXPECT_TRUE(Picture(ListImage(kImageDecimal), 16) ==
              Picture(ActionIcon(QStringLiteral("ActShosu")), 16));
  EXPECT_TRUE(Picture(ListImage(99), 32) == generic);
}

} // namespace
} // namespace quorvin
