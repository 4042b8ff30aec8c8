// SPDX-License-Identifier: MIT
// A console that notes how deep the stack is at every key read, so that a test can tell a
// question asked over and over runs in a loop rather than by calling itself again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "console/device.h"
#include "console/headless.h"

namespace testing_support {

class PilaVigilada final : public con::Device {
 public:
  explicit PilaVigilada(con::HeadlessBackend& inner) : inner_(inner) {}

  // Key reads seen, and the bytes between the shallowest and the deepest of them.
  std::size_t lecturas() const { return lecturas_; }
  std::size_t crecimiento() const { return lecturas_ == 0 ? 0 : alta_ - baja_; }

  void present(const con::Frame& frame) override { inner_.present(frame); }
  con::Wake wait(const con::Wait& wait) override {
    if (wait.what != con::Awaiting::Time) anotar();
    return inner_.wait(wait);
  }
  std::int64_t monotonic_ns() override { return inner_.monotonic_ns(); }
  std::int64_t calendar_seconds() override { return inner_.calendar_seconds(); }
  void tone(int hz, std::int64_t at_ns) override { inner_.tone(hz, at_ns); }
  void silence(std::int64_t at_ns) override { inner_.silence(at_ns); }
  void bell() override { inner_.bell(); }
  [[noreturn]] void leave(int status) override { inner_.leave(status); }

 private:
  // Its own frame, right under the caller's: its address tells the depth of the call.
  [[gnu::noinline]] void anotar() {
    const auto aqui = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    baja_ = lecturas_ == 0 ? aqui : std::min(baja_, aqui);
    alta_ = lecturas_ == 0 ? aqui : std::max(alta_, aqui);
    ++lecturas_;
  }

  con::HeadlessBackend& inner_;
  std::size_t lecturas_ = 0;
  std::uintptr_t baja_ = 0;
  std::uintptr_t alta_ = 0;
};

}  // namespace testing_support
