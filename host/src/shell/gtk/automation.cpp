#include "shell/gtk/automation.hpp"

#include <cstdio>

namespace stepwright::shell::gtk {
namespace {

struct Target {
  const AppIdentity* identity;
  WebKitWebView* const* main_view;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return *static_cast<Target*>(data)->main_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<Target*>(data);
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(target->identity->version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->identity->product_name.c_str());
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), target);
}

}  // namespace

void allow_automation(WebKitWebContext* context, const AppIdentity& identity,
                      WebKitWebView* const* main_view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started),
      new Target{&identity, main_view},
      [](gpointer data, GClosure*) { delete static_cast<Target*>(data); }, GConnectFlags{});
}

}  // namespace stepwright::shell::gtk
