/*
 * Builds the data center window: an outer tab widget with a collection page and a trash page, and
 * a status bar of hand-placed buttons. The collection page holds the file tree and, on an inner
 * tab, a preview of the totals. Every table action triggers OnAction, which runs the handler
 * stored under the action's object name. The handlers call Collection, NumberTrash and TapeSender,
 * and AfterSend focuses the tape when a send changed something. UpdateActions recomputes enabled
 * states and word captions from both trees' focus, and runs before each menu opens. The window's
 * position is kept as an offset from the host's anchor: it is taken in closeEvent, applied in
 * ShowTab, and carried with the other sizes through ReadSettings and WriteSettings.
 */
#include "ui/datacenter/datacenterwindow.h"

#include "core/commands/tapesender.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/numbertrash.h"
#include "core/datacenter/pendinglist.h"
#include "core/platform/clipboard.h"
#include "core/platform/fileaccess.h"
#include "core/settings/settingsstore.h"
#include "ui/common/mainhost.h"
#include "ui/common/qtmessages.h"
#include "ui/datacenter/dcactiontable.h"
#include "ui/datacenter/dctreeview.h"
#include "ui/icons/actionicons.h"
#include "ui/tape/tapeview.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvin {

namespace {

// The designed client area, 307 wide and 364 high (portrait, like the tape
// beside it); the settings keep what the user made of it.
constexpr int kDesignWidth = 307;
constexpr int kDesignHeight = 364;
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 16;

QString ToolTipOf(const QString& hint) {
  QString text = hint;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return text;
}

QString StatusTipOf(const QString& hint) {
  QString text = hint;
  text.remove(QLatin1String("\r\n"));
  return text;
}

// A word from a file shown in a caption: "&" stays a character.
QString WordCaption(const QString& side, const QString& word) {
  // Doubling "&" keeps it from becoming a mnemonic, so a word "A&B" shows as "A&&B" in the caption
  // source.
  QString shown = word;
  shown.replace(u'&', QLatin1String("&&"));
  return side + QStringLiteral(" ") + shown + QStringLiteral(" の数値を ＋");
}

} // namespace

DataCenterWindow::DataCenterWindow(TDataCenterParts parts)
    : QWidget(nullptr), FHost(*parts.Host), FParts(std::move(parts)) {
  setObjectName(QStringLiteral("Ndata"));
  setWindowTitle(QStringLiteral("データセンター"));
  // Actions must exist before the tabs are built, because the menus and tool bars fetch them from
  // FActions by name.
  BuildActions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPageCtrl = new QTabWidget(this);
  FPageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  FPageCtrl->addTab(BuildCollectionTab(), QStringLiteral("ファイルの集配"));
  FPageCtrl->addTab(BuildTrashTab(), QStringLiteral("元に戻す"));
  layout->addWidget(FPageCtrl, 1);
  BuildStatusBar();
  layout->addWidget(FStsBar);

  Collection& coll = *FParts.Collect;
  // The tree views only report clicks and drags; Collection changes the data.
  connect(FLtv, &DcTreeView::checkClicked, this,
          [&coll](int root, int child, bool left) { coll.ClickCheck(root, child, left); });
  connect(FLtv, &DcTreeView::moveFile, this,
          [&coll](int from, int before) { coll.MoveFile(from, before); });
  // Adding or removing files takes the inner tab back from the preview to the tree.
  connect(&coll, &Collection::filesAddedOrRemoved, this, [this] {
    if (FPageCtrl0->currentIndex() == 1)
      FPageCtrl0->setCurrentIndex(0);
  });
  connect(FPageCtrl, &QTabWidget::currentChanged, this, [this](int index) {
    // This records that the trash page has been laid out, so closeEvent and WriteSettings may read
    // its group box height.
    if (index == TrashTab)
      FTrashBoxShown = true;
  });
  connect(FPageCtrl0, &QTabWidget::currentChanged, this, [this](int index) {
    // Turning to the preview rebuilds it from the current collection.
    if (index == 1)
      ShowPreview();
  });

  // This comes after the tabs are built, because it measures FTrashBar and sets fonts on the
  // views.
  ReadSettings();
  setAcceptDrops(true);
}

DataCenterWindow::~DataCenterWindow() = default;

// ---- Building ------------------------------------------------------------------------

void DataCenterWindow::BuildActions() {
  for (const TActionDef& def : DcActionTable()) {
    // Each row becomes an action with its hint split into tool tip and status tip, an icon when
    // one exists under its name, and a connection to OnAction.
    QAction* action = MakeTableAction(def, this);
    const QString name = action->objectName();
    const QString hint = QString::fromUtf8(def.Hint);
    if (!hint.isEmpty()) {
      action->setToolTip(ToolTipOf(hint));
      action->setStatusTip(StatusTipOf(hint));
    }
    if (ActionIconNames().contains(name))
      action->setIcon(ActionIcon(name));
    connect(action, &QAction::triggered, this, &DataCenterWindow::OnAction);
    FActions.insert(name, action);
  }

  // F1 anywhere in the window and Esc, the close button's key.
  auto* help = new QAction(this);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::WindowShortcut);
  connect(help, &QAction::triggered, this, [this] { FHost.ShowHelp(THelpContext{HelpContext()}); });
  addAction(help);
  auto* escape = new QAction(this);
  escape->setShortcut(QKeySequence(Qt::Key_Escape));
  escape->setShortcutContext(Qt::WindowShortcut);
  // Close only hides the window (see closeEvent).
  connect(escape, &QAction::triggered, this, &QWidget::close);
  addAction(escape);

  Collection& coll = *FParts.Collect;
  NumberTrash& trash = *FParts.Trash;
  TapeSender& send = *FParts.Sender;
  auto focusedRoot = [this](DcTreeView* view, int& root) {
    int child = 0;
    // This is true only when the focus is on a file node (child < 0). The file's index is returned
    // through root.
    return view->Focused(root, child) && child < 0;
  };
  auto selectedRoots = [](DcTreeView* view) {
    // Only file nodes of the selection are kept; selected rows are ignored.
    std::vector<int> roots;
    for (const auto& [root, child] : view->SelectedNodes())
      if (child < 0)
        roots.push_back(root);
    return roots;
  };
  auto selectedChildren = [](DcTreeView* view, int ofRoot) {
    std::vector<int> children;
    for (const auto& [root, child] : view->SelectedNodes())
      if (root == ofRoot && child >= 0)
        children.push_back(child);
    return children;
  };
  FHandlers = {
      {"ActFopen",
       [this] {
         // The flag tells the pending list that the host's open command was started from here.
         FParts.Pending->SetFromDataCenter(true);
         FHost.RunCommand(QStringLiteral("ActFileOpen"));
       }},
      {"ActFpaste",
       [this] {
         // The flag must not outlive a paste that finds no files any more.
         if (!FParts.Clipboard->HasFiles())
           return;
         FParts.Pending->SetFromDataCenter(true);
         FHost.RunCommand(QStringLiteral("ActPaste"));
       }},
      {"ActFolder",
       [this, &coll, focusedRoot] {
         int root = 0;
         if (focusedRoot(FLtv, root))
           QDesktopServices::openUrl(
               QUrl::fromLocalFile(QFileInfo(coll.PathOf(root)).absolutePath()));
       }},
      {"ActYominaosi",
       [this, &coll, focusedRoot] {
         int root = 0;
         if (focusedRoot(FLtv, root))
           coll.Reload(root);
       }},
      {"ActSort", [&coll] { coll.Sort(); }},
      {"ActFdel",
       [this, &coll, selectedRoots] {
         const std::vector<int> roots = selectedRoots(FLtv);
         if (!roots.empty())
           coll.Delete(roots);
       }},
      {"ActFClear", [&coll] { coll.Clear(); }},
      {"ActExpand", [this] { FLtv->expandAll(); }},
      {"ActCollapse", [this] { FLtv->collapseAll(); }},
      {"ActLastN", [&coll] { coll.TickLastNumbers(); }},
      {"ActNone", [&coll] { coll.TickNone(); }},
      // Numbers of a file changed on disk since it was collected are sent
      // only once the user has said how (read again, as collected, or not).
      {"ActFInpFile",
       [this, &coll, &send, focusedRoot] {
         int root = 0;
         // When ConfirmFresh refuses, nothing is sent.
         if (focusedRoot(FLtv, root) && coll.ConfirmFresh({root}))
           AfterSend(send.FInpFile(coll.Tree().Root(root)));
       }},
      {"ActFInpLine",
       [this, &coll, &send, selectedChildren] {
         int root = 0, child = 0;
         if (FLtv->Focused(root, child) && child >= 0 && coll.ConfirmFresh({root}) &&
             FLtv->Focused(root, child) && child >= 0)
           AfterSend(send.FInpLine(coll.Tree().Root(root), selectedChildren(FLtv, root)));
       }},
      {"ActFInpShuukei",
       [this, &coll, &send] {
         // CheckStale runs before ConfirmFresh, so files changed on disk are marked when the user
         // is asked.
         coll.CheckStale();
         if (coll.ConfirmFresh(coll.TotalledRoots()))
           AfterSend(send.FInpShuukei(coll.BuildShukei()));
         // The preview is refreshed whether or not anything was sent.
         RefreshPreview();
       }},
      {"ActShukeiAns",
       [this, &coll, &send] {
         coll.CheckStale();
         if (coll.ConfirmFresh(coll.TotalledRoots()))
           AfterSend(send.ShukeiAns(coll.BuildShukei()));
         RefreshPreview();
         if (FPreview->count() > 0)
           FPreview->setCurrentRow(FPreview->count() - 1);
       }},
      {"ActDInpFile",
       [this, &trash, &send, focusedRoot] {
         int root = 0;
         if (focusedRoot(FDeltv, root))
           AfterSend(send.DInpFile(trash.Tree().Root(root)));
       }},
      {"ActDInpLine",
       [this, &trash, &send, selectedChildren] {
         int root = 0, child = 0;
         if (!FDeltv->Focused(root, child))
           return;
         const DcTree& tree = trash.Tree();
         // A focused file is sent alone, with no parent and no rows. A focused row is sent with
         // its file and the rows selected beside it.
         if (child < 0)
           AfterSend(send.DInpLine(tree.Root(root), nullptr, {}));
         else
           AfterSend(send.DInpLine(tree.Node(root, child), &tree.Root(root),
                                   selectedChildren(FDeltv, root)));
       }},
      {"ActDdel",
       [this, &trash] {
         const auto nodes = FDeltv->SelectedNodes();
         if (!nodes.empty())
           trash.Delete(nodes);
       }},
      {"ActDClear", [&trash] { trash.Clear(); }},
      {"ActExpandD", [this] { FDeltv->expandAll(); }},
      {"ActCollapseD", [this] { FDeltv->collapseAll(); }},
  };
  for (const char* name : {"ActLeftWord", "ActRightWord"})
    FHandlers.insert(QString::fromLatin1(name), [this, &coll] {
      UpdateActions(); // the words of the node focused now
      // Both word actions share this handler. The table tag stored as data tells them apart, and 1
      // means the right word. Refreshing first lets a shortcut act on the row focused now, without
      // a menu having been opened.
      const bool right = qobject_cast<QAction*>(sender())->data().toInt() == 1;
      coll.TickByWord(right, right ? FRightWord : FLeftWord);
    });
}

// "-" becomes a separator. Any other entry is looked up in FActions, where an unknown name gives a
// null action.
QMenu* DataCenterWindow::MakeMenu(const QStringList& entries, QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (const QString& entry : entries) {
    if (entry == u"-")
      menu->addSeparator();
    else
      menu->addAction(FActions.value(entry));
  }
  return menu;
}

void DataCenterWindow::PopupAt(const QStringList& entries, const QPoint& global) {
  // Enabled states and word captions are brought up to date before the menu shows.
  // WA_DeleteOnClose frees the menu once it closes.
  UpdateActions();
  QMenu* menu = MakeMenu(entries, this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(global);
}

QWidget* DataCenterWindow::BuildCollectionTab() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("Tab0"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FMenuBar = new QMenuBar(page);
  FMenuBar->setObjectName(QStringLiteral("AMMenuBarF"));
  FMenuBar->setNativeMenuBar(false);
  for (const TMenuDef& def : DcMenuTable()) {
    QMenu* menu = MakeMenu(def.Entries, FMenuBar);
    menu->setTitle(QString::fromUtf8(def.Caption));
    FMenuBar->addMenu(menu);
    // Each menu refreshes the actions just before it opens.
    connect(menu, &QMenu::aboutToShow, this, &DataCenterWindow::UpdateActions);
  }
  layout->addWidget(FMenuBar);

  FToolBar1 = new QToolBar(page);
  FToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  FToolBar1->setIconSize(QSize(16, 16));
  FToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const QString& b : DcToolBarButtons()) {
    // "|" in the tool bar list is a separator.
    if (b == u"|")
      FToolBar1->addSeparator();
    else
      FToolBar1->addAction(FActions.value(b));
  }
  layout->addWidget(FToolBar1);

  FPageCtrl0 = new QTabWidget(page);
  FPageCtrl0->setObjectName(QStringLiteral("PageCtrl0"));
  FPageCtrl0->setTabPosition(QTabWidget::South);
  // The tree shows the collection's DcTree directly and is placed under the inner tab widget.
  FLtv = new DcTreeView(FParts.Collect->Tree(), DcTreeView::TKind::Collection, FPageCtrl0);
  FLtv->setObjectName(QStringLiteral("FLtv"));
  connect(FLtv, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    PopupAt(DcCollectionPopup(), FLtv->viewport()->mapToGlobal(pos));
  });
  FPreview = new QListWidget(FPageCtrl0);
  FPreview->setObjectName(QStringLiteral("LBShuukei"));
  FPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    PopupAt(DcPreviewPopup(), FPreview->viewport()->mapToGlobal(pos));
  });
  FPageCtrl0->addTab(FLtv, QStringLiteral("集配所"));
  FPageCtrl0->addTab(FPreview, QStringLiteral("集計プレビュー"));
  layout->addWidget(FPageCtrl0, 1);
  return page;
}

QWidget* DataCenterWindow::BuildTrashTab() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("Tab1"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FTrashBar = new QToolBar(page);
  FTrashBar->setObjectName(QStringLiteral("ToolBar1"));
  FTrashBar->setIconSize(QSize(16, 16));
  FTrashBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const QString& b : DcTrashBarButtons()) {
    // Only ActDdel is replaced on this bar. Every other button uses the shared action.
    if (b != u"ActDdel") {
      FTrashBar->addAction(FActions.value(b));
      continue;
    }
    // The bar's delete button says "from the trash" in its own words: a
    // stand-in action that follows ActDdel.
    QAction* del = FActions.value(b);
    FTrashBarDel = new QAction(del->icon(), del->text(), this);
    FTrashBarDel->setObjectName(QStringLiteral("ActDdelBtn"));
    FTrashBarDel->setToolTip(QStringLiteral("ゴミ箱から削除する"));
    FTrashBarDel->setStatusTip(QStringLiteral("ゴミ箱から削除する"));
    connect(FTrashBarDel, &QAction::triggered, del, &QAction::trigger);
    FTrashBar->addAction(FTrashBarDel);
  }
  FBtnSubete = new QToolButton(FTrashBar);
  FBtnSubete->setObjectName(QStringLiteral("BtnSubete"));
  FBtnSubete->setText(QStringLiteral("すべて(&A)"));
  FBtnSubete->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The "all" button opens its menu on any press and has no action of its own.
  FBtnSubete->setPopupMode(QToolButton::InstantPopup);
  FBtnSubete->setMenu(MakeMenu(DcTrashAllMenu(), FBtnSubete));
  connect(FBtnSubete->menu(), &QMenu::aboutToShow, this, &DataCenterWindow::UpdateActions);
  FTrashBar->addWidget(FBtnSubete);
  layout->addWidget(FTrashBar);

  FGBkuzu = new QGroupBox(QStringLiteral(" ゴミ箱 "), page);
  FGBkuzu->setObjectName(QStringLiteral("GBkuzu"));
  auto* boxLayout = new QVBoxLayout(FGBkuzu);
  boxLayout->setContentsMargins(2, 2, 2, 2);
  FDeltv = new DcTreeView(FParts.Trash->Tree(), DcTreeView::TKind::Trash, FGBkuzu);
  FDeltv->setObjectName(QStringLiteral("Deltv"));
  connect(FDeltv, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    PopupAt(DcTrashPopup(), FDeltv->viewport()->mapToGlobal(pos));
  });
  boxLayout->addWidget(FDeltv);
  layout->addWidget(FGBkuzu, 1);
  return page;
}

void DataCenterWindow::BuildStatusBar() {
  FStsBar = new QStatusBar(this);
  FStsBar->setObjectName(QStringLiteral("StsBar"));
  FStsBar->setSizeGripEnabled(true);
  // The buttons are not in a layout. Each is 75 wide at a fixed x of 4, 84 or 164. The status
  // bar's minimum width, 164 + 75 + 24 = 263, keeps the last button visible.
  auto button = [this](const char* name, const QString& caption, const QString& hint, int left) {
    auto* b = new QPushButton(caption, FStsBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->resize(75, b->sizeHint().height());
    b->move(left, 4);
    return b;
  };
  FBtnClose = button("BtnClose", QStringLiteral("閉じる(&X)"), {}, 4);
  FBtnZoom = button("BtnZoom", QStringLiteral("ズーム(&Z)"),
                    QStringLiteral("集配所とゴミ箱の文字の大小"), 84);
  FBtnHelp = button("BtnHelp", QStringLiteral("ヘルプ(&H)"), QStringLiteral("解説ページへ"), 164);
  FStsBar->setMinimumHeight(FBtnClose->height() + 8);
  FStsBar->setMinimumWidth(164 + 75 + 24);

  FPupZoom = new QMenu(this);
  FPupZoom->setObjectName(QStringLiteral("PupZoom"));
  QAction* bigger = FPupZoom->addAction(QStringLiteral("文字を大きくする(&L)"));
  bigger->setObjectName(QStringLiteral("PupMojiDai"));
  QAction* smaller = FPupZoom->addAction(QStringLiteral("文字を小さくする(&S)"));
  smaller->setObjectName(QStringLiteral("PupMojiSho"));
  connect(bigger, &QAction::triggered, this,
          [this] { SetTreeFontSize(std::min(FFontSize + 1, kMaxFontSize)); });
  connect(smaller, &QAction::triggered, this,
          [this] { SetTreeFontSize(std::max(FFontSize - 1, kMinFontSize)); });

  connect(FBtnClose, &QPushButton::clicked, this, &QWidget::close);
  // A click (left button only, as QPushButton has it) opens the zoom menu
  // just below the button.
  connect(FBtnZoom, &QPushButton::clicked, this, [this] {
    // x 84 is the zoom button's left edge, so the menu opens under it.
    FPupZoom->popup(mapToGlobal(QPoint(FStsBar->x() + 84, FStsBar->y() + FBtnZoom->height() + 4)));
  });
  connect(FBtnHelp, &QPushButton::clicked, this,
          [this] { FHost.ShowHelp(THelpContext{HelpContext()}); });
}

// ---- Settings -----------------------------------------------------------------------

void DataCenterWindow::ReadSettings() {
  // Each call opens a fresh store, released at the end of the method.
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  FOffsetTop = store->Read(keys::DataCenterTop);
  FOffsetLeft = store->Read(keys::DataCenterLeft);
  // The designed width, or as much more as the trash's tool bar needs in
  // this platform's fonts to show all its buttons.
  const int designWidth = std::max(kDesignWidth, FTrashBar->sizeHint().width() + 12);
  // A stored size smaller than 120 in either direction is raised to 120.
  resize(std::max(store->Read(keys::DataCenterWidth, designWidth), 120),
         std::max(store->Read(keys::DataCenterHeight, kDesignHeight), 120));
  FTrashBoxHeight = store->Read(keys::TrashBoxHeight);
  SetTreeFontSize(std::clamp(store->Read(keys::TreeFontSize), kMinFontSize, kMaxFontSize));
}

void DataCenterWindow::WriteSettings() {
  // Closing runs closeEvent, which records the current offset before it is written below.
  if (isVisible())
    close(); // the offsets are taken as it hides
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  store->Write(keys::DataCenterTop, FOffsetTop);
  store->Write(keys::DataCenterLeft, FOffsetLeft);
  store->Write(keys::DataCenterHeight, height());
  store->Write(keys::DataCenterWidth, width());
  // A trash tab never shown has never been laid out: the height that was
  // read stays.
  if (FTrashBoxShown)
    FTrashBoxHeight = FGBkuzu->height();
  store->Write(keys::TrashBoxHeight, FTrashBoxHeight);
  store->Write(keys::TreeFontSize, FFontSize);
  store->Sync();
}

// ---- Showing --------------------------------------------------------------------------

void DataCenterWindow::ShowTab(TTopTab tab) {
  // Only a hidden window is placed and has its inner tab reset. A visible one keeps its place and
  // only changes outer tab.
  if (!isVisible()) {
    PlaceAtOffset(this, &FHost.Anchor(), QPoint(FOffsetLeft, FOffsetTop));
    FPageCtrl0->setCurrentIndex(0);
    show();
  }
  FPageCtrl->setCurrentIndex(tab);
  raise();
  activateWindow();
  // Files changed on disk are marked on every show.
  FParts.Collect->CheckStale();
}

void DataCenterWindow::closeEvent(QCloseEvent* event) {
  // The offset is measured against the same anchor that ShowTab places from.
  const QPoint offset = OffsetFrom(this, &FHost.Anchor());
  FOffsetLeft = offset.x();
  FOffsetTop = offset.y();
  if (FTrashBoxShown)
    FTrashBoxHeight = FGBkuzu->height();
  event->accept(); // hidden, never destroyed before the program ends
}

int DataCenterWindow::HelpContext() const {
  // Help goes to the trash page, then to the preview if that inner tab is current, and otherwise
  // to the collection.
  if (FPageCtrl->currentIndex() == TrashTab)
    return kHelpTrash;
  return FPageCtrl0->currentIndex() == 1 ? kHelpPreview : kHelpCollection;
}

void DataCenterWindow::SetTreeFontSize(int points) {
  FFontSize = std::clamp(points, kMinFontSize, kMaxFontSize);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPointSize(FFontSize);
  FLtv->setFont(f);
  FDeltv->setFont(f);
  FPreview->setFont(f);
  // The preview is rebuilt only when it is the page on screen, so its lines follow the new font.
  if (isVisible() && FPageCtrl->currentIndex() == CollectionTab && FPageCtrl0->currentIndex() == 1)
    ShowPreview();
}

void DataCenterWindow::RefreshPreview() {
  // The preview is left alone when it is not on screen. Unlike ShowPreview, this reports no
  // unreadable numbers.
  if (FPageCtrl0->currentIndex() != 1)
    return;
  const int row = FPreview->currentRow();
  QStringList unreadable;
  FillPreview(unreadable);
  // The previous row is kept only if it still exists after the refill.
  if (row >= 0 && row < FPreview->count())
    FPreview->setCurrentRow(row);
}

void DataCenterWindow::FillPreview(QStringList& unreadable) {
  Collection& coll = *FParts.Collect;
  const QStringList lines = coll.BuildShukei(&unreadable);
  // The lines of each totalled file in order: a file changed on disk since
  // it was collected shows its lines marked as its node is.
  std::vector<bool> staleLine;
  // staleLine is meant to run parallel to lines: one entry per row that is on and has a number, in
  // TotalledRoots order. Lines beyond its length stay unmarked.
  for (int r : coll.TotalledRoots()) {
    const TDcNode& file = coll.Tree().Root(r);
    for (const TDcNode& row : file.Children)
      if (row.State == nsRowOn && !NumberField(row.Label, row.Row).isEmpty())
        staleLine.push_back(file.Stale);
  }
  FPreview->clear();
  for (int i = 0; i < int(lines.size()); ++i) {
    auto* item = new QListWidgetItem(lines[i], FPreview);
    if (i < int(staleLine.size()) && staleLine[size_t(i)]) {
      item->setText(QString::fromUtf16(kStaleMark) + lines[i]);
      item->setForeground(kStaleColour);
      item->setToolTip(DcTree::StaleHint());
    }
  }
}

void DataCenterWindow::ShowPreview() {
  // A file changed on disk is marked before its numbers are totalled.
  FParts.Collect->CheckStale();
  QStringList unreadable;
  FillPreview(unreadable);
  if (FPreview->count() > 0)
    FPreview->setCurrentRow(FPreview->count() - 1);
  // A number edited by hand into something else counts as 0; the user
  // hears which line that was rather than trusting a wrong total.
  if (!unreadable.isEmpty())
    FParts.Messages->ShowMsg({TMsgKind::mkInformation,
                              texts::NumberNotRead(unreadable.join(QStringLiteral("\r\n"))),
                              kHelpPreview, mbOK | mbHelp});
}

// ---- Files dropped ----------------------------------------------------------------------

void DataCenterWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void DataCenterWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  // Only local files are taken. Each path is rebuilt from the URL's fully encoded path.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      paths << PathFromUrlPath(url.path(QUrl::FullyEncoded));
  // The drop is accepted even when it held no local file.
  event->acceptProposedAction();
  DropPaths(paths);
}

void DataCenterWindow::DropPaths(const QStringList& paths) {
  for (const QString& path : paths)
    FParts.Pending->AddPath(path);
  // Collection runs whenever anything is pending, including paths added before this drop.
  if (!FParts.Pending->Pending().isEmpty())
    FParts.Collect->CollectPending();
}

// ---- Actions ------------------------------------------------------------------------------

void DataCenterWindow::OnAction() {
  auto* action = qobject_cast<QAction*>(sender());
  // There is no sender when this is called directly, and then nothing happens.
  if (!action)
    return;
  const auto handler = FHandlers.constFind(action->objectName());
  // Actions whose names have no handler do nothing.
  if (handler != FHandlers.constEnd())
    (*handler)();
}

void DataCenterWindow::AfterSend(bool changed) {
  if (!changed)
    return;
  FHost.FocusTape();
}

void DataCenterWindow::UpdateActions() {
  // Run whenever the application goes idle: each action is looked up once, by
  // the name written here.
  auto enable = [this](const char* name, bool on) {
    // The cache is keyed by the name's pointer, filled on first use from FActions.
    QAction*& action = FActionOfName[name];
    if (!action)
      action = FActions[QString::fromLatin1(name)];
    action->setEnabled(on);
  };
  enable("ActFpaste", FParts.Clipboard->HasFiles());

  const DcTree& coll = FParts.Collect->Tree();
  const bool any = !coll.IsEmpty();
  for (const char* name : {"ActFInpShuukei", "ActShukeiAns", "ActNone", "ActLastN", "ActFClear",
                           "ActExpand", "ActCollapse"})
    enable(name, any);
  // Sorting needs at least two files.
  enable("ActSort", coll.RootCount() > 1);
  int root = -1, child = -1;
  const bool focused = FLtv->Focused(root, child);
  // hasChildren is true for a focused node with rows under it in the model, that is, a file with
  // rows.
  const bool hasChildren = focused && FLtv->model()->rowCount(FLtv->currentIndex()) > 0;
  enable("ActFdel", focused && child < 0);
  // Whole-file actions also require the focused file to be the only selection.
  const bool wholeFile = hasChildren && FLtv->FocusedIsOnlySelected();
  enable("ActFInpFile", wholeFile);
  enable("ActFolder", wholeFile);
  enable("ActYominaosi", wholeFile);
  // This is enabled for a focused row, or for a file without rows.
  enable("ActFInpLine", focused && !hasChildren);

  QString left, number, right;
  // With no focus the words stay empty, which disables both word actions below.
  if (focused)
    FParts.Collect->RowWords(root, child, left, number, right);
  FLeftWord = left;
  FRightWord = right;
  QAction* leftWord = FActions["ActLeftWord"];
  QAction* rightWord = FActions["ActRightWord"];
  leftWord->setText(WordCaption(QStringLiteral("左が"), FLeftWord));
  rightWord->setText(WordCaption(QStringLiteral("右が"), FRightWord));
  leftWord->setEnabled(!FLeftWord.isEmpty());
  rightWord->setEnabled(!FRightWord.isEmpty());

  const DcTree& trash = FParts.Trash->Tree();
  int troot = -1, tchild = -1;
  const bool tfocused = FDeltv->Focused(troot, tchild);
  const bool tchildren = tfocused && FDeltv->model()->rowCount(FDeltv->currentIndex()) > 0;
  const bool tonly = FDeltv->FocusedIsOnlySelected();
  enable("ActDInpFile", tchildren && tonly);
  // This is enabled for any focused row, or for a childless file that is the only selection.
  enable("ActDInpLine", (tfocused && tonly && !tchildren) || (tfocused && tchild >= 0));
  enable("ActDdel", tfocused && tchild < 0);
  FTrashBarDel->setEnabled(tfocused && tchild < 0);
  for (const char* name : {"ActDClear", "ActExpandD", "ActCollapseD"})
    enable(name, !trash.IsEmpty());
}

} // namespace quorvin
