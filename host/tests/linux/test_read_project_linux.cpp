// read_project against what only a POSIX system has: links, devices, FIFOs,
// terminals, sockets and files whose measured size is not what they hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/commands.hpp"
#include "commands/project_files.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::TempHome;
using namespace std::string_literals;

const std::string kMinimal = R"({"format":"quillmoor-shortcut-project"})";

TEST(ReadProject, ReadsOnlyTheNamedFileAndNeverPastTheLimit) {
  TempHome home;
  testing::write_file(home.root() / "target.txt", kMinimal);
  std::filesystem::create_symlink(home.root() / "target.txt", home.root() / "link.json");
  EXPECT_EQ(read_project((home.root() / "link.json").native()), kMinimal);

  // The system would stop at the NUL and open "plan" instead.
  testing::write_file(home.root() / "plan", "another file");
  EXPECT_EQ(read_project(home.root().native() + "/plan\0.json"s),
            std::unexpected("The selected project could not be opened."));
}

TEST(ReadProject, ReadsNoFurtherThanTheLimitWhateverTheMeasuredSize) {
  // The system reports this regular file as empty but it holds megabytes, as a
  // file that grew after it was measured would.
  const std::filesystem::path kernel_symbols = "/proc/kallsyms";
  std::error_code error;
  if (std::filesystem::file_size(kernel_symbols, error) != 0 || error ||
      testing::read_file(kernel_symbols).size() <= kProjectSizeLimit)
    GTEST_SKIP() << "needs a regular file measured as empty that holds more than the limit";
  TempHome home;
  std::filesystem::create_symlink(kernel_symbols, home.root() / "grown.json");
  EXPECT_EQ(read_project((home.root() / "grown.json").native()),
            std::unexpected("The selected project is too large."));
}

// Runs read_project in a child process and gives its failure text, or "timed out"
// when it has not answered within ten seconds: a blocked call must fail the test,
// not hang it.
std::string refusal_within_deadline(const std::filesystem::path& path) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const auto result = read_project(path.native());
    const std::string text = result ? "read" : result.error();
    (void)!::write(channel[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  pollfd ready{channel[0], POLLIN, 0};
  std::string text = "timed out";
  if (::poll(&ready, 1, 10'000) == 1) {
    text.clear();
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, got);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(channel[0]);
  return text;
}

TEST(ReadProject, RefusesAnythingButARegularFileWithoutWaiting) {
  TempHome home;
  const auto at = [&](const char* name) { return home.root() / name; };
  ASSERT_EQ(::mkfifo(at("fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink(at("fifo.json"), at("fifo-link.json"));
  // A terminal with nobody typing: reading it would wait for input.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  std::filesystem::create_symlink(::ptsname(terminal), at("terminal.json"));
  std::filesystem::create_symlink("/dev/zero", at("zero.json"));
  std::filesystem::create_directory(at("folder.json"));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = at("socket.json").native();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  for (const char* name : {"fifo.json", "fifo-link.json", "terminal.json", "zero.json",
                           "folder.json", "socket.json"}) {
    EXPECT_EQ(refusal_within_deadline(at(name)), "The selected project could not be opened.")
        << name;
  }
  ::close(socket);
  ::close(terminal);
}

}  // namespace
}  // namespace stepwright
