// SHA-256 from the platform's crypto library (OpenSSL on Linux, CNG on
// Windows), for the script hashes of the Content-Security-Policy. A failure is
// said, never answered with a digest: a wrong hash would silently block the
// page's own scripts.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace stepwright::platform {

std::expected<std::array<std::uint8_t, 32>, std::string> sha256(std::string_view bytes);

}  // namespace stepwright::platform
