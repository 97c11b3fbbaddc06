#pragma once
// The settings dialog's first page, "小数の処理": the nine rule rows with
// their drop-down lists, the answer image, the name of the setting being
// edited, the page's two tool bars and the preset list, which reorders by drag
// and drop. It shows a DecimalPage and forwards every user action to it.

#include "core/decimal/decimalpage.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QTableWidget;
class QToolBar;

namespace quorvin {

class PresetItemDelegate;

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
  QToolBar* PresetToolBar() const { return FToolBar2; }

  // The end of a drag in the preset list: from is where the mouse went down,
  // to where the drag was dropped (both in the list's viewport). The preset
  // under from moves to the place of the one under to; nothing moves unless
  // both points are on items. True when a preset moved.
  bool DropAt(const QPoint& from, const QPoint& to);

private:
  void BuildRuleEditor(QWidget* parent);
  void BuildPresetList(QWidget* parent);
  QAction* MakeAction(const char* name, const QString& caption, const QString& hint);
  void RuleTextChosen(int row, int column);
  void PresetSelectionChanged();
  void FitPresetListWidth();
  void UpdateActions();
  NameAsker AskAtToolBar() const;

  DecimalPage& FPage;
  AnchoredAsker FAsk;
  QHash<QString, QAction*> FActions;
  QTableWidget* FVLEHasu = nullptr;
  QListWidget* FLBReg = nullptr;
  QLabel* FLbRegName = nullptr;
  QLabel* FLbAnsImage = nullptr;
  QToolBar* FToolBar1 = nullptr;
  QToolBar* FToolBar2 = nullptr;
  PresetItemDelegate* FPresetDelegate = nullptr;
};

} // namespace quorvin
