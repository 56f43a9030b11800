#pragma once
// The preference wizard without its window: the choices of the dialog and
// "Añadir", which appends the items they describe to the sample and leaves
// it normalised. The window TFormPrefAsist is a thin view over one of these.

#include <array>
#include <string>

struct TAsistentePref {
  // The kind letter of the selected button ("z", "x", "p", "a", "d", "o");
  // 0 when none is selected.
  char Tipo = 'x';
  // The hour fields as typed.
  std::string Desde = "0", Hasta;
  bool TodosDias = true;
  // Monday to Sunday.
  std::array<bool, 7> Dias{};
  bool PorNumDias = false;
  std::string NumDias = "6";
  // The sample (Windows-1252).
  std::string Muestra;

  // The defaults of a new opening: Hasta is the number of hours a day.
  TAsistentePref();

  // The three ways of choosing days exclude each other.
  void MarcarTodosDias(bool v);
  void MarcarNumDias(bool v);
  void MarcarDia(int dia, bool v);
  // Whether the day box `dia` (0 Monday) is shown for the week in use.
  static bool DiaVisible(int dia);

  // Appends the items described and normalises the sample, unless a field
  // is refused: an hour that is no number of hours of the day (0 to the
  // hours a day), a number of days outside the week, or items the sample
  // cannot hold (ten at most, in its 80 characters). The parser would take
  // them quietly otherwise: a bound past the day as the day's end, a number
  // of days past the week as every day, an item past the text not at all.
  // Refused, the sample stays as it was and the field is returned with its
  // message (Windows-1252) in `aviso`.
  enum class TCampo { Ninguno, Desde, Hasta, NumDias, Muestra };
  TCampo Anadir(std::string* aviso = nullptr);
  void Borrar() { Muestra.clear(); }
};
