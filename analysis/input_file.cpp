/*
 * Reads a named input whole, checking the descriptor it opened rather than the name, so that what
 * is checked is what is read. read_input opens without blocking, asks fstat what the descriptor
 * is, can compare the opened file's folder with the name's real folder, and refuses by declared
 * size. read_all then reads to end of file and checks the limit again as bytes arrive. Descriptor
 * closes the file on every exit, throws included. read_source_text adds decoding, and refuse_empty
 * turns a present but empty text into an error.
 */
#include "analysis/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace scenario::tools {
namespace {

// Every refusal of an input is built here, so each message reads "cannot read '<path>': <reason>"
// and carries the kInput kind.
RequestError input_error(const std::string& path, const std::string& why) {
  return RequestError(RequestError::Kind::kInput, "cannot read '" + path + "': " + why);
}

// Owns one descriptor and closes it when it leaves scope, so each throw in read_input releases the
// file; copying is deleted so it is never closed twice, and a negative value from a failed open is
// not closed.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// The real path of the folder a name stands in; empty when it cannot be had.
std::string real_folder(const std::string& path) {
  const std::filesystem::path p(path);
  // A bare name such as "a.txt" has no parent path, so its folder is the working directory ".";
  // "texts/a.txt" gives "texts".
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  // realpath with a null buffer allocates its result, released here by free; links in the folder
  // are resolved, so the comparison is made between real paths.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// What the open descriptor is, by the system's own record of it: the file
// actually opened, whatever links led to it.
std::string opened_path(int fd) {
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink adds no terminator, so the returned length bounds the string; a failure (-1) or zero
  // bytes gives an empty string.
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, size_t(n)) : std::string();
}

void check_within_folder(const std::string& path, int fd) {
  const std::string opened = opened_path(fd);
  const std::string folder = real_folder(path);
  // Passes only when both paths are known and the opened file's parent is exactly the name's real
  // folder: a link to a file in the same folder passes, and an unknown path is refused.
  if (!opened.empty() && !folder.empty() && std::filesystem::path(opened).parent_path() == folder) return;
  throw input_error(path, "it is a link to '" + shown(opened) + "', outside the text's folder");
}

std::string read_all(const std::string& path, int fd, const InputLimit& limit, uint64_t size) {
  const std::string too_large = std::string("it is larger than ") + limit.words;
  std::string bytes;
  // The size fstat gave is only a first guess; the file may change before or during the reads.
  bytes.reserve(size_t(size));
  char piece[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    // A read interrupted by a signal is retried rather than taken as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw input_error(path, std::strerror(errno));
    if (n == 0) return bytes;
    bytes.append(piece, size_t(n));
    // Checked after each append, so the bytes kept exceed limit.bytes by at most one 64 KiB piece
    // before the refusal.
    if (bytes.size() > limit.bytes) throw input_error(path, too_large);  // it grew
  }
}

}  // namespace

std::optional<std::string> read_input(const std::string& path, const InputLimit& limit, Links links) {
  // O_NONBLOCK lets open return at once on a FIFO with no writer or a device that would wait, and
  // the type checks below refuse it; O_CLOEXEC keeps the descriptor out of child processes,
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // A missing file is not an error here: the caller gets nullopt and decides.
    if (errno == ENOENT) return std::nullopt;
    if (errno == ENXIO) throw input_error(path, "it is not a regular file");  // a socket, or a device with no driver
    throw input_error(path, std::strerror(errno));
  }
  struct stat st {};
  // The checks use fstat on the descriptor, not stat on the name, so they describe the file
  // actually opened even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) throw input_error(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw input_error(path, "it is a folder");
  if (!S_ISREG(st.st_mode)) throw input_error(path, "it is not a regular file");
  // The folder check comes before the size check, so a link out of the folder is refused for that
  // reason whatever its size.
  if (links == Links::kWithinFolder) check_within_folder(path, fd.get());
  if (uint64_t(st.st_size) > limit.bytes) throw input_error(path, std::string("it is larger than ") + limit.words);
  return read_all(path, fd.get(), limit, uint64_t(st.st_size));
}

SourceText read_source_text(const std::string& path, const std::string& encoding, Links links) {
  // When the path is missing, bytes stays empty and decoding is skipped.
  SourceText text{path, read_input(path, text_limit(), links)};
  if (text.bytes) text.bytes = decoded_text(std::move(*text.bytes), encoding, path).bytes;
  return text;
}

void refuse_empty(const SourceText& text) {
  // A missing text passes; only one that is present with zero bytes is refused.
  if (text.bytes && text.bytes->empty())
    throw RequestError(RequestError::Kind::kInput,
                       "'" + text.name + "' is empty: a description text holds at least its [generale] section");
}

}  // namespace scenario::tools
