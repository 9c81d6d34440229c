// The Shell on GTK 3 and WebKitGTK: one window whose whole client area is the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "shell/bridge_router.hpp"
#include "shell/gtk/bridge_channel.hpp"
#include "shell/gtk/main_loop_runner.hpp"
#include "shell/gtk/single_instance.hpp"
#include "shell/host_events.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell::gtk {

class GtkShell final : public Shell, private HostFacilities {
 public:
  GtkShell() = default;
  ~GtkShell() override;

  std::expected<void, std::string> run(const AppConfig& config) override;
  void emit(std::string_view event, const nlohmann::json& payload) override;

 private:
  void open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) override;
  Status open_url(const std::string& url) override;
  HostFacilities& facilities() { return *this; }
  // A later start handed over: the window comes to the front and the page hears
  // of its link.
  void bring_forward(const StartDeepLinks& links);

  static void on_window_destroyed(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                            gpointer self);

  AppIdentity identity_;
  SingleInstance instance_;
  CspSettings csp_;
  HostEvents events_;
  MainLoopRunner runner_;
  std::unique_ptr<BridgeRouter> router_;
  std::unique_ptr<BridgeChannel> channel_;
  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  std::optional<std::string> failure_;
};

}  // namespace stepwright::shell::gtk
