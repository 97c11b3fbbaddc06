/*
 * Holds the decimal page's nine rule codes in FRows[1..9]. Every change goes through
 * SetRulesFromCode, SetRuleText or ActRegClear, and then recomputes the answer image from
 * RulesToCode. The preset commands edit FSettings.FPresets, whose lines are "name=code", directly,
 * and keep FRegName in step with the name being edited. Show begins the edit on the settings,
 * Apply writes the name and code into them and saves the presets, and Cancel ends the edit through
 * CancelEdit.
 */
#include "core/decimal/decimalpage.h"

#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"

namespace quorvin {
namespace {

const QString kTitleInputName = QStringLiteral("名前の入力");
const QString kPromptInputName = QStringLiteral("左の現在の小数の処理に名前を付けて登録します。");
const QString kTitleEditName = QStringLiteral("名前の修正");
const QString kPromptEditNameCurrent = QStringLiteral("左の現在の小数の処理の名前と");
const QString kPromptEditName = QStringLiteral("登録の名前を修正します。");
const QString kMsgSameName = QStringLiteral("同じ名前で登録済みです。");

// Counted as a blank when typed rule text is trimmed.
constexpr QChar kIdeographicSpace(0x3000);

bool IsRow(int row) {
  return IsRuleIndex(row);
}

// The code carried by one digit of a (repaired) nine-digit code.
int HexDigit(QChar c) {
  // Reads one hexadecimal digit, so "A" gives 10; a character toInt cannot read gives 0.
  return QString(c).toInt(nullptr, 16);
}

bool IsBlank(QChar c) {
  // Any control character, the ASCII space and the ideographic space are all blanks.
  return c.unicode() <= 0x20 || c == kIdeographicSpace;
}

// A typed rule text read the way the pick list writes it: surrounding blanks
// dropped and the places 1..5 as full-width digits.
QString NormaliseTypedRule(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text.at(begin)))
    ++begin;
  while (end > begin && IsBlank(text.at(end - 1)))
    --end;
  QString s = text.mid(begin, end - begin);
  // Only the digits 1 to 5 are widened, so "1" becomes "１", while 0 and 6 to 9 stay half-width.
  for (QChar& c : s)
    if (c >= QLatin1Char('1') && c <= QLatin1Char('5'))
      c = QChar(u'１' + (c.unicode() - u'1'));
  return s;
}

// The code whose pick-list text the typed text names, -1 for none.
int CodeOfRuleText(const QString& text) {
  const QStringList& pick = RulePickList();
  // An exact match is tried first, so a pick-list text that begins with a blank is found without
  // normalising.
  const int exact = int(pick.indexOf(text));
  if (exact >= 0)
    return exact;
  const QString typed = NormaliseTypedRule(text);
  if (typed.isEmpty())
    return -1;
  for (int code = 0; code < pick.size(); ++code) {
    const QString& item = pick.at(code);
    // Normalising has stripped the leading blank, so an item that starts with a space is also
    // compared without it.
    if (typed == item || (item.startsWith(QLatin1Char(' ')) && typed == item.mid(1)))
      return code;
  }
  return -1;
}

} // namespace

DecimalPage::DecimalPage(DecimalSettings& settings, MessageSink& messages)
    : FSettings(settings), FMessages(messages) {
  // Fills the image from the initial rows, so AnswerImage matches them even before Show runs.
  ShowAnswerImage();
}

void DecimalPage::Show() {
  FSettings.BeginEdit();
  // An empty preset name is shown as the untitled name; Apply turns that name back into empty.
  FRegName = FSettings.FPresetName.isEmpty() ? kUntitledSetting : FSettings.FPresetName;
  SetRulesFromCode(FSettings.FDecimalCode);
}

void DecimalPage::SetRulesFromCode(const QString& code) {
  // Row r takes character r-1 of the repaired code.
  const QString c = RepairDecimalCode(code);
  for (int row = 1; row <= kRuleCount; ++row)
    FRows[row] = HexDigit(c.at(row - 1));
  ShowAnswerImage();
}

QString DecimalPage::RuleText(int row) const {
  // Rows outside 1..9 give an empty text and code 0.
  return IsRow(row) ? RulePickList().at(FRows[row]) : QString();
}

int DecimalPage::RuleCode(int row) const {
  return IsRow(row) ? FRows[row] : 0;
}

bool DecimalPage::SetRuleText(int row, const QString& text) {
  if (!IsRow(row))
    return false;
  const int code = CodeOfRuleText(text);
  if (code < 0)
    return false;
  // The image is rebuilt only when the row's code actually changes.
  if (FRows[row] != code) {
    FRows[row] = code;
    ShowAnswerImage();
  }
  return true;
}

QString DecimalPage::RulesToCode() const {
  QString code;
  code.reserve(kRuleCount);
  // Each code becomes one upper-case hex digit, so 10 is written "A".
  for (int row = 1; row <= kRuleCount; ++row)
    code += QString::number(FRows[row], 16).toUpper();
  return code;
}

void DecimalPage::ShowAnswerImage() {
  TRoundRules rules{};
  RulesFromCode(RulesToCode(), rules);
  FAnswerImage = quorvin::AnswerImage(rules);
}

QStringList DecimalPage::PresetNames() const {
  QStringList names;
  names.reserve(FSettings.FPresets.size());
  for (const QString& line : FSettings.FPresets)
    names << DecimalSettings::PresetName(line);
  return names;
}

int DecimalPage::Selected() const {
  const int i = FSettings.FSelectedPreset;
  // The stored index is checked against the list, which can shrink, so a stale index reads as no
  // selection.
  return i >= 0 && i < FSettings.FPresets.size() ? i : -1;
}

void DecimalPage::Select(int index) {
  FSettings.FSelectedPreset = index >= 0 && index < FSettings.FPresets.size() ? index : -1;
}

void DecimalPage::ActRegClear() {
  FRegName = kUntitledSetting;
  FRows.fill(0);
  Select(-1);
  ShowAnswerImage();
}

bool DecimalPage::ActRegInpName(const NameAsker& ask) {
  const QString code = RulesToCode();
  // The dialog offers the name of the setting in force; keeping it unchanged
  // registers nothing.
  QString name = FSettings.FPresetName;
  // A missing asker or a cancelled dialog leaves the list unchanged.
  if (!ask || !ask(kTitleInputName, kPromptInputName, name))
    return false;
  if (!CheckPresetName(name))
    return false;
  FSettings.FPresets << name + QLatin1Char('=') + code;
  FRegName = name;
  // The new preset is appended at the end and becomes the selection.
  Select(int(FSettings.FPresets.size()) - 1);
  return true;
}

bool DecimalPage::ActEditName(const NameAsker& ask) {
  const int i = Selected();
  if (i < 0 || !ask)
    return false;
  const QString line = FSettings.FPresets.at(i);
  const QString old = DecimalSettings::PresetName(line);
  // The setting being edited follows its preset's new name.
  const bool current = FRegName == old;
  QString name = old;
  // The first prompt part is shown only when the preset being renamed is the current setting.
  const QString prompt = (current ? kPromptEditNameCurrent : QString()) + kPromptEditName;
  if (!ask(kTitleEditName, prompt, name) || !CheckPresetName(name))
    return false;
  if (current)
    FRegName = name;
  // Only the name part is replaced; the preset keeps its code.
  FSettings.FPresets[i] = name + QLatin1Char('=') + DecimalSettings::PresetCode(line);
  return true;
}

void DecimalPage::ActSetFromReg() {
  const int i = Selected();
  if (i < 0)
    return;
  const QString& line = FSettings.FPresets.at(i);
  SetRulesFromCode(DecimalSettings::PresetCode(line));
  FRegName = DecimalSettings::PresetName(line);
}

void DecimalPage::ActRegDel() {
  const int i = Selected();
  if (i < 0)
    return;
  // The rows stay as they are: only the name goes with the preset.
  if (FRegName == DecimalSettings::PresetName(FSettings.FPresets.at(i)))
    FRegName = kUntitledSetting;
  FSettings.FPresets.removeAt(i);
  Select(-1);
}

bool DecimalPage::MovePreset(int from, int to) {
  const int n = int(FSettings.FPresets.size());
  if (from < 0 || from >= n || to < 0 || to >= n)
    return false;
  // The entries between from and to shift by one place to make room.
  FSettings.FPresets.move(from, to);
  Select(to);
  return true;
}

bool DecimalPage::CheckPresetName(QString& name) {
  // "=" separates name and code in the presets file.
  name.replace(QLatin1Char('='), QChar(u'＝'));
  // The untitled name is refused without any message; a duplicate name shows one.
  if (name == kUntitledSetting)
    return false;
  if (FSettings.PresetIndex(name) >= 0) {
    TMsgRecord msg;
    msg.Kind = TMsgKind::mkError;
    msg.Text = kMsgSameName;
    msg.HelpContext = kHelpSameName;
    msg.Buttons = mbOK;
    msg.Place = TMsgPlace::Centre;
    FMessages.ShowMsg(msg);
    return false;
  }
  return true;
}

void DecimalPage::Apply(const std::function<void(bool codeChanged)>& applyToTape) {
  // The untitled name is stored as an empty preset name.
  const QString name = FRegName == kUntitledSetting ? QString() : FRegName;
  const QString code = RulesToCode();
  if (name != FSettings.FPresetName || code != FSettings.FDecimalCode) {
    // A preset is rewritten in place only when a non-empty name stays the same; a renamed or
    // untitled setting leaves the presets untouched.
    if (!name.isEmpty() && name == FSettings.FPresetName) {
      // Editing the rules of a named setting changes its preset, in place.
      const int i = FSettings.PresetIndex(name);
      if (i >= 0)
        FSettings.FPresets[i] =
            DecimalSettings::PresetName(FSettings.FPresets.at(i)) + QLatin1Char('=') + code;
    }
    const QString oldCode = FSettings.FDecimalCode;
    FSettings.FPresetName = name;
    FSettings.FDecimalCode = code;
    // codeChanged is false when only the name changed, so the tape is not recalculated.
    if (applyToTape)
      applyToTape(code != oldCode);
  }
  // A failed save has shown its message and put the list back; the setting
  // taken over above stays in force.
  FSettings.SavePresets();
}

void DecimalPage::Cancel() {
  FSettings.CancelEdit();
}

} // namespace quorvin
