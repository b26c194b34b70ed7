#pragma once
// Whether the display DISPLAY names answers at all, asked with a bound on
// the wait: a forwarded display that has stalled accepts a connection and
// never answers, and the toolkit would wait on it for ever.

#include <chrono>
#include <string>

namespace scenario {

enum class DisplayAnswer {
  kAnswers,  // the server answered the connection setup
  kAbsent,   // nothing listens there (or the name is not one this probe reads)
  kSilent,   // it took the connection and said nothing within the bound
};

// Opens a connection to the X server of `display` ("[host]:number[.screen]")
// and sends the setup request without credentials; any answer, even a
// refusal, means the server is there and working. The wait, name lookup
// included, is bounded by `limit`.
DisplayAnswer probe_display(const std::string& display, std::chrono::milliseconds limit);

}  // namespace scenario
