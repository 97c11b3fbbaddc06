#include "ui/settings/aboutdialog.h"

#include "ui/icons/actionicons.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorvin {

namespace {

// A panel in the dialog's cream colour.
QFrame* CreamPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
  panel->setPalette(palette);
  return panel;
}

QFont LabelFont(const QString& family, int pixelSize) {
  QFont font(family);
  font.setBold(true);
  font.setPixelSize(pixelSize);
  return font;
}

// The application's icon; the program sets none of its own yet, and a dialog
// about the program must show one, so the calculator picture stands in.
QIcon ProgramIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? ListImage(kImageCalcColumn) : icon;
}

} // namespace

QString ProgramVersion() {
  return QStringLiteral(QUORVIN_VERSION);
}

AboutDialog::AboutDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      FMain(mainWindow) {
  setWindowTitle(QStringLiteral("バージョン情報"));

  QFrame* top = CreamPanel(this);
  auto* image = new QLabel(top);
  image->setObjectName(QStringLiteral("ImageOfIcon"));
  image->setPixmap(ProgramIcon().pixmap(32, 32));
  image->setFixedSize(32, 32);

  FLbName = new QLabel(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), top);
  FLbName->setObjectName(QStringLiteral("LbName"));
  FLbName->setFont(LabelFont(QStringLiteral("Century"), 21));

  auto* versionCaption = new QLabel(QStringLiteral("バージョン "), top);
  // Without a version resource there is nothing to fail on: the number is the
  // project's own, fixed when the program is built.
  FLbVersion = new QLabel(ProgramVersion(), top);
  FLbVersion->setObjectName(QStringLiteral("LbVersion"));
  FLbVersion->setFont(LabelFont(QStringLiteral("ＭＳ 明朝"), 16));

  auto* versionRow = new QHBoxLayout;
  versionRow->setSpacing(0);
  versionRow->addWidget(versionCaption, 0, Qt::AlignBaseline);
  versionRow->addWidget(FLbVersion, 0, Qt::AlignBaseline);
  versionRow->addStretch();

  auto* texts = new QVBoxLayout;
  texts->addWidget(FLbName);
  texts->addLayout(versionRow);

  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(12, 12, 24, 12);
  topLayout->setSpacing(16);
  topLayout->addWidget(image, 0, Qt::AlignTop);
  topLayout->addLayout(texts);

  QFrame* bottom = CreamPanel(this);
  bottom->setFrameShape(QFrame::StyledPanel);
  // OK is both the default and the cancel button: Enter and Esc close alike.
  auto* ok = new QPushButton(QStringLiteral("OK"), bottom);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->addStretch();
  bottomLayout->addWidget(ok);
  bottomLayout->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { emit HelpRequested(kHelpAbout); });
}

void AboutDialog::showEvent(QShowEvent* event) {
  // Left and top count from the main window's frame, as move() places ours.
  if (FMain)
    move(FMain->pos() + QPoint(100, 50));
  QDialog::showEvent(event);
}

} // namespace quorvin
