// Who the live route sheet's server lets in, decided from a request's head.
#include "serve/admission.h"

#include <gtest/gtest.h>

#include <set>

namespace scenario::test {
namespace {

using tools::RequestHead;
using tools::ServerAddress;

// Builds a head from strings; origin, fetch site, content length and transfer encoding default to
// empty, so each case sets only the fields it tests.
RequestHead head(const std::string& method, const std::string& path, const std::string& host,
                 const std::string& origin = "", const std::string& site = "", const std::string& length = "",
                 const std::string& chunked = "") {
  RequestHead h;
  h.method = method;
  h.path = path;
  h.host = host;
  h.origin = origin;
  h.fetch_site = site;
  h.content_length = length;
  h.transfer_encoding = chunked;
  return h;
}

// Each case gives the server's port and a head; the expected status shows which check refuses it:
// 405 for a method other than GET or HEAD, 413 for a body, 404 for a path that is not exactly the
// secret page, and 403 for a wrong host, origin or fetch site.
TEST(Admission, AdmitsOnlyItsOwnAddressSecretAndSite) {
  const std::string secret(32, 'a');
  struct Case {
    const char* what;
    int port;
    RequestHead head;
    int status;  // 0: admitted
  };
  // The page is a slash, the 32-character secret and a slash; the 404 cases drop the trailing
  // slash, drop one character (a 31-character prefix) or add one.
  const std::string page = "/" + secret + "/";
  const Case cases[] = {
      {"the page", 8080, head("GET", page, "127.0.0.1:8080"), 0},
      {"the stream from the page", 8080,
       head("GET", page + "events", "localhost:8080", "http://localhost:8080", "same-origin"), 0},
      {"typed into the address bar", 8080, head("GET", page, "127.0.0.1:8080", "", "none"), 0},
      // A client leaves out the port its scheme implies, and only that one.
      {"port 80 without its port", 80, head("GET", page, "127.0.0.1"), 0},
      {"port 80 by name", 80, head("HEAD", page, "localhost"), 0},
      {"another port without its port", 8080, head("GET", page, "127.0.0.1"), 403},
      {"another name", 80, head("GET", page, "rebound.example"), 403},
      {"a POST", 8080, head("POST", page, "127.0.0.1:8080"), 405},
      {"an OPTIONS", 8080, head("OPTIONS", page, "127.0.0.1:8080"), 405},
      {"another origin", 8080, head("GET", page, "127.0.0.1:8080", "http://127.0.0.1:8081"), 403},
      {"an https origin", 8080, head("GET", page, "127.0.0.1:8080", "https://127.0.0.1:8080"), 403},
      {"same-site", 8080, head("GET", page, "127.0.0.1:8080", "", "same-site"), 403},
      {"a body by length", 8080, head("GET", page, "127.0.0.1:8080", "", "", "12"), 413},
      {"a body in chunks", 8080, head("GET", page, "127.0.0.1:8080", "", "", "", "chunked"), 413},
      {"no secret", 8080, head("GET", "/", "127.0.0.1:8080"), 404},
      {"the secret without its slash", 8080, head("GET", "/" + secret, "127.0.0.1:8080"), 404},
      {"a prefix of the secret", 8080, head("GET", "/" + secret.substr(1) + "/", "127.0.0.1:8080"), 404},
      {"the secret and more", 8080, head("GET", "/" + secret + "a/", "127.0.0.1:8080"), 404},
  };
  for (const Case& c : cases) {
    // An empty optional means the request is admitted, which the table writes as status 0.
    const std::optional<tools::Refusal> refusal = tools::refusal(c.head, ServerAddress{c.port, secret});
    EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.what;
  }
}

// The set drops duplicates, so a size of 8 for the eight statuses means no two share a body.
TEST(Admission, EachStatusHasItsOwnBody) {
  std::set<std::string> bodies;
  for (int status : {400, 403, 404, 405, 413, 414, 431, 503}) bodies.insert(tools::status_body(status));
  EXPECT_EQ(bodies.size(), 8u);
  EXPECT_EQ(tools::status_body(404), "Not found\n");
}

}  // namespace
}  // namespace scenario::test
