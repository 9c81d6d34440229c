#include "shell/external_url.hpp"

#include <gtest/gtest.h>

namespace stepwright::shell {
namespace {

TEST(CheckExternalUrl, AdmitsOnlyHttpHttpsMailtoAndTel) {
  for (const char* url : {"http://example.com/", "HTTPS://flowkiln.app/testers?source=windows-app",
                          "mailto:help@flowkiln.app", "tel:+15551234567"}) {
    EXPECT_TRUE(check_external_url(url).has_value()) << url;
  }
  for (const char* url :
       {"", "file:///etc/passwd", "javascript:alert(1)", "stepwright://auth?code=1",
        "flowkiln-app://app/", "//example.com", "http", " https://a.b/", "https://a.b/x y",
        "https://a.b/\n", "1http://a.b", "ht tp://a.b"}) {
    const auto checked = check_external_url(url);
    ASSERT_FALSE(checked.has_value()) << url;
    EXPECT_EQ(checked.error(), "Only http, https, mailto and tel addresses can be opened.");
  }
}

}  // namespace
}  // namespace stepwright::shell
