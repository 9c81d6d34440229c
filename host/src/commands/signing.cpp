#include <cstdint>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/signing_exchange.hpp"
#include "commands/signing_request.hpp"

namespace stepwright {

CommandResult sign_and_stage_shortcut(const UnsignedShortcutRequest& request,
                                      const SigningService& service) {
  if (auto checked = check_shortcut_name(request.name); !checked) {
    return std::unexpected(checked.error());
  }
  if (auto checked = check_property_list(request.xml); !checked) {
    return std::unexpected(checked.error());
  }

  auto response = post_signing_request(service, signing_request_body(request.name, request.xml));
  if (!response) {
    return std::unexpected("Signing service could not be reached: " + response.error());
  }
  auto signed_file = signed_shortcut_from(std::move(*response));
  if (!signed_file) return std::unexpected(signed_file.error());

  // Only a signed answer reaches the disk.
  auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / (request.name + ".signed.shortcut");
  if (auto written = write_file_replacing(path, *signed_file); !written) {
    return std::unexpected("Could not stage the signed Shortcut: " + written.error());
  }

  nlohmann::json bytes = nlohmann::json::array();
  auto& list = bytes.get_ref<nlohmann::json::array_t&>();
  list.reserve(signed_file->size());
  for (const char byte : *signed_file) list.emplace_back(static_cast<std::uint8_t>(byte));
  return nlohmann::json{{"path", path_text(path)}, {"bytes", std::move(bytes)}};
}

}  // namespace stepwright
