#pragma once
// Diagnostics as JSON, in the shape compile and lint print them.

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "analysis/diagnostics.h"

namespace scenario::tools {

// A value, or null when there is none.
template <typename T>
nlohmann::ordered_json or_null(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// [{n, pos, file, line, column, message}], one per diagnostic.
nlohmann::ordered_json errors_json(const std::vector<Diagnostic>& diagnostics);

}  // namespace scenario::tools
