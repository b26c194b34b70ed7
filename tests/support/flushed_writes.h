#pragma once
// What a program in the same process writes to a stream, as a reader at the
// other end of a pipe would get it: the bytes of each flush. The language
// server flushes once it has written what belongs together (an answer, or
// the diagnostics of the texts of one compile), so its tests and its
// benchmark wait here for the flushes they expect, never for a time.
// Header only, without the test framework, for the tests and the benchmarks
// alike.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace scenario::test {

class FlushedWrites : public std::streambuf {
public:
  // Waits until `enough` holds for the flushes since the last take (each
  // flush's bytes, in order), or until `limit` has passed, then takes them.
  // Answers whether `enough` held.
  template <class Enough>
  bool take(Enough enough, std::vector<std::string>& taken,
            std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    std::unique_lock lock(mutex_);
    auto holds = [&] { return enough(std::as_const(flushes_)); };
    const bool held = limit ? flushed_.wait_for(lock, *limit, holds) : (flushed_.wait(lock, holds), true);
    taken = std::move(flushes_);
    flushes_.clear();
    return held;
  }

protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) pending_ += char(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, size_t(n));
    return n;
  }
  int sync() override {
    std::lock_guard lock(mutex_);
    flushes_.push_back(std::move(pending_));
    pending_.clear();
    flushed_.notify_all();
    return 0;
  }

private:
  std::string pending_;  // written by the writer, under its own lock
  std::mutex mutex_;
  std::condition_variable flushed_;
  std::vector<std::string> flushes_;
};

}  // namespace scenario::test
