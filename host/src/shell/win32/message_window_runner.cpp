#include "shell/win32/message_window_runner.hpp"

#include <memory>
#include <utility>

namespace stepwright::shell::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"Flowkiln.MainThreadRunner";
constexpr UINT kRunPosted = WM_APP + 1;

}  // namespace

MessageWindowRunner::MessageWindowRunner() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window_class);  // fails harmlessly when registered already
  window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              window_class.hInstance, nullptr);
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

MessageWindowRunner::~MessageWindowRunner() {
  // The pool ends first (its member is last); what it posted and no loop ran
  // is destroyed here, on the main thread.
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void MessageWindowRunner::run_in_background(std::function<void(std::stop_token)> task) {
  using Task = std::function<void(std::stop_token)>;
  // A task dropped without running (the pool closing) is destroyed by the pool
  // on the main thread; one that ran goes back there to be destroyed.
  pool_.post([this, owned = std::make_shared<Task>(std::move(task))](std::stop_token stop) mutable {
    (*owned)(stop);
    post_to_main([spent = std::move(owned)] {});
  });
}

void MessageWindowRunner::post_to_main(std::function<void()> task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = posted_.empty();
    posted_.push_back(std::move(task));
  }
  // One message for as many tasks as come before the loop runs them. When it
  // cannot be posted (the loop has ended), the tasks wait for the destructor.
  if (wake && window_ != nullptr) ::PostMessageW(window_, kRunPosted, 0, 0);
}

void MessageWindowRunner::run_posted() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) task();
}

LRESULT CALLBACK MessageWindowRunner::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                       LPARAM lparam) {
  if (message == kRunPosted) {
    auto* runner =
        reinterpret_cast<MessageWindowRunner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (runner != nullptr) runner->run_posted();
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace stepwright::shell::win32
