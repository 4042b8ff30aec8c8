// Placeholder until the frames land.
#include "screen/pantalla.h"

#include "screen/console/console.h"

void markito() { con::textbackground(10); con::textcolor(15); }
void pantalla() { con::textbackground(10); con::textcolor(15); con::clrscr(); }
