/*
 * Bridges a reading thread and the session. The thread parses framed bodies, and Put appends each
 * one under the mutex, raises mail and wakes one waiter. Take pops a message under the same mutex
 * and clears mail once the queue is empty. The shared state sits behind a shared_ptr, so the
 * detached thread can outlive the queue.
 */
#include "debug/message_queue.h"

#include <thread>

#include "base/message_framing.h"

namespace vortan {

MessageQueue::MessageQueue() : shared_(std::make_shared<Shared>()) {}

void MessageQueue::Shared::Put(nlohmann::json message) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    messages.push_back(std::move(message));
    mail.store(true, std::memory_order_relaxed);
  }
  arrived.notify_one();
}

// A body that is not JSON is passed over, as the client would get no answer it could match.
void MessageQueue::StartReading(std::FILE* in) {
  std::thread([shared = shared_, in] {
    MessageReader reader(in);
    while (const std::optional<std::string> body = reader.Next()) {
      nlohmann::json message = nlohmann::json::parse(*body, nullptr, false);
      if (message.is_object()) shared->Put(std::move(message));
    }
    // This end-of-input request with seq 0 is queued after every real message.
    shared->Put({{"type", "request"}, {"command", kInputEndedCommand}, {"seq", 0}});
  }).detach();
}

std::optional<nlohmann::json> MessageQueue::Take(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  if (!shared_->arrived.wait_for(lock, wait, [this] { return !shared_->messages.empty(); })) return std::nullopt;
  nlohmann::json message = std::move(shared_->messages.front());
  shared_->messages.pop_front();
  shared_->mail.store(!shared_->messages.empty(), std::memory_order_relaxed);
  return message;
}

}  // namespace vortan
