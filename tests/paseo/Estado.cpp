/*
 * Turns the timetable held in the model's globals into snapshots that can be compared, and checks
 * the live timetable against rules. TomarEstado blanks for a moment what should not count as a
 * difference, takes the images and puts the globals back, so it must run while nothing else is
 * using them. Diferencia, LeccionesMovidas and the half-hour counters then work on snapshots
 * alone, while the rule checks and the undo queries read the globals as they stand when called.
 * Model text is Windows-1252 and passes through U where a UTF-8 description is built; the lesson
 * entries inside a snapshot stay unconverted.
 */
#include "tests/paseo/Estado.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "generator/Choques.h"
#include "model/Anillo.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/K.h"
#include "model/MarcasCambiadas.h"
#include "model/Nombres.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/SesionesSinAula.h"

namespace paseo {

namespace {

std::string Abrev3(const TEntidad* t, int32_t n, int32_t i) { return Abrev(t, n, i); }

// Day and hour of a slot as a user reads them ("L 3", "M 2½").
std::string DiaHora(int32_t slot) {
  // With NumHoras 6 a day has 12 half-hour positions, so slot 27 is day 2, position 3, and reads
  // "X 2½". The max keeps the division valid when no hours are set.
  static const char* const dias = "LMXJVSD";
  const int32_t porDia = 2 * std::max(1, NumHoras);
  const int32_t d = slot / porDia, p = slot % porDia;
  std::string r(1, d >= 0 && d < 7 ? dias[d] : '?');
  r += " " + std::to_string(p / 2 + 1) + (p % 2 ? "½" : "");
  return r;
}

std::string Texto(const char* campo, std::size_t n) { return std::string(plat::TextoCampo(campo, n)); }

// Whether a period position is listed by the week in force.
bool Listada(int p) { return p < 2 * NumHoras && (MediasHoras || p % 2 == 0); }

// The settings image with the periods the week does not list left out:
// with half hours off, the second half of each hour is nowhere to be seen
// or printed, and switching half hours on gives it its times again.
std::string AjustesListados() {
  // The globals are saved whole, blanked in place and copied back, because the image is built from
  // them. The text buffer is static to stay off the stack, so two calls must not overlap.
  TFranjaMarco franjas[NumMarcos][PosicionesDia];
  static char textos[NumMarcos][MaxDias][PosicionesDia][21];
  std::memcpy(franjas, FranjasMarco, sizeof franjas);
  std::memcpy(textos, TextosDiaHora, sizeof textos);
  for (int f = 0; f < NumMarcos; ++f)
    for (int p = 0; p < PosicionesDia; ++p) {
      // Framework 0 always counts; the others count only while UsarMarcos is on, so with it off
      // all their periods are blanked, listed or not.
      if (Listada(p) && (f == 0 || UsarMarcos)) continue;
      std::memset(&FranjasMarco[f][p], 0, sizeof FranjasMarco[f][p]);
      for (int d = 0; d < MaxDias; ++d) std::memset(TextosDiaHora[f][d][p], 0, sizeof TextosDiaHora[f][d][p]);
    }
  // Has to be taken between the blanking above and the copies below: earlier it would hold the
  // unlisted periods, later they would be back.
  std::string r = ConfiguracionDelUsuario(ImagenConfiguracion(CONFIG_DATOS));
  std::memcpy(FranjasMarco, franjas, sizeof franjas);
  std::memcpy(TextosDiaHora, textos, sizeof textos);
  return r;
}

// Uses the same filter as AjustesListados, so a change in a period nobody can see shows up in
// neither text.
std::string PeriodosLeidos() {
  std::string r;
  for (int f = 0; f < NumMarcos; ++f) {
    if (f == 1 && !UsarMarcos) continue;
    r += "marco " + std::to_string(f) + ":";
    for (int p = 0; p < PosicionesDia; ++p) {
      if (!Listada(p)) continue;
      const TFranjaMarco& x = FranjasMarco[f][p];
      r += " " + Texto(x.Inicio, sizeof x.Inicio) + "+" + Texto(x.Duracion, sizeof x.Duracion);
    }
    r += "\n";
  }
  return r;
}

// In the model's Windows-1252, as the comments are: the difference shown
// converts the whole text.
std::string Comentarios() {
  std::string r = "datos: " + (NotasDatos ? Texto(NotasDatos, 1200) : std::string()) + "\n";
  r += "soluci\xf3n: " + (NotasSolucion ? Texto(NotasSolucion, 1200) : std::string()) + "\n";
  return r;
}

std::string U(const std::string& w) { return plat::Win1252AUtf8(w); }

std::string Recorte(const std::string& t, std::size_t n = 160) {
  return t.size() <= n ? t : t.substr(0, n) + "…";
}

// Where byte `i` of a data image lies, as a reader can find it: the record
// and the bytes there on both sides.
std::string DondeEnImagen(const std::string& a, const std::string& b, std::size_t i) {
  // Skips the signature, then reads the header's decimal numbers separated by spaces; the counts
  // among them give the length of each block of records. Only the counts of `a` are read: when `i`
  // lies past the header, both images are equal up to there and `b` has the same ones.
  std::size_t pos = std::strlen(FirmaArchivoDatos);
  int32_t n[NumEnterosCabecera] = {};
  for (int k = 0; k < NumEnterosCabecera; ++k) {
    while (pos < a.size() && a[pos] == ' ') ++pos;
    n[k] = std::atoi(a.c_str() + pos);
    while (pos < a.size() && a[pos] != ' ') ++pos;
  }
  // One separator byte stands between the last header number and the first record.
  ++pos;
  const struct {
    const char* nombre;
    int32_t cuantos;
    std::size_t tam;
  } bloques[] = {{"asignatura", n[2], sizeof(TNomAsig)}, {"grupo", n[3], sizeof(TEntidad)},
                 {"profesor", n[4], sizeof(TEntidad)},  {"aula", n[5], sizeof(TEntidad)},
                 {"línea", n[6], sizeof(TLineaAsig)}};
  std::string donde = "cabecera";
  for (const auto& x : bloques) {
    // Blocks follow one another without gaps. With 10 subjects, a byte at 10 * sizeof(TNomAsig) +
    // sizeof(TEntidad) + 5 past the header is "grupo 1, byte 5".
    const std::size_t fin = pos + static_cast<std::size_t>(std::max(0, x.cuantos)) * x.tam;
    if (i >= pos && i < fin) {
      donde = std::string(x.nombre) + " " + std::to_string((i - pos) / x.tam) + ", byte " +
              std::to_string((i - pos) % x.tam);
      break;
    }
    pos = fin;
    donde = "después de las líneas";
  }
  // Up to 24 bytes from the difference on, with a dot for whatever is not printable ASCII, so the
  // result needs no conversion. An image that ends before `i` gives an empty piece.
  const auto trozo = [i](const std::string& t) {
    std::string r;
    for (std::size_t k = i; k < t.size() && k < i + 24; ++k)
      r += t[k] >= 32 && t[k] < 127 ? t[k] : '.';
    return r;
  };
  return donde + ": «" + trozo(a) + "» / «" + trozo(b) + "»";
}

}  // namespace

TEstado TomarEstado() {
  TEstado e;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x)) continue;
    // Lessons are filed under the line's Id and not its index, so a line that moves to another
    // record keeps its entries.
    const long id = LineasAsig[x.Linea].Id;
    auto& l = e.lecciones[id];
    const int medias = std::max<int>(x.Duracion, 1);
    if (x.Posicion < 0) {
      for (int b = 0; b < medias; ++b) l.insert("sin colocar");
      continue;
    }
    // What each half hour carries besides its place. Flags outside SES_FLAGS_GUARDADOS are masked
    // out, so a change in them alone is no difference.
    const std::string resto = "|" + Abrev3(Aulas, NumAulas, AulaSesion(&x)) + "|" +
                              Abrev3(Profes, NumProfes, ProfesorSesion(&x)) + "|" +
                              Abrev3(Grupos, NumGrupos, GrupoSesion(&x)) + "|" +
                              std::to_string(x.Flags & SES_FLAGS_GUARDADOS);
    // A record at position 4 lasting 2 gives "0:4|..." and "0:5|...", the same two entries as two
    // records of one half hour at 4 and 5.
    for (int b = 0; b < medias; ++b)
      l.insert(std::to_string(x.Marco) + ":" + std::to_string(x.Posicion + b) + resto);
  }
  // The comments are compared on their own: the image is taken without them.
  std::string notas;
  if (NotasDatos) {
    // All 1200 bytes are kept, also those after the text's end, so that the buffer can be restored
    // exactly.
    notas.assign(NotasDatos, 1200);
    std::memset(NotasDatos, 0, 1200);
  }
  // A deleted record is read as deleted, whatever its slot still holds; a
  // text as far as its end (a name taken away keeps its old letters after
  // the end it is given).
  std::vector<std::pair<int32_t, TLineaAsig>> lineas;
  // "MAT" in an 11-byte field keeps its 3 letters and has the other 8 bytes zeroed. A text that
  // fills its field has no end mark and nothing to clear.
  const auto hastaElFin = [](char* t, std::size_t n) {
    const std::size_t fin = ::strnlen(t, n);
    if (fin < n) std::memset(t + fin, 0, n - fin);
  };
  for (int32_t l = 0; LineasAsig && l < NumLineas && l < MaxLineas; ++l) {
    TLineaAsig& x = LineasAsig[l];
    // The copy must be made before the record is touched, since it is what restores it after the
    // image.
    lineas.emplace_back(l, x);
    if (x.Id == NINGUNO) {
      std::memset(&x, 0, sizeof x);
      x.Id = NINGUNO;
      continue;
    }
    // These fields reach the loop as bare pointers, so their width of 11 is given by hand; the
    // fields below can use sizeof.
    for (auto* c : {x.Asig, x.Grup, x.Prof, x.Aula[0], x.Aula[1], x.Aula[2], x.Aula[3], x.Aula[4], x.Activ,
                    x.CConcierto})
      hastaElFin(c, 11);
    hastaElFin(x.NHoras, sizeof x.NHoras);
    hastaElFin(x.Sesi, sizeof x.Sesi);
    hastaElFin(x.SesiCon, sizeof x.SesiCon);
    hastaElFin(x.CodPref, sizeof x.CodPref);
  }
  std::vector<std::pair<TEntidad*, TEntidad>> entidades;
  for (const auto& [t, n] : {std::pair{Grupos, NumGrupos}, std::pair{Profes, NumProfes}, std::pair{Aulas, NumAulas}})
    for (int32_t i = 0; t && i < n; ++i)
      if (t[i].Id == NINGUNO) {
        // Only deleted records are saved, with their address, as they are the only ones changed in
        // these three tables.
        entidades.emplace_back(&t[i], t[i]);
        // The occupancy reference is kept along with the Id, so whatever reads it while the image
        // is built finds the value it had.
        const uint32_t ocupacion = t[i].PtrOcupacion;
        std::memset(&t[i], 0, sizeof t[i]);
        t[i].Id = NINGUNO;
        t[i].PtrOcupacion = ocupacion;
      }
  // A line whose lessons have no records (the sessions not built, as a
  // place-all run leaves them when the numbering refuses the data) has them
  // all unplaced, as a reopened file shows them.
  for (int32_t l = 0; LineasAsig && l < NumLineas && l < MaxLineas; ++l) {
    const TLineaAsig& x = LineasAsig[l];
    // Lines that already have entries from the sessions are passed over, or their lessons would be
    // counted twice.
    if (x.Id == NINGUNO || !x.Asig[0] || e.lecciones.count(x.Id)) continue;
    // In half hours: "1½" is three.
    for (int b = 0; b < ValorSesiones(x.NHoras); ++b) e.lecciones[x.Id].insert("sin colocar");
  }
  // Taken while comments, deleted records and text tails are blanked; moving it below the
  // restoring lines would make those leftovers count as changes.
  e.datos = ImagenArchivoDatos(false);
  for (const auto& [l, x] : lineas) LineasAsig[l] = x;
  for (const auto& [p, x] : entidades) *p = x;
  if (NotasDatos) std::memcpy(NotasDatos, notas.data(), 1200);
  // These three read the globals directly, so they come after the restore; Comentarios would
  // otherwise find the data comments empty.
  e.ajustes = AjustesListados();
  e.periodos = PeriodosLeidos();
  e.comentarios = Comentarios();
  return e;
}

// Goes through the ids of both states, so a line present in only one is compared with an empty set
// and shows up as well.
std::string LeccionesMovidas(const TEstado& a, const TEstado& b, const std::set<long>& tocadas) {
  std::string r;
  int lineas = 0;
  std::set<long> ids;
  for (const auto& [id, v] : a.lecciones) ids.insert(id);
  for (const auto& [id, v] : b.lecciones) ids.insert(id);
  static const std::multiset<std::string> nada;
  for (long id : ids) {
    if (tocadas.count(id)) continue;
    const auto ia = a.lecciones.find(id), ib = b.lecciones.find(id);
    const auto& x = ia == a.lecciones.end() ? nada : ia->second;
    const auto& y = ib == b.lecciones.end() ? nada : ib->second;
    if (x == y) continue;
    // Further lines are counted but not described: with five changed lines, three are spelled out
    // and the end says "y 2 líneas más".
    if (++lineas > 3) continue;
    std::multiset<std::string> fuera, dentro;
    // Repeated entries count one by one: three "sin colocar" before and one now leave two in
    // `fuera`. Only the first entry of each side is quoted, in text order.
    std::set_difference(x.begin(), x.end(), y.begin(), y.end(), std::inserter(fuera, fuera.end()));
    std::set_difference(y.begin(), y.end(), x.begin(), x.end(), std::inserter(dentro, dentro.end()));
    r += "línea " + std::to_string(id) + ": antes " + (fuera.empty() ? "-" : U(*fuera.begin())) + ", ahora " +
         (dentro.empty() ? "-" : U(*dentro.begin())) + "; ";
  }
  if (lineas > 3) r += "y " + std::to_string(lineas - 3) + " líneas más";
  return r;
}

// Every difference in a compared part must add some text, because an empty result means the states
// are equal.
std::string Diferencia(const TEstado& a, const TEstado& b, TPartes partes) {
  std::string r;
  // With no touched lines given, no line is excused.
  if (partes.lecciones && a.lecciones != b.lecciones) r += "lecciones: " + LeccionesMovidas(a, b, {}) + "\n";
  if (partes.ajustes && a.periodos != b.periodos) r += "periodos: antes " + U(a.periodos) + " ahora " + U(b.periodos);
  if (partes.comentarios && a.comentarios != b.comentarios)
    r += "comentarios: antes «" + U(Recorte(a.comentarios)) + "» ahora «" + U(Recorte(b.comentarios)) + "»\n";
  if (partes.datos && a.datos != b.datos) {
    std::size_t i = 0;
    while (i < a.datos.size() && i < b.datos.size() && a.datos[i] == b.datos[i]) ++i;
    r += "datos del archivo: distintos desde el byte " + std::to_string(i) + " (de " +
         std::to_string(a.datos.size()) + " y " + std::to_string(b.datos.size()) + "), " +
         DondeEnImagen(a.datos, b.datos, i) + "\n";
  }
  // Given as a byte position only when the readable periods agree; otherwise the periods text
  // above has already told of the change.
  if (partes.ajustes && a.ajustes != b.ajustes && a.periodos == b.periodos) {
    std::size_t i = 0;
    while (i < a.ajustes.size() && i < b.ajustes.size() && a.ajustes[i] == b.ajustes[i]) ++i;
    r += "archivo de configuración: distinto desde el byte " + std::to_string(i) + "\n";
  }
  return r;
}

// Counts every entry except the "sin colocar" ones, so that text must match the one TomarEstado
// inserts. A line without entries gives 0.
int MediasColocadas(const TEstado& e, long id) {
  const auto it = e.lecciones.find(id);
  if (it == e.lecciones.end()) return 0;
  return static_cast<int>(it->second.size() - it->second.count("sin colocar"));
}

int MediasSinColocar(const TEstado& e, long id) {
  const auto it = e.lecciones.find(id);
  return it == e.lecciones.end() ? 0 : static_cast<int>(it->second.count("sin colocar"));
}

std::string Choques() {
  std::string informe;
  // The count decides, not the text: with no clashes the result is empty whatever the report
  // holds.
  return ComprobarSinChoques(&informe) == 0 ? std::string() : informe;
}

std::set<std::string> EnMarcaProhibida() {
  std::set<std::string> r;
  for (int32_t s : SesionesEnMarcaProhibida()) {
    // An "x" forbids only while the generation in use does not weigh it.
    const TSesion& m = Sesiones[s];
    const char marca = MarcaProhibidaBajo(m, m.Posicion, m.Posicion + std::max<int>(m.Duracion, 1));
    // Only a mark that was found and does not forbid under the current settings is dropped; a
    // session for which no mark comes back stays in the result.
    if (marca && !MarcaProhibeEnAjustes(marca)) continue;
    r.insert(std::to_string(LineasAsig[Sesiones[s].Linea].Id) + "|" + std::to_string(Sesiones[s].Posicion));
  }
  return r;
}

std::map<std::string, std::string> AulasAjenas() {
  std::map<std::string, std::string> r;
  const auto clave = [](const TSesion& x) {
    return std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(x.Posicion);
  };
  // Lessons lacking a classroom come from this list alone, since the loop below skips sessions
  // without a valid one.
  for (int32_t s : SesionesSinAula())
    r[clave(Sesiones[s])] = U(TextoSesion(Sesiones[s])) + " sin aula en " + DiaHora(Sesiones[s].Posicion);
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    // A classroom the user gave this lesson by hand is its own.
    if (x.AulaAsignada >= 0 && x.AulaAsignada < NumAulas) continue;
    const int32_t a = AulaSesion(&x);
    if (a < 0 || a >= NumAulas) continue;
    const TLineaAsig& l = LineasAsig[x.Linea];
    const std::string abrev = Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev);
    bool suya = false;
    // One matching pattern is enough. Empty patterns are ignored, so a line that names no
    // classroom has any classroom it got reported, unless it was assigned by hand.
    for (const auto& patron : l.Aula) {
      const std::string p = Texto(patron, sizeof patron);
      suya = suya || (!p.empty() && CompararComodin(p.c_str(), abrev.c_str(), 1));
    }
    if (!suya)
      r[clave(x)] = U(TextoSesion(x)) + " en " + U(abrev) + " (" + DiaHora(x.Posicion) + "), que su línea " +
                    std::to_string(l.Id) + " no tiene";
  }
  return r;
}

std::map<std::string, std::string> LeccionesPartidas() {
  std::map<std::string, std::string> r;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    // Starting only from the first unit of lessons at least two wide reports each lesson from one
    // place instead of once per unit.
    if (!Real(x) || x.Posicion < 0 || x.PosicionLeccion != 0 || x.AnchoLeccion < 2) continue;
    const int32_t a = AulaSesion(&x);
    std::set<int32_t> aulas{a};
    // A ring can also join sessions of other lines, which may rightly be elsewhere, so only placed
    // units of the same line are compared. A unit without classroom counts as a different one and
    // prints "-".
    RecorrerAnillo(s, [&](int32_t y) {
      if (Real(Sesiones[y]) && Sesiones[y].Linea == x.Linea && Sesiones[y].Posicion >= 0)
        aulas.insert(AulaSesion(&Sesiones[y]));
    }, UltimaSesion);
    if (aulas.size() < 2) continue;
    std::string t = U(TextoSesion(x)) + " (" + DiaHora(x.Posicion) + ") en las aulas";
    for (int32_t b : aulas) t += " " + (b >= 0 && b < NumAulas ? U(Texto(Aulas[b].Abrev, sizeof Aulas[b].Abrev)) : "-");
    r[std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(x.Posicion)] = t;
  }
  return r;
}

std::map<std::string, std::string> ProfesoresEnDosAulas() {
  // teacher, framework, slot -> classrooms
  std::map<std::tuple<int32_t, int, int32_t>, std::set<int32_t>> aulas;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    const int32_t p = ProfesorSesion(&x), a = AulaSesion(&x);
    if (p < 0 || p >= NumProfes || a < 0 || a >= NumAulas) continue;
    // A session at 6 lasting 2 is entered at slots 6 and 7. Being a set, several groups taught
    // together in one classroom count once; the framework in the key keeps different frameworks
    // apart.
    for (int b = 0; b < std::max<int>(x.Duracion, 1); ++b) aulas[{p, x.Marco, x.Posicion + b}].insert(a);
  }
  std::map<std::string, std::string> r;
  for (const auto& [k, v] : aulas) {
    if (v.size() < 2) continue;
    const auto [p, m, slot] = k;
    std::string t = U(Texto(Profes[p].Abrev, sizeof Profes[p].Abrev)) + " en " + DiaHora(slot) + " en las aulas";
    for (int32_t a : v) t += " " + U(Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev));
    // By the teacher's record: a teacher renamed is the same teacher.
    r[std::to_string(p) + "|" + std::to_string(m) + "|" + std::to_string(slot)] = t;
  }
  return r;
}

// "12|0|30" gives "12"; a key without a bar comes back whole.
std::string ProfesorDeClave(const std::string& clave) { return clave.substr(0, clave.find('|')); }

// Looks the code up in the current table, so after a renaming an old key gives the new code. It is
// left in Windows-1252, and a record no longer in range gives an empty text.
std::string CodigoProfesor(const std::string& clave) {
  const int32_t p = std::atoi(ProfesorDeClave(clave).c_str());
  return p >= 0 && p < NumProfes ? Texto(Profes[p].Abrev, sizeof Profes[p].Abrev) : std::string();
}

std::set<long> ConSusConexiones(const std::set<long>& ids) {
  // Holds both kinds of connection: flexible ones are stored as -1 - n, so number 5 becomes -6 and
  // cannot be mistaken for ordinary connection 5.
  std::set<int32_t> conexiones;
  for (int32_t l = 0; l < NumLineas && l < MaxLineas; ++l) {
    const TLineaAsig& x = LineasAsig[l];
    if (x.Id == NINGUNO || !ids.count(x.Id)) continue;
    if (x.NCon != NINGUNO) conexiones.insert(x.NCon);
    if (x.NConFlex != NINGUNO) conexiones.insert(-1 - x.NConFlex);
  }
  // Goes one step only: the connections and rings of lines added here are not followed in turn, as
  // every search starts from `ids`.
  std::set<long> r = ids;
  for (int32_t l = 0; l < NumLineas && l < MaxLineas; ++l) {
    const TLineaAsig& x = LineasAsig[l];
    if (x.Id == NINGUNO) continue;
    if ((x.NCon != NINGUNO && conexiones.count(x.NCon)) || (x.NConFlex != NINGUNO && conexiones.count(-1 - x.NConFlex)))
      r.insert(x.Id);
  }
  // Lessons joined in a ring by hand or by the data stand together too.
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    if (!Real(Sesiones[s]) || !ids.count(LineasAsig[Sesiones[s].Linea].Id)) continue;
    RecorrerAnillo(s, [&r](int32_t x) {
      if (Real(Sesiones[x])) r.insert(LineasAsig[Sesiones[x].Linea].Id);
    }, UltimaSesion);
  }
  return r;
}

// Without a history both numbers read as 0.
int32_t PosicionDeshacer() { return HistoriaDeshacer ? HistoriaDeshacer->Posicion : 0; }
int32_t SiguienteDeshacer() { return HistoriaDeshacer ? HistoriaDeshacer->SiguientePaso : 0; }

std::set<long> LineasDelPaso(int32_t paso) {
  std::set<long> r;
  if (!HistoriaDeshacer) return r;
  for (const TPasoDeshacer& e : HistoriaDeshacer->Pasos) {
    // A step may have several entries, and all of them are gathered; those naming a session
    // outside the current range are skipped before Sesiones is indexed.
    if (e.Paso != paso || e.Sesion < 0 || e.Sesion > UltimaSesion) continue;
    // Walks the ring as it is now, so lessons joined to the named one are included even if the
    // step does not name them.
    RecorrerAnillo(e.Sesion, [&r](int32_t x) {
      if (Real(Sesiones[x])) r.insert(LineasAsig[Sesiones[x].Linea].Id);
    }, UltimaSesion);
  }
  return r;
}

}  // namespace paseo
