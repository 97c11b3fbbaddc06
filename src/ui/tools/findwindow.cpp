#include "ui/tools/findwindow.h"

#include "core/settings/settingsstore.h"
#include "ui/common/qtmessages.h"
#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quorvin {

namespace {

const QString kCaption = QStringLiteral("検索と置換え");
const QString kKeyLeft = QStringLiteral("Fi_L");
const QString kKeyTop = QStringLiteral("Fi_T");
constexpr int kHelpFind = 1300;

// The boxes while the search area is off after a search ran out.
const QColor kOffBase(0xC0, 0xC0, 0xC0);
const QColor kOffText(Qt::gray);

struct TButtonText {
  const char* Name;
  QString Caption;
  QString Hint;
};

// The upper memo pane of the main window, as the search sees it. A match
// found there is shown in the main window itself, so selecting brings that
// window to the front.
//
// During a command the pane answers with what it was when the user pressed
// the button: the search first ends text entry, and the main window ends it
// by moving the focus to the grid, which takes the pane's selection back to
// its first line. Without this the pane would never be searched on from a
// match, nor a selected match replaced.
class MemoPane : public MemoPaneAccess {
public:
  explicit MemoPane(MainWindow& main) : FMain(main) {}

  void Hold() {
    FHeld = true;
    FHadFocus = FMain.MemoHadFocusLast();
    const QTextCursor cur = FMain.Memo()->textCursor();
    FStart = cur.selectionStart();
    FLength = cur.selectionEnd() - cur.selectionStart();
  }
  void Release() { FHeld = false; }

  QString Text() const override { return FMain.Memo()->toPlainText(); }
  int SelectionStart() const override {
    return FHeld ? FStart : FMain.Memo()->textCursor().selectionStart();
  }
  int SelectionLength() const override {
    if (FHeld)
      return FLength;
    const QTextCursor cur = FMain.Memo()->textCursor();
    return cur.selectionEnd() - cur.selectionStart();
  }
  void Select(int start, int length) override {
    QPlainTextEdit* memo = FMain.Memo();
    SetSelection(start, length);
    memo->ensureCursorVisible();
    FMain.activateWindow();
    memo->setFocus();
  }
  // Through the pane's own cursor: the pane reports the change as it does
  // for typing, and the document takes the pane's lines from there.
  void ReplaceSelection(const QString& text) override {
    QPlainTextEdit* memo = FMain.Memo();
    SetSelection(SelectionStart(), SelectionLength());
    QTextCursor cur = memo->textCursor();
    cur.insertText(text);
    memo->setTextCursor(cur);
    FStart = cur.position();
    FLength = 0;
    // Text entry has been ended by now, so the change does not mark the
    // document on its own as typing would.
    TapeDocument& doc = FMain.Doc();
    if (doc.DocState() == TDocState::dsSaved)
      doc.SetDocState(TDocState::dsChanged);
  }
  bool HadFocusLast() const override { return FHeld ? FHadFocus : FMain.MemoHadFocusLast(); }

private:
  void SetSelection(int start, int length) {
    QPlainTextEdit* memo = FMain.Memo();
    QTextCursor cur = memo->textCursor();
    cur.setPosition(start);
    cur.setPosition(start + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(cur);
    FStart = start;
    FLength = length;
  }

  MainWindow& FMain;
  bool FHeld = false;
  bool FHadFocus = false;
  int FStart = 0;
  int FLength = 0;
};

} // namespace

FindWindow::FindWindow(MainWindow& main,
                       std::function<std::unique_ptr<SettingsStore>()> openSettings)
    : QWidget(&main, Qt::Tool), FMain(main), FOpenSettings(std::move(openSettings)) {
  setObjectName(QStringLiteral("TfFind"));
  setWindowTitle(kCaption);
  FMemoAccess = std::make_unique<MemoPane>(FMain);
  FFind = std::make_unique<FindReplace>(FMain.Doc(), *FMemoAccess);

  const TButtonText texts[] = {
      {"BtnSento", QStringLiteral("先頭から検索(&A)"),
       QStringLiteral("上メモ先頭から\n検索文字を探す")},
      {"BtnTugi", QStringLiteral("次を検索(&B)"),
       QStringLiteral("現在位置の隣から\n検索文字を探す")},
      {"BtnOkikae", QStringLiteral("置換して次へ(&C)"),
       QStringLiteral("検索文字を置換え文字に\n変更してから、再び検索")},
      {"BtnEnd", QStringLiteral("末尾まで検索文字なし。やり直し(&F)。"), QString()},
      {"BtnClose", QStringLiteral("閉じる(&X)"), QString()},
      {"BtnHelp", QStringLiteral("ヘルプ(&H)"), QStringLiteral("解説ページへ")},
  };
  for (const TButtonText& t : texts) {
    auto* button = new QPushButton(t.Caption, this);
    button->setObjectName(QString::fromLatin1(t.Name));
    button->setToolTip(t.Hint);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    FButtons.insert(button->objectName(), button);
  }

  const auto makeBox = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // The lists are the model's histories, refilled after each command.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(200);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
  };
  FKensakuMoji = makeBox("KensakuMoji");
  FOkikaeMoji = makeBox("OkikaeMoji");
  auto* searchLabel = new QLabel(QStringLiteral("検索文字(&D)　："), this);
  searchLabel->setBuddy(FKensakuMoji);
  auto* replaceLabel = new QLabel(QStringLiteral("置換え文字(&E)　："), this);
  replaceLabel->setBuddy(FOkikaeMoji);

  QPushButton* btnEnd = Button(QStringLiteral("BtnEnd"));
  QFont bold = btnEnd->font();
  bold.setBold(true);
  btnEnd->setFont(bold);
  btnEnd->setEnabled(false);

  auto* area = new QGridLayout;
  area->addWidget(Button(QStringLiteral("BtnSento")), 0, 0);
  area->addWidget(Button(QStringLiteral("BtnTugi")), 1, 0);
  area->addWidget(Button(QStringLiteral("BtnOkikae")), 2, 0);
  auto* boxes = new QGridLayout;
  boxes->addWidget(searchLabel, 0, 0);
  boxes->addWidget(FKensakuMoji, 0, 1);
  boxes->addWidget(replaceLabel, 1, 0);
  boxes->addWidget(FOkikaeMoji, 1, 1);
  area->addLayout(boxes, 0, 1, 3, 1, Qt::AlignVCenter);
  area->setColumnStretch(1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(Button(QStringLiteral("BtnHelp")));
  bottom->addWidget(Button(QStringLiteral("BtnClose")));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(area);
  layout->addWidget(btnEnd);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button(QStringLiteral("BtnSento")), &QPushButton::clicked, this,
          [this] { RunCommand(TCommand::SearchFromStart); });
  connect(Button(QStringLiteral("BtnTugi")), &QPushButton::clicked, this,
          [this] { RunCommand(TCommand::SearchNext); });
  connect(FKensakuMoji->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { RunCommand(TCommand::SearchNext); });
  connect(Button(QStringLiteral("BtnOkikae")), &QPushButton::clicked, this,
          [this] { RunCommand(TCommand::Replace); });
  connect(btnEnd, &QPushButton::clicked, this, [this] {
    FFind->Restart();
    SetAreaEnabled(true);
    FKensakuMoji->setFocus();
  });
  connect(Button(QStringLiteral("BtnClose")), &QPushButton::clicked, this, &QWidget::close);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  connect(Button(QStringLiteral("BtnHelp")), &QPushButton::clicked, this,
          [this] { FMain.ShowHelp(kHelpFind); });

  // By default just right of the main window as it is now.
  std::unique_ptr<SettingsStore> store = FOpenSettings();
  const QString fa = QString::fromLatin1(kSectionMain);
  FLL = store->ReadInteger(fa, kKeyLeft, FMain.width());
  FTT = store->ReadInteger(fa, kKeyTop, 100);
  // Keys go to whichever control has the focus: only the application sees
  // them all before they are handled.
  qApp->installEventFilter(this);
}

FindWindow::~FindWindow() = default;

void FindWindow::Open() {
  adjustSize();
  PlaceAtOffset(this, &FMain, QPoint(FLL, FTT));
  FOpenedOffset = Offset();

  FKensakuMoji->setEditText(FFind->OpeningSearchText(FMain.MemoHadFocusLast()));
  FOkikaeMoji->setEditText(QString());
  const QString family = FMain.Grid()->font().family();
  for (QComboBox* box : {FKensakuMoji, FOkikaeMoji}) {
    QFont f = box->font();
    f.setFamily(family);
    box->setFont(f);
  }
  FFind->Restart();
  SetAreaEnabled(true);
  FKensakuMoji->setFocus();
  FKensakuMoji->lineEdit()->selectAll();
  show();
  raise();
  activateWindow();
}

QPoint FindWindow::Offset() const {
  return OffsetFrom(this, &FMain);
}

void FindWindow::RunCommand(TCommand command) {
  FFind->FSearchText = FKensakuMoji->currentText();
  FFind->FReplaceText = FOkikaeMoji->currentText();
  auto& memo = static_cast<MemoPane&>(*FMemoAccess);
  memo.Hold();
  TFindResult result = TFindResult::Nothing;
  switch (command) {
  case TCommand::SearchFromStart: result = FFind->Search(true); break;
  case TCommand::SearchNext: result = FFind->Search(false); break;
  case TCommand::Replace: result = FFind->Replace(); break;
  }
  memo.Release();
  RefillHistory(FKensakuMoji, FFind->FSearchHistory);
  RefillHistory(FOkikaeMoji, FFind->FReplaceHistory);

  switch (result) {
  case TFindResult::Nothing:
  case TFindResult::InMemo: // the pane has selected and shown it itself
    break;
  case TFindResult::InCell: {
    TapeView* grid = FMain.Grid();
    const TapeDocument& doc = FMain.Doc();
    const QModelIndex cell = grid->model()->index(doc.CurCellRow() - 1, doc.CurCol() - 1);
    grid->scrollTo(cell, QAbstractItemView::EnsureVisible);
    FMain.activateWindow();
    grid->setFocus();
    break;
  }
  case TFindResult::RanOut:
    // Collapsing the pane's selection on the way may have taken the user
    // into the main window: the restart button is here.
    activateWindow();
    SetAreaEnabled(false);
    Button(QStringLiteral("BtnEnd"))->setFocus();
    break;
  }
}

void FindWindow::RefillHistory(QComboBox* box, const QStringList& history) {
  const QString text = box->currentText();
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(history);
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

void FindWindow::SetAreaEnabled(bool on) {
  for (QComboBox* box : {FKensakuMoji, FOkikaeMoji}) {
    box->setEnabled(on);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : kOffBase);
    pal.setColor(QPalette::Text, on ? QColor(Qt::black) : kOffText);
    box->setPalette(pal);
  }
  for (const char* name : {"BtnSento", "BtnTugi", "BtnOkikae"})
    Button(QString::fromLatin1(name))->setEnabled(on);
  Button(QStringLiteral("BtnEnd"))->setEnabled(!on);
}

// The widget an Alt+letter of this window stands for: a button, or the box a
// label names. Null when the letter is none of this window's.
QWidget* FindWindow::AccessKeyTarget(const QKeyEvent* key) const {
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
    return nullptr;
  const int k = key->key();
  for (QPushButton* button : FButtons) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (!mnemonic.isEmpty() && mnemonic[0].key() == k)
      return button;
  }
  for (const QLabel* label : findChildren<QLabel*>()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
    if (label->buddy() && !mnemonic.isEmpty() && mnemonic[0].key() == k)
      return label->buddy();
  }
  return nullptr;
}

// The main window's shortcuts work in this tool window too (Qt lends a tool
// window its parent's window shortcuts), and its menu bar's Alt+F and Alt+E
// would then open ファイル or 編集 over this window. This window's own keys
// are therefore taken before the shortcuts see them: F1, Enter, and the
// Alt+letters of its buttons and boxes, also while these are disabled. They
// are taken before the focused control sees them too: a line edit would type
// the letter of an Alt+letter.
bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) ||
      !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool press = event->type() == QEvent::KeyPress;
  if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
    if (press)
      FMain.ShowHelp(kHelpFind);
    event->accept();
    return true;
  }
  if (QWidget* target = AccessKeyTarget(key)) {
    if (press && target->isEnabled()) {
      if (auto* button = qobject_cast<QPushButton*>(target))
        button->click();
      else
        target->setFocus(Qt::ShortcutFocusReason);
    }
    event->accept();
    return true;
  }
  if (!press && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Left to the focused control: a button presses itself, the search box
    // searches.
    event->accept();
    return true;
  }
  return false;
}

void FindWindow::closeEvent(QCloseEvent* event) {
  // The main window closes this one when it ends, shown or not.
  if (isVisible() && Offset() != FOpenedOffset) {
    const QPoint offset = Offset();
    FLL = offset.x();
    FTT = offset.y();
    std::unique_ptr<SettingsStore> store = FOpenSettings();
    const QString fa = QString::fromLatin1(kSectionMain);
    store->WriteInteger(fa, kKeyLeft, FLL);
    store->WriteInteger(fa, kKeyTop, FTT);
    store->Sync();
  }
  event->accept(); // hidden; the main window destroys it at the end
}

} // namespace quorvin
