// sign_and_stage_shortcut against a local HTTP server: what is sent, how the
// answer is read, and what reaches the Downloads folder.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "bridge/dispatcher.hpp"
#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/signing_request.hpp"
#include "platform/file_system.hpp"
#include "support/os_errors.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"
#include "test_signing_messages.hpp"
#include "test_signing_server.hpp"

namespace stepwright {
namespace {

using testing::not_signed;
using testing::rejected;

using testing::http_answer;
using testing::LocalHttpServer;
using testing::ReceivedRequest;
using testing::sample_property_list;
using testing::TempHome;

LocalHttpServer answering(std::string answer) {
  return LocalHttpServer([answer = std::move(answer)](const ReceivedRequest&) { return answer; });
}

SigningService service_of(const LocalHttpServer& server) {
  return {server.url("/sign"), server.origin()};
}

// The reply carries the signed file as a binary value.
std::string bytes_of(const nlohmann::json& value) {
  const auto& bytes = value.get_binary();
  return {bytes.begin(), bytes.end()};
}

// The request head with the header lines in curl's order. WinHTTP puts Host
// after the given headers and adds its own "Connection: Keep-Alive", which no
// option removes; everything else must be the same.
std::string head_as_curl_writes_it(std::string head) {
#ifdef _WIN32
  const auto remove_line = [&head](std::string_view start) {
    const auto at = head.find(std::string("\r\n") + std::string(start));
    if (at == std::string::npos) return std::string();
    const auto end = head.find("\r\n", at + 2);
    std::string line = head.substr(at + 2, end - at);
    head.erase(at + 2, end - at);
    return line;
  };
  remove_line("Connection: Keep-Alive\r\n");
  const std::string host = remove_line("Host: ");
  head.insert(head.find("\r\n") + 2, host);
#endif
  return head;
}

TEST(SignAndStage, SendsTheRequestLineHeadersInOrderAndTheCompactBody) {
  TempHome home;
  LocalHttpServer server = answering(http_answer("200 OK", "", "AEA1"));
  // The text carries every character that must be escaped and some that must
  // not; the name a character the check lets through on every platform.
  const std::string name = "Caf\xC3\xA9 \x7F";
  const std::string xml =
      sample_property_list() + "<!-- \\ \t \x1F \xE2\x80\x9Cq\xE2\x80\x9D / -->";
  (void)sign_and_stage_shortcut({name, xml}, service_of(server));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string body =
      "{\"shortcutName\":\"Caf\xC3\xA9 \x7F\",\"shortcut\":\""
      "<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\\r\\n<plist version=\\\"1.0\\\">\\r\\n"
      "<dict><key>WFWorkflowActions</key><array><dict><key>WFWorkflowActionIdentifier</key>"
      "<string>is.workflow.actions.comment</string></dict></array></dict>\\r\\n</plist>"
      "<!-- \\\\ \\t \\u001f \xE2\x80\x9Cq\xE2\x80\x9D / -->\"}";
  const std::string origin = server.origin();
  EXPECT_EQ(head_as_curl_writes_it(requests[0].head),
            "POST /sign HTTP/1.1\r\n"
            "Host: " +
                origin.substr(7) +
                "\r\n"
                "User-Agent: cherri/1.0\r\n"
                "Origin: " +
                origin +
                "\r\n"
                "Referer: " +
                origin +
                "/\r\n"
                "Content-Type: application/json\r\n"
                "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n");
  EXPECT_EQ(requests[0].body, body);
}

TEST(SignAndStage, LargeShortcutsAreSentWithoutWaitingForAContinue) {
  TempHome home;
  LocalHttpServer server = answering(http_answer("200 OK", "", "AEA1"));
  const std::string xml = sample_property_list() + "<!--" + std::string(3'000'000, 'x') + "-->";
  ASSERT_TRUE(sign_and_stage_shortcut({"Large", xml}, service_of(server)));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].head.contains("Expect:")) << requests[0].head;
  EXPECT_EQ(requests[0].body, signing_request_body("Large", xml));
}

struct ServedCase {
  const char* label;
  std::string answer;  // raw bytes the server sends back
  // The staged bytes when signed; otherwise the failure, whole or as its beginning.
  std::expected<std::string, std::string> outcome;
  bool failure_is_prefix = false;
};

TEST(SignAndStage, ReadsTheAnswerAsItArrives) {
  const std::string signed_bytes = std::string("AEA1\x00\x01\xFE\xFF", 8) + std::string(3000, 'z');
  const std::vector<ServedCase> cases = {
      {"signed, staged whatever its type",
       http_answer("200 OK", "Content-Type: text/html\r\n", signed_bytes), signed_bytes},
      {"chunked signed body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nAE\r\n3\r\nA1!\r\n0\r\n\r\n",
       "AEA1!"},
      {"standard phrase, not the server's", http_answer("404 Nope", "", "<html>"),
       std::unexpected(rejected("404 Not Found"))},
      {"code without a phrase", http_answer("599 Whatever", "", ""),
       std::unexpected(rejected("599 <unknown status code>"))},
      {"a rejected body is never read", "HTTP/1.1 500 Oops\r\nContent-Length: 100\r\n\r\nshort",
       std::unexpected(rejected("500 Internal Server Error"))},
      {"a redirect is not followed", http_answer("302 Found", "Location: /elsewhere\r\n", ""),
       std::unexpected(rejected("302 Found"))},
      {"first Content-Type value counts",
       http_answer("200 OK", "Content-Type: text/plain\r\nContent-Type: text/html\r\n", "x"),
       std::unexpected(not_signed("an unrecognized response"))},
      {"Content-Type in any case, with parameters",
       http_answer("200 OK", "content-type: Text/HTML; charset=UTF-8\r\n", "AEA"),
       std::unexpected(not_signed("an HTML error page"))},
#ifndef _WIN32
      // Wine's WinHTTP fails an interim answer nobody asked for, where Windows'
      // reads past it; so this case runs on Linux only.
      {"an interim answer's headers do not count",
       "HTTP/1.1 100 Continue\r\nContent-Type: text/html\r\n\r\n" + http_answer("200 OK", "", "x"),
       std::unexpected(not_signed("an unrecognized response"))},
#endif
      {"JSON error", http_answer("200 OK", "Content-Type: application/problem+json\r\n", "{}"),
       std::unexpected(not_signed("a JSON error response"))},
      {"empty", http_answer("200 OK", "", ""), std::unexpected(not_signed("an empty response"))},
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nAEA1",
       std::unexpected("Could not read the signed Shortcut: "), true},
      {"connection closed before an answer", "",
       std::unexpected("Signing service could not be reached: "), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    LocalHttpServer server = answering(c.answer);
    const auto result =
        sign_and_stage_shortcut({"Daily", sample_property_list()}, service_of(server));
    if (c.outcome) {
      ASSERT_TRUE(result) << result.error();
      const auto path = home.downloads() / "Daily.signed.shortcut";
      EXPECT_EQ((*result)["path"], platform::path_text(path));
      EXPECT_EQ(bytes_of((*result)["bytes"]), *c.outcome);
      EXPECT_EQ(testing::read_file(path), *c.outcome);
      continue;
    }
    ASSERT_FALSE(result);
    if (c.failure_is_prefix) {
      EXPECT_TRUE(result.error().starts_with(c.outcome.error())) << result.error();
      EXPECT_GT(result.error().size(), c.outcome.error().size()) << "no description";
    } else {
      EXPECT_EQ(result.error(), c.outcome.error());
    }
    EXPECT_TRUE(home.downloads_entries().empty());
  }
}

TEST(SignAndStage, RefusedInputNeverReachesTheService) {
  TempHome home;
  LocalHttpServer server = answering(http_answer("200 OK", "", "AEA1"));
  EXPECT_EQ(sign_and_stage_shortcut({"a|b", "not a plist"}, service_of(server)).error(),
            "The shortcut name contains characters Windows does not allow.");
  EXPECT_EQ(sign_and_stage_shortcut({"Fine", "not a plist"}, service_of(server)).error(),
            "The generated file is not an Apple property list.");
  EXPECT_TRUE(server.requests().empty());
}

TEST(SignAndStage, UnreachableServiceIsNotAnOutage) {
  TempHome home;
  // Bound but never listening: connections to it are refused at once.
  int port = 0;
  const testing::Socket socket = testing::bound_loopback_socket(port);
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  const auto result =
      sign_and_stage_shortcut({"Daily", sample_property_list()}, {origin + "/sign", origin});
  testing::close_socket(socket);
  ASSERT_FALSE(result);
  const std::string lead = "Signing service could not be reached: ";
  EXPECT_TRUE(result.error().starts_with(lead)) << result.error();
  EXPECT_GT(result.error().size(), lead.size()) << "no description";
#ifndef _WIN32
  // curl's description names the address; WinHTTP's names only the fault.
  EXPECT_TRUE(result.error().contains(origin.substr(7, 9))) << result.error();
#endif
  EXPECT_TRUE(home.downloads_entries().empty());
}

TEST(SignAndStage, SignedAnswerWithoutDownloadsWritesNothing) {
  TempHome home(TempHome::Downloads::kAbsent);
  LocalHttpServer server = answering(http_answer("200 OK", "", "AEA1 signed"));
  const auto result =
      sign_and_stage_shortcut({"Daily", sample_property_list()}, service_of(server));
  EXPECT_EQ(result, std::unexpected(platform::kDownloadsMissing));
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(home.root()));
}

TEST(SignAndStage, StagingFailureKeepsTheEarlierFile) {
  TempHome home;
  // A directory in the staged file's place cannot be replaced by a file.
  std::filesystem::create_directory(home.downloads() / "Daily.signed.shortcut");
  LocalHttpServer server = answering(http_answer("200 OK", "", "AEA1 signed"));
  const auto result =
      sign_and_stage_shortcut({"Daily", sample_property_list()}, service_of(server));
  EXPECT_EQ(result, std::unexpected("Could not stage the signed Shortcut: " +
                                    platform::describe_os_error(testing::kDirectoryInTheWay)));
  EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"Daily.signed.shortcut"});
}

TEST(SignAndStage, SigningTwiceUnderOneNameKeepsTheLaterFile) {
  TempHome home;
  int calls = 0;
  LocalHttpServer server([&calls](const ReceivedRequest&) {
    return http_answer("200 OK", "", ++calls == 1 ? "AEA1 first, longer" : "AEA1 second");
  });
  const auto first = sign_and_stage_shortcut({"Daily", sample_property_list()}, service_of(server));
  const auto second =
      sign_and_stage_shortcut({"Daily", sample_property_list()}, service_of(server));
  ASSERT_TRUE(first && second);
  EXPECT_EQ((*first)["path"], (*second)["path"]);
  EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"Daily.signed.shortcut"});
  EXPECT_EQ(testing::read_file(home.downloads() / "Daily.signed.shortcut"), "AEA1 second");
}

// A pool of real threads and a main queue the test drains, like the shell's.
class ThreadedTaskRunner final : public TaskRunner {
 public:
  void run_in_background(std::function<void(std::stop_token)> task) override {
    threads_.emplace_back(std::move(task));
  }
  void post_to_main(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    main_.push_back(std::move(task));
    posted_.notify_one();
  }
  // Runs main-loop tasks until `done` holds or the time is up.
  bool run_main_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_until(lock, deadline, [&] { return !main_.empty(); })) return false;
      auto task = std::move(main_.front());
      main_.erase(main_.begin());
      lock.unlock();
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> main_;
  // Last, so that they are stopped and joined before the rest goes.
  std::vector<std::jthread> threads_;
};

TEST(SignAndStage, TwoInvocationsInFlightEachGetTheirOwnAnswer) {
  TempHome home;
  // The server holds both answers until both requests are in: were the calls
  // run one after the other, the first would wait in vain.
  std::mutex mutex;
  std::condition_variable arrived;
  int waiting = 0;
  LocalHttpServer server([&](const ReceivedRequest& request) {
    std::unique_lock lock(mutex);
    ++waiting;
    arrived.notify_all();
    const bool both =
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return waiting == 2; });
    return both ? http_answer("200 OK", "", "AEA1" + request.body) : http_answer("503 No", "", "");
  });

  const Dispatcher dispatcher(service_of(server));
  ThreadedTaskRunner runner;
  std::map<std::string, CommandResult> replies;
  for (const std::string name : {"First", "Second"}) {
    dispatcher.invoke(
        "sign_and_stage_shortcut", {{"request", {{"name", name}, {"xml", sample_property_list()}}}},
        runner,
        [&replies, name](CommandResult result) { replies.emplace(name, std::move(result)); });
  }
  ASSERT_TRUE(runner.run_main_until([&] { return replies.size() == 2; }));

  for (const std::string name : {"First", "Second"}) {
    SCOPED_TRACE(name);
    const auto& result = replies.at(name);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ((*result)["path"],
              platform::path_text(home.downloads() / (name + ".signed.shortcut")));
    EXPECT_TRUE(bytes_of((*result)["bytes"]).contains("\"shortcutName\":\"" + name + "\""));
  }
}

}  // namespace
}  // namespace stepwright
