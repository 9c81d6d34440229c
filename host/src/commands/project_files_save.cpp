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
  // The text goes to disk as received; the parsed value is never written back.
  const auto path = write_into_downloads(request.name, ".stepwright.json", request.json,
                                         "Could not export the project: ");
  if (!path) return std::unexpected(path.error());
  return nlohmann::json{{"path", *path}};
}

}  // namespace stepwright
