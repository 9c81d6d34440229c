// One window per user session on Windows, as on Linux: one draft file per
// profile must have one writer. The first process owns a mutex named
// Local\<identifier> and a message-only window made before the main window; a
// later start finds that window and hands it its link with WM_COPYDATA, then
// ends.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/windows/windows_api.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell::win32 {

class SingleInstance {
 public:
  enum class Role {
    kPrimary,    // this process runs the window and hears later starts
    kHandedOff,  // a running instance took this start; nothing more to do
    kAlone,      // the running instance did not answer in time, or no mutex could be made
  };

  // Called on the main thread, from the message loop, when a later start hands
  // over: its start deep links (none for a start without one).
  using Activation = std::function<void(const StartDeepLinks& links)>;

  // The most a later start may send; a link is a few hundred bytes.
  static constexpr DWORD kMaxBytes = 8192;
  // The most later starts waiting for the loop; more are refused.
  static constexpr std::size_t kMaxWaiting = 16;

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // When no process of the session holds the mutex, takes it and listens. When
  // one does, hands it this start (`links`, or a plain activation): it retries
  // for a few seconds while that process makes its window, and waits at most a
  // few seconds for it to take the message.
  Role claim(const std::string& identifier, const StartDeepLinks& links, Activation on_activation);

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM, LPARAM);
  // The data of a later start, which any program of the session may send.
  BOOL receive(const COPYDATASTRUCT& data);

  HANDLE mutex_ = nullptr;
  HWND window_ = nullptr;
  Activation on_activation_;
  // Taken from WM_COPYDATA, handed on from the loop. Nothing of a message but
  // its arrival is trusted: any program of the session can post to the window.
  std::deque<StartDeepLinks> received_;
};

}  // namespace stepwright::shell::win32
