#pragma once
// `scenario-tool lsp`: a language server for the description texts over
// standard input and output. Compiles run in memory on a thread of their
// own, so that hovers, completions and the outline are answered while one
// runs (from the last finished compile); a compile whose texts changed while
// it ran publishes nothing, the newer one does. It never writes a file.

#include <condition_variable>
#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/documents.h"
#include "lsp/messages.h"
#include "lsp/protocol.h"
#include "model/exit_status.h"

namespace scenario::tools::lsp {

class Server {
public:
  explicit Server(std::ostream& out);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Reads and answers messages until `exit` or the end of `in`. The exit
  // status: clean for an exit after shutdown, else fatal.
  StatoUscita run(std::istream& in);

  // Takes one message; false once it was `exit`.
  bool take(const Incoming& message);

private:
  enum class State { kNew, kRunning, kShutDown };

  // The method tables: each entry reads its typed parameters (protocol.h)
  // and calls the server's handler.
  using RequestHandler = std::function<Json(Server&, const Json&)>;
  using NotificationHandler = std::function<void(Server&, const Json&)>;
  static const std::map<std::string_view, RequestHandler> kRequests;
  static const std::map<std::string_view, NotificationHandler> kNotifications;

  Json answer(const std::string& method, const Json& params);
  void notified(const std::string& method, const Json& params);

  Json initialize(const NoParams&);
  Json shutdown(const NoParams&);
  Json completion(const PositionParams& p);
  Json hover(const PositionParams& p);
  Json definition(const PositionParams& p);
  Json document_symbol(const DocumentParams& p);
  void did_open(const OpenParams& p);
  void did_change(const ChangeParams& p);
  void did_save(const DocumentParams& p);
  void did_close(const DocumentParams& p);

  void send(const std::vector<Json>& messages);
  void log_error(const std::string& message);

  void schedule(const std::string& uri);
  void compile_loop();
  void publish(const std::vector<TextDiagnostics>& texts);

  // The last finished compile of the open text `uri`, which of its texts
  // that is and, with a position, its offset there; throws the protocol's
  // error for a text that is not open, that cannot be compiled, or that has
  // no line `p` (as the editor has it now, and as it was compiled).
  struct Compiled {
    std::shared_ptr<const PairAnalysis> pair;  // none before the text's first compile
    TestoDescrizione text = TestoDescrizione::kLinea;
    size_t offset = 0;
  };
  Compiled compiled(const std::string& uri, std::optional<Position> p);

  std::ostream& out_;
  std::mutex out_mutex_;
  State state_ = State::kNew;

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  OpenTexts texts_;
  std::deque<std::string> queue_;  // open texts to compile, each once
  bool stop_ = false;
  std::map<std::string, std::shared_ptr<const PairAnalysis>> compiled_;  // by the URI of each of its texts
  std::thread worker_;
};

// Runs a server on `in` and `out`; answers its exit status.
StatoUscita run_lsp(std::istream& in, std::ostream& out);

}  // namespace scenario::tools::lsp
