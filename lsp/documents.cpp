/*
 * Keeps the texts the editor has open, converted from UTF-8 to the compiler's Windows-1252 bytes,
 * and finds for a text the partner it is compiled with. OpenTexts stamps each open or change with
 * a rising count, and find_service uses that count to prefer the service text changed last.
 * pair_of classifies the asked text by its file name, then looks for the partner first among the
 * open texts in the same folder and then on disk. path_of_uri and uri_of_path convert between
 * file: URIs and paths for both directions of that search.
 */
#include "lsp/documents.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "analysis/text_sources.h"
#include "analysis/input_file.h"
#include "io/file_names.h"

namespace scenario::tools::lsp {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnding = kFineTestoLinea;
constexpr std::string_view kServiceEnding = kFineTestoServizio;

// Gives the value of one hex digit in either case, or -1, which path_of_uri takes as a broken
// escape.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string folder_of(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string name_of(const std::string& path) { return fs::path(path).filename().string(); }

// The route of a line text's file name; empty when it is not one.
std::string line_route(std::string_view name) { return name_part(name, "", kLineEnding).value_or(std::string()); }

// The train of a service text of `route`; empty when the name is not one.
std::string service_train(std::string_view name, std::string_view route) {
  // The route must be followed by '_', and the train is whatever lies between that '_' and the
  // ending; an empty train counts as no service text of this route.
  return name_part(name, std::string(route) + "_", kServiceEnding).value_or(std::string());
}

PairedText paired_open(const OpenText& t) {
  // Copies the open text's state, version included, so the pair holds the editor's content even
  // when it is unsaved.
  return {t.uri, t.path.value_or(std::string()), t.version, t.touched, t.text};
}

bool service_name(std::string_view name) {
  // The first '_' must stand before the ending, so a name whose only '_' lies inside the ending is
  // no service text.
  return name.ends_with(kServiceEnding) && name.find('_') < name.size() - kServiceEnding.size();
}

// A text on disk as the compiler reads it, read as the commands read the
// texts they are given (in TextPaths' encoding, auto); none when the file is
// not there.
std::optional<PairedText> paired_file(const std::string& path) {
  // A file text has no version and touched 0. A RequestError while reading becomes a refusal, so
  // an unreadable file still counts as found and is reported rather than skipped.
  PairedText t{uri_of_path(path), path, std::nullopt, 0, {}};
  try {
    SourceText file = read_source_text(path, TextPaths{}.encoding);
    if (!file.bytes) return std::nullopt;
    t.text.bytes = std::make_shared<const std::string>(std::move(*file.bytes));
  } catch (const RequestError& e) {
    t.text.refusal = Refusal{{}, e.what()};
  }
  return t;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A directory error ends the listing quietly, and an empty folder means the working directory.
  // The sort gives the name order that find_service's disk search uses.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// The service text of `route` beside a line text.
void find_service(const OpenTexts& open, const std::string& folder, Pair& pair) {
  // Open texts come before files. Among those in this folder that are service texts of the route,
  // the one with the highest touched stamp is taken.
  const OpenText* latest = nullptr;
  for (const auto& [uri, t] : open.all()) {
    if (!t.path || folder_of(*t.path) != folder || service_train(name_of(*t.path), pair.route).empty()) continue;
    if (!latest || t.touched > latest->touched) latest = &t;
  }
  if (latest) {
    pair.partner = paired_open(*latest);
    pair.train = service_train(name_of(*latest->path), pair.route);
    return;
  }
  // Otherwise the first file in name order that can still be found is taken; paired_file's nullopt
  // for a vanished file moves the search on to the next name.
  for (const std::string& name : names_in(folder)) {
    if (service_train(name, pair.route).empty()) continue;
    if ((pair.partner = paired_file(joined(folder, name)))) {
      pair.train = service_train(name, pair.route);
      return;
    }
  }
  pair.expected = pair.route + "_<train>" + std::string(kServiceEnding);
}

// The line text of a service text named `<route>_<train>-.txt`; a route may
// hold '_' itself, so the longest route with a line text wins.
void find_line(const OpenTexts& open, const std::string& folder, std::string_view name, Pair& pair) {
  // stem is the name without the service ending; service_name has already made sure it holds a
  // '_'.
  const std::string_view stem = name.substr(0, name.size() - kServiceEnding.size());
  // Tries each '_' from the last one back, so the longest route comes first: for stem `a_b_c` it
  // tries route `a_b` with train `c`, then route `a` with train `b_c`. cut > 0 keeps the route
  // non-empty.
  for (size_t cut = stem.rfind('_'); cut != std::string_view::npos && cut > 0; cut = stem.rfind('_', cut - 1)) {
    const std::string route(stem.substr(0, cut));
    // A '_' that ends the stem would leave an empty train, so it is passed over.
    if (cut + 1 == stem.size()) continue;
    const std::string path = joined(folder, route + std::string(kLineEnding));
    std::optional<PairedText> line;
    // The editor's copy of the line text wins over the one on disk.
    if (const OpenText* t = open.find_path(path))
      line = paired_open(*t);
    else
      line = paired_file(path);
    if (!line) continue;
    pair.partner = std::move(line);
    pair.route = route;
    pair.train = std::string(stem.substr(cut + 1));
    return;
  }
  // When no line text is found, route and train are split at the last '_', so the expected name
  // and the note still name a route.
  const size_t last = stem.rfind('_');
  pair.route = std::string(stem.substr(0, last));
  pair.train = std::string(stem.substr(last + 1));
  pair.expected = pair.route + std::string(kLineEnding);
}

}  // namespace

// Refuses a text with a character outside Windows-1252, at the fault's line and column made
// 0-based, or one longer than kLargestInput bytes once converted; otherwise it shares the
// converted bytes.
CompilerText from_editor(std::string_view utf8) {
  CompilerText t;
  std::variant<std::string, Utf8Fault> converted = from_utf8(utf8);
  if (const Utf8Fault* fault = std::get_if<Utf8Fault>(&converted)) {
    // The characters before it on its line are Windows-1252 ones, one UTF-16 unit each.
    t.refusal = Refusal{{fault->line - 1, fault->column - 1},
                        "a character outside Windows-1252, which these texts are read in: the text is not compiled"};
    return t;
  }
  std::string& bytes = std::get<std::string>(converted);
  if (bytes.size() > kLargestInput) {
    t.refusal = Refusal{{},
                        "the text holds " + std::to_string(bytes.size()) + " characters, more than the " +
                            largest_input_words() + " a description text may hold: it is not compiled"};
    return t;
  }
  t.bytes = std::make_shared<const std::string>(std::move(bytes));
  return t;
}

void OpenTexts::open(const std::string& uri, int64_t version, std::string_view utf8) {
  OpenText& t = texts_[uri];
  // Opening again replaces the whole entry, and each open or change takes the next count_, so
  // touched orders every edit in the store.
  t = OpenText{uri, path_of_uri(uri), version, ++count_, from_editor(utf8)};
}

bool OpenTexts::change(const std::string& uri, int64_t version, std::string_view utf8) {
  auto it = texts_.find(uri);
  if (it == texts_.end()) return false;
  it->second.version = version;
  it->second.touched = ++count_;
  it->second.text = from_editor(utf8);
  return true;
}

void OpenTexts::close(const std::string& uri) { texts_.erase(uri); }

OpenTexts OpenTexts::beside(const OpenText& asked) const {
  OpenTexts near;
  near.count_ = count_;
  // A text with no path has no folder, so it gets an empty store; count_ is copied first, so
  // stamps stay comparable with this store's.
  if (!asked.path) return near;
  const std::string folder = folder_of(*asked.path);
  for (const auto& [uri, t] : texts_)
    if (t.path && folder_of(*t.path) == folder) near.texts_.emplace(uri, t);
  return near;
}

const OpenText* OpenTexts::find(const std::string& uri) const {
  auto it = texts_.find(uri);
  return it == texts_.end() ? nullptr : &it->second;
}

const OpenText* OpenTexts::find_path(const std::string& path) const {
  // A linear scan; the first text in URI order whose path matches is returned.
  for (const auto& [uri, t] : texts_)
    if (t.path == path) return &t;
  return nullptr;
}

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || !std::equal(kScheme.begin(), kScheme.end(), uri.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      }))
    return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with('/')) return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // A '%' needs two characters after it. Too few, a non-hex digit, or `%00` makes the whole URI
    // none. `%20` adds a space and skips both digits.
    const int high = i + 2 < rest.size() ? hex_digit(rest[i + 1]) : -1;
    const int low = high >= 0 ? hex_digit(rest[i + 2]) : -1;
    if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
    path += char(high * 16 + low);
    i += 2;
  }
  return path;
}

std::string uri_of_path(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::optional<TestoDescrizione> role_of(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  const std::string name = name_of(*path);
  // The line pattern is tried first, so a name that fits both patterns is a line text.
  if (!line_route(name).empty()) return TestoDescrizione::kLinea;
  if (service_name(name)) return TestoDescrizione::kServizio;
  return std::nullopt;
}

Pair pair_of(const OpenTexts& open, const OpenText& asked) {
  Pair pair;
  pair.asked = paired_open(asked);
  if (!asked.path) {
    pair.expected = "a file named <route>_linea.txt or <route>_<train>-.txt";
    return pair;
  }
  const std::string folder = folder_of(*asked.path);
  const std::string name = name_of(*asked.path);
  // pair.route is set inside the test itself, so a line text reaches find_service with its route
  // already known.
  if (!(pair.route = line_route(name)).empty()) {
    pair.role = TestoDescrizione::kLinea;
    find_service(open, folder, pair);
  } else if (service_name(name)) {
    pair.role = TestoDescrizione::kServizio;
    find_line(open, folder, name, pair);
  } else {
    pair.expected = "a file named <route>_linea.txt or <route>_<train>-.txt";
  }
  return pair;
}

}  // namespace scenario::tools::lsp
