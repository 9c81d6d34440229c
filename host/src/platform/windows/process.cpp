#include "platform/process.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_api.hpp"

// After windows.h.
#include <shellapi.h>

namespace stepwright::platform {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(windows::utf8_from_wide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void use_console_of_parent() {
  const auto missing = [](DWORD stream) {
    HANDLE handle = ::GetStdHandle(stream);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
  };
  const bool output = missing(STD_OUTPUT_HANDLE);
  const bool error = missing(STD_ERROR_HANDLE);
  if ((!output && !error) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (output) std::freopen("CONOUT$", "w", stdout);
  if (error) std::freopen("CONOUT$", "w", stderr);
}

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace stepwright::platform
