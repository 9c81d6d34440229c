#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "assets/asset_server.hpp"
#include "platform/asset_codec.hpp"

namespace stepwright {
namespace {

// A table built the way the generator builds it: paths with "/" and the
// build's stored form.
class AssetTable {
 public:
  AssetTable(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, content] : files) {
      paths_.push_back(path);
      stored_.push_back(platform::encode_asset(content));
      entries_.push_back({paths_.back(), stored_.back()});
    }
  }
  std::span<const EmbeddedAsset> entries() const { return entries_; }

 private:
  std::deque<std::string> paths_;
  std::deque<std::vector<unsigned char>> stored_;
  std::vector<EmbeddedAsset> entries_;
};

const std::string kPolicy = "default-src 'self'; script-src 'self' 'sha256-x'";

class ServeAsset : public ::testing::Test {
 protected:
  AssetTable table_{
      {"/index.html", "<!doctype html><title>Stepwright</title>"},
      {"/assets/core-BEOw45JP.js", "export const invokeCommand = 1;"},
      {"/assets/index-otG9VJJ2.css", "body{}"},
      {"/assets/my file.js", "spaced"},
      {"/manifest.webmanifest", "{}"},
      {"/about.html", "<p>about</p>"},
      {"/docs/index.html", "<p>docs</p>"},
      {"/icon.svg", "<svg/>"},
  };
};

TEST_F(ServeAsset, ResolvesRequestPaths) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/auth/callback", "/index.html"},
      {"/assets/core-BEOw45JP.js", "/assets/core-BEOw45JP.js"},
      {"/assets/core-BEOw45JP.js/", "/assets/core-BEOw45JP.js"},
      {"/assets/my%20file.js", "/assets/my file.js"},
      {"/assets%2Fcore-BEOw45JP.js", "/assets/core-BEOw45JP.js"},
      {"/assets/my%2", "/index.html"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/ASSETS/core-BEOw45JP.js", "/index.html"},
  };
  for (const auto& [request, served] : cases) {
    const auto asset = serve_asset(request, table_.entries(), kPolicy);
    ASSERT_TRUE(asset.has_value()) << request;
    EXPECT_EQ(asset->path, served) << request;
  }
}

TEST_F(ServeAsset, DecodesAndTypesByExtension) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "text/html"},
      {"/assets/core-BEOw45JP.js", "text/javascript"},
      {"/assets/index-otG9VJJ2.css", "text/css"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/icon.svg", "image/svg+xml"},
  };
  for (const auto& [request, type] : cases) {
    EXPECT_EQ(serve_asset(request, table_.entries(), kPolicy)->content_type, type) << request;
  }
  EXPECT_EQ(serve_asset("/assets/core-BEOw45JP.js", table_.entries(), kPolicy)->body,
            "export const invokeCommand = 1;");
}

TEST_F(ServeAsset, OnlyHtmlCarriesThePolicy) {
  const auto page = serve_asset("/docs", table_.entries(), kPolicy);
  EXPECT_EQ(page->content_security_policy, kPolicy);
  const auto script = serve_asset("/assets/core-BEOw45JP.js", table_.entries(), kPolicy);
  EXPECT_FALSE(script->content_security_policy.has_value());
}

TEST(ServeAssetWithoutEntryPage, FindsNothingForUnknownPaths) {
  const AssetTable scripts_only{{"/assets/a.js", "a"}};
  EXPECT_FALSE(serve_asset("/", scripts_only.entries(), kPolicy).has_value());
  EXPECT_FALSE(serve_asset("/auth/callback", {}, kPolicy).has_value());
  EXPECT_TRUE(serve_asset("/assets/a.js", scripts_only.entries(), kPolicy).has_value());
}

TEST(ContentSecurityPolicy, ConnectSrcFollowsTheBackend) {
  const std::string rest =
      "; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
      "script-src 'self'";
  const std::pair<std::string, std::string> cases[] = {
      {"https://quillmoor.supabase.co",
       "'self' https://quillmoor.supabase.co wss://quillmoor.supabase.co"},
      {"https://backend.example:8443/base/",
       "'self' https://backend.example:8443 wss://backend.example:8443"},
      {"http://127.0.0.1:54321", "'self' http://127.0.0.1:54321 ws://127.0.0.1:54321"},
      {"http://localhost:54321/", "'self' http://localhost:54321 ws://localhost:54321"},
      {"http://backend.example", "'self' https://backend.example wss://backend.example"},
      {"", "'self'"},
  };
  for (const auto& [backend, connect] : cases) {
    EXPECT_EQ(build_content_security_policy({backend, {}}),
              "default-src 'self'; connect-src " + connect + rest)
        << backend;
  }
}

TEST(ContentSecurityPolicy, OneHashSourcePerInjectedScript) {
  const auto policy =
      build_content_security_policy({"https://b.example", {"window.bridge = {};", ""}});
  ASSERT_TRUE(policy) << policy.error();
  EXPECT_TRUE(
      policy->ends_with("; script-src 'self' "
                        "'sha256-K7e5NN5mcMBoDsZDwGIMNl8xV6/FUEpgL6y5UfBJ4rE=' "
                        "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"))
      << *policy;
}

// The generated table of this build: every entry must come back out of the
// compression the generator put it in; a build without a page serves nothing.
TEST(EmbeddedAssets, EveryEntryOfTheBuildsTableIsServed) {
  const auto table = embedded_assets();
  for (const auto& entry : table) {
    const auto served = serve_asset(entry.path, table, kPolicy);
    ASSERT_TRUE(served.has_value()) << entry.path;
    EXPECT_EQ(served->path, entry.path);
  }
  EXPECT_EQ(serve_asset("/", table, kPolicy).has_value(),
            std::ranges::any_of(table, [](const auto& e) { return e.path == "/index.html"; }));
}

}  // namespace
}  // namespace stepwright
