/*
 * Prepares the subjects of a group in a scratch table and an array of optional subjects, then
 * writes them into the timetable's group, line and subject name tables. MostrarAsignaturas fills
 * both sides from AbrevGrupo and NivCurGrupo, the Mover methods pass subjects between them, and
 * CrearGrupo creates the group or rebuilds its lines; before that call only the scratch data
 * changes. The sets of taken slots record the IDs handed out here, since the model arrays are not
 * updated by this code. Template tables that cannot be read are reported through aviso by the
 * methods that only list or move subjects.
 */
#include "dialogs/AnadirGrupo.h"

#include <algorithm>

#include "dialogs/CursorPropio.h"
#include "model/Cadenas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Tipos.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

using plat::dbase::TDataSetState;
using plat::dbase::TTable;
using plat::dbase::TValor;
using namespace dlg;

namespace {

// Copied from the line to the list by MostrarAsignaturas and back by CrearGrupo. A line field that
// is neither here nor in TExtras does not survive the rebuilding of an existing group.
const char* const kCamposTemp[] = {"ASIG",   "PROF",     "AULA0",    "NALUM", "NHORAS",
                                   "SESI",   "TIPO",     "NCON",     "SESICON", "NCONFLEX",
                                   "NIVELCON", "EDIFICIO", "PREF"};

// Skips leading blanks; a blank text gives an empty result, not a blank.
std::string Primero(const std::string& s) {
  const auto i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i, 1);
}

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

template <class T>
int32_t Libre(const T* registros, int capacidad, const std::set<int32_t>& tomados) {
  // Without the array there is no slot to offer, and callers treat -1 as full. A slot counts as
  // free only if the model shows it empty and it has not been handed out since.
  if (!registros) return -1;
  for (int32_t i = 0; i < capacidad; ++i)
    if (registros[i].Id == NINGUNO && !tomados.count(i)) return i;
  return -1;
}

std::string TextoSinHueco() {
  return Traducir("SSinHuecoGrupo",
                  "No quedan huecos libres: el grupo no se ha creado completo.");
}

// What the user is told when a table of the template cannot be read: which
// one and why, so that empty lists are not taken for an empty template.
void AvisoPlantilla(std::string* aviso, const char* tabla, const std::exception& e) {
  // Only the first failure is kept; later ones do not replace it.
  if (!aviso || !aviso->empty()) return;
  *aviso = plat::Formatear(Traducir("SPlantillaIlegible",
                                    "No se puede leer la tabla %s de la plantilla: %s"),
                           {tabla, plat::Utf8AWin1252(e.what())});
}

}  // namespace

TAsistenteGrupo::TAsistenteGrupo(TDataMod& dm) : dm_(dm) {}

std::vector<TCursoPlantilla> TAsistenteGrupo::Cursos(std::string* aviso) const {
  std::vector<TCursoPlantilla> r;
  try {
    TCursor c("TalvexPl", "NivCurPl.dbf", "NIVCUR");
    for (c.t.First(); !c.t.Eof(); c.t.Next())
      r.push_back({Texto(c.t, "NIVCUR"), Texto(c.t, "NIVEL"), Texto(c.t, "CURSO")});
  } catch (const std::exception& e) {
    // Rows read before the failure are dropped, so the caller gets the whole list or an empty one.
    r.clear();
    AvisoPlantilla(aviso, "NivCurPl.dbf", e);
  }
  return r;
}

std::string TAsistenteGrupo::Abreviatura(const std::string& turno, const std::string& nivel,
                                         const std::string& curso, const std::string& grupo) {
  // Mañana, ESO, 1 and A give ME1A; a blank part adds nothing and makes the result shorter.
  return Primero(turno) + Primero(nivel) + Primero(curso) + Primero(grupo);
}

void TAsistenteGrupo::VaciarListas() {
  TTable& temp = dm_.TablaAsigTemp;
  if (temp.Active()) {
    // A row still being typed is thrown away here, because the whole list is about to be emptied.
    if (temp.State() != TDataSetState::dsBrowse) temp.Cancel();
    temp.DisableControls();
    temp.Close();
    dm_.VaciarTabla(temp);
    temp.Open();
    temp.EnableControls();
  } else {
    // A list that was closed is emptied and stays closed; callers open it when they need it.
    dm_.VaciarTabla(temp);
  }
  for (TOptativa& o : Optativas) o = {};
}

std::string TAsistenteGrupo::NombrePlantilla(const std::string& abrev, std::string* aviso) const {
  try {
    TCursor c("TalvexPl", "NomAsgpl.dbf", "ABREV");
    // An empty result can mean an unknown abbreviation or an unreadable table; only the second
    // sets aviso.
    if (c.t.FindKey({TValor(abrev)})) return Texto(c.t, "NOMBRE");
  } catch (const std::exception& e) {
    AvisoPlantilla(aviso, "NomAsgpl.dbf", e);
  }
  return {};
}

std::string TAsistenteGrupo::NombreHorario(const std::string& abrev) const {
  TCursor c(dm_.TablaNomAsg, "ABREV");
  if (c.t.FindKey({TValor(abrev)})) return Texto(c.t, "NOMBRE");
  return {};
}

int TAsistenteGrupo::PrimeraOptativaVacia() const {
  // An empty abbreviation marks a free row. QuitarOptativa closes gaps, so the used rows stay
  // together at the top.
  for (int i = 0; i < FilasOptativas; ++i)
    if (Optativas[static_cast<std::size_t>(i)].abrev.empty()) return i;
  return -1;
}

void TAsistenteGrupo::AnadirOptativa(const std::string& abrev, const std::string& nombre) {
  const int i = PrimeraOptativaVacia();
  if (i >= 0) Optativas[static_cast<std::size_t>(i)] = {abrev, nombre};
}

void TAsistenteGrupo::QuitarOptativa(int fila) {
  // Moves the following rows up one place and clears the last: taking row 1 out of A, B, C leaves
  // A, C. The caller has to pass a valid row, as MoverADerecha checks.
  for (int i = fila; i + 1 < FilasOptativas; ++i)
    Optativas[static_cast<std::size_t>(i)] = Optativas[static_cast<std::size_t>(i + 1)];
  Optativas[FilasOptativas - 1] = {};
}

void TAsistenteGrupo::MostrarAsignaturas(std::string* aviso) {
  // Done before the test for an empty abbreviation, so clearing the group's name also clears both
  // lists.
  VaciarListas();
  if (AbrevGrupo.empty()) return;
  TTable& temp = dm_.TablaAsigTemp;
  if (!temp.Active()) temp.Open();
  TCursor grupos(dm_.TablaGrup, "ABREV");
  const bool existe = grupos.t.FindKey({TValor(AbrevGrupo)});
  std::set<std::string> propias;
  temp.DisableControls();
  if (existe) {
    TCursor lineas(dm_.TablaAsig, "");
    for (lineas.t.First(); !lineas.t.Eof(); lineas.t.Next()) {
      if (Texto(lineas.t, "GRUP") != AbrevGrupo) continue;
      temp.Append();
      // CrearGrupo uses this number later to find the values saved from the same line.
      PonerNumero(temp, "N", Numero(lineas.t, "N"));
      Poner(temp, "GRUP", AbrevGrupo);
      for (const char* c : kCamposTemp) Poner(temp, c, Texto(lineas.t, c));
      temp.Post();
      propias.insert(Texto(lineas.t, "ASIG"));
    }
    // This index is more than a display order: CrearGrupo writes the lines in the order it gives.
    temp.SetIndexName("ASIG");
  } else {
    temp.SetIndexName("N");
  }
  try {
    // The template is read inside the try, so when it fails an existing group still shows its own
    // lines.
    TCursor plantilla("TalvexPl", "AsigCurPl.DBF", "");
    for (plantilla.t.First(); !plantilla.t.Eof(); plantilla.t.Next()) {
      if (Texto(plantilla.t, "NIVCUR") != NivCurGrupo) continue;
      const std::string abrev = Texto(plantilla.t, "ABREV");
      if (existe) {
        // For an existing group, each template subject it lacks is offered as an option, whatever
        // its BLOQUE. For a new one, those in block C go straight into the list and the others
        // become options.
        if (!propias.count(abrev)) AnadirOptativa(abrev, NombrePlantilla(abrev, aviso));
      } else if (Texto(plantilla.t, "BLOQUE") == "C") {
        temp.Append();
        Poner(temp, "ASIG", abrev);
        Poner(temp, "GRUP", AbrevGrupo);
        Poner(temp, "NHORAS", Texto(plantilla.t, "NHORAS"));
        Poner(temp, "SESI", Texto(plantilla.t, "SESIONES"));
        temp.Post();
      } else {
        AnadirOptativa(abrev, NombrePlantilla(abrev, aviso));
      }
    }
  } catch (const std::exception& e) {
    AvisoPlantilla(aviso, "AsigCurPl.DBF", e);
  }
  temp.EnableControls();
  temp.First();
}

bool TAsistenteGrupo::MoverADerecha(int fila, std::string* aviso) {
  if (fila < 0 || fila >= FilasOptativas) return false;
  const std::string abrev = Optativas[static_cast<std::size_t>(fila)].abrev;
  if (abrev.empty()) return false;
  bool hallada = false;
  std::string horas, sesiones;
  try {
    TCursor plantilla("TalvexPl", "AsigCurPl.DBF", "");
    // The options hold only abbreviation and name, so hours and sessions are looked up again in
    // the template; the first match ends the walk.
    for (plantilla.t.First(); !plantilla.t.Eof() && !hallada; plantilla.t.Next())
      if (Texto(plantilla.t, "NIVCUR") == NivCurGrupo && Texto(plantilla.t, "ABREV") == abrev) {
        hallada = true;
        horas = Texto(plantilla.t, "NHORAS");
        sesiones = Texto(plantilla.t, "SESIONES");
      }
  } catch (const std::exception& e) {
    AvisoPlantilla(aviso, "AsigCurPl.DBF", e);
  }
  // A subject the template does not have for this course stays among the options.
  if (!hallada) return false;
  TTable& temp = dm_.TablaAsigTemp;
  if (!temp.Active()) temp.Open();
  if (temp.State() != TDataSetState::dsBrowse && !temp.Post()) return false;
  temp.Append();
  Poner(temp, "ASIG", abrev);
  Poner(temp, "NHORAS", horas);
  Poner(temp, "SESI", sesiones);
  if (!temp.Post()) return false;
  // The option goes only after its line has been posted, so a refused post does not lose the
  // subject.
  QuitarOptativa(fila);
  return true;
}

void TAsistenteGrupo::MoverTodoADerecha(std::string* aviso) {
  // Row 0 is moved each time because every success shifts the others up. An empty first row or a
  // refusal ends the loop.
  for (int i = 0; i < FilasOptativas; ++i)
    if (!MoverADerecha(0, aviso)) break;
}

bool TAsistenteGrupo::MoverAIzquierda(std::string* aviso) {
  TTable& temp = dm_.TablaAsigTemp;
  // True also covers having nothing to move; false is kept for a full list of options.
  if (!temp.Active() || temp.IsEmpty()) return true;
  if (temp.State() != TDataSetState::dsBrowse && !temp.Post()) return true;
  const std::string abrev = Recortado(Texto(temp, "ASIG"));
  if (abrev.empty()) return true;
  const int hueco = PrimeraOptativaVacia();
  if (hueco < 0) {
    if (aviso)
      *aviso = Traducir("SOptativasLlenas",
                        "La lista de optativas está llena: la asignatura se queda en el grupo.");
    return false;
  }
  // Called without aviso, so an unreadable template is not reported here and the name is taken
  // from the timetable if it has one.
  std::string nombre = NombrePlantilla(abrev);
  if (nombre.empty()) nombre = NombreHorario(abrev);
  // The subject is stored as an option before its line is deleted.
  Optativas[static_cast<std::size_t>(hueco)] = {abrev, nombre};
  temp.Delete();
  return true;
}

bool TAsistenteGrupo::MoverTodoAIzquierda(std::string* aviso) {
  TTable& temp = dm_.TablaAsigTemp;
  if (!temp.Active()) return true;
  if (temp.State() != TDataSetState::dsBrowse && !temp.Post()) return true;
  // Lines without a subject stay where they are; the walk passes them.
  temp.First();
  // There is no Next after a successful move: the deletion brings the following line under the
  // cursor, and another step would skip it.
  while (!temp.Eof()) {
    if (Recortado(Texto(temp, "ASIG")).empty()) {
      temp.Next();
      continue;
    }
    if (!MoverAIzquierda(aviso)) return false;
  }
  temp.First();
  return true;
}

void TAsistenteGrupo::BorrarLineasGrupo(const std::string& abrev, bool guardarExtras) {
  TCursor lineas(dm_.TablaAsig, "");
  TDataMod* dm = &dm_;
  // The cursor is given the data module's own handler so that lines deleted through it get the
  // same treatment as those deleted from the table.
  lineas.t.BeforeDelete = [dm](TTable& t) { dm->TablaAsigBeforeDelete(t); };
  lineas.t.First();
  while (!lineas.t.Eof()) {
    if (Texto(lineas.t, "GRUP") != abrev) {
      lineas.t.Next();
      continue;
    }
    // The values have to be saved before Delete, together with the N that identifies the line. As
    // the deletion brings up the next line, only lines of other groups are passed with Next.
    if (guardarExtras)
      extras_.push_back({Numero(lineas.t, "N"),
                         {Texto(lineas.t, "AULA1"), Texto(lineas.t, "AULA2"),
                          Texto(lineas.t, "AULA3"), Texto(lineas.t, "AULA4"),
                          Texto(lineas.t, "ACTIV"), Texto(lineas.t, "NOMASIG"),
                          Texto(lineas.t, "CUAD1"), Texto(lineas.t, "CUAD2"),
                          Texto(lineas.t, "MARCA"), Texto(lineas.t, "CCONCIERTO")}});
    lineas.t.Delete();
  }
}

bool TAsistenteGrupo::CrearGrupo(const TDatosGrupo& d, std::string* aviso) {
  const std::string abrev = Recortado(d.abrev);
  if (abrev.find_first_not_of(' ') == std::string::npos) {
    if (aviso)
      *aviso = Traducir("SAbrevGrupoVacia", "Escriba la abreviatura del grupo.");
    return false;
  }
  TTable& temp = dm_.TablaAsigTemp;
  if (!temp.Active()) temp.Open();
  if (temp.State() != TDataSetState::dsBrowse && !temp.Post()) return false;
  TEscribiendoTablas escribiendo;
  // Whatever shows the group table stays frozen until the function returns, by whichever path.
  plat::dbase::TControlesDesactivados congelada(dm_.TablaGrup);
  extras_.clear();
  {
    TCursor grupos(dm_.TablaGrup, "ABREV");
    // An existing group keeps its row as it is: only its lines are deleted and rebuilt, and turno,
    // nivel, curso and grupo of d are used just for a new group.
    if (grupos.t.FindKey({TValor(abrev)})) {
      BorrarLineasGrupo(abrev, true);
    } else {
      // The slot is looked for before anything is appended, so a full model leaves the tables
      // unchanged.
      const int32_t i = Libre(Grupos, MaxGrupos, IdGruposTomados);
      if (i < 0) {
        if (aviso) *aviso = TextoSinHueco();
        return false;
      }
      // Reserved at once, because the model array will not show the slot as used when the next
      // group is created.
      IdGruposTomados.insert(i);
      // Counted before Append: with 3 groups, the new one gets N 40.
      const long filas = grupos.t.RecordCount();
      grupos.t.Append();
      PonerNumero(grupos.t, "N", (filas + 1) * 10);
      PonerNumero(grupos.t, "ID", i);
      Poner(grupos.t, "ABREV", abrev);
      Poner(grupos.t, "TURNO", d.turno);
      Poner(grupos.t, "NIVEL", d.nivel);
      Poner(grupos.t, "CURSO", d.curso);
      Poner(grupos.t, "GRUPO", d.grupo);
      Poner(grupos.t, "CUAD1", std::string(200, '.'));
      Poner(grupos.t, "CUAD2", std::string(200, '.'));
      grupos.t.Post();
    }
  }
  bool bien = true;
  {
    TCursor lineas(dm_.TablaAsig, "");
    TCursor nombres(dm_.TablaNomAsg, "ABREV");
    // The rows are noted in the order of the list's current index and then visited one by one
    // through a cursor without an index, so the lines are written in the order shown.
    const std::vector<plat::dbase::TBookmark> filas = [&] {
      std::vector<plat::dbase::TBookmark> v;
      TCursor orden(temp, temp.IndexName().c_str());
      for (orden.t.First(); !orden.t.Eof(); orden.t.Next()) v.push_back(orden.t.GetBookmark());
      return v;
    }();
    TCursor fila(temp, "");
    for (const auto& b : filas) {
      if (!fila.t.GotoBookmark(b)) continue;
      const int32_t i = Libre(LineasAsig, MaxLineas, IdLineasTomadas);
      // Lines already written stay; the remaining ones are left out and the caller gets false with
      // the message.
      if (i < 0) {
        bien = false;
        break;
      }
      IdLineasTomadas.insert(i);
      // Lines are numbered one by one, unlike groups, which go in tens.
      const long n = lineas.t.RecordCount() + 1;
      const long nAnterior = Numero(fila.t, "N");
      lineas.t.Append();
      PonerNumero(lineas.t, "N", n);
      PonerNumero(lineas.t, "ID", i);
      Poner(lineas.t, "GRUP", abrev);
      for (const char* c : kCamposTemp) Poner(lineas.t, c, Texto(fila.t, c));
      // A line rebuilt for an existing group keeps what the list does not show.
      const auto x = std::find_if(extras_.begin(), extras_.end(), [nAnterior](const auto& e) {
        // Only a line that came from the existing group carries an N above 0; subjects added from
        // the template have none and so match nothing.
        return nAnterior > 0 && e.first == nAnterior;
      });
      if (x != extras_.end()) {
        const TExtras& e = x->second;
        Poner(lineas.t, "AULA1", e.aula1);
        Poner(lineas.t, "AULA2", e.aula2);
        Poner(lineas.t, "AULA3", e.aula3);
        Poner(lineas.t, "AULA4", e.aula4);
        Poner(lineas.t, "ACTIV", e.activ);
        Poner(lineas.t, "NOMASIG", e.nomasig);
        Poner(lineas.t, "CUAD1", e.cuad1);
        Poner(lineas.t, "CUAD2", e.cuad2);
        Poner(lineas.t, "MARCA", e.marca);
        Poner(lineas.t, "CCONCIERTO", e.concierto);
        // Once used, the saved values are removed so that no second line can receive them.
        extras_.erase(x);
      }
      lineas.t.Post();

      const std::string asig = Recortado(Texto(fila.t, "ASIG"));
      // A line without a subject, or with one the timetable already names, needs no new name row.
      if (asig.empty() || nombres.t.FindKey({TValor(asig)})) continue;
      TCursor plantilla("TalvexPl", "NomAsgpl.dbf", "ABREV");
      // A subject unknown to the template as well keeps its line, but gets no name row.
      if (!plantilla.t.FindKey({TValor(asig)})) continue;
      const int32_t k = Libre(NomAsig, MaxNomAsig, IdNombresTomados);
      if (k < 0) {
        bien = false;
        break;
      }
      IdNombresTomados.insert(k);
      const long nn = nombres.t.RecordCount() + 1;
      nombres.t.Append();
      PonerNumero(nombres.t, "N", nn);
      PonerNumero(nombres.t, "ID", k);
      Poner(nombres.t, "ABREV", asig);
      Poner(nombres.t, "ABREV8", Texto(plantilla.t, "ABREV8"));
      Poner(nombres.t, "NOMBRE", Texto(plantilla.t, "NOMBRE"));
      PonerNumero(nombres.t, "POND", Numero(plantilla.t, "POND"));
      Poner(nombres.t, "COLORFONDO", std::to_string(ColorIndice(k)));
      PonerNumero(nombres.t, "ESTILOFOND", 4);
      Poner(nombres.t, "COLORFUENT", "0");
      nombres.t.Post();
    }
    // The timetable's subject names in the order of their abbreviations.
    std::vector<plat::dbase::TBookmark> orden;
    // All the bookmarks are gathered before any row is edited, so the renumbering works from a
    // fixed order.
    for (nombres.t.First(); !nombres.t.Eof(); nombres.t.Next())
      orden.push_back(nombres.t.GetBookmark());
    long n = 0;
    for (const auto& b : orden) {
      ++n;
      // The number has already advanced, so a row in its right place is left unwritten but still
      // counts. With N values 1, 3, 2 in abbreviation order, only the last two are edited.
      if (!nombres.t.GotoBookmark(b) || Numero(nombres.t, "N") == n) continue;
      nombres.t.Edit();
      PonerNumero(nombres.t, "N", n);
      nombres.t.Post();
    }
  }
  // What is left belongs to lines the user took out of the group.
  extras_.clear();
  // The rows were written through cursors, so the open tables are refreshed to show them.
  for (TTable* t : {&dm_.TablaGrup, &dm_.TablaAsig, &dm_.TablaNomAsg})
    if (t->Active()) t->Refresh();
  if (!bien && aviso) *aviso = TextoSinHueco();
  return bien;
}

void TAsistenteGrupo::AntesBorrarGrupo(TTable& t) {
  const std::string abrev = Recortado(Texto(t, "ABREV"));
  const long id = Numero(t, "ID");
  // Abbreviation and ID are read before this call. If it refuses the deletion by an exception,
  // nothing below runs, and the group keeps its slot and its lines.
  dm_.TablaGrupBeforeDelete(t);
  if (abrev.empty()) return;
  // Makes the slot available again to CrearGrupo; erasing an ID that is not in the set has no
  // effect.
  IdGruposTomados.erase(static_cast<int32_t>(id));
  // The group is going away, so the values of its lines are not saved.
  BorrarLineasGrupo(abrev, false);
}

bool TAsistenteGrupo::BorrarGrupoInicial() {
  TTable& g = dm_.TablaGrup;
  if (!g.Active()) g.Open();
  // A table with a pending edit, or with any number of groups but one, is left alone.
  if (g.State() != TDataSetState::dsBrowse || g.RecordCount() != 1) return false;
  g.First();
  // The group is removed only if it is still untouched: abbreviation 10, these fields blank,
  // MAXALUM at 0 and no line that refers to it. The first test that fails keeps it.
  if (Recortado(Texto(g, "ABREV")) != "10") return false;
  for (const char* c : {"TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP", "TUTOR", "PREF"})
    if (!Vacio(Texto(g, c))) return false;
  if (Numero(g, "MAXALUM") != 0) return false;
  {
    TCursor lineas(dm_.TablaAsig, "");
    for (lineas.t.First(); !lineas.t.Eof(); lineas.t.Next())
      if (Recortado(Texto(lineas.t, "GRUP")) == "10") return false;
  }
  try {
    // A refusal by the deletion handlers arrives as EAbort and is reported as false, with the
    // group still in place.
    return g.Delete();
  } catch (const plat::dbase::EAbort&) {
    return false;
  }
}
