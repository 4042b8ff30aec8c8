// SPDX-License-Identifier: MIT
// A console that notes how deep the stack is at every key read, so that a test can tell a
// question asked over and over runs in a loop rather than by calling itself again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "console/headless.h"
#include "support/device_in_front.h"

namespace testing_support {

class PilaVigilada final : public DeviceInFront {
 public:
  explicit PilaVigilada(con::HeadlessDevice& inner) : DeviceInFront(inner) {}

  // Key reads seen, and the bytes between the shallowest and the deepest of them.
  std::size_t lecturas() const { return lecturas_; }
  std::size_t crecimiento() const { return lecturas_ == 0 ? 0 : alta_ - baja_; }

  void wait(const con::Wait& wait, con::Wake& wake) override {
    if (wait.what != con::Awaiting::Time) anotar();
    DeviceInFront::wait(wait, wake);
  }

 private:
  // Its own frame, right under the caller's: its address tells the depth of the call.
  [[gnu::noinline]] void anotar() {
    const auto aqui = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    baja_ = lecturas_ == 0 ? aqui : std::min(baja_, aqui);
    alta_ = lecturas_ == 0 ? aqui : std::max(alta_, aqui);
    ++lecturas_;
  }

  std::size_t lecturas_ = 0;
  std::uintptr_t baja_ = 0;
  std::uintptr_t alta_ = 0;
};

}  // namespace testing_support
