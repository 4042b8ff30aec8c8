// SPDX-License-Identifier: MIT
// The speaker's square wave played on an SDL2 audio device (audio only: no window).
#include "platform/sdl_audio/sdl_speaker.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <system_error>
#include <thread>

#include "console/tone.h"
#include "platform/native/counter.h"
#include "platform/native/library.h"
#include "platform/sdl_audio/sdl_hints.h"

namespace con {

struct SdlSpeaker::Shared {
  ToneFrequency hz;
  // The audio thread's alone: the wave, and whether the last buffer was silent already.
  SquareWave wave{kSampleRate};
  bool silent = false;

  // While the speaker is silent the audio thread sleeps in a read of this counter, so that
  // a game waiting for a key costs no CPU at all (audio drivers otherwise wake up for every
  // buffer). Not a condition variable: libfaketime, which the tests run under, wraps those.
  int wake_fd = native::counter_open();
  std::atomic<bool> closing{false};

  void wake() const { native::counter_add(wake_fd); }
  void sleep_while_silent() const {
    while (hz.get() <= 0 && !closing.load()) {
      if (wake_fd < 0) return;  // no counter: silence is then written, as without a device
      if (!native::counter_take(wake_fd)) return;
    }
  }
  ~Shared() { native::counter_close(wake_fd); }

  std::mutex mutex;  // guards what follows, between the opener and stop()
  bool stopping = false;
  bool opening = false;
  SDL_AudioDeviceID device = 0;
  std::thread opener;
  std::atomic<bool> opener_done{false};
  std::string failure;  // why the speaker could not start, if it could not
};

namespace {

// The line a speaker that cannot start leaves after the game.
constexpr const char* kCannotStart = "sin sonido: no se puede iniciar el altavoz: ";

void SDLCALL fill(void* user, Uint8* stream, int bytes) {
  auto& shared = *static_cast<SdlSpeaker::Shared*>(user);
  const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                    static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  int hz = shared.hz.get();
  if (hz <= 0 && shared.silent) {
    // One silent buffer has gone out: the device may run dry until the next tone.
    shared.sleep_while_silent();
    hz = shared.hz.get();
  }
  shared.silent = hz <= 0;
  shared.wave.fill(hz, out);
}

// SDL as a whole goes only when nothing else of it is in use: a window may share it, and
// SDL_Quit would close that too.
void quit_audio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// ALSA writes its complaints straight to standard error, eight lines of them where there is
// no sound card ("cannot find card '0'"); a game without sound is silent, also there. Its
// handler is set in the library SDL loads (the same one, whether SDL links or opens it),
// which stays loaded with it; no ALSA, nothing to silence.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto* set = reinterpret_cast<int (*)(Handler)>(
          native::library_symbol("libasound.so.2", "snd_lib_error_set_handler")))
    set(ignore_alsa_error);
}

void open_device(const std::shared_ptr<SdlSpeaker::Shared>& shared) {
  silence_alsa();
  set_sdl_hints();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;

  SDL_AudioSpec want{};
  want.freq = SdlSpeaker::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = SdlSpeaker::kBufferSamples;
  want.callback = fill;
  want.userdata = shared.get();
  // No changes allowed: SDL converts to whatever the device plays.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);

  std::lock_guard lock(shared->mutex);
  // No device is no fault (the game is silent then, and says nothing); SDL's own audio
  // thread that cannot start, as under a small address-space limit, is one worth a line.
  if (device == 0 && std::strstr(SDL_GetError(), "thread") != nullptr)
    shared->failure = std::string(kCannotStart) + SDL_GetError();
  if (device == 0 || shared->stopping) {
    if (device != 0) SDL_CloseAudioDevice(device);
    quit_audio();
    return;
  }
  shared->device = device;
  SDL_PauseAudioDevice(device, 0);
}

}  // namespace

SdlSpeaker::SdlSpeaker() : shared_(std::make_shared<Shared>()) {}

SdlSpeaker::~SdlSpeaker() { stop(); }

void SdlSpeaker::start(const sigset_t& blocked) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->opening || shared_->stopping) return;
  shared_->opening = true;
  blocked_ = blocked;
  // The audio threads (SDL starts its own from the opener) inherit the mask: the signals
  // stay with the thread that waits on them.
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  try {
    shared_->opener = std::thread([shared = shared_] {
      open_device(shared);
      SDL_TLSCleanup();  // SDL's per-thread error buffer, which would outlive the thread
      shared->opener_done = true;
    });
  } catch (const std::system_error& e) {
    // No room for the thread's stack (an address-space limit) or no thread left: the game
    // plays without sound.
    shared_->failure = std::string(kCannotStart) + e.what();
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::string SdlSpeaker::failure() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->failure;
}

void SdlSpeaker::set(int hz) {
  if (shared_->hz.set(hz)) shared_->wake();
}

int SdlSpeaker::frequency() const { return shared_->hz.get(); }

namespace {

// The close waits for the audio thread; a device that stopped taking samples keeps that
// thread in write() for ever. So the close runs in a thread of its own, waited for this long.
constexpr int kCloseWaitMs = 500;

// Closes `device` in a detached thread; true when that was done within the wait.
bool close_in_time(SDL_AudioDeviceID device, const sigset_t& blocked) {
  const int done = native::counter_open();
  if (done < 0) return false;  // no way to bound the wait: the device is left open
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  // The descriptor is the closer's to close once it is done: the wait may give up first.
  const int mine = native::counter_share(done);
  std::thread closer;
  try {
    closer = std::thread([device, done] {
      SDL_CloseAudioDevice(device);
      quit_audio();
      SDL_TLSCleanup();
      native::counter_add(done);
      native::counter_close(done);
    });
  } catch (const std::system_error&) {  // no thread made: the closer stays empty
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!closer.joinable()) {  // no thread to close it in: the device is left open, as if stuck
    native::counter_close(done);
    native::counter_close(mine);
    return false;
  }
  closer.detach();
  if (mine < 0) return false;
  const bool closed = native::counter_within(mine, kCloseWaitMs);
  native::counter_close(mine);
  return closed;
}

}  // namespace

bool SdlSpeaker::stop() {
  std::thread opener;
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return closed_;
    shared_->stopping = true;
    shared_->hz.set(0);
    shared_->closing = true;  // a sleeping callback returns, so that the device can close
    shared_->wake();
    device = shared_->device;
    shared_->device = 0;
    opener = std::move(shared_->opener);
  }
  if (device != 0) closed_ = close_in_time(device, blocked_);
  if (!opener.joinable()) return closed_;
  // A sound server that hangs must not hold up the way out: the opener then closes the
  // device itself when it gets one, or dies with the process.
  if (shared_->opener_done)
    opener.join();
  else
    opener.detach();
  return closed_;
}

}  // namespace con
