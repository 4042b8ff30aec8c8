// SPDX-License-Identifier: MIT
// Where things go on the table screen of a hand, and the colours of the game's screens.
#pragma once

#include <cstdint>

// Colour numbers of the PC text screen, as textcolor and textbackground take them (a
// background keeps only the low three bits: kVerde gives green there).
inline constexpr int kNegro = 0;
inline constexpr int kAzul = 1;
inline constexpr int kVerde = 10;
inline constexpr int kRojoClaro = 12;
inline constexpr int kAmarillo = 14;
inline constexpr int kBlanco = 15;

// The column between the play areas on the left and the side panel on the right.
inline constexpr std::int16_t kDivisor = 50;

// The two play areas lie 15 rows apart: a side's title, the outlines of its cards from the
// card row down (rows 12 to 20 for the player, 27 to 35 for the PC), its total on the card row.
inline constexpr std::int16_t kColumnaTitulo = 5;
inline constexpr std::int16_t kFilaTituloJ1 = 9;
inline constexpr std::int16_t kFilaTituloPC = 24;
inline constexpr std::int16_t kFilaJ1 = 12;
inline constexpr std::int16_t kFilaPC = 27;
inline constexpr std::int16_t kColumnaPrimera = 3;  // the deal's first outline; the second 4 right
inline constexpr std::int16_t kColumnaOtra = 11;    // a side's first further card
inline constexpr std::int16_t kColumnaSuma = 30;

// The win banners, each in its side's area.
inline constexpr std::int16_t kColumnaCartel = 30;
inline constexpr std::int16_t kFilaCartelJ1 = 16;
inline constexpr std::int16_t kFilaCartelPC = 31;

// The bet box at the top of the side panel: the points, the choices, the question with the
// answer typed right after it, the rejection under them.
inline constexpr std::int16_t kColumnaPuntos = 52;
inline constexpr std::int16_t kFilaPuntos = 11;
inline constexpr std::int16_t kColumnaApuesta = 54;
inline constexpr std::int16_t kFilaOpcionesApuesta = 16;
inline constexpr std::int16_t kFilaPreguntaApuesta = 18;
inline constexpr std::int16_t kColumnaRespuestaApuesta = 76;  // right after "CUANTO DESEAS APOSTAR:"
inline constexpr std::int16_t kColumnaRechazoApuesta = 57;
inline constexpr std::int16_t kFilaRechazoApuesta = 21;

// The menus of the side panel, rows 28 to 37: the hand menu, written over by the play-again
// menu; three options, the prompt, the rejection. The no-points notice takes the same rows.
inline constexpr std::int16_t kColumnaMenu = 55;
inline constexpr std::int16_t kFilaOpcion1 = 28;
inline constexpr std::int16_t kFilaOpcion2 = 30;
inline constexpr std::int16_t kFilaOpcion3 = 32;
inline constexpr std::int16_t kFilaElige = 35;
inline constexpr std::int16_t kFilaRechazoMenu = 37;
inline constexpr std::int16_t kColumnaSinPuntos = 57;
