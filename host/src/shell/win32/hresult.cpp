#include "shell/win32/hresult.hpp"

#include <cstdio>

#include "platform/windows/system_message.hpp"

namespace stepwright::shell::win32 {

std::string describe_hresult(HRESULT result) {
  using platform::windows::describe_error;
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) return describe_error(HRESULT_CODE(result));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result));
  std::string text = describe_error(static_cast<DWORD>(result), nullptr, "Unknown error");
  // describe_error names the code in decimal; an HRESULT reads better in hexadecimal.
  text.erase(text.rfind(" (os error "));
  return text + " (" + hex + ")";
}

}  // namespace stepwright::shell::win32
