#pragma once
// The help window: a browser over the HTML topics shipped with the program under
// ":/help/". The main window owns one and opens it by help context number — from the
// help menu and F1 (context 0, the contents page) and from the Help button of a
// message box (the message's context). Which page answers which number is decided in
// one table, HelpTopics().

#include <QUrl>
#include <QWidget>

#include <functional>
#include <span>

class QAction;
class QLabel;
class QTextBrowser;
class QToolButton;

namespace quorvin {

// A help context that has a page of its own. Several contexts may share a page; each
// of them then has its own section (anchor) in it.
struct THelpTopic {
  int Context;
  const char* Page;   // file name under ":/help/"
  const char* Anchor; // section of the page, or nullptr for the page's top
};

// Every context with a page, contents (0) first.
std::span<const THelpTopic> HelpTopics();

// The page of a context ("qrc:/help/entry.html#c120"); an empty URL when the context
// has no page of its own.
QUrl HelpUrl(int context);

// The contents page, which links to every topic.
QUrl HelpContentsUrl();

// For a window whose help command opens the contents from its menu entry and button
// but has F1 as its shortcut: the key opens the topic of what has the focus instead,
// the context asked when the key is pressed, shown by show.
void RouteHelpKey(QAction* help, std::function<int()> context, std::function<void(int)> show);

class HelpViewer : public QWidget {
  Q_OBJECT

public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Shows the window, brought to the front, at the topic of the context. Context 0,
  // and any context without a page of its own, show the contents page; for the
  // latter a short note above the page says so.
  void ShowContext(int context);

  // Loads the topic of a context as ShowContext does, without showing the window.
  void OpenContext(int context);
  // The context last asked for (-1 before the first), whatever page answered it.
  int Context() const { return FContext; }

  QTextBrowser* Browser() const { return FBrowser; }
  // The line above the page that tells a missing topic; hidden otherwise.
  QLabel* Note() const { return FNote; }

private:
  void UpdateTitle();
  void FollowModalWindow();

  QTextBrowser* FBrowser = nullptr;
  QLabel* FNote = nullptr;
  QToolButton* FBtnContents = nullptr;
  QToolButton* FBtnBack = nullptr;
  QToolButton* FBtnForward = nullptr;
  int FContext = -1;
  QUrl FNoteUrl; // the page the note was shown with; leaving it hides the note
  QMetaObject::Connection FOwnerWatch; // the modal window the help follows, until it hides
  QMetaObject::Connection FOwnerGone;
};

} // namespace quorvin
