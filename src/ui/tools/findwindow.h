#pragma once
// The find window: a small tool window that stays on top, with the search and
// replacement boxes and their histories, the three search buttons and the
// restart button. The search itself is FindReplace's; the window shows it,
// moves the grid or the memo pane to what was found, and keeps its place
// beside the main window.

#include "core/tools/findreplace.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QPushButton;

namespace quorvin {

class MainHost;
class SettingsStore;
class TapeDocument;

// The memo pane as the search sees it. During a command it answers with what
// it was when the user pressed the button: the search first ends text entry,
// which moves the focus to the grid and takes the pane's selection back to
// its first line. Without this the pane would never be searched on from a
// match, nor a selected match replaced.
class HeldMemoPane : public MemoPaneAccess {
public:
  // From now until Release the pane answers with its selection and focus as
  // they are now (or as Select and ReplaceSelection leave them).
  virtual void Hold() = 0;
  virtual void Release() = 0;
};

// What the find window works with; everything belongs to the main window.
struct TFindParts {
  MainHost& Host;
  TapeDocument& Doc;
  HeldMemoPane& Memo;
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
};

class FindWindow : public QWidget {
  Q_OBJECT

public:
  explicit FindWindow(TFindParts parts);
  ~FindWindow() override;

  // "検索と置換え": placed beside the main window, the search box filled
  // from where the user is, the replacement box emptied, the search area on.
  void Open();

  FindReplace& Model() { return *FFind; }
  QComboBox* SearchBox() const { return FKensakuMoji; }
  QComboBox* ReplaceBox() const { return FOkikaeMoji; }
  // By the design's names: "BtnSento", "BtnTugi", "BtnOkikae", "BtnEnd",
  // "BtnClose", "BtnHelp".
  QPushButton* Button(const QString& name) const { return FButtons.value(name); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  enum class TCommand { SearchFromStart, SearchNext, Replace };
  // One handler for the three buttons and Enter: the boxes' texts go to the
  // model, and what it found is shown.
  void RunCommand(TCommand command);
  // A box's drop-down list from the model's history; the edit text stays.
  static void RefillHistory(QComboBox* box, const QStringList& history);
  // The two boxes and three buttons, against the restart button.
  void SetAreaEnabled(bool on);
  QPoint Offset() const;
  QWidget* AccessKeyTarget(const QKeyEvent* key) const;

  MainHost& FHost;
  HeldMemoPane& FMemo;
  std::function<std::unique_ptr<SettingsStore>()> FOpenSettings;
  std::unique_ptr<FindReplace> FFind;
  QComboBox* FKensakuMoji = nullptr;
  QComboBox* FOkikaeMoji = nullptr;
  QHash<QString, QPushButton*> FButtons;
  int FLL = 0; // offset from the main window, as last saved
  int FTT = 100;
  QPoint FOpenedOffset; // where Open put it, to tell whether the user moved it
};

} // namespace quorvin
