#pragma once
// The settings dialog's first page, "小数の処理": the nine rule rows with
// their drop-down lists, the answer image, the name of the setting being
// edited, the page's two tool bars and the preset list, which reorders by drag
// and drop. It shows a DecimalPage and forwards every user action to it.

#include "core/decimal/decimalpage.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QTableWidget;
class QToolBar;

namespace quorvin {

class DecimalPageWidget : public QWidget {
  Q_OBJECT

public:
  // ask is the input dialog; the page passes its upper tool bar as anchor.
  using AnchoredAsker = std::function<bool(const QString& title, const QString& prompt,
                                           QString& name, QWidget* anchor)>;
  DecimalPageWidget(DecimalPage& page, AnchoredAsker ask, QWidget* parent = nullptr);

  // The dialog is being shown: the page is filled from the setting in force.
  void ShowPage();
  // Shows what the page holds now (after OK, Cancel or a command).
  void Refresh();

  // Object names as in the design: "ActRegClear", "ActRegInpName",
  // "ActSetFromReg", "ActEditName", "ActRegDel".
  QAction* Action(const QString& name) const { return FActions.value(name); }
  QTableWidget* RuleEditor() const { return FVLEHasu; }
  QListWidget* PresetList() const { return FLBReg; }
  QLabel* RegNameLabel() const { return FLbRegName; }
  QLabel* AnswerImageLabel() const { return FLbAnsImage; }
  QToolBar* UpperToolBar() const { return FToolBar1; }

private:
  DecimalPage& FPage;
  AnchoredAsker FAsk;
  QHash<QString, QAction*> FActions;
  QTableWidget* FVLEHasu = nullptr;
  QListWidget* FLBReg = nullptr;
  QLabel* FLbRegName = nullptr;
  QLabel* FLbAnsImage = nullptr;
  QToolBar* FToolBar1 = nullptr;
};

} // namespace quorvin
