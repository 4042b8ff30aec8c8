// Placeholder until the loading and title screens land.
#include "screen/cargando.h"

#include "screen/console/console.h"
#include "screen/pantalla.h"

void cargando() { con::getch(); }
void inicio() { con::textbackground(0); con::clrscr(); markito(); }
