#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"
#include "commands/utf8.hpp"

namespace stepwright {
namespace {

std::unexpected<std::string> read_failure(const std::string& description) {
  return std::unexpected("Could not read the project: " + description);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The whole file, or the errno of the failed open or read. Reading stops after
// more than `limit` bytes: a file can grow after it was measured, and a device
// such as /dev/zero never ends.
std::expected<std::string, int> read_file_up_to(const char* path, std::size_t limit) {
  const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(errno);
  std::string content(limit + 1, '\0');
  std::size_t filled = 0;
  while (filled < content.size()) {
    const ssize_t got = ::read(file.get(), content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  content.resize(filled);
  return content;
}

}  // namespace

bool has_json_extension(std::string_view path) {
  constexpr std::string_view kSeparators =
      std::filesystem::path::preferred_separator == '\\' ? "\\/" : "/";
  const auto separator = path.find_last_of(kSeparators);
  const std::string_view component =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  const auto dot = component.find_last_of('.');
  // A leading dot starts a hidden name, not an extension; ".." has none either.
  if (dot == std::string_view::npos || dot == 0 || component == "..") return false;
  const std::string_view extension = component.substr(dot + 1);
  constexpr std::string_view kJson = "json";
  if (extension.size() != kJson.size()) return false;
  for (std::size_t i = 0; i < kJson.size(); ++i) {
    const char c = extension[i];
    if (((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c) != kJson[i]) return false;
  }
  return true;
}

CommandResult read_project(std::string_view path) {
  if (!has_json_extension(path)) return std::unexpected("Choose a Stepwright JSON project.");
  const std::string native(path);
  struct stat info {};
  // A NUL would cut the path short and name another file.
  if (native.contains('\0') || ::stat(native.c_str(), &info) != 0) {
    // The system's reason is not shown for a file the user picked.
    return std::unexpected("The selected project could not be opened.");
  }
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > kProjectSizeLimit) {
    return std::unexpected("The selected project is too large.");
  }
  auto content = read_file_up_to(native.c_str(), kProjectSizeLimit);
  if (!content) return read_failure(describe_os_error(content.error()));
  if (content->size() > kProjectSizeLimit)
    return std::unexpected("The selected project is too large.");
  if (!is_well_formed_utf8(*content)) return read_failure("the file is not valid UTF-8 text");
  // Returned unchanged: a byte-order mark stays part of the text.
  return nlohmann::json(std::move(*content));
}

}  // namespace stepwright
