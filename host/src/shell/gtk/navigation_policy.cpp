#include "shell/gtk/navigation_policy.hpp"

#include "shell/external_url.hpp"
#include "shell/gtk/app_origin.hpp"
#include "shell/gtk/url_launcher.hpp"

namespace stepwright::shell::gtk {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view address = uri != nullptr ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_app_url(address)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Only what the user chose leaves for the browser; a script or a frame
  // loading an address on its own is simply refused.
  if (webkit_navigation_action_is_user_gesture(action) && check_external_url(address)) {
    (void)launch_default_for_uri(std::string(address));
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void keep_on_app_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace stepwright::shell::gtk
