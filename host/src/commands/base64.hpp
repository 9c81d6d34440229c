// Base64 (RFC 4648, with padding): for hashes in the content security policy and
// for file bytes sent to the page, a third larger than the bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace stepwright {

std::string base64(std::span<const std::uint8_t> bytes);

// The bytes of a string, such as a file's content.
std::string base64(std::string_view bytes);

}  // namespace stepwright
