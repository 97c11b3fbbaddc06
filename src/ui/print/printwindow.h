#pragma once
// The print window: a window of its own with three tabs (settings, preview,
// printing). It lays the tape out with PageLayout when the user leaves the
// settings tab, keeps the pages as pictures, previews them and prints them
// with copies and a page range; it also holds the real-size correction.
// Made once at start-up, shown by the print command, kept to the end.

#include "core/platform/messages.h"
#include "core/printing/pagelayout.h"
#include "ui/common/qtmessages.h"

#include <QPicture>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QImage;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace quorvin {

class MainHost;
class SettingsStore;
class PreviewImage;
class TapeDocument;

// What the print window works with; everything belongs to the main window.
struct TPrintParts {
  MainHost& Host;
  // The tape that is laid out and printed (laying it out first takes over
  // the text being typed into a cell).
  TapeDocument& Doc;
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  // Message boxes; empty: shown as boxes at the window's corner.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
  // The PDF file to print into; empty: asked with a save dialog. An empty
  // answer cancels the print.
  std::function<QString(const QString& suggested)> AskPdfPath;
};

class PrintWindow : public QWidget {
  Q_OBJECT

public:
  explicit PrintWindow(TPrintParts parts);
  ~PrintWindow() override;

  // "印刷": shown modeless at its place beside the main window.
  void ShowPrint();
  // Program end: the window's place and size, the real-size factor and the
  // panel's state; hides the window.
  void WriteSettings();

  enum TTab { TabInp = 0, TabPrv = 1, TabExe = 2 };
  QTabWidget* PageCtrl() const { return FPageCtrl; }
  // The selected printer as the labels show it; "PDF" for the PDF writer.
  QString PrinterName() const { return FPrinterName; }
  QPrinter* Printer() const { return FPrinter.get(); }
  const TPaperInfo& Paper() const { return FPaper; }
  int PageCount() const { return FPageCount; }
  int PageNumber() const { return FPageNumber; }
  int RealWidth() const { return FRealWidth; }
  int Jitubutu() const { return FJitubutuBai; }
  // The preview image's bounds inside the preview area.
  QRect ImageBounds() const { return {FImgLeft, FImgTop, FImgWidth, FImgHeight}; }
  // The measurement text of the status bar's third panel.
  QString Measure() const { return FWWP2; }
  // The preview's page as last drawn, in device pixels.
  QImage PreviewPicture() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildSettingsTab();
  QWidget* BuildPreviewTab();
  QWidget* BuildPrintTab();
  void BuildStatusBar(QWidget* bar);
  void ReadSettings();
  void ChooseFirstPrinter();
  void ReadPrinterInfo();
  void PrinterSetUp();
  // Whether the tab may change from FCurTab; leaving the settings makes the pages.
  bool TabChanging(int to);
  void TabChanged(int to);
  bool MakePages();
  TPrintOptions OptionsFromControls() const;
  void ShowError(const QString& text);

  // Preview.
  void ApplyScaleMode();
  void PageReal();
  void PageWidth();
  void PageWhole();
  void SetImageBounds();
  void PlaceShadow();
  void ShowPreviewPage();
  void GoToPage(int page);
  void ImageMouseDown(Qt::MouseButtons buttons, QPoint pos);
  void UpdateStatusPanels();
  void FitStatusPanels();

  // Printing and the correction.
  void EnterPrintTab();
  void RangeClicked();
  void PrintStart();
  QString AskPdfPath();
  void Hosei();
  void MuHosei();

  TPrintParts FParts;
  QtMessageSink FMessages;
  std::unique_ptr<QPrinter> FPrinter;
  QString FPrinterName;
  TPaperInfo FPaper;
  TPageSetup FSetup;
  std::vector<QPicture> FPages;
  int FPageCount = 1;
  int FPageNumber = 1;
  int FRealWidth = 0;
  int FJitubutuBai = 1000;
  double FViewHperW = 1.0;
  int FImgTop = 4;
  int FImgLeft = 4;
  int FImgWidth = 0;
  int FImgHeight = 0;
  int FMDx = 0;
  int FMDy = 0;
  QString FWWP2;
  int FLL = 20;
  int FTT = 20;
  int FCurTab = TabInp;
  bool FRevertingTab = false;

  QTabWidget* FPageCtrl = nullptr;
  QCheckBox* FBoxAddTitle = nullptr;
  QLineEdit* FEdTitle = nullptr;
  QCheckBox* FBoxAddMemoH = nullptr;
  QCheckBox* FBoxAddNNN = nullptr;
  QCheckBox* FBoxAddMeiRei = nullptr;
  QLineEdit* FEdTop = nullptr;
  QLineEdit* FEdLeft = nullptr;
  QSlider* FGyoKan = nullptr;
  QSpinBox* FKakudai = nullptr;
  QLabel* FLbPrinterName = nullptr;
  QLabel* FLbPaper = nullptr;
  QToolButton* FCatPSonota = nullptr;
  QWidget* FSonotaBody = nullptr;
  QLineEdit* FEdYousiHaba = nullptr;
  QPushButton* FBtnHosei = nullptr;

  QToolButton* FPageRealBtn = nullptr;
  QToolButton* FPageWidthBtn = nullptr;
  QToolButton* FPageWholeBtn = nullptr;
  QToolButton* FBtnP1 = nullptr;
  QToolButton* FBtnPNext = nullptr;
  QToolButton* FBtnPBef = nullptr;
  QToolButton* FBtnPLast = nullptr;
  QScrollArea* FPrevBox = nullptr;
  QWidget* FPrevCanvas = nullptr;
  PreviewImage* FImage1 = nullptr;
  QWidget* FShape1 = nullptr;
  QWidget* FShape2 = nullptr;

  QSpinBox* FEdBusu = nullptr;
  QRadioButton* FRBtnAll = nullptr;
  QRadioButton* FRBtnRange = nullptr;
  QWidget* FFromToPanel = nullptr;
  QSpinBox* FEdFromPage = nullptr;
  QSpinBox* FEdToPage = nullptr;

  QLabel* FPnlPage = nullptr;
  QLabel* FPnlMeasure = nullptr;
  QHBoxLayout* FStatusRow = nullptr;
  QHBoxLayout* FStatusSecondRow = nullptr;
  // What the last print into a PDF wrote, shown on the print tab.
  QString FPrintedNote;
};

} // namespace quorvin
