/*
 * Builds and runs the modal settings dialog, whose four tab pages cover decimal rules, the tape
 * font, tool-bar visibility and options with the tax rate. The constructor builds the pages once
 * and reads the stored geometry and tax rate. Each program-made show reloads every page from the
 * live state. accept checks the tax rate first, then applies font, decimal rules, bar marks and
 * options in that order, while reject only cancels the decimal page. The tool-bar tree mirrors
 * FBarMarks node for node, and a delegate draws each mark from item data. WriteSettings puts this
 * dialog's keys and the keys of other windows into one store.
 */
#include "ui/settings/settingsdialog.h"

#include "core/decimal/decimalsettings.h"
#include "core/documents/recentfiles.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/common/mainhost.h"
#include "ui/icons/actionicons.h"
#include "ui/settings/decimalpagewidget.h"
#include "ui/settings/inputdialog.h"
#include "ui/settings/taxratebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvin {

namespace {

// The design's client size: ReadSettings never makes the dialog smaller than this or than its
// layout's size hint.
constexpr int kDesignClientWidth = 492;
constexpr int kDesignClientHeight = 361;
// Help topics of the four pages.
constexpr int kHelpPages[4] = {410, 475, 480, 500};
// The status bar's node in the tool-bar tree, after bars 0 to 6.
constexpr int kStatusBarNode = 7;
// Item data role that carries a node's mark value from FBarMarks; ShowMarks sets it and
// BarNodeDelegate reads it.
constexpr int kMarkRole = Qt::UserRole + 1;
// Width of the mark strip at a row's left edge; both the delegate's drawing and BarTreeWidget's
// hit test use it, so they agree on where a click lands on the mark.
constexpr int kMarkWidth = 18;

const QString kSample = QStringLiteral("1234567890.Aaあぁアァ亜");

// Face and Bold together identify a choice: ShowFontSample checks a radio button only when both
// match the chosen font.
struct TFontChoice {
  const char* Caption;
  const char* Face;
  bool Bold;
};
const TFontChoice kFontChoices[4] = {
    {"ＭＳ ゴシック(&A)", "ＭＳ ゴシック", false},
    {"ＭＳ ゴシック（太字）(&B)", "ＭＳ ゴシック", true},
    {"ＭＳ 明朝(&C)", "ＭＳ 明朝", false},
    {"ＭＳ 明朝（太字）(&D)", "ＭＳ 明朝", true},
};

// The size list: each entry's text 6 pixels from the left edge of its row.
class FontSizeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    // The style draws background and selection with the text cleared, otherwise the text would be
    // drawn twice, once by the style and once offset below.
    o.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    p->save();
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                               : QPalette::Text));
    p->drawText(o.rect.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    p->restore();
  }
};

// A node of the tool-bar tree: its check mark (shown, hidden, or greyed under
// a hidden bar), its picture and its text.
class BarNodeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const int mark = index.data(kMarkRole).toInt();
    const QRect r = o.rect;
    if (o.state & QStyle::State_Selected)
      p->fillRect(r, o.palette.highlight());
    QStyleOptionButton box;
    // A 13-pixel box, 2 pixels in, centred in the row: for a 20-pixel row its top is r.top() + 3.
    box.rect = QRect(r.left() + 2, r.top() + (r.height() - 13) / 2, 13, 13);
    // Only bmBarShown, bmButtonShown and bmButtonShownOff draw checked; every other mark draws
    // unchecked.
    box.state = (mark == bmBarShown || mark == bmButtonShown || mark == bmButtonShownOff)
                    ? QStyle::State_On
                    : QStyle::State_Off;
    box.palette = o.palette;
    // Under a hidden bar a button's mark is kept, greyed.
    const bool off = mark == bmButtonShownOff || mark == bmButtonHiddenOff;
    if (!off)
      box.state |= QStyle::State_Enabled;
    p->save();
    if (off)
      p->setOpacity(0.35);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, o.widget);
    p->restore();
    // The text starts after the mark strip; an icon takes 16 pixels plus a 2-pixel gap, hence x +=
    // 18.
    int x = r.left() + kMarkWidth;
    if (!o.icon.isNull()) {
      o.icon.paint(p, QRect(x, r.top() + (r.height() - 16) / 2, 16, 16));
      x += 18;
    }
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                               : QPalette::Text));
    p->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                o.text);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The default hint is widened by the mark strip plus 4 and made at least 18 tall, so that the
    // 13-pixel box and 16-pixel icon fit.
    return QSize(s.width() + kMarkWidth + 4, std::max(s.height(), 18));
  }
};

// The tree reports a mouse release over a node's mark; the dialog decides.
class BarTreeWidget : public QTreeWidget {
public:
  // Set by BuildBarPage; while empty, every release and Space key goes to the plain tree handling.
  std::function<void(QTreeWidgetItem*, Qt::MouseButton)> MarkReleased;
  using QTreeWidget::QTreeWidget;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && MarkReleased) {
      const QRect r = visualItemRect(item);
      // Only the left kMarkWidth pixels of the item's visual rect count; a release elsewhere goes
      // on to the tree's normal selection handling.
      if (event->position().x() >= r.left() && event->position().x() < r.left() + kMarkWidth) {
        MarkReleased(item, event->button());
        event->accept();
        return;
      }
    }
    QTreeWidget::mouseReleaseEvent(event);
  }
  // Space works the mark from the keyboard, as a left click does.
  void keyPressEvent(QKeyEvent* event) override {
    // Space on the current item is passed on as a left click, so ClickBarMark toggles it.
    if (event->key() == Qt::Key_Space && currentItem() && MarkReleased) {
      MarkReleased(currentItem(), Qt::LeftButton);
      return;
    }
    QTreeWidget::keyPressEvent(event);
  }
};

// Labels for notes; they do not wrap, so lines break only where the text has \n.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(false);
  return label;
}

} // namespace

// Order matters here: DecimalPage exists before BuildPages hands it to the widget by reference,
// ReadSettings needs the built layout's size hints, and LoadFontPage and BuildBarTree need FFontSL
// and FVTV.
SettingsDialog::SettingsDialog(DecimalSettings& decimal, InputDialog& input, TSettingsParts parts)
    : QDialog(&parts.Host->Anchor(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint),
      FDecimal(decimal), FInput(input), FParts(std::move(parts)), FHost(*FParts.Host),
      FMessages(this, [this](int ctx) { ShowHelp(ctx); }) {
  setObjectName(QStringLiteral("Settei"));
  setWindowTitle(QStringLiteral("設定"));
  setModal(true);
  // When the parts supply ShowMsg, the dialog's messages go through it instead.
  if (FParts.ShowMsg)
    FMessages.SetOverride(FParts.ShowMsg);
  FDecimalPage = std::make_unique<DecimalPage>(FDecimal, FMessages);

  BuildPages();
  ReadSettings();
  LoadFontPage();
  BuildBarTree();
}

SettingsDialog::~SettingsDialog() = default;

QString texts::SettingsNotSaved(const QString& file) {
  return QStringLiteral("設定を保存できませんでした。窓の位置と大きさ、文字、小数の処理などは、"
                        "次の起動では今の設定になりません。\r\n\r\n") +
         file +
         QStringLiteral("\r\n\r\nこのファイルとそのフォルダに書き込めるか"
                        "（読み取り専用でないか、ディスクに空きがあるか）確かめてください。");
}

// ---- Building ------------------------------------------------------------------------

void SettingsDialog::BuildPages() {
  auto* layout = new QVBoxLayout(this);
  FPageCtrl = new QTabWidget(this);
  FPageCtrl->setObjectName(QStringLiteral("PageCtrl"));

  // A given AskName takes precedence and gets no anchor; otherwise the shared input dialog opens
  // beside the anchor.
  const DecimalPageWidget::AnchoredAsker ask = [this](const QString& title, const QString& prompt,
                                                      QString& name, QWidget* anchor) {
    if (FParts.AskName)
      return FParts.AskName(title, prompt, name);
    return FInput.InputName(title, prompt, name, anchor);
  };
  // Tab indexes follow the order of adding (0 decimal, 1 font, 2 bars, 3 options); Execute's page
  // and kHelpPages index the same order.
  FDecimalWidget = new DecimalPageWidget(*FDecimalPage, ask, FPageCtrl);
  FDecimalWidget->setObjectName(QStringLiteral("Sheet0"));
  FPageCtrl->addTab(FDecimalWidget, QStringLiteral("小数の処理"));
  FPageCtrl->addTab(BuildFontPage(), QStringLiteral("使用文字"));
  FPageCtrl->addTab(BuildBarPage(), QStringLiteral("ツールバーのカスタマイズ"));
  FPageCtrl->addTab(BuildOptionsPage(), QStringLiteral("省操作"));
  layout->addWidget(FPageCtrl, 1);

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  help->setToolTip(QStringLiteral("解説ページへ"));
  help->setAutoDefault(false);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
  connect(help, &QPushButton::clicked, this, &SettingsDialog::HelpBtnClick);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, &SettingsDialog::HelpBtnClick);
  // The input dialog asks for names on behalf of a page: F1 there is that page's.
  connect(&FInput, &InputDialog::HelpRequested, this, &SettingsDialog::HelpBtnClick);
}

QWidget* SettingsDialog::BuildFontPage() {
  auto* page = new QWidget(FPageCtrl);
  page->setObjectName(QStringLiteral("Sheet1"));
  auto* layout = new QHBoxLayout(page);

  auto* faces = new QGroupBox(QStringLiteral(" 日本語等幅フォント４種の中から選択(&F) "), page);
  faces->setObjectName(QStringLiteral("GroupBoxFont"));
  auto* facesLayout = new QVBoxLayout(faces);
  // FRbFont[i], FLbFont[i] and kFontChoices[i] share an index; each radio button is followed by
  // its sample label.
  for (int i = 0; i < 4; ++i) {
    FRbFont[i] = new QRadioButton(QString::fromUtf8(kFontChoices[i].Caption), faces);
    FRbFont[i]->setObjectName(QStringLiteral("RbFont%1").arg(i));
    FLbFont[i] = new QLabel(kSample, faces);
    FLbFont[i]->setObjectName(QStringLiteral("LbFont%1").arg(i));
    FLbFont[i]->setAutoFillBackground(true);
    QPalette pal = FLbFont[i]->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    FLbFont[i]->setPalette(pal);
    QFont f(QString::fromUtf8(kFontChoices[i].Face));
    f.setBold(kFontChoices[i].Bold);
    FLbFont[i]->setFont(f);
    // The design's names stand for the Japanese fonts this system has.
    FRbFont[i]->setToolTip(QFontInfo(f).family());
    facesLayout->addWidget(FRbFont[i]);
    facesLayout->addWidget(FLbFont[i]);
    // A click only records the choice in FNewFontName and FNewFontBold; nothing reaches the tape
    // before accept.
    connect(FRbFont[i], &QRadioButton::clicked, this, [this, i] {
      FNewFontName = QString::fromUtf8(kFontChoices[i].Face);
      FNewFontBold = kFontChoices[i].Bold;
    });
  }
  facesLayout->addStretch(1);
  layout->addWidget(faces, 1);

  auto* sizes = new QGroupBox(QStringLiteral("サイズ(&S)"), page);
  auto* sizesLayout = new QVBoxLayout(sizes);
  FFontSL = new QListWidget(sizes);
  FFontSL->setObjectName(QStringLiteral("FontSL"));
  FFontSL->setItemDelegate(new FontSizeDelegate(FFontSL));
  // LoadFontPage's lower_bound relies on kFontSizes being in ascending order.
  for (int size : kFontSizes)
    FFontSL->addItem(QString::number(size));
  // Wide enough for four digits plus 40 pixels of margin.
  FFontSL->setFixedWidth(FFontSL->fontMetrics().horizontalAdvance(QStringLiteral("2222")) + 40);
  sizesLayout->addWidget(FFontSL);
  connect(FFontSL, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    FNewFontSize = item->text().toInt();
    for (int i = 0; i < 4; ++i)
      ShowFontSample(i);
  });
  connect(FFontSL, &QListWidget::currentRowChanged, this, [this](int row) {
    // The keyboard picks a size as a click does; the page's own filling does not.
    if (row < 0 || !isVisible() || !FFontSL->hasFocus())
      return;
    FNewFontSize = FFontSL->item(row)->text().toInt();
    for (int i = 0; i < 4; ++i)
      ShowFontSample(i);
  });
  layout->addWidget(sizes);
  return page;
}

QWidget* SettingsDialog::BuildBarPage() {
  auto* page = new QWidget(FPageCtrl);
  page->setObjectName(QStringLiteral("Sheet2"));
  auto* layout = new QHBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral(" 表示と非表示の切り替え(&S) "), page);
  auto* groupLayout = new QVBoxLayout(group);
  auto* tree = new BarTreeWidget(group);
  tree->setObjectName(QStringLiteral("VTV"));
  tree->setHeaderHidden(true);
  tree->setItemDelegate(new BarNodeDelegate(tree));
  // Maps a tree item to (node, child): a top-level item gives its own index and child -1, and the
  // third button under bar 1 gives (1, 2).
  tree->MarkReleased = [this, tree](QTreeWidgetItem* item, Qt::MouseButton button) {
    QTreeWidgetItem* parent = item->parent();
    const int node = tree->indexOfTopLevelItem(parent ? parent : item);
    ClickBarMark(node, parent ? parent->indexOfChild(item) : -1, button);
  };
  FVTV = tree;
  groupLayout->addWidget(FVTV);
  layout->addWidget(group, 1);

  auto* notes = new QVBoxLayout;
  notes->addWidget(Note(QStringLiteral("ツールバー域のメモ"), page));
  notes->addWidget(Note(QStringLiteral("・チェック付きは表示"), page));
  notes->addWidget(Note(QStringLiteral("ハズすと非表示です。"), page));
  notes->addSpacing(8);
  notes->addWidget(Note(QStringLiteral("・メニューに準拠"), page));
  auto* hidaridume = Note(QString(), page);
  hidaridume->setObjectName(QStringLiteral("LbHidaridume"));
  notes->addWidget(hidaridume);
  notes->addSpacing(8);
  notes->addWidget(Note(QStringLiteral("・高さの調整"), page));
  auto* kahen = Note(QString(), page);
  kahen->setObjectName(QStringLiteral("LbKahen"));
  notes->addWidget(kahen);
  notes->addStretch(1);
  layout->addLayout(notes);
  hidaridume->setText(
      QStringLiteral("ボタンの順序と名前は\nメニューと一致します。\n入替え等はできません。"));
  kahen->setText(QStringLiteral("ツールバー域の高さを\n変更できます。\n下辺（上メモ欄の上辺）\nを、"
                                "マウスでドラグして\n調整します。"));
  return page;
}

QWidget* SettingsDialog::BuildOptionsPage() {
  auto* page = new QWidget(FPageCtrl);
  page->setObjectName(QStringLiteral("Sheet3"));
  auto* layout = new QVBoxLayout(page);
  // FOptionBoxes 0, 1 and 2 stand for NumLockOnStart, NumLockOffExit and WarnOnClose in both
  // showEvent and accept.
  auto* numLock = new QGroupBox(QStringLiteral(" [Num Lock] キーの操作 "), page);
  auto* numLayout = new QVBoxLayout(numLock);
  FOptionBoxes[0] = new QCheckBox(
      QStringLiteral(" 起動時に [Num Lock] キーがオフなら、オンにする。(&A)"), numLock);
  FOptionBoxes[0]->setObjectName(QStringLiteral("CBoxNumLockSON"));
  FOptionBoxes[1] = new QCheckBox(
      QStringLiteral(" 終了時に [Num Lock] キーがオンなら、オフにする。(&B)"), numLock);
  FOptionBoxes[1]->setObjectName(QStringLiteral("CBoxNumLockEOFF"));
  numLayout->addWidget(FOptionBoxes[0]);
  numLayout->addWidget(FOptionBoxes[1]);
  numLayout->addWidget(
      Note(QStringLiteral("※　機器が原因で、機能しない場合もあります。"), numLock));
  layout->addWidget(numLock);

  auto* closing = new QGroupBox(QStringLiteral(" 終了時の保存の警告 "), page);
  auto* closingLayout = new QVBoxLayout(closing);
  FOptionBoxes[2] = new QCheckBox(
      QStringLiteral(" 終了時に、未保存のデータがあれば、保存について警告する。(&C)"), closing);
  FOptionBoxes[2]->setObjectName(QStringLiteral("CBoxHozonClose"));
  closingLayout->addWidget(FOptionBoxes[2]);
  closingLayout->addWidget(Note(QStringLiteral("※　データの紛失防止に役立ちます。"), closing));
  layout->addWidget(closing);
  // accept switches to this box's parent page when the rate is refused.
  FTaxBox = new TaxRateBox(page);
  layout->addWidget(FTaxBox);
  layout->addStretch(1);
  return page;
}

// ---- Settings ------------------------------------------------------------------------

void SettingsDialog::ReadSettings() {
  // The store lives only for this call; the unique_ptr frees it on return.
  std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
  // Offsets from the host's anchor window, used by showEvent's PlaceAtOffset and updated in done.
  FOffsetTop = store->Read(keys::SettingsTop);
  FOffsetLeft = store->Read(keys::SettingsLeft);
  // The stored width only tells whether the program ran before; the dialog
  // keeps its own width.
  const QSize hint = sizeHint();
  // Example: a stored height of 300 with a minimum hint of 320 gives 320; the width is the larger
  // of 492 and the hint's width.
  const int height =
      store->Read(keys::SettingsHeight, std::max(kDesignClientHeight, hint.height()));
  resize(std::max(kDesignClientWidth, hint.width()), std::max(height, minimumSizeHint().height()));
  FTaxRate = TaxRateBox::Read(*store);
}

void SettingsDialog::WriteSettings(const TMainViewState& view) {
  {
    std::unique_ptr<SettingsStore> store = FParts.OpenSettings();
    store->Write(keys::SettingsTop, FOffsetTop);
    store->Write(keys::SettingsLeft, FOffsetLeft);
    store->Write(keys::SettingsHeight, height());
    // A stored width marks that the program has run before: never the
    // default it is compared with.
    store->Write(keys::SettingsWidth,
                 width() == keys::SettingsWidth.Default ? width() + 1 : width());
    FDecimal.WriteSettings(*store);
    FParts.Options->Write(*store);
    TaxRateBox::Write(*store, FTaxRate);

    // The main window's keys, written here on its behalf.
    WriteMainViewState(*store, view);
    FParts.Recent->Write(*store);
    // Everything the windows keep goes into this one store: when it cannot be
    // written, the next start has none of it, which the user should know.
    if (!store->Sync() && !FToldNotSaved) {
      FToldNotSaved = true;
      FMessages.ShowMsg({TMsgKind::mkError, texts::SettingsNotSaved(store->FileName()),
                         kHelpPages[0], mbOK | mbHelp});
    }
  }
  FParts.Options->NumLockAtExit();
}

// ---- Showing and closing -------------------------------------------------------------

bool SettingsDialog::Execute(TPage page) {
  // LastPage keeps whichever tab was current; any other value selects that tab index.
  if (page != LastPage)
    FPageCtrl->setCurrentIndex(page);
  return exec() == QDialog::Accepted;
}

void SettingsDialog::showEvent(QShowEvent* event) {
  // Only program-made shows reload the pages; a spontaneous show from the window system leaves
  // edits in progress as they are.
  if (!event->spontaneous()) {
    PlaceAtOffset(this, &FHost.Anchor(), QPoint(FOffsetLeft, FOffsetTop));
    LoadFontPage();
    FDecimalWidget->ShowPage();
    LoadBarMarks();
    const ProgramOptions& options = *FParts.Options;
    FOptionBoxes[0]->setChecked(options.NumLockOnStart);
    FOptionBoxes[1]->setChecked(options.NumLockOffExit);
    FOptionBoxes[2]->setChecked(options.WarnOnClose);
    FTaxBox->Show(FTaxRate);
  }
  QDialog::showEvent(event);
}

// On a refused tax rate QDialog::accept is not reached, so the dialog stays open, showing the tax
// page with focus in the rate box.
void SettingsDialog::accept() {
  // A rate that is no rate keeps the dialog open with nothing applied.
  QString taxRate;
  if (!FTaxBox->Take(taxRate, FMessages)) {
    FPageCtrl->setCurrentWidget(FTaxBox->parentWidget());
    FTaxBox->RateBox()->setFocus();
    return;
  }
  FTaxRate = taxRate;
  // The font first (the window lays the grid out again only for a real
  // change), then the rules, then the bars.
  TMainViewState view = FParts.ViewState();
  view.FontName = FNewFontName;
  view.FontSize = FNewFontSize;
  view.FontBold = FNewFontBold;
  FParts.ApplyView(view);
  // The decimal code always goes to the document; a recalculation follows only when the code
  // changed.
  FDecimalPage->Apply([this](bool codeChanged) {
    FParts.Doc->ApplyDecimalCode();
    if (codeChanged)
      FParts.Doc->CommitAndRecalc();
  });
  FDecimalWidget->Refresh();
  // ApplyBarMarks fetches the view again after ApplyView, so the font just applied is kept.
  ApplyBarMarks();
  ProgramOptions& options = *FParts.Options;
  options.NumLockOnStart = FOptionBoxes[0]->isChecked();
  options.NumLockOffExit = FOptionBoxes[1]->isChecked();
  options.WarnOnClose = FOptionBoxes[2]->isChecked();
  QDialog::accept();
}

void SettingsDialog::reject() {
  // The decimal page drops its edits and the widget shows the restored state.
  FDecimalPage->Cancel();
  FDecimalWidget->Refresh();
  QDialog::reject();
}

// QDialog's accept and reject both end here, so the offset is kept either way; an accept refused
// for its tax rate never gets here.
void SettingsDialog::done(int result) {
  const QPoint offset = OffsetFrom(this, &FHost.Anchor());
  FOffsetLeft = offset.x();
  FOffsetTop = offset.y();
  QDialog::done(result);
}

void SettingsDialog::HelpBtnClick() {
  // The clamp maps -1 (no current tab) to the first page's topic.
  ShowHelp(kHelpPages[std::clamp(FPageCtrl->currentIndex(), 0, 3)]);
}

void SettingsDialog::ShowHelp(int context) {
  FHost.ShowHelp(static_cast<THelpContext>(context));
}

// ---- Font page -----------------------------------------------------------------------

void SettingsDialog::LoadFontPage() {
  // Resets the pending font choice to what the tape uses now, which discards unapplied clicks from
  // an earlier showing.
  const TMainViewState view = FParts.ViewState();
  FNewFontName = view.FontName;
  FNewFontBold = view.FontBold;
  FNewFontSize = view.FontSize;
  // No radio button stays checked when the tape font is none of the four.
  for (QRadioButton* rb : FRbFont) {
    // An exclusive radio button cannot be unchecked directly, so exclusivity is turned off around
    // setChecked(false).
    rb->setAutoExclusive(false);
    rb->setChecked(false);
    rb->setAutoExclusive(true);
  }
  for (int i = 0; i < 4; ++i)
    ShowFontSample(i);
  // A size in use that the list lacks (the first start's 13 points) gets an
  // entry of its own at its place, so that the list shows what is in use.
  const QSignalBlocker block(FFontSL);
  // Removes any row added by an earlier call for a size that FontSizeIndex does not find.
  for (int row = FFontSL->count() - 1; row >= 0; --row)
    if (FontSizeIndex(FFontSL->item(row)->text().toInt()) < 0)
      delete FFontSL->takeItem(row);
  int index = FontSizeIndex(FNewFontSize);
  // Example: with sizes {10, 12, 14} and 13 in use, lower_bound gives row 2 and 13 is inserted
  // there. A size of 0 or less leaves index -1, with no current row and nothing selected.
  if (index < 0 && FNewFontSize > 0) {
    index = static_cast<int>(std::lower_bound(kFontSizes.begin(), kFontSizes.end(), FNewFontSize) -
                             kFontSizes.begin());
    FFontSL->insertItem(index, QString::number(FNewFontSize));
  }
  FFontSL->setCurrentRow(index);
  if (index < 0)
    FFontSL->clearSelection();
}

// Keeps the label's face and sets only its size; it checks the matching radio button but never
// unchecks one, which LoadFontPage does.
void SettingsDialog::ShowFontSample(int i) {
  QFont f = FLbFont[i]->font();
  f.setPointSize(FNewFontSize);
  FLbFont[i]->setFont(f);
  if (QString::fromUtf8(kFontChoices[i].Face) == FNewFontName &&
      kFontChoices[i].Bold == FNewFontBold)
    FRbFont[i]->setChecked(true);
}

// ---- Tool-bar page -------------------------------------------------------------------

void SettingsDialog::BuildBarTree() {
  FVTV->clear();
  // One FBarMarks entry per top-level node in tree order (bars 0 to 6, then the status bar at 7);
  // ShowMarks indexes both with the same n.
  FBarMarks.assign(kStatusBarNode + 1, TBarNode());
  for (int d = 0; d <= 5; ++d)
    AddBarNode(d, true);
  // Bar 6 gets a node of its own but no button children.
  AddBarNode(6, false);
  auto* status = new QTreeWidgetItem(FVTV, {QStringLiteral("ステータスバー")});
  status->setIcon(0, ActionIcon(QStringLiteral("ActBtns")));
  FVTV->expandAll();
}

// Each child's mark entry is pushed in the same order as its tree item, separators included, so
// child index c matches in ShowMarks.
void SettingsDialog::AddBarNode(int bar, bool withChildren) {
  const TBarLayout& layout = FParts.Bars.at(bar);
  auto* node = new QTreeWidgetItem(FVTV, {layout.Caption});
  node->setIcon(0,
                ActionIcon(withChildren ? QStringLiteral("ActBtns") : QStringLiteral("ActHelp")));
  if (!withChildren)
    return;
  TBarNode& marks = FBarMarks[bar];
  for (const TBarItemLayout& item : layout.Items) {
    auto* child = new QTreeWidgetItem(node, {BarNodeText(item.Caption)});
    if (item.Kind != TBarItemKind::Separator)
      child->setIcon(0, item.Icon);
    TBarChildNode mark;
    mark.Kind = item.Kind;
    marks.Children.push_back(mark);
  }
}

void SettingsDialog::LoadBarMarks() {
  const TMainViewState view = FParts.ViewState();
  for (int d = 0; d < kToolBarCount; ++d) {
    std::vector<bool> shown;
    for (int i = 0; i < static_cast<int>(FBarMarks[d].Children.size()); ++i)
      shown.push_back(i <= 15 && ((view.Bars[d].ShownMask >> i) & 1) != 0);
    // Qualified to call the free function of that name, not this member.
    quorvin::LoadBarMarks(FBarMarks[d], view.Bars[d].Shown, shown);
  }
  // The status bar has no buttons, so its list is empty.
  quorvin::LoadBarMarks(FBarMarks[kStatusBarNode], view.StatusBarShown, {});
  ShowMarks();
}

void SettingsDialog::ShowMarks() {
  for (int n = 0; n < FVTV->topLevelItemCount(); ++n) {
    QTreeWidgetItem* node = FVTV->topLevelItem(n);
    node->setData(0, kMarkRole, FBarMarks[n].Mark);
    for (int c = 0; c < node->childCount(); ++c)
      node->child(c)->setData(0, kMarkRole, FBarMarks[n].Children[c].Mark);
  }
}

int SettingsDialog::BarMark(int node, int child) const {
  const TBarNode& n = FBarMarks.at(node);
  // Child -1 means the node's own mark; at() throws for an index out of range.
  return child < 0 ? n.Mark : n.Children.at(child).Mark;
}

void SettingsDialog::ClickBarMark(int node, int child, Qt::MouseButton button) {
  if (node < 0 || node >= static_cast<int>(FBarMarks.size()))
    return;
  // Only a left click toggles; any other button just makes the item current.
  if (button == Qt::LeftButton)
    ToggleBarMark(FBarMarks[node], child);
  QTreeWidgetItem* item = FVTV->topLevelItem(node);
  FVTV->setCurrentItem(child < 0 ? item : item->child(child));
  // All marks are sent to the tree again, so that whatever ToggleBarMark changed in the node
  // shows.
  ShowMarks();
}

void SettingsDialog::ApplyBarMarks() {
  TMainViewState view = FParts.ViewState();
  for (int d = 0; d < kToolBarCount; ++d) {
    const TBarNode& node = FBarMarks[d];
    TBarViewState& bar = view.Bars[d];
    bar.Shown = IsBarShownMark(node.Mark);
    // A bar without children, such as bar 6, gets only its Shown flag.
    if (node.Children.empty())
      continue;
    // A bar keeps no more than sixteen buttons' choice.
    bar.ShownMask = 0;
    for (int i = 0; i < static_cast<int>(node.Children.size()) && i <= 15; ++i)
      if (IsItemShownMark(node.Children[i].Mark))
        bar.ShownMask |= 1 << i;
    bar.Width = BarWidthForMarks(FParts.Bars.at(d).FullWidth, node);
  }
  view.StatusBarShown = IsBarShownMark(FBarMarks[kStatusBarNode].Mark);
  FParts.ApplyView(view);
}

} // namespace quorvin
