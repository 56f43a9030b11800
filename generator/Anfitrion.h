#pragma once
// What the generator needs of the window that runs it: the settings of its
// controls, the message pump with its timer, the progress display, the
// buttons, the incidences table, the questions and the end-of-run work. The
// generation window implements it; TAnfitrionSinPantalla serves tests and
// the bench.

#include <cstdint>
#include <string>
#include <vector>

// What the progress display shows for the session about to be placed.
struct TProgreso {
  int32_t Total = 0;      // session records
  int32_t Actual = 0;     // session index + 1, 0 at the end
  int32_t SinColocar = 0;
  std::string Titulo;     // Windows-1252, "\n" already turned into line breaks
  std::string Sesion;     // TextoSesion of the session
};

// The levels of the ladder's rung being tried.
struct TNivelesRung {
  int Potencia;
  bool Ponderacion, Alternancia, Contiguidad, Preferencias, Prohibiciones;
};

class TAnfitrionGenerar {
 public:
  virtual ~TAnfitrionGenerar() = default;
  // The window's controls into ConfGenerar (run before every session).
  virtual void LeerConfiguracion() {}
  // Lets the window process pending messages: the buttons and the timer may
  // change EstadoGenerar, ParadaUsuario and MomentoParada meanwhile.
  virtual void ProcesarMensajes(int64_t memoriaBusqueda) { (void)memoriaBusqueda; }
  // `veces` pumps in a row, each while EstadoGenerar stays GEN_EN_MARCHA;
  // returns how many ran (the last of them may have stopped the run).
  virtual int ProcesarMensajesSeguidos(int64_t memoriaBusqueda, int veces);
  virtual void MostrarProgreso(const TProgreso& p) { (void)p; }
  // False for a host that does nothing with the progress: the run then
  // spares counting and describing it before every session.
  virtual bool QuiereProgreso() const { return true; }
  virtual void MostrarNiveles(const TNivelesRung& n) { (void)n; }
  // The session clock: restarted and started, or stopped.
  virtual void RelojSesion(bool enMarcha) { (void)enMarcha; }
  // The total clock's reading in seconds since the run started.
  virtual double RelojTotal() { return 0; }
  virtual void ParoRelojes() {}
  // true: BParar and BSigSes shown, BGenerar and BSalir hidden; false: the reverse.
  virtual void BotonesEnMarcha(bool enMarcha) { (void)enMarcha; }
  // Only BParar shown (review passes).
  virtual void BotonesRepaso() {}
  // Only BSalir shown (end of a run).
  virtual void BotonesFin() {}
  // The message label's text (a session that cannot be placed), Windows-1252.
  virtual void MensajeGenerar(const std::string& texto) { (void)texto; }
  // A row of the incidences table; the generator writes one per subject line.
  virtual void Incidencia(int32_t nasig, const std::string& texto) {
    (void)nasig;
    (void)texto;
  }
  // A message box (Windows-1252 texts, Windows flags); the default asks the ui.
  virtual int Preguntar(const std::string& texto, const std::string& titulo, int flags);
  // Saves the timetable under its name (the "save?" question answered yes).
  virtual void SalvarDatos() {}
  // Writes the backup copy at the end of a run; plays the end sound.
  virtual void FinDeRun() {}
  // The run cannot go on: the window closes (and, after a data error, the
  // data frame opens).
  virtual void CerrarVentana(bool abrirDatos) { (void)abrirDatos; }
  // The main window's title after a solution was put in memory.
  virtual void PonerTitulo() {}
  // Advanced placement: the power label shows `potencia`; the condition
  // labels are emptied.
  virtual void MostrarNivelesAvanzada(int potencia) { (void)potencia; }
  // The combinations label (labCombEncontradas).
  virtual void MostrarCombinaciones(int32_t n) { (void)n; }
  // The change viewer, modal. Mode 2 shows the combinations 0..
  // NumCombinaciones-1 of the advanced placement and answers 3 (stop), 2
  // (do not place) or minus the number of the combination to apply. The
  // default applies the cheapest (0); in any other mode it answers 2.
  virtual int VerCambios(int modo) { return modo == 2 ? 0 : 2; }
};

// The host in use: the one installed, else the program's, else a
// TAnfitrionGenerar with the defaults above. InstalarAnfitrion(nullptr)
// goes back to the program's host.
TAnfitrionGenerar& anfitrion();
void InstalarAnfitrion(TAnfitrionGenerar* a);
// The host of the program outside a generation window (hand moves show the
// change viewer through it); null goes back to the defaults.
void InstalarAnfitrionPrograma(TAnfitrionGenerar* a);

// A host without a window. Its pump plays the window's timer: it skips a
// session past MinutosPorSesion minutes. Progress and incidences are kept.
class TAnfitrionSinPantalla : public TAnfitrionGenerar {
 public:
  TAnfitrionSinPantalla();
  void ProcesarMensajes(int64_t memoriaBusqueda) override;
  // Pumps that only count are counted at once; a class made from this one
  // sees every pump.
  int ProcesarMensajesSeguidos(int64_t memoriaBusqueda, int veces) override;
  void RelojSesion(bool enMarcha) override;
  double RelojTotal() override;
  void MostrarProgreso(const TProgreso& p) override;
  bool QuiereProgreso() const override { return conProgreso; }
  void MensajeGenerar(const std::string& texto) override;
  void Incidencia(int32_t nasig, const std::string& texto) override;
  void FinDeRun() override { ++finales; }
  void MostrarCombinaciones(int32_t n) override { combinaciones = n; }
  // Answers from `respuestasCambios`, front first; the default once empty.
  int VerCambios(int modo) override;

  struct TIncidencia {
    int32_t nasig;
    std::string texto;
  };
  std::vector<TIncidencia> incidencias;
  std::vector<std::string> mensajes;
  // False: no progress is kept (nor asked of the run).
  bool conProgreso = true;
  int32_t progresos = 0;
  int32_t finales = 0;
  int32_t combinaciones = 0;
  std::vector<int> respuestasCambios;
  // The mode and the number of combinations of every VerCambios call.
  struct TVista {
    int modo;
    int32_t combinaciones;
  };
  std::vector<TVista> vistasCambios;
  int64_t bombeos = 0;
  TProgreso ultimo;
  // Seconds of a session after which the pump skips it; < 0 uses
  // MinutosPorSesion (0 = no limit).
  double limiteSesionSegundos = -1;

 private:
  double inicio_ = 0;
  double inicioSesion_ = -1;
  // Pumps left before the clock is read again: the search pumps about a
  // million times a run, a session lasts far longer than a few of them.
  int hastaReloj_ = 0;
};
