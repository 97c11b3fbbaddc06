#pragma once
// The data center "データセンター": a top-level window of its own (no owner,
// its own task-bar entry) with the collection point (tree "集配所" and the
// total's preview) on its first tab and the number trash on its second. The
// main window owns the collection, the trash and the sender and creates this
// window once at start-up; it lives until the program ends, and closing it
// only hides it. Settings are read when it is made and written at program end.

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace quorvin {

class ClipboardPort;
class Collection;
class MessageSink;
class DcTreeView;
class MainHost;
class NumberTrash;
class PendingList;
class SettingsStore;
class TapeSender;

// What the data center works with; everything belongs to the main window.
struct TDataCenterParts {
  MainHost* Host = nullptr;
  Collection* Collect = nullptr;
  NumberTrash* Trash = nullptr;
  TapeSender* Sender = nullptr;
  PendingList* Pending = nullptr;
  const ClipboardPort* Clipboard = nullptr;
  // The window's own boxes (centred on it).
  MessageSink* Messages = nullptr;
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
};

class DataCenterWindow : public QWidget {
  Q_OBJECT

public:
  // The top tabs.
  enum TTopTab { CollectionTab = 0, TrashTab = 1 };

  explicit DataCenterWindow(TDataCenterParts parts);
  ~DataCenterWindow() override;

  // F4 (the collection) and Ctrl+Z on the grid (the trash): placed beside the main window
  // when it was hidden, the collection's tree in front, the chosen tab up.
  void ShowTab(TTopTab tab);
  // Writes the offsets, the size, the trash box's height and the font size.
  void WriteSettings();

  QAction* Action(const QString& name) const { return FActions.value(name); }
  DcTreeView* CollectionTree() const { return FLtv; }
  DcTreeView* TrashTree() const { return FDeltv; }
  QListWidget* Preview() const { return FPreview; }
  QTabWidget* TopTabs() const { return FPageCtrl; }
  QTabWidget* BottomTabs() const { return FPageCtrl0; }
  QPushButton* ZoomButton() const { return FBtnZoom; }
  QMenu* ZoomMenu() const { return FPupZoom; }

  int TreeFontSize() const { return FFontSize; }
  // The trees' and the preview's font size, 8 to 16 points; rebuilds the
  // preview when it shows.
  void SetTreeFontSize(int points);
  // The help context of what shows: the trash, the preview or the collection.
  int HelpContext() const;
  // Files dropped on the window: every path to the pending list, then all of
  // it collected (a single file too).
  void DropPaths(const QStringList& paths);
  // Enables the actions and keeps the word commands' captions current
  // (whenever the application is idle).
  void UpdateActions();

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildActions();
  QWidget* BuildCollectionTab();
  QWidget* BuildTrashTab();
  void BuildStatusBar();
  void ReadSettings();
  void OnAction();
  void ShowPreview();
  // The preview's lines again, as they stand now (when it shows).
  void RefreshPreview();
  void FillPreview(QStringList& unreadable);
  void AfterSend(bool changed);
  void PopupAt(const QStringList& entries, const QPoint& global);
  QMenu* MakeMenu(const QStringList& entries, QWidget* parent);

  MainHost& FHost;
  TDataCenterParts FParts;
  QHash<QString, QAction*> FActions;
  // UpdateActions' actions, by the address of the name it gives.
  QHash<const char*, QAction*> FActionOfName;
  QHash<QString, std::function<void()>> FHandlers;
  QTabWidget* FPageCtrl = nullptr;
  QTabWidget* FPageCtrl0 = nullptr;
  QMenuBar* FMenuBar = nullptr;
  QToolBar* FToolBar1 = nullptr;
  QToolBar* FTrashBar = nullptr;
  QToolButton* FBtnSubete = nullptr;
  QAction* FTrashBarDel = nullptr;
  QGroupBox* FGBkuzu = nullptr;
  DcTreeView* FLtv = nullptr;
  DcTreeView* FDeltv = nullptr;
  QListWidget* FPreview = nullptr;
  QStatusBar* FStsBar = nullptr;
  QPushButton* FBtnClose = nullptr;
  QPushButton* FBtnZoom = nullptr;
  QPushButton* FBtnHelp = nullptr;
  QMenu* FPupZoom = nullptr;
  QString FLeftWord;
  QString FRightWord;
  int FOffsetLeft = 40;
  int FOffsetTop = 40;
  int FFontSize = 11;
  int FTrashBoxHeight = 235;
  bool FTrashBoxShown = false; // the trash tab has been laid out once
};

} // namespace quorvin
