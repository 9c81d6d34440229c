#include "shell/win32/task_dialogs.hpp"

#include <commctrl.h>

#include "platform/windows/wide_text.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell::win32 {
namespace {

using platform::windows::utf8_from_wide;
using platform::windows::wide_from_utf8;

// Version 6 of the common controls has it (the executable's manifest asks for
// that version); it is looked up rather than linked, so that a program without
// the manifest (a test) still starts, and falls back to a message box.
using TaskDialogCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

TaskDialogCall task_dialog_call() {
  HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  return reinterpret_cast<TaskDialogCall>(
      reinterpret_cast<void*>(::GetProcAddress(controls, "TaskDialogIndirect")));
}

struct LinkHandler {
  const std::function<void(const std::string&)>* open_url;
};

HRESULT CALLBACK on_dialog_event(HWND, UINT event, WPARAM, LPARAM lparam, LONG_PTR data) {
  if (event == TDN_HYPERLINK_CLICKED && data != 0 && lparam != 0) {
    const auto* handler = reinterpret_cast<const LinkHandler*>(data);
    (*handler->open_url)(utf8_from_wide(reinterpret_cast<const wchar_t*>(lparam)));
  }
  return S_OK;
}

void show_error(HWND owner, const std::wstring& text, bool links, LinkHandler* handler) {
  if (const TaskDialogCall call = task_dialog_call()) {
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | (links ? TDF_ENABLE_HYPERLINKS : 0);
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.pfCallback = on_dialog_event;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(handler);
    if (SUCCEEDED(call(&config, nullptr, nullptr, nullptr))) return;
  }
  ::MessageBoxW(owner, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

}  // namespace

std::wstring missing_runtime_text(const std::string& download_page) {
  const std::wstring page = wide_from_utf8(download_page);
  return L"Could not find the WebView2 Runtime.\n\n"
         L"Make sure it is installed or download it from <a href=\"" +
         page + L"\">" + page +
         L"</a>\n\n"
         L"You may have it installed on another user account, but it is not available for this "
         L"one.";
}

void show_missing_runtime(HWND owner, const std::string& download_page,
                          const std::function<void(const std::string&)>& open_url) {
  LinkHandler handler{&open_url};
  show_error(owner, missing_runtime_text(download_page), true, &handler);
}

void show_fatal(const std::string& line) {
  show_error(nullptr, wide_from_utf8(line), false, nullptr);
}

}  // namespace stepwright::shell::win32

namespace stepwright::shell {

void report_fatal(std::string_view line) { win32::show_fatal(std::string(line)); }

}  // namespace stepwright::shell
