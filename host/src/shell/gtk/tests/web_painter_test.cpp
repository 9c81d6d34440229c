#include "shell/gtk/web_painter.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace stepwright::shell::gtk {
namespace {

constexpr const char* kSetting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// A stand-in for /dev/dri holding the given entries; removed with the test.
class FakeDri : public testing::Test {
 protected:
  void SetUp() override {
    dri_ =
        std::filesystem::temp_directory_path() / ("flowkiln-dri-" + std::to_string(g_random_int()));
    std::filesystem::create_directories(dri_);
    const char* before = g_getenv(kSetting);
    if (before != nullptr) saved_ = before;
    g_unsetenv(kSetting);
  }
  void TearDown() override {
    std::filesystem::remove_all(dri_);
    if (saved_) {
      g_setenv(kSetting, saved_->c_str(), TRUE);
    } else {
      g_unsetenv(kSetting);
    }
  }
  void holds(const std::vector<std::string>& entries) {
    for (const auto& entry : entries) std::ofstream(dri_ / entry).put('\0');
  }
  std::optional<std::string> setting() const {
    const char* value = g_getenv(kSetting);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }

  std::filesystem::path dri_;
  std::optional<std::string> saved_;
};

TEST_F(FakeDri, ARenderNodeIsAGpuAndADisplayCardAloneIsNot) {
  struct Case {
    std::vector<std::string> entries;
    bool gpu;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{"card0"}, false},  // a display without acceleration, such as simpledrm
      {{"renderD128"}, true},
      {{"card0", "renderD128", "by-path"}, true},
  };
  for (const auto& [entries, gpu] : cases) {
    std::filesystem::remove_all(dri_);
    std::filesystem::create_directories(dri_);
    holds(entries);
    EXPECT_EQ(has_gpu_render_node(dri_), gpu) << testing::PrintToString(entries);
  }
  EXPECT_FALSE(has_gpu_render_node(dri_ / "missing"));
}

TEST_F(FakeDri, WithoutAGpuWebKitPaintsOnTheCpu) {
  choose_web_painter(dri_);
  EXPECT_EQ(setting(), "1");
}

TEST_F(FakeDri, WithAGpuWebKitKeepsItsOwnPainter) {
  holds({"renderD128"});
  choose_web_painter(dri_);
  EXPECT_EQ(setting(), std::nullopt);
}

TEST_F(FakeDri, ThePainterTheUserChoseIsKept) {
  g_setenv(kSetting, "0", TRUE);
  choose_web_painter(dri_);
  EXPECT_EQ(setting(), "0");
}

}  // namespace
}  // namespace stepwright::shell::gtk
