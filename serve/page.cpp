/*
 * Builds the live page and the JSON updates of its stream from a LiveView. live_page escapes each
 * text value, renders the sheet and the entry list, and fills the built-in template's {{name}}
 * slots in one pass. live_update sends the same parts for the script to put in place, with the
 * axis as a JSON object rather than attributes. content_security_policy names the nonce that the
 * page's style and script carry.
 */
#include "serve/page.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

#include "model/numbers.h"
#include "serve/page_files.h"
#include "sheet/svg_writer.h"

namespace scenario::tools {
namespace {

std::string escaped(std::string_view text) { return Svg::escape(text); }

// Just the file name when the entry has no line; otherwise "file:line:column". The column is read
// whenever the line is set.
std::string place_of(const LiveEntry& e) {
  std::string place = e.file;
  if (e.line) place += ":" + std::to_string(*e.line) + ":" + std::to_string(*e.column);
  return place;
}

std::string entry_html(const LiveEntry& e) {
  // data-key joins place and headline, for example "a.txt:3:7 speed too high". data-m is added
  // only when the entry has a position in metres, which the script needs to point at the sheet.
  std::string li = "<li class=\"" + std::string(e.error ? "error" : "warning") + "\" data-key=\"" +
                   escaped(place_of(e) + " " + e.headline) + "\"";
  if (e.metres) li += " data-m=\"" + std::to_string(*e.metres) + "\"";
  li += "><span class=\"where\">" + escaped(place_of(e)) + "</span>: <span class=\"what\">" + escaped(e.headline) +
        "</span>";
  if (e.line) li += "<pre>" + escaped(e.source_line) + "\n" + escaped(e.caret) + "</pre>";
  return li + "</li>\n";
}

std::string list_html(const LiveView& view) {
  // An empty list shows a single "none" item instead of an empty list.
  if (view.entries.empty()) return "<li class=\"none\">No errors or warnings.</li>\n";
  std::string html;
  for (const LiveEntry& e : view.entries) html += entry_html(e);
  return html;
}

std::string sheet_html(const LiveView& view) {
  // The sheet is markup and goes in as it is; only an empty sheet is replaced by a short note.
  return view.sheet.empty() ? "<p>No route sheet: nothing has compiled yet.</p>" : view.sheet;
}

// The page's script marks the objects within one cell of an entry's place.
const std::string kCell = std::to_string(kMetriCella);

// The leading space lets the attributes follow a tag name directly. kCell goes in with them, so
// the script knows the cell size to match.
std::string axis_attributes(const AsseFoglio& axis) {
  return " data-cell=\"" + kCell + "\" data-x0=\"" + Svg::numero(axis.x0) + "\" data-x1=\"" + Svg::numero(axis.x1) +
         "\" data-length=\"" + Svg::numero(axis.lunghezza) + "\" data-y0=\"" + Svg::numero(axis.y0) + "\" data-y1=\"" +
         Svg::numero(axis.y1) + "\"";
}

// The template with each {{name}} replaced by its value, in one pass: a
// value is never read for names itself.
std::string filled(std::string_view page, std::span<const std::pair<std::string_view, std::string_view>> values) {
  // The output is never rescanned: with x set to "{{y}}", "a{{x}}b" becomes "a{{y}}b". When no
  // "{{" is left, substr takes the rest of the page.
  std::string out;
  for (size_t at = 0;;) {
    const size_t open = page.find("{{", at);
    out += page.substr(at, open - at);
    if (open == std::string_view::npos) return out;
    const size_t close = page.find("}}", open);
    const std::string_view name = page.substr(open + 2, close - open - 2);
    const auto value = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
    // An unclosed "{{" or a name missing from values throws, so a mismatch between the template
    // and this list is not silently left in the page.
    if (close == std::string_view::npos || value == values.end())
      throw std::logic_error("the page template names no value '" + std::string(name) + "'");
    out += value->second;
    at = close + 2;
  }
}

}  // namespace

std::string content_security_policy(std::string_view nonce) {
  const std::string n(nonce);
  return "default-src 'none'; script-src 'nonce-" + n + "'; style-src 'nonce-" + n +
         "'; connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::string live_page(const LiveTexts& texts, const LiveView& view, std::string_view nonce) {
  const std::string n = escaped(nonce);
  const std::string line = escaped(texts.line_path);
  const std::string version = std::to_string(view.version);
  const std::string service = escaped(texts.service_path);
  // The scenario by its route and train, as the sheet titles it.
  const std::string scenario =
      texts.route.empty() ? line : escaped(texts.route) + " \xE2\x80\x94 " + escaped(texts.train);
  const std::string summary = escaped(view.summary);
  const std::string notice = escaped(view.notice);
  const std::string partial = escaped(view.partial);
  const std::string axis = axis_attributes(view.axis);
  const std::string sheet = sheet_html(view);
  const std::string list = list_html(view);
  const std::pair<std::string_view, std::string_view> values[] = {
      {"nonce", n},
      {"line", line},
      {"service", service},
      {"scenario", scenario},
      {"version", version},
      {"summary", summary},
      {"notice", notice},
      {"partial", partial},
      {"axis", axis},
      {"sheet", sheet},
      {"diagnostics", list},
      {"style", page_files::kStyle},
      {"script", page_files::kScript},
  };
  return filled(page_files::kTemplate, values);
}

std::string live_update(const LiveView& view) {
  const AsseFoglio& a = view.axis;
  const nlohmann::json update = {{"version", view.version},
                                 {"summary", view.summary},
                                 {"notice", view.notice},
                                 {"partial", view.partial},
                                 {"sheet", sheet_html(view)},
                                 {"axis",
                                  {{"cell", kCell},
                                   {"x0", Svg::numero(a.x0)},
                                   {"x1", Svg::numero(a.x1)},
                                   {"length", Svg::numero(a.lunghezza)},
                                   {"y0", Svg::numero(a.y0)},
                                   {"y1", Svg::numero(a.y1)}}},
                                 {"diagnostics", list_html(view)}};
  // dump(-1) writes the object on one line with no indentation. replace swaps invalid UTF-8 for
  // U+FFFD instead of throwing.
  return update.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace scenario::tools
