#pragma once
// Every page of the help a window or a message opens, by what it explains.
// The numbers are the help's own (HelpUrl maps them to pages); messages of the
// core carry them as plain numbers, which its headers name as kHelp...
// constants equal to these. Menu commands give theirs in the action tables.

namespace quorvin {

enum class THelpContext : int {
  Contents = 0,
  Memo = 65,   // the upper memo pane
  Tape = 70,   // the calculator column's entry, which lists the tape's keys
  Keypad = 70, // the soft keypad: its keys are the tape's
  DigitNotTyped = 120,
  SignTooLong = 150,
  SaveQuestion = 160,
  File = 180,
  Collection = 190, // the data center's collection point, and collecting
  Overwrite = 195,
  StaleSend = 196,
  Preview = 200, // the data center's preview of a total
  Trash = 260,
  SignNotTyped = 350,
  Recall = 360,
  PercentOnMulDiv = 370,
  DecimalPage = 410, // the settings' pages: decimals, font, buttons, the rest
  FontPage = 475,
  ButtonsPage = 480,
  OtherPage = 500,
  SameName = 420,
  Presets = 440,
  CalcError = 455,
  Print = 460,
  About = 640,    // the version dialog, and what to do after an internal error
  Inplace = 1130, // the grid's own editors
  Selection = 1170,
  Formula = 1200,
  Find = 1300,
  Recovery = 1400,
  ReKeyCheck = 1500, // 検算
  TaxKeys = 1510,    // 税込 and 税抜, and their rate
};

inline constexpr THelpContext kHelpContexts[] = {
    THelpContext::Contents,      THelpContext::Memo,        THelpContext::Tape,
    THelpContext::DigitNotTyped, THelpContext::SignTooLong, THelpContext::SaveQuestion,
    THelpContext::File,          THelpContext::Collection,  THelpContext::Overwrite,
    THelpContext::StaleSend,     THelpContext::Preview,     THelpContext::Trash,
    THelpContext::SignNotTyped,  THelpContext::Recall,      THelpContext::PercentOnMulDiv,
    THelpContext::DecimalPage,   THelpContext::FontPage,    THelpContext::ButtonsPage,
    THelpContext::OtherPage,     THelpContext::SameName,    THelpContext::Presets,
    THelpContext::CalcError,     THelpContext::Print,       THelpContext::About,
    THelpContext::Inplace,       THelpContext::Selection,   THelpContext::Formula,
    THelpContext::Find,          THelpContext::Recovery,    THelpContext::ReKeyCheck,
    THelpContext::TaxKeys,
};

constexpr int HelpNumber(THelpContext context) {
  return static_cast<int>(context);
}

} // namespace quorvin
