// The two dialogs a start-up failure shows: the missing runtime,
// and the fatal line of any other failure (report_fatal), since a program of
// the GUI subsystem has no console to write it to. Both are task dialogs
// titled "Error" with the error icon and OK (also cancellable).
#pragma once

#include <functional>
#include <string>

#include "platform/windows/windows_api.hpp"

namespace stepwright::shell::win32 {

// The missing-runtime dialog's three paragraphs, the second with the download
// page as a link.
std::wstring missing_runtime_text(const std::string& download_page);

// Shows the missing-runtime dialog, modal, until it is closed; a click on the
// link hands the download page to open_url (the default browser).
void show_missing_runtime(HWND owner, const std::string& download_page,
                          const std::function<void(const std::string&)>& open_url);

// Shows one line of text, modal, until it is closed.
void show_fatal(const std::string& line);

}  // namespace stepwright::shell::win32
