#include "shell/win32/main_window.hpp"

#include <dwmapi.h>

#include <string_view>

#include "platform/windows/system_message.hpp"
#include "platform/windows/wide_text.hpp"

namespace stepwright::shell::win32 {
namespace {

using platform::windows::wide_from_utf8;

constexpr const wchar_t* kWindowClass = L"Flowkiln.MainWindow";
constexpr UINT kBaseDpi = USER_DEFAULT_SCREEN_DPI;

HICON load_icon(HINSTANCE instance, int metric_x, int metric_y) {
  return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                         ::GetSystemMetrics(metric_x), ::GetSystemMetrics(metric_y),
                                         LR_DEFAULTCOLOR));
}

bool register_class(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hIcon = load_icon(instance, SM_CXICON, SM_CYICON);
  window_class.hIconSm = load_icon(instance, SM_CXSMICON, SM_CYSMICON);
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kWindowClass;
  return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The title bar follows the system's choice of a light or dark look for
// applications (the page follows it by itself). DWMWA_USE_IMMERSIVE_DARK_MODE,
// which older mingw-w64 headers do not name; older systems ignore it.
void follow_system_theme(HWND window) {
  DWORD light = 1;
  DWORD size = sizeof light;
  ::RegGetValueW(HKEY_CURRENT_USER,
                 L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                 L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  const BOOL dark = light == 0 ? TRUE : FALSE;
  constexpr DWORD kUseImmersiveDarkMode = 20;
  ::DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}

}  // namespace

MainWindow::~MainWindow() {
  if (window_ == nullptr) return;
  // Its owner is going: no more events.
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ::DestroyWindow(window_);
}

std::expected<void, std::string> MainWindow::create(const WindowSettings& settings, Events events) {
  events_ = std::move(events);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!register_class(instance, window_procedure)) {
    return std::unexpected("the window could not be created: " +
                           platform::windows::describe_error(::GetLastError()));
  }
  style_ = settings.decorated ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!settings.resizable) style_ &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  if (!settings.maximizable) style_ &= ~WS_MAXIMIZEBOX;
  min_width_ = settings.min_width;
  min_height_ = settings.min_height;
  const std::wstring title = wide_from_utf8(settings.title);
  window_ = ::CreateWindowExW(0, kWindowClass, title.c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    return std::unexpected("the window could not be created: " +
                           platform::windows::describe_error(::GetLastError()));
  }
  follow_system_theme(window_);
  // Sized at the DPI of the monitor it opened on, and centred on its work area.
  const SIZE size = outer_size(settings.width, settings.height);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  int x = area.left + (area.right - area.left - size.cx) / 2;
  int y = area.top + (area.bottom - area.top - size.cy) / 2;
  if (!settings.centred) x = y = CW_USEDEFAULT;
  ::SetWindowPos(window_, nullptr, x, y, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (settings.centred ? 0 : SWP_NOMOVE));
  return {};
}

SIZE MainWindow::outer_size(int width, int height) const {
  const UINT dpi = window_ != nullptr ? ::GetDpiForWindow(window_) : kBaseDpi;
  RECT frame{0, 0, ::MulDiv(width, static_cast<int>(dpi), kBaseDpi),
             ::MulDiv(height, static_cast<int>(dpi), kBaseDpi)};
  ::AdjustWindowRectExForDpi(&frame, style_, FALSE, 0, dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT MainWindow::client_area() const {
  RECT area{};
  if (window_ != nullptr) ::GetClientRect(window_, &area);
  return area;
}

void MainWindow::show(bool focused) {
  if (window_ == nullptr) return;
  ::ShowWindow(window_, focused ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  ::UpdateWindow(window_);
  if (focused) ::SetForegroundWindow(window_);
}

void MainWindow::bring_forward() {
  if (window_ == nullptr) return;
  if (::IsIconic(window_)) ::ShowWindow(window_, SW_RESTORE);
  ::SetForegroundWindow(window_);
}

void MainWindow::close() {
  if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK MainWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<MainWindow*>(creation->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return self->handle_message(message, wparam, lparam);
}

LRESULT MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto tell = [](const std::function<void()>& event) {
    if (event) event();
  };
  switch (message) {
    case WM_GETMINMAXINFO: {
      const SIZE minimum = outer_size(min_width_, min_height_);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize = {minimum.cx, minimum.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETTINGCHANGE:
      if (lparam != 0 &&
          std::wstring_view(reinterpret_cast<const wchar_t*>(lparam)) == L"ImmersiveColorSet") {
        follow_system_theme(window_);
      }
      break;
    case WM_SIZE:
      tell(events_.resized);
      break;
    case WM_MOVE:
      tell(events_.moved);
      break;
    case WM_SETFOCUS:
      tell(events_.focused);
      break;
    case WM_DESTROY: {
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      tell(events_.destroyed);
      ::PostQuitMessage(0);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace stepwright::shell::win32
