/*
 * Builds the one data module: it ties each table object to a file, database alias and index tag,
 * gives the columns their titles, visibility and picture masks, and hooks the record events to the
 * module's methods. The constructor runs these steps in that order, then points the three
 * databases at their folders and only at the end publishes itself in DataMod. Tables stay closed
 * until other code opens them. The write guard works through the published module's
 * RellenandoTablas, so it does nothing while no module exists. Teardown goes the other way: tables
 * first, then databases, then the global pointer.
 */
#include "storage/modulo.h"

#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

using plat::dbase::TPresentacionCampo;
using plat::dbase::TValor;

// Set as the last step of the constructor and cleared by the destructor only if it still points to
// that object, so code running during construction finds null here, or an earlier module.
TDataMod* DataMod = nullptr;

// Guards may nest because each one keeps the value it found. Starting from 0, the outer guard
// saves 0 and sets 1, the inner one saves 1 and sets 1 again; on leaving, the inner one gives back
// 1 and the outer one 0.
TEscribiendoTablas::TEscribiendoTablas() {
  if (!DataMod) return;
  previo_ = DataMod->RellenandoTablas;
  DataMod->RellenandoTablas = 1;
}

// The pointer is tested again because the module may have gone during the scope; there is then no
// field to restore.
TEscribiendoTablas::~TEscribiendoTablas() {
  if (DataMod) DataMod->RellenandoTablas = previo_;
}

// Only the exact value 1 counts as held, and without a module the answer is false.
bool EscribiendoTablas() { return DataMod && DataMod->RellenandoTablas == 1; }

int32_t CambiosPestana = 0;
int32_t CambiosSinValidar = 0;

int32_t FilaNomAsig[MaxNomAsig] = {};
int32_t FilaGrupo[MaxGrupos] = {};
int32_t FilaProf[MaxProfes] = {};
int32_t FilaAula[MaxAulas] = {};
int32_t FilaAsigProf[MaxAsigProf] = {};

namespace {

// Fallback used whenever g_enlace is null, so callers of EnlaceMarcoDatos get a usable reference
// without testing for one.
TEnlaceMarcoDatos g_enlacePorDefecto;
TEnlaceMarcoDatos* g_enlace = nullptr;

// Titles and masks are written here in UTF-8 and kept as the tables keep
// every text: Windows-1252 ("½" is 0xBD).
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// Changes the table object's own presentation entry, not the file, so two objects on the same file
// can show different titles. The text goes through W: "Nº" is three bytes in UTF-8 and two in
// Windows-1252.
void Titulo(TTable& t, const char* campo, const char* titulo) {
  t.Presentacion(campo).titulo = W(titulo);
}
void Oculto(TTable& t, std::initializer_list<const char*> campos) {
  for (const char* c : campos) t.Presentacion(c).visible = false;
}
void Mascara(TTable& t, const char* campo, const char* mascara) {
  t.Presentacion(campo).mascara = W(mascara);
}

// Field and title pairs.
struct TTitulo {
  // Plain pointers without ownership; the lists below pass string literals, and Titulo converts
  // the text at once.
  const char* campo;
  const char* titulo;
};
void Titulos(TTable& t, std::initializer_list<TTitulo> lista) {
  for (const TTitulo& x : lista) Titulo(t, x.campo, x.titulo);
}

}  // namespace

TEnlaceMarcoDatos& EnlaceMarcoDatos() { return g_enlace ? *g_enlace : g_enlacePorDefecto; }

// Returns what was installed before, which is null when the default link was in use. Passing that
// value back later restores the earlier state, null included. The pointer is not owned: the caller
// keeps the object alive while it is installed.
TEnlaceMarcoDatos* InstalarEnlaceMarcoDatos(TEnlaceMarcoDatos* nuevo) {
  TEnlaceMarcoDatos* previo = g_enlace;
  g_enlace = nuevo;
  return previo;
}

// ------------------------------------------------------------ creation

TDataMod::TDataMod(const fs::path& dirPrograma) : dirPrograma_(dirPrograma) {
  // Several objects share one file so that each has its own index and position: TablaProf runs by
  // N while TablaProfList runs by ABREV over the same prof.dbf. The differing case of the file
  // names does not matter for finding the layout, since DefinicionTabla ignores it. An empty last
  // argument means no index tag is chosen.
  Definir(TablaNomAsg, "Nomasg.dbf", "Talvex", "N");
  Definir(TablaNomAsgList, "NomAsg.dbf", "Talvex", "ABREV");
  Definir(TablaProf, "prof.dbf", "Talvex", "N");
  Definir(TablaProfList, "prof.dbf", "Talvex", "ABREV");
  Definir(TablaGrup, "grup.DBF", "Talvex", "N");
  Definir(TablaGrupList, "grup.DBF", "Talvex", "ABREV");
  Definir(TablaAula, "aula.DBF", "Talvex", "N");
  Definir(TablaAulaList, "aula.DBF", "Talvex", "ABREV");
  Definir(TablaAsig, "asig.dbf", "Talvex", "ASIG");
  Definir(TablaAsigEstruct, "asig.DBF", "Talvex", "PROF");
  Definir(TablaAsigEditSes, "asig.DBF", "Talvex", "N");
  Definir(TablaAsigProf, "AsigProf.DBF", "Talvex", "N");
  Definir(TablaConex, "conex.dbf", "Talvex", "ABREV");
  Definir(TablaDepart, "Depart.dbf", "Talvex", "DEP");
  Definir(TablaAsigDepart, "AsigDepart.DBF", "Talvex", "N");
  Definir(TablaConcierto, "Concierto.dbf", "Talvex", "CODCONC");
  Definir(TablaNivCur, "NivCur.DBF", "Talvex", "NIVEL");
  Definir(TablaErrores, "errores.dbf", "Talvex", "");
  Definir(TablaTextosCelda, "textocel.dbf", "Talvex", "TEXTO");
  Definir(TablaSoluc, "soluc.DBF", "Talvex", "");
  Definir(TablaSinColocar, "SinColoc.DBF", "Talvex", "NUM");
  Definir(TablaColocadas, "Coloc.DBF", "Talvex", "NUM");
  Definir(TablaFijas, "Fijas.DBF", "Talvex", "NUM");
  Definir(TablaMarcadas, "Marcadas.DBF", "Talvex", "NUM");
  Definir(TablaReasig, "Reasig.DBF", "Talvex", "NUM");
  Definir(TablaNoPref, "noprefer.DBF", "Talvex", "NUM");
  Definir(TablaNoProhib, "noprohib.DBF", "Talvex", "NUM");
  Definir(TablaNoAlter, "noalter.DBF", "Talvex", "NUM");
  Definir(TablaInfoProf, "infoprof.DBF", "Talvex", "NUM");
  Definir(TablaProfDisp, "profdisp.DBF", "Talvex", "NUM");
  Definir(TablaAulasDisp, "aulasdisp.DBF", "Talvex", "NUM");
  Definir(TablaSTOcup, "stocup.DBF", "Talvex", "ABREV");
  Definir(TablaConfGen, "confgen.DBF", "Talvex", "");
  Definir(TablaProfTemp, "proftemp.dbf", "Talvex", "ABREV");
  Definir(TablaGrupTemp, "gruptemp.dbf", "Talvex", "ABREV");
  Definir(TablaAulaTemp, "aulatemp.dbf", "Talvex", "ABREV");
  Definir(TablaAsigTemp, "asigtemp.dbf", "Talvex", "N");
  Definir(TablaNomAsgPl, "NomAsgpl.dbf", "TalvexPl", "N");
  Definir(TablaNomAsgPlList, "NomAsgpl.dbf", "TalvexPl", "ABREV");
  Definir(TablaNivCurPl, "NivCurPl.dbf", "TalvexPl", "NIVCUR");
  Definir(TablaNivCurPlList, "NivCurPl.dbf", "TalvexPl", "NIVCUR");
  Definir(TablaAsigCurPl, "AsigCurPl.DBF", "TalvexPl", "NIVCUR");
  Presentar();
  EnlazarEventos();
  // The working tables are rebuilt at every open and serve the data screens
  // only: when the program folder cannot be written they live in memory.
  plat::dbase::PermitirTablasEnMemoria(dirPrograma_);
  // Comes after the memory fallback has been allowed for the program folder, so the permission is
  // already in place when the databases open.
  DataModCreate();
  RellenandoTablas = 0;
  Comprobando = 0;
  Sincronizando = 0;
  AltaEnCurso = -1;
  // Published only once definitions, events and databases are in place, so whoever sees a non-null
  // DataMod gets a complete module. A second module would take over the pointer, and the
  // destructor of the first would then leave it alone.
  DataMod = this;
}

// Tables are closed before the databases they belong to. The in-memory permission is withdrawn
// only by the module that is still the current one.
TDataMod::~TDataMod() {
  DataModDestroy();
  Database.Close();
  DatabasePlanti.Close();
  DatabaseDepart.Close();
  if (DataMod == this) {
    // What the folder's tables kept in memory goes with the program.
    plat::dbase::PermitirTablasEnMemoria({});
    DataMod = nullptr;
  }
}

// A file without a definition keeps its name and index but gets no layout from here.
void TDataMod::Definir(TTable& t, const char* archivo, const char* baseDatos,
                       const char* indice) {
  t.DatabaseName = baseDatos;
  t.TableName = archivo;
  // The file's own layout, so that its expression tags (TNCG) can be chosen
  // by any object on it.
  if (const TDefTabla* d = DefinicionTabla(archivo)) {
    t.FieldDefs = d->campos;
    t.IndexDefs = d->indices;
  }
  t.SetIndexName(indice);
}

// The program folder comes from the caller (it is DirPrograma on Linux);
// no folder is tested or created here and no table is opened.
void TDataMod::DataModCreate() {
  // Tables must be closed before their databases are closed and renamed below. This also lets the
  // method be called again on a running module; the folder paths are then looked up anew.
  CerrarTablas();
  struct {
    TDatabase& db;
    const char* nombre;
    fs::path carpeta;
  } bases[] = {
      {Database, "Talvex", dirPrograma_},
      {DatabasePlanti, "TalvexPl", plat::BuscarArchivo(dirPrograma_, "plantillas/general")},
      {DatabaseDepart, "TalvexDepart", plat::BuscarArchivo(dirPrograma_, "Departamentos")},
  };
  // Each entry holds a reference, so the loop sets up the member databases themselves and not
  // copies.
  for (auto& b : bases) {
    b.db.Close();
    b.db.DatabaseName = b.nombre;
    b.db.DriverName = "STANDARD";
    // Emptied first so that a repeated call leaves one Path entry instead of adding another to the
    // old one.
    b.db.Params.clear();
    b.db.Params.push_back("Path=" + b.carpeta.string());
    b.db.Open();
  }
}

// The result of the closing is dropped, so a failed save is not reported from here. Code that must
// tell the user calls CerrarTablas with an error string beforehand.
void TDataMod::DataModDestroy() { CerrarTablas(); }

// The pointers refer to members and are valid only while the module lives. CerrarTablas relies on
// this list, so a new table object has to be added here or it will be left open.
std::vector<TTable*> TDataMod::Tablas() {
  return {&TablaNomAsg,      &TablaNomAsgList,  &TablaProf,         &TablaProfList,
          &TablaGrup,        &TablaGrupList,    &TablaAula,         &TablaAulaList,
          &TablaAsig,        &TablaAsigEstruct, &TablaAsigEditSes,  &TablaAsigProf,
          &TablaConex,       &TablaDepart,      &TablaAsigDepart,   &TablaConcierto,
          &TablaNivCur,      &TablaErrores,     &TablaTextosCelda,  &TablaSoluc,
          &TablaSinColocar,  &TablaColocadas,   &TablaFijas,        &TablaMarcadas,
          &TablaReasig,      &TablaNoPref,      &TablaNoProhib,     &TablaNoAlter,
          &TablaInfoProf,    &TablaProfDisp,    &TablaAulasDisp,    &TablaSTOcup,
          &TablaConfGen,     &TablaProfTemp,    &TablaGrupTemp,     &TablaAulaTemp,
          &TablaAsigTemp,    &TablaNomAsgPl,    &TablaNomAsgPlList, &TablaNivCurPl,
          &TablaNivCurPlList, &TablaAsigCurPl};
}

// One failing table does not stop the others from being closed. Only the first message is kept,
// `error` is left untouched when all goes well, and exceptions other than EDatabaseError still
// reach the caller.
bool TDataMod::CerrarTablas(std::string* error) {
  bool bien = true;
  for (TTable* t : Tablas()) {
    try {
      t->Close();
    } catch (const plat::dbase::EDatabaseError& e) {
      if (bien && error) *error = e.what();
      bien = false;
    }
  }
  return bien;
}

// Works through a separate table object with the same database and file, so the index, position
// and event handlers of `tabla` play no part. `tabla` itself is neither closed nor refreshed here.
void TDataMod::VaciarTabla(TTable& tabla) {
  TTable temporal;
  temporal.DatabaseName = tabla.DatabaseName;
  temporal.TableName = tabla.TableName;
  temporal.EmptyTable();
}

// ------------------------------------------------------------ templates

std::string TDataMod::NombreAsigCurPl() {
  // A closed or empty table has no current row to read ABREV from, so the answer is an empty name.
  if (!TablaAsigCurPl.Active() || TablaAsigCurPl.IsEmpty()) return {};
  const std::string abrev = TablaAsigCurPl.FieldByName("ABREV").AsString();
  if (abrev.empty()) return {};
  // The list table is opened only if needed and then closed again, so a caller that had it open
  // keeps it open.
  const bool abierta = TablaNomAsgPlList.Active();
  if (!abierta) TablaNomAsgPlList.Open();
  std::string nombre;
  // FindKey searches by the current index, so ABREV must be chosen first. When the list was
  // already open, it keeps this index and its row may have moved.
  TablaNomAsgPlList.SetIndexName("ABREV");
  if (TablaNomAsgPlList.FindKey({TValor(abrev)}))
    nombre = TablaNomAsgPlList.FieldByName("NOMBRE").AsString();
  if (!abierta) TablaNomAsgPlList.Close();
  return nombre;
}

// Run from the AfterScroll event of TablaNivCurPl, and so may be called while the subjects table
// is closed; it then does nothing.
void TDataMod::EnlazarAsigCurPl() {
  if (!TablaAsigCurPl.Active()) return;
  // Changing index or range moves the cursor, so a row being edited or inserted is left in peace.
  // The old range stays until the next call made in browse state.
  if (TablaAsigCurPl.State() != plat::dbase::TDataSetState::dsBrowse) return;
  // Stays empty when the master is closed or has no rows, so the range then covers only rows with
  // an empty NIVCUR instead of showing the subjects of every level.
  std::string nivcur;
  if (TablaNivCurPl.Active() && !TablaNivCurPl.IsEmpty())
    nivcur = TablaNivCurPl.FieldByName("NIVCUR").AsString();
  // The range bounds are compared with the current index, hence NIVCUR must be active before
  // SetRange. Using the same value as start and end keeps exactly the rows of that level and
  // course.
  if (TablaAsigCurPl.IndexName() != "NIVCUR") TablaAsigCurPl.SetIndexName("NIVCUR");
  TablaAsigCurPl.SetRange({TValor(nivcur)}, {TValor(nivcur)});
}

// ------------------------------------------------------------ presentation

void TDataMod::Presentar() {
  Titulos(TablaNomAsg, {{"N", "Nº"}, {"ABREV", "Abrev"}, {"ABREV8", "Abrev. larga"},
                        {"NOMBRE", "Nombre"}, {"POND", "Pond"}});
  Oculto(TablaNomAsg, {"COLORFUENT", "COLORFONDO", "ESTILOFOND"});

  // Shared by TablaAsig and TablaAsigEstruct. The named list keeps its elements alive until the
  // end of the method, so it can be passed more than once.
  const std::initializer_list<TTitulo> titulosAsig = {
      {"MARCA", "Marca"},        {"ASIG", "Asig."},          {"NOMASIG", "Nombre de asignatura"},
      {"GRUP", "Grupo"},         {"PROF", "Prof."},          {"AULA0", "Aula1"},
      {"AULA1", "Aula2"},        {"AULA2", "Aula3"},         {"AULA3", "Aula4"},
      {"AULA4", "Aula5"},        {"ACTIV", "Activ."},        {"EDIFICIO", "Edif"},
      {"NALUM", "Nº~Alum"},      {"NHORAS", "Nº~Hor"},       {"SESI", "Sesiones"},
      {"TIPO", "Tipo~Hora"},     {"NCON", "Nº~Con"},         {"SESICON", "Sesiones~Conexión"},
      {"NCONFLEX", "Nº~CFlex"},  {"NIVELCON", "Nivel~CFlex"}, {"CCONCIERTO", "Cod. ~Concierto"}};
  const std::initializer_list<const char*> ocultosAsig = {
      "N2", "ID", "PREF", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"};
  Titulos(TablaAsig, titulosAsig);
  Oculto(TablaAsig, ocultosAsig);
  Titulos(TablaAsigEstruct, titulosAsig);
  // Must follow the shared titles, because the later call wins: ASIG goes from "Asig." to "Asig"
  // and NCON from "Nº~Con" to "Nº~Conex", while the fields not named here keep the shared title.
  Titulos(TablaAsigEstruct, {{"N", "Nº"}, {"ASIG", "Asig"}, {"TIPO", "Tip"},
                             {"NCON", "Nº~Conex"}, {"CCONCIERTO", "Cod.~Concierto"}});
  Oculto(TablaAsigEstruct, ocultosAsig);
  Titulos(TablaAsigEditSes,
          {{"ASIG", "Asig"}, {"GRUP", "Grupo"}, {"PROF", "Prof."}, {"AULA0", "Aula"},
           {"EDIFICIO", "Edif"}, {"NALUM", "Nº~Alum"}, {"NHORAS", "Nº~Hor"},
           {"SESI", "Sesiones"}, {"TIPO", "Tip"}, {"NCON", "Nº~Conex"},
           {"SESICON", "Sesiones~Conexión"}, {"NCONFLEX", "Nº~ConFlex"},
           {"NIVELCON", "Nivel~ConFlex"}});
  Oculto(TablaAsigEditSes, {"N", "ID", "PREF"});

  Titulos(TablaSinColocar,
          {{"NUM", "Nº"}, {"ASIG", "Asig"}, {"ASIGL", "Asig"}, {"PROF", "Prof"},
           {"PROFR", "Prof~Reasig"}, {"GRUP", "Grupo"}, {"GRUPR", "Grupo~Reasig"},
           {"AULA", "Aula"}, {"AULAR", "Aula~Reasig"}, {"SESION", "Ses"}, {"TIPO", "Tipo"},
           {"CON", "Con"}, {"CONFLEX", "ConF"}, {"NIVELCON", "NivC"}, {"DIAHORA", "Día (hora)"}});
  Titulos(TablaColocadas,
          {{"NUM", "Num"}, {"ASIG", "Asig"}, {"ASIGL", "Asig"}, {"PROF", "Prof"},
           {"PROFR", "Prof~Reasig"}, {"GRUP", "Grup"}, {"GRUPR", "Grup~Reasig"},
           {"AULA", "Aula"}, {"AULAR", "Aula~Reasig"}, {"SESION", "Sesion"}, {"TIPO", "Tipo"},
           {"CON", "Conex"}, {"CONFLEX", "Conex~Flex"}, {"NIVELCON", "Nivel~Conex"},
           {"DIAHORA", "Día-Hora"}});
  // The two session lists differ in their titles but both hide POSICION.
  for (TTable* t : {&TablaSinColocar, &TablaColocadas}) Oculto(*t, {"POSICION"});
  // These six tables share one set of columns, so a title changed here changes in all of them.
  for (TTable* t : {&TablaFijas, &TablaMarcadas, &TablaReasig, &TablaNoPref, &TablaNoProhib,
                    &TablaNoAlter}) {
    Titulos(*t, {{"NUM", "Nº"}, {"ASIG", "Asig"}, {"ASIGL", "Asig"}, {"PROF", "Prof"},
                 {"PROFR", "Prof.~Reasig"}, {"GRUP", "Grupo"}, {"GRUPR", "Grupo.~Reasig"},
                 {"AULA", "Aula"}, {"AULAR", "Aula.~Reasig"}, {"SESION", "Sesión"},
                 {"TIPO", "Tipo"}, {"CON", "Conexión"}, {"CONFLEX", "Conexión.~flexible"},
                 {"NIVELCON", "Nivel.~Conexión"}, {"DIAHORA", "Día (hora)"}});
    Oculto(*t, {"POSICION"});
  }
  Titulos(TablaInfoProf, {{"NUM", "Num"}, {"PROF", "Prof"}, {"NOMPROF", "Nombre"},
                          {"PUESTAS", "Puestas"}, {"SINPONER", "Sin~Poner"},
                          {"HUECOS", "Huecos"}, {"PERMANEN", "Permanencia"},
                          {"HDISPEXT", "Horas~Disponibles"}, {"MAXMIN", "Max/Min"}});
  Titulos(TablaProfDisp, {{"NUM", "Num"}, {"PROF", "Prof"}, {"NOMPROF", "Nombre"}});
  Titulos(TablaAulasDisp, {{"NUM", "Nº"}, {"AULA", "Aula"}, {"NOMAULA", "Nombre"}});
  // Seven day letters by twenty hours give 140 columns in each table, with field names such as L1
  // or D20 and titles "L~1" and "D~20". These titles are plain ASCII and need no conversion by W.
  for (TTable* t : {&TablaProfDisp, &TablaAulasDisp})
    for (const char* dia : {"L", "M", "X", "J", "V", "S", "D"})
      for (int h = 1; h <= 20; ++h)
        t->Presentacion(dia + std::to_string(h)).titulo = std::string(dia) + "~" +
                                                          std::to_string(h);
  Titulos(TablaProfTemp, {{"ABREV", "Abrev."}, {"NOMBRE", "Nombre"}, {"DEPART", "Departamento"},
                          {"MAXHDIA", "Max~Horas Día"}, {"MINHDIA", "Min~Horas Día"}});
  Oculto(TablaProfTemp, {"PREF", "CUAD1", "CUAD2", "N", "ID"});
  Titulos(TablaAulaTemp, {{"ABREV", "Abrev."}, {"NOMBRE", "Nombre"},
                          {"MAXALUM", "Max~Alumnos"}, {"EDIFICIO", "Edif"}});
  Oculto(TablaAulaTemp, {"PREF", "CUAD1", "CUAD2", "N"});
  Titulos(TablaAsigTemp, {{"ASIG", "Asig"}, {"PROF", "Prof"}, {"NHORAS", "nº Horas"},
                          {"SESI", "Sesiones"}});
  // Hides by exception: everything in the table's definition except the four titled columns, so a
  // field added to that layout starts out hidden here.
  if (const TDefTabla* d = DefinicionTabla("asigtemp.dbf"))
    for (const auto& c : d->campos)
      if (c.Name != "ASIG" && c.Name != "PROF" && c.Name != "NHORAS" && c.Name != "SESI")
        TablaAsigTemp.Presentacion(c.Name).visible = false;
  Titulos(TablaNivCurPl, {{"NIVCUR", "Nivel/Curso"}});
  Titulos(TablaAsigCurPl, {{"NOMBRE", "Nombre"}});
  Oculto(TablaAsigCurPl, {"ABREV", "NIVCUR", "BLOQUE", "NHORAS", "SESIONES"});

  // Picture masks, checked on post.
  for (TTable* t : {&TablaAsig, &TablaAsigEstruct, &TablaAsigEditSes, &TablaAsigTemp}) {
    // In these pictures # is a digit, brackets mark an optional part and *n repeats up to n times.
    // "#[#][#]" therefore takes one to three digits, such as 7 or 120, but not 1200.
    Mascara(*t, "NALUM", "#[#][#]");
    Mascara(*t, "NCON", "#[#][#]");
    // Up to three characters, each a digit or ½: "12½" fits and "1234" does not.
    Mascara(*t, "NHORAS", "*3[#,½]");
  }
  for (TTable* t : {&TablaAsig, &TablaAsigEstruct}) {
    // Up to 28 digits, halves and points, for example "2.1½"; SESICON below also admits
    // parentheses.
    Mascara(*t, "SESI", "*28[#,½,.]");
    Mascara(*t, "SESICON", "*28[#,(,),½,.]");
  }
  Mascara(TablaAsig, "NCONFLEX", "#[#][#]");
  for (TTable* t : {&TablaAsigEditSes, &TablaAsigTemp}) {
    // Half the length allowed in the two tables above, 14 characters instead of 28, with the same
    // set of characters.
    Mascara(*t, "SESI", "*14[#,½,.]");
    Mascara(*t, "SESICON", "*14[#,(,),½,.]");
    // Braces demand one of the alternatives: a single space or a single digit.
    Mascara(*t, "NIVELCON", "{ ,#}");
  }
  Mascara(TablaAsigCurPl, "SESIONES", "*14[#,½,.]");
  Mascara(TablaAsigCurPl, "NHORAS", "*3[#,½]");
}

// ------------------------------------------------------------ events

void TDataMod::EnlazarEventos() {
  // Turns a member function into a handler for a table event. The inner lambda copies `this` and
  // the member pointer, so it outlives this helper, but it ties the tables to this very object;
  // the deleted copy operations in the class keep that address valid.
  auto enlazar = [this](void (TDataMod::*h)(TTable&)) {
    return [this, h](TTable& t) { (this->*h)(t); };
  };
  // Handlers belong to a table object, not to its file. TablaNomAsgList, TablaProfList and
  // TablaAsigEditSes get none here, so adding or deleting rows through them does not run the
  // methods bound to their sister objects.
  TablaNomAsg.OnNewRecord = enlazar(&TDataMod::TablaNomAsgNewRecord);
  TablaNomAsg.BeforeDelete = enlazar(&TDataMod::TablaNomAsgBeforeDelete);
  TablaProf.OnNewRecord = enlazar(&TDataMod::TablaProfNewRecord);
  TablaProf.BeforeDelete = enlazar(&TDataMod::TablaProfBeforeDelete);
  TablaGrup.OnNewRecord = enlazar(&TDataMod::TablaGrupNewRecord);
  TablaGrup.BeforeDelete = enlazar(&TDataMod::TablaGrupBeforeDelete);
  TablaAula.OnNewRecord = enlazar(&TDataMod::TablaAulaNewRecord);
  TablaAula.BeforeDelete = enlazar(&TDataMod::TablaAulaBeforeDelete);
  TablaAsig.OnNewRecord = enlazar(&TDataMod::TablaAsigNewRecord);
  TablaAsig.BeforeDelete = enlazar(&TDataMod::TablaAsigBeforeDelete);
  TablaAsigEstruct.OnNewRecord = enlazar(&TDataMod::TablaAsigEstructNewRecord);
  TablaAsigEstruct.BeforeDelete = enlazar(&TDataMod::TablaAsigEstructBeforeDelete);
  TablaAsigProf.OnNewRecord = enlazar(&TDataMod::TablaAsigProfNewRecord);
  TablaAsigProf.BeforeDelete = enlazar(&TDataMod::TablaAsigProfBeforeDelete);
  // This table is hooked on both sides of the change: BeforeInsert runs ahead of OnNewRecord, and
  // AfterDelete completes what BeforeDelete began once the row is gone.
  TablaAsigDepart.BeforeInsert = enlazar(&TDataMod::TablaAsigDepartBeforeInsert);
  TablaAsigDepart.OnNewRecord = enlazar(&TDataMod::TablaAsigDepartNewRecord);
  TablaAsigDepart.BeforeDelete = enlazar(&TDataMod::TablaAsigDepartBeforeDelete);
  TablaAsigDepart.AfterDelete = enlazar(&TDataMod::TablaAsigDepartAfterDelete);
  TablaConcierto.OnNewRecord = enlazar(&TDataMod::TablaConciertoNewRecord);
  TablaNomAsgPl.OnNewRecord = enlazar(&TDataMod::TablaNomAsgPlNewRecord);
  TablaNomAsgPl.BeforePost = enlazar(&TDataMod::TablaNomAsgPlBeforePost);
  TablaNivCurPl.BeforePost = enlazar(&TDataMod::TablaNivCurPlBeforePost);
  TablaNivCurPl.BeforeDelete = enlazar(&TDataMod::TablaNivCurPlBeforeDelete);
  TablaAsigCurPl.OnNewRecord = enlazar(&TDataMod::TablaAsigCurPlNewRecord);
  TablaAsigCurPl.BeforePost = enlazar(&TDataMod::TablaAsigCurPlBeforePost);
  // The one object opened for ABREV order on a working table that has a delete handler of its own,
  // separate from the one of TablaGrup.
  TablaGrupList.BeforeDelete = enlazar(&TDataMod::TablaGrupListBeforeDelete);
  // The template window's level and course source is the master of the
  // subjects of a level.
  TablaNivCurPl.AfterScroll = [this](TTable&) { EnlazarAsigCurPl(); };
}
