// The blinking rejection of a menu answer, shared by the bet prompt and the hand menu.
#pragma once

// Three times: `mensaje` at (x, y) for 500 ms, then as many blanks for 500 ms.
void parpadeo(int x, int y, const char* mensaje);
