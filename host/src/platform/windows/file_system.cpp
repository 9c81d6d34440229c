// The file system through the wide Win32 functions: paths stay UTF-16 from end
// to end, and paths too long for the classic limit are passed in the
// "\\?\" form, which lifts it.
#include "platform/file_system.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/bounded_read.hpp"
#include "platform/windows/system_message.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_api.hpp"

namespace stepwright::platform {
namespace {

using windows::utf8_from_wide;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now; false with GetLastError set when closing failed.
  bool close() {
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Below this length every file function takes the path as it is (the limit of
// CreateDirectoryW, the strictest of them).
constexpr std::size_t kClassicPathLimit = MAX_PATH - 12;

// The path made absolute and normalised as the file functions do it; verbatim
// paths ("\\?\...") come back as they are. Nothing when the system cannot.
std::optional<std::wstring> full_path_name(const std::wstring& text) {
  std::wstring full(::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      ::GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return std::nullopt;
  full.resize(length);
  return full;
}

// The path to hand to the system: as it is when short, else made absolute and
// normalised, then verbatim ("\\?\C:\..." or "\\?\UNC\server\share\...").
std::wstring system_path(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  if (text.size() < kClassicPathLimit || text.starts_with(LR"(\\?\)")) return text;
  const auto made_full = full_path_name(text);
  if (!made_full) return text;
  const std::wstring& full = *made_full;
  if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

// The system would cut a name at its first NUL and use another file.
bool has_nul(const std::filesystem::path& path) { return path.native().contains(L'\0'); }

std::wstring temporary_file_name() {
  std::random_device source;
  const auto value = (static_cast<unsigned long long>(source()) << 32) | source();
  std::array<wchar_t, 40> text{};
  std::swprintf(text.data(), text.size(), L".stepwright-%016llx.tmp", value);
  return text.data();
}

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::unexpected<std::string> os_failure(DWORD error_code) {
  return std::unexpected(describe_os_error(static_cast<int>(error_code)));
}

ReadFailure failure(ReadFailure::Kind kind, DWORD error_code = 0) {
  return ReadFailure{kind, static_cast<int>(error_code)};
}

}  // namespace

extern const std::string_view kDownloadsMissing = "Windows could not locate the Downloads folder.";

std::string describe_os_error(int error_code) {
  return windows::describe_error(static_cast<DWORD>(error_code));
}

std::optional<std::filesystem::path> user_profile_directory() {
  const DWORD size = ::GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  if (size <= 1) return std::nullopt;  // unset (0) or empty (1: the NUL alone)
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"USERPROFILE", value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return std::filesystem::path(std::move(value));
}

std::optional<std::filesystem::path> user_data_directory() {
  const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size <= 1) return std::nullopt;  // unset (0) or empty (1: the NUL alone)
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return std::filesystem::path(std::move(value));
}

bool reaches_another_machine(const std::filesystem::path& path) {
  const auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  std::wstring text = path.native();
  // The object manager's own prefix, which the file functions pass on as it is.
  if (text.starts_with(LR"(\??\)")) text = LR"(\\?\)" + text.substr(4);
  // Refused when the system cannot say where it leads.
  const auto full = full_path_name(text);
  if (!full) return true;
  const std::wstring_view name = *full;
  if (name.size() < 2 || !is_separator(name[0]) || !is_separator(name[1])) return false;
  // "\\?\" and "\\.\" (in either slash) lead to a drive letter's files, or to
  // a namespace that may hold another machine's (UNC\, GLOBALROOT\Device\Mup\).
  if (name.size() >= 4 && (name[2] == L'?' || name[2] == L'.') && is_separator(name[3])) {
    const std::wstring_view rest = name.substr(4);
    const bool drive = rest.size() >= 2 && (rest[0] | 0x20) >= L'a' && (rest[0] | 0x20) <= L'z' &&
                       rest[1] == L':' && (rest.size() == 2 || is_separator(rest[2]));
    return !drive;
  }
  return true;  // \\server\share
}

bool is_directory(const std::filesystem::path& path) {
  if (has_nul(path)) return false;
  // Opening the directory itself follows links, unlike reading its attributes.
  const Handle handle(::CreateFileW(system_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return handle.valid() && ::GetFileInformationByHandle(handle.get(), &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::filesystem::path path_from_utf8(std::string_view text) {
  return windows::wide_from_utf8(text);
}

std::string path_text(const std::filesystem::path& path) { return utf8_from_wide(path.native()); }

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  if (has_nul(path)) return os_failure(ERROR_INVALID_NAME);
  const std::wstring target = system_path(path);
  // Windows refuses to replace a read-only file, as it refuses to overwrite
  // one; said before anything is written, whatever the rename would do.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return os_failure(ERROR_ACCESS_DENIED);
  }

  const std::wstring temporary = system_path(path.parent_path() / temporary_file_name());
  Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return os_failure(::GetLastError());

  DWORD error_code = 0;
  if (!write_all(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
    error_code = ::GetLastError();
  }
  if (!file.close() && error_code == 0) error_code = ::GetLastError();
  if (error_code == 0 && !::MoveFileExW(temporary.c_str(), target.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error_code = ::GetLastError();
  }
  if (error_code != 0) {
    ::DeleteFileW(temporary.c_str());
    return os_failure(error_code);
  }
  return {};
}

std::expected<bool, std::string> rename_unless_taken(const std::filesystem::path& from,
                                                     const std::filesystem::path& to) {
  if (has_nul(from) || has_nul(to)) return os_failure(ERROR_INVALID_NAME);
  // Without MOVEFILE_REPLACE_EXISTING an existing target is refused.
  if (!::MoveFileExW(system_path(from).c_str(), system_path(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error_code = ::GetLastError();
    if (error_code == ERROR_ALREADY_EXISTS || error_code == ERROR_FILE_EXISTS) return false;
    return os_failure(error_code);
  }
  return true;
}

std::expected<std::string, ReadFailure> read_file_up_to(const std::filesystem::path& path,
                                                        std::size_t limit) {
  if (has_nul(path)) return std::unexpected(failure(ReadFailure::Kind::kNotAFile));
  const std::wstring name = system_path(path);
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &info)) {
    return std::unexpected(failure(ReadFailure::Kind::kNotAFile, ::GetLastError()));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::unexpected(failure(ReadFailure::Kind::kNotAFile));
  }
  const auto size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > limit) return std::unexpected(failure(ReadFailure::Kind::kTooLarge));

  const Handle file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::unexpected(failure(ReadFailure::Kind::kSystem, ::GetLastError()));
  // What was opened may not be the file that was looked up: a pipe or a device
  // (a name under \\.\) would wait for a writer.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    return std::unexpected(failure(ReadFailure::Kind::kNotAFile));
  }
  return read_bounded(
      size, limit,
      [&file](char* buffer, std::size_t room) -> std::expected<std::size_t, ReadFailure> {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
        if (!::ReadFile(file.get(), buffer, chunk, &got, nullptr)) {
          return std::unexpected(failure(ReadFailure::Kind::kSystem, ::GetLastError()));
        }
        return got;
      });
}

}  // namespace stepwright::platform
