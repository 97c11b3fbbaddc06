#pragma once
// The settings dialog: four pages (decimal processing, the tape font, the
// tool bars, operation options) with OK, Cancel and Help. The main window
// makes it once, right after itself, and keeps it to the end; it is shown
// modally. It works on what it is lent (TSettingsParts): the main window's
// port and view state, the tape, the recent files and the program options.
// WriteSettings at program end stores its own keys and, on the main window's
// behalf, the view state the window hands it and the recent files.

#include "core/decimal/decimalpage.h"
#include "core/settings/mainviewstate.h"
#include "core/settings/viewsettings.h"
#include "ui/common/qtmessages.h"

#include <QDialog>
#include <QIcon>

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
class MainHost;
class ProgramOptions;
class RecentFiles;
class SettingsStore;
class TapeDocument;

// A tool bar as the tool-bar page lists it: its caption, its design width,
// and its buttons and separators in order.
struct TBarItemLayout {
  QString Caption;
  QIcon Icon;
  TBarItemKind Kind = TBarItemKind::Button;
};
struct TBarLayout {
  QString Caption;
  int FullWidth = 0;
  std::vector<TBarItemLayout> Items;
};

// What the dialog works on, lent by the window that makes it; all must
// outlive the dialog.
struct TSettingsParts {
  // Placing, help.
  MainHost* Host = nullptr;
  // The tape, whose rules follow the decimal page.
  TapeDocument* Doc = nullptr;
  // Stored at the end on the main window's behalf.
  const RecentFiles* Recent = nullptr;
  // The options page's options.
  ProgramOptions* Options = nullptr;
  // The main window's bars 0 to 6.
  std::vector<TBarLayout> Bars;
  // The main window's view as it is now, and the view to take on OK: the
  // window takes the tape font, the bars and the status bar from it.
  std::function<TMainViewState()> ViewState;
  std::function<void(const TMainViewState&)> ApplyView;
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  // Message boxes; empty: shown as boxes.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
  // The input dialog for names; empty: the program's own.
  NameAsker AskName;
};

class TaxRateBox;

class SettingsDialog : public QDialog {
  Q_OBJECT

public:
  enum TPage { DecimalsPage = 0, FontsPage = 1, ButtonsPage = 2, OptionsPage = 3, LastPage = -1 };

  SettingsDialog(DecimalSettings& decimal, InputDialog& input, TSettingsParts parts);
  ~SettingsDialog() override;

  // Shows the dialog modally on a page (LastPage: the one used last). True
  // when it was closed with OK.
  bool Execute(TPage page);

  // Program end: the dialog's keys and the options, the main window's view
  // and recent files; then Num Lock as the options say.
  void WriteSettings(const TMainViewState& view);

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
  void ShowHelp(int context);

  DecimalSettings& FDecimal;
  InputDialog& FInput;
  TSettingsParts FParts;
  MainHost& FHost;
  QtMessageSink FMessages;
  std::unique_ptr<DecimalPage> FDecimalPage;
  bool FToldNotSaved = false;

  int FOffsetLeft = 60;
  int FOffsetTop = 60;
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
