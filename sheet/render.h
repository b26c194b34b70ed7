#pragma once
// The sheet on paper and as a picture: its SVG pages rendered to PDF (one
// page each) or to PNG (the pages one under the other) by librsvg, through
// Debian's rsvg-convert. The pages go to the renderer through pipes and the
// rendered bytes come back the same way: nothing is written to disk here.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

enum class SheetFormat { kSvg, kPdf, kPng };

// "svg", "pdf" or "png", in any case; nothing for another name.
std::optional<SheetFormat> sheet_format_named(std::string_view name);
// The format a file name's extension names; nothing for another extension.
std::optional<SheetFormat> sheet_format_of(std::string_view file_name);

struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A PDF with one page per document of `pages`.
std::string render_pdf(const std::vector<std::string>& pages);
// A PNG of `document`, 1,600 pixels wide.
std::string render_png(const std::string& document);

}  // namespace scenario
