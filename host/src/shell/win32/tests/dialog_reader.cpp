// A tool of the Windows shell's tests, run under Wine beside the application:
// waits for a top-level window of the given title, prints what a person would
// read in it (its title, then each control's class and text, one a line),
// and presses its OK button, or closes it as its close box or Escape would
// (cancel). Exit status 0 when it found the window with an OK button and did
// so, 1 when no such window came in time, 2 for misuse.
//
//   dialog_reader.exe TITLE SECONDS [ok|cancel]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  return bytes;
}

std::wstring text_of(HWND window) {
  // WM_GETTEXT, which reaches the controls of another process too.
  const auto length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::wstring class_of(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

struct Search {
  HWND ok = nullptr;
};

BOOL CALLBACK print_control(HWND control, LPARAM data) {
  const std::wstring kind = class_of(control);
  const std::wstring text = text_of(control);
  std::string line = utf8(kind);
  // A static control showing an icon has no text; say that it is one.
  if (kind == L"Static" && (::GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    line += " [icon]";
  }
  std::printf("%s: %s\n", line.c_str(), utf8(text).c_str());
  if (kind == L"Button" && text == L"OK") reinterpret_cast<Search*>(data)->ok = control;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string action = argc == 4 ? argv[3] : "ok";
  if ((argc != 3 && argc != 4) || (action != "ok" && action != "cancel")) {
    std::fprintf(stderr, "usage: dialog_reader TITLE SECONDS [ok|cancel]\n");
    return 2;
  }
  const std::string title_bytes = argv[1];
  std::wstring title(title_bytes.begin(), title_bytes.end());
  const DWORD deadline = ::GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;
  HWND dialog = nullptr;
  while ((dialog = ::FindWindowW(nullptr, title.c_str())) == nullptr ||
         !::IsWindowVisible(dialog)) {
    if (static_cast<LONG>(::GetTickCount() - deadline) > 0) return 1;
    ::Sleep(100);
  }
  // Let it finish laying itself out.
  ::Sleep(500);
  std::printf("title: %s\n", utf8(text_of(dialog)).c_str());
  Search search;
  ::EnumChildWindows(dialog, print_control, reinterpret_cast<LPARAM>(&search));
  std::fflush(stdout);
  if (search.ok == nullptr) return 1;
  if (action == "ok") {
    ::PostMessageW(search.ok, BM_CLICK, 0, 0);
  } else {
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
  return 0;
}
