// How the embedded asset table stores each file: Brotli where the library is to
// be had (Linux), the plain bytes where it is not (the Windows build). The
// table generator writes the same form (tools/embed_assets.cpp, --stored).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stepwright::platform {

// The file's content; nothing for damaged stored bytes.
std::optional<std::string> decode_asset(std::span<const unsigned char> stored);

// The stored form of a file's content, as the generator makes it.
std::vector<unsigned char> encode_asset(std::string_view content);

}  // namespace stepwright::platform
