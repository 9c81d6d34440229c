#include "commands/drafts.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "build_identity.hpp"
#include "commands/commands.hpp"
#include "commands/utf8.hpp"
#include "platform/file_system.hpp"

namespace stepwright {
namespace {

std::unexpected<std::string> keep_failure(const std::string& description) {
  return std::unexpected("Could not keep the draft: " + description);
}

std::unexpected<std::string> read_failure(const std::string& description) {
  return std::unexpected("Could not read the draft: " + description);
}

}  // namespace

std::expected<std::filesystem::path, std::string> profile_folder() {
  const auto data = platform::user_data_directory();
  if (!data) return std::unexpected("The system could not locate the application's data folder.");
  return *data / platform::path_from_utf8(identity::identifier);
}

CommandResult save_draft(std::string_view text) {
  if (text.size() > kDraftSizeLimit) return keep_failure("the draft is too large");
  if (!is_well_formed_utf8(text)) return keep_failure("the draft is not valid UTF-8 text");
  const auto folder = profile_folder();
  if (!folder) return std::unexpected(folder.error());
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return keep_failure(error.message());
  const auto path = *folder / platform::path_from_utf8(kDraftFileName);
  if (auto written = platform::replace_file(path, text); !written) {
    return keep_failure(written.error());
  }
  return nlohmann::json(nullptr);
}

CommandResult read_draft() {
  const auto folder = profile_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / platform::path_from_utf8(kDraftFileName);
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() ==
      std::filesystem::file_type::not_found) {
    return nlohmann::json(nullptr);
  }
  auto content = platform::read_file_up_to(path, kDraftSizeLimit);
  if (!content) {
    switch (content.error().kind) {
      case platform::ReadFailure::Kind::kNotAFile:
        return read_failure("it is not a file");
      case platform::ReadFailure::Kind::kTooLarge:
        return read_failure("it is too large");
      case platform::ReadFailure::Kind::kSystem:
        return read_failure(platform::describe_os_error(content.error().error_code));
    }
  }
  if (!is_well_formed_utf8(*content)) return read_failure("it is not valid UTF-8 text");
  return nlohmann::json(std::move(*content));
}

CommandResult keep_draft_aside() {
  const auto folder = profile_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto draft = *folder / platform::path_from_utf8(kDraftFileName);
  for (int n = 1;; ++n) {
    std::string name(kKeptAsideStem);
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(".json");
    const auto aside = *folder / platform::path_from_utf8(name);
    const auto renamed = platform::rename_unless_taken(draft, aside);
    if (!renamed) return keep_failure(renamed.error());
    if (*renamed) return nlohmann::json{{"path", platform::path_text(aside)}};
  }
}

}  // namespace stepwright
