// A throw-away HOME for tests that write into Downloads: points HOME at a fresh
// temporary directory for the life of the object and puts everything back after.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace stepwright::testing {

class TempHome {
 public:
  enum class Downloads { kCreate, kAbsent };

  explicit TempHome(Downloads downloads = Downloads::kCreate) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stepwright-home-XXXXXX");
    root_ = ::mkdtemp(pattern.data());
    if (const char* previous = std::getenv("HOME")) previous_ = previous;
    ::setenv("HOME", root_.c_str(), 1);
    if (downloads == Downloads::kCreate) std::filesystem::create_directory(this->downloads());
  }
  ~TempHome() {
    if (previous_) {
      ::setenv("HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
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
  std::optional<std::string> previous_;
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
