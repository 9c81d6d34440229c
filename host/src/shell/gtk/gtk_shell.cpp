#include "shell/gtk/gtk_shell.hpp"

#include "shell/bridge_script.hpp"
#include "shell/gtk/app_origin.hpp"
#include "shell/gtk/asset_scheme.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/bridge_relay.hpp"
#include "shell/gtk/file_dialog.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/navigation_policy.hpp"
#include "shell/gtk/url_launcher.hpp"
#include "shell/gtk/web_context.hpp"
#include "shell/gtk/zoom_guard.hpp"

namespace stepwright::shell {

std::expected<std::unique_ptr<Shell>, std::string> create_shell(int& argc, char**& argv,
                                                                const AppIdentity& identity) {
  // Before GTK starts, so the window's class matches the desktop entry.
  g_set_prgname(identity.identifier.c_str());
  g_set_application_name(identity.product_name.c_str());
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = gdk_get_display_arg_name();
    return std::unexpected(std::string("failed to initialize GTK: cannot open display \"") +
                           (display != nullptr ? display : "") + "\"");
  }
  return std::make_unique<gtk::GtkShell>();
}

namespace gtk {

GtkShell::~GtkShell() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
  channel_.reset();
  if (context_ != nullptr) g_object_unref(context_);
}

std::expected<void, std::string> GtkShell::run(const AppConfig& config) {
  if (config.dispatcher == nullptr) return std::unexpected("no command dispatcher was installed");
  identity_ = config.identity;
  // One window per session: when one runs already, it takes this start over.
  const auto role = instance_.claim(identity_.identifier, config.start_deep_links,
                                    [this](const StartDeepLinks& links) { bring_forward(links); });
  if (role == SingleInstance::Role::kHandedOff) return {};
  csp_ =
      CspSettings{config.backend_url, {std::string(bridge_script()), std::string(relay_script())}};

  context_ = create_web_context(identity_.identifier);
  register_asset_scheme(context_, config.assets, csp_);
  if (config.automation) allow_automation(context_, identity_, &view_);

  router_ = std::make_unique<BridgeRouter>(*config.dispatcher, runner_, facilities(),
                                           config.start_deep_links, events_);
  channel_ = std::make_unique<BridgeChannel>(*router_);
  view_ = create_web_view(context_, channel_->content_manager(), config.automation);
  if (view_ == nullptr) return std::unexpected("the web view could not be created");
  channel_->attach(view_);
  keep_on_app_origin(view_);
  if (!config.window.page_zoom) block_page_zoom(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);

  window_ = create_main_window(config.window);
  if (window_ == nullptr) return std::unexpected("the window could not be created");
  // window.close() from the page, or a WebDriver session ending.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(on_window_destroyed), this);

  webkit_web_view_load_uri(view_, app_url(config.entry_path).c_str());
  if (config.window.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (config.window.focused) {
      gtk_window_present(window_);
      gtk_widget_grab_focus(GTK_WIDGET(view_));
    }
  }
  gtk_main();
  if (failure_) return std::unexpected(*failure_);
  return {};
}

void GtkShell::emit(std::string_view event, const nlohmann::json& payload) {
  // Before the page exists, or without subscribers, nobody receives it.
  if (channel_ == nullptr) return;
  for (const auto listener : events_.listeners(event)) channel_->deliver(listener, payload);
}

void GtkShell::bring_forward(const StartDeepLinks& links) {
  if (window_ != nullptr) gtk_window_present(window_);
  if (links) emit(new_deep_link_event, *links);
}

void GtkShell::open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) {
  show_open_file_dialog(window_, options, std::move(reply));
}

Status GtkShell::open_url(const std::string& url) { return launch_default_for_uri(url); }

void GtkShell::on_window_destroyed(GtkWidget*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  shell->window_ = nullptr;
  shell->view_ = nullptr;
  if (shell->channel_) shell->channel_->attach(nullptr);
  gtk_main_quit();
}

void GtkShell::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new document starts without subscriptions.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkShell*>(self)->events_.clear();
}

gboolean GtkShell::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                             gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  shell->failure_ = "the web view's content process ended unexpectedly";
  if (shell->window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(shell->window_));
  return TRUE;
}

}  // namespace gtk
}  // namespace stepwright::shell
