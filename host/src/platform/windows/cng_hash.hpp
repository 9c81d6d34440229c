// A digest through CNG (BCrypt) by the algorithm's name: sha256.cpp asks for
// SHA-256, and a test for an algorithm the system lacks, to see a failure said.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright::platform::windows {

// Fills digest, whose size must be the algorithm's; on failure the sentence
// names the algorithm and the status the system gave.
Status cng_hash(const wchar_t* algorithm, std::string_view bytes, std::span<std::uint8_t> digest);

}  // namespace stepwright::platform::windows
