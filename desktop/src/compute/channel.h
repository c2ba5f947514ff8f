#pragma once
// A multi-producer channel: workers send, the UI thread drains (tests may
// also wait for a message). A send after
// the receiving end is gone is dropped without a report.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace torvyn {

template <class Message>
class Channel {
  struct State {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Message> queue;
    bool receiver_alive = true;
  };

 public:
  class Sender {
   public:
    // False when the receiving end is gone; the message is then dropped.
    bool send(Message message) const {
      std::lock_guard guard(state_->lock);
      if (!state_->receiver_alive) return false;
      state_->queue.push_back(std::move(message));
      state_->arrived.notify_all();
      return true;
    }

   private:
    friend class Channel;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  class Receiver {
   public:
    Receiver(Receiver&&) = default;
    Receiver& operator=(Receiver&&) = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() {
      if (!state_) return;
      std::lock_guard guard(state_->lock);
      state_->receiver_alive = false;
      state_->queue.clear();
    }

    // The oldest waiting message, without blocking.
    std::optional<Message> try_receive() {
      std::lock_guard guard(state_->lock);
      if (state_->queue.empty()) return std::nullopt;
      Message message = std::move(state_->queue.front());
      state_->queue.pop_front();
      return message;
    }

    // The oldest message, waiting for one to arrive.
    Message receive() {
      std::unique_lock guard(state_->lock);
      state_->arrived.wait(guard, [&] { return !state_->queue.empty(); });
      Message message = std::move(state_->queue.front());
      state_->queue.pop_front();
      return message;
    }

   private:
    friend class Channel;
    explicit Receiver(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  static std::pair<Sender, Receiver> open() {
    auto state = std::make_shared<State>();
    return {Sender(state), Receiver(state)};
  }
};

}  // namespace torvyn
