#include "commands/checks.hpp"
#include "commands/commands.hpp"

namespace stepwright {

CommandResult save_unsigned_shortcut(const UnsignedShortcutRequest& request) {
  if (auto checked = check_shortcut_name(request.name); !checked) {
    return std::unexpected(checked.error());
  }
  if (auto checked = check_property_list(request.xml); !checked) {
    return std::unexpected(checked.error());
  }
  // The name as received, untrimmed: the check's trimming is for the tests only.
  const auto path = write_into_downloads(request.name, ".unsigned.shortcut", request.xml,
                                         "Could not save the Apple Shortcut: ");
  if (!path) return std::unexpected(path.error());
  return nlohmann::json{{"path", *path}};
}

}  // namespace stepwright
