#include "shell/bridge_router.hpp"

#include <utility>

#include "bridge/reply_json.hpp"
#include "shell/external_url.hpp"

namespace stepwright::shell {
namespace {

using nlohmann::json;

// Only a programming error in the page reaches these.
const std::string kNotUnderstood(request_not_understood);
const std::string kBadDialogOptions = "The file dialog options are not valid.";

const json* member(const json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::optional<FileDialogOptions> decode_dialog_options(const json* value) {
  FileDialogOptions options;
  if (value == nullptr || value->is_null()) return options;
  if (!value->is_object()) return std::nullopt;
  const auto flag = [&](std::string_view key, bool& out) {
    const json* found = member(*value, key);
    if (found == nullptr || found->is_null()) return true;
    if (!found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
  };
  if (!flag("multiple", options.multiple) || !flag("directory", options.directory))
    return std::nullopt;
  if (const json* title = member(*value, "title"); title != nullptr && !title->is_null()) {
    if (!title->is_string()) return std::nullopt;
    options.title = title->get<std::string>();
  }
  if (const json* filters = member(*value, "filters"); filters != nullptr && !filters->is_null()) {
    if (!filters->is_array()) return std::nullopt;
    for (const json& entry : *filters) {
      const json* name = entry.is_object() ? member(entry, "name") : nullptr;
      const json* extensions = entry.is_object() ? member(entry, "extensions") : nullptr;
      if (name == nullptr || !name->is_string() || extensions == nullptr || !extensions->is_array())
        return std::nullopt;
      FileFilter filter{name->get<std::string>(), {}};
      for (const json& extension : *extensions) {
        if (!extension.is_string()) return std::nullopt;
        filter.extensions.push_back(extension.get<std::string>());
      }
      options.filters.push_back(std::move(filter));
    }
  }
  return options;
}

}  // namespace

BridgeRouter::BridgeRouter(const Dispatcher& dispatcher, TaskRunner& runner,
                           HostFacilities& facilities, StartDeepLinks start_deep_links,
                           HostEvents& events)
    : dispatcher_(dispatcher),
      runner_(runner),
      facilities_(facilities),
      start_deep_links_(std::move(start_deep_links)),
      events_(events) {}

void BridgeRouter::handle(const json& message, BridgeReplyCallback reply) {
  const json* kind = message.is_object() ? member(message, "kind") : nullptr;
  if (kind == nullptr || !kind->is_string()) return reply(std::unexpected(kNotUnderstood));
  const auto& name = kind->get_ref<const std::string&>();

  if (name == "invoke") {
    const json* command = member(message, "command");
    const json* args = member(message, "args");
    if (command == nullptr || !command->is_string()) return reply(std::unexpected(kNotUnderstood));
    const json arguments = args != nullptr && !args->is_null() ? *args : json::object();
    dispatcher_.invoke(command->get_ref<const std::string&>(), arguments, runner_,
                       [reply = std::move(reply)](CommandResult result) {
                         if (result) return reply(std::optional<json>(std::move(*result)));
                         reply(std::unexpected(json(std::move(result.error()))));
                       });
    return;
  }
  if (name == "open-file-dialog") {
    const auto options = decode_dialog_options(member(message, "options"));
    if (!options) return reply(std::unexpected(kBadDialogOptions));
    return facilities_.open_file_dialog(*options, std::move(reply));
  }
  if (name == "open-url") {
    const json* url = member(message, "url");
    const std::string text = url != nullptr && url->is_string() ? url->get<std::string>() : "";
    Status opened = check_external_url(text);
    if (opened) opened = facilities_.open_url(text);
    if (!opened) return reply(std::unexpected(json(opened.error())));
    return reply(std::optional<json>());
  }
  if (name == "start-deep-links") {
    if (!start_deep_links_) return reply(std::optional<json>());
    return reply(std::optional<json>(json(*start_deep_links_)));
  }
  if (name == "listen" || name == "unlisten") {
    const json* event = member(message, "event");
    if (event == nullptr || !event->is_string()) return reply(std::unexpected(kNotUnderstood));
    const auto& event_name = event->get_ref<const std::string&>();
    if (name == "listen") return reply(std::optional<json>(events_.listen(event_name)));
    const json* id = member(message, "id");
    if (id == nullptr || !id->is_number_integer()) return reply(std::unexpected(kNotUnderstood));
    events_.unlisten(event_name, id->get<std::int64_t>());
    return reply(std::optional<json>());
  }
  reply(std::unexpected(kNotUnderstood));
}

std::string answer_text(const json& request_id, const BridgeReply& reply) {
  // Written around the value rather than copying it into an answer object; the
  // members in name order, as a JSON object of them would print.
  std::string text = "{";
  if (!reply) {
    text += "\"error\":";
    append_reply_json(text, reply.error());
    text += ',';
  }
  text += "\"id\":";
  append_reply_json(text, request_id);
  text += reply ? ",\"ok\":true" : ",\"ok\":false";
  if (reply && *reply) {
    text += ",\"value\":";
    append_reply_json(text, **reply);
  }
  text += '}';
  return text;
}

}  // namespace stepwright::shell
