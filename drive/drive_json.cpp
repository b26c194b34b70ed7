/*
 * Writes the drive report as JSON, one element a line, with figures rounded to a tenth and station
 * names turned from Windows-1252 into UTF-8.
 */
#include <cmath>
#include <nlohmann/json.hpp>

#include "drive/drive.h"
#include "model/cp1252.h"

namespace scenario::drive {
namespace {

using json = nlohmann::ordered_json;

// Positions and speeds to 0.1, times to 0.1 s: finer figures would only
// show the step.
double tenth(double x) { return std::round(x * 10) / 10; }

json station_json(const StationTime& s) {
  json j;
  j["name"] = cp1252_a_utf8(s.name);
  j["position"] = tenth(s.position);
  // A station without a scheduled time writes null.
  j["scheduled"] = s.scheduled ? json(*s.scheduled) : json(nullptr);
  j["earliest"] = tenth(s.earliest);
  return j;
}

json finding_json(const Finding& f, const std::function<FindingPlace(const Finding&)>& locate) {
  // Without `locate`, or when it gives an empty file, both the file and the line are null.
  const FindingPlace place = locate ? locate(f) : FindingPlace{};
  json j;
  j["check"] = check_name(f.check);
  j["file"] = place.file.empty() ? json(nullptr) : json(place.file);
  j["line"] = place.file.empty() ? json(nullptr) : json(place.line);
  j["message"] = f.message;
  return j;
}

json sample_json(const Sample& s) {
  json j;
  j["position"] = tenth(s.position);
  j["time"] = tenth(s.time);
  j["speed"] = tenth(s.speed_kmh);
  j["permitted"] = tenth(s.permitted_kmh);
  return j;
}

// One element a line, so that two reports compare line by line.
template <typename T, typename ToJson>
std::string list(const char* key, const std::vector<T>& items, ToJson to_json) {
  std::string out = "\"" + std::string(key) + "\": [";
  // An element is written as a newline and two spaces after the opening bracket, and after a comma
  // following any element before it. An empty list stays "[]".
  for (size_t k = 0; k < items.size(); ++k) out += (k ? ",\n  " : "\n  ") + to_json(items[k]).dump();
  return out + (items.empty() ? "]" : "\n ]");
}

}  // namespace

std::string drive_json(const DriveReport& report, const std::function<FindingPlace(const Finding&)>& locate) {
  // The lists join with a comma, a newline and a space, and the object ends with a newline.
  return "{" + list("stations", report.stations, station_json) + ",\n " +
         list("findings", report.findings, [&](const Finding& f) { return finding_json(f, locate); }) + ",\n " +
         list("samples", report.samples, sample_json) + "}\n";
}

}  // namespace scenario::drive
