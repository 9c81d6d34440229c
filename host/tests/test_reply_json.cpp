// The reply writer: the page must read the same JSON whether the signed file's
// bytes travel as a binary value or as a list of numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/reply_json.hpp"

namespace stepwright {
namespace {

using nlohmann::json;

std::string compact(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

TEST(ReplyJson, WritesASavedFileWithBytesAsAListOfIntegers) {
  std::vector<std::uint8_t> every_value(256);
  for (int i = 0; i < 256; ++i) every_value[i] = static_cast<std::uint8_t>(i);
  std::string every_value_text = "[";
  for (int i = 0; i < 256; ++i) every_value_text += (i > 0 ? "," : "") + std::to_string(i);
  every_value_text += "]";

  struct Case {
    const char* label;
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"empty file",
       "/h/Downloads/a.signed.shortcut",
       {},
       R"({"bytes":[],"path":"/h/Downloads/a.signed.shortcut"})"},
      {"the lowest and highest byte",
       "/h/Downloads/a.signed.shortcut",
       {0, 255},
       R"({"bytes":[0,255],"path":"/h/Downloads/a.signed.shortcut"})"},
      {"one-, two- and three-digit values",
       "/p",
       {9, 10, 99, 100, 7},
       R"({"bytes":[9,10,99,100,7],"path":"/p"})"},
      {"every value in file order", "/p", every_value,
       R"({"bytes":)" + every_value_text + R"(,"path":"/p"})"},
      {"non-ASCII path as itself",
       "/h/Downloads/Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80.signed.shortcut",
       {65},
       "{\"bytes\":[65],\"path\":\"/h/Downloads/Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80"
       ".signed.shortcut\"}"},
      {"path that is not UTF-8",
       "/h/\xFF\"q\".signed.shortcut",
       {1},
       "{\"bytes\":[1],\"path\":\"/h/\xEF\xBF\xBD\\\"q\\\".signed.shortcut\"}"},
  };
  for (const auto& c : cases) {
    json reply = json::object();
    reply["path"] = c.path;
    reply["bytes"] = json::binary(c.bytes);
    const std::string text = reply_json(reply);
    EXPECT_EQ(text, c.expected) << c.label;

    // Exactly what the same reply printed with a JSON number per byte.
    json as_numbers = json::object();
    as_numbers["path"] = c.path;
    as_numbers["bytes"] = json(c.bytes);
    EXPECT_EQ(text, compact(as_numbers)) << c.label;
  }
}

TEST(ReplyJson, WritesEveryOtherValueAsTheCompactDumpDoes) {
  const std::vector<json> values = {
      nullptr,
      true,
      -3,
      18446744073709551615ull,
      1.5,
      "plain",
      "quote \" backslash \\ newline \n control \x01 caf\xC3\xA9",
      std::string("bad \xC3 byte"),
      json::array(),
      json::object(),
      json::parse(R"({"z":[1,{"b":null,"a":[]}],"a":{"k":"v"},"":false})"),
      json::parse(R"([[[]],{},"x",[0.25,-0.0]])"),
  };
  for (const json& value : values) {
    EXPECT_EQ(reply_json(value), compact(value)) << compact(value);
  }
}

TEST(ReplyJson, FindsBinaryValuesAtAnyDepthAndAppends) {
  json nested = json::array();
  nested.push_back(json::object({{"inner", json::binary({255, 0})}}));
  nested.push_back(json::binary({}));
  std::string out = "prefix:";
  append_reply_json(out, nested);
  EXPECT_EQ(out, R"(prefix:[{"inner":[255,0]},[]])");
}

}  // namespace
}  // namespace stepwright
