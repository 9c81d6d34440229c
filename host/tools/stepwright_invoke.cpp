// Developer tool: runs one native command through the same dispatcher as the
// window and prints the answer as one JSON line, {"ok": VALUE} or {"error": VALUE}.
// Exit status 0 for any answer of the command, 2 for wrong use of the tool itself.
//
//   stepwright-invoke COMMAND ARGS_JSON

#include <iostream>
#include <optional>

#include "bridge/dispatcher.hpp"
#include "bridge/immediate_task_runner.hpp"
#include "bridge/reply_json.hpp"
#include "build_settings.hpp"

int main(int argc, char** argv) {
  using nlohmann::json;
  if (argc != 3) {
    std::cerr << "usage: stepwright-invoke COMMAND ARGS_JSON\n";
    return 2;
  }
  const json args = json::parse(argv[2], nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded() || !args.is_object()) {
    std::cerr << "stepwright-invoke: ARGS_JSON must be one JSON object, e.g. "
                 "'{\"path\": \"/tmp/p.json\"}'\n";
    return 2;
  }

  const stepwright::Dispatcher dispatcher(
      stepwright::SigningService{std::string(stepwright::settings::signing_endpoint),
                                 std::string(stepwright::settings::signing_origin)});
  // Signing runs inline here: the tool has nothing else to do while it waits.
  stepwright::ImmediateTaskRunner runner;
  std::optional<stepwright::CommandResult> answer;
  dispatcher.invoke(argv[1], args, runner,
                    [&](stepwright::CommandResult result) { answer = std::move(result); });

  const std::string line = answer->has_value()
                               ? "{\"ok\": " + stepwright::reply_json(**answer) + "}"
                               : "{\"error\": " + stepwright::reply_json(answer->error()) + "}";
  std::cout << line << std::endl;
  return 0;
}
