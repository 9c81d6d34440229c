// Developer tool: runs one native command through the same dispatcher as the
// window and prints the answer as one JSON line, {"ok": VALUE} or {"error": VALUE}.
// Exit status 0 for any answer of the command, 2 for wrong use of the tool itself.
// ARGS_JSON "-" reads the arguments from standard input, for arguments larger
// than one command-line argument may be (128 KiB on Linux).
// Two environment variables, read by this tool alone, point signing at another
// service than the build's, such as a test's stand-in on a free port.

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "bridge/immediate_task_runner.hpp"
#include "bridge/reply_json.hpp"
#include "build_settings.hpp"
#include "platform/process.hpp"

namespace {

constexpr const char* kEndpointVariable = "STEPWRIGHT_SIGNING_ENDPOINT";
constexpr const char* kOriginVariable = "STEPWRIGHT_SIGNING_ORIGIN";

// The variable's value when it is set, else the build's setting.
std::string setting_or_override(const char* variable, std::string_view built) {
  const char* value = std::getenv(variable);
  return value != nullptr ? std::string(value) : std::string(built);
}

void print_usage() {
  std::cerr << "usage: stepwright-invoke COMMAND ARGS_JSON\n"
               "       stepwright-invoke COMMAND -    (ARGS_JSON from standard input)\n"
               "\n"
               "Runs one native command and prints its answer as one JSON line.\n"
               "\n"
               "environment (read by this tool only; when set, used instead of the build's):\n"
            << "  " << kEndpointVariable
            << "  signing service endpoint (built: " << stepwright::settings::signing_endpoint
            << ")\n"
            << "  " << kOriginVariable << "    signing service origin, sent as Origin and Referer"
            << " (built: " << stepwright::settings::signing_origin << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  using nlohmann::json;
  stepwright::platform::use_binary_standard_streams();
  const std::vector<std::string> arguments =
      stepwright::platform::command_line_arguments(argc, argv);
  if (arguments.size() != 3) {
    print_usage();
    return 2;
  }
  const std::string args_text = arguments[2] == "-"
                                    ? std::string(std::istreambuf_iterator<char>(std::cin), {})
                                    : arguments[2];
  const json args = json::parse(args_text, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded() || !args.is_object()) {
    std::cerr << "stepwright-invoke: ARGS_JSON must be one JSON object, e.g. "
                 "'{\"path\": \"/tmp/p.json\"}'\n";
    return 2;
  }

  const stepwright::Dispatcher dispatcher(stepwright::SigningService{
      setting_or_override(kEndpointVariable, stepwright::settings::signing_endpoint),
      setting_or_override(kOriginVariable, stepwright::settings::signing_origin)});
  // Signing runs inline here: the tool has nothing else to do while it waits.
  stepwright::ImmediateTaskRunner runner;
  std::optional<stepwright::CommandResult> answer;
  dispatcher.invoke(arguments[1], args, runner,
                    [&](stepwright::CommandResult result) { answer = std::move(result); });

  const std::string line = answer->has_value()
                               ? "{\"ok\": " + stepwright::reply_json(**answer) + "}"
                               : "{\"error\": " + stepwright::reply_json(answer->error()) + "}";
  std::cout << line << std::endl;
  return 0;
}
