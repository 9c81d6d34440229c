// A tool of the Windows shell's tests: prints what an executable's resources
// hold as the product fixes them: the version resource's strings and numbers
// and its translation, the sizes and depths of the icon group's images, and
// whether the manifest names common controls 6, per-monitor DPI awareness and
// the UTF-8 code page. Exit status 1 when the file has no resources.
//
//   resource_reader.exe EXECUTABLE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

#pragma pack(push, 2)
struct IconDirectoryEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
struct IconDirectory {
  WORD reserved, type, count;
  IconDirectoryEntry entries[1];
};
#pragma pack(pop)

}  // namespace

int main(int, char**) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (count != 2) {
    std::fprintf(stderr, "usage: resource_reader EXECUTABLE\n");
    return 2;
  }
  const wchar_t* path = arguments[1];

  DWORD ignored = 0;
  std::vector<BYTE> version(::GetFileVersionInfoSizeW(path, &ignored));
  if (version.empty() ||
      !::GetFileVersionInfoW(path, 0, static_cast<DWORD>(version.size()), version.data())) {
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (::VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    std::printf("FileVersion numbers: %d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
    std::printf("ProductVersion numbers: %d.%d.%d.%d\n", HIWORD(fixed->dwProductVersionMS),
                LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                LOWORD(fixed->dwProductVersionLS));
  }
  WORD* translation = nullptr;
  if (::VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &length) &&
      length >= 4) {
    std::printf("Translation: 0x%04X 0x%04X\n", translation[0], translation[1]);
  }
  for (const wchar_t* name :
       {L"CompanyName", L"FileDescription", L"ProductName", L"FileVersion", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + name;
    if (::VerQueryValueW(version.data(), query.c_str(), reinterpret_cast<void**>(&value),
                         &length)) {
      std::printf("%s: %s\n", utf8(name).c_str(), utf8(value).c_str());
    }
  }

  HMODULE module = ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return 1;
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14))) {
    const auto* group =
        static_cast<const IconDirectory*>(::LockResource(::LoadResource(module, found)));
    std::printf("icons:");
    for (WORD i = 0; i < group->count; ++i) {
      const auto& entry = group->entries[i];
      std::printf(" %dx%d/%d", entry.width == 0 ? 256 : entry.width,
                  entry.height == 0 ? 256 : entry.height, entry.bits);
    }
    std::printf("\n");
  }
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    const std::string manifest(text, ::SizeofResource(module, found));
    for (const char* wanted :
         {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0", ">PerMonitorV2", ">UTF-8<"}) {
      std::printf("manifest names %s: %s\n", wanted,
                  manifest.find(wanted) != std::string::npos ? "yes" : "no");
    }
  }
  return 0;
}
