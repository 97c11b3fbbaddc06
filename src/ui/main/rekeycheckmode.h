#pragma once
// 検算 in the main window: while it lasts, the keys typed in the grid, the
// command menus and the soft keypad go to the check instead of the tape; the
// status bar counts the rows that agree or says what differs, with a short
// beep, and the grid marks each checked row (pale green agrees, pale red
// differs). Esc or the command again ends it with one report. The marks stay
// until the next key or click in the grid, or until the tape changes.

#include "core/tape/rekeycheck.h"
#include "ui/help/helpcontext.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTableView;
class QWidget;

namespace quorvin {

class DecimalSettings;
class MessageSink;
class TapeDocument;

class ReKeyCheckMode : public QObject {
  Q_OBJECT

public:
  // statusBarHost: the window whose status bar shows the count; taxRate: the
  // rate of the tax keys at the moment they are pressed.
  ReKeyCheckMode(TapeDocument& doc, QTableView& grid, QWidget& statusBarHost,
                 DecimalSettings& decimal, MessageSink& messages, std::function<QString()> taxRate);
  ~ReKeyCheckMode() override;

  bool Active() const { return FActive; }
  // Starts a check of the tape, or ends the one going on.
  void Toggle();
  void Start();
  void End();
  // The check's mark of a tape row, while checking and until the marks go.
  TCheckMark Mark(int row) const;
  // The status bar's text while checking (empty otherwise).
  QString StatusText() const;
  // Keys from the menus and the soft keypad.
  void SoftKey(QChar c);
  void Command(int tag);
  void Sign();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Show(const TCheckStep& step);
  void ClearMarks();
  void TapeChanged();

  TapeDocument& FDoc;
  QTableView& FGrid;
  QWidget& FHost;
  DecimalSettings& FDecimal;
  MessageSink& FMessages;
  std::function<QString()> FTaxRate;
  std::unique_ptr<ReKeyCheck> FCheck; // kept after the end for its marks
  bool FActive = false;
  QLabel* FPanel = nullptr;
  // The status bar's other panels, hidden while the check has the bar.
  std::vector<QPointer<QWidget>> FHiddenPanels;
  QWidget* FOverlay = nullptr;
  // The grid's viewport as it was made: while the grid is being destroyed
  // its events still come here, when it is no longer a table view to ask.
  QPointer<QWidget> FViewport;
  bool FChangePending = false;
};

namespace texts {
inline constexpr int kHelpKenzan = HelpNumber(THelpContext::ReKeyCheck);
} // namespace texts

} // namespace quorvin
