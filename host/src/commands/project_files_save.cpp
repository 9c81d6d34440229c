#include <nlohmann/json.hpp>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"

namespace stepwright {
namespace {

constexpr std::string_view kFormatTag = "quillmoor-shortcut-project";

// Reads the document without building it, noting the last top-level "format"
// member (the page's JSON reader also keeps the last of duplicate names).
class FormatFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool root_is_object() const { return root_is_object_; }
  bool format_is_tag() const { return format_is_tag_; }

  bool null() override { return value(false); }
  bool boolean(bool) override { return value(false); }
  bool number_integer(number_integer_t) override { return value(false); }
  bool number_unsigned(number_unsigned_t) override { return value(false); }
  bool number_float(number_float_t, const string_t&) override { return value(false); }
  bool string(string_t& text) override { return value(text == kFormatTag); }
  bool binary(binary_t&) override { return value(false); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) root_is_object_ = true;
    value(false);
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (depth_ == 1) next_is_format_ = name == "format";
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override {
    value(false);
    ++depth_;
    return true;
  }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value(bool is_tag) {
    if (depth_ == 1 && next_is_format_) {
      format_is_tag_ = is_tag;
      next_is_format_ = false;
    }
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool root_is_object_ = false;
  bool next_is_format_ = false;
  bool format_is_tag_ = false;
};

}  // namespace

Status check_project_json(std::string_view json) {
  // The reader would skip a byte-order mark, but it is not JSON white space.
  FormatFinder finder;
  const bool parsed =
      !json.starts_with("\xEF\xBB\xBF") &&
      nlohmann::json::sax_parse(json.begin(), json.end(), &finder,
                                nlohmann::json::input_format_t::json, /*strict=*/true,
                                /*ignore_comments=*/false);
  if (!parsed) return std::unexpected("The project JSON is invalid.");
  if (!finder.root_is_object() || !finder.format_is_tag()) {
    return std::unexpected("The project format is invalid.");
  }
  return {};
}

CommandResult save_project(const ProjectRequest& request) {
  if (auto checked = check_shortcut_name(request.name); !checked) {
    return std::unexpected(checked.error());
  }
  if (request.json.size() > kProjectSizeLimit) {
    return std::unexpected("The project is too large to export.");
  }
  if (auto checked = check_project_json(request.json); !checked) {
    return std::unexpected(checked.error());
  }
  auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / (request.name + ".stepwright.json");
  // The text goes to disk as received; the parsed value is never written back.
  if (auto written = write_file_replacing(path, request.json); !written) {
    return std::unexpected("Could not export the project: " + written.error());
  }
  return nlohmann::json{{"path", path_text(path)}};
}

}  // namespace stepwright
