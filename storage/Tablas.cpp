/*
 * Keeps the layouts of the dBase tables as data and creates the tables from them. Construir
 * gathers the list once, DefinicionesTablas hands it out, and CrearTablasQueFaltan walks it for
 * one TBaseTabla, passing each definition whose file is absent to CrearTabla. The exchange,
 * incident and timetable layouts are separate functions outside that list, so a caller has to
 * create those tables itself. Failures while filling a folder are gathered: the first error text
 * is kept and the remaining tables are still attempted.
 */
#include "storage/Tablas.h"

#include <system_error>

#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

using plat::dbase::EDatabaseError;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;
using plat::dbase::TIndexDef;
using plat::dbase::TTable;

namespace {

// Field builders: text of n characters, number (read as a floating value),
// small integer, integer, logical.
TFieldDef C(const std::string& n, int tam) { return {n, TFieldType::ftString, tam}; }
TFieldDef Num(const std::string& n) { return {n, TFieldType::ftFloat}; }
TFieldDef Ent(const std::string& n) { return {n, TFieldType::ftSmallint}; }
TFieldDef Entero(const std::string& n) { return {n, TFieldType::ftInteger}; }
TFieldDef Log(const std::string& n) { return {n, TFieldType::ftBoolean}; }

// One tag per field, named after it.
std::vector<TIndexDef> Tags(std::initializer_list<const char*> campos) {
  // The same text serves as tag name and as key expression, so each entry must be the exact name
  // of a field in the same definition.
  std::vector<TIndexDef> r;
  for (const char* c : campos) r.push_back({c, c});
  return r;
}

std::vector<TIndexDef> TagsDeCampos(const std::vector<TFieldDef>& campos) {
  std::vector<TIndexDef> r;
  for (const TFieldDef& c : campos) r.push_back({c.Name, c.Name});
  return r;
}

TDefTabla NomAsg() {
  return {"Nomasg.dbf", TBaseTabla::Programa,
          {Num("N"), Num("N2"), Num("ID"), C("ABREV", 10), C("ABREV8", 10), C("NOMBRE", 80),
           Num("POND"), Num("ACTIV"), C("DENIVEL", 5), C("DECURSO", 3), C("COLORFUENT", 10),
           C("COLORFONDO", 10), Num("ESTILOFOND")},
          Tags({"N", "N2", "ABREV", "ABREV8", "NOMBRE", "DENIVEL", "DECURSO", "POND", "ACTIV"})};
}

// Shared by prof.dbf and proftemp.dbf. EMAIL is appended last, so the other fields keep the same
// positions in both tables.
TDefTabla Prof(const char* archivo, bool email) {
  TDefTabla d{archivo, TBaseTabla::Programa,
              {Num("N"), Num("ID"), C("NOMBRE", 80), C("ABREV", 10), Num("MAXHDIA"),
               Num("MINHDIA"), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
              Tags({"N", "ABREV", "NOMBRE", "DEPART"})};
  if (email) d.campos.push_back(C("EMAIL", 100));
  return d;
}

// TNCG is a compound key. dBase joins the fields at their full widths, blanks included, so the key
// has 1 + 5 + 3 + 1 = 10 characters and orders by shift first, then level, course and group.
// Changing one of those widths changes the key.
std::vector<TIndexDef> TagsGrupo() {
  return {{"N", "N"}, {"ABREV", "ABREV"}, {"TNCG", "TURNO+NIVEL+CURSO+GRUPO"}};
}

TDefTabla Grup() {
  return {"grup.DBF", TBaseTabla::Programa,
          {Num("N"), Num("ID"), C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
           C("GRUPO", 1), Num("MAXALUM"), C("DESCRIP", 80), C("TUTOR", 10), C("PREF", 80),
           C("CUAD1", 200), C("CUAD2", 200), C("BANDAH", 1)},
          TagsGrupo()};
}

// Not interchangeable with grup.DBF field for field: ABREV takes 4 characters here against 10
// there, and DESCRIP, TUTOR and BANDAH are absent.
TDefTabla GrupTemp() {
  return {"gruptemp.dbf", TBaseTabla::Programa,
          {Num("N"), Num("ID"), C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
           C("GRUPO", 1), Num("MAXALUM"), C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
          TagsGrupo()};
}

// NOMBRE takes 80 characters, as many as the model keeps.
TDefTabla Aula(const char* archivo) {
  return {archivo, TBaseTabla::Programa,
          {Num("N"), Num("ID"), C("ABREV", 10), C("NOMBRE", 80), Num("MAXALUM"),
           C("EDIFICIO", 1), C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
          Tags({"N", "ABREV", "NOMBRE", "EDIFICIO"})};
}

// The proposal table of the add-groups wizard: the subject-line fields with
// numbers for the small integers and CONCIERTO for CCONCIERTO.
TDefTabla AsigTemp() {
  // Starts from a copy of the subject-line layout, so a field added there appears here too. N, N2,
  // ID, PROFN, GRUPN and AULAN are the ones that turn into floating values.
  TDefTabla d = DefinicionAsig();
  d.archivo = "asigtemp.dbf";
  for (TFieldDef& c : d.campos) {
    if (c.DataType == TFieldType::ftSmallint) c.DataType = TFieldType::ftFloat;
    // The field can be renamed alone because no tag refers to CCONCIERTO; a tag keyed on it would
    // be left pointing to a field that no longer exists.
    if (c.Name == "CCONCIERTO") c.Name = "CONCIERTO";
  }
  std::vector<TIndexDef> tags;
  for (const TIndexDef& t : d.indices)
    if (t.Name != "NOMASIG") tags.push_back(t);
  d.indices = tags;
  return d;
}

TDefTabla AsigProf() {
  TDefTabla d{"AsigProf.DBF", TBaseTabla::Programa,
              {Num("N"), Num("N2"), Num("ID"), C("ASIG", 10), C("NIVEL", 5), C("CURSO", 3)},
              Tags({"N", "N2", "ASIG", "NIVEL", "CURSO"})};
  // The pairs alternate, PR1, NGR1, PR2, NGR2 and so on, which gives 6 + 20 = 26 fields.
  for (int k = 1; k <= 10; ++k) {
    d.campos.push_back(C("PR" + std::to_string(k), 10));
    d.campos.push_back(C("NGR" + std::to_string(k), 2));
  }
  return d;
}

// The widths hold the texts of a department line record.
TDefTabla AsigDepart() {
  TDefTabla d{"AsigDepart.DBF", TBaseTabla::Programa,
              {Num("N"), Num("ID"), Log("MARCA"), C("DEPART", 40), C("ASIG", 10), C("NIVEL", 5),
               C("CURSO", 3), C("NHORAS", 3), C("SESI", 28), C("TIPO", 1), Num("NGRUPOS"),
               Num("THORAS"), C("GRUPOS", 40), Log("PROFINDET")},
              Tags({"N"})};
  // Unlike AsigProf, the ten of each kind stand together: all PR, then all NGR, then all GR, 44
  // fields in total. NGR is a number here and a two-character text there.
  for (int k = 1; k <= 10; ++k) d.campos.push_back(C("PR" + std::to_string(k), 10));
  for (int k = 1; k <= 10; ++k) d.campos.push_back(Num("NGR" + std::to_string(k)));
  for (int k = 1; k <= 10; ++k) d.campos.push_back(C("GR" + std::to_string(k), 20));
  return d;
}

TDefTabla InformeSesiones(const char* archivo) {
  TDefTabla d{archivo, TBaseTabla::Programa,
              {Num("POSICION"), Num("NUM"), C("ASIG", 10), C("ASIGL", 10), C("PROF", 10),
               C("PROFR", 10), C("GRUP", 10), C("GRUPR", 10), C("AULA", 10), C("AULAR", 10),
               C("SESION", 3), C("TIPO", 1), C("CON", 3), C("CONFLEX", 3), C("NIVELCON", 2),
               C("DIAHORA", 15)},
              {}};
  // Done after the definition is built because the tags are derived from its fields: each of the
  // sixteen gets one, and a field added above is indexed without further work.
  d.indices = TagsDeCampos(d.campos);
  return d;
}

// One one-character field per day letter and hour.
TDefTabla Disponibilidad(const char* archivo, const char* quien, const char* nombre, int tam) {
  TDefTabla d{archivo, TBaseTabla::Programa, {Num("NUM"), C(quien, 10), C(nombre, tam)},
              Tags({"NUM"})};
  // Adds 7 * 20 = 140 fields, L1 to L20, then M1 and so on to D20, after the three leading ones.
  // Only NUM has a tag.
  for (const char* dia : {"L", "M", "X", "J", "V", "S", "D"})
    for (int h = 1; h <= 20; ++h) d.campos.push_back(C(dia + std::to_string(h), 1));
  return d;
}

std::vector<TDefTabla> Construir() {
  // The order here is the order of creation and of search. File names must differ by more than
  // case, because DefinicionTabla returns the first match and the later entry would not be
  // reached.
  std::vector<TDefTabla> v;
  v.push_back(NomAsg());
  v.push_back(Prof("prof.dbf", true));
  v.push_back(Grup());
  v.push_back(Aula("aula.DBF"));
  v.push_back(DefinicionAsig());
  v.push_back(AsigProf());
  v.push_back({"conex.dbf", TBaseTabla::Programa,
               {C("ABREV", 4), C("COLORFUENT", 10), C("COLORFONDO", 10), Num("ESTILOFOND")},
               Tags({"ABREV"})});
  v.push_back({"Depart.dbf", TBaseTabla::Programa,
               {C("DEP", 40), Num("NPROFES"), Num("THORAS"), C("CLAVE", 20)},
               Tags({"DEP"})});
  v.push_back(AsigDepart());
  v.push_back({"Concierto.dbf", TBaseTabla::Programa,
               {Num("N"), Num("N2"), Num("ID"), C("CODCONC", 20), C("DESCCONC", 50)},
               Tags({"CODCONC", "N"})});
  v.push_back({"NivCur.DBF", TBaseTabla::Programa, {Ent("N"), C("NIVEL", 5), C("CURSO", 3)},
               Tags({"NIVEL", "CURSO"})});
  v.push_back({"errores.dbf", TBaseTabla::Programa,
               {C("TEXTO", 150), C("TABLA", 20), Num("LINEA"), Num("ITEM")},
               {}});
  v.push_back({"textocel.dbf", TBaseTabla::Programa, {C("TEXTO", 25)}, Tags({"TEXTO"})});
  // The solution rows the exports write: the names as wide as the model's.
  v.push_back({"soluc.DBF", TBaseTabla::Programa,
               {C("ASIG", 10), C("PROF", 10), C("CODGRUPO", 10), C("TURNO", 1), C("NIVEL", 5),
                C("CURSO", 3), C("GRUPO", 1), C("AULA", 10), C("TAREA", 10),
                C("CCONCIERTO", 10), Num("DIA"), Num("HORA"), Num("SESIONES"), Num("NALUM"),
                C("MARCO", 1)},
               Tags({"PROF", "ASIG"})});
  // The empty framework table the exchange export fills.
  v.push_back({"marcos.dbf", TBaseTabla::Programa,
               {C("HORA", 4), C("INICIO", 10), Num("MINUTOS"), Num("MARCO")},
               {}});
  // Eight reports with one layout; a change in InformeSesiones reaches them all.
  for (const char* f : {"SinColoc.DBF", "Coloc.DBF", "Fijas.DBF", "Marcadas.DBF", "Reasig.DBF",
                        "noprefer.DBF", "noprohib.DBF", "noalter.DBF"})
    v.push_back(InformeSesiones(f));
  v.push_back({"infoprof.DBF", TBaseTabla::Programa,
               {Num("NUM"), C("PROF", 10), C("NOMPROF", 40), Num("PUESTAS"), Num("SINPONER"),
                Num("HUECOS"), Num("PERMANEN"), Num("HDISPEXT"), C("MAXMIN", 10)},
               Tags({"NUM"})});
  v.push_back(Disponibilidad("profdisp.DBF", "PROF", "NOMPROF", 40));
  v.push_back(Disponibilidad("aulasdisp.DBF", "AULA", "NOMAULA", 80));
  v.push_back({"stocup.DBF", TBaseTabla::Programa,
               {Num("N"), Num("ID"), C("OCUP", 4), C("ABREV", 4), C("NOMBRE", 40)},
               Tags({"N", "ABREV", "NOMBRE", "OCUP"})});
  v.push_back({"confgen.DBF", TBaseTabla::Programa,
               // The wizard's descriptions are longer than 80 characters.
               {C("DESCRIP", 160), Num("HUECOS"), Num("PROHIB"), Num("PREFER"), Num("ALTER"),
                Num("PONDER")},
               {}});
  v.push_back(Prof("proftemp.dbf", false));
  v.push_back(GrupTemp());
  v.push_back(Aula("aulatemp.dbf"));
  v.push_back(AsigTemp());
  // A template folder.
  v.push_back({"NomAsgpl.dbf", TBaseTabla::Plantilla,
               {Num("N"), C("ABREV", 4), C("ABREV8", 8), C("NOMBRE", 40), Num("POND"),
                C("COLORFUENT", 10), C("COLORFONDO", 10), Num("ESTILOFOND")},
               Tags({"N", "ABREV", "ABREV8", "NOMBRE"})});
  v.push_back({"NivCurPl.dbf", TBaseTabla::Plantilla,
               {C("NIVCUR", 8), C("NIVEL", 5), C("CURSO", 3)},
               Tags({"NIVCUR"})});
  v.push_back({"AsigCurPl.DBF", TBaseTabla::Plantilla,
               {Entero("N"), C("NIVCUR", 8), C("ABREV", 4), C("BLOQUE", 1), C("NHORAS", 3),
                C("SESIONES", 28)},
               Tags({"N", "NIVCUR", "ABREV", "BLOQUE", "NHORAS", "SESIONES"})});
  return v;
}

}  // namespace

TDefTabla DefinicionAsig() {
  TDefTabla d{"asig.dbf", TBaseTabla::Programa,
              {Ent("N"), Ent("N2"), Ent("ID"), C("ASIG", 10), C("NOMASIG", 80), C("GRUP", 10),
               C("PROF", 10), C("AULA0", 10), C("AULA1", 10), C("AULA2", 10), C("AULA3", 10),
               C("AULA4", 10), C("ACTIV", 10), C("NALUM", 4), C("NHORAS", 3), C("SESI", 28),
               C("TIPO", 1), C("NCON", 3), C("SESICON", 28), C("NCONFLEX", 3),
               C("NIVELCON", 2), C("EDIFICIO", 1), C("PREF", 80), Ent("PROFN"), Ent("GRUPN"),
               Ent("AULAN"), C("CUAD1", 200), C("CUAD2", 200), Log("MARCA"),
               C("CCONCIERTO", 20)},
              Tags({"N", "N2", "ID", "ASIG", "NOMASIG", "GRUP", "PROF", "AULA0", "AULA1",
                    "AULA2", "AULA3", "AULA4", "ACTIV", "NCON", "NCONFLEX", "NIVELCON",
                    "EDIFICIO", "PROFN", "GRUPN", "AULAN"})};
  return d;
}

// One AULA field takes the place of AULA0 to AULA4. The file name equals that of asig.dbf apart
// from case, so this layout must stay out of the list in Construir, where the two would be
// confused. The base has no effect on CrearTabla, which writes to whatever folder it is given.
TDefTabla DefinicionAsigIntercambio() {
  return {"Asig.dbf", TBaseTabla::Programa,
          {Ent("N"), C("ASIG", 10), C("GRUP", 10), C("PROF", 10), C("AULA", 10), C("NALUM", 4),
           C("NHORAS", 3), C("SESI", 28), C("TIPO", 1), C("NCON", 3), C("SESICON", 28),
           C("TIPOCON", 1), C("NIVELCON", 2), C("EDIFICIO", 1), C("PREF", 80)},
          Tags({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
}

TDefTabla DefinicionInciden() {
  return {"Inciden.dbf", TBaseTabla::Programa, {Num("NASIG"), C("TEXTO", 200)}, Tags({"NASIG"})};
}

TDefTabla DefinicionHorat(const char* archivo) {
  return {archivo, TBaseTabla::Programa, {C("N", 4), C("TEXTO", 20), C("HORA", 10), C("DURA", 10)},
          {}};
}

// One row holds a whole line of the week: N and seven texts of 20 characters, Monday to Sunday.
TDefTabla DefinicionDiasHoras(const char* archivo) {
  TDefTabla d{archivo, TBaseTabla::Programa, {C("N", 4)}, {}};
  for (const char* dia : {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"})
    d.campos.push_back(C(dia, 20));
  return d;
}

const std::vector<TDefTabla>& DefinicionesTablas() {
  // Built on the first call and kept until the program ends, so the pointers DefinicionTabla
  // returns into it stay valid and must not be deleted.
  static const std::vector<TDefTabla> v = Construir();
  return v;
}

const TDefTabla* DefinicionTabla(std::string_view archivo) {
  for (const TDefTabla& d : DefinicionesTablas())
    if (plat::CompararSinMayusculas(d.archivo, archivo) == 0) return &d;
  return nullptr;
}

// Name, fields and tags are all set before CreateTable, which works from them. An EDatabaseError
// passes to the caller; CrearTablasQueFaltan is the one here that catches it.
void CrearTabla(const fs::path& carpeta, const TDefTabla& def) {
  TTable t;
  t.DatabaseName = carpeta.string();
  t.TableName = def.archivo;
  t.FieldDefs = def.campos;
  t.IndexDefs = def.indices;
  t.CreateTable();
}

bool CrearCarpeta(const fs::path& carpeta, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(carpeta, ec)) return true;
  // A nonzero code from the simulated disk stands in for a real failure: the folder is not created
  // and the error is reported the same way. Otherwise create_directories also makes missing
  // parents, and its error_code form reports by value instead of throwing.
  int err = plat::ErrorDiscoSimulado(carpeta, plat::PasoEscritura::CrearCarpeta);
  if (!err) {
    fs::create_directories(carpeta, ec);
    err = ec ? ec.value() : 0;
  }
  if (!err) return true;
  if (error) *error = "No se puede crear " + carpeta.string() + ": " + plat::CausaSistema(err);
  return false;
}

bool CrearTablasQueFaltan(const fs::path& carpeta, TBaseTabla base, std::string* error,
                          std::vector<std::string>* creadas) {
  if (!CrearCarpeta(carpeta, error)) return false;
  std::error_code ec;
  bool bien = true;
  for (const TDefTabla& d : DefinicionesTablas()) {
    if (d.base != base) continue;
    // Only presence counts: an existing file is left as it is, even if its layout differs from the
    // definition.
    if (fs::is_regular_file(plat::BuscarArchivo(carpeta, d.archivo), ec)) continue;
    try {
      CrearTabla(carpeta, d);
      if (creadas) creadas->push_back(d.archivo);
    } catch (const EDatabaseError& e) {
      // bien is still true only at the first failure, so later ones do not overwrite its text.
      if (bien && error) *error = e.what();
      bien = false;
    }
  }
  return bien;
}

fs::path CarpetaReferencia(const fs::path& dirPrograma) {
  return plat::BuscarArchivo(dirPrograma, "DBRefer");
}

bool CrearTablasReferencia(const fs::path& dirPrograma, std::string* error,
                           std::vector<std::string>* creadas) {
  return CrearTablasQueFaltan(CarpetaReferencia(dirPrograma), TBaseTabla::Programa, error, creadas);
}

bool CrearCarpetasPlantillas(const fs::path& dirPrograma, std::string* error, bool* hecha) {
  const fs::path raiz = plat::BuscarArchivo(dirPrograma, "plantillas");
  const fs::path general = plat::BuscarArchivo(raiz, "general");
  std::error_code existe;
  // Has to be asked before the loop, which creates the folder; afterwards the answer would always
  // be that it exists.
  const bool nueva = !fs::exists(general, existe);
  bool bien = true;
  for (const fs::path& carpeta : {raiz, general}) {
    // Once an earlier error is recorded a null pointer is passed, so that text survives. A folder
    // that cannot be made ends the work at once, since its tables would have nowhere to go, and
    // general lies inside raiz.
    if (!CrearCarpeta(carpeta, bien ? error : nullptr)) return false;
    std::string e;
    if (!CrearTablasQueFaltan(carpeta, TBaseTabla::Plantilla, &e)) {
      if (error && bien) *error = e;
      bien = false;
    }
  }
  // The secondary template is written only into a folder created by this call and with all its
  // tables made, so what a user keeps in an existing general is not overwritten.
  if (bien && nueva) {
    std::string e;
    if (!EscribirPlantillaSecundaria(general, &e)) {
      if (error) *error = e;
      bien = false;
    }
    if (hecha) *hecha = true;
  }
  return bien;
}
