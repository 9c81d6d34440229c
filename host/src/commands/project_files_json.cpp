#include <array>
#include <string>
#include <vector>

#include "commands/project_files.hpp"
#include "commands/utf8.hpp"

namespace stepwright {
namespace {

constexpr std::string_view kFormatTag = "quillmoor-shortcut-project";

// Bytes that stand for themselves inside a JSON string.
constexpr std::array<bool, 256> kPlainInString = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 256; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads a JSON text by the RFC 8259 grammar alone: no depth, length or number
// range limit, duplicate names allowed and the later one counting, as the page's
// own JSON reader does. Along the way it notes whether the root object's
// "format" member is the project tag. Containers are tracked on a stack of our
// own, so deep nesting cannot exhaust the call stack.
class ProjectJsonScanner {
 public:
  explicit ProjectJsonScanner(std::string_view text)
      : p_(text.data()), end_(text.data() + text.size()) {}

  bool root_is_object() const { return root_is_object_; }
  bool format_is_tag() const { return format_is_tag_; }

  // True when the text is one value with only white space around it.
  bool scan() {
    skip_white_space();
    while (true) {
      bool opened = false;
      if (!value(opened)) return false;
      if (opened) continue;  // the container's first value comes next
      // After a complete value: close finished containers, or go on to the next value.
      while (true) {
        skip_white_space();
        if (open_.empty()) return p_ == end_;
        const bool in_object = open_.back() == '{';
        if (take(in_object ? '}' : ']')) {
          open_.pop_back();
          continue;
        }
        if (!take(',')) return false;
        skip_white_space();
        if (in_object && !member_name()) return false;
        break;
      }
    }
  }

 private:
  // One value; a non-empty container is only opened (`opened`), its content
  // follows in scan().
  bool value(bool& opened) {
    if (p_ == end_) return false;
    const bool is_format = reading_format_;
    reading_format_ = false;
    if (is_format) format_is_tag_ = false;
    switch (*p_) {
      case '{':
        ++p_;
        if (open_.empty()) root_is_object_ = true;
        skip_white_space();
        if (take('}')) return true;
        open_.push_back('{');
        opened = true;
        return member_name();
      case '[':
        ++p_;
        skip_white_space();
        if (take(']')) return true;
        open_.push_back('[');
        opened = true;
        return true;
      case '"': {
        std::string text;
        if (!string(is_format ? &text : nullptr)) return false;
        if (is_format) format_is_tag_ = text == kFormatTag;
        return true;
      }
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  // A member's name, the colon and the white space before its value.
  bool member_name() {
    const bool in_root = open_.size() == 1;
    std::string name;
    if (p_ == end_ || *p_ != '"' || !string(in_root ? &name : nullptr)) return false;
    reading_format_ = in_root && name == "format";
    skip_white_space();
    if (!take(':')) return false;
    skip_white_space();
    return true;
  }

  // A string; when `decoded` is given, its ASCII content with escapes resolved.
  // Other characters become a byte that matches nothing, which is all the
  // comparisons with ASCII names need.
  bool string(std::string* decoded) {
    ++p_;  // the opening quote
    while (true) {
      const char* start = p_;
      while (p_ < end_ && kPlainInString[static_cast<unsigned char>(*p_)]) ++p_;
      if (decoded) decoded->append(start, p_);
      if (p_ == end_) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\' || end_ - p_ < 2) return false;  // a raw control character, or a cut escape
      const char escape = p_[1];
      p_ += 2;
      char meaning = 0;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          meaning = escape;
          break;
        case 'b':
          meaning = '\b';
          break;
        case 'f':
          meaning = '\f';
          break;
        case 'n':
          meaning = '\n';
          break;
        case 'r':
          meaning = '\r';
          break;
        case 't':
          meaning = '\t';
          break;
        case 'u': {
          if (end_ - p_ < 4) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const char c = p_[i];
            if (!is_hex(c)) return false;
            code = code * 16 + static_cast<unsigned>(is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
          }
          p_ += 4;
          meaning = code < 0x80 ? static_cast<char>(code) : '\xFF';
          break;
        }
        default:
          return false;
      }
      if (decoded) *decoded += meaning;
    }
  }

  bool number() {
    take('-');
    if (!take('0')) {
      if (p_ == end_ || !is_digit(*p_)) return false;
      skip_digits();
    }
    if (take('.') && !skip_digits()) return false;
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!skip_digits()) return false;
    }
    return true;
  }

  // False when there was not a single digit.
  bool skip_digits() {
    const char* start = p_;
    while (p_ < end_ && is_digit(*p_)) ++p_;
    return p_ != start;
  }

  bool word(std::string_view expected) {
    if (std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(expected)) {
      p_ += expected.size();
      return true;
    }
    return false;
  }

  bool take(char c) {
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  void skip_white_space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  const char* p_;
  const char* const end_;
  std::vector<char> open_;       // '{' or '[' for each container not yet closed
  bool reading_format_ = false;  // the next value is the root object's "format" member
  bool root_is_object_ = false;
  bool format_is_tag_ = false;
};

}  // namespace

Status check_project_json(std::string_view json) {
  // JSON text is UTF-8; outside strings the grammar allows ASCII only.
  ProjectJsonScanner scanner(json);
  if (!is_well_formed_utf8(json) || !scanner.scan()) {
    return std::unexpected("The project JSON is invalid.");
  }
  if (!scanner.root_is_object() || !scanner.format_is_tag()) {
    return std::unexpected("The project format is invalid.");
  }
  return {};
}

}  // namespace stepwright
