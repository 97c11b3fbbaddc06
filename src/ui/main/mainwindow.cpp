/*
 * Builds and runs the main window of the tape program. The constructor wires the tape document,
 * its controller, file commands, the pending-file queue, the collection and the recovery keeper to
 * one another. It then builds the actions, menus, memo-and-grid area, tool bars and status bar,
 * restores the saved view, and creates the helper windows. Every action fires OnAction, which
 * looks up a handler by the action's object name in FHandlers. Whenever the event loop is about to
 * block, UpdateActions runs, so enabled states follow the control in use. FActiveCtl holds the
 * last control in this window that had the focus, so commands given from a menu still act on it.
 * The memo pane and the document's memo lines are kept in step both ways, and FSyncingMemo stops
 * each side echoing the other.
 */
#include "ui/main/mainwindow.h"

#include "core/decimal/decimalsettings.h"
#include "core/documents/pathshorten.h"
#include "core/platform/fileaccess.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "core/settings/viewsettings.h"
#include "core/tape/tapeselection.h"
#include "core/tape/tapetexts.h"
#include "core/tape/taxkeys.h"
#include "ui/datacenter/datacenterwindow.h"
#include "ui/help/helpcontext.h"
#include "ui/help/helpviewer.h"
#include "ui/icons/actionicons.h"
#include "ui/main/actiontable.h"
#include "ui/main/candoitdlg.h"
#include "ui/main/changedanswers.h"
#include "ui/main/memomenus.h"
#include "ui/main/memopane.h"
#include "ui/main/rekeycheckmode.h"
#include "ui/main/tapetoolbar.h"
#include "ui/print/printwindow.h"
#include "ui/settings/aboutdialog.h"
#include "ui/settings/inputdialog.h"
#include "ui/settings/settingsdialog.h"
#include "ui/tape/tapemodel.h"
#include "ui/tape/tapeview.h"
#include "ui/tools/findwindow.h"
#include "ui/tools/keypadwindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvin {

namespace {

// The client size the window is laid out for. ReadSettings widens the default width by however
// much the font-scaled columns exceed their design widths.
constexpr int kDesignClientWidth = 444;
constexpr int kDesignClientHeight = 424;

// The tool bars sit side by side and wrap, as in a flow panel.
class FlowLayout : public QLayout {
public:
  // Passing the parent installs this layout on it. Zero margins let the bars start at the panel's
  // edge.
  explicit FlowLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  // The layout owns its items, so each one taken out is deleted until takeAt returns null.
  ~FlowLayout() override {
    while (QLayoutItem* item = takeAt(0))
      delete item;
  }
  void addItem(QLayoutItem* item) override { FItems.append(item); }
  int count() const override { return static_cast<int>(FItems.size()); }
  // QList::value gives nullptr past the end, which is how QLayout callers find the last item.
  QLayoutItem* itemAt(int i) const override { return FItems.value(i); }
  QLayoutItem* takeAt(int i) override {
    return i >= 0 && i < FItems.size() ? FItems.takeAt(i) : nullptr;
  }
  // The layout grows in neither direction; its height comes from heightForWidth, which measures
  // without moving anything.
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  QSize sizeHint() const override { return minimumSize(); }
  // sizeHint returns this same small size, so the height the panel gets is decided by
  // heightForWidth.
  QSize minimumSize() const override { return QSize(40, 16); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
  }

private:
  // Places items left to right and starts a new line when the next one would pass the right edge.
  // It returns the total height used. Example: in a rect 300 wide starting at x 0, three items 120
  // by 24 go at x 0 and x 120. The third would end at 360, past right() 299, so it wraps to y 24,
  // and the result is 48.
  int Arrange(const QRect& rect, bool apply) const {
    int x = rect.x(), y = rect.y(), lineHeight = 0;
    for (QLayoutItem* item : FItems) {
      // Hidden bars take no room, which is how SetBarShown removes a bar from the flow.
      if (item->widget() && item->widget()->isHidden())
        continue;
      const QSize hint = item->sizeHint();
      // The lineHeight test keeps the first item of a line in place even when it alone is wider
      // than the rect, so no empty line is ever started.
      if (x + hint.width() > rect.right() && lineHeight > 0) {
        x = rect.x();
        y += lineHeight;
        lineHeight = 0;
      }
      if (apply)
        item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width();
      lineHeight = std::max(lineHeight, hint.height());
    }
    // Relative to the rect's top, so the caller gets a height, not a bottom coordinate.
    return y + lineHeight - rect.y();
  }
  QList<QLayoutItem*> FItems;
};

// The strip left of the memo pane: white while the pane has the focus,
// otherwise a gradient; a click selects the whole memo.
class PaintMemo : public QWidget {
public:
  // The fixed width of 22 holds the 16-pixel memo picture drawn at x 4.
  PaintMemo(QPlainTextEdit* memo, QWidget* parent) : QWidget(parent), FMemo(memo) {
    setFixedWidth(22);
    setObjectName(QStringLiteral("PaintMemo"));
  }

protected:
  // FocusChanged calls update() when the focus enters or leaves the memo, so the fill follows the
  // focus.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (FMemo->hasFocus()) {
      p.fillRect(rect(), Qt::white);
    } else {
      QLinearGradient g(rect().topLeft(), rect().topRight());
      g.setColorAt(0, Qt::white);
      g.setColorAt(1, QColor(166, 166, 166));
      p.fillRect(rect(), g);
    }
    p.drawPixmap(4, 2, ListImage(kImageMemo).pixmap(16, 16));
  }
  // Selecting before focusing leaves the whole memo selected once it has the focus.
  void mousePressEvent(QMouseEvent*) override {
    FMemo->selectAll();
    FMemo->setFocus();
  }

private:
  QPlainTextEdit* FMemo;
};

} // namespace

// Both message objects send help requests to ShowHelp. FDcMessages has no parent window here; it
// is anchored to the data center once that window exists.
MainWindow::MainWindow(DecimalSettings& decimal, TMainWindowEnv env, QWidget* parent)
    : QMainWindow(parent), FDecimal(decimal), FEnv(std::move(env)),
      FMessages(this, [this](int ctx) { ShowHelp(THelpContext{ctx}); }),
      FDcMessages(nullptr, [this](int ctx) { ShowHelp(THelpContext{ctx}); }) {
  setObjectName(QStringLiteral("fA"));
  // System menu, minimize and close; the window is sized, not maximized.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // A ShowMsg from the environment replaces how both message objects show their messages.
  if (FEnv.ShowMsg) {
    FMessages.SetOverride(FEnv.ShowMsg);
    FDcMessages.SetOverride(FEnv.ShowMsg);
  }
  FDecimal.SetMessages(FMessages);
  // Options are owned here only when the environment gives none; FOptions points at whichever
  // applies.
  if (!FEnv.Options)
    FOwnOptions = std::make_unique<ProgramOptions>(nullptr);
  FOptions = FEnv.Options ? FEnv.Options : FOwnOptions.get();
  // The document comes first because the controller, file commands and sender all take references
  // to it.
  FDoc = std::make_unique<TapeDocument>(FMessages, FDecimal);
  FDoc->SetLauncher(this);
  // Whatever acts on the tape first takes over the text of an open editor.
  FDoc->SetTextEntryTakeOver([this] { TakeOverTextEntry(); });
  FCtrl = std::make_unique<TapeController>(*FDoc, FClipboard, FTrash, FMessages);
  // The window itself serves as the file dialogs and the save prompt, through AskSaveAsPath,
  // AskOpenPaths and Ask below.
  FFiles = std::make_unique<FileCommands>(
      *FDoc, FRecent, FPending, static_cast<FileDialogs&>(*this), static_cast<SavePrompt&>(*this));
  FSender = std::make_unique<TapeSender>(*FDoc, FCtrl->Editing(), *FFiles, FDcMessages);
  FCollection = std::make_unique<Collection>(FDcMessages, FPending);
  // Collecting moves the open and save dialogs to the batch's folder.
  connect(FCollection.get(), &Collection::startFolderChanged, this,
          [this](const QString& folder) { FRecent.SetInitialFolder(folder); });
  // The queue calls one hook to open a single path into this tape. It calls the other to collect a
  // batch, after which the data center shows its collection tab.
  FPending.SetOpenOneHook([this](const QString& path) { FDoc->OpenCalcFile(path); });
  FPending.SetCollectHook([this] {
    FCollection->CollectPending();
    ShowDataCenter(DataCenterWindow::CollectionTab);
  });
  // Files pasted onto the tape go through the same queue as dropped files and startup paths.
  FCtrl->Editing().SetFilesPasted([this](const QStringList& files) {
    FPending.AddClipboardFiles(files);
    FPending.DispatchPending();
  });
  connect(&FRecent, &RecentFiles::changed, this, &MainWindow::UpdateRecentActions);

  // The order matters: menus and tool bars look actions up in FActions, and ReadSettings needs
  // FGrid, FSplitter and FBars to exist.
  BuildActions();
  BuildMenus();
  BuildCentral();
  BuildToolBars();
  BuildStatusBar();
  ReadSettings();

  connect(FDoc.get(), &TapeDocument::titleChanged, this, &QWidget::setWindowTitle);
  // Panel 1 is ChangedAnswers': it shows the notice of changed answers there.
  connect(FDoc.get(), &TapeDocument::statusTextChanged, this,
          [this](int panel, const QString& text) {
            // FPanels index 0 is never created; panel 1 is left to ChangedAnswers.
            if (panel >= 2 && panel <= 4 && FPanels[panel])
              FPanels[panel]->setText(text);
          });
  (new ChangedAnswers(*FDoc, *this, *FPanels[1]))->SetJumpAction(FActions["ActAnsJump"]);
  // The rate is read when it is needed because FSettings is only created further down; until then
  // the default rate applies.
  FReKeyCheck = new ReKeyCheckMode(*FDoc, *FGrid, *this, FDecimal, FMessages, [this] {
    return FSettings ? FSettings->TaxRate() : kDefaultTaxRate;
  });
  connect(FDoc.get(), &TapeDocument::memoPaneChanged, this, &MainWindow::SyncMemoFromDoc);
  // Keeps FActiveCtl current and starts and ends text entry in the memo.
  connect(qApp, &QApplication::focusChanged, this, &MainWindow::FocusChanged);
  // Actions are re-enabled whenever the application has nothing else to do.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &MainWindow::UpdateActions);

  // The document is reset before the panels read its status texts. The current cell then starts at
  // column 2, row 1.
  FDoc->ResetDocument();
  setWindowTitle(FDoc->Title());
  // The panels are filled once here; later changes arrive through statusTextChanged.
  for (int p = 1; p <= 4; ++p)
    FPanels[p]->setText(FDoc->StatusText(p));
  FDoc->SetCurrentCell(2, 1);
  FMemo->clear();
  setAcceptDrops(true);
  FGrid->setFocus();

  // The other windows, in the order they depend on each other.
  FInput = new InputDialog(this);
  TSettingsParts settings;
  settings.Host = this;
  settings.Doc = FDoc.get();
  settings.Recent = &FRecent;
  settings.Options = FOptions;
  // The settings dialog gets a description of each bar's items, telling separators, the open
  // button (which carries the recent-files menu) and ordinary buttons apart.
  for (TapeToolBar* bar : FBars) {
    TBarLayout layout{bar->windowTitle(), bar->FullWidth(), {}};
    for (int i = 0; i < bar->ItemCount(); ++i) {
      const QAction* item = bar->Item(i);
      const TBarItemKind kind = item->isSeparator() ? TBarItemKind::Separator
                                : item == FActions.value(QStringLiteral("ActFileOpen"))
                                    ? TBarItemKind::OpenButton
                                    : TBarItemKind::Button;
      layout.Items.push_back({item->text(), item->icon(), kind});
    }
    settings.Bars.push_back(std::move(layout));
  }
  settings.ViewState = [this] { return ViewState(); };
  settings.ApplyView = [this](const TMainViewState& view) { ApplyView(view); };
  settings.OpenSettings = FEnv.OpenSettings;
  settings.ShowMsg = FEnv.ShowMsg;
  settings.AskName = FEnv.AskName;
  FSettings = new SettingsDialog(FDecimal, *FInput, std::move(settings));
  // Panel 2 speaks of Num Lock only where the session tells its state.
  const bool numLockKnown = FOptions->NumLock().State() != TNumLock::Unknown;
  statusBar()->setToolTip(
      QStringLiteral("<b>表示欄のポイント</b><br>第１欄 … 保存要の「変更」と「文字」入力中。<br>") +
      (numLockKnown ? QStringLiteral("第２欄 … 「Num」ならテンキー使用可。<br>") : QString()) +
      QStringLiteral("第３欄 … Ｍ（電卓のメモリ）の値。<br>第４欄 … 小数の処理の概要。<br>"
                     "　　　　　詳細はアイコンをクリック。"));
  ShowNumLock();
  // The Num Lock state is polled four times a second and shown in panel 2 and on the keypad.
  auto* numLockTimer = new QTimer(this);
  connect(numLockTimer, &QTimer::timeout, this, &MainWindow::ShowNumLock);
  numLockTimer->start(250);

  TDataCenterParts parts;
  parts.Host = this;
  parts.Collect = FCollection.get();
  parts.Trash = &FTrash;
  parts.Sender = FSender.get();
  parts.Pending = &FPending;
  parts.Clipboard = &FClipboard;
  parts.Messages = &FDcMessages;
  parts.OpenSettings = FEnv.OpenSettings;
  FDataCenter = std::make_unique<DataCenterWindow>(std::move(parts));
  // Both message objects learn of both windows. The destructor clears these links before the data
  // center goes.
  FDcMessages.SetAnchor(FDataCenter.get());
  FDcMessages.SetCorners(this, FDataCenter.get());
  FMessages.SetCorners(this, FDataCenter.get());
  // The tapes of copies that died go to the trash; the user hears of it once
  // the window is up.
  FRecovery = std::make_unique<RecoveryKeeper>(*FDoc, FEnv.RecoveryFolder, FEnv.RecoveryDelay,
                                               nullptr, FEnv.RecoveryLongestWait);
  FRecovery->SetPendingCellSource([this](TPendingCell& cell) { return FGrid->PendingMemo(cell); });
  connect(FGrid, &TapeView::memoEditorEdited, FRecovery.get(), &RecoveryKeeper::NoteChange);
  // A non-empty Problem adds a permanent status panel whose tool tip names the folder and the
  // problem.
  if (!FRecovery->Store().Problem().isEmpty()) {
    auto* off = new QLabel(texts::RecoveryOffPanel, statusBar());
    off->setObjectName(QStringLiteral("StsRecoveryOff"));
    off->setToolTip(
        texts::RecoveryUnusable(FRecovery->Store().Folder(), FRecovery->Store().Problem()));
    statusBar()->addPermanentWidget(off);
  }
  // Deferred with a zero timer, so the message shows only once the event loop runs. A Yes answer
  // sets unreadable tapes aside.
  if (const std::optional<TMsgRecord> found = FRecovery->RecoverInto(FTrash))
    QTimer::singleShot(0, this, [this, msg = *found] {
      if (FMessages.ShowMsg(msg) == mbYes)
        FRecovery->SetAsideUnreadable();
    });
  // The data center's actions are refreshed on the same idle signal as this window's.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
          FDataCenter.get(), &DataCenterWindow::UpdateActions);
  FKeypadWin =
      std::make_unique<KeypadWindow>(TKeypadParts{*this, *FCtrl, FEnv.OpenSettings, FEnv.ShowMsg});
  FKeypad = FKeypadWin.get();
  // The keypad gets the current Num Lock mark at once instead of waiting for the next timer tick.
  FKeypad->NumMark(FOptions->NumLock().State());
  // The memo pane counts as active while FActiveCtl is the memo, even when a menu holds the focus.
  FMemoPane =
      std::make_unique<MainMemoPane>(*this, *FMemo, *FDoc, [this] { return FActiveCtl == FMemo; });
  FFind = new FindWindow(TFindParts{*this, *FDoc, *FMemoPane, FEnv.OpenSettings});
  FPrintWin = std::make_unique<PrintWindow>(
      TPrintParts{*this, *FDoc, FEnv.OpenSettings, FEnv.ShowMsg, FEnv.AskPdfPath});
  FAbout = new AboutDialog(this);
  // qOverload picks the int overload of ShowHelp for the connection.
  connect(FAbout, &AboutDialog::HelpRequested, this, qOverload<int>(&MainWindow::ShowHelp));
}

MainWindow::~MainWindow() {
  // The keypad and the data center work on the tape, the collection and the
  // trash below.
  FKeypadWin.reset();
  // FKeypad is a plain pointer to the object FKeypadWin owned, so it is cleared with it.
  FKeypad = nullptr;
  FPrintWin.reset();
  // The find window searches the memo pane through FMemoPane, a member.
  delete FFind;
  FFind = nullptr;
  // With the data center gone, the message objects must no longer refer to it.
  FDataCenter.reset();
  FDcMessages.SetAnchor(nullptr);
  FDcMessages.SetCorners(this, nullptr);
  FMessages.SetCorners(this, nullptr);
  // Children destroyed later can still change the focus; without this, FocusChanged would reach
  // members already torn down.
  disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::FocusChanged);
  disconnect(qApp, nullptr, FMemoMenus, nullptr);
  // aboutToBlock would otherwise call UpdateActions on a window being destroyed.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    disconnect(dispatcher, nullptr, this, nullptr);
  // The widgets outlive the document (they are children, destroyed after the
  // members): an editor still open would hand its text to a freed tape.
  // Whatever was to be kept was taken over when the window closed.
  FDoc->SetTextEntryTakeOver(nullptr);
  FDoc->disconnect(this);
  FModel->disconnect(this);
  // The grid inside the central widget shows FModel, so the widgets are deleted before the model.
  delete takeCentralWidget();
  delete FModel;
  FModel = nullptr;
  FGrid = nullptr;
  FMemo = nullptr;
}

// ---- Building ------------------------------------------------------------------------

void MainWindow::BuildActions() {
  // One QAction is made per table row. Its object name is the key in both FActions and FHandlers.
  for (const TActionDef& def : ActionTable()) {
    QAction* action = MakeTableAction(def, this);
    const QString name = action->objectName();
    const QString hint = QString::fromUtf8(def.Hint);
    // An action whose hint is empty gets neither a tool tip nor a status tip.
    if (!hint.isEmpty()) {
      action->setToolTip(HintToolTip(hint));
      action->setStatusTip(HintTitle(hint));
    }
    action->setIcon(ActionIcon(name));
    connect(action, &QAction::triggered, this, &MainWindow::OnAction);
    FActions.insert(name, action);
  }
  // The checked state of ActOrikaesi decides the memo's wrap mode in its handler.
  FActions["ActOrikaesi"]->setCheckable(true);
  // The bars' menu entries show a check mark, not a sunken picture.
  for (int d = 0; d < 7; ++d) {
    FActions[QStringLiteral("ActV%1").arg(d)]->setCheckable(true);
    FActions[QStringLiteral("ActV%1").arg(d)]->setIconVisibleInMenu(false);
  }
  FActions["ActVStsBar"]->setCheckable(true);
  FActions["ActVStsBar"]->setIconVisibleInMenu(false);

  TapeController& c = *FCtrl;
  TapeDocument& d = *FDoc;
  // The edit commands use this test to choose between the tape's own editing and the text control
  // in use.
  auto grid = [this] { return FocusedControl() == TFocus::Grid; };
  // c and d are captured by reference to objects held by unique_ptr members, which live as long as
  // the window.
  FHandlers = {
      {"ActAC", [&c] { c.ActAC(); }},
      {"ActFileOpen", [this] { FFiles->Open(); }},
      {"ActFileSave", [this] { FFiles->Save(); }},
      {"ActFileSaveAs", [this] { FFiles->SaveAs(); }},
      {"FileExit1", [this] { close(); }},
      {"ActC",
       [this, &c] {
         // When the controller does not take ActC, a Delete key press is sent to the control in
         // use.
         if (!c.ActC() && ActiveControl()) {
           QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
           QApplication::sendEvent(ActiveControl(), &del);
         }
       }},
      {"ActModosu",
       [this, &c] {
         // Text controls keep their own undo; the grid's undo is the trash.
         const TUndoRoute route = c.ActModosu();
         // The undo slot is invoked by name, so it reaches QPlainTextEdit and QLineEdit alike.
         if (route == TUndoRoute::TextControl) {
           if (auto* w = ActiveControl())
             QMetaObject::invokeMethod(w, "undo");
         } else if (route == TUndoRoute::Trash) {
           ShowDataCenter(DataCenterWindow::TrashTab);
         }
       }},
      {"ActCut",
       [this, &c, grid] {
         if (grid())
           c.Editing().ActCut();
         else if (auto* w = ActiveControl())
           QMetaObject::invokeMethod(w, "cut");
       }},
      {"ActCopy",
       [this, &c, grid] {
         if (grid())
           c.Editing().ActCopy(false);
         else if (auto* w = ActiveControl())
           QMetaObject::invokeMethod(w, "copy");
       }},
      {"ActCopykugiri", [&c] { c.Editing().ActCopy(true); }},
      {"ActPaste",
       [this, &c, grid] {
         // Files on the clipboard always go to the tape's paste, even while a text control has the
         // focus.
         if (FClipboard.HasFiles() || grid())
           c.Editing().ActPaste();
         else if (auto* w = ActiveControl())
           QMetaObject::invokeMethod(w, "paste");
       }},
      {"ActSelAll",
       [this, &d, grid] {
         if (grid())
           d.Selection().SelectAll();
         else if (auto* w = ActiveControl())
           QMetaObject::invokeMethod(w, "selectAll");
       }},
      {"ActIns", [&c] { c.Editing().ActIns(); }},
      {"ActDelRow", [&c] { c.Editing().ActDelRow(); }},
      {"ActSign",
       [this, &c] {
         // While the re-key check is active, the sign key belongs to the check.
         if (FReKeyCheck && FReKeyCheck->Active())
           FReKeyCheck->Sign();
         else
           c.SignExecute();
       }},
      {"ActKenzan", [this] { FReKeyCheck->Toggle(); }},
      {"ActOrikaesi",
       [this] {
         FMemo->setLineWrapMode(FActions["ActOrikaesi"]->isChecked() ? QPlainTextEdit::WidgetWidth
                                                                     : QPlainTextEdit::NoWrap);
       }},
      {"ActMojiL", [this] { StepTapeFont(true); }},
      {"ActMojiS", [this] { StepTapeFont(false); }},
      {"ActSiyoMoji", [this] { FSettings->Execute(SettingsDialog::FontsPage); }},
      {"ActBtns", [this] { FSettings->Execute(SettingsDialog::ButtonsPage); }},
      {"ActShosu", [this] { FSettings->Execute(SettingsDialog::DecimalsPage); }},
      {"ActSettei", [this] { FSettings->Execute(SettingsDialog::LastPage); }},
      {"ActVer", [this] { FAbout->exec(); }},
      {"ActKeys", [this] { FKeypad->ShowKeypad(); }},
      {"ActFind", [this] { FFind->Open(); }},
      {"ActPrint", [this] { FPrintWin->ShowPrint(); }},
      {"ActVStsBar", [this] { SetStatusBarShown(FActions["ActVStsBar"]->isChecked()); }},
      {"ActYokokeisan",
       [this, &c] {
         if (FocusedControl() == TFocus::Grid) {
           c.YokokeisanCell();
         } else {
           // The whole memo text goes in along with the selection's start and length. For a
           // selection from 5 to 12 that is start 5, length 7. On success the text is replaced and
           // the caret set where the controller says.
           QString text = FMemo->toPlainText();
           QTextCursor cur = FMemo->textCursor();
           int caret = 0;
           if (c.YokokeisanMemo(text, cur.selectionStart(),
                                cur.selectionEnd() - cur.selectionStart(), caret)) {
             FMemo->setPlainText(text);
             cur = FMemo->textCursor();
             cur.setPosition(caret);
             FMemo->setTextCursor(cur);
           }
         }
       }},
      {"ActShukei", [this] { ShowDataCenter(DataCenterWindow::CollectionTab); }},
      {"ActHelp", [this] { ShowHelp(THelpContext::Contents); }},
      {"ActAnsJump",
       [this, &d] {
         // NextChangedAnswer gives 0 when there is none. Document rows are 1-based and model rows
         // 0-based, so row 8 scrolls to model row 7, and model column 1 is document column 2.
         if (const int row = d.NextChangedAnswer(d.CurCellRow())) {
           d.SetCurrentCell(2, row);
           FGrid->scrollTo(FGrid->model()->index(row - 1, 1));
           FGrid->setFocus();
         }
       }},
      {"ActF11",
       [this] {
         // The key moves the focus between the memo and the grid.
         if (ActiveControl() != FMemo)
           FMemo->setFocus();
         else
           FGrid->setFocus();
       }},
  };
  // Each soft key passes the first character of its action text.
  for (const char* name : {"ActMeWa", "ActMeKeyplus", "ActMeHiku", "ActMeKakeru", "ActMeWaru"})
    FHandlers.insert(QString::fromLatin1(name),
                     [this] { SoftKey(qobject_cast<QAction*>(sender())->text().at(0)); });
  // Each command key passes its action's data as the tag; CommandKey singles out the two tax tags.
  for (const char* name : {"ActMplus", "ActMminus", "ActMR", "ActMW", "ActMC", "ActPC", "ActEqPC",
                           "ActSqrt", "Act00", "Act000", "ActTaxIn", "ActTaxOut"})
    FHandlers.insert(QString::fromLatin1(name),
                     [this] { CommandKey(qobject_cast<QAction*>(sender())->data().toInt()); });
  // ActFL0 to ActFL9 pass the recent-list index held in their data.
  for (int i = 0; i < 10; ++i)
    FHandlers.insert(QStringLiteral("ActFL%1").arg(i), [this] {
      FFiles->OpenRecent(qobject_cast<QAction*>(sender())->data().toInt());
    });
  // Each bar action passes its bar index from its data and its new checked state.
  for (int i = 0; i < 7; ++i)
    FHandlers.insert(QStringLiteral("ActV%1").arg(i), [this] {
      auto* action = qobject_cast<QAction*>(sender());
      SetBarShown(action->data().toInt(), action->isChecked());
    });
  // F1 on the help action asks for the focused control's page.
  RouteHelpKey(
      FActions["ActHelp"], [this] { return FocusHelpContext(); },
      [this](int context) { ShowHelp(THelpContext{context}); });
}

// F1 opens the page of the control in use; the help menu and button, the contents.
int MainWindow::FocusHelpContext() const {
  // Returns 0 when the focus is in none of the tape's controls.
  switch (FocusedControl()) {
  case TFocus::MemoPane: return kHelpMemo;
  case TFocus::GridEditor: return kHelpInplace;
  case TFocus::Grid:
  case TFocus::NumEditor:
  case TFocus::CmdPicker: return HelpNumber(THelpContext::Tape);
  case TFocus::Other: break;
  }
  return 0;
}

// In an entry list, "-" adds a separator, ">name" opens a submenu that takes the entries after it,
// "<" goes back to the top menu, and anything else names an action. For example, ">X", "ActFL0",
// "<" puts ActFL0 in submenu X.
void MainWindow::BuildMenus() {
  for (const TMenuDef& def : MenuTable()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.Caption));
    QMenu* current = menu;
    for (const QString& entry : def.Entries) {
      if (entry == u"-")
        current->addSeparator();
      else if (entry.startsWith(u'>'))
        current = current->addMenu(entry.mid(1));
      else if (entry == u"<")
        current = menu;
      else
        current->addAction(FActions.value(entry));
      // FReopenMenu is whichever menu holds ActFL0, the submenu when it sits inside one.
      if (entry == u"ActFL0")
        FReopenMenu = current; // enabled while the recent list has files
    }
    // Esc closing a menu opened from the keyboard leaves the menu bar in its
    // keyboard mode, which would swallow the next digits: the control the
    // user was in gets its focus back.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      // The check is deferred until the menu is hidden and the focus has settled.
      QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr && menuBar()->hasFocus() && FActiveCtl)
          FActiveCtl->setFocus();
      });
    });
  }
}

// The tool bar panel sits on top, above a vertical splitter with the memo panel over the grid.
void MainWindow::BuildCentral() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanelBtns = new QWidget(central);
  FPanelBtns->setObjectName(QStringLiteral("PanelBtns"));
  // The layout installs itself on FPanelBtns, so FPanelBtns->layout() returns it later.
  new FlowLayout(FPanelBtns);

  FSplitter = new QSplitter(Qt::Vertical, central);
  FSplitter->setObjectName(QStringLiteral("Split_M_GG"));
  // Neither pane can be collapsed away; the memo panel keeps at least 26 pixels.
  FSplitter->setChildrenCollapsible(false);
  auto* memoPanel = new QWidget(FSplitter);
  memoPanel->setObjectName(QStringLiteral("PanelMemo"));
  memoPanel->setMinimumHeight(26);
  auto* memoLayout = new QHBoxLayout(memoPanel);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memoLayout->setSpacing(0);
  FMemo = new QPlainTextEdit(memoPanel);
  FMemo->setObjectName(QStringLiteral("MemoH"));
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    QFont memoFont(QStringLiteral("ＭＳ ゴシック"));
    memoFont.setPixelSize(15);
    FMemo->setFont(memoFont); // the grid's font once it is laid out
  }
  FPaintMemo = new PaintMemo(FMemo, memoPanel);
  memoLayout->addWidget(FPaintMemo);
  memoLayout->addWidget(FMemo);
  // Each memo edit pushes its lines into the document. FSyncingMemo stops SyncMemoFromDoc,
  // connected to memoPaneChanged, from writing the text back into the editor being typed in.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (FSyncingMemo)
      return;
    // The first change after a save marks the document modified, once; text
    // entry goes on with "changed" as the state to return to.
    FDoc->TextEntryChanged();
    FSyncingMemo = true;
    // Splitting on newlines turns "a\nb" into two lines, and an empty memo into one empty line.
    FDoc->SetMemoLines(FMemo->toPlainText().split(u'\n'));
    FSyncingMemo = false;
  });

  FModel = new TapeModel(*FDoc, this);
  FGrid = new TapeView(*FCtrl, *FModel, FSplitter);
  QFont gridFont(QStringLiteral("ＭＳ ゴシック"));
  gridFont.setPixelSize(17);
  gridFont.setBold(true);
  FGrid->setFont(gridFont);
  FGrid->SetColumnWidth(1, 69);
  FGrid->SetColumnWidth(2, 241);
  FGrid->SetColumnWidth(3, 60);
  connect(FGrid, &TapeView::gridFontChanged, this, &MainWindow::ApplyGridFont);
  // The document is marked changed only when the text really differs. The column's last row grows
  // to at least the edited row: a last row of 5 and an edit in row 8 give FindLastRow(col, 8).
  connect(FModel, &TapeModel::memoCellEdited, this,
          [this](int col, int row, const QString& oldText, const QString& newText) {
            if (oldText != newText)
              FDoc->SetDocState(TDocState::dsChanged);
            FDoc->FindLastRow(col, std::max(FDoc->LastRow(col), row));
          });
  connect(FGrid, &TapeView::contextMenuAt, this, [this](const QPoint& pos) {
    QMenu menu(this);
    for (const char* name : {"ActC", "ActModosu", "-", "ActCut", "ActCopy", "ActPaste", "-",
                             "ActSelAll", "-", "ActIns", "ActDelRow"}) {
      if (QByteArray(name) == "-")
        menu.addSeparator();
      else
        menu.addAction(FActions.value(QString::fromLatin1(name)));
    }
    // Enabled states are brought up to date before the menu opens rather than at the next idle
    // moment.
    UpdateActions();
    menu.exec(pos);
  });
  // The clock is the environment's Today when one is given, otherwise the system clock. The
  // predicate accepts widgets inside the grid other than its number editor and picker.
  FMemoMenus = new MemoMenus(
      FMemo, FActions["ActOrikaesi"], FEnv.Today ? *FEnv.Today : FSystemClock,
      [this](QWidget* w) {
        return w != FGrid->NumberEditor() && w != FGrid->Picker() && FGrid->isAncestorOf(w);
      },
      this);
  FSplitter->addWidget(memoPanel);
  FSplitter->addWidget(FGrid);
  // The grid takes any extra height. The 37 and 400 here are replaced by the stored memo height in
  // ReadSettings.
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({37, 400});

  layout->addWidget(FPanelBtns);
  layout->addWidget(FSplitter, 1);
  setCentralWidget(central);
}

// Bars are numbered in table order, and FBars, the ActV actions and the stored view all use that
// index.
void MainWindow::BuildToolBars() {
  int index = 0;
  for (const TToolBarDef& def : ToolBarTable()) {
    std::vector<QAction*> items;
    for (const QString& b : def.Buttons)
      items.push_back(b == u"|" ? nullptr : FActions.value(b));
    auto* bar = new TapeToolBar(QString::fromUtf8(def.Caption), items, def.DesignWidth, FPanelBtns);
    bar->setObjectName(QString::fromLatin1(def.Name));
    // The bar holding the open button gets a drop-down of the ten recent-file actions.
    if (def.Buttons.contains(u"ActFileOpen")) {
      auto* menu = new QMenu(bar);
      for (int i = 0; i < 10; ++i)
        menu->addAction(FActions[QStringLiteral("ActFL%1").arg(i)]);
      bar->SetItemMenu(FActions["ActFileOpen"], menu);
    }
    FPanelBtns->layout()->addWidget(bar);
    FBars.push_back(bar);
    // Every bar starts shown, so its view action starts checked.
    FActions[QStringLiteral("ActV%1").arg(index++)]->setChecked(true);
  }
  FActions["ActVStsBar"]->setChecked(true);
}

void MainWindow::BuildStatusBar() {
  // Minimum width of each panel; index 0 is unused.
  const int widths[] = {0, 35, 30, 142, 120};
  auto* decimalPanel = new QWidget(statusBar());
  auto* decimalLayout = new QHBoxLayout(decimalPanel);
  decimalLayout->setContentsMargins(2, 0, 0, 0);
  auto* decimalIcon = new QToolButton(decimalPanel);
  decimalIcon->setObjectName(QStringLiteral("StsDecimalIcon"));
  decimalIcon->setIcon(ListImage(kImageDecimal));
  decimalIcon->setAutoRaise(true);
  decimalIcon->setToolTip(QStringLiteral("小数の処理"));
  // Only the picture opens the decimal page; the panel's text does nothing.
  decimalIcon->setFixedSize(22, 20);
  connect(decimalIcon, &QToolButton::clicked, this,
          [this] { FSettings->Execute(SettingsDialog::DecimalsPage); });
  decimalLayout->addWidget(decimalIcon);
  for (int p = 1; p <= 4; ++p) {
    // Panel 4 shares a sub-widget with the decimal picture, and that sub-widget stretches to fill
    // the status bar.
    FPanels[p] = new QLabel(p == 4 ? decimalPanel : statusBar());
    FPanels[p]->setObjectName(QStringLiteral("StsPanel%1").arg(p));
    FPanels[p]->setMinimumWidth(widths[p]);
    if (p == 4) {
      decimalLayout->addWidget(FPanels[p], 1);
      statusBar()->addWidget(decimalPanel, 1);
    } else {
      statusBar()->addWidget(FPanels[p]);
    }
  }
  // A fixed-pitch font, so that "M：" and "(＝ *.*)" show their full-width characters.
  QFont panelFont(QStringLiteral("ＭＳ ゴシック"));
  panelFont.setPixelSize(14);
  statusBar()->setFont(panelFont);
  // The hint is set once the settings dialog knows whether Num Lock can be read.
}

// ---- Settings -----------------------------------------------------------------------------

void MainWindow::ReadSettings() {
  // The view state is read twice. The first read only fixes the font. After that the defaults are
  // rescaled to the font's character width and read again, so keys that are missing take the
  // scaled values.
  std::unique_ptr<SettingsStore> store = FEnv.OpenSettings();
  // The font first: the columns' and the window's first widths follow it.
  TMainViewState view = ReadMainViewState(*store, DefaultMainViewState());
  QFont f = FGrid->font();
  f.setFamily(view.FontName);
  f.setPointSize(view.FontSize);
  f.setBold(view.FontBold);
  FGrid->setFont(f);
  FGrid->LayoutGrid();
  // The design's widths (69, 241, 60) are for a font whose digit is 8 pixels
  // wide: 30 half-width columns of the calculator cell fit. They follow the
  // grid font's real width, and the window's first width with them.
  const int cw = FGrid->CharWidth();
  TMainViewState defaults = DefaultMainViewState();
  // Adding 4 before dividing by 8 rounds to the nearest pixel. With cw 8 this gives 69, 241, 60
  // and wider 0. With cw 10 it gives 86, 301, 75, summing to 462, so wider is 92 and the default
  // width 536.
  defaults.ColumnWidths = {(69 * cw + 4) / 8, 30 * cw + 1, (60 * cw + 4) / 8};
  const int wider = defaults.ColumnWidths[0] + defaults.ColumnWidths[1] + defaults.ColumnWidths[2] -
                    (69 + 241 + 60);
  // The default width only ever grows; a narrower font keeps the design width.
  defaults.NormalRect.setWidth(kDesignClientWidth + std::max(wider, 0));
  defaults.NormalRect.setHeight(kDesignClientHeight);
  for (int d = 0; d < kToolBarCount; ++d)
    defaults.Bars[d].Width = FBars[d]->FullWidth();
  view = ReadMainViewState(*store, defaults);
  // Never smaller than the window can be laid out in: a stored size below
  // that would grow after it was fitted to the screen, past its edge.
  resize(view.NormalRect.size().expandedTo(minimumSizeHint()));
  move(view.NormalRect.topLeft());
  FitToWorkArea(this);
  FSplitter->setSizes({view.MemoHeight, 400});
  for (int c = 1; c <= 3; ++c)
    FGrid->SetColumnWidth(c, view.ColumnWidths[c - 1]);
  FPanelBtns->setMinimumHeight(view.ToolAreaHeight);
  for (int d = kToolBarCount - 1; d >= 0; --d) {
    TapeToolBar* bar = FBars[d];
    bar->SetShownMask(view.Bars[d].ShownMask);
    bar->SetBarWidth(view.Bars[d].Width);
    SetBarShown(d, view.Bars[d].Shown);
  }
  SetStatusBarShown(view.StatusBarShown);

  // Filling the recent list also fills and shows the ActFL entries.
  FRecent.Read(*store, FEnv.DocumentsFolder);
  UpdateRecentActions();
  // Laid out again once the column widths, bars and status bar are in place.
  FGrid->LayoutGrid();
}

TMainViewState MainWindow::ViewState() const {
  TMainViewState view;
  // The restored bounds, also while minimized.
  view.NormalRect = normalGeometry().isValid() ? normalGeometry() : geometry();
  const QFont f = FGrid->font();
  view.FontName = f.family();
  view.FontSize = f.pointSize();
  view.FontBold = f.bold();
  // Falls back to the key's default when the splitter reports no sizes.
  view.MemoHeight = FSplitter->sizes().value(0, keys::MemoHeight.Default);
  for (int c = 1; c <= 3; ++c)
    view.ColumnWidths[c - 1] = FGrid->ColumnWidth(c);
  view.ToolAreaHeight = FPanelBtns->height();
  for (int d = 0; d < kToolBarCount; ++d)
    view.Bars[d] = {FBars[d]->ShownMask(), FBars[d]->BarWidth(), !FBars[d]->isHidden()};
  view.StatusBarShown = !statusBar()->isHidden();
  return view;
}

// Takes a view chosen in the settings dialog and applies only what differs from the window.
void MainWindow::ApplyView(const TMainViewState& view) {
  // Only a real change of the font lays the grid out again.
  const QFont tape = FGrid->font();
  if (view.FontName != tape.family() || view.FontSize != tape.pointSize() ||
      view.FontBold != tape.bold()) {
    QFont f = tape;
    f.setFamily(view.FontName);
    f.setPointSize(view.FontSize);
    f.setBold(view.FontBold);
    SetTapeFont(f);
  }
  for (int d = 0; d < kToolBarCount; ++d) {
    TapeToolBar* bar = FBars[d];
    SetBarShown(d, view.Bars[d].Shown);
    const bool maskChanged = bar->ShownMask() != view.Bars[d].ShownMask;
    if (maskChanged)
      bar->SetShownMask(view.Bars[d].ShownMask);
    // The buttons shown decide how narrow the bar may be.
    if (maskChanged || bar->BarWidth() != view.Bars[d].Width)
      bar->SetBarWidth(view.Bars[d].Width);
  }
  SetStatusBarShown(view.StatusBarShown);
}

void MainWindow::StepTapeFont(bool larger) {
  // Steps start from the tape font's own size, so a size picked and then
  // cancelled in the settings dialog has no say.
  const std::optional<int> size = StepFontSize(FGrid->font().pointSize(), larger);
  // No step can be taken, so the font stays.
  if (!size)
    return;
  QFont f = FGrid->font();
  f.setPointSize(*size);
  SetTapeFont(f);
}

void MainWindow::SetBarShown(int bar, bool shown) {
  FBars.at(bar)->setVisible(shown);
  FActions[QStringLiteral("ActV%1").arg(bar)]->setChecked(shown);
  // Invalidating makes the flow layout re-arrange without the hidden bar, or with the shown one.
  FPanelBtns->layout()->invalidate();
}

void MainWindow::SetStatusBarShown(bool shown) {
  statusBar()->setVisible(shown);
  FActions["ActVStsBar"]->setChecked(shown);
}

void MainWindow::SetTapeFont(const QFont& font) {
  FGrid->setFont(font);
  FGrid->LayoutGrid();
}

// Runs from the constructor and from the 250 ms timer.
void MainWindow::ShowNumLock() {
  const TNumLock state = FOptions->NumLock().State();
  if (FPanels[2])
    FPanels[2]->setText(NumLockPanelText(state));
  if (FKeypad)
    FKeypad->NumMark(state);
}

// After the controller takes the key, the grid shows whichever editor the controller now reports
// as shown.
void MainWindow::SoftKey(QChar key) {
  if (FReKeyCheck && FReKeyCheck->Active()) {
    FReKeyCheck->SoftKey(key);
    return;
  }
  FCtrl->SoftKey(key);
  FGrid->ShowEditor(FCtrl->Editors().Shown());
  FGrid->viewport()->update();
}

// The tax commands use the rate from the settings dialog; every path ends with a repaint of the
// grid.
void MainWindow::CommandKey(int tag) {
  if (FReKeyCheck && FReKeyCheck->Active())
    FReKeyCheck->Command(tag);
  else if (tag == kTagTaxIn)
    EnterTaxIn(*FDoc, FSettings->TaxRate());
  else if (tag == kTagTaxOut)
    EnterTaxOut(*FDoc, FSettings->TaxRate());
  else
    FCtrl->MMKey(tag);
  FGrid->viewport()->update();
}

QFont MainWindow::TapeFont() const {
  return FGrid->font();
}

QString MainWindow::CommandToolTip(const QString& name) const {
  const QAction* action = FActions.value(name);
  return action ? action->toolTip() : QString();
}

void MainWindow::FocusTape() {
  raise();
  activateWindow();
  FGrid->setFocus();
}

void MainWindow::ShowCurrentCell() {
  // Document rows and columns are 1-based and model ones 0-based.
  const QModelIndex cell = FGrid->model()->index(FDoc->CurCellRow() - 1, FDoc->CurCol() - 1);
  FGrid->scrollTo(cell, QAbstractItemView::EnsureVisible);
  activateWindow();
  FGrid->setFocus();
}

// ---- Actions ------------------------------------------------------------------------------

void MainWindow::OnAction() {
  // sender() is null when this is called directly, and then nothing runs.
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  const auto handler = FHandlers.constFind(action->objectName());
  if (handler != FHandlers.constEnd())
    (*handler)();
  // The repaint happens even when no handler matched the name.
  FGrid->viewport()->update(); // whatever the command changed in the grid
}

// A focus outside this window, or on the menu bar, gives the last control used inside it.
QWidget* MainWindow::ActiveControl() const {
  QWidget* w = QApplication::focusWidget();
  // A menu bar in keyboard mode, an open menu or another window: the control
  // the user left to use it.
  if (!w || w->window() != this || qobject_cast<QMenuBar*>(w))
    return FActiveCtl;
  return w;
}

TFocus MainWindow::FocusedControl() const {
  QWidget* w = ActiveControl();
  if (w == FGrid)
    return TFocus::Grid;
  if (w == FMemo)
    return TFocus::MemoPane;
  if (w == FGrid->NumberEditor())
    return TFocus::NumEditor;
  if (w == FGrid->Picker())
    return TFocus::CmdPicker;
  // Any other widget inside the grid counts as an in-place editor.
  if (w && FGrid->isAncestorOf(w))
    return TFocus::GridEditor;
  return TFocus::Other;
}

// Tells the controller which control is in use and the state of its text, then sets each action's
// enabled state from the controller's answers.
void MainWindow::UpdateActions() {
  TapeController& c = *FCtrl;
  c.SetFocus(FocusedControl());
  TTextControlState text;
  // Only QPlainTextEdit and QLineEdit report text state; any other control leaves the defaults.
  if (auto* edit = qobject_cast<QPlainTextEdit*>(ActiveControl())) {
    text.TextLength = static_cast<int>(edit->toPlainText().size());
    text.SelectionLength = static_cast<int>(edit->textCursor().selectedText().size());
    text.CanUndo = edit->document()->isUndoAvailable();
  } else if (auto* line = qobject_cast<QLineEdit*>(ActiveControl())) {
    text.TextLength = static_cast<int>(line->text().size());
    text.SelectionLength = static_cast<int>(line->selectedText().size());
    text.CanUndo = line->isUndoAvailable();
  }
  c.SetTextControlState(text);
  c.SetMemoSelectionLength(static_cast<int>(FMemo->textCursor().selectedText().size()));
  // Run whenever the application goes idle: the actions are looked up once.
  if (FEnabling.empty()) {
    const struct {
      const char* Name;
      TTapeAction Action;
    } rules[] = {
        {"ActMplus", TTapeAction::MemCommand},   {"ActMminus", TTapeAction::MemCommand},
        {"ActMC", TTapeAction::MemCommand},      {"ActMW", TTapeAction::MemCommand},
        {"ActEqPC", TTapeAction::MemCommand},    {"ActSqrt", TTapeAction::MemCommand},
        {"ActMR", TTapeAction::NumberKey},       {"ActPC", TTapeAction::NumberKey},
        {"Act00", TTapeAction::NumberKey},       {"Act000", TTapeAction::NumberKey},
        {"ActSign", TTapeAction::Sign},          {"ActCut", TTapeAction::Cut},
        {"ActCopy", TTapeAction::Copy},          {"ActCopykugiri", TTapeAction::CopyKugiri},
        {"ActPaste", TTapeAction::Paste},        {"ActIns", TTapeAction::InsertCells},
        {"ActDelRow", TTapeAction::DeleteCells}, {"ActSelAll", TTapeAction::SelectAll},
        {"ActModosu", TTapeAction::Undo},        {"ActYokokeisan", TTapeAction::Yokokeisan}};
    for (const auto& r : rules)
      FEnabling.emplace_back(FActions[QString::fromLatin1(r.Name)], r.Action);
  }
  for (const auto& [action, rule] : FEnabling)
    action->setEnabled(c.IsEnabled(rule));
  const bool checking = FReKeyCheck && FReKeyCheck->Active();
  const bool calcCell = FDoc->CellMode() == TCellMode::cmCalcCell;
  static const QString taxIn = QStringLiteral("ActTaxIn");
  static const QString taxOut = QStringLiteral("ActTaxOut");
  static const QString kenzan = QStringLiteral("ActKenzan");
  // The tax keys and ActKenzan work in check mode or in a calculator cell. ActKenzan also needs at
  // least one row used in column 2.
  FActions[taxIn]->setEnabled(checking || calcCell);
  FActions[taxOut]->setEnabled(checking || calcCell);
  FActions[kenzan]->setEnabled(checking || (calcCell && FDoc->LastRow(2) > 0));
}

void MainWindow::UpdateRecentActions() {
  const QFontMetrics fm(font());
  const auto width = [&fm](const QString& text) { return fm.horizontalAdvance(text); };
  for (int i = 0; i < 10; ++i) {
    QAction* a = FActions[QStringLiteral("ActFL%1").arg(i)];
    if (i < FRecent.Count()) {
      // "&%1" makes the digit the menu accelerator, e.g. "&3 " for the fourth entry. The path is
      // shortened to 240 pixels of the window's font.
      a->setText(QStringLiteral("&%1 %2").arg(i).arg(ShortenPath(FRecent.File(i), 240, width)));
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  // The reopen menu is disabled while the list is empty.
  if (FReopenMenu)
    FReopenMenu->setEnabled(FRecent.Count() > 0);
}

void MainWindow::FocusChanged(QWidget* old, QWidget* now) {
  // A menu opened from the keyboard takes the focus without the user leaving
  // the control: text entry goes on and commands judge that control.
  if (now && now->window() == this && !qobject_cast<QMenuBar*>(now))
    FActiveCtl = now;
  // Entering the memo starts text entry. Leaving it ends entry only when the focus went to another
  // control, not to a menu.
  if (now == FMemo) {
    FDoc->SetDocState(TDocState::dsTextEntry);
  } else if (old == FMemo && FActiveCtl != FMemo) {
    FDoc->EndTextEntry();
    // The pane shows its first lines again, not the empty line typed last.
    QTextCursor top = FMemo->textCursor();
    top.movePosition(QTextCursor::Start);
    FMemo->setTextCursor(top);
  }
  if (now == FMemo || old == FMemo)
    FPaintMemo->update();
  if (now == FGrid || old == FGrid)
    FGrid->viewport()->update();
}

// The document calls this before acting on the tape. Editor text is taken over, and a memo in use
// loses the focus to the grid, which ends its text entry through FocusChanged.
void MainWindow::TakeOverTextEntry() {
  FGrid->TakeOverEditors();
  if (FActiveCtl == FMemo || QApplication::focusWidget() == FMemo)
    FGrid->setFocus();
}

// The memo follows the grid's font whenever the grid changes it.
void MainWindow::ApplyGridFont(const QFont& font) {
  FMemo->setFont(font);
}

void MainWindow::SyncMemoFromDoc() {
  // A change that started in the memo itself is not written back into it.
  if (FSyncingMemo)
    return;
  FSyncingMemo = true;
  FMemo->setPlainText(FDoc->MemoLines().join(u'\n'));
  FSyncingMemo = false;
}

void MainWindow::ShowDataCenter(DataCenterWindow::TTopTab tab) {
  FDataCenter->ShowTab(tab);
}

void MainWindow::RunCommand(const QString& name) {
  const auto handler = FHandlers.constFind(name);
  if (handler != FHandlers.constEnd())
    (*handler)();
}

void MainWindow::ShowHelp(THelpContext context) {
  // The help viewer is made on the first request and reused after.
  if (!FHelp)
    FHelp = new HelpViewer(this);
  FHelp->ShowContext(static_cast<int>(context));
}

// ---- Files --------------------------------------------------------------------------------

bool MainWindow::OpenStartupPaths(const QStringList& paths) {
  // Nothing to open counts as success.
  if (paths.isEmpty())
    return true;
  for (const QString& path : paths)
    FPending.AddPath(ExpandLongPath(path));
  // The count is taken before the queue is dispatched.
  const bool single = FPending.Pending().size() == 1;
  FPending.DispatchPending();
  if (!single)
    return true; // several are collected; none is a message and an empty tape
  // A copy started on a file that another copy holds would otherwise stay as
  // an empty window over that copy, as if the file had gone.
  return FDoc->FileName() != texts::Untitled || FDoc->LastUsedRow() > 0 ||
         !FDoc->MemoLines().join(QString()).isEmpty();
}

std::optional<QString> MainWindow::AskSaveAsPath(const QString& suggestedName,
                                                 const QString& folder) {
  QString path = FEnv.AskSaveAsPath(suggestedName, folder);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty())
    return std::nullopt;
  // A name without a suffix gets ".csv": "tape" becomes "tape.csv", while "tape.txt" is kept.
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".csv");
  return path;
}

std::optional<QStringList> MainWindow::AskOpenPaths(const QString& folder) {
  const QStringList paths = FEnv.AskOpenPaths(folder);
  if (paths.isEmpty())
    return std::nullopt;
  return paths;
}

SavePrompt::Answer MainWindow::Ask(const QString& question, const QString& yesText,
                                   const QString& noText) {
  // The environment's prompt wins; otherwise one CanDoItDlg is made on first use and reused.
  if (FEnv.AskSave)
    return FEnv.AskSave(question, yesText, noText);
  if (!FSaveDialog) {
    auto* dialog = new CanDoItDlg(this);
    connect(dialog, &CanDoItDlg::HelpRequested, this, qOverload<int>(&MainWindow::ShowHelp));
    FSaveDialog = dialog;
  }
  return FSaveDialog->Ask(question, yesText, noText);
}

bool MainWindow::OpenInNewInstance(const QString& path) {
  // The new copy opens 20 pixels right of and below this one.
  {
    // The store lives only inside this block, so it is finished with before the new copy starts.
    // The size, the offset position and the recent list are written to it.
    std::unique_ptr<SettingsStore> store = FEnv.OpenSettings();
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    store->Write(keys::MainWidth, g.width());
    store->Write(keys::MainHeight, g.height());
    store->Write(keys::MainLeft, g.left() + 20);
    store->Write(keys::MainTop, g.top() + 20);
    FRecent.Write(*store);
  }
  // False when the new process could not be started.
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A refusal keeps the window open.
  if (!FFiles->CanClose(FOptions->WarnOnClose)) {
    event->ignore();
    return;
  }
  // The windows store their settings in the reverse order of their making;
  // the settings dialog writes the main window's too. The data center has no
  // owner: left showing, it would keep the program running after its main
  // window.
  FFind->close();
  FPrintWin->WriteSettings();
  FKeypad->WriteSettings();
  FDataCenter->WriteSettings();
  FSettings->WriteSettings(ViewState());
  FRecovery->CleanExit();
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying URLs are accepted.
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  DropUrls(event->mimeData()->urls());
  event->acceptProposedAction();
}

void MainWindow::DropUrls(const QList<QUrl>& urls) {
  QStringList paths;
  // URLs that are not local files are skipped; each path is taken from the fully encoded URL path.
  for (const QUrl& url : urls)
    if (url.isLocalFile())
      paths << PathFromUrlPath(url.path(QUrl::FullyEncoded));
  FFiles->DropPaths(paths);
}

} // namespace quorvin
