// SPDX-License-Identifier: MIT
// The PC speaker on SDL2 audio: a square wave at the frequency last asked for. The device
// opens in the background, so start-up never waits for a sound server; without one the
// game is silent, and says nothing about it. Needs no window: a terminal can use it too.
#pragma once

#include <signal.h>

#include <memory>
#include <string>

#include "platform/native/exit_guard.h"

namespace con {

class SdlSpeaker {
 public:
  static constexpr int kSampleRate = 48000;
  // 10 ms: a tone starts at once, and tone changes fall on whole 10 ms steps of the stream
  // (each buffer holds one frequency).
  static constexpr int kBufferSamples = 480;

  SdlSpeaker();
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts opening the device in a thread of its own; once: a later call, or one after
  // stop(), does nothing. Until it is called nothing of SDL's audio is touched (no device
  // held, no sound server asked): a game started without sound never calls it. The audio
  // threads block `blocked`: the signals the device's own thread waits on, which must
  // reach it.
  void start(const sigset_t& blocked);
  // A tone of `hz` from now on; 0 is silence. An atomic store (and a wake-up for the
  // sleeping audio thread): it never waits for the device.
  void set(int hz);
  int frequency() const;
  // Closes the device. Does not wait for a device that is still opening, nor more than half
  // a second for one that no longer plays. False when the device could not be closed in that
  // time: its threads are then stuck for good, and the process is best left with _exit().
  bool stop();
  // Why the speaker could not start (its thread, or SDL's), as a line to show once the
  // screen is given back; empty when it started or found no device (which is no fault).
  std::string failure() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  bool closed_ = true;
  sigset_t blocked_{};  // as given to start(), for the thread that closes the device too
};

// The way back closes the speaker and tells the guard whether it closed in time and why it
// could not start, if it could not.
inline void close_speaker(SdlSpeaker& speaker, ExitGuard& guard) {
  const bool in_time = speaker.stop();
  guard.closed_sound(in_time, speaker.failure());
}

}  // namespace con
