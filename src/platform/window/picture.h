// SPDX-License-Identifier: MIT
// The window that shows the raster: an SDL window whose surface holds the picture,
// letterboxed 4:3 in black, full screen on request. Only the part of a frame that changed
// is scaled and sent, and the last frame is kept, so that an expose or a resize is
// repainted without the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/window/scaler.h"

namespace con::window {

class Picture {
 public:
  // The size the window opens at: the raster shown 4:3.
  static constexpr int kOpenWidth = 720;
  static constexpr int kOpenHeight = 540;

  Picture() = default;
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Opens the window titled `title` (SDL video must be initialised). On failure gives a
  // one-line reason.
  bool open(const char* title, std::string& error);
  void close();
  void set_title(const char* title);

  // Shows a raster frame (raster::kFrameBytes) and keeps it. `changed`, when the caller
  // knows it, is the only part that can differ from the frame before.
  void show(std::span<const std::uint8_t> frame, std::optional<Box> changed = std::nullopt);
  // The window's contents were lost (expose): sends the kept picture again.
  void repaint();
  // The window changed size: scales the kept frame anew.
  void refit();
  void toggle_fullscreen();

 private:
  bool fit();
  void paint(Box source);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's, valid until its size changes
  bool painted_ = false;            // the surface holds the kept frame
  Box box_;
  Scaler scaler_;
  std::vector<std::uint8_t> frame_;    // the raster last shown
  std::vector<std::uint8_t> scratch_;  // a part of it scaled, before the surface's format
};

}  // namespace con::window
