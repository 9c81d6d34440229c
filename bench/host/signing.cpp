// A signing call answered by a local server with a 1 MB signed file, end to end
// through the dispatcher, the reply serialised as the shell sends it
// (budget: check-budgets.ts).
#include <benchmark/benchmark.h>

#include "../../host/tests/support/sample_shortcut.hpp"
#include "../../host/tests/support/temp_home.hpp"
#include "../../host/tests/test_signing_server.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/immediate_task_runner.hpp"
#include "bridge/reply_json.hpp"

namespace {

using namespace stepwright;

std::string signed_answer() {
  std::string signed_file = "AEA1";
  for (int i = 0; signed_file.size() < 1'000'000; ++i) signed_file += static_cast<char>(i * 7);
  return testing::http_answer("200 OK", "Content-Type: application/octet-stream\r\n", signed_file);
}

// The whole path: dispatcher, command, and the reply written as JSON text.
void BM_SignAndStage1MB(benchmark::State& state) {
  testing::TempHome home;
  const std::string answer = signed_answer();
  testing::LocalHttpServer server([&answer](const testing::ReceivedRequest&) { return answer; });

  const Dispatcher dispatcher({server.url("/sign"), server.origin()});
  ImmediateTaskRunner runner;
  const nlohmann::json args = {
      {"request", {{"name", "Morning routine"}, {"xml", testing::sample_property_list()}}}};
  for (auto _ : state) {
    std::string reply;
    dispatcher.invoke("sign_and_stage_shortcut", args, runner, [&](CommandResult result) {
      if (!result) return state.SkipWithError(result.error().c_str());
      reply = reply_json(*result);
    });
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_SignAndStage1MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly()
    ->UseRealTime();

// The command body alone (exchange, staging, the reply value), to tell its share
// from the dispatcher's and the serialisation's.
void BM_SignAndStageBodyOnly1MB(benchmark::State& state) {
  testing::TempHome home;
  const std::string answer = signed_answer();
  testing::LocalHttpServer server([&answer](const testing::ReceivedRequest&) { return answer; });
  const SigningService service{server.url("/sign"), server.origin()};
  const UnsignedShortcutRequest request{"Morning routine", testing::sample_property_list()};
  for (auto _ : state) {
    auto result = sign_and_stage_shortcut(request, service);
    if (!result) state.SkipWithError(result.error().c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SignAndStageBodyOnly1MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly()
    ->UseRealTime();

}  // namespace
