#include "shell/win32/file_dialog.hpp"

#include <shobjidl.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/windows/wide_text.hpp"
#include "shell/win32/com_object.hpp"
#include "shell/win32/hresult.hpp"

namespace stepwright::shell::win32 {
namespace {

using nlohmann::json;
using platform::windows::utf8_from_wide;
using platform::windows::wide_from_utf8;

std::string item_path(IShellItem* item) {
  wchar_t* path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return {};
  std::string text = utf8_from_wide(path);
  ::CoTaskMemFree(path);
  return text;
}

std::string failure(HRESULT result) {
  return "The file dialog could not be shown: " + describe_hresult(result);
}

}  // namespace

void show_open_file_dialog(HWND owner, const FileDialogOptions& options,
                           BridgeReplyCallback reply) {
  ComPtr<IFileOpenDialog> dialog;
  HRESULT result = ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.put()));
  if (FAILED(result)) return reply(std::unexpected(json(failure(result))));

  FILEOPENDIALOGOPTIONS flags = 0;
  dialog->GetOptions(&flags);
  flags |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR;
  if (options.directory) flags |= FOS_PICKFOLDERS;
  if (options.multiple) flags |= FOS_ALLOWMULTISELECT;
  dialog->SetOptions(flags);
  if (options.title) dialog->SetTitle(wide_from_utf8(*options.title).c_str());

  // Kept alive until the dialog has been shown: it holds pointers into them.
  std::vector<std::wstring> names;
  std::vector<std::wstring> patterns;
  for (const auto& filter : options.filters) {
    std::wstring pattern;
    for (const auto& extension : filter.extensions) {
      if (!pattern.empty()) pattern += L';';
      pattern += L"*." + wide_from_utf8(extension);
    }
    names.push_back(wide_from_utf8(filter.name));
    patterns.push_back(std::move(pattern));
  }
  std::vector<COMDLG_FILTERSPEC> specs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    specs.push_back({names[i].c_str(), patterns[i].c_str()});
  }
  if (!options.directory && !specs.empty()) {
    dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
  }

  result = dialog->Show(owner);
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return reply(std::optional<json>());
  if (FAILED(result)) return reply(std::unexpected(json(failure(result))));

  ComPtr<IShellItemArray> items;
  if (FAILED(dialog->GetResults(items.put())) || !items) {
    return reply(std::optional<json>());
  }
  DWORD count = 0;
  items->GetCount(&count);
  json paths = json::array();
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    if (SUCCEEDED(items->GetItemAt(i, item.put())) && item) {
      if (std::string path = item_path(item.get()); !path.empty()) paths.push_back(std::move(path));
    }
  }
  if (paths.empty()) return reply(std::optional<json>());
  if (options.multiple) return reply(std::optional<json>(std::move(paths)));
  reply(std::optional<json>(paths.front()));
}

}  // namespace stepwright::shell::win32
