// The native half of a bridge round trip: decoding the arguments of a small
// synchronous command, running it and producing the reply. read_project of a
// small file stands for the smallest real command.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../../host/tests/support/temp_home.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/immediate_task_runner.hpp"

namespace {

void DispatchReadProject(benchmark::State& state) {
  stepwright::testing::TempHome home;
  const auto path = home.downloads() / "small.stepwright.json";
  stepwright::testing::write_file(path, R"({"format":"quillmoor-shortcut-project"})");
  const nlohmann::json args = {{"path", path.string()}};
  const stepwright::Dispatcher dispatcher({"http://127.0.0.1:9/sign", "http://127.0.0.1:9"});
  stepwright::ImmediateTaskRunner runner;
  for (auto _ : state) {
    dispatcher.invoke("read_project", args, runner, [&](stepwright::CommandResult result) {
      if (!result) state.SkipWithError(result.error().c_str());
      benchmark::DoNotOptimize(result);
    });
  }
}
BENCHMARK(DispatchReadProject)->Unit(benchmark::kMicrosecond);

// Decoding and refusal alone, without touching the file system.
void DispatchDecodingFailure(benchmark::State& state) {
  const nlohmann::json args = {{"request", {{"name", "a"}}}};
  const stepwright::Dispatcher dispatcher({"http://127.0.0.1:9/sign", "http://127.0.0.1:9"});
  stepwright::ImmediateTaskRunner runner;
  for (auto _ : state) {
    dispatcher.invoke("save_project", args, runner,
                      [&](stepwright::CommandResult result) { benchmark::DoNotOptimize(result); });
  }
}
BENCHMARK(DispatchDecodingFailure)->Unit(benchmark::kMicrosecond);

}  // namespace
