#include "platform/windows/system_message.hpp"

#include <string_view>

#include "platform/windows/wide_text.hpp"

namespace stepwright::platform::windows {

std::string describe_error(DWORD error_code, HMODULE module, std::string_view fallback) {
  wchar_t* message = nullptr;
  const DWORD source = module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | source,
                       module, error_code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = length != 0 ? utf8_from_wide({message, length}) : std::string(fallback);
  if (message != nullptr) ::LocalFree(message);
  while (!text.empty() && std::string_view(" \t\n\v\f\r").contains(text.back())) text.pop_back();
  return text + " (os error " + std::to_string(error_code) + ")";
}

}  // namespace stepwright::platform::windows
