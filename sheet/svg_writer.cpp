/*
 * Svg collects one page's elements in a string stream and formats them. gruppo and fine_gruppo
 * bracket groups, and each shape method appends one element with its coordinates passed through
 * numero and its texts through escape. chiudi hands back the collected elements. The static
 * documento then wraps one or more page strings into a complete SVG file, stacking the pages
 * vertically. Style strings are inserted verbatim, so callers must pass whole, well-formed
 * attributes.
 */
#include "sheet/svg_writer.h"

#include <cmath>
#include <cstdio>
#include <algorithm>

namespace scenario {

std::string Svg::documento(const std::vector<std::string>& pages, double larghezza, double altezza, double larghezza_mm,
                           double altezza_mm) {
  // n is at least 1, so an empty page list still gets a one-page size. Physical height and viewBox
  // height grow with the page count: three 297 mm pages give 891 mm.
  const double n = double(std::max<size_t>(1, pages.size()));
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << numero(larghezza_mm)
      << "mm\" height=\"" << numero(altezza_mm * n) << "mm\" viewBox=\"0 0 " << numero(larghezza) << " "
      << numero(altezza * n) << "\" font-family=\"sans-serif\">\n";
  // A single page gets a plain white background and no nested svg, so its elements sit directly in
  // the root coordinate system.
  if (pages.size() == 1) {
    out << "<rect x=\"0\" y=\"0\" width=\"" << numero(larghezza) << "\" height=\"" << numero(altezza)
        << "\" fill=\"white\"/>\n"
        << pages[0];
  } else {
    // Each page becomes a nested svg at y = k × altezza with its own viewBox, so its elements keep
    // 0-based coordinates. With an empty list nothing is written and the document has no content.
    for (size_t k = 0; k < pages.size(); ++k)
      out << "<svg class=\"page\" x=\"0\" y=\"" << numero(altezza * double(k)) << "\" width=\"" << numero(larghezza)
          << "\" height=\"" << numero(altezza) << "\" viewBox=\"0 0 " << numero(larghezza) << " " << numero(altezza)
          << "\">\n<rect x=\"0\" y=\"0\" width=\"" << numero(larghezza) << "\" height=\"" << numero(altezza)
          << "\" fill=\"white\" stroke=\"#999\"/>\n"
          << pages[k] << "</svg>\n";
  }
  out << "</svg>\n";
  return out.str();
}

std::string Svg::numero(double v) {
  // Magnitudes under 0.05 become 0, so they print as "0" rather than "-0". One decimal is kept and
  // a trailing ".0" is dropped: 12.0 gives "12", 12.34 gives "12.3", -0.04 gives "0".
  if (std::fabs(v) < 0.05) v = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::string Svg::escape(std::string_view utf8) {
  std::string out;
  // The text is handled byte by byte. UTF-8 continuation and lead bytes are 0x80 or above, so they
  // pass through unchanged, and only the four markup characters and low control bytes are
  // replaced.
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
          out += ' ';
        else
          out += c;
    }
  }
  return out;
}

void Svg::gruppo(std::string_view classe, std::string_view titolo, std::optional<int64_t> metri) {
  // The class is written unescaped and must be plain. The title is escaped because callers pass
  // scenario names such as station names.
  out_ << "<g class=\"" << classe << "\"";
  if (metri) out_ << " data-m=\"" << *metri << "\"";
  out_ << ">";
  if (!titolo.empty()) out_ << "<title>" << escape(titolo) << "</title>";
  out_ << "\n";
}

void Svg::fine_gruppo() { out_ << "</g>\n"; }

void Svg::linea(double x1, double y1, double x2, double y2, std::string_view stile) {
  out_ << "<line x1=\"" << numero(x1) << "\" y1=\"" << numero(y1) << "\" x2=\"" << numero(x2) << "\" y2=\""
       << numero(y2) << "\" " << stile << "/>\n";
}

void Svg::rettangolo(double x, double y, double w, double h, std::string_view stile) {
  out_ << "<rect x=\"" << numero(x) << "\" y=\"" << numero(y) << "\" width=\"" << numero(w) << "\" height=\""
       << numero(h) << "\" " << stile << "/>\n";
}

void Svg::cerchio(double x, double y, double r, std::string_view stile) {
  out_ << "<circle cx=\"" << numero(x) << "\" cy=\"" << numero(y) << "\" r=\"" << numero(r) << "\" " << stile << "/>\n";
}

void Svg::testo(double x, double y, std::string_view t, std::string_view stile) {
  out_ << "<text x=\"" << numero(x) << "\" y=\"" << numero(y) << "\" " << stile << ">" << escape(t) << "</text>\n";
}

void Svg::polilinea(const std::string& punti, std::string_view stile) {
  out_ << "<polyline fill=\"none\" points=\"" << punti << "\" " << stile << "/>\n";
}

void Svg::poligono(const std::string& punti, std::string_view stile) {
  out_ << "<polygon points=\"" << punti << "\" " << stile << "/>\n";
}

// This returns a copy of the stream's contents and does not clear it. A second call returns the
// same elements plus any added since.
std::string Svg::chiudi() { return out_.str(); }

}  // namespace scenario
