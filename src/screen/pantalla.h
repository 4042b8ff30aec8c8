// SPDX-License-Identifier: MIT
// The backdrops: the green double-line box and the table screen of a hand.
#pragma once

void markito();
void pantalla();
