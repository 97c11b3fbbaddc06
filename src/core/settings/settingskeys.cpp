/*
 * Applies an integer key's range and lists the keys of section "fA" by kind; each list is built
 * once, on its first call, and kept for the program's life.
 */
#include "core/settings/settingskeys.h"

#include <algorithm>

namespace quorvin {

// A mask keeps bits 0 to 15 only, so 0x1FFFF and -1 both become 0xFFFF; any other range clamps, so
// FontSz's 6 to 72 turns 3 into 6.
int TIntegerRange::Apply(int value) const {
  if (Mask16)
    return value & 0xFFFF;
  return std::clamp(value, Min, Max);
}

namespace keys {

const std::vector<const TIntKey*>& AllIntKeys() {
  // The store takes each integer key's range from this list, so an integer key left out of it is
  // read without any range.
  static const std::vector<const TIntKey*> all = [] {
    std::vector<const TIntKey*> v{&MainWidth, &MainHeight, &MainLeft,
                                  &MainTop,   &FontSize,   &MemoHeight};
    for (const TIntKey& k : ColumnWidth)
      v.push_back(&k);
    v.push_back(&ToolAreaHeight);
    for (const TIntKey& k : BarMask)
      v.push_back(&k);
    for (const TIntKey& k : BarWidth)
      v.push_back(&k);
    for (const TIntKey* k :
         {&SettingsTop,   &SettingsLeft,   &SettingsHeight,   &SettingsWidth,   &PrintTop,
          &PrintLeft,     &PrintHeight,    &PrintWidth,       &PrintRealSize,   &KeypadTop,
          &KeypadLeft,    &KeypadHeight,   &KeypadWidth,      &FindTop,         &FindLeft,
          &DataCenterTop, &DataCenterLeft, &DataCenterHeight, &DataCenterWidth, &TrashBoxHeight,
          &TreeFontSize})
      v.push_back(k);
    return v;
  }();
  return all;
}

const std::vector<const TBoolKey*>& AllBoolKeys() {
  static const std::vector<const TBoolKey*> all = [] {
    std::vector<const TBoolKey*> v{&FontBold};
    for (const TBoolKey& k : BarShown)
      v.push_back(&k);
    for (const TBoolKey* k : {&StatusBarShown, &WarnOnClose, &NumLockOnStart, &NumLockOffExit,
                              &PrintPanelCollapsed, &KeypadAtStart})
      v.push_back(k);
    return v;
  }();
  return all;
}

const std::vector<const TTextKey*>& AllTextKeys() {
  static const std::vector<const TTextKey*> all{&FontName, &PresetName, &DecimalCode, &TaxRate};
  return all;
}

} // namespace keys
} // namespace quorvin
