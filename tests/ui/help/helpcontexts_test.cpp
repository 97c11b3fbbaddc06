// Every help context the program uses has a page: the windows name theirs in
// one enum and list them all in one array, menu commands give theirs in the
// action tables, and the core's messages carry numbers that its headers name,
// each held here to the enum's value for it.

#include "core/commands/tapesender.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/pendinglist.h"
#include "core/decimal/decimalpage.h"
#include "core/decimal/decimalsettings.h"
#include "core/documents/calcfile.h"
#include "core/printing/printtexts.h"
#include "core/recovery/recoverykeeper.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapeselection.h"
#include "core/tape/tapetexts.h"
#include "ui/datacenter/dcactiontable.h"
#include "ui/help/helpcontext.h"
#include "ui/help/helpviewer.h"
#include "ui/main/actiontable.h"
#include "ui/settings/aboutdialog.h"

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <utility>

namespace quorvin {
namespace {

// The core's contexts are numbers in its message records; each is the enum's.
constexpr std::pair<int, THelpContext> kCoreContexts[] = {
    {kHelpSameName, THelpContext::SameName},
    {kHelpPresets, THelpContext::Presets},
    {kHelpInternalError, THelpContext::About},
    {texts::kHelpPrint, THelpContext::Print},
    {kHelpSelection, THelpContext::Selection},
    {kHelpCalcError, THelpContext::CalcError},
    {texts::kHelpFirstInputIsCalculator, THelpContext::Tape},
    {texts::kHelpDigitNotTyped, THelpContext::DigitNotTyped},
    {texts::kHelpSignTooLong, THelpContext::SignTooLong},
    {texts::kHelpSignNotTyped, THelpContext::SignNotTyped},
    {texts::kHelpRecall, THelpContext::Recall},
    {texts::kHelpPercentOnMulDiv, THelpContext::PercentOnMulDiv},
    {kHelpFormula, THelpContext::Formula},
    {texts::kHelpStaleSend, THelpContext::StaleSend},
    {texts::kHelpCollect, THelpContext::Collection},
    {kHelpRecovery, THelpContext::Recovery},
    {kHelpOverwrite, THelpContext::Overwrite},
    {kHelpFile, THelpContext::File},
    {kHelpAbout, THelpContext::About},
};

bool Listed(THelpContext context) {
  for (THelpContext listed : kHelpContexts)
    if (listed == context)
      return true;
  return false;
}

TEST(HelpContexts, EveryContextOfTheWindowsHasAPage) {
  std::set<int> seen;
  for (THelpContext context : kHelpContexts) {
    const int n = HelpNumber(context);
    EXPECT_TRUE(seen.insert(n).second) << "context " << n << " listed twice";
    EXPECT_FALSE(HelpUrl(n).isEmpty()) << "context " << n << " has no help page";
  }
}

TEST(HelpContexts, TheCoresContextsAreTheWindowsOwn) {
  for (const auto& [number, context] : kCoreContexts) {
    EXPECT_EQ(number, HelpNumber(context));
    EXPECT_TRUE(Listed(context)) << "context " << number << " missing from the list";
  }
}

TEST(HelpContexts, EveryMenuCommandsContextHasAPage) {
  for (const auto* table : {&ActionTable(), &DcActionTable()})
    for (const TActionDef& def : *table)
      EXPECT_FALSE(HelpUrl(def.Help).isEmpty())
          << "context " << def.Help << " of action " << def.Name << " has no help page";
}

} // namespace
} // namespace quorvin
