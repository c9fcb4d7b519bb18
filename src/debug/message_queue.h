// Messages of a debug adapter's client, read on a thread of their own so that the run can
// go on while none comes: each one is queued, and the mail flag is raised for the statement
// hook to see with one load. The end of the input queues a message of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

namespace vortan {

// What the queue holds when the client's input has ended.
inline constexpr const char* kInputEndedCommand = "(input ended)";

class MessageQueue {
 public:
  MessageQueue();
  // Starts the reading thread; it lives until the input ends (or the process does).
  void StartReading(std::FILE* in);
  // The next message, waiting up to wait for one; none when none came.
  std::optional<nlohmann::json> Take(std::chrono::milliseconds wait);
  const std::atomic<bool>& Mail() const { return shared_->mail; }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<nlohmann::json> messages;
    std::atomic<bool> mail{false};
    void Put(nlohmann::json message);
  };
  std::shared_ptr<Shared> shared_;  // the reading thread keeps it while it runs
};

}  // namespace vortan
