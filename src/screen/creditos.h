// SPDX-License-Identifier: MIT
// The closing screen: the falling credits and the farewell sweep, then the end.
#pragma once

[[noreturn]] void creditos();
