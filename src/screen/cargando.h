// SPDX-License-Identifier: MIT
// The opening screens: the loading bar and the flashing title.
#pragma once

void cargando();
void inicio();
