// The application's identity, fixed when it is built.
#pragma once

#include "shell/shell.hpp"

namespace stepwright::app {

inline shell::AppIdentity identity() {
  return {
      .product_name = "Flowkiln",
      .version = "1.0.4",
      .identifier = "com.quillmoor.stepwright",
      .package_name = "stepwright",
      .authors = "Quillmoor Utilities",
      .description = "Build Apple Shortcuts on Windows and transfer them to iPhone.",
  };
}

}  // namespace stepwright::app
