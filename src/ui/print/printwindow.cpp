/*
 * Runs the print window's three tabs in order: settings, a preview of the laid-out pages, then
 * printing. Leaving the settings tab lays the tape out into recorded page pictures (MakePages);
 * the preview replays them, and PrintStart sends them to the chosen printer or builds a PDF in
 * memory and writes it through ReplaceFile. Tab switches are vetoed and then re-applied by hand,
 * so a refusal leaves the user where they were. A real-size factor in thousandths scales the
 * preview. The window's offset, size and that factor are read at construction and written back by
 * WriteSettings.
 */
#include "ui/print/printwindow.h"

#include "core/platform/fileaccess.h"
#include "core/printing/printoutput.h"
#include "core/printing/printtexts.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "ui/common/mainhost.h"
#include "ui/common/screensize.h"
#include "ui/help/helpcontext.h"
#include "ui/render/pagepictures.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvin {

namespace {

// The name the PDF route goes by. FPrinterName equals it when output goes to the PDF writer, and
// PrintStart then asks for a file path instead of sending the pages to a printer.
const QString kPdfPrinter = QStringLiteral("PDF");
// The window's size when nothing is stored: its designed client area.
constexpr int kDesignWidth = 473;
constexpr int kDesignHeight = 464;
// The drop shadow's colour as the design gives it (0x00BBGGRR: 0x747474).
const QColor kShadowColour = QColor(0x74, 0x74, 0x74);

// A length in 0.1 mm as centimetres with one decimal.
QString Cm(int tenths) {
  // For example, 2100 tenths (an A4 width) gives "21.0" and 2970 gives "29.7".
  return QString::number(tenths / 100.0, 'f', 1);
}

// The keys the start-position and measured-width edits take: control
// characters, space, the punctuation from "!" to "." and the digits.
bool AllowedInLength(const QString& text) {
  // One character out of range rejects the whole text, so a key that produces several characters
  // passes only if all of them are allowed. A "/" (47) and any letter are refused.
  for (QChar c : text) {
    const ushort u = c.unicode();
    if (!((u >= 8 && u <= 46) || (u >= '0' && u <= '9')))
      return false;
  }
  return true;
}

// The print-start button's 32×32 icon is drawn here rather than loaded: paper going in, the
// printer's body, and paper coming out.
QPixmap PrinterPicture() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(9, 3, 14, 10);
  p.setBrush(QColor(0xB0, 0xB0, 0xB0));
  p.drawRoundedRect(3, 12, 26, 11, 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(8, 20, 16, 9);
  p.drawLine(11, 24, 21, 24);
  return pm;
}

} // namespace

// The preview's page: the current page replayed at the image's size, and
// the clicks that measure on it.
class PreviewImage : public QWidget {
public:
  // clicked receives the buttons held down and the press point in widget coordinates; PrintWindow
  // turns them into positions on the paper.
  PreviewImage(QWidget* parent, std::function<void(Qt::MouseButtons, QPoint)> clicked)
      : QWidget(parent), FClicked(std::move(clicked)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
  }
  // The page as last drawn, in device pixels.
  const QImage& Image() const { return FImage; }
  // Emptying FImage makes the next paint replay the new page. The widget keeps page as a pointer
  // into the window's FPages.
  void SetPage(const QPicture* page, const TPageSetup& setup) {
    FPage = page;
    FSetup = setup;
    FImage = QImage();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    // Drawn in the screen's own pixels, so that a scaled screen shows the
    // page as sharp as an unscaled one.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // For example, a 400×566 widget at ratio 1.5 needs a 600×849 image. A change in either size or
    // ratio forces a fresh replay.
    if (FImage.size() != pixels || FImage.devicePixelRatio() != dpr) {
      // Replayed once per page and size; scrolling repaints from the image.
      FImage = QImage(pixels, QImage::Format_RGB32);
      FImage.fill(Qt::white);
      // A null page or an empty widget leaves the image plain white.
      if (FPage && !pixels.isEmpty()) {
        QPainter p(&FImage);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        RenderPage(p, *FPage, FSetup, QRectF(0, 0, pixels.width(), pixels.height()));
      }
      // Tagging the ratio makes drawImage paint the image at the widget's logical size, 400×566 in
      // the example.
      FImage.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawImage(0, 0, FImage);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // buttons() holds every button down at the press. ImageMouseDown tests the left button first,
    // so a right press made while the left is held counts as a left click.
    FClicked(event->buttons(), event->position().toPoint());
  }

private:
  std::function<void(Qt::MouseButtons, QPoint)> FClicked;
  const QPicture* FPage = nullptr;
  TPageSetup FSetup;
  QImage FImage;
};

namespace {

// A panel of the settings tab whose heading folds it away.
QToolButton* AddCategory(QVBoxLayout* into, const QString& name, const QString& caption,
                         QWidget* body, bool collapsed) {
  // The heading is checked while its body is open, and a toggle flips the arrow and the body's
  // visibility together. The heading is returned so a caller can read and set that state; the
  // real-size panel's state is stored this way.
  auto* head = new QToolButton;
  head->setObjectName(name);
  head->setText(caption);
  head->setCheckable(true);
  head->setChecked(!collapsed);
  head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  head->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
  head->setAutoRaise(true);
  head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont f = head->font();
  f.setBold(true);
  head->setFont(f);
  // The starting state is set before the connection is made, so it needs no toggle signal.
  body->setVisible(!collapsed);
  QObject::connect(head, &QToolButton::toggled, body, [head, body](bool open) {
    head->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    body->setVisible(open);
  });
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  into->addWidget(head);
  into->addWidget(line);
  into->addWidget(body);
  return head;
}

// Word wrap lets a long note fold inside its panel rather than widen the window.
QLabel* Note(const QString& text) {
  auto* l = new QLabel(text);
  l->setWordWrap(true);
  return l;
}

} // namespace

// Builds the three tabs and the status bar, wires the tab veto, Esc and F1, then reads settings
// and picks a printer. The window has no parent widget and is placed by offset from the main
// window.
PrintWindow::PrintWindow(TPrintParts parts)
    : QWidget(nullptr), FParts(std::move(parts)),
      FMessages(this, [this](int ctx) { FParts.Host.ShowHelp(THelpContext{ctx}); }) {
  setObjectName(QStringLiteral("TfPrint"));
  setWindowTitle(QStringLiteral("印刷"));
  FMessages.SetPrintWindow(this);
  if (FParts.ShowMsg)
    FMessages.SetOverride(FParts.ShowMsg);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPageCtrl = new QTabWidget(this);
  FPageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  FPageCtrl->addTab(BuildSettingsTab(), QStringLiteral("印刷の設定"));
  FPageCtrl->addTab(BuildPreviewTab(), QStringLiteral("印刷のプレビュー"));
  FPageCtrl->addTab(BuildPrintTab(), QStringLiteral("印刷の実行"));
  layout->addWidget(FPageCtrl, 1);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  BuildStatusBar(bar);
  layout->addWidget(bar);

  connect(FPageCtrl, &QTabWidget::currentChanged, this, [this](int to) {
    // Guards against the handler's own setCurrentIndex calls, each of which raises currentChanged
    // again.
    if (FRevertingTab)
      return;
    // The tab widget has already switched: back to where the user was before
    // anything can be shown (a refusal's message box runs the event loop),
    // and on to the new tab only once the change is allowed.
    FRevertingTab = true;
    FPageCtrl->setCurrentIndex(FCurTab);
    FRevertingTab = false;
    // TabChanging may lay the pages out. When it refuses, the tab stays at FCurTab and TabChanged
    // is not run.
    if (!TabChanging(to))
      return;
    FRevertingTab = true;
    FPageCtrl->setCurrentIndex(to);
    FRevertingTab = false;
    // FCurTab changes only once the switch is accepted, so it names the tab actually shown.
    FCurTab = to;
    TabChanged(to);
  });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc closes the window the way the close button does; closeEvent then records its offset.
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  // F1 on any tab, as the help button.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { FParts.Host.ShowHelp(THelpContext::Print); });

  // ReadSettings runs only now, after the tabs are built, because it sets the checked state of
  // FCatPSonota.
  ReadSettings();
  ChooseFirstPrinter();
}

PrintWindow::~PrintWindow() = default;

// ---- Building ------------------------------------------------------------------------

QWidget* PrintWindow::BuildSettingsTab() {
  // Four folding panels in one scroll area: content, position and size, printer and paper, and the
  // real-size correction. Only the last starts collapsed.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabInp"));
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget;
  auto* v = new QVBoxLayout(inner);
  v->setContentsMargins(8, 6, 8, 6);

  // What goes on the paper.
  auto* content = new QWidget;
  auto* cg = new QGridLayout(content);
  cg->setContentsMargins(16, 2, 4, 6);
  FBoxAddTitle = new QCheckBox(QStringLiteral("加筆(&A) "));
  FBoxAddTitle->setObjectName(QStringLiteral("BoxAddTitle"));
  FBoxAddTitle->setToolTip(QStringLiteral("メモ等に書換え可"));
  FEdTitle = new QLineEdit;
  FEdTitle->setObjectName(QStringLiteral("EdTitle"));
  FEdTitle->setEnabled(false);
  // The title edit can be used only while its box is ticked.
  connect(FBoxAddTitle, &QCheckBox::toggled, FEdTitle, &QWidget::setEnabled);
  FBoxAddMemoH = new QCheckBox(QStringLiteral("上メモ(&C)"));
  FBoxAddMemoH->setObjectName(QStringLiteral("BoxAddMemoH"));
  // ShowPrint ticks this box and the commands box again each time the window is shown.
  FBoxAddMemoH->setChecked(true);
  FBoxAddNNN = new QCheckBox(QStringLiteral("行番号(&D)"));
  FBoxAddNNN->setObjectName(QStringLiteral("BoxAddNNN"));
  FBoxAddNNN->setToolTip(QStringLiteral("左端の連番"));
  FBoxAddMeiRei = new QCheckBox(QStringLiteral("命令(&E)"));
  FBoxAddMeiRei->setObjectName(QStringLiteral("BoxAddMeiRei"));
  FBoxAddMeiRei->setToolTip(QStringLiteral("＋や＝など"));
  FBoxAddMeiRei->setChecked(true);
  cg->addWidget(FBoxAddTitle, 0, 0);
  cg->addWidget(FEdTitle, 0, 1, 1, 3);
  cg->addWidget(FBoxAddMemoH, 1, 0);
  cg->addWidget(FBoxAddNNN, 2, 0);
  cg->addWidget(new QLabel(QStringLiteral("■左メモ")), 2, 1);
  cg->addWidget(FBoxAddMeiRei, 2, 2);
  cg->addWidget(new QLabel(QStringLiteral("■数値")), 2, 3);
  cg->addWidget(new QLabel(QStringLiteral("■右メモ")), 2, 4);
  cg->addWidget(Note(QStringLiteral("※　チェック付は印刷。無いものは、上または左に詰めて印刷。")),
                3, 0, 1, 5);
  AddCategory(v, QStringLiteral("CatPNaiyou"), QStringLiteral("印刷内容"), content, false);

  // Where printing starts and how large.
  auto* place = new QWidget;
  auto* pg = new QHBoxLayout(place);
  pg->setContentsMargins(16, 2, 4, 6);
  auto* start = new QGroupBox(QStringLiteral(" 印刷開始位置 "));
  auto* sg = new QGridLayout(start);
  // Both start edits begin at 2.5 cm. Keys are filtered in eventFilter, and with no context menu
  // there is no paste by mouse either.
  auto makeLength = [this, sg](const char* name, const QString& caption, int row) {
    auto* ed = new QLineEdit(QStringLiteral("2.5"));
    ed->setObjectName(QString::fromLatin1(name));
    ed->setMaximumWidth(60);
    ed->setContextMenuPolicy(Qt::NoContextMenu);
    ed->installEventFilter(this);
    auto* label = new QLabel(caption);
    label->setBuddy(ed);
    sg->addWidget(label, row, 0);
    sg->addWidget(ed, row, 1);
    sg->addWidget(new QLabel(QStringLiteral("cm")), row, 2);
    return ed;
  };
  FEdTop = makeLength("EdTop", QStringLiteral("上端から(&F) ："), 0);
  FEdLeft = makeLength("EdLeft", QStringLiteral("左端から(&G) ："), 1);
  pg->addWidget(start);
  auto* pitch = new QGridLayout;
  FGyoKan = new QSlider(Qt::Vertical);
  FGyoKan->setObjectName(QStringLiteral("GyoKan"));
  // The line pitch steps from 11 to 15; OptionsFromControls passes it on to the layout unchanged.
  FGyoKan->setRange(11, 15);
  FGyoKan->setValue(11);
  // Narrow at the top, wide at the bottom, as the end labels say.
  FGyoKan->setInvertedAppearance(true);
  FGyoKan->setTickPosition(QSlider::TicksRight);
  FGyoKan->setFixedHeight(60);
  auto* gyoLabel = new QLabel(QStringLiteral("行間(&I) ："));
  gyoLabel->setBuddy(FGyoKan);
  pitch->addWidget(gyoLabel, 0, 0, 2, 1);
  pitch->addWidget(FGyoKan, 0, 1, 2, 1);
  pitch->addWidget(new QLabel(QStringLiteral("狭く")), 0, 2, Qt::AlignTop);
  pitch->addWidget(new QLabel(QStringLiteral("広く")), 1, 2, Qt::AlignBottom);
  FKakudai = new QSpinBox;
  FKakudai->setObjectName(QStringLiteral("Kakudai"));
  // The scale is in percent, from 20 to 400 in steps of 5, starting at 100.
  FKakudai->setRange(20, 400);
  FKakudai->setSingleStep(5);
  FKakudai->setValue(100);
  auto* kakLabel = new QLabel(QStringLiteral("文字と行間の拡大/縮小(&J) ："));
  kakLabel->setBuddy(FKakudai);
  auto* kak = new QHBoxLayout;
  kak->addWidget(FKakudai);
  kak->addWidget(new QLabel(QStringLiteral("％")));
  kak->addStretch();
  auto* right = new QVBoxLayout;
  right->addLayout(pitch);
  right->addWidget(kakLabel);
  right->addLayout(kak);
  right->addWidget(Note(QStringLiteral("フォントは、本体のフォントを使用")));
  pg->addLayout(right);
  AddCategory(v, QStringLiteral("CatPIchi"), QStringLiteral("印刷の位置と大きさ"), place, false);

  // The printer and its paper.
  auto* printer = new QWidget;
  auto* prl = new QVBoxLayout(printer);
  prl->setContentsMargins(16, 2, 4, 6);
  FLbPrinterName = new QLabel;
  FLbPrinterName->setObjectName(QStringLiteral("LbPrinterName"));
  FLbPaper = new QLabel;
  FLbPaper->setObjectName(QStringLiteral("LbPaper"));
  auto* setUp = new QPushButton(QStringLiteral("プリンタの設定(&L)..."));
  setUp->setObjectName(QStringLiteral("BtnPrinterSetUp"));
  // PrinterSetUp reads the printer info again afterwards, so both labels follow what the dialog
  // chose.
  connect(setUp, &QPushButton::clicked, this, &PrintWindow::PrinterSetUp);
  prl->addWidget(FLbPrinterName);
  prl->addWidget(FLbPaper);
  auto* setUpRow = new QHBoxLayout;
  setUpRow->addWidget(setUp);
  setUpRow->addStretch();
  prl->addLayout(setUpRow);
  AddCategory(v, QStringLiteral("CatPPrinter"), QStringLiteral("使用するプリンタと用紙"), printer,
              false);

  // The real-size correction.
  FSonotaBody = new QWidget;
  auto* sl = new QGridLayout(FSonotaBody);
  sl->setContentsMargins(16, 2, 4, 6);
  sl->addWidget(
      Note(QStringLiteral("※　印刷プレビューの実物大表示で、用紙の大きさが著しく違う場合に実施。")),
      0, 0, 1, 3);
  FEdYousiHaba = new QLineEdit;
  FEdYousiHaba->setObjectName(QStringLiteral("EdYousiHaba"));
  FEdYousiHaba->setMaximumWidth(60);
  FEdYousiHaba->setContextMenuPolicy(Qt::NoContextMenu);
  // Uses the same key filter as the start edits. ReadPrinterInfo fills it with the paper's width,
  // and Hosei puts that width back after every attempt.
  FEdYousiHaba->installEventFilter(this);
  auto* step1 = new QLabel(QStringLiteral("１．モニタ上の用紙の横幅を、定規で測って入力(&Q) ："));
  step1->setBuddy(FEdYousiHaba);
  step1->setWordWrap(true);
  sl->addWidget(step1, 1, 0);
  sl->addWidget(FEdYousiHaba, 1, 1);
  sl->addWidget(new QLabel(QStringLiteral("ｃｍ")), 1, 2);
  FBtnHosei = new QPushButton(QStringLiteral("実物大表示の補正を実行(&R)..."));
  FBtnHosei->setObjectName(QStringLiteral("BtnHosei"));
  connect(FBtnHosei, &QPushButton::clicked, this, &PrintWindow::Hosei);
  auto* step2 = new QHBoxLayout;
  step2->addWidget(new QLabel(QStringLiteral("２．")));
  step2->addWidget(FBtnHosei);
  step2->addStretch();
  sl->addLayout(step2, 2, 0, 1, 3);
  auto* muHosei = new QPushButton(QStringLiteral("無補正に戻す(&S)..."));
  muHosei->setObjectName(QStringLiteral("BtnMuHosei"));
  connect(muHosei, &QPushButton::clicked, this, &PrintWindow::MuHosei);
  auto* step3 = new QHBoxLayout;
  step3->addStretch();
  step3->addWidget(muHosei);
  sl->addLayout(step3, 3, 0, 1, 3);
  // The heading is kept so that ReadSettings and WriteSettings can store whether this panel is
  // open.
  FCatPSonota = AddCategory(v, QStringLiteral("CatPSonota"), QStringLiteral("実物大表示の調節"),
                            FSonotaBody, true);
  // The stretch keeps folded panels at the top instead of spreading them out.
  v->addStretch();

  scroll->setWidget(inner);
  auto* pl = new QVBoxLayout(page);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(scroll);
  return page;
}

QWidget* PrintWindow::BuildPreviewTab() {
  // A tool bar with three scale modes and four page buttons sits over a scroll area. Its canvas
  // holds a drop shadow, a frame and the page image.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabPrv"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* tools = new QToolBar;
  tools->setObjectName(QStringLiteral("ToolBar1"));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto makeButton = [tools](const char* name, const QString& caption, const QString& hint) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    tools->addWidget(b);
    return b;
  };
  FPageRealBtn = makeButton("PageRealBtn", QStringLiteral("実物大表示"),
                            QStringLiteral("実物の用紙と同じ大きさ"));
  FPageWidthBtn = makeButton("PageWidthBtn", QStringLiteral("幅合せ表示"),
                             QStringLiteral("表示域の横幅に合わせる"));
  FPageWholeBtn = makeButton("PageWholeBtn", QStringLiteral("1枚毎表示"),
                             QStringLiteral("表示域に合わせて１頁を表示"));
  // QButtonGroup is exclusive by default, so exactly one mode stays checked; ApplyScaleMode reads
  // which one.
  auto* modes = new QButtonGroup(this);
  for (QToolButton* b : {FPageRealBtn, FPageWidthBtn, FPageWholeBtn}) {
    b->setCheckable(true);
    modes->addButton(b);
  }
  FPageRealBtn->setChecked(true);
  connect(FPageRealBtn, &QToolButton::clicked, this, &PrintWindow::PageReal);
  connect(FPageWidthBtn, &QToolButton::clicked, this, &PrintWindow::PageWidth);
  connect(FPageWholeBtn, &QToolButton::clicked, this, &PrintWindow::PageWhole);
  tools->addSeparator();
  FBtnP1 = makeButton("BtnP1", QStringLiteral("先頭頁"), QString());
  FBtnPNext = makeButton("BtnPNext", QStringLiteral("次頁"), QString());
  FBtnPBef = makeButton("BtnPBef", QStringLiteral("前頁"), QString());
  FBtnPLast = makeButton("BtnPLast", QStringLiteral("最終頁"), QString());
  // Each page button also checks its own bound, so a click past either end does nothing even if
  // the button is still enabled.
  connect(FBtnP1, &QToolButton::clicked, this, [this] {
    if (FPageNumber >= 2)
      GoToPage(1);
  });
  connect(FBtnPBef, &QToolButton::clicked, this, [this] {
    if (FPageNumber >= 2)
      GoToPage(FPageNumber - 1);
  });
  connect(FBtnPNext, &QToolButton::clicked, this, [this] {
    if (FPageNumber < FPageCount)
      GoToPage(FPageNumber + 1);
  });
  connect(FBtnPLast, &QToolButton::clicked, this, [this] {
    if (FPageNumber < FPageCount)
      GoToPage(FPageCount);
  });
  v->addWidget(tools);

  FPrevBox = new QScrollArea;
  FPrevBox->setObjectName(QStringLiteral("PrevBox"));
  // Not resizable: the canvas keeps the size PlaceShadow gives it, and that size sets the scroll
  // range.
  FPrevBox->setWidgetResizable(false);
  FPrevBox->setBackgroundRole(QPalette::Mid);
  FPrevCanvas = new QWidget;
  // The shadow is the canvas's first child, and PlaceShadow lowers it again, so it lies under both
  // the frame and the image.
  FShape2 = new QWidget(FPrevCanvas);
  FShape2->setObjectName(QStringLiteral("Shape2"));
  FShape2->setAutoFillBackground(true);
  QPalette sp = FShape2->palette();
  sp.setColor(QPalette::Window, kShadowColour);
  FShape2->setPalette(sp);
  auto* frame = new QFrame(FPrevCanvas);
  frame->setObjectName(QStringLiteral("Shape1"));
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  QPalette fp = frame->palette();
  fp.setColor(QPalette::WindowText, Qt::black);
  frame->setPalette(fp);
  FShape1 = frame;
  // Clicks on the page go to ImageMouseDown for measuring.
  FImage1 = new PreviewImage(
      FPrevCanvas, [this](Qt::MouseButtons buttons, QPoint pos) { ImageMouseDown(buttons, pos); });
  FImage1->setObjectName(QStringLiteral("Image1"));
  FPrevBox->setWidget(FPrevCanvas);
  v->addWidget(FPrevBox, 1);
  return page;
}

QWidget* PrintWindow::BuildPrintTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabExe"));
  auto* outer = new QVBoxLayout(page);
  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(16, 12, 16, 12);

  auto* copies = new QHBoxLayout;
  auto* copiesLabel = new QLabel(QStringLiteral("部数(&A) ："));
  copiesLabel->setToolTip(QStringLiteral("コピー何部？"));
  FEdBusu = new QSpinBox;
  FEdBusu->setObjectName(QStringLiteral("EdBusu"));
  // 1 to 100 copies. PrintStart repeats the pages that many times itself, so the printer is never
  // asked for copies.
  FEdBusu->setRange(1, 100);
  FEdBusu->setValue(1);
  QFont bold = FEdBusu->font();
  bold.setBold(true);
  FEdBusu->setFont(bold);
  copiesLabel->setBuddy(FEdBusu);
  copies->addWidget(copiesLabel);
  copies->addWidget(FEdBusu);
  copies->addStretch();
  v->addLayout(copies);

  auto* range = new QGroupBox(QStringLiteral(" 印刷するページ "));
  auto* rv = new QVBoxLayout(range);
  FRBtnAll = new QRadioButton(QStringLiteral("すべてのページ(&C)"));
  FRBtnAll->setObjectName(QStringLiteral("RBtnAll"));
  FRBtnAll->setChecked(true);
  FRBtnRange = new QRadioButton(QStringLiteral("指定するページ(&D)"));
  FRBtnRange->setObjectName(QStringLiteral("RBtnRange"));
  // Checking one radio of the pair unchecks the other, so this single connection sees either
  // choice.
  connect(FRBtnAll, &QRadioButton::toggled, this, &PrintWindow::RangeClicked);
  rv->addWidget(FRBtnAll);
  rv->addWidget(FRBtnRange);
  FFromToPanel = new QWidget;
  FFromToPanel->setObjectName(QStringLiteral("FromToPanel"));
  auto* ft = new QHBoxLayout(FFromToPanel);
  ft->setContentsMargins(20, 0, 0, 0);
  FEdFromPage = new QSpinBox;
  FEdFromPage->setObjectName(QStringLiteral("EdFromPage"));
  FEdToPage = new QSpinBox;
  FEdToPage->setObjectName(QStringLiteral("EdToPage"));
  for (QSpinBox* s : {FEdFromPage, FEdToPage}) {
    // These limits only hold until EnterPrintTab sets each maximum to the page count.
    s->setRange(1, 100);
    s->setValue(1);
  }
  // Each label follows its spin edit and names its page.
  auto* fromLabel = new QLabel(QStringLiteral("ページ(&E) ～"));
  fromLabel->setBuddy(FEdFromPage);
  auto* toLabel = new QLabel(QStringLiteral("ページ(&F)"));
  toLabel->setBuddy(FEdToPage);
  ft->addWidget(FEdFromPage);
  ft->addWidget(fromLabel);
  ft->addWidget(FEdToPage);
  ft->addWidget(toLabel);
  ft->addStretch();
  // The range stays disabled until the range radio is chosen (RangeClicked).
  FFromToPanel->setEnabled(false);
  rv->addWidget(FFromToPanel);
  v->addWidget(range);

  auto* start = new QToolButton;
  start->setObjectName(QStringLiteral("BtnPrintStart"));
  start->setText(QStringLiteral("印刷スタート(&P)"));
  start->setIcon(PrinterPicture());
  start->setIconSize(QSize(32, 32));
  start->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  start->setMinimumWidth(140);
  connect(start, &QToolButton::clicked, this, &PrintWindow::PrintStart);
  auto* startRow = new QHBoxLayout;
  startRow->addStretch();
  startRow->addWidget(start);
  startRow->addStretch();
  v->addLayout(startRow);

  outer->addWidget(panel);
  outer->addStretch();
  return page;
}

// Two rows. The first holds the buttons and the page and measurement panels; the second holds the
// measurement panel only when FitStatusPanels moves it there.
void PrintWindow::BuildStatusBar(QWidget* bar) {
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto* h = new QHBoxLayout;
  h->setContentsMargins(8, 4, 4, 4);
  h->setSpacing(2);
  // The measurements go on a line of their own when the window is too
  // narrow for them beside the buttons.
  FStatusSecondRow = new QHBoxLayout;
  FStatusSecondRow->setContentsMargins(8, 0, 4, 4);
  rows->addLayout(h);
  rows->addLayout(FStatusSecondRow);
  FStatusRow = h;
  auto* close = new QPushButton(QStringLiteral("閉じる(&X)"));
  close->setObjectName(QStringLiteral("BtnClose"));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* help = new QPushButton(QStringLiteral("ヘルプ(&H)"));
  help->setObjectName(QStringLiteral("BtnHelp"));
  help->setToolTip(QStringLiteral("解説ページへ"));
  connect(help, &QPushButton::clicked, this, [this] { FParts.Host.ShowHelp(THelpContext::Print); });
  h->addWidget(close);
  h->addWidget(help);
  auto panel = [](const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setIndent(8);
    return l;
  };
  FPnlPage = panel("PnlPage");
  FPnlMeasure = panel("PnlMeasure");
  h->addWidget(FPnlPage);
  // The stretch of 1 gives the measurement panel the row's spare width.
  h->addWidget(FPnlMeasure, 1);
  // FStatusRow is already set at this point, so the first fit can place the panel.
  FitStatusPanels();
  bar->setToolTip(
      QStringLiteral("<b>プレビュー時の表示欄のポイント</b><br>第１欄 ： 現ページ／ページ総数<br>"
                     "第２欄 ： プレビュー域を、マウスで左クリックした位置、または、<br>"
                     "　　　　　左クリックと「右」クリックで指定する長方形の大きさ。"));
}

// ---- Settings ------------------------------------------------------------------------

void PrintWindow::ReadSettings() {
  // Missing values fall back to the design size, and width and height never go below 200.
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  FTT = store->Read(keys::PrintTop);
  FLL = store->Read(keys::PrintLeft);
  resize(std::max(store->Read(keys::PrintWidth, kDesignWidth), 200),
         std::max(store->Read(keys::PrintHeight, kDesignHeight), 200));
  FJitubutuBai = store->Read(keys::PrintRealSize);
  // Zero or a negative value means no correction: 1000 thousandths is a factor of 1.
  if (FJitubutuBai <= 0)
    FJitubutuBai = 1000;
  // The heading is checked while the panel is open, so the stored collapsed flag is inverted here
  // and again on writing.
  FCatPSonota->setChecked(!store->Read(keys::PrintPanelCollapsed));
}

void PrintWindow::WriteSettings() {
  // Closing first runs closeEvent, which puts the current offset into FLL and FTT before they are
  // written.
  if (isVisible())
    close(); // the offsets are taken as it hides
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  store->Write(keys::PrintTop, FTT);
  store->Write(keys::PrintLeft, FLL);
  store->Write(keys::PrintHeight, height());
  store->Write(keys::PrintWidth, width());
  store->Write(keys::PrintRealSize, FJitubutuBai);
  store->Write(keys::PrintPanelCollapsed, !FCatPSonota->isChecked());
  store->Sync();
}

// ---- Showing -------------------------------------------------------------------------

void PrintWindow::ShowPrint() {
  // State is reset only when the window was hidden. A call while it is shown just brings it
  // forward, keeping its tab and its pages.
  if (!isVisible()) {
    PlaceAtOffset(this, &FParts.Host.Anchor(), QPoint(FLL, FTT));
    ReadPrinterInfo();
    // FRevertingTab keeps the change handler quiet, so returning to the settings tab runs neither
    // TabChanging nor a layout.
    FRevertingTab = true;
    FPageCtrl->setCurrentIndex(TabInp);
    FRevertingTab = false;
    FCurTab = TabInp;
    UpdateStatusPanels();
    QFont titleFont = FEdTitle->font();
    titleFont.setFamily(FParts.Host.TapeFont().family());
    FEdTitle->setFont(titleFont);
    // The title is proposed again from the document's file name on every showing.
    FEdTitle->setText(ProposedTitle(FParts.Doc.FileName()));
    FBoxAddMemoH->setChecked(true);
    FBoxAddMeiRei->setChecked(true);
    // The window is shown before any error so that the message can sit at its corner.
    show();
    // With no printer at all, not even PDF, the settings tab is disabled and TabChanging refuses
    // every switch.
    if (FPrinterName.isEmpty()) {
      FPageCtrl->widget(TabInp)->setEnabled(false);
      ShowError(texts::ErrNoPrinter);
    } else {
      FPageCtrl->widget(TabInp)->setEnabled(true);
    }
  }
  raise();
  activateWindow();
}

void PrintWindow::closeEvent(QCloseEvent* event) {
  // The offset from the main window's anchor, such as (40, 30), is kept so ShowPrint can place the
  // window there again.
  const QPoint offset = OffsetFrom(this, &FParts.Host.Anchor());
  FLL = offset.x();
  FTT = offset.y();
  event->accept(); // hidden; the pages stay until the next layout
}

void PrintWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitStatusPanels();
  // Only the width and whole-page modes depend on the area's size; re-applying the mode keeps them
  // fitted as the window resizes.
  if (FCurTab == TabPrv)
    ApplyScaleMode();
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the three length edits are filtered, and returning true swallows the key.
  if (event->type() == QEvent::KeyPress &&
      (watched == FEdTop || watched == FEdLeft || watched == FEdYousiHaba)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Pasting could bring in any text, so it goes with the context menu;
    // the other Ctrl keys (select all, copy, undo) are commands, not typing.
    if (key->matches(QKeySequence::Paste))
      return true;
    // Ctrl keys pass on as edit commands; paste was already swallowed above.
    if (key->modifiers() & Qt::ControlModifier)
      return false;
    // Keys without text (arrows, Home, Delete) edit as usual.
    if (!key->text().isEmpty() && !AllowedInLength(key->text()))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void PrintWindow::ShowError(const QString& text) {
  // Every error of this window goes here, placed at the window's corner and linked to the print
  // help page.
  FMessages.ShowMsg(
      {TMsgKind::mkError, text, texts::kHelpPrint, mbOK | mbHelp, TMsgPlace::PrintWindowCorner});
}

// ---- The printer ---------------------------------------------------------------------

void PrintWindow::ChooseFirstPrinter() {
  // The system's default printer, else the first it lists, else the PDF
  // writer, which every machine has.
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty())
      info = all.first();
  }
  if (!info.isNull()) {
    // In HighResolution mode the printer reports its device resolution, which ReadPrinterInfo uses
    // to turn pixels into paper sizes.
    FPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (FPrinter->isValid()) {
      FPrinterName = info.printerName();
      return;
    }
  }
  FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  FPrinter->setOutputFormat(QPrinter::PdfFormat);
  FPrinter->setPageSize(QPageSize(QPageSize::A4));
  FPrinter->setPageOrientation(QPageLayout::Portrait);
  // Even the PDF writer can be invalid. FPrinterName then stays empty, which ShowPrint and
  // TabChanging treat as no printer.
  FPrinterName = FPrinter->isValid() ? kPdfPrinter : QString();
}

void PrintWindow::ReadPrinterInfo() {
  // Cleared first, so that without a printer the labels and the width edit stay empty.
  FLbPrinterName->clear();
  FLbPaper->clear();
  FEdYousiHaba->clear();
  if (!FPrinter || FPrinterName.isEmpty())
    return;
  FLbPrinterName->setText(QStringLiteral("プリンタ ： ") + FPrinterName);

  const QPageLayout layout = FPrinter->pageLayout();
  const QPageSize size = layout.pageSize();
  const bool landscape = layout.orientation() == QPageLayout::Landscape;
  // The paper as defined, short side as the width, in 0.1 mm.
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // For example, A4 is 210 × 297 mm, which gives 2100 and 2970.
  const int defWidth = static_cast<int>(std::lround(mm.width() * 10));
  const int defLength = static_cast<int>(std::lround(mm.height() * 10));
  // The length comes first, so A4 portrait reads "29.7cm × 21.0cm".
  FLbPaper->setText(QStringLiteral("用紙 ： ") + size.name() +
                    (landscape ? QStringLiteral(" 横") : QStringLiteral(" 縦 ")) +
                    QStringLiteral("（ ") + Cm(defLength) + QStringLiteral("cm × ") + Cm(defWidth) +
                    QStringLiteral("cm ）"));

  const int xres = FPrinter->resolution();
  // Both axes use the printer's one resolution value.
  const int yres = xres;
  const QRect paper = FPrinter->paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = FPrinter->pageRect(QPrinter::DevicePixel).toRect();
  // The paper and the printable area in device pixels, and the printable area's offset from the
  // paper's corner, go to PaperFromPrinter. FPaper's width and height are then in 0.1 mm for
  // layout and measuring.
  FPaper =
      PaperFromPrinter(paper.width(), paper.height(), printable.width(), printable.height(),
                       printable.left() - paper.left(), printable.top() - paper.top(), xres, yres);
  FEdYousiHaba->setText(Cm(FPaper.PaperWidth));
  // Height per width, for example 2970 / 2100 ≈ 1.414 for A4 portrait. The preview sizes its image
  // from this, and it is 1.0 when the width is zero.
  FViewHperW = FPaper.PaperWidth > 0 ? double(FPaper.PaperHeight) / FPaper.PaperWidth : 1.0;

  // The paper's width on this screen at true size, in the screen's device
  // pixels (a scaled screen has more of them than its geometry counts): the
  // width across as the paper lies, so that a landscape page is true to size
  // as well.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // 96 dpi is used when there is no screen to ask.
  double pxPerMm = 96 / 25.4;
  if (screen) {
    const double mmPerPx = ScreenMmPerDevicePixel(*screen);
    // When the screen's physical size is unknown (mmPerPx is not positive), its logical dpi times
    // its pixel ratio is used instead.
    pxPerMm = mmPerPx > 0 ? 1 / mmPerPx
                          : screen->logicalDotsPerInchX() * screen->devicePixelRatio() / 25.4;
  }
  // For example, at 96 dpi, 3.78 px/mm × 210 mm gives 793 after truncation.
  FRealWidth = static_cast<int>(pxPerMm * FPaper.PaperWidth / 10);
}

void PrintWindow::PrinterSetUp() {
  // With system printers, the print dialog can change both the printer and the output. Without
  // them, only the page setup dialog for the current printer is offered.
  const bool systemPrinters = !QPrinterInfo::availablePrinters().isEmpty();
  if (systemPrinters) {
    // The system's dialog chooses among its printers and the PDF file.
    QPrintDialog dlg(FPrinter.get(), this);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Page range and collation are this window's own controls, so the dialog does not offer them.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dlg.exec() != QDialog::Accepted)
      return;
    if (FPrinter->outputFormat() == QPrinter::PdfFormat) {
      FPrinterName = kPdfPrinter;
      // The file is asked for when printing starts.
      FPrinter->setOutputFileName(QString());
    } else {
      FPrinterName = FPrinter->printerName();
    }
    // Any copies set in the dialog are dropped; the copies spin box counts them and PrintStart
    // repeats the pages.
    FPrinter->setCopyCount(1);
  } else {
    QPageSetupDialog dlg(FPrinter.get(), this);
    if (dlg.exec() != QDialog::Accepted)
      return;
  }
  // Runs after either dialog, so the labels, FPaper and the real-size width follow the new paper.
  ReadPrinterInfo();
}

// ---- Tabs and the layout -------------------------------------------------------------

bool PrintWindow::TabChanging(int to) {
  // Without a printer no tab switch is allowed.
  if (FPrinterName.isEmpty())
    return false;
  // Only leaving the settings tab lays the pages out again. Moving between preview and print keeps
  // the pages and the page shown.
  if (FCurTab == TabInp && to != TabInp)
    return MakePages();
  return true;
}

void PrintWindow::TabChanged(int to) {
  // The buttons are first set for page 1. If a later page is still shown, they are set again to
  // match it.
  if (to == TabPrv) {
    ApplyScaleMode();
    ShowPreviewPage();
    FBtnP1->setEnabled(false);
    FBtnPBef->setEnabled(false);
    FBtnPLast->setEnabled(FPageCount > 1);
    FBtnPNext->setEnabled(FPageCount > 1);
    // The page shown stays; back from the print tab the buttons follow it.
    if (FPageNumber > 1) {
      FBtnP1->setEnabled(true);
      FBtnPBef->setEnabled(true);
      FBtnPNext->setEnabled(FPageNumber < FPageCount);
      FBtnPLast->setEnabled(FPageNumber < FPageCount);
    }
    // Each visit to the preview starts with no measurement; a right click does nothing until a
    // left click sets the corner.
    FMDx = 0;
    FMDy = 0;
    FWWP2.clear();
  } else if (to == TabExe) {
    EnterPrintTab();
  }
  UpdateStatusPanels();
}

TPrintOptions PrintWindow::OptionsFromControls() const {
  TPrintOptions o;
  o.AddTitle = FBoxAddTitle->isChecked();
  o.Title = FEdTitle->text();
  o.AddMemoH = FBoxAddMemoH->isChecked();
  o.AddNNN = FBoxAddNNN->isChecked();
  o.AddMeiRei = FBoxAddMeiRei->isChecked();
  // The start positions are read from the cm edits by StartFromText, and the font size is the tape
  // font's point size.
  o.Top = StartFromText(FEdTop->text());
  o.Left = StartFromText(FEdLeft->text());
  o.GyoKan = FGyoKan->value();
  o.Kakudai = FKakudai->value();
  o.FontSize = FParts.Host.TapeFont().pointSize();
  return o;
}

bool PrintWindow::MakePages() {
  const QFont tapeFont = FParts.Host.TapeFont();
  FontMeasurer measurer(tapeFont);
  // The layout reports its messages through this window's sink.
  PageLayout layout(measurer, FMessages);
  layout.SetPaper(FPaper);
  layout.SetOptions(OptionsFromControls());
  // If the margin check fails, the tab switch is refused and the user stays on the settings tab.
  if (layout.CheckMargins() != TMarginCheck::Ok)
    return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PictureSink sink(tapeFont);
  layout.LayoutTape(FParts.Doc, sink);
  // The recorded pictures and the setup are copied out, because the sink ends with this function.
  FPages = sink.Pages();
  FSetup = sink.Setup();
  // At least 1, so an empty tape still shows "1 / 1" and a blank preview.
  FPageCount = std::max(1, static_cast<int>(FPages.size()));
  FPageNumber = 1;
  // Drops the image's pointer into the old pages; ShowPreviewPage hands it the new page on the
  // preview tab.
  FImage1->SetPage(nullptr, FSetup);
  QApplication::restoreOverrideCursor();
  return true;
}

// ---- Preview -------------------------------------------------------------------------

void PrintWindow::ApplyScaleMode() {
  // Redoes the checked mode's sizing; runs on entering the preview and on every resize there.
  if (FPageWidthBtn->isChecked())
    PageWidth();
  else if (FPageWholeBtn->isChecked())
    PageWhole();
  else
    PageReal();
}

void PrintWindow::PageReal() {
  // FRealWidth counts device pixels; the image is placed in the window's.
  const double dpr = FPrevBox->devicePixelRatioF();
  // FJitubutuBai is in thousandths. With FRealWidth 793, factor 1105 and ratio 1, the image is 876
  // wide; at ratio 2 it is 438 logical pixels.
  FImgWidth = static_cast<int>(std::lround(double(FRealWidth) * FJitubutuBai / 1000 / dpr));
  SetImageBounds();
}

void PrintWindow::PageWidth() {
  // The image width is the scroll area's width less 33, and SetImageBounds derives the height from
  // it.
  FImgWidth = FPrevBox->width() - 33;
  SetImageBounds();
}

void PrintWindow::SetImageBounds() {
  FImgTop = 4;
  FImgLeft = 4;
  // For example, width 876 at 1.414 gives height 1238 after truncation.
  FImgHeight = static_cast<int>(FImgWidth * FViewHperW);
  PlaceShadow();
}

void PrintWindow::PageWhole() {
  const int areaW = FPrevBox->width();
  const int areaH = FPrevBox->height();
  // A page taller in proportion than the area is fitted to the height and centred across;
  // otherwise it is fitted to the width and centred down.
  if (areaW > 0 && FViewHperW > double(areaH) / areaW) {
    FImgTop = 4;
    // For example, a 500×400 area at 1.414 gives height 387, width 273 and left 113. Then 4 + 387
    // + 8 = 399 keeps the canvas inside the area.
    FImgHeight = areaH - 13;
    FImgWidth = static_cast<int>(FImgHeight / FViewHperW);
    FImgLeft = (areaW - FImgWidth) / 2;
  } else {
    FImgLeft = 4;
    FImgWidth = areaW - 13;
    FImgHeight = static_cast<int>(FViewHperW * FImgWidth);
    FImgTop = (areaH - FImgHeight) / 2;
  }
  PlaceShadow();
}

void PrintWindow::PlaceShadow() {
  // A window small enough to make these zero or negative still gets 1×1 widgets.
  const int w = std::max(FImgWidth, 1);
  const int h = std::max(FImgHeight, 1);
  FImage1->setGeometry(FImgLeft, FImgTop, w, h);
  // The shadow is offset 2 down and right and is 2 larger, so it shows along the right and bottom
  // edges.
  FShape2->setGeometry(FImgLeft + 2, FImgTop + 2, w + 2, h + 2);
  // The frame's line lies just outside the image.
  FShape1->setGeometry(FImgLeft - 1, FImgTop - 1, w + 2, h + 2);
  // The stacking order is shadow at the bottom, then the frame, then the image on top.
  FShape2->lower();
  FImage1->raise();
  // The scroll range, once, after the move: the page and its shadow, with
  // the margin the page has at its top left.
  FPrevCanvas->resize(std::max(FImgLeft + w + 8, 1), std::max(FImgTop + h + 8, 1));
}

void PrintWindow::ShowPreviewPage() {
  // FPageCount is at least 1, so the clamp always holds. A page with no recorded picture, as on an
  // empty layout, shows blank.
  const int n = std::clamp(FPageNumber, 1, FPageCount);
  FImage1->SetPage(n <= int(FPages.size()) ? &FPages[n - 1] : nullptr, FSetup);
  UpdateStatusPanels();
}

QImage PrintWindow::PreviewPicture() const {
  // The image as last painted, in device pixels. It is empty until the preview has painted the
  // current page.
  return FImage1->Image();
}

void PrintWindow::GoToPage(int page) {
  // The number is clamped, so callers may ask for any page; the four buttons' states then follow
  // it.
  FPageNumber = std::clamp(page, 1, FPageCount);
  FBtnP1->setEnabled(FPageNumber > 1);
  FBtnPBef->setEnabled(FPageNumber > 1);
  FBtnPNext->setEnabled(FPageNumber < FPageCount);
  FBtnPLast->setEnabled(FPageNumber < FPageCount);
  ShowPreviewPage();
}

void PrintWindow::ImageMouseDown(Qt::MouseButtons buttons, QPoint pos) {
  const int w = std::max(FImage1->width(), 1);
  const int h = std::max(FImage1->height(), 1);
  // Turns a pixel into 0.1 mm on the paper. A 2100 paper shown 700 wide, clicked at 350, gives
  // 1050, or 10.5 cm. The product is taken in 64 bits.
  const int x = static_cast<int>(qint64(FPaper.PaperWidth) * pos.x() / w);
  const int y = static_cast<int>(qint64(FPaper.PaperHeight) * pos.y() / h);
  // A left click sets the corner and shows its distance from all four edges.
  if (buttons & Qt::LeftButton) {
    FMDx = x;
    FMDy = y;
    FWWP2 = QStringLiteral("位置： 左 ") + Cm(FMDx) + QStringLiteral("cm, 右 ") +
            Cm(FPaper.PaperWidth - FMDx) + QStringLiteral("cm, 上 ") + Cm(FMDy) +
            QStringLiteral("cm, 下 ") + Cm(FPaper.PaperHeight - FMDy) + QStringLiteral("cm");
  } else if ((buttons & Qt::RightButton) && !FWWP2.isEmpty()) {
    // Measured from the last left click, which stays the corner.
    FWWP2 = QStringLiteral("長方形： 横 ") + Cm(std::abs(FMDx - x)) + QStringLiteral("cm × 縦 ") +
            Cm(std::abs(FMDy - y)) + QStringLiteral("cm");
  }
  // The panels are refitted, since the measurement text can be long enough to need the second row.
  UpdateStatusPanels();
}

void PrintWindow::UpdateStatusPanels() {
  const bool preview = FCurTab == TabPrv;
  // For example "3 / 5" on the preview; the panel is empty on the other tabs.
  FPnlPage->setText(preview ? QStringLiteral("%1 / %2").arg(FPageNumber).arg(FPageCount)
                            : QString());
  // On the preview the panel shows the last measurement; on the print tab it shows the note from
  // the last PDF.
  FPnlMeasure->setText(preview ? FWWP2 : FCurTab == TabExe ? FPrintedNote : QString());
  FitStatusPanels();
}

void PrintWindow::FitStatusPanels() {
  // Each panel is as wide as its text: never cut, at any font or scale. The
  // page panel takes at least its designed 60; the measurements panel takes
  // the rest of the row, and a line of its own when its text needs more.
  auto fit = [](QLabel* panel, int least) {
    const int frame = 2 * panel->frameWidth();
    const int text = panel->fontMetrics().horizontalAdvance(panel->text());
    // For example, text of 100 px with indent 8 and frame width 1 gives 100 + 8 + 8 + 2 = 118.
    panel->setMinimumWidth(std::max(least, text + panel->indent() + 8 + frame));
  };
  fit(FPnlPage, 60);
  fit(FPnlMeasure, 0);
  // Skips the moving for any call made before BuildStatusBar has set the row.
  if (!FStatusRow)
    return;
  const bool inRow = FStatusRow->indexOf(FPnlMeasure) >= 0;
  // Adds up the rest of the first row: its margins, and for each other widget the larger of its
  // hint and minimum plus the spacing.
  int beside = FStatusRow->contentsMargins().left() + FStatusRow->contentsMargins().right();
  for (int i = 0; i < FStatusRow->count(); ++i) {
    QWidget* w = FStatusRow->itemAt(i)->widget();
    if (w && w != FPnlMeasure)
      beside += std::max(w->sizeHint().width(), w->minimumWidth()) + FStatusRow->spacing();
  }
  // Compared with the window's width. The panel moves only when the answer changes, so repeated
  // calls leave it where it is.
  const bool fits = beside + FPnlMeasure->minimumWidth() <= width();
  if (fits && !inRow) {
    FStatusSecondRow->removeWidget(FPnlMeasure);
    FStatusRow->addWidget(FPnlMeasure, 1);
  } else if (!fits && inRow) {
    FStatusRow->removeWidget(FPnlMeasure);
    FStatusSecondRow->addWidget(FPnlMeasure, 1);
  }
}

// ---- Printing ------------------------------------------------------------------------

void PrintWindow::EnterPrintTab() {
  // Each maximum is set before its value so the value fits; "to" starts at the last page, so the
  // range covers every page.
  FEdFromPage->setMaximum(FPageCount);
  FEdFromPage->setValue(1);
  FEdToPage->setMaximum(FPageCount);
  FEdToPage->setValue(FPageCount);
  if (FPageCount == 1) {
    FRBtnAll->setChecked(true);
    // A single page leaves "all pages" as the only choice.
    FRBtnRange->setEnabled(false);
  } else {
    FRBtnRange->setEnabled(true);
  }
  RangeClicked();
}

void PrintWindow::RangeClicked() {
  FFromToPanel->setEnabled(FRBtnRange->isChecked());
}

QString PrintWindow::AskPdfPath() {
  // Beside the calculation, named after it; an untitled one in Documents.
  const QString fileName = FParts.Doc.FileName();
  // A document saved as sales suggests sales.pdf in its own folder; an untitled one suggests
  // 印刷.pdf in Documents.
  const QString name = QFileInfo(fileName).completeBaseName();
  QString folder = fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString pdfName = (name.isEmpty() ? QStringLiteral("印刷") : name) + QStringLiteral(".pdf");
  QString suggested = QDir(folder).filePath(pdfName);
  for (;;) {
    // A supplied FParts.AskPdfPath replaces the file dialog.
    const QString path =
        FParts.AskPdfPath
            ? FParts.AskPdfPath(suggested)
            : QFileDialog::getSaveFileName(this, QStringLiteral("PDFファイルに印刷"), suggested,
                                           QStringLiteral("PDFファイル (*.pdf)"));
    // An empty path means the user cancelled; PrintStart then prints nothing.
    if (path.isEmpty())
      return path;
    // A calculation is never replaced by its pages: say why and ask again.
    const QString refused = RefusePrintOutput(fileName, path);
    if (refused.isEmpty())
      return path;
    ShowError(refused);
    // The next suggestion keeps the folder the user chose, with the proposed name.
    suggested = QDir(QFileInfo(path).absolutePath()).filePath(pdfName);
  }
}

void PrintWindow::PrintStart() {
  const int copies = FEdBusu->value();
  // For example, pages 2 to 4 with 3 copies prints pages 2, 3 and 4 three times over. A reversed
  // range is refused before anything starts.
  int from = 1;
  int to = FPageCount;
  if (!FRBtnAll->isChecked()) {
    from = FEdFromPage->value();
    to = FEdToPage->value();
    if (to < from) {
      ShowError(texts::ErrRangeReversed);
      return;
    }
  }
  // Some PDF printer drivers elsewhere want a keyboard state set while they
  // print; Qt's PDF output needs nothing of the kind.
  QString pdfPath;
  // Only the PDF route asks for a file, and a cancel returns before the wait cursor is set.
  if (FPrinterName == kPdfPrinter) {
    pdfPath = AskPdfPath();
    if (pdfPath.isEmpty())
      return;
  }
  // The job and PDF title is the main window's title followed by 印刷.
  const QString jobName = FParts.Host.Anchor().windowTitle() + QStringLiteral("印刷");
  // Called between pages so the window keeps handling events during a long job.
  const auto between = [] { QCoreApplication::processEvents(); };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool printed = false;
  TFileResult written;
  if (pdfPath.isEmpty()) {
    FPrinter->setDocName(jobName);
    // The pages are repeated here, collated, rather than left to a driver
    // that may make no copies of its own.
    FPrinter->setCopyCount(1);
    printed = PrintPages(*FPrinter, FPages, FSetup, from, to, copies, between,
                         [this] { return FPrinter->printerState() == QPrinter::Aborted; });
  } else {
    // The PDF is made in memory and written as every file of the program
    // is: whole or not at all, never over a device or a file in use.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      // The braces destroy the writer before the buffer's bytes are read, so whatever PrintPages
      // painted is in the buffer by then.
      QPdfWriter pdf(&buffer);
      pdf.setTitle(jobName);
      pdf.setCreator(QStringLiteral("Quorvin"));
      // The PDF uses the printer's resolution and page layout, so its pages match the paper the
      // preview showed.
      pdf.setResolution(FPrinter->resolution());
      pdf.setPageLayout(FPrinter->pageLayout());
      printed = PrintPages(pdf, FPages, FSetup, from, to, copies, between);
    }
    if (printed) {
      // The file is written only when every page was painted, and written then decides success and
      // supplies the fault text.
      written = ReplaceFile(pdfPath, buffer.data());
      printed = written.Ok();
    }
  }
  // Pending events are handled once more before the normal cursor returns.
  QCoreApplication::processEvents();
  QApplication::restoreOverrideCursor();
  if (printed && !pdfPath.isEmpty()) {
    // Where the pages went: the PDF's name and how many pages it holds.
    FPrintedNote = texts::PdfPrinted(QFileInfo(pdfPath).fileName(), (to - from + 1) * copies);
    FPnlMeasure->setToolTip(QDir::toNativeSeparators(QFileInfo(pdfPath).absoluteFilePath()));
    UpdateStatusPanels();
  }
  if (!printed) {
    QString text = texts::ErrPrintFailed;
    // The message adds the PDF path, and the file fault when one was recorded.
    if (!pdfPath.isEmpty())
      text += QStringLiteral("\r\n") + QDir::toNativeSeparators(pdfPath);
    if (!written.Ok())
      text += QStringLiteral("\r\n") + FileFaultText(written);
    ShowError(text);
  }
}

// ---- Real-size correction ------------------------------------------------------------

void PrintWindow::Hosei() {
  // Both outcomes are shown next to the correction button.
  const QPoint at = FBtnHosei->mapToGlobal(QPoint(8, 8));
  const QString typed = FEdYousiHaba->text();
  long double w = 0;
  // Text that cannot be read counts as 0 and is refused below.
  if (!ReadDecimal(typed, w))
    w = 0;
  const long double tenths = w * 100;
  // 19.0 cm is 1900 even where the binary value lies just below it.
  const long double near = std::nearbyint(tenths);
  // Values within a hair of a whole tenth round to it; others are truncated, so 18.957 cm becomes
  // 1895.
  const long double kept = std::fabs(tenths - near) < 1e-6L ? near : std::trunc(tenths);
  // A width is accepted only above 3 cm and at most 1 mm wider than the paper.
  if (w > 3 && kept <= FPaper.PaperWidth + 10) {
    const qint64 measured = static_cast<qint64>(kept);
    const qint64 n = qint64(FPaper.PaperWidth) * FJitubutuBai;
    // Rounded to the nearest thousandth, halves up (all values are positive).
    FJitubutuBai = static_cast<int>((2 * n + measured) / (2 * measured));
    FMessages.ShowMsgAt({TMsgKind::mkInformation, texts::InfoCorrected, texts::kHelpPrint,
                         mbOK | mbHelp, TMsgPlace::Centre},
                        at);
  } else {
    FMessages.ShowMsgAt({TMsgKind::mkError,
                         texts::ErrMeasuredWidthBefore + typed + texts::ErrMeasuredWidthAfter,
                         texts::kHelpPrint, mbOK | mbHelp, TMsgPlace::Centre},
                        at);
  }
  // After either outcome the edit goes back to the paper's nominal width.
  FEdYousiHaba->setText(Cm(FPaper.PaperWidth));
}

void PrintWindow::MuHosei() {
  // 1000 thousandths: the next real-size sizing uses FRealWidth unscaled.
  FJitubutuBai = 1000;
  FMessages.ShowMsgAt({TMsgKind::mkInformation, texts::InfoCorrectionRemoved, texts::kHelpPrint,
                       mbOK | mbHelp, TMsgPlace::Centre},
                      FBtnHosei->mapToGlobal(QPoint(8, 8)));
}

} // namespace quorvin
