#pragma once
// Who the live route sheet's server lets in: only requests for its own
// address (by number or as localhost), for the secret path it printed, with
// no body, and not sent by a page of another site. Everything else gets a
// refusal before the library reads any body.

#include <optional>
#include <string>
#include <string_view>

namespace scenario::tools {

// A request as far as admission looks at it: its line and the headers that
// matter (an absent header is empty).
struct RequestHead {
  std::string method;
  std::string path;
  std::string host;
  std::string origin;
  std::string fetch_site;      // Sec-Fetch-Site
  std::string content_length;  // "" or "0" when there is no body
  std::string transfer_encoding;
  std::string expect;
};

struct Refusal {
  int status;
  std::string body;
};

struct ServerAddress {
  int port;
  std::string secret;  // the first segment of every path the server answers
};

// What the page and its stream are reached by.
std::string page_path(const ServerAddress& address);
std::string stream_path(const ServerAddress& address);

// None when the request may go on to its route.
std::optional<Refusal> refusal(const RequestHead& head, const ServerAddress& address);

// The body of an error answer with `status`.
std::string status_body(int status);

}  // namespace scenario::tools
