#pragma once
// The description texts as the compiler reads them: how a text given in
// UTF-8 or Windows-1252 becomes the Windows-1252 bytes the compiler takes,
// how a route or train name typed by an author becomes the compiler's, and
// the refusals of both.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace scenario::tools {

// A compile refused before it starts: a route or train name that cannot name
// a file or be held in Windows-1252, or an output that is an input (a usage
// error), or an input that exists but cannot be read.
class RequestError : public std::runtime_error {
public:
  enum class Kind { kUsage, kInput };
  RequestError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

private:
  Kind kind_;
};

// A route or train name (UTF-8, as typed) as the compiler holds it, in
// Windows-1252; a usage RequestError when it cannot be part of a file name
// or has no Windows-1252 form. `what` is "route" or "train".
std::string compiler_name(const std::string& utf8, const char* what);

// The two texts a command reads, named by their paths, and how they are
// encoded: "cp1252", "utf-8", or "auto" (UTF-8 when a text is valid UTF-8
// and uses it, else Windows-1252). The route and train are the names the
// author gave (UTF-8, as typed); empty, they come from the texts' file names.
struct TextPaths {
  std::string line_path;
  std::string service_path;
  std::string encoding = "auto";
  std::string route;
  std::string train;
};

// The part of a file name (the last component of `path`) between `before`
// and `ending`; none when the name is not `before`, a non-empty part and
// `ending`. This is how every tool reads a route or a train out of a file
// name: the route of `<route>_linea.txt` is name_part(path, "", "_linea.txt"),
// the train of `<route>_<train>-.txt` name_part(path, route + "_", "-.txt").
std::optional<std::string> name_part(std::string_view path, std::string_view before, std::string_view ending);

// The route and the train of a scenario (UTF-8).
struct ScenarioNames {
  std::string route;
  std::string train;
};

// The route and train of two texts: those given in `texts`, else those of
// the file names `<route>_linea.txt` and `<route>_<train>-.txt` (the train
// read after the route given or the line text's). A usage RequestError says
// which name does not follow the pattern and which flag stands in for it.
ScenarioNames scenario_names(const TextPaths& texts);

// The most an input text may hold, and how messages name it ("64 MiB").
inline constexpr uint64_t kLargestInputMiB = 64;
inline constexpr uint64_t kLargestInput = kLargestInputMiB << 20;
inline std::string largest_input_words() { return std::to_string(kLargestInputMiB) + " MiB"; }

// A text as the compiler reads it: Windows-1252 bytes, and what it was read
// as ("cp1252" or "utf-8"). `encoding` is "cp1252", "utf-8" or "auto" (UTF-8
// when the bytes are valid UTF-8 and use it); a UTF-8 text with a character
// the line format cannot hold throws RequestError naming `path`, line and column.
struct DecodedText {
  std::string bytes;
  std::string encoding;
};
DecodedText decoded_text(std::string bytes, const std::string& encoding, const std::string& path);

// UTF-8 (without a byte-order mark) as the compiler reads it, line by line;
// the first character that cannot be converted is named by its 1-based line
// and column, counted in characters.
struct Utf8Fault {
  size_t line = 0;
  size_t column = 0;
  bool malformed = false;  // not UTF-8 at all; else a character outside Windows-1252
};
std::variant<std::string, Utf8Fault> from_utf8(std::string_view utf8);

// A name as it can be shown in a message: control bytes and bytes that are
// not UTF-8 written as \xNN, and a long name cut short.
std::string shown(const std::string& name);

}  // namespace scenario::tools
