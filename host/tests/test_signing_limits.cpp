// sign_and_stage_shortcut against services that never finish: silent, dripping,
// endless or oversized answers, and a window that closes while one is pending.
// Each must end in a failure sentence, in time, with nothing written.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "commands/commands.hpp"
#include "commands/signing_exchange.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"
#include "test_signing_server.hpp"

namespace stepwright {
namespace {

using namespace std::chrono_literals;
using testing::ClientConnection;
using testing::LocalHttpServer;
using testing::ReceivedRequest;
using testing::sample_property_list;
using testing::TempHome;

constexpr std::string_view kUnreachable = "Signing service could not be reached: ";
constexpr std::string_view kUnreadable = "Could not read the signed Shortcut: ";

// Short limits, so that each case ends within seconds; the production values only
// differ in length.
SigningLimits short_limits() {
  SigningLimits limits;
  limits.connect = 2s;
  limits.low_speed_window = 1s;
  limits.overall = 3s;
  return limits;
}

// Sends the head of a 200 answer, then the body at the given pace until the
// client leaves; an empty piece waits without sending.
void trickle(ClientConnection& client, std::string_view head, std::string_view piece,
             std::chrono::milliseconds pause) {
  if (!client.send(head)) return;
  while (true) {
    if (piece.empty()) {
      if (client.wait_for_hang_up(30s)) return;
    } else if (!client.send(piece)) {
      return;
    }
    std::this_thread::sleep_for(pause);
  }
}

struct StallCase {
  const char* label;
  LocalHttpServer::StreamHandler serve;
  std::string_view failure_lead;
};

// The client's description names the limit that ended the exchange; which of the
// two comes first depends on timing.
bool names_a_time_limit(const std::string& failure) {
  return failure.contains("too slow") || failure.contains("timed out");
}

// Under Wine, WinHTTP neither times out a call waiting in WinHttpReceiveResponse
// nor lets a request closed from another thread end it, so these two cases show
// nothing about the Windows build there; they run on Linux (and are owed a run
// on Windows itself).
#ifdef _WIN32
#define SKIP_UNDER_WINE() GTEST_SKIP() << "Wine's WinHTTP does not end a waiting call"
#else
#define SKIP_UNDER_WINE() (void)0
#endif

TEST(SigningLimits, AServiceThatNeverFinishesIsAbandoned) {
  SKIP_UNDER_WINE();
  const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::vector<StallCase> cases = {
      {"accepts the request and never answers",
       [](const ReceivedRequest&, ClientConnection& client) { client.wait_for_hang_up(30s); },
       kUnreachable},
      {"sends the headers, then nothing",
       [](const ReceivedRequest&, ClientConnection& client) {
         trickle(client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nAEA1", "", 0ms);
       },
       kUnreadable},
      {"drips the body a byte at a time",
       [](const ReceivedRequest&, ClientConnection& client) {
         trickle(client, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nAEA1", "x", 200ms);
       },
       kUnreadable},
      {"keeps just above the low-speed limit without end",
       [&chunked_head](const ReceivedRequest&, ClientConnection& client) {
         // 2 KB every 0.1 s: 20 KB/s, well above 1 KB/s, for ever.
         trickle(client, chunked_head + "4\r\nAEA1\r\n",
                 "800\r\n" + std::string(2048, 'x') + "\r\n", 100ms);
       },
       kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    LocalHttpServer server(c.serve);
    const auto started = std::chrono::steady_clock::now();
    const auto result = sign_and_stage_shortcut({"Daily", sample_property_list()},
                                                {server.url(), server.origin(), short_limits()});
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with(c.failure_lead)) << result.error();
    EXPECT_TRUE(names_a_time_limit(result.error())) << result.error();
    // Well before the 30 s the server would go on for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    EXPECT_TRUE(home.downloads_entries().empty());
  }
}

TEST(SigningLimits, TheSignedFileIsReadUpToItsCapAndNoFurther) {
  const std::string too_large =
      std::string(kUnreadable) + "the answer is larger than the 64 MiB a signed Shortcut may take";
  const std::string at_cap = "AEA1" + std::string(kSignedFileSizeLimit - 4, 's');
  struct SizeCase {
    const char* label;
    LocalHttpServer::StreamHandler serve;
    bool staged;
  };
  const std::vector<SizeCase> cases = {
      {"exactly the cap",
       [&](const ReceivedRequest&, ClientConnection& client) {
         client.send(testing::http_answer("200 OK", "", at_cap));
       },
       true},
      {"one byte more, announced",
       [&](const ReceivedRequest&, ClientConnection& client) {
         client.send(testing::http_answer("200 OK", "", at_cap + "s"));
       },
       false},
      {"an endless body, unannounced",
       [](const ReceivedRequest&, ClientConnection& client) {
         const std::string piece = std::string(1 << 20, 's');
         if (!client.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nAEA1")) return;
         while (client.send(piece)) {
         }
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    LocalHttpServer server(c.serve);
    const auto result =
        sign_and_stage_shortcut({"Daily", sample_property_list()}, {server.url(), server.origin()});
    if (c.staged) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_EQ((*result)["bytes"].get_binary().size(), kSignedFileSizeLimit);
      EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"Daily.signed.shortcut"});
    } else {
      EXPECT_EQ(result, std::unexpected(too_large));
      EXPECT_TRUE(home.downloads_entries().empty());
    }
  }
}

// The window closing asks the pool's tasks to stop; a pending exchange must end
// at once, not after the service's time limits.
TEST(SigningLimits, AStopRequestAbandonsAPendingExchangeAtOnce) {
  SKIP_UNDER_WINE();
  TempHome home;
  std::promise<void> arrived;
  LocalHttpServer server([&arrived](const ReceivedRequest&, ClientConnection& client) {
    arrived.set_value();
    client.wait_for_hang_up(60s);
  });
  std::stop_source stop;
  auto call = std::async(std::launch::async, [&] {
    return sign_and_stage_shortcut({"Daily", sample_property_list()},
                                   {server.url(), server.origin()}, stop.get_token());
  });
  ASSERT_EQ(arrived.get_future().wait_for(10s), std::future_status::ready);
  const auto stopped_at = std::chrono::steady_clock::now();
  stop.request_stop();
  ASSERT_EQ(call.wait_for(10s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 2s);
  const auto result = call.get();
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with(kUnreachable)) << result.error();
  EXPECT_TRUE(home.downloads_entries().empty());
}

}  // namespace
}  // namespace stepwright
