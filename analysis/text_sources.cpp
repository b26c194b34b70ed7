/*
 * Turns description texts and author-typed names into the Windows-1252 form the compiler takes,
 * and builds the messages that refuse them. decoded_text picks an encoding: it refuses UTF-16 and
 * UTF-32 byte-order marks and, in auto mode, guesses UTF-8. A UTF-8 text then goes through
 * from_utf8, which converts one line at a time and, on failure, asks failing_column where the
 * character is. scenario_names takes route and train from the flags or, through name_part, from
 * the file names; compiler_name checks and converts a name. shown renders any name for a message,
 * and name_error wraps that into a usage RequestError.
 */
#include "analysis/text_sources.h"

#include <algorithm>
#include <cstdio>

#include "io/file_names.h"
#include "model/cp1252.h"

namespace scenario::tools {
namespace {

// True only when the whole text is well-formed UTF-8 and at least one character takes more than
// one byte. Pure ASCII gives false, so auto mode reads it as Windows-1252, where its bytes are the
// same.
bool valid_utf8_with_multibyte(std::string_view bytes) {
  bool multibyte = false;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    const int extra = utf8_continuation_count(c);
    // A negative count marks a byte that cannot begin a character. The second test fails when the
    // last continuation byte would lie past the end, for example a two-byte lead as the final byte
    // of the text.
    if (extra < 0 || i + extra >= bytes.size()) return false;
    // Each continuation byte must have the form 10xxxxxx, that is, its value shifted right by six
    // equals 2.
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
    multibyte = multibyte || extra > 0;
    i += 1 + extra;
  }
  return multibyte;
}

// The column (in characters, from 1) of the first character of a UTF-8 line
// that cannot be converted.
size_t failing_column(std::string_view line) {
  size_t column = 1;
  // For a line holding 'ab' followed by a three-byte character with no Windows-1252 form, a and b
  // pass as columns 1 and 2, and the third character fails at column 3 although it starts at byte
  // 2.
  for (size_t i = 0; i < line.size(); ++column) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // A byte that cannot begin a character is tried alone, as length 1, so the scan always
    // advances; substr clamps a length that runs past the end.
    const size_t length = size_t(std::max(utf8_continuation_count(c), 0)) + 1;
    try {
      utf8_a_cp1252(line.substr(i, length));
    } catch (const std::invalid_argument&) {
      return column;
    }
    i += length;
  }
  // Reached only when every character converts on its own; it names the column just after the last
  // character.
  return column;
}

}  // namespace

std::string shown(const std::string& name) {
  std::string out;
  // Only the first 80 bytes are shown, and every byte from 0x80 up is escaped, so a non-ASCII
  // character appears as its UTF-8 bytes in \xNN form.
  for (unsigned char c : name.substr(0, 80)) {
    if (c < 0x20 || c == 0x7F || c >= 0x80) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  // A 100-byte name shows its first 80 bytes followed by '... (100 bytes)'.
  return name.size() > 80 ? out + "... (" + std::to_string(name.size()) + " bytes)" : out;
}

namespace {

RequestError name_error(const std::string& utf8, const char* what, const std::string& why) {
  return RequestError(RequestError::Kind::kUsage, std::string("the ") + what + " name '" + shown(utf8) + "' " + why);
}

}  // namespace

// A UTF-8 text (what editors on Linux write) is converted line by line, so
// that a character the line format cannot hold is reported at its line and
// column.
std::variant<std::string, Utf8Fault> from_utf8(std::string_view rest) {
  std::string out;
  out.reserve(rest.size());
  for (size_t line = 1; !rest.empty(); ++line) {
    // end is one past the next newline, or the whole rest when no newline is left. For 'ab\ncd'
    // the first line is 'ab\n' (end 3) and the second is 'cd' (min(npos, 1) + 1 = 2); the newline
    // stays in the converted line.
    const size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
    try {
      out += utf8_a_cp1252(rest.substr(0, end));
    } catch (const std::invalid_argument& e) {
      // Only the exact message 'malformed UTF-8' counts as malformed input; any other
      // invalid_argument is reported as a character outside Windows-1252.
      const bool malformed = std::string_view(e.what()) == "malformed UTF-8";
      return Utf8Fault{line, failing_column(rest.substr(0, end)), malformed};
    }
    rest.remove_prefix(end);
  }
  return out;
}

namespace {

// The encoding whose byte-order mark a text begins with, when it is one the
// compiler cannot read at all; none otherwise.
const char* wide_encoding(std::string_view bytes) {
  using namespace std::string_view_literals;
  // UTF-32 is tested first because the little-endian UTF-32 mark FF FE 00 00 begins with the
  // little-endian UTF-16 mark FF FE. The sv literals keep the embedded null bytes, where a plain C
  // string would stop.
  if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv)) return "UTF-32";
  if (bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv)) return "UTF-16";
  return nullptr;
}

}  // namespace

DecodedText decoded_text(std::string bytes, const std::string& encoding, const std::string& path) {
  // With an explicit cp1252 no byte-order mark is checked, and the bytes pass through as they are.
  if (const char* wide = encoding == "cp1252" ? nullptr : wide_encoding(bytes))
    throw RequestError(RequestError::Kind::kInput, path + ": the text is saved as " + std::string(wide) +
                                                       " (it begins with its byte-order mark); save it as UTF-8 or "
                                                       "Windows-1252");
  const bool bom = bytes.starts_with("\xEF\xBB\xBF");
  // In auto mode a UTF-8 byte-order mark decides on its own. Otherwise the text must be valid
  // UTF-8 with at least one multibyte character, so an ASCII-only or invalid text is read as
  // Windows-1252.
  const bool utf8 = encoding == "utf-8" || (encoding == "auto" && (bom || valid_utf8_with_multibyte(bytes)));
  if (!utf8) return {std::move(bytes), "cp1252"};
  // The three-byte mark is dropped before conversion, so it never reaches the compiler and the
  // columns of the first line start at its first real character.
  std::variant<std::string, Utf8Fault> converted = from_utf8(std::string_view(bytes).substr(bom ? 3 : 0));
  if (const Utf8Fault* fault = std::get_if<Utf8Fault>(&converted)) {
    const std::string why =
        fault->malformed ? "not valid UTF-8 (try --encoding cp1252)" : "a character outside Windows-1252";
    throw RequestError(RequestError::Kind::kInput,
                       path + ":" + std::to_string(fault->line) + ":" + std::to_string(fault->column) + ": " + why);
  }
  return {std::move(std::get<std::string>(converted)), "utf-8"};
}

std::optional<std::string> name_part(std::string_view path, std::string_view before, std::string_view ending) {
  const std::string_view name = path.substr(path.rfind('/') + 1);  // npos + 1 is 0: the whole path
  // The <= test demands a non-empty middle. With before 'AB_' and ending '-.txt', the name
  // 'AB_C-.txt' (9 bytes, more than 3 + 5) gives 'C', while 'AB_-.txt' gives none.
  if (name.size() <= before.size() + ending.size() || !name.starts_with(before) || !name.ends_with(ending))
    return std::nullopt;
  return std::string(name.substr(before.size(), name.size() - before.size() - ending.size()));
}

ScenarioNames scenario_names(const TextPaths& texts) {
  // The route the line text's file name implies is needed even when a route is given, since the
  // service text may be named after it.
  const std::optional<std::string> line_route = name_part(texts.line_path, "", kFineTestoLinea);
  ScenarioNames names{texts.route, texts.train};
  if (names.route.empty() && !line_route)
    throw RequestError(RequestError::Kind::kUsage, "cannot take the route name from '" + shown(texts.line_path) +
                                                       "': a line text is named <route>" +
                                                       std::string(kFineTestoLinea) +
                                                       "; rename the texts or pass --route and --train");
  if (names.route.empty()) names.route = *line_route;
  if (!names.train.empty()) return names;
  // The train is sought after the route given first, then after the line text's route. When the
  // route came from the line text both are the same, and the second try repeats the first.
  for (const std::optional<std::string>& route : {std::optional<std::string>(names.route), line_route}) {
    if (!route) continue;
    if (std::optional<std::string> train = name_part(texts.service_path, *route + "_", kFineTestoServizio)) {
      names.train = *train;
      return names;
    }
  }
  // Reached only when the service text's name fits neither route.
  throw RequestError(RequestError::Kind::kUsage, "cannot take the train name from '" + shown(texts.service_path) +
                                                     "': the service text of '" + shown(names.route) + "' is named " +
                                                     shown(names.route) + "_<train>" + std::string(kFineTestoServizio) +
                                                     "; rename it or pass --train");
}

std::string compiler_name(const std::string& utf8, const char* what) {
  // Separators and the names . and .. are refused before conversion, since the name becomes part
  // of a file name.
  if (utf8.find_first_of("/\\") != std::string::npos) throw name_error(utf8, what, "cannot be part of a file name");
  if (utf8 == "." || utf8 == "..") throw name_error(utf8, what, "cannot be part of a file name");
  std::string cp1252;
  // Conversion errors are reported before control characters, so a name with both is refused as
  // not convertible.
  try {
    cp1252 = utf8_a_cp1252(utf8);
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()) == "malformed UTF-8") throw name_error(utf8, what, "is not valid UTF-8");
    throw name_error(utf8, what, "has a character outside Windows-1252");
  }
  for (unsigned char c : utf8)  // U+0000-U+001F and U+007F; U+0080-U+009F have no Windows-1252 form
    if (c < 0x20 || c == 0x7F)
      throw name_error(utf8, what, "cannot be part of a file name: it holds a control character");
  return cp1252;
}

}  // namespace scenario::tools
