// The two outage sentences of the signing command, for tests that expect them.
#pragma once

#include <string>
#include <string_view>

namespace stepwright::testing {

inline std::string rejected(std::string_view status_text) {
  return "Signing is temporarily unavailable because the community signing service rejected "
         "the request (HTTP " +
         std::string(status_text) +
         "). Your project is safe. Use Validate or Export now, then retry Sign & Stage later.";
}

inline std::string not_signed(std::string_view kind) {
  return "Signing is temporarily unavailable because the community service returned " +
         std::string(kind) +
         ", not a signed Apple Shortcut. Your project is safe. Use Validate or Export now, then "
         "retry Sign & Stage later.";
}

}  // namespace stepwright::testing
