#pragma once
// The settings dialog: four pages (decimal processing, the tape font, the
// tool bars, operation options) with OK, Cancel and Help. The main window
// makes it once, right after itself, and keeps it to the end; it is shown
// modally. Making it reads the options it keeps and the rounding presets;
// WriteSettings at program end stores its own keys and, on the main window's
// behalf, the main window's place, font, columns, bars and recent files.

#include "core/decimal/decimalpage.h"
#include "core/platform/numlock.h"
#include "core/settings/viewsettings.h"
#include "ui/common/qtmessages.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvin {

class DecimalPageWidget;
class DecimalSettings;
class InputDialog;
class MainWindow;
class SettingsStore;

struct TSettingsParts {
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  QString DocumentsFolder;
  // Message boxes; empty: shown as boxes.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
  // The input dialog for names; empty: the program's own.
  NameAsker AskName;
  // The Num Lock key; null: the session's.
  std::unique_ptr<NumLockKey> NumLock;
};

class TaxRateBox;

class SettingsDialog : public QDialog {
  Q_OBJECT

public:
  enum TPage { Sheet0 = 0, Sheet1 = 1, Sheet2 = 2, Sheet3 = 3, LastPage = -1 };

  SettingsDialog(MainWindow& main, DecimalSettings& decimal, InputDialog& input,
                 TSettingsParts parts);
  ~SettingsDialog() override;

  // False when the rounding presets could not even be looked for (no
  // documents folder): the program cannot go on.
  bool StartedWell() const { return FStartedWell; }

  // Shows the dialog modally on a page (LastPage: the one used last). True
  // when it was closed with OK.
  bool Execute(TPage page);

  // The view commands' one step of the tape font's size.
  void StepFontSize(bool larger);

  bool WarnOnClose() const { return FWarnOnClose; }
  NumLockKey& NumLock() { return *FNumLock; }

  // Program end: the dialog's keys and the main window's; then Num Lock.
  void WriteSettings();

  // For tests and the window: the pages' controls.
  QTabWidget* Pages() const { return FPageCtrl; }
  DecimalPage& DecimalModel() { return *FDecimalPage; }
  DecimalPageWidget* DecimalWidget() const { return FDecimalWidget; }
  QRadioButton* FontButton(int i) const { return FRbFont.at(i); }
  QLabel* FontSample(int i) const { return FLbFont.at(i); }
  QListWidget* FontSizes() const { return FFontSL; }
  QTreeWidget* BarTree() const { return FVTV; }
  // The mark of a tree node: top-level node, child (-1: the node itself).
  int BarMark(int node, int child = -1) const;
  // A release of the mouse button over a node's mark.
  void ClickBarMark(int node, int child, Qt::MouseButton button);
  QCheckBox* OptionBox(int i) const { return FOptionBoxes.at(i); }
  // The tax rate of 税込 and 税抜 ("10", "8", "12.5").
  const QString& TaxRate() const { return FTaxRate; }
  TaxRateBox* TaxBox() const { return FTaxBox; }

  void accept() override;
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildPages();
  QWidget* BuildFontPage();
  QWidget* BuildBarPage();
  QWidget* BuildOptionsPage();
  void ReadSettings();
  void LoadFontPage();
  void ShowFontSample(int i);
  void BuildBarTree();
  void AddBarNode(int bar, bool withChildren);
  void LoadBarMarks();
  void ApplyBarMarks();
  void ShowMarks();
  void HelpBtnClick();
  QFont TapeFont() const;

  MainWindow& FMain;
  DecimalSettings& FDecimal;
  InputDialog& FInput;
  TSettingsParts FParts;
  QtMessageSink FMessages;
  std::unique_ptr<NumLockKey> FNumLock;
  std::unique_ptr<DecimalPage> FDecimalPage;
  bool FStartedWell = true;
  bool FToldNotSaved = false;

  int FOffsetLeft = 60;
  int FOffsetTop = 60;
  bool FWarnOnClose = true;
  bool FNumLockOnStart = false;
  bool FNumLockOffExit = false;
  QString FNewFontName;
  bool FNewFontBold = true;
  int FNewFontSize = 13;

  QTabWidget* FPageCtrl = nullptr;
  DecimalPageWidget* FDecimalWidget = nullptr;
  std::array<QRadioButton*, 4> FRbFont{};
  std::array<QLabel*, 4> FLbFont{};
  QListWidget* FFontSL = nullptr;
  QTreeWidget* FVTV = nullptr;
  // Bars 0 to 6 and, last, the status bar.
  std::vector<TBarNode> FBarMarks;
  std::array<QCheckBox*, 3> FOptionBoxes{}; // Num Lock on, Num Lock off, close warning
  TaxRateBox* FTaxBox = nullptr;
  QString FTaxRate;
};

namespace texts {
// Told at the end when the settings could not be written.
QString SettingsNotSaved(const QString& file);
} // namespace texts

} // namespace quorvin
