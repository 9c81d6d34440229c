#include "platform/process.hpp"

namespace stepwright::platform {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

void use_console_of_parent() {}

void use_binary_standard_streams() {}

}  // namespace stepwright::platform
