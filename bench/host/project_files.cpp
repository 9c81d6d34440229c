// save_project and read_project of a 2,000,000-byte project (budgets: check-budgets.ts).
#include <benchmark/benchmark.h>

#include "../../host/tests/support/temp_home.hpp"
#include "commands/commands.hpp"

namespace {

using stepwright::testing::TempHome;

// A project laid out as the page exports it, padded to exactly `size` bytes.
std::string project_of_size(std::size_t size) {
  std::string json =
      "{\n  \"format\": \"quillmoor-shortcut-project\",\n  \"version\": 2,\n"
      "  \"name\": \"Morning routine \xE2\x80\x94 caf\xC3\xA9\",\n  \"actions\": [\n";
  const std::string tail = "\n  ]\n}";
  for (int i = 0; json.size() + 400 + tail.size() < size; ++i) {
    if (i > 0) json += ",\n";
    json += "    {\n      \"id\": \"action-" + std::to_string(i) +
            "\",\n      \"kind\": \"http-request\",\n      \"params\": {\n"
            "        \"url\": \"https://example.com/api/{{Result}}\",\n"
            "        \"method\": \"POST\",\n"
            "        \"body\": \"{\\\"note\\\": \\\"line\\nnext \xC3\xBC\\\"}\"\n      }\n    }";
  }
  json +=
      ",\n    {\n      \"id\": \"pad\",\n      \"kind\": \"text\",\n      \"params\": {\n"
      "        \"text\": \"";
  const std::string close = "\"\n      }\n    }" + tail;
  json += std::string(size - json.size() - close.size(), 'p');
  return json + close;
}

void BM_SaveProject2MB(benchmark::State& state) {
  TempHome home;
  const stepwright::ProjectRequest request{"Morning routine", project_of_size(2'000'000)};
  for (auto _ : state) {
    auto result = stepwright::save_project(request);
    if (!result) state.SkipWithError(result.error().c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(request.json.size()));
}
BENCHMARK(BM_SaveProject2MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

void BM_ReadProject2MB(benchmark::State& state) {
  TempHome home;
  const auto path = home.root() / "Morning routine.stepwright.json";
  stepwright::testing::write_file(path, project_of_size(2'000'000));
  for (auto _ : state) {
    auto result = stepwright::read_project(path.native());
    if (!result) state.SkipWithError(result.error().c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * 2'000'000);
}
BENCHMARK(BM_ReadProject2MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

}  // namespace
