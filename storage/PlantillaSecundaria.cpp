// The template the program ships: a secondary school's four years of ESO
// and two of Bachillerato, with their common and optional subjects and the
// usual weekly hours, written into plantillas/general the first time that
// folder is made, so that a new school has courses to build groups from.
#include <string>
#include <vector>

#include "storage/Tablas.h"

#include "platform/dbase/Tabla.h"
#include "model/Cadenas.h"
#include "platform/text/Texto.h"

using plat::dbase::EDatabaseError;
using plat::dbase::TTable;

namespace {

// One row of the subject catalogue. abrev is also the key by which TAsigCurso names a subject, and
// it is plain ASCII, so it is stored without conversion. abrev8 holds at most eight characters,
// counted after the conversion to Windows-1252: ATENCIÓN is nine bytes in UTF-8 but eight once
// converted.
struct TNombre {
  const char* abrev;
  const char* abrev8;
  const char* nombre;  // UTF-8
};

// Subject names, by abbreviation.
const std::vector<TNombre>& Nombres() {
  // The position in this list becomes the subject's number N and picks its background colour: AE
  // is 1, BG is 2, BIO is 3. A row inserted in the middle therefore shifts the number and the
  // colour of those after it.
  static const std::vector<TNombre> v = {
      {"AE", "ATENCIÓN", "Atención Educativa"},
      {"BG", "BIOGEO", "Biología y Geología"},
      {"BIO", "BIOLOGÍA", "Biología"},
      {"DIG", "DIGITAL", "Digitalización"},
      {"DT", "DIBTEC", "Dibujo Técnico"},
      {"ECO", "ECONOMÍA", "Economía y Emprendimiento"},
      {"EF", "EDFÍSICA", "Educación Física"},
      {"EPV", "PLÁSTICA", "Educación Plástica, Visual y Audiovisual"},
      {"FIL", "FILOSOF", "Filosofía"},
      {"FIS", "FÍSICA", "Física"},
      {"FQ", "FISQUIM", "Física y Química"},
      {"FRA", "FRANCÉS", "Segunda Lengua Extranjera: Francés"},
      {"GEO", "GEOGRAF", "Geografía"},
      {"GH", "GEOHIST", "Geografía e Historia"},
      {"HE", "HISTESP", "Historia de España"},
      {"HFI", "HISTFIL", "Historia de la Filosofía"},
      {"HMC", "HMUNDO", "Historia del Mundo Contemporáneo"},
      {"ING", "INGLÉS", "Inglés"},
      {"LAT", "LATÍN", "Latín"},
      {"LCL", "LENGUA", "Lengua Castellana y Literatura"},
      {"MAT", "MATEMÁT", "Matemáticas"},
      {"MCS", "MATCCSS", "Matemáticas Aplicadas a las CC. Sociales"},
      {"MUS", "MÚSICA", "Música"},
      {"QUI", "QUÍMICA", "Química"},
      {"REL", "RELIGIÓN", "Religión"},
      {"TEC", "TECNOLOG", "Tecnología y Digitalización"},
      {"TUT", "TUTORÍA", "Tutoría"},
      {"VCE", "VALORES", "Educación en Valores Cívicos y Éticos"},
  };
  return v;
}

// One subject as taught in one course. abrev has to be an abbreviation listed in Nombres, because
// the writing loop copies it without looking it up.
struct TAsigCurso {
  const char* abrev;
  char bloque;  // 'C' common, 'O' optional
  // Written twice: as a number in NHORAS and as the length of the SESIONES text. It must not be
  // negative, since it is cast to an unsigned length.
  int horas;    // weekly, in one-hour sessions
};

// One course of the template. nivel and curso are stored separately and also joined into the key
// that ties the course to its subject rows, so each pair must be unique.
struct TCurso {
  const char* nivel;
  const char* curso;
  std::vector<TAsigCurso> asignaturas;
};

const std::vector<TCurso>& Cursos() {
  // The block belongs to the subject within a course, not to the subject itself: MUS is common in
  // the first two ESO years and optional in the last two, and MAT is common throughout ESO but
  // optional in BACH. The order of the subjects inside a course is kept, as it gives their N.
  static const std::vector<TCurso> v = {
      {"ESO", "1",
       {{"LCL", 'C', 4}, {"MAT", 'C', 4}, {"ING", 'C', 4}, {"GH", 'C', 3}, {"BG", 'C', 3},
        {"EF", 'C', 2}, {"MUS", 'C', 2}, {"EPV", 'C', 2}, {"TUT", 'C', 1}, {"REL", 'O', 1},
        {"AE", 'O', 1}, {"FRA", 'O', 2}}},
      {"ESO", "2",
       {{"LCL", 'C', 4}, {"MAT", 'C', 4}, {"ING", 'C', 3}, {"GH", 'C', 3}, {"FQ", 'C', 3},
        {"EF", 'C', 2}, {"MUS", 'C', 2}, {"EPV", 'C', 2}, {"TEC", 'C', 2}, {"TUT", 'C', 1},
        {"REL", 'O', 1}, {"AE", 'O', 1}, {"FRA", 'O', 2}}},
      {"ESO", "3",
       {{"LCL", 'C', 4}, {"MAT", 'C', 4}, {"ING", 'C', 4}, {"GH", 'C', 3}, {"BG", 'C', 2},
        {"FQ", 'C', 2}, {"EF", 'C', 2}, {"TEC", 'C', 2}, {"VCE", 'C', 1}, {"TUT", 'C', 1},
        {"REL", 'O', 1}, {"AE", 'O', 1}, {"FRA", 'O', 2}, {"MUS", 'O', 2}}},
      {"ESO", "4",
       {{"LCL", 'C', 4}, {"MAT", 'C', 4}, {"ING", 'C', 4}, {"GH", 'C', 3}, {"EF", 'C', 2},
        {"TUT", 'C', 1}, {"BG", 'O', 3}, {"FQ", 'O', 3}, {"LAT", 'O', 3}, {"ECO", 'O', 3},
        {"DIG", 'O', 3}, {"TEC", 'O', 3}, {"MUS", 'O', 3}, {"FRA", 'O', 2}, {"REL", 'O', 1},
        {"AE", 'O', 1}}},
      {"BACH", "1",
       {{"LCL", 'C', 3}, {"ING", 'C', 3}, {"FIL", 'C', 3}, {"EF", 'C', 2}, {"MAT", 'O', 4},
        {"MCS", 'O', 4}, {"FQ", 'O', 4}, {"BG", 'O', 4}, {"DT", 'O', 4}, {"LAT", 'O', 4},
        {"ECO", 'O', 4}, {"HMC", 'O', 4}, {"FRA", 'O', 2}, {"REL", 'O', 1}}},
      {"BACH", "2",
       {{"LCL", 'C', 3}, {"ING", 'C', 3}, {"HE", 'C', 3}, {"HFI", 'C', 3}, {"MAT", 'O', 4},
        {"MCS", 'O', 4}, {"FIS", 'O', 4}, {"QUI", 'O', 4}, {"BIO", 'O', 4}, {"DT", 'O', 4},
        {"LAT", 'O', 4}, {"GEO", 'O', 4}, {"FRA", 'O', 2}, {"REL", 'O', 1}}},
  };
  return v;
}

// Adds one complete row: append, set the named fields, post. Values arrive as text, numbers
// included, and must already be in the table's encoding. A refused append or post is thrown, so
// the loops of the caller need no check after each row.
void Fila(TTable& t, const std::vector<std::pair<const char*, std::string>>& campos) {
  if (!t.Append()) throw EDatabaseError("No se puede añadir una fila a " + t.TableName + ".");
  for (const auto& [campo, valor] : campos) t.FieldByName(campo).SetAsString(valor);
  if (!t.Post()) throw EDatabaseError("No se puede guardar una fila de " + t.TableName + ".");
}

}  // namespace

// Fills the three template tables in carpeta. True means that the template is there, whether
// written now or found already filled; false means that a step threw, with its text in error when
// the caller passed one.
bool EscribirPlantillaSecundaria(const fs::path& carpeta, std::string* error) {
  TTable nombres, cursos, asignaturas;
  const std::pair<TTable*, const char*> tablas[] = {
      {&nombres, "NomAsgpl.dbf"}, {&cursos, "NivCurPl.dbf"}, {&asignaturas, "AsigCurPl.DBF"}};
  try {
    // All three tables are opened and checked before the first row is written. A single row in any
    // of them leaves the whole template untouched, so shipped rows are not mixed with the user's.
    for (const auto& [t, nombre] : tablas) {
      t->DatabaseName = carpeta.string();
      t->TableName = nombre;
      t->Open();
      // A template the user already filled is his.
      if (!t->IsEmpty()) return true;
    }
    int n = 0;
    for (const TNombre& x : Nombres()) {
      ++n;
      // The weight, the font colour and the background style are the same for each subject; only
      // COLORFONDO varies, derived from n. Both longer names are converted from the UTF-8 of this
      // source, as they carry accents.
      Fila(nombres, {{"N", std::to_string(n)},
                     {"ABREV", x.abrev},
                     {"ABREV8", plat::Utf8AWin1252(x.abrev8)},
                     {"NOMBRE", plat::Utf8AWin1252(x.nombre)},
                     {"POND", "1"},
                     {"COLORFUENT", "0"},
                     {"COLORFONDO", std::to_string(ColorIndice(n))},
                     {"ESTILOFOND", "4"}});
    }
    for (const TCurso& c : Cursos()) {
      // "ESO" and "1" give "ESO1". The same text goes into the course row and into each of its
      // subject rows, which is what links the two tables.
      const std::string nivcur = std::string(c.nivel) + c.curso;
      Fila(cursos, {{"NIVCUR", nivcur}, {"NIVEL", c.nivel}, {"CURSO", c.curso}});
      int k = 0;
      // N starts again at 1 for each course. SESIONES gets one '1' per weekly hour: FRA, twelfth
      // in the first ESO year with 2 hours, is written as N 12, BLOQUE "O", NHORAS 2 and SESIONES
      // "11".
      for (const TAsigCurso& a : c.asignaturas)
        Fila(asignaturas, {{"N", std::to_string(++k)},
                           {"NIVCUR", nivcur},
                           {"ABREV", a.abrev},
                           {"BLOQUE", std::string(1, a.bloque)},
                           {"NHORAS", std::to_string(a.horas)},
                           {"SESIONES", std::string(static_cast<std::size_t>(a.horas), '1')}});
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}
