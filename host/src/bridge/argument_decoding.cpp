#include "bridge/argument_decoding.hpp"

#include <array>

namespace stepwright {
namespace {

using nlohmann::json;

// How the reader names a value it did not expect, e.g. "integer `5`" or "map".
std::string describe_found(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case json::value_t::string:
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    case json::value_t::binary:
      return "byte array";
    case json::value_t::discarded:
      break;
  }
  return "unit value";
}

std::string invalid_type(const json& found, std::string_view expected) {
  return "invalid type: " + describe_found(found) + ", expected " + std::string(expected);
}

// The detail of a member or argument that must be text.
Decoded<std::string> text_detail(const json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
  return value.get<std::string>();
}

// A record of two text members, given as an object (other members ignored) or as
// an array of exactly two elements in member order.
Decoded<std::array<std::string, 2>> record_detail(const json& value, std::string_view record,
                                                  const std::array<const char*, 2>& members) {
  const std::string expected = "struct " + std::string(record);
  std::array<std::string, 2> texts;
  if (value.is_object()) {
    for (size_t i = 0; i < members.size(); ++i) {
      const auto member = value.find(members[i]);
      if (member == value.end()) {
        return std::unexpected("missing field `" + std::string(members[i]) + "`");
      }
      auto text = text_detail(*member);
      if (!text) return std::unexpected(text.error());
      texts[i] = std::move(*text);
    }
    return texts;
  }
  if (value.is_array()) {
    if (value.size() != members.size()) {
      return std::unexpected("invalid length " + std::to_string(value.size()) + ", expected " +
                             expected + " with 2 elements");
    }
    for (size_t i = 0; i < members.size(); ++i) {
      auto text = text_detail(value[i]);
      if (!text) return std::unexpected(text.error());
      texts[i] = std::move(*text);
    }
    return texts;
  }
  return std::unexpected(invalid_type(value, expected));
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view detail) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(detail);
}

// The argument's value, or the full error when the key is absent.
Decoded<const json*> argument(const json& args, std::string_view command, std::string_view key) {
  if (args.is_object()) {
    if (const auto found = args.find(key); found != args.end()) return &*found;
  }
  return std::unexpected(invalid_args(
      key, command,
      "command " + std::string(command) + " missing required key " + std::string(key)));
}

Decoded<std::array<std::string, 2>> decode_record(const json& args, std::string_view command,
                                                  std::string_view key, std::string_view record,
                                                  const std::array<const char*, 2>& members) {
  const auto value = argument(args, command, key);
  if (!value) return std::unexpected(value.error());
  auto texts = record_detail(**value, record, members);
  if (!texts) return std::unexpected(invalid_args(key, command, texts.error()));
  return texts;
}

}  // namespace

Decoded<UnsignedShortcutRequest> decode_unsigned_shortcut_request(const json& args,
                                                                  std::string_view command,
                                                                  std::string_view key) {
  auto texts = decode_record(args, command, key, "UnsignedShortcutRequest", {"name", "xml"});
  if (!texts) return std::unexpected(texts.error());
  return UnsignedShortcutRequest{std::move((*texts)[0]), std::move((*texts)[1])};
}

Decoded<ProjectRequest> decode_project_request(const json& args, std::string_view command,
                                               std::string_view key) {
  auto texts = decode_record(args, command, key, "ProjectRequest", {"name", "json"});
  if (!texts) return std::unexpected(texts.error());
  return ProjectRequest{std::move((*texts)[0]), std::move((*texts)[1])};
}

Decoded<std::string> decode_text(const json& args, std::string_view command, std::string_view key) {
  const auto value = argument(args, command, key);
  if (!value) return std::unexpected(value.error());
  auto text = text_detail(**value);
  if (!text) return std::unexpected(invalid_args(key, command, text.error()));
  return text;
}

}  // namespace stepwright
