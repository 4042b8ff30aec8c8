// SPDX-License-Identifier: MIT
// The window edition: played by itself where the game was started with no terminal at all
// but a display there, as from a desktop menu.
#include "platform/window/window_platform.h"

#include "platform/window/window_device.h"

namespace con {
namespace {

void look(Surroundings& around) { around.display = WindowDevice::display_present(); }

bool fits(const Surroundings& around) {
  return !around.input_terminal && !around.output_terminal && around.display;
}

std::unique_ptr<Device> start(const Settings& settings, std::string& error) {
  if (!WindowDevice::display_present()) {
    error = "no hay pantalla grafica para la ventana (ni DISPLAY ni WAYLAND_DISPLAY)";
    return nullptr;
  }
  auto device = std::make_unique<WindowDevice>(!settings.sound_off);
  if (!device->start(error)) return nullptr;
  return device;
}

}  // namespace

const Platform window_platform = {
    "window", "--window",
    "juega en una ventana, con la pantalla de texto de la PC al\n"
    "pixel (F11 o Alt+Enter: pantalla completa); lo normal sin\n"
    "terminal ni en la entrada ni en la salida pero con\n"
    "pantalla grafica",
    look, fits, start};

}  // namespace con
