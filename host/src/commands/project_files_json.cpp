#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands/project_files.hpp"
#include "commands/utf8.hpp"

namespace stepwright {
namespace {

constexpr std::string_view kFormatTag = "quillmoor-shortcut-project";

// Numbers are read as long double only so that the reader, which refuses a
// number it cannot hold, takes every number the page's reader takes in practice
// (JSON.parse makes 1e400 Infinity); the values themselves are never used.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, long double>;

// Follows the reader's events and notes whether the root object's last
// "format" member (duplicate names are allowed, the later one counting, as in
// the page's own reader) is the project tag.
class ProjectFormatReader final : public nlohmann::json_sax<Json> {
 public:
  bool format_is_tag() const { return root_is_object_ && format_is_tag_; }

  bool null() override { return other_value(); }
  bool boolean(bool) override { return other_value(); }
  bool number_integer(number_integer_t) override { return other_value(); }
  bool number_unsigned(number_unsigned_t) override { return other_value(); }
  bool number_float(number_float_t, const string_t&) override { return other_value(); }
  bool binary(binary_t&) override { return other_value(); }
  bool string(string_t& value) override {
    if (next_is_format_) format_is_tag_ = value == kFormatTag;
    next_is_format_ = false;
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ == 0) root_is_object_ = true;
    other_value();
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    next_is_format_ = depth_ == 1 && name == "format";
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override {
    other_value();
    ++depth_;
    return true;
  }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool other_value() {
    if (next_is_format_) format_is_tag_ = false;
    next_is_format_ = false;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  bool root_is_object_ = false;
  bool next_is_format_ = false;  // the next value is the root object's "format" member
  bool format_is_tag_ = false;
};

bool is_hex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// The UTF-16 unit of the "\uXXXX" escape at `at`, or nothing.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!is_hex(text[i])) return std::nullopt;
    unit = unit * 16 +
           static_cast<unsigned>(text[i] <= '9' ? text[i] - '0' : (text[i] | 0x20) - 'a' + 10);
  }
  return unit;
}

bool is_high_surrogate(std::optional<unsigned> unit) {
  return unit && *unit >= 0xD800 && *unit <= 0xDBFF;
}
bool is_low_surrogate(std::optional<unsigned> unit) {
  return unit && *unit >= 0xDC00 && *unit <= 0xDFFF;
}

// The text with "\uFFFD" in place of each escaped surrogate that is not half of
// a pair, or nothing when it has none. The grammar allows such escapes, and the
// page's JSON.stringify writes them for a lone surrogate, but the reader
// refuses them. The replacement keeps the length and matches no ASCII name.
// Backslashes are taken pair by pair from the start: in valid JSON each starts
// an escape inside a string, and anywhere else the text is invalid anyway.
std::optional<std::string> lone_surrogates_replaced(std::string_view text) {
  std::optional<std::string> replaced;
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const auto unit = escaped_unit(text, at);
    if (!unit) {
      at += 2;  // another escape, or a broken one the reader refuses
      continue;
    }
    if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(text, at + 6))) {
      at += 12;
      continue;
    }
    if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      if (!replaced) replaced.emplace(text);
      replaced->replace(at + 2, 4, "FFFD");
    }
    at += 6;
  }
  return replaced;
}

}  // namespace

Status check_project_json(std::string_view json) {
  // JSON text is UTF-8 without a byte-order mark (which the reader would skip)
  // and holds no NUL (at which the reader would stop as if at the end).
  if (!is_well_formed_utf8(json) || json.starts_with("\xEF\xBB\xBF") || json.contains('\0')) {
    return std::unexpected("The project JSON is invalid.");
  }
  const std::optional<std::string> replaced = lone_surrogates_replaced(json);
  const std::string_view text = replaced ? std::string_view(*replaced) : json;
  // The reader keeps its containers on a stack of its own, so deep nesting
  // cannot exhaust the call stack, and sets no depth limit.
  ProjectFormatReader reader;
  if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
    return std::unexpected("The project JSON is invalid.");
  }
  if (!reader.format_is_tag()) return std::unexpected("The project format is invalid.");
  return {};
}

}  // namespace stepwright
