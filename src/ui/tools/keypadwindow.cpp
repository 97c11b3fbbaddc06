#include "ui/tools/keypadwindow.h"

#include "core/tape/taxkeys.h"

#include "core/settings/settingsstore.h"
#include "core/tape/tapecontroller.h"
#include "ui/common/mainhost.h"
#include "ui/common/tableactions.h"
#include "ui/help/helpcontext.h"
#include "ui/icons/actionicons.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvin {

namespace {

constexpr int kDesignWidth = 250; // client area
constexpr int kDesignHeight = 184;
constexpr int kMinWidth = 192;
constexpr int kMinHeight = 196;

const QString kNotOnCalcCell = QStringLiteral("本体の電卓列のセルを１つ選択してください。");
const QString kNumLockHint =
    QStringLiteral("NumLock キー|青は、NumLock がオンで、\r\nテンキーが使える。赤はＮＧ。\r\n");
const QString kNumLockUnknownHint =
    QStringLiteral("NumLock キー|この環境では NumLock の状態を読み取れない。\r\n");

// What a key hands over when it is clicked.
enum class TKeyKind { Text, Tag, Sign, AC, C, Close, Help };

struct TKeyDef {
  const char* Name;
  const char16_t* Caption;
  int Col, Row, ColSpan, RowSpan;
  TKeyKind Kind;
  int Tag;              // the tag of a command key; the key text of a text key is its caption
  const char* HintFrom; // the main window's action whose hint the key shows
  const char16_t* Hint;
};

// Columns 0-3 the function keys, 4 a gap, 5-8 the number pad.
const TKeyDef kKeyDefs[] = {
    {"Bpcent", u"％", 0, 0, 1, 1, TKeyKind::Tag, 40, "ActPC", nullptr},
    {"B_00", u"00", 1, 0, 1, 1, TKeyKind::Tag, 100, "Act00", nullptr},
    {"B_000", u"000", 2, 0, 1, 1, TKeyKind::Tag, 1000, "Act000", nullptr},
    {"BAC", u"AC", 3, 0, 1, 1, TKeyKind::AC, 0, "ActAC", nullptr},
    {"Bwaru", u"÷", 6, 0, 1, 1, TKeyKind::Text, 0, nullptr, u"／  は電卓列では ÷"},
    {"Bkakeru", u"×", 7, 0, 1, 1, TKeyKind::Text, 0, nullptr, u"＊ は電卓列では ×"},
    {"Bhiku", u"－", 8, 0, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_EqPcent", u"=%", 0, 1, 1, 1, TKeyKind::Tag, 21, "ActEqPC", nullptr},
    {"Bsqrt", u"√", 1, 1, 1, 1, TKeyKind::Tag, 22, "ActSqrt", nullptr},
    {"BMminus", u"M-", 2, 1, 1, 1, TKeyKind::Tag, 29, "ActMminus", nullptr},
    {"B_7", u"７", 5, 1, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_8", u"８", 6, 1, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_9", u"９", 7, 1, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"Btasu", u"＋", 8, 1, 1, 2, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_PlusMinus", u"+-", 0, 2, 1, 1, TKeyKind::Sign, 0, "ActSign", nullptr},
    {"B_MC", u"MC", 1, 2, 1, 1, TKeyKind::Tag, 27, "ActMC", nullptr},
    {"BMplus", u"M+", 2, 2, 1, 1, TKeyKind::Tag, 28, "ActMplus", nullptr},
    {"BC", u"Ｃ", 3, 2, 1, 2, TKeyKind::C, 0, "ActC", nullptr},
    {"B_4", u"４", 5, 2, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_5", u"５", 6, 2, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_6", u"６", 7, 2, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"BTaxIn", u"税込", 3, 1, 1, 1, TKeyKind::Tag, kTagTaxIn, "ActTaxIn", nullptr},
    {"BTaxOut", u"税抜", 0, 3, 1, 1, TKeyKind::Tag, kTagTaxOut, "ActTaxOut", nullptr},
    {"B_MW", u"MW", 1, 3, 1, 1, TKeyKind::Tag, 26, "ActMW", nullptr},
    {"BMR", u"MR", 2, 3, 1, 1, TKeyKind::Tag, 30, "ActMR", nullptr},
    {"B_1", u"1", 5, 3, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_2", u"２", 6, 3, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"B_3", u"３", 7, 3, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"Bequal", u"＝", 8, 3, 1, 2, TKeyKind::Text, 0, nullptr, u"Enter は電卓列では ＝"},
    {"BClose", u"閉じる", 0, 4, 2, 1, TKeyKind::Close, 0, nullptr, nullptr},
    {"Bhelp", u"", 2, 4, 1, 1, TKeyKind::Help, 0, nullptr, u"ソフト電卓キーの解説ページへ"},
    {"B_0", u"０", 5, 4, 2, 1, TKeyKind::Text, 0, nullptr, nullptr},
    {"Bshosuten", u"．", 7, 4, 1, 1, TKeyKind::Text, 0, nullptr, nullptr},
};

// Shares of the grid panel in percent: column 4 is the gap between the
// function keys and the number pad.
constexpr int kColShares[9] = {12, 12, 12, 12, 4, 12, 12, 12, 12};
constexpr int kRowShares[5] = {24, 19, 19, 19, 19};

// Edges of the cells: edge i is where cell i starts, the last one the extent.
template <size_t N> std::array<int, N + 1> Edges(const int (&shares)[N], int extent) {
  std::array<int, N + 1> edges{};
  int sum = 0;
  for (size_t i = 0; i < N; ++i) {
    edges[i] = static_cast<int>(std::lround(extent * sum / 100.0));
    sum += shares[i];
  }
  edges[N] = extent;
  return edges;
}

// The key text a caption hands over: full-width digits and the point as the
// keyboard types them, the operators and "＝" as they are.
QChar KeyTextOf(const QString& caption) {
  const QChar c = caption.at(0);
  if (c >= u'０' && c <= u'９')
    return QChar(u'0' + (c.unicode() - u'０'));
  if (c == u'．')
    return u'.';
  return c;
}

// The Num Lock mark: a lamp in the state's colour with "Num" on it.
class NumLockMark : public QLabel {
public:
  explicit NumLockMark(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setText(QStringLiteral("Num"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    SetState(TNumLock::Unknown); // until the main window tells
  }
  void SetState(TNumLock state) {
    // The main window reports the state several times a second.
    if (FShown && state == FState)
      return;
    FShown = true;
    FState = state;
    // Where the session does not tell the state, a red mark would claim
    // "off": a grey one says nothing and its hint says why.
    const QColor colour = state == TNumLock::On    ? QColor(0, 64, 224)
                          : state == TNumLock::Off ? QColor(208, 32, 32)
                                                   : QColor(150, 150, 150);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setToolTip(HintToolTip(state == TNumLock::Unknown ? kNumLockUnknownHint : kNumLockHint));
  }

private:
  bool FShown = false;
  TNumLock FState = TNumLock::Unknown;
};

} // namespace

KeypadWindow::KeypadWindow(TKeypadParts parts)
    : QWidget(nullptr), FParts(std::move(parts)),
      FMessages(this, [this](int context) { FParts.Host.ShowHelp(THelpContext{context}); }) {
  setObjectName(QStringLiteral("fKeys"));
  setWindowTitle(QStringLiteral("ソフト電卓キー"));
  if (FParts.ShowMsg)
    FMessages.SetOverride(FParts.ShowMsg);
  // Shown at start-up or by Ctrl+K, the keypad leaves the keyboard where
  // the user types; a click into it on purpose still makes it active.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(kMinWidth, kMinHeight);

  FGPanel = new QWidget(this);
  FGPanel->setObjectName(QStringLiteral("GPanel"));
  for (const TKeyDef& def : kKeyDefs) {
    auto* key = new QPushButton(QString::fromUtf16(def.Caption), FGPanel);
    key->setObjectName(QString::fromLatin1(def.Name));
    // The keys take no focus, so the window sees every key of the keyboard
    // and a click leaves no focus frame behind.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    if (def.HintFrom) {
      key->setToolTip(FParts.Host.CommandToolTip(QString::fromLatin1(def.HintFrom)));
    } else if (def.Hint) {
      key->setToolTip(HintToolTip(QString::fromUtf16(def.Hint)));
    }
    connect(key, &QPushButton::clicked, this, [this, def] { KeyClicked(def.Name); });
    FKeys.insert(key->objectName(), key);
  }
  FKeys["Bhelp"]->setIcon(ActionIcon(QStringLiteral("ActHelp")));
  for (const char* red : {"BAC", "BC"}) {
    QPalette pal = FKeys[red]->palette();
    pal.setColor(QPalette::ButtonText, QColor(176, 0, 0));
    FKeys[red]->setPalette(pal);
  }
  FNumPanel = new NumLockMark(FGPanel);
  FNumPanel->setObjectName(QStringLiteral("NumPanel"));

  FStsBar = new QStatusBar(this);
  FStsBar->setObjectName(QStringLiteral("StsBar"));
  FKidoJiDasu = new QCheckBox(QStringLiteral("起動時出す"), FStsBar);
  FKidoJiDasu->setObjectName(QStringLiteral("KidoJiDasu"));
  FKidoJiDasu->setToolTip(QStringLiteral("「ツール」メニューでも出せる"));
  FKidoJiDasu->setFocusPolicy(Qt::NoFocus);
  FStsBar->addWidget(FKidoJiDasu);

  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  FLL = store->Read(keys::KeypadLeft, FParts.Host.Anchor().width());
  FTT = store->Read(keys::KeypadTop);
  resize(store->Read(keys::KeypadWidth, kDesignWidth),
         store->Read(keys::KeypadHeight, kDesignHeight));
  FKidoJiDasu->setChecked(store->Read(keys::KeypadAtStart));
  PlaceKeys();

  // F1 does what the help key does.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { FParts.Host.ShowHelp(THelpContext::Keypad); });
}

KeypadWindow::~KeypadWindow() = default;

void KeypadWindow::ShowKeypad() {
  if (!isVisible()) {
    PlaceAtOffset(this, &FParts.Host.Anchor(), QPoint(FLL, FTT));
    show();
  }
  raise();
}

bool KeypadWindow::ShowAtStart() const {
  return FKidoJiDasu->isChecked();
}

void KeypadWindow::NumMark(TNumLock state) {
  static_cast<NumLockMark*>(FNumPanel)->SetState(state);
}

void KeypadWindow::WriteSettings() {
  if (isVisible())
    close(); // the offsets are taken as it hides
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  store->Write(keys::KeypadTop, FTT);
  store->Write(keys::KeypadLeft, FLL);
  store->Write(keys::KeypadHeight, height());
  store->Write(keys::KeypadWidth, width());
  store->Write(keys::KeypadAtStart, FKidoJiDasu->isChecked());
  store->Sync();
}

int KeypadWindow::KeyFontSize(int width, int height, int dpi, int tenths) {
  if (dpi <= 0)
    dpi = 96;
  const long byHeight = std::lround(height * tenths / 166.0);
  const long byWidth = std::lround(width * tenths / 250.0);
  return static_cast<int>(std::min(byHeight, byWidth) * 120 / dpi);
}

bool KeypadWindow::CanSendKey() {
  if (FParts.Ctrl.IsEnabled(TTapeAction::KeypadKey))
    return true;
  FMessages.ShowMsg({TMsgKind::mkInformation, kNotOnCalcCell, HelpNumber(THelpContext::Keypad),
                     mbOK | mbHelp, TMsgPlace::Centre});
  return false;
}

void KeypadWindow::KeyClicked(const char* name) {
  const auto def = std::find_if(std::begin(kKeyDefs), std::end(kKeyDefs),
                                [name](const TKeyDef& d) { return qstrcmp(d.Name, name) == 0; });
  switch (def->Kind) {
  case TKeyKind::Text:
    if (CanSendKey())
      FParts.Host.SoftKey(KeyTextOf(QString::fromUtf16(def->Caption)));
    break;
  case TKeyKind::Tag:
    if (CanSendKey())
      FParts.Host.CommandKey(def->Tag);
    break;
  case TKeyKind::Sign:
    if (CanSendKey())
      FParts.Host.RunCommand(QStringLiteral("ActSign"));
    break;
  case TKeyKind::AC: FParts.Host.RunCommand(QStringLiteral("ActAC")); break;
  case TKeyKind::C: FParts.Host.RunCommand(QStringLiteral("ActC")); break;
  case TKeyKind::Close: close(); break;
  case TKeyKind::Help: FParts.Host.ShowHelp(THelpContext::Keypad); break;
  }
}

void KeypadWindow::PlaceKeys() {
  const int barHeight = FStsBar->sizeHint().height();
  FStsBar->setGeometry(0, height() - barHeight, width(), barHeight);
  FGPanel->setGeometry(0, 0, width(), std::max(height() - barHeight, 0));

  const auto xs = Edges(kColShares, FGPanel->width());
  const auto ys = Edges(kRowShares, FGPanel->height());
  auto cell = [&](int col, int row, int colSpan, int rowSpan) {
    return QRect(QPoint(xs[col], ys[row]), QPoint(xs[col + colSpan] - 1, ys[row + rowSpan] - 1));
  };
  const int dpi = logicalDpiY();
  const int size = std::max(KeyFontSize(FGPanel->width(), FGPanel->height(), dpi, 10), 1);
  const int smallSize = std::max(KeyFontSize(FGPanel->width(), FGPanel->height(), dpi, 8), 1);
  for (const TKeyDef& def : kKeyDefs) {
    QAbstractButton* key = FKeys.value(QString::fromLatin1(def.Name));
    key->setGeometry(cell(def.Col, def.Row, def.ColSpan, def.RowSpan));
    QFont f = key->font();
    const bool small = def.Tag == 100 || def.Tag == 1000;
    f.setPointSize(small ? smallSize : size);
    key->setFont(f);
  }
  FNumPanel->setGeometry(cell(5, 0, 1, 1).adjusted(2, 2, -2, -2));
  // "Num" fits its mark, which is narrower than the text keys' captions.
  QFont markFont = FNumPanel->font();
  markFont.setPixelSize(
      std::max(std::min(FNumPanel->height() / 2, FNumPanel->width() * 10 / 23), 6));
  FNumPanel->setFont(markFont);
  QAbstractButton* help = FKeys["Bhelp"];
  const int side = std::max(std::min(help->width(), help->height()) - 10, 8);
  help->setIconSize(QSize(side, side));
}

void KeypadWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() != 1) {
    QWidget::keyPressEvent(event);
    return;
  }
  const QChar c = text.at(0);
  if (c == u'%') {
    FParts.Host.CommandKey(40);
    return;
  }
  static const QString typed = QStringLiteral("*+-./=");
  static const QString handed = QStringLiteral("×＋－.÷＝");
  const qsizetype at = typed.indexOf(c);
  if (at >= 0)
    FParts.Host.SoftKey(handed.at(at));
  else if (c >= u'0' && c <= u'9')
    FParts.Host.SoftKey(c);
  else
    QWidget::keyPressEvent(event);
}

void KeypadWindow::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats its presses; it is released once.
  if (event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: FParts.Host.SoftKey(u'＝'); return;
  case Qt::Key_Escape: close(); return;
  case Qt::Key_Delete: FParts.Host.RunCommand(QStringLiteral("ActC")); return;
  case Qt::Key_Period:
  case Qt::Key_Comma:
    // The numeric keypad's decimal key, whatever it types in this layout.
    // Where it typed "." the point has been handed already; the entry
    // takes one point per number.
    if (event->modifiers() & Qt::KeypadModifier) {
      FParts.Host.SoftKey(u'.');
      return;
    }
    break;
  default: break;
  }
  QWidget::keyReleaseEvent(event);
}

void KeypadWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceKeys();
}

void KeypadWindow::closeEvent(QCloseEvent* event) {
  const QPoint offset = OffsetFrom(this, &FParts.Host.Anchor());
  FLL = offset.x();
  FTT = offset.y();
  event->accept(); // hidden, kept until the program ends
}

} // namespace quorvin
