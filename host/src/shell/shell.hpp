// What the host needs of a desktop web-view shell: one window built from
// settings, a web view on an application-private origin serving the embedded
// assets, the injected bridge with its facilities, and host events. Platform
// neutral. shell_base.hpp holds the policy every platform shares and the hooks
// a platform implements (with how each maps onto WebView2 and Win32);
// host/src/shell/gtk implements them with GTK and WebKitGTK.
#pragma once

#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_server.hpp"
#include "bridge/dispatcher.hpp"

namespace stepwright::shell {

struct AppIdentity {
  std::string product_name;
  std::string version;  // "major.minor.micro"
  std::string identifier;
  std::string package_name;
  std::string authors;
  std::string description;
};

// Sizes are logical (DPI-independent) pixels of the window's inner area.
struct WindowSettings {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centred = true;
  bool resizable = true;
  bool maximizable = true;
  bool decorated = true;
  bool visible = true;
  bool focused = true;
  bool page_zoom = false;  // by keyboard and mouse wheel
};

// The start deep links: a list, or none at all when the process was not
// started with one (which the page sees as no value, not an empty list).
using StartDeepLinks = std::optional<std::vector<std::string>>;

struct AppConfig {
  AppIdentity identity;
  WindowSettings window;
  std::string entry_path;  // e.g. "/index.html"
  std::span<const EmbeddedAsset> assets;
  std::string backend_url;  // the Content-Security-Policy's connect-src follows it
  const Dispatcher* dispatcher = nullptr;
  StartDeepLinks start_deep_links;
  bool automation = false;  // let a WebDriver session drive the window
  // Microsoft's WebView2 download page, for the missing-runtime dialog (Windows).
  std::string runtime_download_page;
};

// The host event raised when a deep link is captured.
inline constexpr std::string_view new_deep_link_event = "new-deep-link";

class Shell {
 public:
  virtual ~Shell() = default;

  // Builds the window and its web view, loads the entry page and runs the
  // event loop until the window is closed. The error is the shell's own
  // description of why the application could not be built or run.
  virtual std::expected<void, std::string> run(const AppConfig& config) = 0;

  // Delivers a host event to every page subscription to it, on the main thread.
  virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;

  // True when run() failed after the shell had shown the user why (the
  // missing-runtime dialog on Windows), so that report_fatal is not needed.
  virtual bool failure_shown() const { return false; }
};

// Shows a fatal start-up line where a program of this platform's GUI can show
// it; the caller has written it to standard error already. Windows: a task
// dialog, since a program of the GUI subsystem has no console. Linux: nothing
// more, standard error is that place (a terminal, or the session's log).
void report_fatal(std::string_view line);

// Connects to the windowing system under the application's identity. Fails,
// with a description, when there is no display to connect to.
std::expected<std::unique_ptr<Shell>, std::string> create_shell(int& argc, char**& argv,
                                                                const AppIdentity& identity);

}  // namespace stepwright::shell
