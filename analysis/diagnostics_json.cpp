#include "analysis/diagnostics_json.h"

namespace scenario::tools {

nlohmann::ordered_json errors_json(const std::vector<Diagnostic>& diagnostics) {
  nlohmann::ordered_json errors = nlohmann::ordered_json::array();
  for (const Diagnostic& d : diagnostics) {
    errors.push_back({{"n", d.number},
                      {"pos", or_null(d.position)},
                      {"file", d.file},
                      {"line", or_null(d.line)},
                      {"column", or_null(d.column)},
                      {"message", d.message}});
    // Only on errors found after the first, so that a compile's first error reads as before.
    if (d.following) errors.back()["following"] = true;
  }
  return errors;
}

}  // namespace scenario::tools
