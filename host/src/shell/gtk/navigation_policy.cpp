#include "shell/gtk/navigation_policy.hpp"

#include <utility>

namespace stepwright::shell::gtk {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  const auto& decide = *static_cast<const NavigationDecision*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool new_window = type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION;
  if (decide(uri != nullptr ? uri : "", webkit_navigation_action_is_user_gesture(action),
             new_window)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

}  // namespace

void keep_on_app_origin(WebKitWebView* view, NavigationDecision decide) {
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(on_decide_policy),
      new NavigationDecision(std::move(decide)),
      [](gpointer data, GClosure*) { delete static_cast<NavigationDecision*>(data); },
      GConnectFlags{});
}

}  // namespace stepwright::shell::gtk
