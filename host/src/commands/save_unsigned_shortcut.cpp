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
  const auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());

  // The name as received, untrimmed: the check's trimming is for the tests only.
  const auto path = *folder / (request.name + ".unsigned.shortcut");
  if (auto written = write_file_replacing(path, request.xml); !written) {
    return std::unexpected("Could not save the Apple Shortcut: " + written.error());
  }
  return nlohmann::json{{"path", path_text(path)}};
}

}  // namespace stepwright
