// The square-wave generator behind sound() and nosound(), on SDL2 audio only (no window).
#include "screen/console/terminal/tone.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "screen/console/terminal/signals.h"

namespace con::term {

namespace {
constexpr Sint16 kAmplitude = 8000;  // a quarter of full scale: loud enough, not harsh
}

struct ToneGenerator::Shared {
  std::atomic<int> hz{0};
  // The audio thread's alone: where in the period the wave is, and whether the last buffer
  // was silent already.
  double phase = 0.0;
  bool silent = false;

  // While the speaker is silent the audio thread sleeps in a read of this counter, so that
  // a game waiting for a key costs no CPU at all (audio drivers otherwise wake up for every
  // buffer). Not a condition variable: libfaketime, which the tests run under, wraps those.
  int wake_fd = ::eventfd(0, EFD_CLOEXEC);
  std::atomic<bool> closing{false};

  void wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_fd, &one, sizeof one);
  }
  void sleep_while_silent() const {
    std::uint64_t count = 0;
    while (hz.load() <= 0 && !closing.load()) {
      if (wake_fd < 0) return;  // no counter: silence is then written, as without a device
      if (::read(wake_fd, &count, sizeof count) < 0 && errno != EINTR) return;
    }
  }
  ~Shared() {
    if (wake_fd >= 0) ::close(wake_fd);
  }

  std::mutex mutex;  // guards what follows, between the opener and stop()
  bool stopping = false;
  bool opening = false;
  SDL_AudioDeviceID device = 0;
  std::thread opener;
  std::atomic<bool> opener_done{false};
};

namespace {

void SDLCALL fill(void* user, Uint8* stream, int bytes) {
  auto& shared = *static_cast<ToneGenerator::Shared*>(user);
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int samples = bytes / static_cast<int>(sizeof(Sint16));
  int hz = shared.hz.load(std::memory_order_relaxed);
  if (hz <= 0 && shared.silent) {
    // One silent buffer has gone out: the device may run dry until the next tone.
    shared.sleep_while_silent();
    hz = shared.hz.load(std::memory_order_relaxed);
  }
  shared.silent = hz <= 0;
  if (hz <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  // The phase runs on across frequency changes, so a new tone starts without a click.
  const double step = static_cast<double>(hz) / ToneGenerator::kSampleRate;
  double phase = shared.phase;
  for (int i = 0; i < samples; ++i) {
    out[i] = phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
    phase += step;
    phase -= std::floor(phase);
  }
  shared.phase = phase;
}

void open_device(const std::shared_ptr<ToneGenerator::Shared>& shared) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game's own handlers stay in charge
  SDL_SetHint(SDL_HINT_APP_NAME, "blackjack");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "speaker");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;

  SDL_AudioSpec want{};
  want.freq = ToneGenerator::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = ToneGenerator::kBufferSamples;
  want.callback = fill;
  want.userdata = shared.get();
  // No changes allowed: SDL converts to whatever the device plays.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);

  std::lock_guard lock(shared->mutex);
  if (device == 0 || shared->stopping) {
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
    return;
  }
  shared->device = device;
  SDL_PauseAudioDevice(device, 0);
}

}  // namespace

ToneGenerator::ToneGenerator() : shared_(std::make_shared<Shared>()) {}

ToneGenerator::~ToneGenerator() { stop(); }

void ToneGenerator::start() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->opening || shared_->stopping) return;
  shared_->opening = true;
  // The audio threads leave the game's signals to the main thread, which waits on them.
  sigset_t handled = signals::handled_set();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &handled, &previous);
  shared_->opener = std::thread([shared = shared_] {
    open_device(shared);
    SDL_TLSCleanup();  // SDL's per-thread error buffer, which would outlive the thread
    shared->opener_done = true;
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void ToneGenerator::set(int hz) {
  if (hz <= 0) {
    shared_->hz.store(0);
    return;
  }
  if (shared_->hz.exchange(hz) <= 0) shared_->wake();
}

int ToneGenerator::frequency() const { return shared_->hz.load(std::memory_order_relaxed); }

namespace {

// The close waits for the audio thread; a device that stopped taking samples keeps that
// thread in write() for ever. So the close runs in a thread of its own, waited for this long.
constexpr int kCloseWaitMs = 500;

// Closes `device` in a detached thread; true when that was done within the wait.
bool close_in_time(SDL_AudioDeviceID device) {
  const int done = ::eventfd(0, EFD_CLOEXEC);
  if (done < 0) return false;  // no way to bound the wait: the device is left open
  sigset_t handled = signals::handled_set();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &handled, &previous);
  // The descriptor is the closer's to close once it is done: the wait may give up first.
  const int mine = ::fcntl(done, F_DUPFD_CLOEXEC, 3);
  std::thread([device, done] {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
    SDL_TLSCleanup();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(done, &one, sizeof one);
    ::close(done);
  }).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (mine < 0) return false;
  pollfd wait{mine, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&wait, 1, kCloseWaitMs)) < 0 && errno == EINTR) {
  }
  ::close(mine);
  return ready > 0;
}

}  // namespace

bool ToneGenerator::stop() {
  std::thread opener;
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return closed_;
    shared_->stopping = true;
    shared_->hz = 0;
    shared_->closing = true;  // a sleeping callback returns, so that the device can close
    shared_->wake();
    device = shared_->device;
    shared_->device = 0;
    opener = std::move(shared_->opener);
  }
  if (device != 0) closed_ = close_in_time(device);
  if (!opener.joinable()) return closed_;
  // A sound server that hangs must not hold up the way out: the opener then closes the
  // device itself when it gets one, or dies with the process.
  if (shared_->opener_done)
    opener.join();
  else
    opener.detach();
  return closed_;
}

}  // namespace con::term
