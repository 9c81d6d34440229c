// Serves the private origin's scheme with what the shell's policy answers.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "assets/asset_server.hpp"

namespace stepwright::shell::gtk {

// ShellBase::serve: the asset for a request's address and path, or why none.
using AssetSource = std::function<std::expected<ServedAsset, std::string>(std::string_view uri,
                                                                          std::string_view path)>;

// Registers the scheme as secure and CORS-enabled (so the page is a secure
// context and may call the backend) and answers its requests from source,
// which must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const std::string& scheme,
                           AssetSource source);

}  // namespace stepwright::shell::gtk
