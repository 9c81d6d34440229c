#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"
#include "commands/utf8.hpp"

namespace stepwright {
namespace {

constexpr const char* kCannotOpen = "The selected project could not be opened.";

std::unexpected<std::string> read_failure(const std::string& description) {
  return std::unexpected("Could not read the project: " + description);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the file without waiting, then checks what was opened, since the path
// may name something else by now. Only a regular file is read: opening a FIFO
// waits for a writer and reading a terminal waits for input, and either would
// hold the window. The failure is the command's sentence.
std::expected<FileDescriptor, std::string> open_regular_file(const char* path) {
  FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return read_failure(describe_os_error(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return read_failure(describe_os_error(errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(kCannotOpen);
  // O_NONBLOCK changes nothing for a regular file's reads.
  return file;
}

// The whole file, or the errno of the failed read. Reading stops after more than
// `limit` bytes: a file can grow after it was measured.
std::expected<std::string, int> read_up_to(const FileDescriptor& file, std::size_t limit) {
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
  // A NUL would cut the path short and name another file. Looking up a FIFO or a
  // device does not wait, so anything but a regular file is refused here already.
  if (native.contains('\0') || ::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    // The system's reason is not shown for a file the user picked.
    return std::unexpected(kCannotOpen);
  }
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > kProjectSizeLimit) {
    return std::unexpected("The selected project is too large.");
  }
  const auto file = open_regular_file(native.c_str());
  if (!file) return std::unexpected(file.error());
  auto content = read_up_to(*file, kProjectSizeLimit);
  if (!content) return read_failure(describe_os_error(content.error()));
  if (content->size() > kProjectSizeLimit)
    return std::unexpected("The selected project is too large.");
  if (!is_well_formed_utf8(*content)) return read_failure("the file is not valid UTF-8 text");
  // Returned unchanged: a byte-order mark stays part of the text.
  return nlohmann::json(std::move(*content));
}

}  // namespace stepwright
