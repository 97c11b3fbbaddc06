#pragma once
// Every key the program keeps in its settings store, spelled here and nowhere
// else: its kind, the default a missing value reads as, and for an integer the
// range it is taken in. Windows read and write through these (SettingsStore's
// Read and Write), so a key's spelling, kind and default live in one place.

#include <array>
#include <climits>
#include <vector>

namespace quorvin {

inline constexpr const char* kSectionMain = "fA";
inline constexpr const char* kSectionMRU = "MRU";
// The recent files' keys in "MRU" are "0" to "9".
inline constexpr int kMruKeyCount = 10;

// The values a stored integer is taken in. Positions (the main window's, and
// the other windows' offsets from it) and sizes are kept to what a screen's
// coordinates hold, so that a position plus a size stays far from overflow;
// font sizes, the tool-bar area's height and the preview's real-size factor to
// what the program can show. A tool bar's button mask keeps its 16 bits.
struct TIntegerRange {
  int Min = INT_MIN;
  int Max = INT_MAX;
  bool Mask16 = false; // bits 0 to 15 kept, nothing clamped
  int Apply(int value) const;
};
inline constexpr int kMaxScreenCoord = 32767;

namespace keys {

inline constexpr TIntegerRange kPosition{-kMaxScreenCoord - 1, kMaxScreenCoord};
inline constexpr TIntegerRange kSize{0, kMaxScreenCoord};
inline constexpr TIntegerRange kMask{0, 0xFFFF, true};

// Section "fA". Where a window works a default out when it reads (a size that
// follows the fonts, an offset from the main window's width), Default is the
// standard value and the window passes its own.
struct TIntKey {
  const char* Name;
  int Default;
  TIntegerRange Range;
};
struct TBoolKey {
  const char* Name;
  bool Default;
};
struct TTextKey {
  const char* Name;
  const char* Default;
};

// ---- The main window (read by it; written for it by the settings dialog) ----
inline constexpr TIntKey MainWidth{"A_W", 444, kSize}; // client area 444 x 424
inline constexpr TIntKey MainHeight{"A_H", 424, kSize};
inline constexpr TIntKey MainLeft{"A_L", 20, kPosition};
inline constexpr TIntKey MainTop{"A_T", 20, kPosition};
inline constexpr TTextKey FontName{"FontNa", "ＭＳ ゴシック"};
// Points: a tape font from the smallest readable size to a poster's.
inline constexpr TIntKey FontSize{"FontSz", 13, {6, 72}};
inline constexpr TBoolKey FontBold{"FontB", true};
inline constexpr TIntKey MemoHeight{"A_MH", 37, kSize};
// Tape columns 1 to 3 (left memo, calculator, right memo).
inline constexpr std::array<TIntKey, 3> ColumnWidth{{
    {"GGCW1", 69, kSize},
    {"GGCW2", 241, kSize},
    {"GGCW3", 60, kSize},
}};
// The tool-bar area: at least one row of buttons, at most a few.
inline constexpr TIntKey ToolAreaHeight{"PBH", 56, {16, 120}};
// Tool bars 0 to 6: bit i set = button i shown; width; bar shown.
inline constexpr std::array<TIntKey, 7> BarMask{{
    {"CB0S", 65535, kMask},
    {"CB1S", 65535, kMask},
    {"CB2S", 65535, kMask},
    {"CB3S", 65535, kMask},
    {"CB4S", 65535, kMask},
    {"CB5S", 65535, kMask},
    {"CB6S", 65535, kMask},
}};
inline constexpr std::array<TIntKey, 7> BarWidth{{
    {"CB0W", 136, kSize},
    {"CB1W", 148, kSize},
    {"CB2W", 144, kSize},
    {"CB3W", 136, kSize},
    {"CB4W", 160, kSize},
    {"CB5W", 80, kSize},
    {"CB6W", 32, kSize},
}};
inline constexpr std::array<TBoolKey, 7> BarShown{{
    {"CB0V", true},
    {"CB1V", true},
    {"CB2V", true},
    {"CB3V", true},
    {"CB4V", true},
    {"CB5V", true},
    {"CB6V", true},
}};
inline constexpr TBoolKey StatusBarShown{"SBV", true};

// ---- The settings dialog ----
inline constexpr TIntKey SettingsTop{"Set_T", 60, kPosition};
inline constexpr TIntKey SettingsLeft{"Set_L", 60, kPosition};
inline constexpr TIntKey SettingsHeight{"Set_H", 361, kSize}; // client area 492 x 361
// Only compared with its default: a stored width (never 10) marks that the
// program has run before.
inline constexpr TIntKey SettingsWidth{"Set_W", 10, kSize};
inline constexpr TTextKey PresetName{"SSNA", ""};
inline constexpr TTextKey DecimalCode{"SSII", "000000000"};
inline constexpr TBoolKey WarnOnClose{"HC", true};
inline constexpr TBoolKey NumLockOnStart{"NLS", false};
inline constexpr TBoolKey NumLockOffExit{"NLE", false};
// The rate of 税込 and 税抜, in percent (0 to 100, at most three decimals).
inline constexpr TTextKey TaxRate{"TaxR", "10"};

// ---- The print window ----
inline constexpr TIntKey PrintTop{"P_T", 20, kPosition};
inline constexpr TIntKey PrintLeft{"P_L", 20, kPosition};
inline constexpr TIntKey PrintHeight{"P_H", 464, kSize}; // client area 473 x 464
inline constexpr TIntKey PrintWidth{"P_W", 473, kSize};
// The real-size factor in thousandths: a tenth to ten times the computed
// size; beyond that the preview page is a dot or fills no screen.
inline constexpr TIntKey PrintRealSize{"P_J", 1000, {100, 10000}};
inline constexpr TBoolKey PrintPanelCollapsed{"P_CC", true};

// ---- The keypad ----
inline constexpr TIntKey KeypadTop{"KB_T", 20, kPosition};
// By default the main window's width: just right of it.
inline constexpr TIntKey KeypadLeft{"KB_L", 444, kPosition};
inline constexpr TIntKey KeypadHeight{"KB_H", 184, kSize}; // client area 250 x 184
inline constexpr TIntKey KeypadWidth{"KB_W", 250, kSize};
inline constexpr TBoolKey KeypadAtStart{"KB_FF", true};

// ---- The find window ----
inline constexpr TIntKey FindTop{"Fi_T", 100, kPosition};
// By default the main window's width.
inline constexpr TIntKey FindLeft{"Fi_L", 444, kPosition};

// ---- The data center ----
inline constexpr TIntKey DataCenterTop{"Nd_T", 40, kPosition};
inline constexpr TIntKey DataCenterLeft{"Nd_L", 40, kPosition};
inline constexpr TIntKey DataCenterHeight{"Nd_H", 364, kSize}; // client area 307 x 364
inline constexpr TIntKey DataCenterWidth{"Nd_W", 307, kSize};
inline constexpr TIntKey TrashBoxHeight{"Nd_KH", 235, kSize};
// The trees' font, as its zoom steps through.
inline constexpr TIntKey TreeFontSize{"Nd_FS", 11, {8, 16}};

// Every key of section "fA" above, for the store's ranges and for tests.
const std::vector<const TIntKey*>& AllIntKeys();
const std::vector<const TBoolKey*>& AllBoolKeys();
const std::vector<const TTextKey*>& AllTextKeys();

} // namespace keys
} // namespace quorvin
