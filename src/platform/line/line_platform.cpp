// SPDX-License-Identifier: MIT
// The line edition: asked for by a screen reader's user, and played by itself where the game
// cannot draw a screen (one end a pipe or a file, a terminal that cannot move its cursor).
#include "platform/line/line_platform.h"

#include <unistd.h>

#include "platform/line/line_device.h"
#include "platform/native/standard_fds.h"

namespace con {
namespace {

void look(Surroundings& around) {
  around.input_terminal = native::is_terminal(STDIN_FILENO);
  around.output_terminal = native::is_terminal(STDOUT_FILENO);
}

bool fits(const Surroundings& around) {
  return !around.input_terminal || !around.output_terminal || around.lines_only;
}

std::unique_ptr<Device> start(const Settings& settings, std::string& error) {
  auto device = std::make_unique<LineDevice>(!settings.sound_off);
  if (!device->start(error)) return nullptr;
  return device;
}

}  // namespace

const Platform line_platform = {
    "line", "--screen-reader",
    "juega en lineas de texto: cada mensaje y cada carta en una\n"
    "linea; cada respuesta es una linea, y Enter vale por\n"
    "cualquier tecla (una linea con solo ? repite la mesa);\n"
    "lo normal si la entrada o la salida no son un terminal o\n"
    "si el terminal no puede mover el cursor (TERM=dumb)",
    look, fits, start};

}  // namespace con
