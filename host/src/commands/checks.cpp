#include "commands/checks.hpp"

#include <algorithm>

#include "commands/utf8.hpp"
#include "platform/file_system.hpp"

namespace stepwright {
namespace {

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_refused_in_file_names(char32_t c) {
  constexpr std::u32string_view refused = U"\"*/:<>?\\|";
  return refused.find(c) != std::u32string_view::npos;
}

}  // namespace
Status check_shortcut_name(std::string_view name) {
  const std::u32string code_points = decode_utf8(name);
  std::u32string_view trimmed = code_points;
  while (!trimmed.empty() && is_white_space(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && is_white_space(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.empty() || trimmed.size() > 100) {
    return std::unexpected("Shortcut names must be between 1 and 100 characters.");
  }
  constexpr const char* kRefused = "The shortcut name contains characters Windows does not allow.";
  if (std::ranges::any_of(trimmed, is_refused_in_file_names)) return std::unexpected(kRefused);
  // The whole name, white space included, starts the file's name.
  if (platform::is_reserved_file_name(code_points)) return std::unexpected(kRefused);
  return {};
}

Status check_property_list(std::string_view xml) {
  if (!xml.starts_with("<?xml") || !xml.contains(R"(<plist version="1.0">)")) {
    return std::unexpected("The generated file is not an Apple property list.");
  }
  if (!xml.contains("<key>WFWorkflowActionIdentifier</key>")) {
    return std::unexpected("The Apple Shortcut must contain at least one action.");
  }
  if (xml.contains("is.workflow.actions.rawaction")) {
    return std::unexpected("The Apple Shortcut contains an unsupported placeholder action.");
  }
  return {};
}

std::expected<std::filesystem::path, std::string> downloads_folder() {
  const std::string missing(platform::kDownloadsMissing);
  const auto profile = platform::user_profile_directory();
  if (!profile) return std::unexpected(missing);
  auto folder = *profile / "Downloads";
  if (!platform::is_directory(folder)) return std::unexpected(missing);
  return folder;
}

std::expected<std::string, std::string> write_into_downloads(std::string_view name,
                                                             std::string_view suffix,
                                                             std::string_view bytes,
                                                             std::string_view failure_lead) {
  const auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / platform::path_from_utf8(std::string(name) + std::string(suffix));
  if (auto written = platform::replace_file(path, bytes); !written) {
    return std::unexpected(std::string(failure_lead) + written.error());
  }
  return platform::path_text(path);
}

}  // namespace stepwright
