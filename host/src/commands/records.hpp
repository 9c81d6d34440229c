// Argument and reply records of the native commands, and the result type every
// command body returns: a JSON reply, or one plain English sentence.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>

namespace stepwright {

struct UnsignedShortcutRequest {
  std::string name;
  std::string xml;
};

struct ProjectRequest {
  std::string name;
  std::string json;
};

// Success carries the reply value; failure the user-facing sentence.
using CommandResult = std::expected<nlohmann::json, std::string>;

// A check or step that yields nothing on success.
using Status = std::expected<void, std::string>;

}  // namespace stepwright
