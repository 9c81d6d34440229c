// Serves the private origin from the embedded asset table.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "assets/asset_server.hpp"

namespace stepwright::shell::gtk {

// Registers the scheme as secure and CORS-enabled (so the page is a secure
// context and may call the backend) and answers its requests. The table and
// settings must outlive the context.
void register_asset_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> assets,
                           const CspSettings& csp);

}  // namespace stepwright::shell::gtk
