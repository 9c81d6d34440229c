#include "shell/win32/single_instance.hpp"

#include <chrono>
#include <thread>

#include "bridge/deep_links.hpp"
#include "platform/windows/wide_text.hpp"

namespace stepwright::shell::win32 {
namespace {

using platform::windows::wide_from_utf8;

// Tells the data of a later start from any other WM_COPYDATA.
constexpr ULONG_PTR kLaterStart = 0x464B4C31;  // "FKL1"
constexpr UINT kActivate = WM_APP + 2;
// How long a later start looks for the running window, which may still be on
// its way, and how long it waits for that window to take the message.
constexpr std::chrono::seconds kPatience{5};
constexpr UINT kSendTimeoutMs = 5000;
constexpr std::chrono::milliseconds kRetryEvery{100};

std::wstring window_class(const std::string& identifier) {
  return wide_from_utf8(identifier) + L".Instance";
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  if (mutex_ != nullptr) ::CloseHandle(mutex_);
}

SingleInstance::Role SingleInstance::claim(const std::string& identifier,
                                           const StartDeepLinks& links, Activation on_activation) {
  const std::wstring name = L"Local\\" + wide_from_utf8(identifier);
  mutex_ = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex_ == nullptr) return Role::kAlone;
  const std::wstring class_name = window_class(identifier);

  if (::GetLastError() != ERROR_ALREADY_EXISTS) {
    on_activation_ = std::move(on_activation);
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = window_procedure;
    window.hInstance = ::GetModuleHandleW(nullptr);
    window.lpszClassName = class_name.c_str();
    ::RegisterClassExW(&window);
    window_ = ::CreateWindowExW(0, class_name.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                window.hInstance, nullptr);
    if (window_ == nullptr) return Role::kAlone;
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return Role::kPrimary;
  }

  // A running instance: hand it this start. Its window may not exist yet.
  const std::string link = links && links->size() == 1 ? links->front() : std::string();
  COPYDATASTRUCT data{kLaterStart, static_cast<DWORD>(link.size()), const_cast<char*>(link.data())};
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    if (HWND running = ::FindWindowExW(HWND_MESSAGE, nullptr, class_name.c_str(), nullptr)) {
      // This start came from the user, so it may let the running window come forward.
      DWORD process = 0;
      ::GetWindowThreadProcessId(running, &process);
      ::AllowSetForegroundWindow(process);
      DWORD_PTR taken = FALSE;
      if (::SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &taken) != 0 &&
          taken == TRUE) {
        return Role::kHandedOff;
      }
    }
    std::this_thread::sleep_for(kRetryEvery);
  } while (std::chrono::steady_clock::now() < deadline);
  return Role::kAlone;
}

BOOL SingleInstance::receive(const COPYDATASTRUCT& data) {
  if (data.dwData != kLaterStart || data.cbData > kMaxBytes) return FALSE;
  if ((data.cbData > 0 && data.lpData == nullptr) || received_.size() >= kMaxWaiting) return FALSE;
  // Checked as a command line is: exactly one "stepwright" link, or none.
  const std::string arguments[] = {"",
                                   std::string(static_cast<const char*>(data.lpData), data.cbData)};
  received_.push_back(data.cbData > 0 ? start_deep_links(arguments) : std::nullopt);
  // Handed on from the loop: the sender waits until this returns.
  ::PostMessageW(window_, kActivate, 0, 0);
  return TRUE;
}

LRESULT CALLBACK SingleInstance::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  auto* self = reinterpret_cast<SingleInstance*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && self != nullptr && lparam != 0) {
    return self->receive(*reinterpret_cast<const COPYDATASTRUCT*>(lparam));
  }
  if (message == kActivate && self != nullptr) {
    while (!self->received_.empty()) {
      const StartDeepLinks links = std::move(self->received_.front());
      self->received_.pop_front();
      if (self->on_activation_) self->on_activation_(links);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace stepwright::shell::win32
