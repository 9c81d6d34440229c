// Which addresses may leave the application for the user's default browser.
#pragma once

#include <string_view>

#include "commands/records.hpp"

namespace stepwright::shell {

// Success only for an absolute http, https, mailto or tel address (scheme
// letters in any case); otherwise one sentence saying so.
Status check_external_url(std::string_view url);

}  // namespace stepwright::shell
