#pragma once
// A small helper that writes SVG elements with numbers in a fixed format and
// texts escaped for XML.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

class Svg {
public:
  // The elements of one page; a document holds one page or several.
  Svg() = default;

  // Opens a group with a class and a hover title; close it with fine_gruppo().
  // `metri`, when given, is where the object stands on the line (data-m),
  // for a page that points at it.
  void gruppo(std::string_view classe, std::string_view titolo = {}, std::optional<int64_t> metri = {});
  void fine_gruppo();
  void linea(double x1, double y1, double x2, double y2, std::string_view stile);
  void rettangolo(double x, double y, double w, double h, std::string_view stile);
  void cerchio(double x, double y, double r, std::string_view stile);
  void testo(double x, double y, std::string_view testo, std::string_view stile);
  // A polyline through "x,y x,y ..." points already formatted.
  void polilinea(const std::string& punti, std::string_view stile);
  // A filled shape through "x,y x,y ..." points already formatted.
  void poligono(const std::string& punti, std::string_view stile);
  // Elements already written out (fixed samples of the legend).
  void raw(std::string_view elements) { out_ << elements; }
  // The elements written, to put in a document.
  std::string chiudi();

  // A document of `pages` (their elements), each `larghezza` by `altezza`
  // units, one under the other; its physical size is the first page's times
  // the number of pages. One page makes a plain page.
  static std::string documento(const std::vector<std::string>& pages, double larghezza, double altezza,
                               double larghezza_mm, double altezza_mm);

  static std::string numero(double v);
  static std::string escape(std::string_view utf8);

private:
  std::ostringstream out_;
};

}  // namespace scenario
