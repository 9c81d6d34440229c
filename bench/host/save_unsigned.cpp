// save_unsigned_shortcut of a 2,000,000-byte property list into a temporary HOME.
// Budget: check-budgets.ts.
#include <benchmark/benchmark.h>

#include "../../host/tests/support/sample_shortcut.hpp"
#include "../../host/tests/support/temp_home.hpp"
#include "commands/commands.hpp"

namespace {

void SaveUnsignedShortcutOfTwoMillionBytes(benchmark::State& state) {
  stepwright::testing::TempHome home;
  std::string xml = stepwright::testing::sample_property_list();
  xml.insert(xml.size() - std::string_view("</plist>").size(),
             std::string(2'000'000 - xml.size(), ' '));
  const stepwright::UnsignedShortcutRequest request{"Large Shortcut", xml};
  for (auto _ : state) {
    auto result = stepwright::save_unsigned_shortcut(request);
    if (!result) state.SkipWithError(result.error().c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(SaveUnsignedShortcutOfTwoMillionBytes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
