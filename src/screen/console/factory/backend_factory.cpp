// The terminal backend, the only one so far.
#include "screen/console/factory/backend_factory.h"

#include "screen/console/terminal/terminal_backend.h"

namespace con {

std::unique_ptr<Backend> start_backend(const BackendChoice& choice, std::string& error) {
  auto terminal = std::make_unique<TerminalBackend>(choice.palette == BackendChoice::Palette::Vga);
  if (!terminal->start(error)) return nullptr;
  return terminal;
}

}  // namespace con
