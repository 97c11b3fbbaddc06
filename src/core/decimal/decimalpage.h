#pragma once
// The decimal-processing page of the settings dialog without its widgets: the
// nine rule rows, the name of the setting being edited, the preset list and its
// selection, and the page's commands. The rows and the name are copies taken
// over only by Apply (the dialog's OK); the presets are edited in place in
// DecimalSettings and go back by Cancel. The window shows what this holds.

#include "core/platform/messages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quorvin {

class DecimalSettings;

inline constexpr int kHelpSameName = 420;
// The name shown for a setting that has none.
inline const QString kUntitledSetting = QStringLiteral("（無題）");

// Asks the user for a name (the input dialog): title, prompt, in/out name.
// False when cancelled, empty after trimming or unchanged.
using NameAsker = std::function<bool(const QString& title, const QString& prompt, QString& name)>;

class DecimalPage {
public:
  // Box messages go to messages, placed by the caller on the settings dialog.
  DecimalPage(DecimalSettings& settings, MessageSink& messages);

  // Fills the page from the setting in force; run each time the dialog shows.
  // The presets are remembered for Cancel and for deciding whether to save.
  void Show();

  // Rule row 1..9: its text, always one of RulePickList(), and its code.
  QString RuleText(int row) const;
  int RuleCode(int row) const;
  // A text chosen or typed for a row. A pick-list text is taken; a typed text
  // is taken when it names a pick-list text once surrounding blanks are dropped
  // and half-width digits are read as full-width ones; anything else is
  // refused and the row keeps its text. True when the row holds the text now.
  bool SetRuleText(int row, const QString& text);
  // The nine rows as a nine-digit code ("0".."9", "A".."F").
  QString RulesToCode() const;
  // The answer image of the rows: "＝ *. ", "＝ *." with question marks, "＝ *.*".
  // It follows every change of a row.
  QString AnswerImage() const { return FAnswerImage; }
  // The name shown as the current setting's: "（無題）" when it has none.
  QString RegName() const { return FRegName; }

  // The preset list: the names of the presets, in file order.
  QStringList PresetNames() const;
  // The selected preset's position, -1 for none.
  int Selected() const;
  void Select(int index);
  bool HasSelection() const { return Selected() >= 0; }

  // The page's commands. The asker is the input dialog placed at the page's
  // tool bar; ActRegInpName and ActEditName return true when the list changed.
  void ActRegClear();
  bool ActRegInpName(const NameAsker& ask);
  bool ActEditName(const NameAsker& ask);
  void ActSetFromReg();
  void ActRegDel();
  // Drag and drop in the list: the preset at from moves to to, which becomes
  // selected. False (nothing moved) when either is not a preset's position.
  bool MovePreset(int from, int to);

  // "=" becomes "＝"; "（無題）" and an existing name (case not distinguished)
  // are refused, the latter with "同じ名前で登録済みです。".
  bool CheckPresetName(QString& name);

  // The dialog's OK. When the name or the code changed, the setting in force
  // takes them (a named setting whose rules changed rewrites its preset) and
  // applyToTape runs: it applies the rules to the tape and, when codeChanged,
  // recalculates it. Then the presets are saved when they changed; a failed
  // save has shown its message and put the list back.
  void Apply(const std::function<void(bool codeChanged)>& applyToTape);
  // The dialog's Cancel: the presets go back to what Show saw.
  void Cancel();

private:
  void ShowAnswerImage();
  void SetRulesFromCode(const QString& code);

  DecimalSettings& FSettings;
  MessageSink& FMessages;
  std::array<int, 10> FRows{}; // rule codes of rows 1..9 (index 0 unused)
  QString FRegName;
  QString FAnswerImage;
};

} // namespace quorvin
