// SHA-256 from the platform's crypto library (OpenSSL on Linux, CNG on
// Windows), for the script hashes of the Content-Security-Policy.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace stepwright::platform {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

}  // namespace stepwright::platform
