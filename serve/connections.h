#pragma once
// The HTTP server with its connections bounded: each connection carries one
// request, which must arrive whole within a deadline and stay under a size
// cap; a client that stops reading is dropped once its socket's buffer is
// full; a stop ends every connection at once, whatever it waits for.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>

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

// A count of open event streams, with a cap: a slot while one is held.
class StreamSlots {
public:
  explicit StreamSlots(int most) : most_(most) {}
  // A slot, or none when all are taken; the slot is given back when the
  // last copy of the pointer goes.
  std::shared_ptr<void> take();

private:
  const int most_;
  std::shared_ptr<std::atomic<int>> open_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace scenario::tools
