#include <nlohmann/json.hpp>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"

namespace stepwright {

CommandResult save_project(const ProjectRequest& request) {
  if (auto checked = check_shortcut_name(request.name); !checked) {
    return std::unexpected(checked.error());
  }
  if (request.json.size() > kProjectSizeLimit) {
    return std::unexpected("The project is too large to export.");
  }
  if (auto checked = check_project_json(request.json); !checked) {
    return std::unexpected(checked.error());
  }
  auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / (request.name + ".stepwright.json");
  // The text goes to disk as received; the parsed value is never written back.
  if (auto written = write_file_replacing(path, request.json); !written) {
    return std::unexpected("Could not export the project: " + written.error());
  }
  return nlohmann::json{{"path", path_text(path)}};
}

}  // namespace stepwright
