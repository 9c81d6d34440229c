#include "platform/sha256.hpp"

#include "platform/windows/cng_hash.hpp"
#include "platform/windows/windows_api.hpp"
// After windows.h.
#include <bcrypt.h>

namespace stepwright::platform {

std::expected<std::array<std::uint8_t, 32>, std::string> sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  if (auto hashed = windows::cng_hash(BCRYPT_SHA256_ALGORITHM, bytes, digest); !hashed) {
    return std::unexpected(std::move(hashed.error()));
  }
  return digest;
}

}  // namespace stepwright::platform
