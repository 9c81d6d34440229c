#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace stepwright::shell {

void PrintTo(const CommandLineAnswer& answer, std::ostream* out) {
  *out << "status " << answer.exit_status << ", out \"" << answer.standard_output << "\", err \""
       << answer.standard_error << '"';
}

namespace {

const AppIdentity kIdentity{.product_name = "Flowkiln",
                            .version = "9.8.7",
                            .identifier = "com.quillmoor.stepwright",
                            .package_name = "stepwright",
                            .authors = "Quillmoor Utilities",
                            .description = ""};

using Expected = std::variant<CommandLineAnswer, StartDeepLinks>;

CommandLineAnswer unknown(const std::string& option) {
  return {2, "", "Unknown option: " + option + "\n" + usage(kIdentity)};
}

TEST(ReadCommandLine, AnswersOptionsAndOtherwiseRunsWithTheStartLink) {
  const struct {
    std::vector<std::string> arguments;
    Expected expected;
  } cases[] = {
      {{"stepwright", "--version"}, CommandLineAnswer{0, "Flowkiln 9.8.7\n", ""}},
      {{"stepwright", "--help"}, CommandLineAnswer{0, usage(kIdentity), ""}},
      {{"stepwright", "--frobnicate"}, unknown("--frobnicate")},
      {{"stepwright", "-h"}, unknown("-h")},
      {{"stepwright", "--version=2"}, unknown("--version=2")},
      {{"stepwright", "--"}, unknown("--")},
      // Wherever it stands, the first option decides.
      {{"stepwright", "stepwright://auth?code=1", "--help"},
       CommandLineAnswer{0, usage(kIdentity), ""}},
      {{"stepwright", "--help", "--frobnicate"}, CommandLineAnswer{0, usage(kIdentity), ""}},
      {{"stepwright", "--frobnicate", "--version"}, unknown("--frobnicate")},
      // No option: the window opens, with the link when there is one.
      {{"stepwright", "STEPWRIGHT://auth?code=1"},
       StartDeepLinks{std::vector<std::string>{"stepwright://auth?code=1"}}},
      {{"stepwright"}, StartDeepLinks{}},
      {{"stepwright", "-"}, StartDeepLinks{}},
      {{"stepwright", "https://example.com/"}, StartDeepLinks{}},
      {{"stepwright", "stepwright://a", "stepwright://b"}, StartDeepLinks{}},
      {{}, StartDeepLinks{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_command_line(c.arguments, kIdentity), c.expected)
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(ReadCommandLine, UsageNamesTheExecutableTheLinkAndBothOptions) {
  const std::string text = usage(kIdentity);
  EXPECT_TRUE(text.starts_with("Usage: stepwright [LINK]\n")) << text;
  for (const char* part : {"stepwright: link", "--help", "--version"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace stepwright::shell
