#include "serve/admission.h"

#include <array>

namespace scenario::tools {
namespace {

constexpr char kHost[] = "127.0.0.1";

bool ours(std::string_view host, const ServerAddress& a) {
  const std::string port = ":" + std::to_string(a.port);
  if (host == kHost + port || host == "localhost" + port) return true;
  // A client leaves out the port its scheme implies.
  return a.port == 80 && (host == kHost || host == "localhost");
}

// A page of another site, or of another port of this machine (the same
// site to a browser), asking on its reader's behalf. A page typed into the
// address bar sends no Origin and "none"; the page's own stream sends
// "same-origin".
bool cross_site(const RequestHead& head, const ServerAddress& a) {
  if (!head.fetch_site.empty() && head.fetch_site != "same-origin" && head.fetch_site != "none") return true;
  if (head.origin.empty()) return false;
  const std::string port = ":" + std::to_string(a.port);
  return head.origin != "http://" + std::string(kHost) + port && head.origin != "http://localhost" + port;
}

bool has_body(const RequestHead& head) {
  return !head.transfer_encoding.empty() || !head.expect.empty() ||
         (!head.content_length.empty() && head.content_length != "0");
}

// Compared in a time that does not tell how much of the secret was right.
bool same_secret(std::string_view given, std::string_view secret) {
  unsigned char differs = given.size() == secret.size() ? 0 : 1;
  for (size_t i = 0; i < secret.size(); ++i) differs |= (i < given.size() ? given[i] : 0) ^ secret[i];
  return differs == 0;
}

}  // namespace

std::string page_path(const ServerAddress& a) { return "/" + a.secret + "/"; }
std::string stream_path(const ServerAddress& a) { return "/" + a.secret + "/events"; }

std::optional<Refusal> refusal(const RequestHead& head, const ServerAddress& a) {
  if (!ours(head.host, a))
    return Refusal{403, "Forbidden: this server answers only requests to " + std::string(kHost) + ":" +
                            std::to_string(a.port) + "\n"};
  if (head.method != "GET" && head.method != "HEAD") return Refusal{405, status_body(405)};
  if (cross_site(head, a)) return Refusal{403, "Forbidden: requests sent by pages of other sites are refused\n"};
  if (has_body(head)) return Refusal{413, status_body(413)};
  const std::string_view path = head.path;
  const size_t end = path.find('/', 1);
  if (!path.starts_with('/') || end == std::string_view::npos || !same_secret(path.substr(1, end - 1), a.secret))
    return Refusal{404, status_body(404)};
  return std::nullopt;
}

std::string status_body(int status) {
  struct Row {
    int status;
    const char* body;
  };
  static constexpr std::array kRows = {
      Row{400, "Bad request\n"},
      Row{403, "Forbidden\n"},
      Row{404, "Not found\n"},
      Row{405, "Method not allowed: this server only shows the page (GET or HEAD)\n"},
      Row{413, "Request too large: this server takes no request bodies\n"},
      Row{414, "Request address too long\n"},
      Row{431, "Request headers too large\n"},
      Row{503, "Too many open pages: close one and reload\n"},
  };
  for (const Row& row : kRows)
    if (row.status == status) return row.body;
  return "Error " + std::to_string(status) + "\n";
}

}  // namespace scenario::tools
