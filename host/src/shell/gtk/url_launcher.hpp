// Opens an address with the user's default handler for its scheme.
#pragma once

#include <string>

#include "commands/records.hpp"

namespace stepwright::shell::gtk {

Status launch_default_for_uri(const std::string& uri);

}  // namespace stepwright::shell::gtk
