/*
 * Drives the language server. run reads frames, take sorts each message, and the two dispatch
 * tables pass requests and notifications to typed handlers that decode their params with
 * params_of. Compiling happens on a worker thread: did_open, did_change and did_save queue a uri.
 * compile_loop copies that text and the texts beside it under mutex_, compiles the pair unlocked,
 * and stores the outcome for each text before publishing diagnostics. Answers read texts_ and
 * compiled_ under the same mutex, while send holds out_mutex_ so frames from both threads never
 * interleave. state_ goes from kNew to kRunning on initialize and to kShutDown on shutdown.
 */
#include "lsp/server.h"

#include <algorithm>
#include <exception>

#include "lsp/features.h"

namespace scenario::tools::lsp {
namespace {

// p.line is 0-based, as the protocol counts it.
std::string past_the_end(const Position& p) {
  return "line " + std::to_string(p.line) + " is past the end of the text";
}

template <class Params>
std::function<Json(Server&, const Json&)> typed(Json (Server::*handler)(const Params&)) {
  return [handler](Server& s, const Json& params) { return (s.*handler)(params_of<Params>(params)); };
}

template <class Params>
std::function<void(Server&, const Json&)> typed(void (Server::*handler)(const Params&)) {
  return [handler](Server& s, const Json& params) { (s.*handler)(params_of<Params>(params)); };
}

}  // namespace

const std::map<std::string_view, Server::RequestHandler> Server::kRequests = {
    {"initialize", typed(&Server::initialize)},
    {"shutdown", typed(&Server::shutdown)},
    {"textDocument/completion", typed(&Server::completion)},
    {"textDocument/hover", typed(&Server::hover)},
    {"textDocument/definition", typed(&Server::definition)},
    {"textDocument/documentSymbol", typed(&Server::document_symbol)},
};

// Any other notification (initialized, $/cancelRequest, ...) is taken and ignored.
const std::map<std::string_view, Server::NotificationHandler> Server::kNotifications = {
    {"textDocument/didOpen", typed(&Server::did_open)},
    {"textDocument/didChange", typed(&Server::did_change)},
    {"textDocument/didSave", typed(&Server::did_save)},
    {"textDocument/didClose", typed(&Server::did_close)},
};

// The worker thread starts at construction and waits on wake_ until a uri is queued or stop_ is
// set.
Server::Server(std::ostream& out) : out_(out), worker_([this] { compile_loop(); }) {}

Server::~Server() {
  {
    // stop_ is set under the mutex, so the waiting worker sees it when woken. join waits out any
    // compile in progress, since the worker checks stop_ only when it waits.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Returns 0 only for an exit that follows shutdown; an input stream that ends always gives 1.
int Server::run(std::istream& in) {
  FrameReader reader(in);
  for (;;) {
    Frame frame = reader.next();
    if (frame.kind == Frame::kEnd) return 1;
    if (frame.kind != Frame::kBody) {
      send({frame_error(frame)});
      continue;
    }
    if (!take(read_incoming(frame.body))) return state_ == State::kShutDown ? 0 : 1;
  }
}

// Errors in notifications are logged, not answered, since a notification gets no reply. A
// request's other exceptions become internal errors, so one failing handler does not stop the
// loop.
bool Server::take(const Incoming& m) {
  switch (m.kind) {
    case Incoming::kInvalid: send({m.answer}); return true;
    case Incoming::kReply: return true;
    case Incoming::kNotification:
      if (m.method == "exit") return false;
      try {
        notified(m.method, m.params);
      } catch (const ProtocolError& e) {
        log_error(m.method + ": " + e.message);
      }
      return true;
    case Incoming::kRequest: try { send({result_answer(m.id, answer(m.method, m.params))});
      } catch (const ProtocolError& e) {
        send({error_answer(m.id, e.code, e.message)});
      } catch (const std::exception& e) {
        send({error_answer(m.id, kInternalError, e.what())});
      }
      return true;
  }
  return true;
}

Json Server::answer(const std::string& method, const Json& params) {
  // initialize is let through in any state, and its handler refuses a second one; any other
  // request before it gets kServerNotInitialized.
  if (method != "initialize") {
    if (state_ == State::kNew) throw ProtocolError{kServerNotInitialized, "the server is not initialised yet"};
    if (state_ == State::kShutDown) throw ProtocolError{kInvalidRequest, "the server is shutting down"};
  }
  const auto handler = kRequests.find(method);
  if (handler == kRequests.end()) throw ProtocolError{kMethodNotFound, "the server has no method '" + method + "'"};
  return handler->second(*this, params);
}

void Server::notified(const std::string& method, const Json& params) {
  // Notifications are dropped before initialize and after shutdown.
  if (state_ != State::kRunning) return;
  const auto handler = kNotifications.find(method);
  if (handler != kNotifications.end()) handler->second(*this, params);
}

Json Server::initialize(const NoParams&) {
  if (state_ != State::kNew) throw ProtocolError{kInvalidRequest, "the server is already initialised"};
  state_ = State::kRunning;
  return initialize_result();
}

Json Server::shutdown(const NoParams&) {
  // Answers with a null result; only a later exit notification ends run, with 0.
  state_ = State::kShutDown;
  return nullptr;
}

// Works on the editor's current text, not the compiled one, so completion answers even before any
// compile has finished.
Json Server::completion(const PositionParams& p) {
  std::lock_guard lock(mutex_);
  const OpenText* t = texts_.find(p.uri);
  if (!t) throw ProtocolError{kInvalidParams, "the text " + p.uri + " is not open"};
  if (t->text.refusal) throw ProtocolError{kRequestFailed, t->text.refusal->message};
  const SourceMap map(*t->text.bytes);
  const std::optional<size_t> at = offset_of(map, *t->text.bytes, p.position);
  if (!at) throw ProtocolError{kInvalidParams, past_the_end(p.position)};
  const size_t line_start = map.start(std::min(p.position.line + 1, map.lines()));
  // `before` holds the bytes from the line's start to the cursor: character 3 gives the line's
  // first three bytes.
  const std::string_view before = std::string_view(*t->text.bytes).substr(line_start, *at - line_start);
  return to_proto(lsp::completion(role_of(t->path), before));
}

Json Server::hover(const PositionParams& p) {
  const Compiled c = compiled(p.uri, p.position);
  // Null while the text has no compile yet.
  if (!c.pair) return nullptr;
  const Analysis& a = c.pair->analysis;
  return to_proto(SourceMap(*a.text(c.text).bytes), lsp::hover(a, c.text, c.offset));
}

Json Server::definition(const PositionParams& p) {
  const Compiled c = compiled(p.uri, p.position);
  if (!c.pair) return nullptr;
  const Analysis& a = c.pair->analysis;
  const bool from_line = c.text == TestoDescrizione::kLinea;
  const std::string& other_uri = from_line ? c.pair->service_uri : c.pair->line_uri;
  // A text compiled without its other text has no uri to point into, so the answer is null.
  if (other_uri.empty()) return nullptr;
  const SourceMap other_map(*a.text(from_line ? TestoDescrizione::kServizio : TestoDescrizione::kLinea).bytes);
  return to_proto(other_map, other_uri, records_at_same_place(a, c.text, c.offset));
}

Json Server::document_symbol(const DocumentParams& p) {
  const Compiled c = compiled(p.uri, std::nullopt);
  if (!c.pair) return Json::array();
  const Analysis& a = c.pair->analysis;
  return to_proto(SourceMap(*a.text(c.text).bytes), outline(a, c.text));
}

// The position is checked against the editor's current text under the lock, then converted again
// against the compiled bytes. These can differ when the text changed after its last compile, so a
// position can pass the first check and still fail the second.
Server::Compiled Server::compiled(const std::string& uri, std::optional<Position> p) {
  Compiled c;
  {
    std::lock_guard lock(mutex_);
    const OpenText* t = texts_.find(uri);
    if (!t) throw ProtocolError{kInvalidParams, "the text " + uri + " is not open"};
    if (t->text.refusal) throw ProtocolError{kRequestFailed, t->text.refusal->message};
    if (p && !offset_of(SourceMap(*t->text.bytes), *t->text.bytes, *p))
      throw ProtocolError{kInvalidParams, past_the_end(*p)};
    auto found = compiled_.find(uri);
    if (found == compiled_.end()) return c;
    c.pair = found->second;
    // A uri that is not the pair's line uri is taken as its service text.
    c.text = c.pair->line_uri == uri ? TestoDescrizione::kLinea : TestoDescrizione::kServizio;
  }
  if (!p) return c;
  const std::string& bytes = *c.pair->analysis.text(c.text).bytes;
  const std::optional<size_t> at = offset_of(SourceMap(bytes), bytes, *p);
  if (!at) throw ProtocolError{kInvalidParams, past_the_end(*p)};
  c.offset = *at;
  return c;
}

void Server::did_open(const OpenParams& p) {
  {
    std::lock_guard lock(mutex_);
    texts_.open(p.uri, p.version, p.text);
  }
  schedule(p.uri);
}

void Server::did_change(const ChangeParams& p) {
  {
    std::lock_guard lock(mutex_);
    if (!texts_.change(p.uri, p.version, p.text))
      throw ProtocolError{kInvalidParams, "the text " + p.uri + " is not open"};
  }
  schedule(p.uri);
}

void Server::did_save(const DocumentParams& p) { schedule(p.uri); }

// Closing one text drops the compile stored for it. If its partner is still open, the partner is
// queued to compile again and the function returns at once; otherwise empty diagnostics are
// published for both uris, clearing what the editor showed.
void Server::did_close(const DocumentParams& p) {
  std::string partner;
  {
    std::lock_guard lock(mutex_);
    texts_.close(p.uri);
    auto found = compiled_.find(p.uri);
    if (found != compiled_.end()) {
      partner = found->second->line_uri == p.uri ? found->second->service_uri : found->second->line_uri;
      compiled_.erase(found);
    }
    if (!partner.empty() && texts_.find(partner)) {
      queue_.push_back(partner);
      wake_.notify_one();
      return;
    }
    if (!partner.empty()) compiled_.erase(partner);
  }
  std::vector<TextDiagnostics> cleared = {{p.uri, std::nullopt, {}}};
  if (!partner.empty()) cleared.push_back({partner, std::nullopt, {}});
  publish(cleared);
}

void Server::schedule(const std::string& uri) {
  std::lock_guard lock(mutex_);
  // A uri already waiting is not queued twice, so several quick edits lead to one compile, which
  // reads the latest text when it runs.
  if (std::find(queue_.begin(), queue_.end(), uri) == queue_.end()) queue_.push_back(uri);
  wake_.notify_one();
}

void Server::compile_loop() {
  // The lock is held except while compiling and while publishing.
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const std::string uri = queue_.front();
    queue_.pop_front();
    const OpenText* found = texts_.find(uri);
    if (!found) continue;
    // The partner file is read unlocked: a slow or stuck file holds no answer.
    const OpenText asked = *found;
    const OpenTexts beside = texts_.beside(asked);
    lock.unlock();
    const Pair pair = pair_of(beside, asked);
    PairOutcome outcome = compile_pair(pair);
    lock.lock();
    // A text of the pair changed or closed meanwhile: its own compile follows.
    const auto still = [this](const PairedText& t) {
      // A text without a version is always taken as current; any other text must still match both
      // its version and its touched mark.
      if (!t.version) return true;
      const OpenText* now = texts_.find(t.uri);
      return now && now->version == *t.version && now->touched == t.touched;
    };
    if (!still(pair.asked) || (pair.partner && !still(*pair.partner))) continue;
    // Each text of the outcome gets the same analysis, or loses its entry when the compile
    // produced none.
    for (const TextDiagnostics& d : outcome.texts) {
      if (outcome.analysis)
        compiled_[d.uri] = outcome.analysis;
      else
        compiled_.erase(d.uri);
    }
    // Publishing happens unlocked, so writing output never holds up answers; send serialises
    // writes with its own mutex.
    lock.unlock();
    publish(outcome.texts);
    lock.lock();
  }
}

// The texts of one compile are published together, in one write.
void Server::publish(const std::vector<TextDiagnostics>& texts) {
  std::vector<Json> messages;
  for (const TextDiagnostics& d : texts)
    messages.push_back(notification("textDocument/publishDiagnostics", to_proto(d)));
  send(messages);
}

void Server::log_error(const std::string& message) { send({notification("window/logMessage", log_params(message))}); }

void Server::send(const std::vector<Json>& messages) {
  // Messages are turned into text before out_mutex_ is taken, so the lock covers only the writes,
  // with one flush per batch.
  std::vector<std::string> texts;
  for (const Json& m : messages) texts.push_back(message_text(m));
  std::lock_guard lock(out_mutex_);
  for (const std::string& text : texts) write_frame(out_, text);
  out_.flush();
}

int run_lsp(std::istream& in, std::ostream& out) {
  // The server is destroyed on return, which stops and joins the worker.
  Server server(out);
  return server.run(in);
}

}  // namespace scenario::tools::lsp
