#include "ui/help/helpviewer.h"

#include "ui/icons/actionicons.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iterator>

// The pages are compiled into whichever binary links the ui library; a static library
// keeps them only when someone refers to them, which this does.
static void InitHelpResources() {
  Q_INIT_RESOURCE(help);
}

namespace quorvin {

namespace {

// One line per topic, by context number.
// clang-format off
constexpr THelpTopic kTopics[] = {
    {0, "index.html", nullptr},
    {10, "newcalc.html", nullptr},
    {65, "memo.html", "c65"},
    {70, "calcentry.html", nullptr},
    {120, "entrynotes.html", "c120"},
    {150, "entrynotes.html", "c150"},
    {160, "files.html", nullptr},
    {180, "calcfile.html", nullptr},
    {190, "datacenter.html", "c190"},
    {195, "datacenter.html", "c195"},
    {196, "datacenter.html", "c196"},
    {200, "datacenter.html", "c200"},
    {220, "delete.html", nullptr},
    {240, "cells.html", "c240"},
    {250, "cells.html", "c250"},
    {260, "undo.html", nullptr},
    {270, "clipboard.html", "c270"},
    {280, "clipboard.html", "c280"},
    {290, "clipboard.html", "c290"},
    {350, "entrynotes.html", "c350"},
    {360, "entrynotes.html", "c360"},
    {370, "entrynotes.html", "c370"},
    {410, "decimal.html", "c410"},
    {420, "decimal.html", "c420"},
    {440, "decimal.html", nullptr},
    {455, "calcerror.html", nullptr},
    {460, "print.html", nullptr},
    {475, "view.html", "c475"},
    {480, "view.html", "c480"},
    {500, "view.html", "c500"},
    {640, "internal.html", nullptr},
    {1130, "memo.html", "c1130"},
    {1170, "selection.html", nullptr},
    {1200, "yokokeisan.html", nullptr},
    {1300, "find.html", nullptr},
    {1400, "recovery.html", nullptr},
    {1500, "kenzan.html", nullptr},
    {1510, "taxkeys.html", nullptr},
};
// clang-format on

const QString kPageBase = QStringLiteral("qrc:/help/");

// Pages show the pictures of the tool bar buttons they talk about:
// <img src="icon:ActFileOpen"> and <img src="image:33"> come from the icon drawing,
// so the help and the tool bars always show the same pictures.
class HelpBrowser : public QTextBrowser {
public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource) {
      if (name.scheme() == QLatin1String("icon"))
        return ActionIcon(name.path()).pixmap(16, 16);
      if (name.scheme() == QLatin1String("image"))
        return ListImage(name.path().toInt()).pixmap(16, 16);
    }
    return QTextBrowser::loadResource(type, name);
  }
};

// An action's shortcut reaches it as a Shortcut event; menus and buttons trigger it.
class HelpKeyFilter : public QObject {
public:
  HelpKeyFilter(QAction* help, std::function<int()> context, std::function<void(int)> show)
      : QObject(help), FContext(std::move(context)), FShow(std::move(show)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut)
      return QObject::eventFilter(watched, event);
    FShow(FContext());
    return true;
  }

private:
  std::function<int()> FContext;
  std::function<void(int)> FShow;
};

} // namespace

void RouteHelpKey(QAction* help, std::function<int()> context, std::function<void(int)> show) {
  help->installEventFilter(new HelpKeyFilter(help, std::move(context), std::move(show)));
}

std::span<const THelpTopic> HelpTopics() {
  return kTopics;
}

QUrl HelpUrl(int context) {
  const auto it = std::find_if(std::begin(kTopics), std::end(kTopics),
                               [context](const THelpTopic& t) { return t.Context == context; });
  if (it == std::end(kTopics))
    return {};
  QUrl url(kPageBase + QLatin1String(it->Page));
  if (it->Anchor)
    url.setFragment(QLatin1String(it->Anchor));
  return url;
}

QUrl HelpContentsUrl() {
  return HelpUrl(0);
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  InitHelpResources();
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowIcon(ActionIcon(QStringLiteral("ActHelp")));
  resize(640, 560);

  FBtnContents = new QToolButton(this);
  FBtnContents->setObjectName(QStringLiteral("HelpContents"));
  FBtnContents->setText(QStringLiteral("目次(&C)"));
  FBtnBack = new QToolButton(this);
  FBtnBack->setObjectName(QStringLiteral("HelpBack"));
  FBtnBack->setText(QStringLiteral("戻る(&B)"));
  FBtnBack->setEnabled(false);
  FBtnForward = new QToolButton(this);
  FBtnForward->setObjectName(QStringLiteral("HelpForward"));
  FBtnForward->setText(QStringLiteral("進む(&F)"));
  FBtnForward->setEnabled(false);

  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("HelpNote"));
  FNote->setWordWrap(true);
  FNote->setMargin(6);
  FNote->setStyleSheet(QStringLiteral("background: #fff6d5; border: 1px solid #d9c27a;"));
  FNote->hide();

  FBrowser = new HelpBrowser(this);
  FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
  FBrowser->setOpenExternalLinks(true);
  QFont font = FBrowser->font();
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(14);
  FBrowser->setFont(font);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FBtnContents);
  buttons->addWidget(FBtnBack);
  buttons->addWidget(FBtnForward);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(buttons);
  layout->addWidget(FNote);
  layout->addWidget(FBrowser, 1);

  connect(FBtnContents, &QToolButton::clicked, this, [this] { OpenContext(0); });
  connect(FBtnBack, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
  connect(FBtnForward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
  connect(FBrowser, &QTextBrowser::backwardAvailable, FBtnBack, &QToolButton::setEnabled);
  connect(FBrowser, &QTextBrowser::forwardAvailable, FBtnForward, &QToolButton::setEnabled);
  connect(FBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    if (!FNote->isHidden() && url.adjusted(QUrl::RemoveFragment) != FNoteUrl)
      FNote->hide();
    UpdateTitle();
  });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::OpenContext(int context) {
  FContext = context;
  QUrl url = HelpUrl(context);
  const bool hasPage = url.isValid() && !url.isEmpty();
  if (!hasPage)
    url = HelpContentsUrl();
  FBrowser->setSource(url);
  if (hasPage) {
    FNote->hide();
  } else {
    FNoteUrl = url.adjusted(QUrl::RemoveFragment);
    FNote->setText(QStringLiteral("番号 %1 の項目には個別の説明がありません。"
                                  "下の目次から近い項目を選んでください。")
                       .arg(context));
    FNote->show();
  }
  UpdateTitle();
}

void HelpViewer::ShowContext(int context) {
  OpenContext(context);
  if (isMinimized())
    showNormal();
  else
    show();
  FollowModalWindow();
  raise();
  activateWindow();
}

// While a modal dialog is open every other window is blocked, unless its window is
// transient for the dialog's. Help is asked for from inside such dialogs (F1 in the
// settings dialog, a message's Help button), so the window follows the dialog while it
// is open and goes back to the main window when it closes.
void HelpViewer::FollowModalWindow() {
  QWidget* const modal = QApplication::activeModalWidget();
  QWidget* owner = modal != this ? modal : nullptr;
  const bool followsModal = owner != nullptr;
  if (!owner && parentWidget())
    owner = parentWidget()->window();
  if (owner)
    owner->winId(); // both windows need their native windows to be tied together
  winId();
  QWindow* own = windowHandle();
  QWindow* ownerWindow = owner ? owner->windowHandle() : nullptr;
  if (!own)
    return;
  if (own->transientParent() != ownerWindow)
    own->setTransientParent(ownerWindow);

  // A message box goes away while the help stays open; what was below it (another
  // dialog or the main window) takes the window over then.
  disconnect(FOwnerWatch);
  disconnect(FOwnerGone);
  if (followsModal && ownerWindow) {
    const auto follow = [this] {
      QTimer::singleShot(0, this, [this] {
        if (isVisible())
          FollowModalWindow();
      });
    };
    FOwnerWatch = connect(ownerWindow, &QWindow::visibleChanged, this, [follow](bool visible) {
      if (!visible)
        follow();
    });
    FOwnerGone = connect(ownerWindow, &QObject::destroyed, this, follow);
  }
}

void HelpViewer::UpdateTitle() {
  const QString topic = FBrowser->documentTitle();
  setWindowTitle(topic.isEmpty() ? QStringLiteral("Quorvin ヘルプ")
                                 : topic + QStringLiteral(" - Quorvin ヘルプ"));
}

} // namespace quorvin
