// SPDX-License-Identifier: MIT
// The window seen from the X server, for the window edition's tests and bench: `close`
// asks a window to close as a window manager does; `record` prints, for every change of the
// game's window, the time it arrived and the hash of the 720x400 raster it shows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/native/clock.h"
#include "console/raster.h"
#include "platform/window/scaler.h"

// Last: Xlib's macros (None among them) would clash with the console's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace {

constexpr const char* kUsage =
    "usage: window_x11 close WINDOW_ID\n"
    "       window_x11 record TITLE\n"
    "  `record` prints `NANOSECONDS HASH` (CLOCK_MONOTONIC, the raster's FNV-1a over R G B,\n"
    "  as window_frames prints it) for every frame of the window titled TITLE, shown 4:3\n"
    "  at any size, until the window goes away.\n";

int close_window(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

Window find_titled(Display* display, Window root, const char* title) {
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The raster behind a capture of the window: one window pixel for each source pixel.
std::uint64_t raster_hash(XImage* image) {
  const con::window::Box box = con::window::letterbox(image->width, image->height);
  std::vector<int> column(con::raster::kWidth, -1);
  std::vector<int> row(con::raster::kHeight, -1);
  for (int x = box.w - 1; x >= 0; --x) column[static_cast<std::size_t>(con::window::source_of(x, box.w, con::raster::kWidth))] = box.x + x;
  for (int y = box.h - 1; y >= 0; --y) row[static_cast<std::size_t>(con::window::source_of(y, box.h, con::raster::kHeight))] = box.y + y;
  std::uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < con::raster::kHeight; ++y) {
    for (int x = 0; x < con::raster::kWidth; ++x) {
      const unsigned long p = row[static_cast<std::size_t>(y)] < 0 || column[static_cast<std::size_t>(x)] < 0
                                  ? 0
                                  : XGetPixel(image, column[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(y)]);
      const std::uint8_t rgb[3] = {static_cast<std::uint8_t>((p & image->red_mask) >> 16),
                                   static_cast<std::uint8_t>((p & image->green_mask) >> 8),
                                   static_cast<std::uint8_t>(p & image->blue_mask)};
      for (std::uint8_t c : rgb) h = (h ^ c) * 1099511628211ull;
    }
  }
  return h;
}

int record(Display* display, const char* title) {
  int event_base = 0;
  int error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    std::fputs("window_x11: the X server has no DAMAGE extension\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  // Damage on the root reports every drawing on the screen, the game's window's first
  // frame included, however soon it comes.
  const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
  XSync(display, False);
  Window window = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify && window != 0 && event.xdestroywindow.window == window) return 0;
    if (event.type != event_base + XDamageNotify) continue;
    const std::int64_t now = con::native::monotonic_ns();
    XDamageSubtract(display, damage, None, None);
    if (window == 0) window = find_titled(display, root, title);
    if (window == 0) continue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    std::printf("%lld %016llx\n", static_cast<long long>(now), static_cast<unsigned long long>(raster_hash(image)));
    std::fflush(stdout);
    XDestroyImage(image);
  }
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "record") != 0)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("window_x11: cannot open the display\n", stderr);
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const int status = std::strcmp(argv[1], "close") == 0
                         ? close_window(display, std::strtoul(argv[2], nullptr, 0))
                         : record(display, argv[2]);
  XCloseDisplay(display);
  return status;
}
