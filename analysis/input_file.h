#pragma once
// Reading a file an author names on the command line (a description text,
// or a binary file to decode): a regular file of bounded size, whole. Every
// product reads its inputs through read_input, so that none of them can be
// made to wait for ever on what stands at a text's name.

#include <optional>
#include <string>

#include "analysis/analysis.h"
#include "analysis/text_sources.h"

namespace scenario::tools {

// The most a reader takes, and how its refusal says it.
struct InputLimit {
  uint64_t bytes;
  std::string words;  // "it is larger than <words>"
};
inline InputLimit text_limit() { return {kLargestInput, largest_input_words()}; }

// Whether a name may be a link to a file in another folder. A server that
// shows a text to a browser keeps to the text's folder: a link put at the
// text's name must not show what it points to.
enum class Links { kFollow, kWithinFolder };

// The whole file, or nothing when the path does not exist. The file is
// opened without waiting (a pipe or a device at the name cannot hold the
// reader) and then checked on the open descriptor: only a regular file
// within `limit` is read. Anything else throws RequestError (kInput) with
// the reason: a folder, not a regular file, too large, a link out of its
// folder, or the system's words.
std::optional<std::string> read_input(const std::string& path, const InputLimit& limit = text_limit(),
                                      Links links = Links::kFollow);

// A description text named by its path, read and decoded as the compiler
// reads it (see decoded_text); no bytes when the path does not exist.
// Throws RequestError as read_input and decoded_text do.
SourceText read_source_text(const std::string& path, const std::string& encoding, Links links = Links::kFollow);

// Refuses (RequestError, kInput) a text that is there and holds nothing: the
// compiler would fault reading past its end.
void refuse_empty(const SourceText& text);

}  // namespace scenario::tools
