// The system hash behind the Content-Security-Policy: a failure of CNG is said,
// never answered with a digest of zeros, which would block the page's scripts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/windows/cng_hash.hpp"

namespace stepwright::platform::windows {
namespace {

TEST(CngHash, AnAlgorithmTheSystemLacksIsAFailureSaid) {
  std::array<std::uint8_t, 32> digest{};
  const auto hashed = cng_hash(L"NO-SUCH-HASH", "window.bridge = {};", digest);
  ASSERT_FALSE(hashed);
  EXPECT_TRUE(
      hashed.error().starts_with("Windows could not compute a NO-SUCH-HASH hash (status 0x"))
      << hashed.error();
  EXPECT_TRUE(hashed.error().ends_with(").")) << hashed.error();
}

}  // namespace
}  // namespace stepwright::platform::windows
