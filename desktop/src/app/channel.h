/*
 * Hands values from several threads to one consumer through a mutex-guarded queue that both ends
 * own jointly. make_channel() creates the shared state and one end of each kind; further senders
 * come from copying the first. Messages are appended at the back and taken from the front, so they
 * arrive in the order they were queued. Either end may go first: a destroyed receiver marks the
 * state, and later sends return false.
 */
#pragma once
// An unbounded multi-producer, single-consumer channel: workers send without
// waiting, the UI thread takes messages without waiting.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace torvyn {

namespace channel_detail {
// The mutex guards every other field.
template <class T>
struct State {
  std::mutex mutex;
  std::deque<T> queue;
  std::size_t senders = 0;
  bool receiver_alive = true;
};
}  // namespace channel_detail

template <class T>
class ChannelSender {
 public:
  ChannelSender() = default;
  explicit ChannelSender(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) { attach(); }
  ChannelSender(const ChannelSender& other) : state_(other.state_) { attach(); }
  // The count stays as it is: the source is left without a state, so its destructor does nothing.
  ChannelSender(ChannelSender&& other) noexcept : state_(std::move(other.state_)) {}
  // Taking the argument by value means its constructor has done any counting; after the swap its
  // destructor releases the old state.
  ChannelSender& operator=(ChannelSender other) {
    std::swap(state_, other.state_);
    return *this;
  }
  ~ChannelSender() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    --state_->senders;
  }

  // False when the receiving end is gone; the message is then dropped.
  bool send(T message) const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    // Tested under the lock the receiver's destructor takes, so nothing can enter the queue after
    // it was cleared.
    if (!state_->receiver_alive) return false;
    state_->queue.push_back(std::move(message));
    return true;
  }

 private:
  void attach() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
  std::shared_ptr<channel_detail::State<T>> state_;
};

template <class T>
class ChannelReceiver {
 public:
  ChannelReceiver() = default;
  explicit ChannelReceiver(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}
  ChannelReceiver(ChannelReceiver&&) noexcept = default;
  ChannelReceiver& operator=(ChannelReceiver&&) noexcept = default;
  ~ChannelReceiver() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    // Frees undelivered messages now, not when the last sender goes.
    state_->queue.clear();
  }

  // The next message, or nothing when the channel is empty.
  std::optional<T> try_receive() {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    if (state_->queue.empty()) return std::nullopt;
    T message = std::move(state_->queue.front());
    state_->queue.pop_front();
    return message;
  }

 private:
  std::shared_ptr<channel_detail::State<T>> state_;
};

template <class T>
struct Channel {
  ChannelSender<T> sender;
  ChannelReceiver<T> receiver;
};

template <class T>
Channel<T> make_channel() {
  auto state = std::make_shared<channel_detail::State<T>>();
  return Channel<T>{ChannelSender<T>(state), ChannelReceiver<T>(state)};
}

}  // namespace torvyn
