// SPDX-License-Identifier: MIT
// The deck list of a hand: built in order, drawn from at a random position, released.
#include "console/console.h"
#include "deck/nodo.h"

NODO* crea(std::int16_t& valor, std::int16_t& figura) {
  NODO* nvo = new NODO;
  if (nvo == nullptr) {
    con::gotoxy(5, 15);
    constexpr const char* kFallo = "Fallo en la asignacion de memoria";
    con::cout << kFallo;
    con::exit_note(kFallo);
    con::exit(0);
  }
  if (valor == 14) {
    valor = 1;
    ++figura;
  }
  nvo->val = valor;
  nvo->fig = figura;
  nvo->sig = nullptr;
  ++valor;
  return nvo;
}

void insfin(NODO*& ls, NODO* nvo) {
  if (ls == nullptr) {
    ls = nvo;
  } else {
    NODO* aux = ls;
    while (aux->sig != nullptr) aux = aux->sig;
    aux->sig = nvo;
  }
  nvo->sig = nullptr;
}

NODO* retirar(NODO*& ls, std::int16_t& valrand) {
  // Reseeded from the clock at every draw: draws within one second differ only through
  // the number of cards left.
  azar::srand(static_cast<std::uint32_t>(con::time()) & 0xFFFFu);
  const int tope = azar::rand() % valrand + 1;
  --valrand;
  NODO* aux = nullptr;
  NODO* tant = ls;
  for (int i = 1; i < tope; ++i) {
    aux = tant;
    tant = tant->sig;
  }
  NODO* tmp = tant->sig;
  if (tant == ls)
    ls = tmp;
  else if (tant->sig == nullptr)
    aux->sig = nullptr;
  else
    aux->sig = tmp;
  tant->sig = nullptr;
  return tant;
}

void libera(NODO*& ls) {
  if (ls == nullptr) return;
  while (ls->sig != nullptr) {
    NODO* tmp = ls;
    ls = ls->sig;
    tmp->sig = nullptr;
    delete tmp;
  }
  delete ls;
  ls = nullptr;
}
