// The Windows build stores the page's files as they are: Debian has no Brotli
// for mingw-w64.
#include "platform/asset_codec.hpp"

namespace stepwright::platform {

std::optional<std::string> decode_asset(std::span<const unsigned char> stored) {
  return std::string(stored.begin(), stored.end());
}

std::vector<unsigned char> encode_asset(std::string_view content) {
  return {content.begin(), content.end()};
}

}  // namespace stepwright::platform
