// The file-system needs of the commands, one implementation per platform
// (linux/ with POSIX calls, windows/ with the wide Win32 functions); CMake picks
// the folder in cmake/platform.cmake. Paths are native: bytes on Linux, UTF-16
// on Windows. Every failure text is the system's own description of its error
// code, "<message> (os error N)", unless said otherwise.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright::platform {

// "<system message, trailing white space removed> (os error N)" for an error
// code of the platform's file functions: errno on Linux, GetLastError on Windows.
std::string describe_os_error(int error_code);

// The one sentence for a Downloads folder that cannot be found. Only the Windows
// build names Windows; elsewhere that would be untrue.
extern const std::string_view kDownloadsMissing;

// True when the system refuses a file name that starts with `name` (as the
// page gave it, before a suffix is added) beyond the nine characters every
// build refuses. Windows: the control characters U+0000-U+001F anywhere, and a
// device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, also with the
// superscript digits 1-3) in any letter case as the part before the first dot,
// spaces around it ignored: Windows opens the device instead of a file. Linux:
// nothing more.
bool is_reserved_file_name(std::u32string_view name);

// USERPROFILE on Windows (read as a wide string, without any conversion), HOME
// elsewhere. Nothing when unset or empty: an empty value would otherwise turn
// Downloads into a path relative to the working directory.
std::optional<std::filesystem::path> user_profile_directory();

// Where applications keep their users' data: $XDG_DATA_HOME, else
// $HOME/.local/share on Linux (as GLib finds it for the web view's profile);
// %LOCALAPPDATA% on Windows. Nothing when that cannot be found.
std::optional<std::filesystem::path> user_data_directory();

// True when opening the path could reach another machine, whose server the
// system would connect and sign in to. Windows: a UNC path (\\server\share,
// //server/share, \\?\UNC\...), and any other path in the device namespaces
// (\\?\, \\.\, \??\) than a drive letter's; a relative path counts as
// made absolute. Linux: no path.
bool reaches_another_machine(const std::filesystem::path& path);

// True when the path names an existing directory, links followed.
bool is_directory(const std::filesystem::path& path);

// The native path of UTF-8 text from the page: the bytes as they are on Linux,
// their UTF-16 on Windows.
std::filesystem::path path_from_utf8(std::string_view text);

// The native path as UTF-8 text for replies: ill-formed bytes (Linux) or unpaired
// surrogates (Windows) become U+FFFD.
std::string path_text(const std::filesystem::path& path);

// Writes bytes to path, replacing an existing file atomically: a temporary file
// in the same folder, flushed to the disk, then the system's rename that
// replaces, itself flushed to the disk. On failure the earlier file is intact
// and no temporary file is left.
Status replace_file(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` to `to` in the same folder, flushed to the disk, unless `to`
// exists: then nothing changes and the answer is false.
std::expected<bool, std::string> rename_unless_taken(const std::filesystem::path& from,
                                                     const std::filesystem::path& to);

// Why read_file_up_to gave no content.
struct ReadFailure {
  enum class Kind {
    kNotAFile,  // it could not be looked up, or is no regular file (a folder, a
                // FIFO, a device): nothing was opened or waited for
    kTooLarge,  // its size, or what could be read of it, is above the limit
    kSystem,    // it could not be opened or read; error_code says why
  };
  Kind kind;
  int error_code = 0;
};

// The whole content of the regular file when it is at most `limit` bytes. Only a
// regular file is opened, and what was opened is checked again, since the path
// may name something else by then: opening a FIFO waits for a writer and reading
// a terminal waits for input. Reading stops after more than `limit` bytes: a
// file can grow after it was measured.
std::expected<std::string, ReadFailure> read_file_up_to(const std::filesystem::path& path,
                                                        std::size_t limit);

}  // namespace stepwright::platform
