#include "platform/sha256.hpp"

#include <openssl/evp.h>

namespace stepwright::platform {

std::expected<std::array<std::uint8_t, 32>, std::string> sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != digest.size()) {
    return std::unexpected("OpenSSL could not compute a SHA-256 hash.");
  }
  return digest;
}

}  // namespace stepwright::platform
