#pragma once
// Text conversion and the small string functions the whole program shares.
// Model texts are Windows-1252 bytes; interface strings are UTF-16.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Texto.h"

// Interface string -> 8-bit field of `tam` bytes: code units below 256 are
// stored as that byte, others as "?", a surrogate pair as one "?". At most
// tam - 1 characters; always terminated.
char* UnicodeAChar(char* destino, std::size_t tam, std::u16string_view origen);
template <std::size_t N>
inline char* UnicodeAChar(char (&destino)[N], std::u16string_view origen) {
  return UnicodeAChar(destino, N, origen);
}
// The same with the character limit given as a size n (n - 1 characters).
inline char* UnicodeACharN(char* destino, std::u16string_view origen, std::size_t n) {
  return UnicodeAChar(destino, n, origen);
}

// Accents and symbols replaced, for file names; at most 99 characters.
std::string QuitarAcentos(std::string_view texto);
char* QuitarBlancosFinal(char* texto);
char* QuitarBlancosInicio(char* texto);
// Writes the text into a line of `tam` bytes from `columna` on, without a
// terminator; what does not fit the line is dropped.
void EscribirEnColumna(char* linea, std::size_t tam, const char* texto, int columna);
// Upper-cases in place (Windows-1252, accented letters included).
char* Mayusculas(char* texto);
// Wildcard comparison of the name lookups: "*", "*abc" (contains), "abc*"
// (begins with), or equality. 1 on match.
int CompararComodin(const char* patron, const char* nombre, int ignorarMayusculas);

// Shell sort through two callbacks: comparar(i, j) > 0 when item i must go
// after item j; intercambiar(i, j) swaps them. Equal items are not swapped.
template <class Comparar, class Intercambiar>
void OrdenarShell(int n, Comparar&& comparar, Intercambiar&& intercambiar) {
  for (int salto = n / 2; salto > 0; salto /= 2) {
    for (int i = 1; i <= n - salto; ++i) {
      for (int c = i; c > 0 && comparar(c - 1, c - 1 + salto) > 0; c -= salto)
        intercambiar(c - 1, c - 1 + salto);
    }
  }
}

// Default colours (Windows colour values 0x00BBGGRR), 23 of them in a ring.
extern int32_t TablaColores[23];
void InicializarColores();
int32_t ColorIndice(int32_t i);
// What a new subject name shows with, as a new row of the subject-names
// table starts: the default colour of its row number, this fill style and
// this text colour.
inline constexpr int32_t EstiloFondoNuevaAsig = 4;
inline constexpr int32_t ColorFuenteNuevaAsig = 0;
