// Placeholder until the credits land.
#include "screen/creditos.h"

#include "screen/console/console.h"

void creditos() { con::exit(0); }
