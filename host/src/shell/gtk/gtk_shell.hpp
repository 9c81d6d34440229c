// The Shell on GTK 3 and WebKitGTK: one window whose whole client area is the
// web view. Only the platform's hooks; the policy is ShellBase's.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/gtk/bridge_channel.hpp"
#include "shell/gtk/main_loop_runner.hpp"
#include "shell/gtk/single_instance.hpp"
#include "shell/shell_base.hpp"

namespace stepwright::shell::gtk {

// A custom scheme, registered as secure and CORS-enabled, that only this process serves.
inline const AppOrigin kAppOrigin{"flowkiln-app", "app"};

class GtkShell final : public ShellBase {
 public:
  GtkShell() : ShellBase(kAppOrigin) {}
  ~GtkShell() override;

 private:
  bool hand_over_impl(const AppConfig& config) override;
  std::string relay_script_impl() const override;
  TaskRunner& task_runner_impl() override { return runner_; }
  std::expected<void, std::string> create_window_impl(const WindowSettings& window) override;
  void create_view_impl(const AppConfig& config, const InjectedScripts& scripts) override;
  void run_loop_impl() override;
  void end_loop_impl() override;
  void block_page_zoom_impl() override;
  void navigate_impl(const std::string& url) override;
  void show_impl(const WindowSettings& window) override;
  void bring_forward_impl() override;
  void deliver_impl(const std::string& detail) override;
  void open_file_dialog_impl(const FileDialogOptions& options, BridgeReplyCallback reply) override;
  Status open_url_impl(const std::string& url) override;

  static void on_window_destroyed(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                            gpointer self);

  AppIdentity identity_;
  SingleInstance instance_;
  MainLoopRunner runner_;
  std::unique_ptr<BridgeChannel> channel_;
  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
};

}  // namespace stepwright::shell::gtk
