#include <filesystem>
#include <nlohmann/json.hpp>

#include "build_identity.hpp"
#include "commands/base64.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"
#include "commands/utf8.hpp"
#include "platform/file_system.hpp"

namespace stepwright {
namespace {

std::unexpected<std::string> read_failure(const std::string& description) {
  return std::unexpected("Could not read the project: " + description);
}

}  // namespace

bool has_extension(std::string_view path, std::string_view extension) {
  constexpr std::string_view kSeparators =
      std::filesystem::path::preferred_separator == '\\' ? "\\/" : "/";
  const auto separator = path.find_last_of(kSeparators);
  const std::string_view component =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  const auto dot = component.find_last_of('.');
  // A leading dot starts a hidden name, not an extension; ".." has none either.
  if (dot == std::string_view::npos || dot == 0 || component == "..") return false;
  const std::string_view own = component.substr(dot + 1);
  if (own.size() != extension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const char c = own[i];
    if (((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c) != extension[i])
      return false;
  }
  return true;
}

bool has_json_extension(std::string_view path) { return has_extension(path, "json"); }

namespace {

// The whole file the user chose, within the project size limit.
std::expected<std::string, std::string> read_chosen_file(std::string_view path) {
  constexpr const char* kNotOpened = "The selected project could not be opened.";
  // A NUL would cut the path short and name another file.
  if (path.contains('\0')) return std::unexpected(kNotOpened);
  const auto native = platform::path_from_utf8(path);
  // The page names the path: merely opening one on another machine would sign
  // the user in to whatever server it names.
  if (platform::reaches_another_machine(native)) return std::unexpected(kNotOpened);
  auto content = platform::read_file_up_to(native, kProjectSizeLimit);
  if (content) return std::move(*content);
  switch (content.error().kind) {
    case platform::ReadFailure::Kind::kNotAFile:
      // The system's reason is not shown for a file the user picked.
      return std::unexpected(kNotOpened);
    case platform::ReadFailure::Kind::kTooLarge:
      return std::unexpected("The selected project is too large.");
    case platform::ReadFailure::Kind::kSystem:
      break;
  }
  return read_failure(platform::describe_os_error(content.error().error_code));
}

}  // namespace

CommandResult read_project(std::string_view path) {
  if (!has_json_extension(path)) return std::unexpected("Choose a Stepwright JSON project.");
  auto content = read_chosen_file(path);
  if (!content) return std::unexpected(std::move(content.error()));
  if (!is_well_formed_utf8(*content)) return read_failure("the file is not valid UTF-8 text");
  // Returned unchanged: a byte-order mark stays part of the text.
  return nlohmann::json(std::move(*content));
}

bool is_importable_file(std::string_view path) {
  // The extensions the import dialog offers; "stepwright.json" ends in "json".
  for (const std::string_view extension : {"json", "shortcut", "plist"}) {
    if (has_extension(path, extension)) return true;
  }
  return false;
}

CommandResult read_file_bytes(std::string_view path) {
  if (!is_importable_file(path)) {
    return std::unexpected("Choose a " + std::string(identity::product_name) +
                           " project or a shortcut.");
  }
  auto content = read_chosen_file(path);
  if (!content) return std::unexpected(std::move(content.error()));
  return nlohmann::json(base64(*content));
}

}  // namespace stepwright
