// The file system through POSIX calls.
#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "commands/utf8.hpp"
#include "platform/bounded_read.hpp"

namespace stepwright::platform {
namespace {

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

// A rename reaches the disk with its folder: 0, or the error code.
int sync_folder_of(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  const FileDescriptor folder(
      ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 || ::fsync(folder.get()) != 0) return errno;
  return 0;
}

std::unexpected<std::string> os_failure(int error_code) {
  return std::unexpected(describe_os_error(error_code));
}

// The system would cut a name at its first NUL and use another file.
bool has_nul(const std::filesystem::path& path) { return path.native().contains('\0'); }

ReadFailure not_a_file(int error_code = 0) {
  return ReadFailure{ReadFailure::Kind::kNotAFile, error_code};
}

ReadFailure system_failure(int error_code) {
  return ReadFailure{ReadFailure::Kind::kSystem, error_code};
}

}  // namespace

extern const std::string_view kDownloadsMissing =
    "The system could not locate the Downloads folder.";

// A POSIX file system takes every name without a "/" or a NUL, and "/" is one
// of the nine.
bool is_reserved_file_name(std::u32string_view) { return false; }

// Remote file systems are mounted by the administrator, never reached by a name.
bool reaches_another_machine(const std::filesystem::path&) { return false; }

std::string describe_os_error(int error_code) {
  std::string text = std::system_category().message(error_code);
  while (!text.empty() && std::string_view(" \t\n\v\f\r").contains(text.back())) text.pop_back();
  return text + " (os error " + std::to_string(error_code) + ")";
}

std::optional<std::filesystem::path> user_profile_directory() {
  const char* value = std::getenv("HOME");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> user_data_directory() {
  const char* value = std::getenv("XDG_DATA_HOME");
  if (value != nullptr && *value != '\0') return std::filesystem::path(value);
  const auto home = user_profile_directory();
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

bool is_directory(const std::filesystem::path& path) {
  struct stat info {};
  return !has_nul(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::string(text); }

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  const std::string& target = path.native();
  if (has_nul(path)) return os_failure(EINVAL);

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
  if (const int synced = sync_folder_of(path); synced != 0) return os_failure(synced);
  return {};
}

std::expected<bool, std::string> rename_unless_taken(const std::filesystem::path& from,
                                                     const std::filesystem::path& to) {
  if (has_nul(from) || has_nul(to)) return os_failure(EINVAL);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    return os_failure(errno);
  }
  if (const int synced = sync_folder_of(to); synced != 0) return os_failure(synced);
  return true;
}

std::expected<std::string, ReadFailure> read_file_up_to(const std::filesystem::path& path,
                                                        std::size_t limit) {
  struct stat info {};
  // Looking up a FIFO or a device does not wait, so anything but a regular file
  // is refused here already.
  if (has_nul(path)) return std::unexpected(not_a_file(EINVAL));
  if (::stat(path.c_str(), &info) != 0) return std::unexpected(not_a_file(errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(not_a_file());
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > limit) {
    return std::unexpected(ReadFailure{ReadFailure::Kind::kTooLarge});
  }
  // Opened without waiting, then checked again: the path may name something else
  // by now. O_NONBLOCK changes nothing for a regular file's reads.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return std::unexpected(system_failure(errno));
  if (::fstat(file.get(), &info) != 0) return std::unexpected(system_failure(errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(not_a_file());
  return read_bounded(
      static_cast<std::size_t>(info.st_size), limit,
      [&file](char* buffer, std::size_t room) -> std::expected<std::size_t, ReadFailure> {
        while (true) {
          const ssize_t got = ::read(file.get(), buffer, room);
          if (got >= 0) return static_cast<std::size_t>(got);
          if (errno != EINTR) return std::unexpected(system_failure(errno));
        }
      });
}

}  // namespace stepwright::platform
