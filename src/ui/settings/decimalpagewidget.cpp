#include "ui/settings/decimalpagewidget.h"

#include "core/decimal/roundrule.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvin {

namespace {

const QString kAnswerImageHint = QStringLiteral(
    "現在の小数の設定に基づく答を、\nファイル名等で用いられる\nワイルドカード(＊と？)で示す。");
// Marks a drag as one of the preset list's own; nothing else is accepted.
const QString kPresetDragFormat = QStringLiteral("application/x-quorvin-preset");

constexpr int kRuleNameWidth = 44;
constexpr int kRuleTextWidth = 190;
constexpr int kPickListRows = 10;
constexpr int kPresetItemHeight = 18;
constexpr int kPresetFontPixels = 15;
constexpr int kPresetExtentMargin = 15;
const QColor kPresetSelectedBack(0x00, 0x00, 0x80);

// The rule rows' drop-down: a fixed list of the sixteen rule texts. The
// editors stay open on every row, so a choice is committed at once instead of
// waiting for the editor to close.
class RulePickDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setFrame(false);
    combo->setMaxVisibleItems(kPickListRows);
    combo->addItems(RulePickList());
    connect(combo, &QComboBox::activated, this,
            [this, combo] { emit const_cast<RulePickDelegate*>(this)->commitData(combo); });
    return combo;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }
};

// The preset list reorders by drag and drop within itself. The drop only
// reports where the drag started and ended; the page moves the preset and the
// list is filled again from it, so the list never reorders on its own and
// cannot come to disagree with the presets.
class PresetListWidget : public QListWidget {
public:
  using DropHandler = std::function<void(const QPoint& from, const QPoint& to)>;

  explicit PresetListWidget(QWidget* parent) : QListWidget(parent) {}
  void SetDropHandler(DropHandler handler) { FOnDrop = std::move(handler); }

protected:
  void mousePressEvent(QMouseEvent* event) override {
    FDragPoint = event->position().toPoint();
    QListWidget::mousePressEvent(event);
  }

  // The view's own drag would remove the dragged rows after a move; this one
  // only carries the marker, and the drop decides everything.
  void startDrag(Qt::DropActions) override {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(kPresetDragFormat, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
  }

  void dragEnterEvent(QDragEnterEvent* event) override { AcceptOwnDrag(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { AcceptOwnDrag(event); }

  void dropEvent(QDropEvent* event) override {
    if (!IsOwnDrag(event)) {
      event->ignore();
      return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (FOnDrop)
      FOnDrop(FDragPoint, event->position().toPoint());
  }

private:
  bool IsOwnDrag(const QDropEvent* event) const {
    return event->source() == this && event->mimeData()->hasFormat(kPresetDragFormat);
  }
  void AcceptOwnDrag(QDropEvent* event) {
    if (IsOwnDrag(event)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

  DropHandler FOnDrop;
  QPoint FDragPoint;
};

} // namespace

// Draws the preset names as the page always has: the whole item height on
// navy when selected, else on the list's own colour, the text at two pixels
// from the left and one from the top.
class PresetItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetExtent(int width) { FExtent = width; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect,
                      selected ? kPresetSelectedBack : option.palette.color(QPalette::Base));
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    painter->setBackgroundMode(Qt::TransparentMode);
    const QRect text = option.rect.adjusted(2, 1, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  // Every item is as wide as the list's horizontal extent, so the view's
  // contents, and with them the horizontal scroll range, are exactly that
  // wide whatever the length of the selected or first item.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {FExtent, kPresetItemHeight};
  }

private:
  int FExtent = kPresetExtentMargin;
};

DecimalPageWidget::DecimalPageWidget(DecimalPage& page, AnchoredAsker ask, QWidget* parent)
    : QWidget(parent), FPage(page), FAsk(std::move(ask)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel2"));
  outer->addWidget(panel);

  auto* label5 = new QLabel(QStringLiteral("現在の小数の処理の名前　："), panel);
  label5->setObjectName(QStringLiteral("Label5"));
  FLbRegName = new QLabel(panel);
  FLbRegName->setObjectName(QStringLiteral("LbRegName"));
  // Sunken with all four edges drawn, as the page's other fields.
  FLbRegName->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  QFont bold = FLbRegName->font();
  bold.setBold(true);
  FLbRegName->setFont(bold);
  label5->setBuddy(FLbRegName);

  auto* lbAnsImg = new QLabel(QStringLiteral("答えのイメージ　："), panel);
  lbAnsImg->setObjectName(QStringLiteral("LbAnsImg"));
  lbAnsImg->setToolTip(kAnswerImageHint);
  FLbAnsImage = new QLabel(panel);
  FLbAnsImage->setObjectName(QStringLiteral("LbAnsImage"));
  FLbAnsImage->setToolTip(kAnswerImageHint);

  BuildRuleEditor(panel);

  QAction* clear = MakeAction("ActRegClear", QStringLiteral("クリア(&N)"),
                              QStringLiteral("現在の小数の処理を初期化"));
  QAction* inpName = MakeAction("ActRegInpName", QStringLiteral("名前を付けて登録(&R)..."),
                                QStringLiteral("現在の小数の設定を、\n名前を付けて登録する。"));
  QAction* setFromReg =
      MakeAction("ActSetFromReg", QStringLiteral("登録の設定に変更する(&S)"),
                 QStringLiteral("下で選択した登録の設定を、\n現在の小数の設定にする。"));
  QAction* editName = MakeAction("ActEditName", QStringLiteral("名前の修正(&E)"),
                                 QStringLiteral("登録の名前を修正する"));
  QAction* regDel =
      MakeAction("ActRegDel", QStringLiteral("削除(&D)"), QStringLiteral("登録から削除する"));

  connect(clear, &QAction::triggered, this, [this] {
    FPage.ActRegClear();
    Refresh();
  });
  connect(inpName, &QAction::triggered, this, [this] {
    FPage.ActRegInpName(AskAtToolBar());
    Refresh();
  });
  connect(setFromReg, &QAction::triggered, this, [this] {
    FPage.ActSetFromReg();
    Refresh();
  });
  connect(editName, &QAction::triggered, this, [this] {
    FPage.ActEditName(AskAtToolBar());
    Refresh();
  });
  connect(regDel, &QAction::triggered, this, [this] {
    FPage.ActRegDel();
    Refresh();
  });

  // The upper tool bar wraps after its second button. A tool bar has no line
  // break, so the third button stands in a bar of its own below it; the first
  // row stays the anchor of the name dialog.
  FToolBar1 = new QToolBar(panel);
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolBar1->addAction(clear);
  FToolBar1->addAction(inpName);
  auto* toolBar1Row2 = new QToolBar(panel);
  toolBar1Row2->setObjectName(QStringLiteral("ToolBar1Row2"));
  toolBar1Row2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar1Row2->addAction(setFromReg);

  auto* groupBox3 = new QGroupBox(QStringLiteral(" 登録(&L) "), panel);
  groupBox3->setObjectName(QStringLiteral("GroupBox3"));
  FToolBar2 = new QToolBar(groupBox3);
  FToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  FToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolBar2->addAction(editName);
  FToolBar2->addAction(regDel);
  BuildPresetList(groupBox3);
  auto* groupLayout = new QVBoxLayout(groupBox3);
  groupLayout->addWidget(FToolBar2);
  groupLayout->addWidget(FLBReg, 1);

  auto* grid = new QGridLayout(panel);
  grid->addWidget(label5, 0, 0);
  grid->addWidget(FLbRegName, 0, 1);
  grid->addWidget(lbAnsImg, 1, 0);
  grid->addWidget(FLbAnsImage, 1, 1);
  grid->addWidget(FVLEHasu, 2, 0, 3, 2, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(FToolBar1, 0, 2);
  grid->addWidget(toolBar1Row2, 1, 2);
  grid->addWidget(groupBox3, 2, 2, 3, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(4, 1);
  // The name is a static field of a fixed width, as wide as the rule table
  // leaves beside its caption and room for eight full-width characters at
  // least: a longer name must not move the page's controls about (a name too
  // long for it is cut, and shows whole in the tool tip).
  const int spacing = std::max(grid->horizontalSpacing(), 0);
  FLbRegName->setFixedWidth(
      std::max(FVLEHasu->width() - label5->sizeHint().width() - spacing,
               FLbRegName->fontMetrics().horizontalAdvance(QString(8, QChar(0x3000))) +
                   2 * FLbRegName->frameWidth() + 8));

  Refresh();
}

QAction* DecimalPageWidget::MakeAction(const char* name, const QString& caption,
                                       const QString& hint) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  // The button shows the caption with its mnemonic, so Alt and the letter
  // press it as on the page's buttons.
  action->setIconText(caption);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  FActions.insert(action->objectName(), action);
  return action;
}

void DecimalPageWidget::BuildRuleEditor(QWidget* parent) {
  FVLEHasu = new QTableWidget(kRuleCount, 2, parent);
  FVLEHasu->setObjectName(QStringLiteral("VLEHasu"));
  FVLEHasu->setHorizontalHeaderLabels(
      {QStringLiteral("命令"), QStringLiteral("処理位置と処理内容")});
  FVLEHasu->verticalHeader()->hide();
  FVLEHasu->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FVLEHasu->horizontalHeader()->setHighlightSections(false);
  FVLEHasu->setSelectionMode(QAbstractItemView::SingleSelection);
  FVLEHasu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FVLEHasu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FVLEHasu->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FVLEHasu->setItemDelegateForColumn(1, new RulePickDelegate(FVLEHasu));

  for (int row = 0; row < kRuleCount; ++row) {
    auto* name = new QTableWidgetItem(RuleName(row + 1));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FVLEHasu->setItem(row, 0, name);
    auto* text = new QTableWidgetItem(FPage.RuleText(row + 1));
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    FVLEHasu->setItem(row, 1, text);
  }

  // The design's widths, widened where this platform's fonts would cut a
  // command name or a rule text.
  const QFontMetrics fm(FVLEHasu->font());
  const QFontMetrics headerFm(FVLEHasu->horizontalHeader()->font());
  const int cellMargin = 2 * (FVLEHasu->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  int nameWidth = headerFm.horizontalAdvance(QStringLiteral("命令")) + 2 * cellMargin;
  for (int index = 1; index <= kRuleCount; ++index)
    nameWidth = std::max(nameWidth, fm.horizontalAdvance(RuleName(index)) + 2 * cellMargin);
  int pickWidth = 0;
  for (const QString& text : RulePickList())
    pickWidth = std::max(pickWidth, fm.horizontalAdvance(text));
  QStyleOptionComboBox comboOption;
  comboOption.initFrom(FVLEHasu);
  comboOption.frame = false;
  const QSize comboSize = FVLEHasu->style()->sizeFromContents(
      QStyle::CT_ComboBox, &comboOption, QSize(pickWidth, fm.height()), FVLEHasu);
  FVLEHasu->setColumnWidth(0, std::max(kRuleNameWidth, nameWidth));
  FVLEHasu->setColumnWidth(1, std::max(kRuleTextWidth, comboSize.width()));

  // Editing is always on: every rule row carries its open drop-down, which
  // opens its list on a single click.
  for (int row = 0; row < kRuleCount; ++row)
    FVLEHasu->openPersistentEditor(FVLEHasu->item(row, 1));
  int rowHeight = FVLEHasu->verticalHeader()->defaultSectionSize();
  if (QWidget* editor = FVLEHasu->indexWidget(FVLEHasu->model()->index(0, 1)))
    rowHeight = std::max(rowHeight, editor->sizeHint().height());
  FVLEHasu->verticalHeader()->setDefaultSectionSize(rowHeight);
  FVLEHasu->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const int frame = 2 * FVLEHasu->frameWidth();
  FVLEHasu->setFixedSize(FVLEHasu->columnWidth(0) + FVLEHasu->columnWidth(1) + frame,
                         FVLEHasu->horizontalHeader()->sizeHint().height() +
                             kRuleCount * rowHeight + frame);

  connect(FVLEHasu, &QTableWidget::cellChanged, this, &DecimalPageWidget::RuleTextChosen);
}

void DecimalPageWidget::BuildPresetList(QWidget* parent) {
  auto* list = new PresetListWidget(parent);
  FLBReg = list;
  FLBReg->setObjectName(QStringLiteral("LBReg"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(kPresetFontPixels);
  FLBReg->setFont(font);
  FLBReg->setSelectionMode(QAbstractItemView::SingleSelection);
  FLBReg->setUniformItemSizes(true);
  FLBReg->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FPresetDelegate = new PresetItemDelegate(FLBReg);
  FLBReg->setItemDelegate(FPresetDelegate);
  FLBReg->setDragEnabled(true);
  FLBReg->setAcceptDrops(true);
  FLBReg->setDragDropMode(QAbstractItemView::InternalMove);
  FLBReg->setDefaultDropAction(Qt::MoveAction);
  list->SetDropHandler([this](const QPoint& from, const QPoint& to) { DropAt(from, to); });
  connect(FLBReg, &QListWidget::itemSelectionChanged, this,
          &DecimalPageWidget::PresetSelectionChanged);
}

NameAsker DecimalPageWidget::AskAtToolBar() const {
  return [this](const QString& title, const QString& prompt, QString& name) {
    return FAsk ? FAsk(title, prompt, name, FToolBar1) : false;
  };
}

void DecimalPageWidget::ShowPage() {
  FPage.Show();
  Refresh();
}

void DecimalPageWidget::Refresh() {
  FLbRegName->setText(FPage.RegName());
  FLbRegName->setToolTip(FPage.RegName());
  FLbAnsImage->setText(FPage.AnswerImage());

  {
    const QSignalBlocker block(FVLEHasu);
    QAbstractItemDelegate* pick = FVLEHasu->itemDelegateForColumn(1);
    for (int row = 0; row < kRuleCount; ++row) {
      QTableWidgetItem* item = FVLEHasu->item(row, 1);
      const QString text = FPage.RuleText(row + 1);
      if (item->text() != text)
        item->setText(text);
      // Open editors are not told of changes to their cell: show the text here.
      const QModelIndex index = FVLEHasu->model()->index(row, 1);
      if (QWidget* editor = FVLEHasu->indexWidget(index))
        pick->setEditorData(editor, index);
    }
  }

  {
    const QSignalBlocker block(FLBReg);
    const QStringList names = FPage.PresetNames();
    QStringList shown;
    for (int i = 0; i < FLBReg->count(); ++i)
      shown << FLBReg->item(i)->text();
    if (shown != names) {
      FLBReg->clear();
      FitPresetListWidth();
      FLBReg->addItems(names);
    }
    const int selected = FPage.Selected();
    if (selected >= 0 && selected < FLBReg->count()) {
      FLBReg->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
    } else {
      FLBReg->clearSelection();
      FLBReg->setCurrentRow(-1);
    }
  }
  UpdateActions();
}

void DecimalPageWidget::RuleTextChosen(int row, int column) {
  if (column != 1)
    return;
  FPage.SetRuleText(row + 1, FVLEHasu->item(row, column)->text());
  Refresh();
}

void DecimalPageWidget::PresetSelectionChanged() {
  const QList<QListWidgetItem*> selected = FLBReg->selectedItems();
  FPage.Select(selected.isEmpty() ? -1 : FLBReg->row(selected.first()));
  UpdateActions();
}

bool DecimalPageWidget::DropAt(const QPoint& from, const QPoint& to) {
  const QListWidgetItem* source = FLBReg->itemAt(from);
  const QListWidgetItem* target = FLBReg->itemAt(to);
  const bool moved = source && target && FPage.MovePreset(FLBReg->row(source), FLBReg->row(target));
  Refresh();
  return moved;
}

void DecimalPageWidget::FitPresetListWidth() {
  // A list view has no horizontal extent of its own: it scrolls over the
  // width of its items. The delegate makes every item the extent wide, the
  // widest name plus 15 pixels, and the view's scroll range follows.
  const QFontMetrics fm(FLBReg->font());
  int widest = 0;
  for (const QString& name : FPage.PresetNames())
    widest = std::max(widest, fm.horizontalAdvance(name));
  FPresetDelegate->SetExtent(widest + kPresetExtentMargin);
}

void DecimalPageWidget::UpdateActions() {
  const bool selected = FPage.HasSelection();
  for (const char* name : {"ActSetFromReg", "ActEditName", "ActRegDel"})
    FActions.value(QString::fromLatin1(name))->setEnabled(selected);
}

} // namespace quorvin

// Built with this file rather than in the library's shared moc unit, so that
// using the page links only the page.
#include "moc_decimalpagewidget.cpp"
