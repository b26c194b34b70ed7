#pragma once
// The HTTP server with its connections bounded: each connection carries one
// request, which must arrive whole within a deadline and stay under a size
// cap; a client that stops reading is dropped once its socket's buffer has
// stayed full for the write stall; a stop ends every connection at once,
// whatever it waits for.

#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace scenario::tools {

struct ConnectionBounds {
  std::chrono::milliseconds request_deadline;  // from the accept to the request's last byte
  std::chrono::milliseconds idle;              // the longest silence while a request is read
  std::chrono::milliseconds write_stall;       // the longest a client may leave a write waiting
  size_t request_bytes;                        // the most a request (line and headers) may hold
};

class BoundedServer : public httplib::Server {
public:
  explicit BoundedServer(const ConnectionBounds& bounds);
  ~BoundedServer() override;
  // Ends every connection's wait, then stops the server.
  void stop_all();

private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionBounds bounds_;
  int stopping_ = -1;  // an eventfd, readable once stop_all was called
};

// The open event streams, capped in all and per client (by its address): a
// slot while one is held.
class StreamSlots {
public:
  StreamSlots(int most, int most_per_client);
  // A slot for a stream of `client`, or none when all are taken or the
  // client holds its share; the slot is given back when the last copy of
  // the pointer goes.
  std::shared_ptr<void> take(const std::string& client);

private:
  struct Counts {
    std::mutex mutex;
    int open = 0;
    std::map<std::string, int> by_client;
  };
  const int most_;
  const int most_per_client_;
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

}  // namespace scenario::tools
