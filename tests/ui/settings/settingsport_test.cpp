// The settings dialog made from what it is lent, with no main window: a fake
// port, a fresh tape, a view state held here. What it shows comes from that
// view state, what OK applies goes back as one, and what it stores at the end
// is the view state handed over, the options and the recent files.
#include "core/decimal/decimalsettings.h"
#include "core/documents/recentfiles.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/common/mainhost.h"
#include "ui/settings/inputdialog.h"
#include "ui/settings/settingsdialog.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvin;

namespace {

// Lends the dialog a plain widget as its window and records each help context asked for; every
// other host call does nothing, and its tape font is a default QFont, so the font page here can
// only show what the view state says.
class FakeHost : public MainHost {
public:
  QWidget Window;
  QList<int> Helped;
  QWidget& Anchor() override { return Window; }
  void ShowHelp(THelpContext context) override { Helped << static_cast<int>(context); }
  QFont TapeFont() const override { return QFont(); }
  void SetTapeFont(const QFont&) override {}
  void RunCommand(const QString&) override {}
  QString CommandToolTip(const QString&) const override { return {}; }
  void SoftKey(QChar) override {}
  void CommandKey(int) override {}
  void FocusTape() override {}
  void ShowCurrentCell() override {}
};

} // namespace

class SettingsPortTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  MessageRecorder FQuiet;
  std::unique_ptr<DecimalSettings> FDecimal;
  std::unique_ptr<TapeDocument> FDoc;
  std::unique_ptr<FakeHost> FHost;
  std::unique_ptr<InputDialog> FInput;
  std::unique_ptr<RecentFiles> FRecent;
  std::unique_ptr<ProgramOptions> FOptions;
  std::unique_ptr<SettingsDialog> FDlg;
  // Read by the dialog through ViewState and replaced by every ApplyView; FApplied keeps each
  // applied state in order.
  TMainViewState FView;
  QList<TMainViewState> FApplied;

  QString Ini() const { return FDir.filePath("settings.ini"); }

private slots:
  void init() {
    // Each case starts with no stored settings.
    QFile::remove(Ini());
    FDecimal = std::make_unique<DecimalSettings>(FQuiet);
    FDoc = std::make_unique<TapeDocument>(FQuiet, *FDecimal);
    FHost = std::make_unique<FakeHost>();
    FInput = std::make_unique<InputDialog>(&FHost->Window);
    FRecent = std::make_unique<RecentFiles>();
    FOptions = std::make_unique<ProgramOptions>(nullptr);
    FView = DefaultMainViewState();
    // Bold ＭＳ 明朝 at 14 points, so the font page opens with button 3 checked and 14 current.
    FView.FontName = QStringLiteral("ＭＳ 明朝");
    FView.FontBold = true;
    FView.FontSize = 14;
    FApplied.clear();
    TSettingsParts parts;
    parts.Host = FHost.get();
    parts.Doc = FDoc.get();
    parts.Recent = FRecent.get();
    parts.Options = FOptions.get();
    // Bar 0: a button, the open button, a separator; the others one button.
    for (int d = 0; d < kToolBarCount; ++d) {
      // Bar d is named バー<d> with width 100 + d, so bar 2 is 102 wide.
      TBarLayout bar{QStringLiteral("バー%1").arg(d), 100 + d, {}};
      bar.Items.push_back({QStringLiteral("新規(&N)"), QIcon(), TBarItemKind::Button});
      if (d == 0) {
        // Bar 0 holds three items: the button, the open button and the separator; the masks in the
        // cases count them as bits 0, 1 and 2.
        bar.Items.push_back({QStringLiteral("開く(&Z)..."), QIcon(), TBarItemKind::OpenButton});
        bar.Items.push_back({QStringLiteral("-"), QIcon(), TBarItemKind::Separator});
      }
      parts.Bars.push_back(bar);
    }
    // Each call returns the current FView, so a reopened dialog sees what OK last applied.
    parts.ViewState = [this] { return FView; };
    parts.ApplyView = [this](const TMainViewState& view) {
      FApplied << view;
      // Replacing FView lets a later opening show the applied state.
      FView = view;
    };
    // A new store on the same ini each time one is asked for.
    parts.OpenSettings = [this] { return std::make_unique<SettingsStore>(Ini()); };
    // Every message is answered with OK.
    parts.ShowMsg = [](const TMsgRecord&) { return mbOK; };
    FDlg = std::make_unique<SettingsDialog>(*FDecimal, *FInput, std::move(parts));
  }
  void cleanup() {
    // The dialog is destroyed before the input dialog it was built with; the rest is replaced by
    // the next init.
    FDlg.reset();
    FInput.reset();
  }

  void theFontPageShowsTheViewStateAndOkHandsItBack() {
    FDlg->Pages()->setCurrentIndex(SettingsDialog::FontsPage);
    FDlg->show();
    QVERIFY(FDlg->FontButton(3)->isChecked());
    QCOMPARE(FDlg->FontSizes()->currentItem()->text(), QString("14"));
    FDlg->FontButton(0)->click();
    FDlg->accept();
    QVERIFY(!FApplied.isEmpty());
    QCOMPARE(FView.FontName, QString("ＭＳ ゴシック"));
    QVERIFY(!FView.FontBold);
    // Only the face changed, so the size stays 14.
    QCOMPARE(FView.FontSize, 14);
  }

  void theBarPageWorksOnTheViewState() {
    FView.Bars[2].Shown = false;
    // Bits 0 and 2 set: the open button (bit 1) hidden.
    FView.Bars[0].ShownMask = 0b101; // the open button hidden
    FDlg->Pages()->setCurrentIndex(SettingsDialog::ButtonsPage);
    FDlg->show();
    QCOMPARE(FDlg->BarMark(0, 1), int(bmButtonHidden));
    QCOMPARE(FDlg->BarMark(2), int(bmBarHidden));
    QCOMPARE(FDlg->BarMark(2, 0), int(bmButtonShownOff));
    FDlg->ClickBarMark(0, 2, Qt::LeftButton); // the separator
    FDlg->ClickBarMark(2, -1, Qt::LeftButton);
    FDlg->ClickBarMark(7, -1, Qt::LeftButton); // the status bar
    FDlg->accept();
    // Hiding the separator clears bit 2, leaving only the first button: 0b001; the width drops by
    // 36 and 12 from 100, to 52.
    QCOMPARE(FView.Bars[0].ShownMask, 0b001);
    QCOMPARE(FView.Bars[0].Width, 100 - 36 - 12);
    QVERIFY(FView.Bars[2].Shown);
    // Showing bar 2 again keeps its width at 102.
    QCOMPARE(FView.Bars[2].Width, 102);
    QVERIFY(!FView.StatusBarShown);
    // Cancel hands nothing back.
    FApplied.clear();
    FDlg->show();
    FDlg->ClickBarMark(1, -1, Qt::LeftButton);
    FDlg->reject();
    // Cancel calls ApplyView not once.
    QVERIFY(FApplied.isEmpty());
  }

  void theOptionsPageChangesTheLentOptions() {
    FOptions->WarnOnClose = true;
    FDlg->Pages()->setCurrentIndex(SettingsDialog::OptionsPage);
    FDlg->show();
    QVERIFY(FDlg->OptionBox(2)->isChecked());
    FDlg->OptionBox(2)->setChecked(false);
    // Box 1 sets NumLockOffExit; the start option stays off.
    FDlg->OptionBox(1)->setChecked(true);
    FDlg->accept();
    QVERIFY(!FOptions->WarnOnClose);
    QVERIFY(FOptions->NumLockOffExit);
    QVERIFY(!FOptions->NumLockOnStart);
  }

  void helpGoesToThePortForThePageShown() {
    FDlg->Pages()->setCurrentIndex(SettingsDialog::ButtonsPage);
    FDlg->show();
    FDlg->findChild<QPushButton*>("HelpBtn")->click();
    // The help button sends the shown page's context to the host; for the buttons page that is
    // 480.
    QCOMPARE(FHost->Helped, QList<int>{480});
    FDlg->reject();
  }

  // At the end the dialog stores the view state it is handed (not the one it
  // would read), the options and the recent files.
  void theEndStoresWhatItIsHanded() {
    // Every field set apart from the defaults, so the read-back comparison would catch a state the
    // dialog read for itself.
    TMainViewState handed = DefaultMainViewState();
    handed.NormalRect = QRect(33, 44, 600, 500);
    handed.ColumnWidths = {70, 250, 61};
    handed.Bars[4] = {0b11, 120, false};
    FOptions->NumLockOnStart = true;
    const QString file = FDir.filePath("a.csv");
    QFile f(file);
    // The file is created on disk before it is added to the recent list.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FRecent->AddUsedFile(file);
    FDlg->WriteSettings(handed);
    const SettingsStore store(Ini());
    QCOMPARE(ReadMainViewState(store, DefaultMainViewState()), handed);
    ProgramOptions read(nullptr);
    read.Read(store);
    QVERIFY(read.NumLockOnStart);
    RecentFiles recent;
    recent.Read(store, FDir.path());
    QCOMPARE(recent.Files(), QStringList{file});
    // The dialog's own width is stored as well, with a value other than the key's default.
    QVERIFY(store.Read(keys::SettingsWidth) != keys::SettingsWidth.Default);
  }
};

QTEST_MAIN(SettingsPortTest)
#include "settingsport_test.moc"
