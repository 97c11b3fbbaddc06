// Any bytes as the presets file of the rounding rules: every preset read has a
// name and a usable nine-digit code and can be looked up by its name; saving
// the presets and reading them back is a fixed point after the first save
// (which may drop what CP932 cannot write), and loses nothing when every name
// is writable.

#include "tests/fuzz/fuzzcheck.h"

#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "core/documents/cp932text.h"
#include "core/platform/messages.h"

#include <QByteArray>

#include <cstdint>

namespace {

constexpr const char* kTarget = "presets_fuzz";

using quorvin::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList presets = DecimalSettings::ReadPresetLines(bytes);

  MessageRecorder msgs;
  DecimalSettings settings(msgs);
  settings.FPresets = presets;
  bool writable = true;
  for (int i = 0; i < presets.size(); ++i) {
    const QString& line = presets[i];
    const QString name = DecimalSettings::PresetName(line);
    const QString code = DecimalSettings::PresetCode(line);
    Check(!name.trimmed().isEmpty(), kTarget, "a preset without a name");
    Check(line == name + u'=' + code, kTarget, "a preset does not come apart at its first =");
    Check(IsValidDecimalCode(code) && code == code.toUpper(), kTarget,
          "a preset's code is not nine hex digits in upper case");
    Check(RepairDecimalCode(code) == code, kTarget, "a repaired code changes when repaired again");
    TRoundRules rules{};
    RulesFromCode(code, rules);
    const int at = settings.PresetIndex(name);
    Check(at >= 0 && at <= i, kTarget, "a preset is not found by its name");
    Check(DecimalSettings::PresetName(presets[at]).compare(name, Qt::CaseInsensitive) == 0, kTarget,
          "the name finds another preset");
    // Applying a file's setting of that name takes the preset's code.
    settings.ApplyFileDecimal(name, QStringLiteral("000000000"));
    Check(settings.FDecimalCode == DecimalSettings::PresetCode(presets[at]), kTarget,
          "a registered preset does not win over the file's code");
    writable = writable && DecodeFileText(EncodeAnsi(name)) == name;
  }

  const QByteArray once = DecimalSettings::PresetFileBytes(presets);
  const QStringList reread = DecimalSettings::ReadPresetLines(once);
  if (writable)
    Check(reread == presets, kTarget, "saved presets read back differently");
  Check(reread.size() <= presets.size(), kTarget, "saving made presets");
  const QByteArray twice = DecimalSettings::PresetFileBytes(reread);
  Check(twice == once, kTarget, "saving the presets read back writes other bytes");
  return 0;
}
