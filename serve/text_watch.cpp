/*
 * Turns inotify events on the texts' folders into a single answer: whether anything that matters
 * to the watched files happened. The constructor groups the paths by folder and puts one watch on
 * each folder. changed() drains the non-blocking descriptor and asks event_concerns about every
 * event for every folder. It then calls rewatch for each folder whose watch has ended. While a
 * folder is gone its wd is -1, and a watch on its parent waits for the folder's name to appear
 * again.
 */
#include "serve/text_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace scenario::tools {
namespace {

// A watched file may have been written and closed, renamed in or out, created or removed.
constexpr uint32_t kSaves = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
// The folder itself removed or moved away; its watch then ends (IN_IGNORED).
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// The watched folder's name made again in its parent.
constexpr uint32_t kFolderMade = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

}  // namespace

TextWatch::TextWatch(const std::vector<std::string>& paths) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "inotify");
  for (const std::string& path : paths) {
    const std::filesystem::path p(path);
    // A bare name such as "line.txt" has no parent path, so it is looked for in ".".
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    // Texts in one folder share a single Folder entry and watch; only the name is added.
    auto same = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == folder; });
    if (same != folders_.end()) {
      same->names.push_back(p.filename().string());
      continue;
    }
    const int wd = inotify_add_watch(fd_, folder.c_str(), kSaves | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD);
    if (wd < 0) {
      // errno is kept before close can overwrite it. The descriptor is closed here because a
      // destructor does not run when a constructor throws.
      const int e = errno;
      ::close(fd_);
      throw std::system_error(e, std::generic_category(), "cannot watch '" + folder + "'");
    }
    const std::filesystem::path absolute = std::filesystem::absolute(folder).lexically_normal();
    // A folder written with a trailing slash keeps an empty last part after normalising, so its
    // parent is one step further up: "texts/" from /home/u becomes "/home/u/texts/", whose parent
    // is "/home/u".
    const std::filesystem::path parent = absolute.has_relative_path() && absolute.filename().empty()
                                             ? absolute.parent_path().parent_path()
                                             : absolute.parent_path();
    folders_.push_back({folder, parent.string(), {p.filename().string()}, wd, -1});
  }
}

TextWatch::~TextWatch() { ::close(fd_); }

// On the folder's own watch, an event that ends it counts, and so does one naming a watched file.
// The parent's watch counts only while the folder is gone: either its own end (IN_IGNORED) or an
// event with the folder's name.
bool TextWatch::event_concerns(Folder& folder, int wd, uint32_t mask, const char* name) {
  if (wd == folder.wd) {
    if (mask & kFolderGone) {
      if (mask & IN_MOVE_SELF) inotify_rm_watch(fd_, folder.wd);  // the watch would follow it elsewhere
      folder.wd = -1;
      return true;
    }
    return name && std::find(folder.names.begin(), folder.names.end(), name) != folder.names.end();
  }
  if (wd == folder.parent_wd && folder.wd < 0) {
    if (mask & IN_IGNORED) folder.parent_wd = -1;
    return (mask & IN_IGNORED) || (name && std::filesystem::path(folder.path).filename() == name);
  }
  return false;
}

// If the folder cannot be watched and the parent is not yet watched, the parent is watched first
// and the folder tried once more. IN_ONLYDIR keeps a plain file made under the folder's name from
// being taken for it.
bool TextWatch::rewatch(Folder& folder) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int wd =
        inotify_add_watch(fd_, folder.path.c_str(), kSaves | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR);
    if (wd >= 0) {
      folder.wd = wd;
      return true;
    }
    if (folder.parent_wd >= 0) return false;  // it comes back when the parent says so
    // Watch the parent, then look once more: the folder may have been made meanwhile.
    folder.parent_wd = inotify_add_watch(fd_, folder.parent.c_str(), kFolderMade | IN_MASK_ADD);
    // The exception leaves changed() and ends the server's follow loop.
    if (folder.parent_wd < 0)
      throw std::system_error(errno, std::generic_category(),
                              "the texts' folder '" + folder.path + "' is gone and cannot be followed: '" +
                                  folder.parent + "' cannot be watched");
  }
  return false;
}

bool TextWatch::changed() {
  alignas(inotify_event) char buffer[16 * 1024];
  bool ours = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // read returns -1 with EAGAIN once the descriptor is drained, since it was opened with
    // IN_NONBLOCK.
    if (n <= 0) break;  // nothing more to read (EAGAIN)
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each record is the fixed header plus len bytes of padded name: 16 + 16 = 32 bytes for a
      // len of 16.
      at += ssize_t(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) ours = true;  // events were lost: look again
      for (Folder& folder : folders_)
        if (event_concerns(folder, event->wd, event->mask, event->len ? event->name : nullptr)) ours = true;
    }
  }
  // A folder watched again counts as a change, since its files may have been saved while it was
  // unwatched.
  for (Folder& folder : folders_)
    if (folder.wd < 0 && rewatch(folder)) ours = true;
  return ours;
}

}  // namespace scenario::tools
