#pragma once
// The data frame's work that needs no window: the readers and writers that
// keep the working tables and the model in step, the tab commit, the full
// reload and check the generator asks for, the renumbering, the structure
// filters and the key rules of the subject-line grids. The frame derives
// from TNucleoDatos and overrides the hooks that touch its widgets; the
// tests drive it headless.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"
#include "storage/EnlaceMarcoDatos.h"
#include "storage/modulo.h"

using plat::dbase::TTable;
enum class TTipoNombre;


// The twelve tabs by their fixed index (hidden tabs keep theirs).
enum class TPestana {
  NomAsg = 0, Profes, Grupos, Aulas, Depart, PGA, Asig, AsigProf, Conex, ResPref, Coment,
  Concierto, Ninguna
};
inline constexpr int NumPestanas = 12;
const char* NombrePestana(TPestana p);     // "TabNomAsg" ...
TPestana PestanaDeNombre(std::string_view nombre);

// The sort orders of the tables the tabs show (index names).
extern std::string OrdenNomAsg, OrdenAsigProf, OrdenAsig, OrdenEstructProf, OrdenEstructGrup,
    OrdenEstructAula, OrdenConex, OrdenAsigDepart;
// Back to their initial values.
void ReiniciarOrdenes();

// The frame's change flags under the names the data frame uses: data edited
// since the last clean check, rows or lines changed since the last commit.
extern int32_t& DatosSinComprobar;
extern int32_t& LineasModificadas;

inline constexpr std::size_t TamNotasDatos = 1200;
// Characters of the data comments a save keeps (and the memo takes).
inline constexpr std::size_t LargoNotasDatos = 1189;

// The structure view's filter for the current teacher, group or classroom
// `abrev` of `tipo` (Profes, Grupos, Aulas), `vacia` when the entity table
// has no rows. Every value is quoted, so no abbreviation changes the
// expression.
std::string FiltroEstructura(TPestana tipo, std::string_view abrev, bool vacia);

// The key rule of the subject-line grids for a typed character in a column
// of `campo`: the character kept, changed ('"' becomes the half sign) or
// 0 when it is discarded. Backspace (8) always passes.
char32_t FiltrarTeclaAsig(std::string_view campo, char32_t c);

// Leading decimal digits of a text ("12a" 12; "" or "a1" 0).
long DigitosIniciales(std::string_view texto);
// A row's ID; -1 when blank or not a number.
int32_t IdDeFila(TTable& t);

class TNucleoDatos {
 public:
  TNucleoDatos();
  virtual ~TNucleoDatos();
  TNucleoDatos(const TNucleoDatos&) = delete;
  TNucleoDatos& operator=(const TNucleoDatos&) = delete;

  // ---- state (the frame's members)
  TTable* TablaActual = nullptr;
  TTable* TablaEntidad = nullptr;
  TEntidad* EntidadMostrada = nullptr;
  std::string CodigoConexActual;
  TPestana PestanaActual = TPestana::NomAsg;

  // ---- life cycle
  // The frame's creation: `desdeTablas` loads the model from the working
  // tables (import), else the tables are rebuilt from the model.
  void Crear(bool desdeTablas);
  // Commits the tab `p` (the active one when the frame calls it).
  // False when a pending edit was refused: the user was told, the edit is
  // kept and nothing was committed.
  bool GuardarPestana(TPestana p);
  bool GuardarPestana() { return GuardarPestana(PestanaActual); }
  // Reloads every table into the model.
  void TablasAMemoria();
  // The complete check; HayErrores.
  int32_t ComprobarErrores();
  // N = 1, 2, 3 ... in TablaActual's current order; the table ends in order N.
  void Renumerar();

  // ---- subject names and concert types
  void GrabarNomAsig();
  void LeerTodasNomAsig();
  void LeerNomAsig(int32_t k);
  void GrabarConciertos();
  void LeerConciertos();
  // The current row of TablaConcierto into slot k.
  void LeerConcierto(int32_t k);
  // nivcur.dbf from the groups: mode 1 adds a row per level.
  void CrearNivCur(int modo);
  // A level/course lookup closed on the list's current row: `propio` is the
  // field of the edited row the lookup keeps and `otro` the one copied too,
  // each paired with the list's field (NIVEL or CURSO).
  static void NivCurCerrado(TTable& lista, TTable& editada, bool modificado,
                            const char* campoNivel, const char* campoCurso);

  // ---- teachers, groups, classrooms
  void GrabarProf();
  void GrabarGrup();
  void GrabarAula();
  void LeerTodosProf();
  void LeerTodosGrup();
  void LeerTodasAula();
  void LeerProf(int32_t k);
  void LeerGrup(int32_t k);
  void LeerAula(int32_t k);
  // Every teacher's department is a row of Depart.dbf, "-" for none.
  void ConciliarDepartamentos();
  // Points TablaAsigEstruct at the lines of the current row of the tab's
  // entity table.
  void FiltrarEstructura(TPestana tipo);

  // ---- subject lines
  void GrabarAsig();
  void LeerTodasAsig();
  void LeerAsig(int32_t id);
  void EscribirNumerosAsig(int32_t id);

  // ---- teacher assignments
  void GrabarAsigProf();
  void LeerTodasAsigProf();
  void LeerAsigProf(int32_t id);
  // The lines of LBAsigProf for the teacher `abrev`.
  static std::vector<std::string> ListaAsigProfDeProfesor(std::string_view abrev);

  // ---- connections and department lines the commit and the reload need
  void GrabarConex();
  void GrabarAsigDepart();
  void LeerLineasDepart();
  void LeerAsigDepart(int32_t id);

  // ---- small handlers
  // Before a teacher row is posted: its department (blank becomes "-") is a
  // row of Depart.dbf. Returns the department text written.
  std::string AsegurarDepartamento(std::string depart);
  // The sort buttons: the index on the kind's table, list and scratch copy;
  // the kind is read again and checked.
  void OrdenarEntidad(TPestana tipo, const std::string& indice);

  // ---- a posted or edited row into the model (the data-change handlers)
  // A row of `t` was posted or edited by the user: read it into its slot.
  // A row whose ID another row already holds gets a free slot of its own.
  void FilaEditada(TTable& t);
  void LineaEditada(TTable& t, bool lineas);
  // Slot n of `tipo` was read with a new abbreviation (it was `viejo`):
  // the lines, assignments and department lines that named it follow, and
  // their tables are rewritten.
  void Renombrar(TTipoNombre tipo, int32_t n, const std::string& viejo);

  // ---- hooks the frame overrides
  virtual void AjustarPanelesMain() {}
  // Text of MemoComent (Windows-1252) and putting a text there.
  virtual std::string TextoComentarios() const { return comentarios_; }
  virtual void PonerComentarios(const std::string& t) { comentarios_ = t; }
  // The memo shows the data comments of the model; what is there then is
  // the file's until the user types (NotasTecleadas), and only typed text
  // goes back: a text the memo cannot show as it is stored (a last line
  // break, CR LF) is never rewritten by being looked at.
  void MostrarNotas();
  void NotasTecleadas() { notasTecleadas_ = true; }
  bool NotasPendientes() const { return notasTecleadas_; }
  // The subject-line filter dialog: its conditions are kept across a reload.
  virtual void FiltrarAsig() {}
  virtual void ActualizarPreferencias() {}
  // The working tables could not be filled from the model: the frame stops
  // offering them for editing.
  virtual void TablasSinHorario() {}
  virtual void RepintarErrores() {}
  // A flexible connection's matrix was rebuilt after one of its lines changed.
  virtual void ConexionRehecha(int32_t n) { (void)n; }
  // What the data module's events and the checks ask of the frame's
  // widgets: the filter boxes and bar, the filter commands, the label of a
  // flexible connection, and bringing the line tabs forward.
  virtual std::string TextoFiltro(TFiltroMarco) const { return {}; }
  virtual std::string TextoLFlex() const { return {}; }
  virtual void MostrarPanelFiltro(bool) {}
  virtual void HabilitarFiltros(bool) {}
  virtual void VaciarCajasFiltro() {}
  virtual void ReiniciarDialogoFiltro() {}
  virtual void MostrarPestanaAsig() {}
  virtual void MostrarPestanaAsigProf() {}
  // The department tab's totals after a department line is deleted.
  virtual void TotalesDepart() {}

 protected:
  // The slot the current row of `t` reads into: its ID, or, when another
  // row of the file holds that ID too, the first slot `libre` accepts
  // (written into the row's ID); -1 when none is free.
  int32_t SlotPropio(TTable& t, int32_t id, int capacidad, bool (*libre)(int32_t));
  // The typed memo into the model's notes; false when nothing was typed.
  bool LeerNotas();

 private:
  class TEnlace;
  std::unique_ptr<TEnlace> enlace_;
  TEnlaceMarcoDatos* previo_ = nullptr;
  std::string comentarios_;
  bool notasTecleadas_ = false;
};
