#include "shell/gtk/gtk_shell.hpp"

#include "shell/gtk/asset_scheme.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/bridge_relay.hpp"
#include "shell/gtk/file_dialog.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/navigation_policy.hpp"
#include "shell/gtk/url_launcher.hpp"
#include "shell/gtk/web_context.hpp"
#include "shell/gtk/web_painter.hpp"
#include "shell/gtk/zoom_guard.hpp"
#include "shell/task_pool.hpp"

namespace stepwright::shell {

std::expected<std::unique_ptr<Shell>, std::string> create_shell(int& argc, char**& argv,
                                                                const AppIdentity& identity) {
  // Before GTK starts, so the window's class matches the desktop entry.
  g_set_prgname(identity.identifier.c_str());
  g_set_application_name(identity.product_name.c_str());
  // While this is the only thread, since it may change the environment.
  gtk::choose_web_painter();
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = gdk_get_display_arg_name();
    return std::unexpected(std::string("failed to initialize GTK: cannot open display \"") +
                           (display != nullptr ? display : "") + "\"");
  }
  try {
    return std::make_unique<gtk::GtkShell>();
  } catch (const TaskPool::StartFailure& failure) {
    return std::unexpected(failure.what());
  }
}

namespace gtk {

GtkShell::~GtkShell() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
  channel_.reset();
  if (context_ != nullptr) g_object_unref(context_);
}

bool GtkShell::hand_over_impl(const AppConfig& config) {
  // One window per session: when one runs already, it takes this start over.
  const auto role = instance_.claim(config.identity.identifier, config.start_deep_links,
                                    [this](const StartDeepLinks& links) { later_start(links); });
  return role == SingleInstance::Role::kHandedOff;
}

std::string GtkShell::relay_script_impl() const { return relay_script(origin()); }

std::expected<void, std::string> GtkShell::create_window_impl(const WindowSettings& window) {
  window_ = create_main_window(window);
  if (window_ == nullptr) return std::unexpected("the window could not be created");
  g_signal_connect(window_, "destroy", G_CALLBACK(on_window_destroyed), this);
  return {};
}

void GtkShell::create_view_impl(const AppConfig& config, const InjectedScripts& scripts) {
  identity_ = config.identity;
  context_ = create_web_context(identity_.identifier);
  register_asset_scheme(
      context_, origin().scheme,
      [this](std::string_view uri, std::string_view path) { return serve(uri, path); });
  if (config.automation) allow_automation(context_, identity_, &view_);

  channel_ = std::make_unique<BridgeChannel>(
      origin(), scripts,
      [this](std::string_view page_url, std::optional<std::string_view> text, PageAnswer answer) {
        handle_page_message(page_url, text, std::move(answer));
      });
  view_ = create_web_view(context_, channel_->content_manager(), config.automation);
  if (view_ == nullptr) return view_ready(std::unexpected("the web view could not be created"));
  channel_->attach(view_);
  keep_on_app_origin(view_, [this](std::string_view uri, bool user_gesture, bool new_window) {
    return allow_navigation(uri, user_gesture, new_window);
  });
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  // window.close() from the page, or a WebDriver session ending.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // WebKitGTK makes the view at once.
  view_ready({});
}

void GtkShell::run_loop_impl() { gtk_main(); }

void GtkShell::end_loop_impl() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

void GtkShell::block_page_zoom_impl() { block_page_zoom(view_); }

void GtkShell::navigate_impl(const std::string& url) {
  webkit_web_view_load_uri(view_, url.c_str());
}

void GtkShell::show_impl(const WindowSettings& window) {
  gtk_widget_show_all(GTK_WIDGET(window_));
  if (window.focused) {
    gtk_window_present(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }
}

void GtkShell::bring_forward_impl() {
  if (window_ != nullptr) gtk_window_present(window_);
}

void GtkShell::deliver_impl(const std::string& detail) {
  if (channel_ != nullptr) channel_->deliver(detail);
}

void GtkShell::open_file_dialog_impl(const FileDialogOptions& options, BridgeReplyCallback reply) {
  show_open_file_dialog(window_, options, std::move(reply));
}

Status GtkShell::open_url_impl(const std::string& url) { return launch_default_for_uri(url); }

void GtkShell::on_window_destroyed(GtkWidget*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  shell->window_ = nullptr;
  shell->view_ = nullptr;
  if (shell->channel_) shell->channel_->attach(nullptr);
  gtk_main_quit();
}

void GtkShell::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkShell*>(self)->page_replaced();
}

gboolean GtkShell::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                             gpointer self) {
  static_cast<GtkShell*>(self)->fail("the web view's content process ended unexpectedly");
  return TRUE;
}

}  // namespace gtk
}  // namespace stepwright::shell
