// SPDX-License-Identifier: MIT
// The SDL side of the window: the picture goes into the window's own surface (no renderer,
// so no GPU context to start and nothing to compile), and only the rectangle that changed
// is sent to the display: a cursor's blink costs a few hundred pixels.
#include "platform/window/picture.h"

#include <algorithm>
#include <cstring>

#include "console/escaped.h"
#include "console/raster.h"
#include "platform/window/display.h"
#include "platform/window/icon.h"

namespace con::window {

namespace {

constexpr std::size_t kPitch = std::size_t{raster::kWidth} * raster::kBytesPerPixel;

}  // namespace

Picture::~Picture() { close(); }

bool Picture::open(const char* title, std::string& error) {
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kOpenWidth,
                             kOpenHeight, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = "no se puede abrir la ventana: " + escaped(SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, raster::kWidth / 4, raster::kHeight / 4);
  // The desktop's icon, for the desktops that do not find it through the desktop entry
  // (_NET_WM_ICON on X). SDL copies the pixels.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<std::uint8_t*>(kIconRgba), kIconSide, kIconSide, 32, kIconSide * 4,
          SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  frame_.assign(raster::kFrameBytes, 0);
  painted_ = false;
  return true;
}

void Picture::set_title(const char* title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

void Picture::close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
}

// The window's surface at its present size, cleared to black and holding the kept frame.
bool Picture::fit() {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return false;
  box_ = letterbox(surface_->w, surface_->h);
  scaler_.resize(box_.w, box_.h);
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  painted_ = true;
  paint(raster::kWholeFrame);
  SDL_UpdateWindowSurface(window_);
  return true;
}

// Scales the source rectangle `source` of the kept frame into the surface and sends it.
void Picture::paint(Box source) {
  const Box part = scaler_.shown_from(source);
  if (part.w <= 0 || part.h <= 0) return;
  const std::size_t pitch = static_cast<std::size_t>(part.w) * 4;
  scratch_.resize(pitch * static_cast<std::size_t>(part.h));
  scaler_.scale(frame_, part, scratch_.data(), pitch);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  auto* target = static_cast<std::uint8_t*>(surface_->pixels) +
                 static_cast<std::size_t>(box_.y + part.y) * static_cast<std::size_t>(surface_->pitch) +
                 static_cast<std::size_t>(box_.x + part.x) * surface_->format->BytesPerPixel;
  SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGBA32, scratch_.data(), static_cast<int>(pitch),
                    surface_->format->format, target, surface_->pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  const SDL_Rect rect{box_.x + part.x, box_.y + part.y, part.w, part.h};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void Picture::show(std::span<const std::uint8_t> frame, std::optional<Box> changed) {
  if (window_ == nullptr || frame.size() < raster::kFrameBytes) return;
  const Box part = !painted_ ? raster::kWholeFrame : changed ? *changed : raster::changed_area(frame_, frame);
  if (part.w <= 0 || part.h <= 0) return;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::size_t at = kPitch * static_cast<std::size_t>(y) + std::size_t{4} * static_cast<std::size_t>(part.x);
    std::memcpy(frame_.data() + at, frame.data() + at, std::size_t{4} * static_cast<std::size_t>(part.w));
  }
  if (!painted_ || surface_ == nullptr) {
    fit();
    return;
  }
  paint(part);
}

void Picture::repaint() {
  if (window_ == nullptr || !painted_) return;
  if (surface_ == nullptr) {
    fit();
    return;
  }
  SDL_UpdateWindowSurface(window_);
}

void Picture::refit() {
  if (window_ == nullptr || !painted_) return;
  fit();
}

void Picture::toggle_fullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // Asked where nobody grants it, SDL waits a tenth of a second for an answer that never
  // comes and then takes the screen's size for the window's: window and picture stay.
  if (!full && !grants_fullscreen(window_)) return;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  refit();
}

}  // namespace con::window
