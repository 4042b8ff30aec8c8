// SPDX-License-Identifier: MIT
// The terminal edition: played where both ends are a terminal that can put its cursor
// anywhere.
#include "platform/terminal/terminal_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/native/standard_fds.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_type.h"

namespace con {
namespace {

void look(Surroundings& around) {
  around.input_terminal = native::is_terminal(STDIN_FILENO);
  around.output_terminal = native::is_terminal(STDOUT_FILENO);
  // False also when TERM is unset, unknown or generic, so fits() still accepts two such terminals
  // and start() then fails with the reason; "dumb" gives true and is turned down in fits().
  around.lines_only = term::shows_lines_only(std::getenv("TERM"));
}

bool fits(const Surroundings& around) {
  return around.input_terminal && around.output_terminal && !around.lines_only;
}

std::unique_ptr<Device> start(const Settings& settings, std::string& error) {
  auto device = std::make_unique<TerminalDevice>(settings.palette == Settings::Palette::Vga,
                                                 STDIN_FILENO, STDOUT_FILENO, !settings.sound_off);
  // The failed start has already undone its own steps, so destroying the device here gives nothing
  // back twice; `error` holds the reason.
  if (!device->start(error)) return nullptr;
  return device;
}

}  // namespace

// A namespace-scope const is internal by default: the header's extern declaration gives this one
// external linkage.
const Platform terminal_platform = {
    "terminal", "--terminal",
    "juega en el terminal; lo normal si la entrada y la salida\n"
    "son un terminal que puede mover el cursor",
    look, fits, start};

}  // namespace con
