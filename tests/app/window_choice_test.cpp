/*
 * Checks which window crea_finestra picks from DISPLAY and how probe_display classifies a display
 * within a time bound. DisplayFor changes DISPLAY for one scope and puts it back. SilentDisplay
 * opens a loopback listener whose connections queue but are never read, so a display can be named
 * that takes connections yet never replies. With DISPLAY unset, empty, naming a number with no
 * listener, or naming the silent listener, the console window is chosen. One test starts the whole
 * program in a temporary folder under a silent display and checks it still ends with its files,
 * and the last test checks the error-box text that errore produces.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/display_probe.h"
#include "app/run.h"
#include "app/window.h"
#include "support/temp_folder.h"

// The process environment, copied without its DISPLAY entries into the environment of the spawned
// program.
extern char** environ;

namespace scenario {
namespace {

// Sets DISPLAY for one test and puts the old value back afterwards.
class DisplayFor {
public:
  // The old value is saved before anything changes so the destructor can restore it; a null value
  // unsets DISPLAY, while any other value, the empty string included, is set as given.
  explicit DisplayFor(const char* value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value)
      setenv("DISPLAY", value, 1);
    else
      unsetenv("DISPLAY");
  }
  // Restores the saved value, or unsets DISPLAY when it was unset before the scope began.
  ~DisplayFor() {
    if (old_)
      setenv("DISPLAY", old_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

private:
  std::optional<std::string> old_;
};

// nullptr leaves DISPLAY unset, "" sets it to an empty name, and ":987" names a display with
// nothing listening; the console must be chosen in each case.
TEST(WindowChoice, WithoutAReachableDisplayTheConsoleIsUsed) {
  // An empty name, and a display number no server listens on.
  for (const char* display : {static_cast<const char*>(nullptr), "", ":987"}) {
    DisplayFor scope(display);
    std::unique_ptr<Finestra> finestra = crea_finestra();
    // dynamic_cast yields non-null only when the window chosen is a FinestraConsole or derives
    // from it.
    EXPECT_NE(dynamic_cast<FinestraConsole*>(finestra.get()), nullptr) << (display ? display : "(unset)");
  }
}

// A display that takes connections and never answers, as a stalled
// forwarded one does: a listening socket on 127.0.0.1 whose connections the
// system accepts and nobody reads.
class SilentDisplay {
public:
  // Tries display numbers 150 to 249, binding loopback port 6000 plus the number, and keeps the
  // first socket that both binds and listens; each failed socket is closed before the next number
  // is tried.
  SilentDisplay() {
    for (number_ = 150; number_ < 250; ++number_) {
      fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(uint16_t(6000 + number_));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 16) == 0)
        return;
      ::close(fd_);
    }
    // Reached only when all 100 numbers fail, so ready() reports false and the test stops at its
    // assertion.
    fd_ = -1;
  }
  ~SilentDisplay() { ::close(fd_); }
  bool ready() const { return fd_ >= 0; }
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }

private:
  int number_ = 0;
  int fd_ = -1;
};

TEST(WindowChoice, ASilentDisplayIsGivenUpWithinTheBound) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.ready());
  // With a 200 ms bound the silent listener counts as kSilent, while a number nobody listens on
  // and a name that cannot be parsed both count as kAbsent.
  EXPECT_EQ(probe_display(silent.name(), std::chrono::milliseconds(200)), DisplayAnswer::kSilent);
  EXPECT_EQ(probe_display(":987", std::chrono::milliseconds(200)), DisplayAnswer::kAbsent);
  EXPECT_EQ(probe_display("not a display", std::chrono::milliseconds(200)), DisplayAnswer::kAbsent);
  // DISPLAY names the silent listener until the end of the test, so crea_finestra must fall back
  // to the console instead of waiting on it.
  DisplayFor scope(silent.name().c_str());
  std::unique_ptr<Finestra> finestra = crea_finestra();
  EXPECT_NE(dynamic_cast<FinestraConsole*>(finestra.get()), nullptr);
}

// The whole program under a silent display: it ends, on the console, with
// its files written.
TEST(WindowChoice, ARunUnderASilentDisplayEndsWithItsFiles) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.ready());
  test::TempFolder dir;
  // The child's environment holds every current entry except DISPLAY, then the silent display,
  // then the null pointer that ends the array posix_spawn reads.
  const std::string display = "DISPLAY=" + silent.name();
  std::vector<const char*> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("DISPLAY=")) env.push_back(*e);
  env.push_back(display.c_str());
  env.push_back(nullptr);
  // The program writes beside itself.
  const std::filesystem::path program = dir.path() / "scenario";
  // The copy places the program in the temporary folder, so the files it writes beside itself land
  // where dir can check them.
  std::filesystem::copy_file(SCENARIO_EXE, program);
  const std::string err = (dir.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child starts in the temporary folder with its standard output discarded and its standard
  // error written to err, so that message can be checked afterwards.
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {program.c_str(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                        const_cast<char* const*>(env.data())),
            0);
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  // Polls every 10 ms, at most 3000 times (about 30 s); waitpid with WNOHANG returns 0 while the
  // child is still running and fills status once it has ended.
  for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Signal 0 only tests whether the process still exists; a child still alive is killed and reaped
  // before the test fails.
  if (kill(pid, 0) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "the run did not end within 30 s";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const char* name :
       {"Valmora - Dorvane_linea.dat", "Valmora - Dorvane_ICN 853.sim", "Valmora - Dorvane_ICN 853.dat"})
    EXPECT_TRUE(dir.exists(name)) << name;
  const std::string said = dir.read("err");
  // Either outcome is accepted: the program says nothing, or it reports that the display did not
  // answer within 3 s and that it uses the console.
  EXPECT_TRUE(said.empty() ||
              said == "scenario: the display '" + silent.name() + "' does not answer within 3 s; using the console\n")
      << said;
}

// Records each error-box text in order; termina aborts, because nothing in these tests is meant to
// end the process.
class RecordingWindow : public Finestra {
public:
  void mostra_attesa() override {}
  void mostra_errore(const std::string& testo) override { shown.push_back(testo); }
  [[noreturn]] void termina(int) override { std::abort(); }
  std::vector<std::string> shown;
};

// Each call to errore shows one box whose text is " Errore n. " followed by the given number, and
// the boxes keep the order of the calls.
TEST(ErrorReport, ShowsTheNumberAfterTheFixedPrompt) {
  RecordingWindow finestra;
  errore(finestra, "1250");
  errore(finestra, "1251");
  EXPECT_EQ(finestra.shown, (std::vector<std::string>{" Errore n. 1250", " Errore n. 1251"}));
}

}  // namespace
}  // namespace scenario
