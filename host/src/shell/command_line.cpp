#include "shell/command_line.hpp"

#include <algorithm>

#include "bridge/deep_links.hpp"

namespace stepwright::shell {
namespace {

bool is_option(const std::string& argument) {
  return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

std::string usage(const AppIdentity& identity) {
  const std::string& program = identity.package_name;
  std::string text;
  text += "Usage: " + program + " [LINK]\n";
  text += "       " + program + " --help | --version\n\n";
  text += "Starts " + identity.product_name + ", or brings its open window forward.\n\n";
  text += "  LINK       a stepwright: link to open, such as the sign-in link of an e-mail\n";
  text += "  --help     print this help and exit\n";
  text += "  --version  print the version and exit\n";
  return text;
}

std::variant<CommandLineAnswer, StartDeepLinks> read_command_line(
    std::span<const std::string> arguments, const AppIdentity& identity) {
  const auto option = std::ranges::find_if(
      arguments.begin() + std::min<size_t>(1, arguments.size()), arguments.end(), is_option);
  if (option == arguments.end()) return start_deep_links(arguments);
  if (*option == "--version") {
    return CommandLineAnswer{0, identity.product_name + " " + identity.version + "\n", ""};
  }
  if (*option == "--help") return CommandLineAnswer{0, usage(identity), ""};
  return CommandLineAnswer{2, "", "Unknown option: " + *option + "\n" + usage(identity)};
}

}  // namespace stepwright::shell
