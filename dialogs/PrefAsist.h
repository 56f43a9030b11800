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

  void Anadir();
  void Borrar() { Muestra.clear(); }
};
