// The one window, `main`, built from the settings: logical sizes scaled by the
// DPI of its monitor, centred on that monitor's work area, the minimum size
// kept by WM_GETMINMAXINFO, the icon from the executable's resources, the
// title bar light or dark as the system is. It is made hidden; the shell shows
// it once the view is ready.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "platform/windows/windows_api.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell::win32 {

// The executable's icon group (host/resources/windows/stepwright.rc.in).
inline constexpr int kIconResource = 1;

class MainWindow {
 public:
  // What the window tells its owner, on the main thread.
  struct Events {
    std::function<void()> resized;    // the client area changed size
    std::function<void()> moved;      // the window moved on the screen
    std::function<void()> focused;    // the window got the keyboard focus
    std::function<void()> destroyed;  // the window is gone; the loop ends
  };

  MainWindow() = default;
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  std::expected<void, std::string> create(const WindowSettings& settings, Events events);

  HWND handle() const { return window_; }
  RECT client_area() const;
  void show(bool focused);
  // To the front for a later start, restored when minimised.
  void bring_forward();
  // Closes the window from the loop (never inside a handler that is running).
  void close();

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM, LPARAM);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  // The outer size for an inner size in logical pixels, at the window's DPI.
  SIZE outer_size(int width, int height) const;

  HWND window_ = nullptr;
  DWORD style_ = 0;
  int min_width_ = 0;
  int min_height_ = 0;
  Events events_;
};

}  // namespace stepwright::shell::win32
