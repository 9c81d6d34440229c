// How an answer of the signing service is judged, without a server.
#include <gtest/gtest.h>

#include "commands/signing_answer.hpp"
#include "test_signing_messages.hpp"

namespace stepwright {
namespace {

using testing::not_signed;
using testing::rejected;

struct AnswerCase {
  const char* label;
  long status;
  std::optional<std::string> content_type;
  std::expected<std::string, std::string> body;
  // The signed bytes when accepted, else the failure sentence.
  std::expected<std::string, std::string> outcome;
};

const std::string kHtml = "an HTML error page";
const std::string kJson = "a JSON error response";
const std::string kOther = "an unrecognized response";
const std::string kEmpty = "an empty response";

TEST(SigningAnswer, IsJudgedByStatusThenBodyThenFirstBytesThenKind) {
  using std::unexpected;
  using namespace std::string_literals;
  const std::vector<AnswerCase> cases = {
      {"signed", 200, std::nullopt, "AEA1\x00\xFF rest"s, "AEA1\x00\xFF rest"s},
      {"signed whatever the type says", 200, "text/html", "AEA1", "AEA1"},
      {"any 2xx status", 299, "application/json", "AEA1x", "AEA1x"},
      {"three bytes are not a signature", 200, std::nullopt, "AEA", unexpected(not_signed(kOther))},
      {"signature in lower case", 200, std::nullopt, "aea1", unexpected(not_signed(kOther))},
      {"type compared in lower case", 200, "Text/HTML; charset=UTF-8", "AEA",
       unexpected(not_signed(kHtml))},
      {"problem+json with a brace", 200, "application/problem+json", "{\"e\":1}",
       unexpected(not_signed(kJson))},
      {"first-byte HTML before type JSON", 200, "application/problem+json", "<html>",
       unexpected(not_signed(kHtml))},
      {"type HTML before first-byte JSON", 200, "text/html", "{}", unexpected(not_signed(kHtml))},
      {"brace without a type", 200, std::nullopt, "{}", unexpected(not_signed(kJson))},
      {"leading space is not skipped", 200, std::nullopt, " {}", unexpected(not_signed(kOther))},
      {"JSON type with empty body", 200, "application/json", "", unexpected(not_signed(kJson))},
      {"empty body, no type", 200, std::nullopt, "", unexpected(not_signed(kEmpty))},
      {"empty body, plain type", 204, "text/plain", "", unexpected(not_signed(kEmpty))},
      {"tab is allowed in the type", 200, "text/html;\tcharset=utf-8", "x",
       unexpected(not_signed(kHtml))},
      {"non-ASCII byte voids the type", 200, "text/html; q=\xC3\xA9", "x",
       unexpected(not_signed(kOther))},
      {"DEL voids the type", 200, "application/json\x7F", "x", unexpected(not_signed(kOther))},
      {"404 with its phrase", 404, "text/html", "", unexpected(rejected("404 Not Found"))},
      {"redirects are not followed", 302, std::nullopt, "", unexpected(rejected("302 Found"))},
      {"code without a phrase", 599, std::nullopt, "",
       unexpected(rejected("599 <unknown status code>"))},
      {"status comes before a failed read", 503, std::nullopt, unexpected("cut off"),
       unexpected(rejected("503 Service Unavailable"))},
      {"failed read of a 2xx body", 200, std::nullopt, unexpected("transfer closed"),
       unexpected("Could not read the signed Shortcut: transfer closed")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(signed_shortcut_from({c.status, c.content_type, c.body}), c.outcome);
  }
}

}  // namespace
}  // namespace stepwright
