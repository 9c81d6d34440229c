#include "shell/shell_base.hpp"

#include "shell/bridge_script.hpp"
#include "shell/external_url.hpp"

namespace stepwright::shell {

using nlohmann::json;

namespace {

// How many links of later starts wait for the page at most; more starts than
// that before the page listens are the work of a program, not of a user.
constexpr std::size_t kWaitingLinksLimit = 16;

// Reads the request id of a message the JSON reader refuses as a whole (an
// unpaired surrogate escaped by the page, say): the page's bridge writes the
// id first, so it is known before the reader meets what it refuses.
class RequestIdReader final : public json::json_sax_t {
 public:
  std::optional<json> id;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t number) override { return value(json(number)); }
  bool number_unsigned(number_unsigned_t number) override { return value(json(number)); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    id_is_next_ = depth_ == 1 && name == "id";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value(std::optional<json> number = std::nullopt) {
    if (id_is_next_ && depth_ == 1) id = std::move(number);
    id_is_next_ = false;
    // Nothing more to learn once the top-level id has been read.
    return !id.has_value();
  }
  bool open(bool object) {
    if (depth_ == 0 && !object) return false;  // not a request at all
    value();
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool id_is_next_ = false;
};

std::optional<json> request_id(std::string_view text) {
  RequestIdReader reader;
  json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, false);
  return reader.id;
}

}  // namespace

std::expected<void, std::string> ShellBase::run(const AppConfig& config) {
  if (config.dispatcher == nullptr) return std::unexpected("no command dispatcher was installed");
  if (hand_over_impl(config)) return {};
  const InjectedScripts scripts{bridge_script(), relay_script_impl()};
  auto policy =
      build_content_security_policy({config.backend_url, {scripts.bridge, scripts.relay}});
  if (!policy) return std::unexpected(std::move(policy.error()));
  content_security_policy_ = std::move(*policy);
  assets_ = config.assets;
  window_ = config.window;
  entry_url_ = origin_.url(config.entry_path);
  HostFacilities& facilities = *this;
  router_ = std::make_unique<BridgeRouter>(*config.dispatcher, task_runner_impl(), facilities,
                                           config.start_deep_links, events_);

  if (auto made = create_window_impl(config.window); !made) return made;
  create_view_impl(config, scripts);
  if (!failure_) {
    looping_ = true;
    run_loop_impl();
    looping_ = false;
  }
  if (failure_) return std::unexpected(*failure_);
  return {};
}

void ShellBase::view_ready(std::expected<void, std::string> made) {
  if (!made) return fail(std::move(made.error()));
  if (!window_.page_zoom) block_page_zoom_impl();
  navigate_impl(entry_url_);
  if (window_.visible) {
    show_impl(window_);
    shown_ = true;
  }
}

void ShellBase::fail(std::string description) {
  if (!failure_) failure_ = std::move(description);
  if (looping_) end_loop_impl();
}

void ShellBase::later_start(const StartDeepLinks& links) {
  if (shown_) bring_forward_impl();
  if (links && waiting_links_.size() < kWaitingLinksLimit) waiting_links_.push_back(*links);
  deliver_waiting_links();
}

void ShellBase::deliver_waiting_links() {
  if (waiting_links_.empty() || events_.listeners(new_deep_link_event).empty()) return;
  auto links = std::move(waiting_links_);
  waiting_links_.clear();
  for (const auto& link : links) emit(new_deep_link_event, link);
}

void ShellBase::page_replaced() {
  events_.clear();
  ++page_;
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
  // Text the reader refuses is refused as a whole, under the id it names.
  const json request = text ? json::parse(*text, nullptr, false) : json();
  std::optional<json> id;
  if (request.is_object()) {
    if (const auto found = request.find("id"); found != request.end()) id = *found;
  } else if (text) {
    id = request_id(*text);
  }
  // Without an id no answer could reach a request; only a broken page sends that.
  if (!id || !id->is_number_integer()) return;

  // Answers go only to the page that asked: request ids start again on a new page.
  const auto page = page_;
  const auto reply = [this, page, answer = std::move(answer), request_id = *id](BridgeReply given) {
    if (page != page_) return;
    answer(answer_text(request_id, given));
    deliver_waiting_links();  // the page may just have started listening
  };
  // The relay runs only in the top frame of the origin; the view's address is
  // checked too, so a page elsewhere never gets an answer.
  if (!origin_.contains(page_url)) {
    return reply(std::unexpected(json("The host answers only its own page.")));
  }
  if (!request.is_object()) return reply(std::unexpected(json(request_not_understood)));
  // Without a message the router answers that it did not understand.
  const auto message = request.find("message");
  router_->handle(message != request.end() ? *message : json(), reply);
}

bool ShellBase::allow_navigation(std::string_view uri, bool user_gesture, bool opens_new_window) {
  // The origin's own addresses stay here: no browser could reach them (on
  // WebView2 they are https addresses of a name that never resolves).
  if (origin_.contains(uri)) return !opens_new_window;
  // Only what the user chose leaves for the browser; a script or a frame
  // loading an address on its own is simply refused.
  if (user_gesture && check_external_url(uri)) (void)open_url_impl(std::string(uri));
  return false;
}

bool ShellBase::allow_permission(std::string_view) { return false; }

void ShellBase::open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) {
  task_runner_impl().post_to_main([this, options, reply = std::move(reply)]() mutable {
    open_file_dialog_impl(options, std::move(reply));
  });
}

}  // namespace stepwright::shell
