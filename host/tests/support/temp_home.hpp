// A throw-away profile directory for tests that write into Downloads: points the
// profile variable (HOME; USERPROFILE on Windows) at a fresh temporary directory
// for the life of the object and puts everything back after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>

#ifdef _WIN32
#include "platform/windows/windows_api.hpp"
#endif

namespace stepwright::testing {

// The variable the commands take the profile directory from, set as the
// platform sets it; nothing unsets it.
class ProfileVariable {
 public:
#ifdef _WIN32
  static std::optional<std::wstring> get() {
    const DWORD size = ::GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(L"USERPROFILE", value.data(), size));
    return value;
  }
  static void set(const std::optional<std::wstring>& value) {
    ::SetEnvironmentVariableW(L"USERPROFILE", value ? value->c_str() : nullptr);
  }
#else
  static std::optional<std::string> get() {
    const char* value = std::getenv("HOME");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv("HOME", value->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
#endif
};

class TempHome {
 public:
  enum class Downloads { kCreate, kAbsent };

  explicit TempHome(Downloads downloads = Downloads::kCreate) {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      root_ = base / ("stepwright-home-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(root_));
    previous_ = ProfileVariable::get();
    ProfileVariable::set(root_.native());
    if (downloads == Downloads::kCreate) std::filesystem::create_directory(this->downloads());
  }
  ~TempHome() {
    ProfileVariable::set(previous_);
    std::error_code ignored;
    std::filesystem::permissions(downloads(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path downloads() const { return root_ / "Downloads"; }

  // Names of the entries in Downloads, to show that nothing stray was left.
  std::set<std::string> downloads_entries() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(downloads(), ignored)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path root_;
  std::optional<std::filesystem::path::string_type> previous_;
};

// Points the user's data directory (XDG_DATA_HOME; LOCALAPPDATA on Windows) at
// a fresh temporary directory for the life of the object, and puts it back after.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      root_ = base / ("stepwright-data-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(root_));
    previous_ = get();
    set(root_.native());
  }
  ~TempDataFolder() {
    set(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Names of the entries in `folder`, to show that nothing stray was left.
  static std::set<std::string> entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

#ifdef _WIN32
  static std::optional<std::wstring> get() {
    const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size));
    return value;
  }
  static void set(const std::optional<std::wstring>& value) {
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", value ? value->c_str() : nullptr);
  }
#else
  static std::optional<std::string> get() {
    const char* value = std::getenv("XDG_DATA_HOME");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv("XDG_DATA_HOME", value->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }
#endif

 private:
  std::filesystem::path root_;
  std::optional<std::filesystem::path::string_type> previous_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace stepwright::testing
