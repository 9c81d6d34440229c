// The Windows shell's TaskRunner: a small background pool, and a message-only
// window of the runner's own as the way back to the main thread. The main
// window is not used: posting to it fails once it has been destroyed, while
// replies of the pool may still come.
//
// No task is destroyed on a pool thread: what a pool thread posts, and the
// background task itself once it has run, go back to the main thread, and what
// never ran there is destroyed with the runner, on the main thread too. (A
// reply holds the page's answer, and with it the web view's objects.)
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "bridge/dispatcher.hpp"
#include "platform/windows/windows_api.hpp"
#include "shell/task_pool.hpp"

namespace stepwright::shell::win32 {

class MessageWindowRunner final : public TaskRunner {
 public:
  // On the main thread, which runs the message loop.
  MessageWindowRunner();
  ~MessageWindowRunner() override;
  MessageWindowRunner(const MessageWindowRunner&) = delete;
  MessageWindowRunner& operator=(const MessageWindowRunner&) = delete;

  void run_in_background(std::function<void(std::stop_token)> task) override;
  void post_to_main(std::function<void()> task) override;

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM, LPARAM);
  void run_posted();

  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  // Last, so that it is destroyed first: its threads have ended before the
  // queue goes.
  TaskPool pool_{2};
};

}  // namespace stepwright::shell::win32
