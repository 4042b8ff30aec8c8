// Chooses how the game is shown, from the command line and the environment, and starts it:
// the one place that knows every backend.
#pragma once

#include <memory>
#include <string>

#include "screen/console/backend.h"

namespace con {

// What the command line asked about the way the game is shown. Nothing to ask yet: the
// terminal is the only backend.
struct BackendChoice {
  bool operator==(const BackendChoice&) const = default;
};

// The backend for `choice` and the environment, started. Null, with a one-line reason in
// `error`, when it cannot start (the terminal as it was).
std::unique_ptr<Backend> start_backend(const BackendChoice& choice, std::string& error);

}  // namespace con
