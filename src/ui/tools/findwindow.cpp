#include "ui/tools/findwindow.h"

#include "core/settings/settingsstore.h"
#include "ui/common/mainhost.h"
#include "ui/common/qtmessages.h"
#include "ui/help/helpcontext.h"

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

// The boxes while the search area is off after a search ran out.
const QColor kOffBase(0xC0, 0xC0, 0xC0);
const QColor kOffText(Qt::gray);

struct TButtonText {
  const char* Name;
  QString Caption;
  QString Hint;
};

} // namespace

FindWindow::FindWindow(TFindParts parts)
    : QWidget(&parts.Host.Anchor(), Qt::Tool), FHost(parts.Host), FMemo(parts.Memo),
      FOpenSettings(std::move(parts.OpenSettings)) {
  setObjectName(QStringLiteral("TfFind"));
  setWindowTitle(kCaption);
  FFind = std::make_unique<FindReplace>(parts.Doc, FMemo);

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
          [this] { FHost.ShowHelp(THelpContext::Find); });

  // By default just right of the main window as it is now.
  std::unique_ptr<SettingsStore> store = FOpenSettings();
  FLL = store->Read(keys::FindLeft, FHost.Anchor().width());
  FTT = store->Read(keys::FindTop);
  // Keys go to whichever control has the focus: only the application sees
  // them all before they are handled.
  qApp->installEventFilter(this);
}

FindWindow::~FindWindow() = default;

void FindWindow::Open() {
  adjustSize();
  PlaceAtOffset(this, &FHost.Anchor(), QPoint(FLL, FTT));
  FOpenedOffset = Offset();

  FKensakuMoji->setEditText(FFind->OpeningSearchText(FMemo.HadFocusLast()));
  FOkikaeMoji->setEditText(QString());
  const QString family = FHost.TapeFont().family();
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
  return OffsetFrom(this, &FHost.Anchor());
}

void FindWindow::RunCommand(TCommand command) {
  FFind->FSearchText = FKensakuMoji->currentText();
  FFind->FReplaceText = FOkikaeMoji->currentText();
  FMemo.Hold();
  TFindResult result = TFindResult::Nothing;
  switch (command) {
  case TCommand::SearchFromStart: result = FFind->Search(true); break;
  case TCommand::SearchNext: result = FFind->Search(false); break;
  case TCommand::Replace: result = FFind->Replace(); break;
  }
  FMemo.Release();
  RefillHistory(FKensakuMoji, FFind->FSearchHistory);
  RefillHistory(FOkikaeMoji, FFind->FReplaceHistory);

  switch (result) {
  case TFindResult::Nothing:
  case TFindResult::InMemo: // the pane has selected and shown it itself
    break;
  case TFindResult::InCell: FHost.ShowCurrentCell(); break;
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
      FHost.ShowHelp(THelpContext::Find);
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
    store->Write(keys::FindLeft, FLL);
    store->Write(keys::FindTop, FTT);
    store->Sync();
  }
  event->accept(); // hidden; the main window destroys it at the end
}

} // namespace quorvin
