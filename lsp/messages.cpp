/*
 * Turns the input byte stream into frames, and frame bodies into sorted messages; it also builds
 * the JSON-RPC objects that go back out. FrameReader::next pulls header lines a byte at a time,
 * checks them for one consistent Content-Length, then reads the body in chunks. A header block it
 * cannot use, or a body that is too large, comes back as a frame kind rather than a failure, so
 * the caller can answer and go on. read_incoming checks how deep the body nests before parsing it.
 * It then checks the JSON-RPC shape in a fixed order, so that an error answer carries the id
 * whenever one could be read.
 */
#include "lsp/messages.h"

#include <algorithm>
#include <cctype>

namespace scenario::tools::lsp {
namespace {

// Case-insensitive match of ASCII header names, so "content-length" matches too. The sizes are
// compared first, so std::equal never reads past the end of b, and the cast to unsigned char keeps
// tolower defined for bytes above 127.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Strips only spaces and tabs, so "  12 \t" becomes "12"; an all-blank view comes back empty, and
// length_value then refuses it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A Content-Length value: decimal digits only, at most 18 of them.
bool length_value(std::string_view text, size_t& length) {
  // With at most 18 digits the value stays below 10^18, which a 64-bit size_t holds, so length *
  // 10 + digit cannot overflow. An empty value such as "Content-Length:" is refused here.
  if (text.empty() || text.size() > 18) return false;
  length = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    length = length * 10 + size_t(c - '0');
  }
  return true;
}

// Reads `n` bytes into `body` (none kept when `body` is null), a chunk at a
// time so that a length the stream does not hold costs no memory up front.
bool read_exactly(std::istream& in, size_t n, std::string* body) {
  // The scratch buffer never grows past 1 MiB, and `body` grows only by the bytes that actually
  // arrived, so a huge declared length that is never sent costs little.
  constexpr size_t kChunk = size_t(1) << 20;
  std::string chunk;
  while (n > 0) {
    chunk.resize(std::min(n, kChunk));
    in.read(chunk.data(), std::streamsize(chunk.size()));
    const size_t got = size_t(in.gcount());
    if (body) body->append(chunk, 0, got);
    // A short read means the stream ended inside the body. The bytes that did arrive are still
    // appended, but false tells the caller to treat the stream as ended.
    if (got < chunk.size()) return false;
    n -= got;
  }
  return true;
}

// Strings and integers are taken as ids; a float, a bool, an object or an array is not, and
// read_incoming handles a null id on its own.
bool valid_id(const Json& id) { return id.is_string() || id.is_number_integer() || id.is_number_unsigned(); }

}  // namespace

// Reads straight from the streambuf with sbumpc, so nothing past the '\n' is taken and the body
// starts right after the blank line. Past kLongestHeaderLine the bytes are dropped but still
// consumed, so the next line starts in the right place. At end of stream a partial line still
// counts as a line; the call after that finds the line empty and returns false.
bool FrameReader::header_line(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  std::streambuf* buffer = in_.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') break;
    if (line.size() < kLongestHeaderLine)
      line += char(c);
    else
      too_long = true;
  }
  // Both CR LF and a bare LF end a line: "Content-Length: 5\r" loses its CR here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

Frame FrameReader::next() {
  for (;;) {
    std::string line;
    bool too_long = false;
    bool any_line = false;
    bool bad = false;
    bool have_length = false;
    size_t length = 0;
    bool closed = false;  // by its blank line
    std::string problem;
    // The header block, up to its blank line.
    while (header_line(line, too_long)) {
      if (line.empty() && !too_long) {
        closed = true;
        break;
      }
      any_line = true;
      const size_t colon = line.find(':');
      // A malformed line marks the block bad, but the loop still reads on to the blank line, so
      // the reader stops at the end of the block.
      if (too_long || colon == std::string::npos) {
        bad = true;
        problem = "a header line is not 'Name: value'";
        continue;
      }
      // Headers other than Content-Length, such as Content-Type, are passed over unchecked.
      if (!same_name(trimmed(std::string_view(line).substr(0, colon)), "Content-Length")) continue;
      size_t value = 0;
      // A repeated Content-Length is taken only with the same value: "5" then "5" passes, while
      // "5" then "6" marks the block bad.
      if (!length_value(trimmed(std::string_view(line).substr(colon + 1)), value) || (have_length && value != length)) {
        bad = true;
        problem = "the Content-Length header is not one decimal number";
        continue;
      }
      have_length = true;
      length = value;
    }
    // The stream ended before a blank line closed the block, so even a half-read header counts as
    // the end.
    if (!closed) return {Frame::kEnd, {}, {}};
    if (!any_line) continue;  // a blank line between messages
    if (bad || !have_length) return {Frame::kBadHeader, {}, bad ? problem : "the header has no Content-Length"};
    // An oversized body is still read and thrown away, so the stream stays lined up at the next
    // header. For example, with largest_ 100 and a length of 150, all 150 bytes are skipped before
    // kTooLarge is returned.
    if (length > largest_) {
      if (!read_exactly(in_, length, nullptr)) return {Frame::kEnd, {}, {}};
      return {Frame::kTooLarge,
              {},
              "a message of " + std::to_string(length) + " bytes is larger than the " + std::to_string(largest_) +
                  " bytes the server reads"};
    }
    Frame frame{Frame::kBody, {}, {}};
    if (!read_exactly(in_, length, &frame.body)) return {Frame::kEnd, {}, {}};
    return frame;
  }
}

void write_frame(std::ostream& out, std::string_view body) {
  // Only Content-Length is written, counted in bytes of the body, which is what next expects to
  // read.
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
}

namespace {

// Whether the arrays and objects of a JSON text nest deeper than `most`:
// the protocol's messages go a few levels deep, and a parsed level costs
// many times the two bytes that open and close it.
bool nests_deeper(std::string_view body, size_t most) {
  // Tracks whether the scan is inside a string, so the brackets in "a[b" and escaped quotes do not
  // count. A closer at depth 0 is ignored rather than made negative. With a `most` of 64, the 65th
  // nested opener returns true at once.
  size_t depth = 0;
  bool in_string = false, escaped = false;
  for (char c : body) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > most) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Incoming read_incoming(std::string_view body) {
  Incoming m;
  // The depth is checked before parsing, so a body nested past the limit is refused without ever
  // being parsed.
  if (nests_deeper(body, kDeepestNesting)) {
    m.answer =
        error_answer(nullptr, kInvalidRequest,
                     "the message nests arrays and objects deeper than " + std::to_string(kDeepestNesting) + " levels");
    return m;
  }
  // With no callback and exceptions off, malformed JSON gives a discarded value instead of a
  // throw.
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    m.answer = error_answer(nullptr, kParseError, "the message is not JSON");
    return m;
  }
  if (!j.is_object()) {
    m.answer = error_answer(nullptr, kInvalidRequest, "a message must be a JSON object");
    return m;
  }
  const auto id = j.find("id");
  const bool has_id = id != j.end();
  // The id is read before the version check, so that even the version error can carry the
  // request's id.
  if (has_id && valid_id(*id)) m.id = *id;
  const auto version = j.find("jsonrpc");
  if (version == j.end() || *version != "2.0") {
    m.answer = error_answer(m.id, kInvalidRequest, "the message is not JSON-RPC 2.0");
    return m;
  }
  // An id that is present but is neither a string, an integer nor null (1.5 or {}) cannot be
  // echoed, so it is answered with a null id.
  if (has_id && !valid_id(*id) && !id->is_null()) {
    m.answer = error_answer(nullptr, kInvalidRequest, "an id must be a number or a string");
    return m;
  }
  const auto method = j.find("method");
  if (method == j.end()) {
    // Without a method, a message counts as a reply only if it has an id and a result or an error;
    // replies are never answered.
    if (has_id && (j.contains("result") || j.contains("error"))) {
      m.kind = Incoming::kReply;
      return m;
    }
    m.answer = error_answer(m.id, kInvalidRequest, "the message has no method");
    return m;
  }
  if (!method->is_string()) {
    m.answer = error_answer(m.id, kInvalidRequest, "the method must be a string");
    return m;
  }
  m.method = method->get<std::string>();
  // A null params is taken as none: some clients send it for a request without parameters.
  const auto params = j.find("params");
  if (params != j.end() && !params->is_null()) {
    if (!params->is_object() && !params->is_array()) {
      m.answer = error_answer(m.id, kInvalidRequest, "params must be an object or an array");
      return m;
    }
    m.params = std::move(*params);
  }
  m.kind = has_id && valid_id(*id) ? Incoming::kRequest : Incoming::kNotification;
  // A message with a method and a null id is refused. Its method and params are already filled in,
  // but kind stays kInvalid, so only the answer is used.
  if (has_id && id->is_null()) {
    m.kind = Incoming::kInvalid;
    m.answer = error_answer(nullptr, kInvalidRequest, "a request's id must not be null");
  }
  return m;
}

Json result_answer(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json error_answer(const Json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification(const std::string& method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// kTooLarge maps to invalid request and every other kind to parse error; the id is null because no
// body was read.
Json frame_error(const Frame& frame) {
  return error_answer(nullptr, frame.kind == Frame::kTooLarge ? kInvalidRequest : kParseError, frame.problem);
}

// An indent of -1 gives compact one-line text; passing false leaves non-ASCII characters
// unescaped.
std::string message_text(const Json& message) { return message.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace scenario::tools::lsp
