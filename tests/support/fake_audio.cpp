/*
 * Stands in for a sound device by running a thread that calls the render callback every 5 ms and
 * appends each block to a shared record. A test hands Starter() to the speaker, which gets a
 * system from it and opens devices on that; the test then steers them and reads counts and samples
 * through the same Shared. Everything that may outlive the FakeAudio holds Shared by shared_ptr,
 * and the FakeAudio's destructor wakes the calls that were told not to answer.
 */
#include "support/fake_audio.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace eir::testing {

using SteadyClock = std::chrono::steady_clock;

// The answers are set before any other thread can see them and need no lock. The mutex guards
// `released`, the counts and the samples; the two flags are atomic because the device's thread and
// its callers read them without it.
struct FakeAudio::Shared {
  Answer start = Answer::kWorks;
  Answer open = Answer::kWorks;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool released = false;  // the test has gone: no more waiting
  int openings = 0;
  int closings = 0;
  std::vector<std::int16_t> samples;
  std::atomic<bool> lost{false};
  std::atomic<bool> stalled{false};

  // A call that never answers, until the test goes.
  void WaitForRelease() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return released; });
  }
  // `count` must refer to a field of this object: it is read again under the mutex at each
  // wake-up. Counts only grow, so a wait for 1 also succeeds at 2; false means the time ran out.
  bool WaitFor(const int& count, int wanted) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return count >= wanted; });
  }
};

namespace {

class FakeDevice final : public AudioDevice {
 public:
  FakeDevice(std::shared_ptr<FakeAudio::Shared> shared, RenderBlock render, void* listener)
      : shared_(std::move(shared)), thread_([this, render, listener] { Play(render, listener); }) {}
  ~FakeDevice() override {
    // Joining before counting means that once a closing is seen, that device makes no further
    // render call.
    stop_ = true;
    thread_.join();
    const std::lock_guard lock(shared_->mutex);
    ++shared_->closings;
    shared_->changed.notify_all();
  }
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  bool lost() const override { return shared_->lost; }

 private:
  void Play(RenderBlock render, void* listener) {
    std::vector<std::int16_t> block(FakeAudio::kBlockSamples);
    auto next = SteadyClock::now();
    while (!stop_) {
      // A stalled device keeps looping, so that it still notices `stop_`.
      if (!shared_->stalled) {
        // Rendered outside the lock, so a slow callback does not hold up a test reading the
        // counts.
        render(listener, block);
        const std::lock_guard lock(shared_->mutex);
        shared_->samples.insert(shared_->samples.end(), block.begin(), block.end());
      }
      // Steps from the previous due time, not from now: after a render of 2 ms the thread sleeps
      // 3, and the pace does not drift.
      next += std::chrono::milliseconds(5);
      std::this_thread::sleep_until(next);
    }
  }

  std::shared_ptr<FakeAudio::Shared> shared_;
  std::atomic<bool> stop_{false};
  // Declared last, so that `shared_` and `stop_` exist before the thread starts to use them.
  std::thread thread_;
};

class FakeSystem final : public AudioSystem {
 public:
  explicit FakeSystem(std::shared_ptr<FakeAudio::Shared> shared) : shared_(std::move(shared)) {}

  Expected<std::unique_ptr<AudioDevice>> Open(RenderBlock render, void* listener) override {
    switch (shared_->open) {
      case FakeAudio::Answer::kFails:
        return Problem{"no sound: the fake device does not open"};
      case FakeAudio::Answer::kNever:
        shared_->WaitForRelease();
        return Problem{"no sound: the test has ended"};
      case FakeAudio::Answer::kWorks:
        break;
    }
    // The device's thread runs from here, so a block may be recorded before the opening is
    // counted.
    auto device = std::make_unique<FakeDevice>(shared_, render, listener);
    const std::lock_guard lock(shared_->mutex);
    ++shared_->openings;
    shared_->changed.notify_all();
    return std::unique_ptr<AudioDevice>(std::move(device));
  }

 private:
  std::shared_ptr<FakeAudio::Shared> shared_;
};

}  // namespace

FakeAudio::FakeAudio(Answer start, Answer open) : shared_(std::make_shared<Shared>()) {
  shared_->start = start;
  shared_->open = open;
}

FakeAudio::~FakeAudio() {
  const std::lock_guard lock(shared_->mutex);
  shared_->released = true;
  shared_->changed.notify_all();
}

StartAudio FakeAudio::Starter() const {
  // Captures Shared and not `this`, so the starter still works after the FakeAudio is gone.
  return [shared = shared_]() -> Expected<std::unique_ptr<AudioSystem>> {
    switch (shared->start) {
      case Answer::kFails:
        return Problem{"no sound: the fake audio does not start"};
      case Answer::kNever:
        shared->WaitForRelease();
        return Problem{"no sound: the test has ended"};
      case Answer::kWorks:
        break;
    }
    return std::unique_ptr<AudioSystem>(std::make_unique<FakeSystem>(shared));
  };
}

void FakeAudio::Lose() {
  shared_->lost = true;
}

void FakeAudio::Stall() {
  shared_->stalled = true;
}

bool FakeAudio::WaitForOpenings(int count) const {
  return shared_->WaitFor(shared_->openings, count);
}

bool FakeAudio::WaitForClosings(int count) const {
  return shared_->WaitFor(shared_->closings, count);
}

int FakeAudio::openings() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->openings;
}

// Gives a copy, since the device's thread may go on appending.
std::vector<std::int16_t> FakeAudio::Samples() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->samples;
}

}  // namespace eir::testing
