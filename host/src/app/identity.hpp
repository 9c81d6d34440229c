// The application's identity, fixed when it is built (config/identity.json).
#pragma once

#include "build_identity.hpp"
#include "shell/shell.hpp"

namespace stepwright::app {

inline shell::AppIdentity identity() {
  return {
      .product_name = std::string(stepwright::identity::product_name),
      .version = std::string(stepwright::identity::version),
      .identifier = std::string(stepwright::identity::identifier),
      .package_name = std::string(stepwright::identity::package_name),
      .authors = std::string(stepwright::identity::authors),
      .description = std::string(stepwright::identity::description),
  };
}

}  // namespace stepwright::app
