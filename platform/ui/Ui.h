#pragma once
// The seam between the logic and whatever shows it. Model, generator,
// storage and checks call this for what a window would show; the Qt
// implementation shows widgets, the headless one records and answers from
// a script. Texts crossing the seam are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Message-box flags and button codes, with their Windows values.
enum : int {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  // The second button (No) is the default one: for a question whose Yes loses something.
  MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// What the select-classroom dialog shows (texts UTF-8).
struct DialogoAula {
  std::string aulaActual;        // labAulaActual
  std::string aulasDisponibles;  // labAulasDisp
  std::vector<std::string> aulas;  // CBAula, abbreviations; the first is selected
  // LEscriba, LAula, CBAula and BOK hidden: only "Cancelar" is left.
  bool soloCancelar = false;
  bool cualquiera = true;  // CBCualquiera ticked at first
};

// The user's answer to it.
struct RespuestaAula {
  std::string aula;  // the abbreviation chosen, UTF-8
  bool cualquiera = false;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // A modal message box; returns the button code pressed.
  virtual int Mensaje(std::string_view texto, std::string_view titulo, int flags) = 0;
  // Text of panel `panel` (0-based) of the main window's status bar.
  virtual void TextoEstado(int panel, std::string_view texto) = 0;
  // The main window's meter: position out of total; total 0 hides it.
  virtual void Medidor(int posicion, int total) = 0;
  // The hour-glass cursor on (true) or back to normal (false). Nested calls
  // count: the cursor returns to normal after as many offs as ons.
  virtual void RelojArena(bool activo) = 0;
  // Lets pending events run (the Stop button, timers).
  virtual void ProcesarMensajes() = 0;
  // Enables the main window's undo and redo buttons.
  virtual void BotonesDeshacer(bool deshacer, bool rehacer) = 0;
  // The modal select-classroom dialog; true for OK (the answer is filled),
  // false for "Cancelar".
  virtual bool ElegirAula(const DialogoAula& datos, RespuestaAula& respuesta) = 0;
};

// The active implementation; a headless one until a window installs its own.
Ui& ui();
// Installs `nueva` (not owned) and returns the previous one; null restores
// the built-in headless implementation.
Ui* InstalarUi(Ui* nueva);

// Hour-glass for the lifetime of a scope.
class CursorEspera {
 public:
  CursorEspera() { ui().RelojArena(true); }
  ~CursorEspera() { ui().RelojArena(false); }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;
};

}  // namespace plat
