#include "shell/shell_base.hpp"

#include "shell/bridge_script.hpp"
#include "shell/external_url.hpp"

namespace stepwright::shell {

using nlohmann::json;

std::expected<void, std::string> ShellBase::run(const AppConfig& config) {
  if (config.dispatcher == nullptr) return std::unexpected("no command dispatcher was installed");
  if (hand_over_impl(config)) return {};
  const InjectedScripts scripts{bridge_script(), relay_script_impl()};
  auto policy =
      build_content_security_policy({config.backend_url, {scripts.bridge, scripts.relay}});
  if (!policy) return std::unexpected(std::move(policy.error()));
  content_security_policy_ = std::move(*policy);
  assets_ = config.assets;
  HostFacilities& facilities = *this;
  router_ = std::make_unique<BridgeRouter>(*config.dispatcher, task_runner_impl(), facilities,
                                           config.start_deep_links, events_);

  if (auto made = create_view_impl(config, scripts); !made) return made;
  if (!config.window.page_zoom) block_page_zoom_impl();
  if (auto made = create_window_impl(config.window); !made) return made;
  navigate_impl(origin_.url(config.entry_path));
  if (config.window.visible) show_impl(config.window);
  return run_loop_impl();
}

void ShellBase::emit(std::string_view event, const json& payload) {
  // Before the page exists, or without subscribers, nobody receives it.
  for (const auto listener : events_.listeners(event)) {
    const json detail = {{"listener", listener}, {"payload", payload}};
    deliver_impl(detail.dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

std::expected<ServedAsset, std::string> ShellBase::serve(std::string_view uri,
                                                         std::string_view path) const {
  if (!origin_.contains(uri)) return std::unexpected("The address is not part of the application.");
  auto served = serve_asset(path, assets_, content_security_policy_);
  if (!served) return std::unexpected("The application's page is missing.");
  return std::move(*served);
}

void ShellBase::handle_page_message(std::string_view page_url, std::optional<std::string_view> text,
                                    PageAnswer answer) {
  // The relay runs only in the top frame of the origin; the view's address is
  // checked too, so a page elsewhere never gets an answer.
  if (!origin_.contains(page_url) || !text) {
    return answer(std::unexpected("The host answers only its own page."));
  }
  // Text the reader refuses (an unpaired surrogate escaped by the page, say) is
  // refused as a whole; the relay then answers the request with this sentence.
  const json request = json::parse(*text, nullptr, false);
  const auto id = request.is_object() ? request.find("id") : request.end();
  if (id == request.end() || !id->is_number_integer()) {
    return answer(std::unexpected(std::string(request_not_understood)));
  }
  // Without a message the router answers that it did not understand.
  const auto message = request.find("message");
  router_->handle(message != request.end() ? *message : json(),
                  [answer = std::move(answer), request_id = *id](BridgeReply reply) {
                    answer(answer_text(request_id, reply));
                  });
}

bool ShellBase::allow_navigation(std::string_view uri, bool user_gesture, bool opens_new_window) {
  if (!opens_new_window && origin_.contains(uri)) return true;
  // Only what the user chose leaves for the browser; a script or a frame
  // loading an address on its own is simply refused.
  if (user_gesture && check_external_url(uri)) (void)open_url_impl(std::string(uri));
  return false;
}

}  // namespace stepwright::shell
