#include <cstdint>
#include <utility>
#include <vector>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/signing_exchange.hpp"
#include "commands/signing_request.hpp"

namespace stepwright {

CommandResult sign_and_stage_shortcut(const UnsignedShortcutRequest& request,
                                      const SigningService& service, std::stop_token stop) {
  if (auto checked = check_shortcut_name(request.name); !checked) {
    return std::unexpected(checked.error());
  }
  if (auto checked = check_property_list(request.xml); !checked) {
    return std::unexpected(checked.error());
  }

  auto response =
      post_signing_request(service, signing_request_body(request.name, request.xml), stop);
  if (!response) {
    return std::unexpected("Signing service could not be reached: " + response.error());
  }
  auto signed_file = signed_shortcut_from(std::move(*response));
  if (!signed_file) return std::unexpected(signed_file.error());

  // Only a signed answer reaches the disk.
  auto path = write_into_downloads(request.name, ".signed.shortcut", *signed_file,
                                   "Could not stage the signed Shortcut: ");
  if (!path) return std::unexpected(path.error());

  // Carried as binary: the reply writer spells it as the list of integers the
  // page reads, without a JSON number per byte in between.
  nlohmann::json reply = nlohmann::json::object();
  reply["path"] = std::move(*path);
  reply["bytes"] =
      nlohmann::json::binary(std::vector<std::uint8_t>(signed_file->begin(), signed_file->end()));
  return reply;
}

}  // namespace stepwright
