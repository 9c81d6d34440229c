#include "commands/checks.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "commands/profile_directory.hpp"
#include "commands/utf8.hpp"

namespace stepwright {
namespace {

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_refused_in_file_names(char32_t c) {
  constexpr std::u32string_view refused = U"\"*/:<>?\\|";
  return refused.find(c) != std::u32string_view::npos;
}

std::unexpected<std::string> os_failure(int error_code) {
  return std::unexpected(describe_os_error(error_code));
}

// A short name of its own, so that a long target name does not make the
// temporary one too long for the file system.
std::string temporary_file_name() {
  std::random_device source;
  const auto value = (static_cast<unsigned long long>(source()) << 32) | source();
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), ".stepwright-%016llx.tmp", value);
  return text.data();
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

Status check_shortcut_name(std::string_view name) {
  const std::u32string code_points = decode_utf8(name);
  std::u32string_view trimmed = code_points;
  while (!trimmed.empty() && is_white_space(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && is_white_space(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.empty() || trimmed.size() > 100) {
    return std::unexpected("Shortcut names must be between 1 and 100 characters.");
  }
  for (const char32_t c : trimmed) {
    if (is_refused_in_file_names(c)) {
      return std::unexpected("The shortcut name contains characters Windows does not allow.");
    }
  }
  return {};
}

Status check_property_list(std::string_view xml) {
  if (!xml.starts_with("<?xml") || !xml.contains(R"(<plist version="1.0">)")) {
    return std::unexpected("The generated file is not an Apple property list.");
  }
  if (!xml.contains("<key>WFWorkflowActionIdentifier</key>")) {
    return std::unexpected("The Apple Shortcut must contain at least one action.");
  }
  if (xml.contains("is.workflow.actions.rawaction")) {
    return std::unexpected("The Apple Shortcut contains an unsupported placeholder action.");
  }
  return {};
}

std::expected<std::filesystem::path, std::string> downloads_folder() {
  const auto profile = user_profile_directory();
  if (!profile) return std::unexpected(kDownloadsMissing);
  auto folder = *profile / "Downloads";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::unexpected(kDownloadsMissing);
  return folder;
}

std::string describe_os_error(int error_code) {
  std::string text = std::system_category().message(error_code);
  while (!text.empty() && std::string_view(" \t\n\v\f\r").contains(text.back())) text.pop_back();
  return text + " (os error " + std::to_string(error_code) + ")";
}

Status write_file_replacing(const std::filesystem::path& path, std::string_view bytes) {
  const std::string& target = path.native();
  // The system would cut the name at the first NUL and write another file.
  if (target.find('\0') != std::string::npos) return os_failure(EINVAL);

  // A replaced file keeps its permissions; a new one gets the usual 0666 less umask.
  // The entry itself counts: a link is replaced like a missing file, so the new file
  // never copies the mode of whatever the link points to.
  struct stat existing {};
  const bool replacing = ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

  const std::string temporary = (path.parent_path() / temporary_file_name()).native();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return os_failure(errno);

  const bool written = write_all(fd, bytes) &&
                       (!replacing || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
                       ::fsync(fd) == 0;
  int error_code = written ? 0 : errno;
  if (::close(fd) != 0 && error_code == 0) error_code = errno;
  if (error_code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error_code = errno;
  if (error_code != 0) {
    ::unlink(temporary.c_str());
    return os_failure(error_code);
  }
  return {};
}

std::string path_text(const std::filesystem::path& path) {
  // POSIX names are bytes; replies must be valid UTF-8 text.
  return utf8_lossy(path.native());
}

std::expected<std::string, std::string> write_into_downloads(std::string_view name,
                                                             std::string_view suffix,
                                                             std::string_view bytes,
                                                             std::string_view failure_lead) {
  const auto folder = downloads_folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / (std::string(name) + std::string(suffix));
  if (auto written = write_file_replacing(path, bytes); !written) {
    return std::unexpected(std::string(failure_lead) + written.error());
  }
  return path_text(path);
}

}  // namespace stepwright
