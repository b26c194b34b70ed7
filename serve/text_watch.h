#pragma once
// Watches the files an author edits for a finished save: a file written and
// closed, or renamed into place (how many editors save), created or removed.
// The folders are watched rather than the files, so that a file replaced by
// a rename, or missing for a moment, is still followed by its name; a folder
// removed or moved away is followed by its name too, once it is made again.

#include <string>
#include <vector>

namespace scenario::tools {

class TextWatch {
public:
  // Throws std::system_error when the system cannot watch a file's folder.
  explicit TextWatch(const std::vector<std::string>& paths);
  ~TextWatch();
  TextWatch(const TextWatch&) = delete;
  TextWatch& operator=(const TextWatch&) = delete;

  // A descriptor that becomes readable when something happened in a folder.
  int fd() const { return fd_; }
  // Reads what happened, without waiting; true when it concerns a watched
  // file or its folder. Throws std::system_error when a folder went and
  // can no longer be followed: neither it nor the folder it was in can be
  // watched.
  bool changed();

private:
  struct Folder {
    std::string path;
    std::string parent;              // where it is looked for while it is gone
    std::vector<std::string> names;  // the watched file names in it
    int wd = -1;                     // -1 while the folder is gone
    int parent_wd = -1;              // while it is gone
  };
  bool event_concerns(Folder& folder, int wd, uint32_t mask, const char* name);
  // Watches a gone folder again, or its parent until it comes back; true
  // once the folder is watched again.
  bool rewatch(Folder& folder);

  int fd_ = -1;
  std::vector<Folder> folders_;
};

}  // namespace scenario::tools
