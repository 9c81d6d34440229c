// Start-up: read the command line (which may answer and stop before any
// window), connect to the display, build the window `main` on the embedded page
// and run until it is closed.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "app/identity.hpp"
#include "app/main_window.hpp"
#include "assets/asset_server.hpp"
#include "bridge/dispatcher.hpp"
#include "build_settings.hpp"
#include "platform/process.hpp"
#include "shell/command_line.hpp"
#include "shell/shell.hpp"

namespace {

// Standard error gets the line, and the user sees it where a GUI program can
// show it, unless the shell has shown why already.
int fatal(std::string_view description, bool shown = false) {
  const std::string line = "error while running Stepwright: " + std::string(description);
  std::cerr << line << '\n';
  if (!shown) stepwright::shell::report_fatal(line);
  return 101;
}

bool automation_requested() {
  const char* value = std::getenv("STEPWRIGHT_AUTOMATION");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace stepwright;
  platform::use_console_of_parent();
  const shell::AppIdentity identity = app::identity();
  // Before anything else, so that the start links exist before the window does
  // and an answer needs no display.
  auto request = shell::read_command_line(platform::command_line_arguments(argc, argv), identity);
  if (const auto* answer = std::get_if<shell::CommandLineAnswer>(&request)) {
    std::cout << answer->standard_output;
    std::cerr << answer->standard_error;
    return answer->exit_status;
  }
  const shell::StartDeepLinks start_links = std::get<shell::StartDeepLinks>(std::move(request));
  // Declared before the shell so it outlives the shell's background pool,
  // which lets a command still running at exit finish.
  const Dispatcher dispatcher(SigningService{std::string(settings::signing_endpoint),
                                             std::string(settings::signing_origin)});

  auto created = shell::create_shell(argc, argv, identity);
  if (!created) return fatal(created.error());
  shell::Shell& shell = **created;
  // Announced as it is captured; no page exists yet to receive it.
  if (start_links) shell.emit(shell::new_deep_link_event, *start_links);
  const shell::AppConfig config{
      .identity = identity,
      .window = app::main_window(),
      .entry_path = app::entry_path,
      .assets = embedded_assets(),
      .backend_url = std::string(settings::backend_url),
      .dispatcher = &dispatcher,
      .start_deep_links = start_links,
      .automation = automation_requested(),
      .runtime_download_page = app::runtime_download_page,
  };
  if (const auto ran = shell.run(config); !ran) return fatal(ran.error(), shell.failure_shown());
  return 0;
}
