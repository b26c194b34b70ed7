/*
 * Turns the sheet's SVG pages into PDF or PNG bytes by running rsvg-convert as a child process.
 * run_renderer makes one pipe per input plus one each for standard output and error, forks, and
 * the child moves the pipe ends onto fixed descriptors and execs. The parent then writes the pages
 * one after another without blocking and reads both output streams in the same poll loop, so
 * neither side waits on the other. SIGPIPE stays blocked for the whole run.
 */
#include "sheet/render.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace scenario {
namespace {

// Goes through unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 give.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Pipe {
  int read = -1, write = -1;
};

Pipe make_pipe() {
  int fd[2];
  // Close-on-exec keeps the renderer from inheriting these ends; the copies made by dup2 and
  // F_DUPFD in the child do not carry the flag, so they survive the exec.
  if (pipe2(fd, O_CLOEXEC) != 0) throw RenderError(std::string("cannot make a pipe: ") + std::strerror(errno));
  return {fd[0], fd[1]};
}

// Setting -1 makes a second close a no-op, and poll skips negative descriptors, so the loops in
// run_renderer treat -1 as "closed".
void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// While the renderer runs, a write to a pipe it has closed fails with EPIPE
// instead of ending the program.
class PipeSignalBlocked {
public:
  PipeSignalBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    // The previous mask is kept so the destructor can restore it exactly.
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~PipeSignalBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    timespec zero{0, 0};
    // Uses a zero timeout to consume any SIGPIPE left pending while blocked; without this it would
    // be delivered on unblocking and end the program.
    while (sigtimedwait(&set, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

private:
  sigset_t old_;
};

// In the child: the inputs as descriptors 3, 4, ..., standard output and
// error to their pipes, then rsvg-convert. Only async-signal-safe calls.
[[noreturn]] void exec_renderer(std::vector<Pipe>& inputs, const Pipe& out, const Pipe& err, std::vector<char*>& argv) {
  std::vector<int> high;
  // Each read end is first copied to descriptor 64 or above, so the dup2 onto 3, 4, ... below
  // cannot overwrite a pipe end that has not been moved yet.
  for (const Pipe& p : inputs) high.push_back(fcntl(p.read, F_DUPFD, 64));
  dup2(out.write, 1);
  dup2(err.write, 2);
  // Input k lands on descriptor 3 + k, the /dev/fd/3 + k name render_pdf puts in the arguments.
  for (size_t k = 0; k < high.size(); ++k) dup2(high[k], int(3 + k));
  execvp(argv[0], argv.data());
  // 127 is the status run_renderer takes to mean the program could not be started.
  _exit(127);
}

// Runs rsvg-convert with `args`, each of `inputs` on its own pipe (named
// /dev/fd/3 and on in `args`, or standard input when one is unnamed), and
// answers what it wrote.
std::string run_renderer(std::vector<std::string> args, const std::vector<std::string>& inputs, bool on_stdin) {
  PipeSignalBlocked blocked;
  std::vector<Pipe> in;
  for (size_t k = 0; k < inputs.size(); ++k) in.push_back(make_pipe());
  Pipe out = make_pipe(), err = make_pipe();
  std::vector<char*> argv;
  // argv points into the strings of `args`, a by-value parameter that outlives the fork and the
  // wait.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw RenderError(std::string("cannot start rsvg-convert: ") + std::strerror(errno));
  if (pid == 0) {
    // Needs at least one input; render_png always passes exactly one.
    if (on_stdin) dup2(in[0].read, 0);
    std::vector<Pipe> named = on_stdin ? std::vector<Pipe>{} : in;
    exec_renderer(named, out, err, argv);
  }
  // The parent drops the child's ends, so out and err reach end of file once the renderer exits,
  // and a write to an input it has closed fails with EPIPE.
  for (Pipe& p : in) close_fd(p.read);
  close_fd(out.write);
  close_fd(err.write);
  std::string output, errors;
  size_t current = 0, written = 0;
  // Non-blocking writes let the loop keep draining the renderer's output while its input pipe is
  // full.
  for (Pipe& p : in) fcntl(p.write, F_SETFL, O_NONBLOCK);
  // Runs until both output streams are closed; `current` is the page being written and `written`
  // its offset.
  while (out.read >= 0 || err.read >= 0) {
    pollfd fds[3] = {
        {current < in.size() ? in[current].write : -1, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].fd >= 0 && fds[0].revents) {
      const std::string& page = inputs[current];
      const ssize_t n = write(in[current].write, page.data() + written, std::min<size_t>(65536, page.size() - written));
      if (n > 0) written += size_t(n);
      // EAGAIN means the pipe is full: the same page is tried again on the next poll.
      if (n < 0 && errno != EAGAIN) written = page.size();  // the renderer stopped reading: it says why
      // Closing the finished page's pipe gives the renderer end of file on it before the next page
      // is started.
      if (written == page.size()) close_fd(in[current++].write), written = 0;
    }
    for (auto [fd, text] : {std::pair{&out.read, &output}, std::pair{&err.read, &errors}}) {
      const pollfd& f = fd == &out.read ? fds[1] : fds[2];
      if (*fd < 0 || !f.revents) continue;
      char buf[65536];
      const ssize_t n = read(*fd, buf, sizeof buf);
      // End of file or any error but EINTR closes the stream; on EINTR it stays open for another
      // read.
      if (n > 0)
        text->append(buf, size_t(n));
      else if (n == 0 || errno != EINTR)
        close_fd(*fd);
    }
  }
  for (Pipe& p : in) close_fd(p.write);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Status 127 from the child is read as the renderer not being installed.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    throw RenderError("rsvg-convert (Debian's librsvg2-bin) is needed to write a PDF or a PNG");
  // An empty result counts as a failure too, with whatever the renderer wrote to its error stream.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty())
    throw RenderError("rsvg-convert failed" + (errors.empty() ? std::string() : ": " + errors));
  return output;
}

}  // namespace

std::optional<SheetFormat> sheet_format_named(std::string_view name) {
  const std::string n = lower(name);
  if (n == "svg") return SheetFormat::kSvg;
  if (n == "pdf") return SheetFormat::kPdf;
  if (n == "png") return SheetFormat::kPng;
  return std::nullopt;
}

std::optional<SheetFormat> sheet_format_of(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  // A slash after the last dot means the dot is part of a directory name: "out.d/sheet" gives
  // nothing, "sheet.PDF" gives kPdf, and "sheet." gives nothing.
  if (dot == std::string_view::npos || file_name.find('/', dot) != std::string_view::npos) return std::nullopt;
  return sheet_format_named(file_name.substr(dot + 1));
}

std::string render_pdf(const std::vector<std::string>& pages) {
  std::vector<std::string> args{"rsvg-convert", "--format", "pdf"};
  for (size_t k = 0; k < pages.size(); ++k) args.push_back("/dev/fd/" + std::to_string(3 + k));
  return run_renderer(args, pages, false);
}

std::string render_png(const std::string& document) {
  // The page arrives on standard input, and the 1,600 px width matches the sheet's width in units.
  return run_renderer({"rsvg-convert", "--format", "png", "--width", "1600", "--keep-aspect-ratio"}, {document}, true);
}

}  // namespace scenario
