// SPDX-License-Identifier: MIT
// Where things go on the game's screens (the table of a hand, the green box of the title,
// the start menu and the final score, the loading screen, the credits), the block letters of
// the banner, and the colours.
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

// The screen's width, and the columns inside a full-width frame.
inline constexpr std::int16_t kColumnas = 80;
inline constexpr std::int16_t kInteriorMarco = kColumnas - 2;

// The frames: the table screen's over rows 1 to 40; the green box (markito), which is also
// the frame of the loading screen and of the credits, over rows 10 to 31.
inline constexpr std::int16_t kFilaArribaMesa = 1;
inline constexpr std::int16_t kFilaAbajoMesa = 40;
inline constexpr std::int16_t kFilaArribaCaja = 10;
inline constexpr std::int16_t kFilaAbajoCaja = 31;

// The column between the play areas on the left and the side panel on the right, from the
// separator under the banner down to the bottom edge; the separators of the table screen.
inline constexpr std::int16_t kDivisor = 50;
inline constexpr std::int16_t kFilaSeparadorBanner = 9;
inline constexpr std::int16_t kFilaSeparadorPanel = 14;  // the side panel's only
inline constexpr std::int16_t kFilaSeparadorPC = 24;

// BLACK JACK in block letters, five rows: the title's banner, and the table screen's, whose
// third row ends in a small k.
inline constexpr std::int16_t kFilasLetras = 5;
struct Letras {
  char fila[kFilasLetras][65];
};
inline constexpr Letras kLetrasTitulo = {{
    "BBBBB  LL     AAAAA  CCCCC  KK  KK      JJ  AAAAA  CCCCC  KK  KK",
    "BB BB  LL     AA AA  CC     KK  KK      JJ  AA AA  CC     KK  KK",
    "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKK",
    "BB BB  LL     AA AA  CC     KK KK    JJ JJ  AA AA  CC     KK KK",
    "BBBBB  LLLLL  AA AA  CCCCC  KK  KK    JJJ   AA AA  CCCCC  KK  KK",
}};
static_assert(kLetrasTitulo.fila[2][61] == 'K' && kLetrasTitulo.fila[2][62] == '\0');
inline constexpr Letras kLetrasMesa = [] {
  Letras letras = kLetrasTitulo;
  letras.fila[2][61] = 'k';
  return letras;
}();
inline constexpr std::int16_t kColumnaLetras = 9;  // both banners
inline constexpr std::int16_t kFilaLetrasMesa = 3;
inline constexpr std::int16_t kFilaLetrasTitulo = 16;

// The start menu in the green box, under the title: its choices, the prompt, the rejection.
inline constexpr std::int16_t kColumnaInicio = 20;
inline constexpr std::int16_t kFilaOpcionesInicio = 25;
inline constexpr std::int16_t kFilaEligeInicio = 27;
inline constexpr std::int16_t kColumnaRechazoInicio = 31;
inline constexpr std::int16_t kFilaRechazoInicio = 29;

// The final score line in the green box.
inline constexpr std::int16_t kColumnaPuntosFinales = 18;
inline constexpr std::int16_t kFilaPuntosFinales = 20;

// The loading screen in its frame: the heading, the bar of 25 cells with its count under it,
// the loaded notice and the key prompt.
inline constexpr std::int16_t kColumnaCargando = 32;
inline constexpr std::int16_t kFilaCargando = 13;
inline constexpr std::int16_t kColumnaBarra = 27;
inline constexpr std::int16_t kFilaBarra = 17;
inline constexpr std::int16_t kCeldasBarra = 25;
inline constexpr std::int16_t kFilaCargado = 22;
inline constexpr std::int16_t kColumnaTeclaCargado = 21;
inline constexpr std::int16_t kFilaTeclaCargado = 24;

// The credits in their frame: the lines fall from row 18 to row 30 and are wiped from
// column 26; the key prompt; the farewell figure's sweeps, from row 11 down to row 30, each
// from column 1 to column 74.
inline constexpr std::int16_t kFilaPrimeraCaida = 18;
inline constexpr std::int16_t kFilaUltimaCaida = 30;
inline constexpr std::int16_t kColumnaBorrador = 26;
inline constexpr std::int16_t kColumnaTeclaCreditos = 37;
inline constexpr std::int16_t kFilaTeclaCreditos = 30;
inline constexpr std::int16_t kFilaPrimeraFigura = 11;
inline constexpr std::int16_t kFilaUltimaFigura = 30;
inline constexpr std::int16_t kColumnaUltimaFigura = 74;

// A card's outline, 7 columns by 9 rows. On its face the rank stands inside the top-left
// corner (and, on the top card of a side, inside the bottom-right one), the suit in the
// middle; each card lies 4 columns right of the one before, over its right part.
inline constexpr std::int16_t kAnchoCarta = 7;
inline constexpr std::int16_t kAltoCarta = 9;
inline constexpr std::int16_t kRangoArriba = 1;                 // column and row in the outline
inline constexpr std::int16_t kRangoAbajoColumna = kAnchoCarta - 2;
inline constexpr std::int16_t kRangoAbajoFila = kAltoCarta - 2;
inline constexpr std::int16_t kPaloColumna = kAnchoCarta / 2;
inline constexpr std::int16_t kPaloFila = kAltoCarta / 2;
inline constexpr std::int16_t kPasoCarta = 4;

// The two play areas lie 15 rows apart: a side's title, the outlines of its cards from the
// card row down (rows 12 to 20 for the player, 27 to 35 for the PC), its total on the card row.
inline constexpr std::int16_t kColumnaTitulo = 5;
inline constexpr std::int16_t kFilaTituloJ1 = 9;
inline constexpr std::int16_t kFilaTituloPC = 24;
inline constexpr std::int16_t kFilaJ1 = 12;
inline constexpr std::int16_t kFilaPC = 27;
inline constexpr std::int16_t kColumnaPrimera = 3;  // the deal's first outline
inline constexpr std::int16_t kColumnaOtra = kColumnaPrimera + 2 * kPasoCarta;  // the third card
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
