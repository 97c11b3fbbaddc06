#pragma once
// The main window: menu bar, the seven tool bars, the upper memo pane, the tape
// grid and the status bar. It owns the tape's document and controller and the
// data center's collection, trash and sender, shows their state and forwards
// every user action to them; all behaviour lives in the core.
//
// It makes every other window of the program, each from the MainHost port it
// implements and the core objects that window works on: at start-up the
// settings dialog (with its input dialog for names), the data center, the
// soft keypad, the find window, the print window and the version dialog, all
// kept to the end; when first asked, the help viewer and the save-changes
// question. Its settings are read when the window is made; the settings
// dialog writes them when the program ends.

#include "core/commands/filecommands.h"
#include "core/commands/tapesender.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/numbertrash.h"
#include "core/datacenter/pendinglist.h"
#include "core/documents/recentfiles.h"
#include "core/platform/clipboard.h"
#include "core/platform/clock.h"
#include "core/platform/launcher.h"
#include "core/platform/trashintake.h"
#include "core/recovery/recoverykeeper.h"
#include "core/settings/mainviewstate.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapedocument.h"
#include "ui/common/mainhost.h"
#include "ui/common/qtclipboard.h"
#include "ui/common/qtmessages.h"
#include "ui/datacenter/datacenterwindow.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QUrl;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QWidget;

namespace quorvin {

class AboutDialog;
class DecimalSettings;
class FindWindow;
class InputDialog;
class KeypadWindow;
class NumLockKey;
class PrintWindow;
class ProgramOptions;
class ReKeyCheckMode;
class SettingsDialog;
class TapeToolBar;
class SettingsStore;
class TapeModel;
class TapeView;
class HelpViewer;
class MainMemoPane;
class MemoMenus;

// What the main window needs from outside: where settings live, how files are
// chosen and how a second copy starts. Tests replace the dialogs.
struct TMainWindowEnv {
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  std::function<QStringList(const QString& folder)> AskOpenPaths;
  std::function<QString(const QString& name, const QString& folder)> AskSaveAsPath;
  // The save-changes question; empty: the program's own dialog.
  std::function<SavePrompt::Answer(const QString&, const QString&, const QString&)> AskSave;
  QString DocumentsFolder;
  // Message boxes; empty: shown as boxes. Tests record them instead.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
  // Today's date for the memo pane's date insertion; null: the system's.
  const Clock* Today = nullptr;
  // The settings dialog's input of names; empty: the input dialog.
  std::function<bool(const QString& title, const QString& prompt, QString& name)> AskName;
  // The Num Lock key; empty: the session's.
  std::function<std::unique_ptr<NumLockKey>()> MakeNumLock;
  // The program's options, lent by what puts the program together (Program);
  // null: a window made alone keeps the defaults and knows no Num Lock.
  ProgramOptions* Options = nullptr;
  // The PDF file the print window prints into; empty: a save dialog.
  std::function<QString(const QString& suggested)> AskPdfPath;
  // Where emergency copies of unsaved tapes go; empty: the user's own
  // recovery folder. And how long after the last change one is written (ms).
  QString RecoveryFolder;
  int RecoveryDelay = RecoveryKeeper::kDefaultDelay;
  int RecoveryLongestWait = RecoveryKeeper::kLongestWait;
};

class MainWindow : public QMainWindow,
                   private InstanceLauncher,
                   private FileDialogs,
                   private SavePrompt,
                   private MainHost {
  Q_OBJECT

public:
  MainWindow(DecimalSettings& decimal, TMainWindowEnv env, QWidget* parent = nullptr);
  ~MainWindow() override;

  TapeDocument& Doc() { return *FDoc; }
  TapeController& Ctrl() { return *FCtrl; }
  TapeView* Grid() const { return FGrid; }
  QPlainTextEdit* Memo() const { return FMemo; }
  MemoMenus* MemoPopups() const { return FMemoMenus; }
  QAction* Action(const QString& name) const { return FActions.value(name); }
  NumberTrash& Trash() { return FTrash; }
  Collection& Collect() { return *FCollection; }
  PendingList& Pending() { return FPending; }
  RecoveryKeeper& Recovery() { return *FRecovery; }
  DataCenterWindow* DataCenter() const { return FDataCenter.get(); }
  // Shows the data center with a top tab in front.
  void ShowDataCenter(DataCenterWindow::TTopTab tab);
  KeypadWindow* Keypad() const { return FKeypad; }
  FindWindow* Finder() const { return FFind; }
  PrintWindow* Printing() const { return FPrintWin.get(); }
  // 検算: while it lasts, keys go to the check instead of the tape.
  ReKeyCheckMode* ReKeyCheck() const { return FReKeyCheck; }

  // The files a copy of the program was started on. False when none of them
  // could be opened and the window has nothing else to show: the copy ends
  // (each refusal has been reported).
  bool OpenStartupPaths(const QStringList& paths);
  // Files and folders dropped on the window.
  void DropUrls(const QList<QUrl>& urls);
  void ShowHelp(THelpContext context) override;
  // The version dialog's way in, by number.
  void ShowHelp(int context) { ShowHelp(THelpContext{context}); }

  SettingsDialog* Settings() const { return FSettings; }
  // The view the settings keep, as it is now; the settings dialog shows it,
  // changes it and stores it on the window's behalf.
  TMainViewState ViewState() const;
  // Takes the tape font, the bars and the status bar from view (what the
  // settings dialog changes); the font only when it differs.
  void ApplyView(const TMainViewState& view);
  const std::vector<TapeToolBar*>& ToolBars() const { return FBars; }
  void SetBarShown(int bar, bool shown);
  void SetStatusBarShown(bool shown);
  void SetTapeFont(const QFont& font) override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildCentral();
  void BuildStatusBar();
  void ReadSettings();
  void OnAction();
  void UpdateActions();
  void UpdateRecentActions();
  void FocusChanged(QWidget* old, QWidget* now);
  // The control of this window the user works in: the focused one, or the
  // one that had the focus before a menu took it from the keyboard.
  QWidget* ActiveControl() const;
  void TakeOverTextEntry();
  void ApplyGridFont(const QFont& font);
  // The view commands' one step of the tape font's size.
  void StepTapeFont(bool larger);
  void ShowNumLock();
  void SyncMemoFromDoc();
  TFocus FocusedControl() const;
  int FocusHelpContext() const;
  bool OpenInNewInstance(const QString& path) override;
  std::optional<QString> AskSaveAsPath(const QString& suggestedName,
                                       const QString& folder) override;
  std::optional<QStringList> AskOpenPaths(const QString& folder) override;
  Answer Ask(const QString& question, const QString& yesText, const QString& noText) override;
  // What the secondary windows ask of this one.
  QWidget& Anchor() override { return *this; }
  QFont TapeFont() const override;
  void RunCommand(const QString& name) override;
  QString CommandToolTip(const QString& name) const override;
  void SoftKey(QChar key) override;
  void CommandKey(int tag) override;
  void FocusTape() override;
  void ShowCurrentCell() override;

  DecimalSettings& FDecimal;
  TMainWindowEnv FEnv;
  QtMessageSink FMessages;
  QtClipboard FClipboard;
  // The data center's boxes: centred on the data center, or at the corners.
  QtMessageSink FDcMessages;
  // What the tape destroys; it must be there before the controller.
  NumberTrash FTrash;
  std::unique_ptr<TapeDocument> FDoc;
  std::unique_ptr<TapeController> FCtrl;
  std::unique_ptr<RecoveryKeeper> FRecovery;
  TapeModel* FModel = nullptr;
  TapeView* FGrid = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  SystemClock FSystemClock;
  MemoMenus* FMemoMenus = nullptr;
  QWidget* FPaintMemo = nullptr;
  QWidget* FPanelBtns = nullptr;
  QSplitter* FSplitter = nullptr;
  QLabel* FPanels[5] = {};
  HelpViewer* FHelp = nullptr;
  QHash<QString, QAction*> FActions;
  // The actions the controller enables or disables (UpdateActions).
  std::vector<std::pair<QAction*, TTapeAction>> FEnabling;
  QHash<QString, std::function<void()>> FHandlers;
  std::vector<TapeToolBar*> FBars;
  RecentFiles FRecent;
  PendingList FPending{FMessages};
  std::unique_ptr<Collection> FCollection;
  std::unique_ptr<FileCommands> FFiles;
  std::unique_ptr<TapeSender> FSender;
  InputDialog* FInput = nullptr;
  std::unique_ptr<ProgramOptions> FOwnOptions;
  ProgramOptions* FOptions = nullptr;
  SettingsDialog* FSettings = nullptr;
  std::unique_ptr<DataCenterWindow> FDataCenter;
  // Not owned by the window as a child: a window of its own.
  std::unique_ptr<KeypadWindow> FKeypadWin;
  KeypadWindow* FKeypad = nullptr;
  std::unique_ptr<MainMemoPane> FMemoPane;
  FindWindow* FFind = nullptr;
  // A window of its own too.
  std::unique_ptr<PrintWindow> FPrintWin;
  AboutDialog* FAbout = nullptr;
  SavePrompt* FSaveDialog = nullptr;
  bool FSyncingMemo = false;
  QPointer<QWidget> FActiveCtl;
  QMenu* FReopenMenu = nullptr;
  ReKeyCheckMode* FReKeyCheck = nullptr;
};

} // namespace quorvin
