#include "ui/main/program.h"

#include "core/decimal/decimalsettings.h"
#include "core/settings/settingsstore.h"
#include "ui/common/systemnumlock.h"

namespace quorvin {

Program::Program(const TMainWindowEnv& env)
    : FOptions(env.MakeNumLock ? env.MakeNumLock() : MakeSystemNumLockKey()) {
  FOptions.Read(*env.OpenSettings());
  FOptions.NumLockAtStart();
}

std::unique_ptr<MainWindow> Program::MakeWindow(DecimalSettings& decimal, TMainWindowEnv env) {
  env.Options = &FOptions;
  const QString documents = env.DocumentsFolder;
  const auto openSettings = env.OpenSettings;
  auto window = std::make_unique<MainWindow>(decimal, std::move(env));
  // The setting in force and whether this is the first start, then the
  // presets (made on the first start), then the rules they give the tape.
  decimal.ReadSettings(*openSettings());
  FStartedWell = decimal.LoadPresets(documents) != DecimalSettings::LoadResult::Fatal;
  window->Doc().ApplyDecimalCode();
  return window;
}

} // namespace quorvin
