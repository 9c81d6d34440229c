#include <gtest/gtest.h>

#include "bridge/deep_links.hpp"

namespace stepwright {
namespace {

using Links = std::optional<std::vector<std::string>>;

Links capture(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/stepwright");
  return start_deep_links(arguments);
}

constexpr const char* kCallback = "stepwright://auth?code=3f9a-11";

TEST(StartDeepLinks, OnlyOneStepwrightUrlCounts) {
  EXPECT_EQ(start_deep_links({}), std::nullopt);
  EXPECT_EQ(capture({}), std::nullopt) << "no argument: no list, not an empty one";
  EXPECT_EQ(capture({kCallback}), Links({kCallback}));
  EXPECT_EQ(capture({kCallback, "--verbose"}), std::nullopt);
  EXPECT_EQ(capture({"--verbose", kCallback}), std::nullopt);
}

TEST(StartDeepLinks, TheArgumentMustParseAsAnAbsoluteStepwrightUrl) {
  const std::pair<const char*, Links> cases[] = {
      {"https://example.com/auth?code=1", std::nullopt},
      {"word", std::nullopt},
      {"", std::nullopt},
      {"stepwright", std::nullopt},
      {"/stepwright://auth", std::nullopt},
      {"stepwrightx://auth", std::nullopt},
      {"1stepwright://auth", std::nullopt},
      {"STEPWRIGHT://auth?code=X", Links({"stepwright://auth?code=X"})},
      {"StepWright:auth", Links({"stepwright:auth"})},
      {"stepwright:", Links({"stepwright:"})},
      {"  stepwright://auth?code=1\n", Links({"stepwright://auth?code=1"})},
      {"stepwright://au\tth", Links({"stepwright://auth"})},
      {"stepwright://auth#access_token=a&refresh_token=b",
       Links({"stepwright://auth#access_token=a&refresh_token=b"})},
      {"stepwright://auth:8080/x", Links({"stepwright://auth:8080/x"})},
      {"stepwright://user@auth", Links({"stepwright://user@auth"})},
      {"stepwright://[::1]:1/x", Links({"stepwright://[::1]:1/x"})},
      {"stepwright://", Links({"stepwright://"})},
      // Failures of the host and port parts make the whole URL invalid.
      {"stepwright://au th", std::nullopt},
      {"stepwright://a<b", std::nullopt},
      {"stepwright://auth:65536", std::nullopt},
      {"stepwright://auth:8o", std::nullopt},
      {"stepwright://:80", std::nullopt},
      {"stepwright://user@", std::nullopt},
      {"stepwright://[::g]/", std::nullopt},
      {"stepwright://[::1", std::nullopt},
  };
  for (const auto& [argument, expected] : cases) {
    EXPECT_EQ(capture({argument}), expected) << '"' << argument << '"';
  }
}

}  // namespace
}  // namespace stepwright
