/*
 * Runs the program's own report code over one open timetable and hands the pages it lays out to
 * checks that return figures and examples of faults. TRevision puts a capturing engine in front of
 * the real one, so documents can be judged in memory and written to disk only when an output
 * folder is given. The timetable is opened first, which also saves the cell models; a setting or
 * layout is then applied on top of that saved state, and a report is run by name. Much of the
 * state is global to the program (models, chosen models, marks, installed engine), so each step
 * relies on the ones before it. Names of reports, settings and layouts are turned to values and
 * back here too.
 */
#include "tests/printing/revision/InformesRevisados.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataentry/Nucleo.h"
#include "exchange/EnviarEmail.h"
#include "exchange/SelecAsig.h"
#include "exchange/exportarVigilarmento.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "printing/Horario.h"
#include "printing/HorarioPorAsig.h"
#include "printing/Horarios.h"
#include "printing/Listas.h"
#include "printing/ListasSesiones.h"
#include "printing/Portapapeles.h"
#include "printing/SelecImp.h"
#include "solutions/Informes.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/printing/revision/PaginaLeida.h"

namespace revision {

namespace {

struct TInformeNombrado {
  const char* nombre;
  int tipo;  // timetable kind 1..6; 0 for the others
};
// The order of the rows matters. The first six stand at kind minus one, and the copies begin at
// index 8 in the same order of kinds, because the output file names are taken by that arithmetic.
// A row added before the copies would shift their names.
const TInformeNombrado kInformes[] = {
    {"profesor", HORARIO_PROF},        {"grupo", HORARIO_GRUPO},
    {"aula", HORARIO_AULA},            {"profesores", HORARIO_PROFES},
    {"grupos", HORARIO_GRUPOS},        {"aulas", HORARIO_AULAS},
    {"asignatura", 0},                 {"colocadas", 0},
    {"copia-profesor", HORARIO_PROF},  {"copia-grupo", HORARIO_GRUPO},
    {"copia-aula", HORARIO_AULA},      {"copia-profesores", HORARIO_PROFES},
    {"copia-grupos", HORARIO_GRUPOS},  {"copia-aulas", HORARIO_AULAS},
    {"correo", HORARIO_PROF},
};

// The match is exact, case included. The pointer leads into the static table, so it stays good;
// nullptr means an unknown name.
const TInformeNombrado* Buscar(std::string_view n) {
  for (const TInformeNombrado& i : kInformes)
    if (n == i.nombre) return &i;
  return nullptr;
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that never scans the rest.
bool EsCopia(std::string_view n) { return n.rfind("copia-", 0) == 0; }

// A margin as the page set-up takes it: one that is no positive number is none.
double Margen(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

informe::TRectF AreaDelModelo(const informe::TDocumento& doc, const TModeloCelda& m) {
  return AreaImprimible(doc, Margen(m.MargenIzq), Margen(m.MargenSup), Margen(m.MargenDer),
                        Margen(m.MargenInf));
}

// The margins come from the report's own page here, not from a cell model, and are passed on as
// they stand.
informe::TRectF AreaDelInforme(const informe::TDocumento& doc, const informe::TQRPage& p) {
  return AreaImprimible(doc, p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin);
}

// Returns what the command wrote to its standard output. A command that could not be started gives
// an empty string, just as one that wrote nothing.
std::string Ejecutar(const std::string& orden) {
  std::string r;
  if (FILE* f = ::popen(orden.c_str(), "r")) {
    std::array<char, 65536> b;
    while (std::size_t n = std::fread(b.data(), 1, b.size(), f)) r.append(b.data(), n);
    ::pclose(f);
  }
  return r;
}

// Makes one shell word of a path. Inside single quotes only the quote itself is special, so it
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Citar(const fs::path& p) {
  std::string r = "'";
  for (char c : p.string()) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// A report the print refused, the sheet too small for it: counted with its
// reason, for it is said to the user.
bool Rechazado(TCifras& c) {
  // An empty reason means the print was not refused; the callers then treat the missing document
  // as an error instead of a counted refusal.
  if (RechazoImpresion().empty()) return false;
  ++c.rechazados;
  c.Anotar("refused", "rechazado: " + plat::Win1252AUtf8(RechazoImpresion()));
  return true;
}

// The entities of a kind in the model's order, the deleted ones left out.
std::vector<int32_t> Orden(int tipo) {
  std::vector<int32_t> r;
  const TEntidad* arr = EntidadesTipo(tipo);
  // What is kept is the position in the array, not the Id, since the callers index the entity
  // array with it.
  for (int32_t e = 0; e < NumEntidades(arr); ++e)
    if (arr[e].Id != NINGUNO) r.push_back(e);
  return r;
}

}  // namespace

const std::vector<std::string>& NombresInformes() {
  static const std::vector<std::string> r = [] {
    std::vector<std::string> v;
    for (const TInformeNombrado& i : kInformes) v.push_back(i.nombre);
    return v;
  }();
  return r;
}

bool EsInforme(std::string_view nombre) { return Buscar(nombre) != nullptr; }

// The order must be that of TAjuste: a name's index is cast to the enumerator, and the enumerator
// indexes this list to get the name back.
const std::vector<std::string>& NombresAjustes() {
  static const std::vector<std::string> r = {"defecto", "modelo2", "apaisado", "color"};
  return r;
}

// An unknown name returns false and leaves `a` as it was.
bool AjusteDeNombre(std::string_view nombre, TAjuste& a) {
  const auto& n = NombresAjustes();
  for (std::size_t i = 0; i < n.size(); ++i)
    if (nombre == n[i]) {
      a = static_cast<TAjuste>(i);
      return true;
    }
  return false;
}

const char* NombreAjuste(TAjuste a) { return NombresAjustes()[static_cast<std::size_t>(a)].c_str(); }

// Tells whether a setting can change a report, so that pairs which would only repeat the default
// can be left out.
bool DependeDelAjuste(std::string_view informe, TAjuste a) {
  if (a == TAjuste::Defecto) return true;
  // These two are laid out by their own forms and measured against the form's page, so the cell
  // model settings do not count for them.
  if (informe == "asignatura" || informe == "colocadas") return false;
  // A copy takes the cell model and its lines, not the paper or the colours.
  if (EsCopia(informe)) return a == TAjuste::Modelo2;
  return true;
}

// ---- layouts ----------------------------------------------------------------------

namespace {

// A row of the paper list by the first word of its name, in lower case.
std::string NombrePapel(int fila) {
  std::string r;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 may give.
  for (const char* c = TamPapel[fila].Nombre; *c && *c != ' '; ++c)
    r += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return r;
}

// The first row wins if two papers begin with the same word; -1 means no such paper.
int FilaPapel(std::string_view nombre) {
  for (int i = 0; i < NumTamPapel; ++i)
    if (NombrePapel(i) == nombre) return i;
  return -1;
}

}  // namespace

const std::vector<std::string>& NombresPapel() {
  static const std::vector<std::string> r = [] {
    std::vector<std::string> v;
    for (int i = 0; i < NumTamPapel; ++i) v.push_back(NombrePapel(i));
    return v;
  }();
  return r;
}

// Builds the name that DisposicionDeNombre reads back: two columns on a4 with model 3 and five
// lines give c2-a4-m3-l5, and a margin of 10 with a font of 12 adds -b10-f12. A margin of 0 is a
// real value and is written; a negative margin or a font of 0 means unset and is left out.
std::string NombreDisposicion(const TDisposicion& d) {
  const std::string papel = d.papel >= 0 && d.papel < NumTamPapel ? NombrePapel(d.papel) : std::to_string(d.papel);
  std::string r = "c" + std::to_string(d.columnas) + "-" + papel + "-m" + std::to_string(d.modelo) + "-l" +
                  std::to_string(d.lineas);
  if (d.margen >= 0) r += "-b" + std::to_string(d.margen);
  if (d.fuente > 0) r += "-f" + std::to_string(d.fuente);
  return r;
}

// Reads a layout name strictly: four fixed parts in order, then an optional margin and an optional
// font. `d` is written only when the whole name is good.
bool DisposicionDeNombre(std::string_view nombre, TDisposicion& d) {
  const std::vector<std::string> partes = lectura::Partir(std::string(nombre), '-');
  if (partes.size() < 4 || partes.size() > 6) return false;
  // Reads a letter followed by digits only, so c2 gives 2 while c and c-2 fail. `v` is set before
  // the range is checked, which is why the parts go into a scratch layout and not into `d`.
  auto numero = [](const std::string& t, char letra, int minimo, int maximo, int& v) {
    if (t.size() < 2 || t[0] != letra) return false;
    for (std::size_t i = 1; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    // At most three digits, so stoi cannot overflow.
    if (t.size() > 4) return false;
    v = std::stoi(t.substr(1));
    return v >= minimo && v <= maximo;
  };
  TDisposicion x;
  if (!numero(partes[0], 'c', 1, 3, x.columnas) || !numero(partes[2], 'm', 1, ModelosPorTipo, x.modelo) ||
      !numero(partes[3], 'l', 1, LineasCeldaMax, x.lineas))
    return false;
  x.papel = FilaPapel(partes[1]);
  if (x.papel < 0) return false;
  std::size_t i = 4;
  // The index moves on only if this part begins with b; otherwise the same part is tried as the
  // font below. A name ending in -l1-f9 is therefore good without a margin.
  if (i < partes.size() && partes[i][0] == 'b' && !numero(partes[i++], 'b', 0, 100, x.margen)) return false;
  if (i < partes.size() && !numero(partes[i++], 'f', 6, 72, x.fuente)) return false;
  // A part left over means a wrong order or a repeat: in -f9-b10 the font is taken first and b10
  // remains, so the name is refused.
  if (i != partes.size()) return false;
  d = x;
  return true;
}

std::vector<TDisposicion> TablaDisposiciones() {
  std::vector<TDisposicion> r;
  const int principales[] = {FilaPapel("a4"), FilaPapel("letter"), FilaPapel("a3"), FilaPapel("octavilla")};
  // The main papers get the full cross of columns, papers, models and line counts: 3 x 4 x 4 x 4 =
  // 192 layouts.
  for (int c : {1, 2, 3})
    for (int p : principales)
      for (int m = 1; m <= 4; ++m)
        for (int l : {1, 3, 5, 8}) r.push_back({c, p, m, l});
  // The other papers: models and lines in turn, every line count from 1 to 8.
  int k = 0;
  for (int p = 0; p < NumTamPapel; ++p) {
    if (std::find(std::begin(principales), std::end(principales), p) != std::end(principales)) continue;
    for (int c : {1, 2, 3}) {
      r.push_back({c, p, 1 + k % 4, 1 + (3 * k + k / 8) % 8});
      ++k;
    }
  }
  k = 0;
  // Papers, columns, margins and fonts are fully crossed; model and lines only take turns, by the
  // same rule as above, to keep the table small.
  for (int p : principales)
    for (int c : {1, 2, 3})
      for (int b : MargenesTabla)
        for (int f : FuentesTabla) {
          r.push_back({c, p, 1 + k % 4, 1 + (3 * k + k / 8) % 8, b, f});
          ++k;
        }
  return r;
}

// ---- the engine ------------------------------------------------------------------

void TMotorCaptura::Previsualizar(informe::TQuickRep& q) {
  // A report already prepared is not laid out again. A preview has no file, so its name stays
  // empty.
  capturas.push_back({{}, q.Prepared() ? q.QRPrinter() : q.Prepare()});
}

// The document is recorded before any writing, so it can be checked even if the write fails. With
// `escribir` off nothing reaches the disk and the export is reported as done, which lets the
// caller go on as usual.
bool TMotorCaptura::ExportarPdf(const informe::TDocumento& doc, const std::string& archivo) {
  capturas.push_back({archivo, doc});
  return escribir ? real_.ExportarPdf(doc, archivo) : true;
}

// ---- the open timetable ---------------------------------------------------------------

TRevision::TRevision(const fs::path& dirPrograma, informe::TMotorInformes& real)
    : dir_(dirPrograma), motor_(real) {
  // These two are global to the program and now point at members of this object, so only one
  // TRevision can be in use at a time, and its destructor must take them out again.
  plat::InstalarUi(&ui_);
  informe::InstalarMotorInformes(&motor_);
  ReservarMemoria();
  InicializarSolucion(1);
}

// Undoes the set-up: the tables are closed while the data module still exists, and the engine and
// UI pointers are cleared before the members they point to go. `dm_` is null if nothing was ever
// opened.
TRevision::~TRevision() {
  if (dm_) dm_->CerrarTablas();
  dm_.reset();
  MarcoDatosListo = 0;
  DatosCargados = 0;
  PreguntarPapelLista = nullptr;
  LiberarMemoria();
  informe::InstalarMotorInformes(nullptr);
  plat::InstalarUi(nullptr);
}

bool TRevision::Abrir(const fs::path& dat, std::string* error) {
  // A program just started: the settings of a fresh program folder.
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  dm_ = std::make_unique<TDataMod>(dir_);
  std::string e;
  // The working tables are made afresh before the file is read, so nothing of an earlier school
  // remains in them.
  if (!ReiniciarTablas(*dm_, dir_, &e)) {
    if (error) *error = "the working tables: " + e;
    return false;
  }
  // The open command: the file, the settings file beside it.
  if (LeerArchivoDatosVersionH(dat.string()) != 1) {
    // The reader tells its reasons through the UI, so the messages collected there explain the
    // failure. They are Windows-1252 and are turned to UTF-8 for the error text.
    std::string dicho;
    for (const auto& m : ui_.mensajes) dicho += plat::Win1252AUtf8(m.texto) + " ";
    if (error) *error = dat.string() + " could not be opened: " + dicho;
    return false;
  }
  // The data frame rebuilds the working tables from the model.
  MarcoDatosListo = 1;
  DatosCargados = 1;
  {
    TNucleoDatos n;
    n.Crear(false);
  }
  // One byte buffer holds the models first and the chosen model of each kind after them; Ajustar
  // copies them back by the same offsets.
  modelos_.resize(sizeof ModelosCelda + sizeof ModeloElegido);
  std::memcpy(modelos_.data(), ModelosCelda, sizeof ModelosCelda);
  std::memcpy(modelos_.data() + sizeof ModelosCelda, ModeloElegido, sizeof ModeloElegido);
  // Fonts are saved apart, reached through FuentesDe. Models without fonts add nothing, so the
  // list has no gaps.
  fuentes_.clear();
  for (const TModeloCelda& m : ModelosCelda)
    if (const TFuente* f = FuentesDe(m)) fuentes_.insert(fuentes_.end(), f, f + NumRanurasFuente);
  return true;
}

// Starts from the state saved by Abrir, so settings do not pile up when several are applied in
// turn. Before a successful Abrir there is nothing saved and the restore is skipped.
void TRevision::Ajustar(TAjuste a) {
  if (!modelos_.empty()) {
    std::memcpy(ModelosCelda, modelos_.data(), sizeof ModelosCelda);
    std::memcpy(ModeloElegido, modelos_.data() + sizeof ModelosCelda, sizeof ModeloElegido);
    // `k` runs on across the models in the order in which Abrir saved them, which is what brings
    // each font back to its own slot.
    std::size_t k = 0;
    for (const TModeloCelda& m : ModelosCelda)
      if (TFuente* f = FuentesDe(m))
        for (int j = 0; j < NumRanurasFuente && k < fuentes_.size(); ++j) f[j] = fuentes_[k++];
  }
  for (int tipo = 1; tipo <= NumTiposHorario; ++tipo) {
    switch (a) {
      case TAjuste::Defecto:
        break;
      case TAjuste::Modelo2:
      case TAjuste::Apaisado: {
        // The cell layout dialog: model 2 chosen, five lines a cell.
        ModeloElegido[tipo - 1] = 1;
        TModeloCelda& m = *ModeloCelda(tipo, 1);
        m.LineasCelda = 5;
        if (a == TAjuste::Apaisado) {
          // The print set-up dialog: landscape on the model's paper.
          double ancho = 0, alto = 0;
          m.Orientacion = 1;
          if (MedidasPapel(m.IndicePapel, 1, ancho, alto)) {
            m.AnchoPapel = static_cast<float>(ancho);
            m.AltoPapel = static_cast<float>(alto);
          } else if (m.AnchoPapel < m.AltoPapel) {
            // Without listed measures the sides are swapped only if the sheet is upright: 210 x
            // 297 becomes 297 x 210, and one already lying down stays so.
            std::swap(m.AnchoPapel, m.AltoPapel);
          }
        }
        break;
      }
      // Only this bit is added; the other colour bits of the model in use are kept.
      case TAjuste::Color:
        // "Imprimir en color".
        ModeloEnUso(tipo)->BitsColor |= 2;
        break;
    }
  }
}

void TRevision::Ajustar(const TDisposicion& d) {
  // Margins and fonts that `d` leaves unset must be the school's own, not those of the layout
  // applied before.
  Ajustar(TAjuste::Defecto);
  for (int tipo = 1; tipo <= NumTiposHorario; ++tipo) {
    // The cell layout dialog: the model chosen, its lines a cell; the print
    // set-up dialog: the paper upright, the columns, the margins, the fonts.
    ModeloElegido[tipo - 1] = d.modelo - 1;
    TModeloCelda& m = *ModeloCelda(tipo, d.modelo - 1);
    m.LineasCelda = d.lineas;
    m.Columnas = d.columnas;
    m.IndicePapel = d.papel;
    m.Orientacion = 0;
    double ancho = 0, alto = 0;
    // Paper without listed measures leaves the model's width and height as they were.
    if (MedidasPapel(d.papel, 0, ancho, alto)) {
      m.AnchoPapel = static_cast<float>(ancho);
      m.AltoPapel = static_cast<float>(alto);
    }
    if (d.margen >= 0) {
      // The widest leaves half of the sheet: a quarter of its side at most.
      const float lado = static_cast<float>(d.margen);
      // For a width of 210 a margin of 100 is cut to 52.5 a side, leaving 105; a margin of 10 is
      // kept as asked. The paper size must be set before this.
      m.MargenIzq = m.MargenDer = std::min(lado, m.AnchoPapel / 4);
      m.MargenSup = m.MargenInf = std::min(lado, m.AltoPapel / 4);
    }
    if (TFuente* f = d.fuente > 0 ? FuentesDe(m) : nullptr)
      for (int k = 0; k < NumRanurasFuente; ++k)
        if (RanuraFuenteUsada(k)) f[k].Tamano = d.fuente;
  }
}

// ---- the reports -------------------------------------------------------------------------

int TRevision::Releer(const informe::TDocumento& doc, const fs::path& pdf, const std::string& pdftotext,
                      TCifras& c) {
  // Without the tool the PDF is not read back, so 0 here means not compared, not that it agreed.
  if (pdftotext.empty()) return 0;
  // The final dash sends the word boxes to standard output, where Ejecutar collects them.
  const std::string html = Ejecutar(pdftotext + " -bbox " + Citar(pdf) + " - 2>/dev/null");
  const std::vector<std::string> distintos = CompararPdf(doc, LeerBbox(html), motor_.Metrica());
  for (const std::string& d : distintos) c.Anotar("pdf_mismatch", pdf.filename().string() + ": " + d + " no está así en el PDF");
  return static_cast<int>(distintos.size());
}

TCifras TRevision::Horario(int tipo, const fs::path& salida, const std::string& pdftotext,
                           std::string* error) {
  TCifras c;
  // Cleared so that the last capture below can only be from this export, and an export that made
  // no document is noticed.
  motor_.capturas.clear();
  motor_.escribir = !salida.empty();
  // Without an output folder the path is only a name for the engine; no file is made.
  const fs::path pdf = (salida.empty() ? dir_ : salida) / (std::string(kInformes[tipo - 1].nombre) + ".pdf");
  if (!ExportarHorarioPdf(tipo, "", pdf.string()) || motor_.capturas.empty()) {
    // A refusal is a result, counted in the figures, and leaves `error` alone; only a failure
    // without a reason sets it.
    if (!Rechazado(c) && error) *error = pdf.string() + " was not made";
    return c;
  }
  const informe::TDocumento& doc = motor_.capturas.back().doc;
  const TModeloCelda& m = *ModeloEnUso(tipo);
  c = RevisarHorarios(doc, tipo, m, motor_.Metrica(), AreaDelModelo(doc, m));
  if (!salida.empty()) c.pdfDistinto = Releer(doc, pdf, pdftotext, c);
  return c;
}

// Follows the same steps as Horario for the kinds above HORARIO_AULA, but the summary export also
// needs its rows, given here by their defaults.
TCifras TRevision::Resumen(int tipo, const fs::path& salida, const std::string& pdftotext,
                           std::string* error) {
  TCifras c;
  motor_.capturas.clear();
  motor_.escribir = !salida.empty();
  const fs::path pdf = (salida.empty() ? dir_ : salida) / (std::string(kInformes[tipo - 1].nombre) + ".pdf");
  if (!ExportarHorariosPdf(tipo, FilasPorDefecto(tipo), pdf.string()) || motor_.capturas.empty()) {
    if (!Rechazado(c) && error) *error = pdf.string() + " was not made";
    return c;
  }
  const informe::TDocumento& doc = motor_.capturas.back().doc;
  const TModeloCelda& m = *ModeloEnUso(tipo);
  c = RevisarResumen(doc, tipo, m, motor_.Metrica(), AreaDelModelo(doc, m));
  if (!salida.empty()) c.pdfDistinto = Releer(doc, pdf, pdftotext, c);
  return c;
}

// Adds up the figures of one report per subject. A failed write or an exception ends the run, with
// the subjects already checked still in the result.
TCifras TRevision::Asignaturas(const fs::path& salida, const std::string& pdftotext, std::string* error) {
  TCifras c;
  motor_.escribir = !salida.empty();
  for (int32_t a = 0; a < NumNomAsig; ++a) {
    bool puesta = false;
    // Only a subject with at least one placed session is printed. UltimaSesion is itself a valid
    // index, hence the <=, and MaxSesiones keeps the loop inside the array.
    for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones && !puesta; ++s)
      puesta = Sesiones[s].Asig == a && Sesiones[s].Posicion >= 0;
    if (!puesta) continue;
    THorarioAsig r;
    try {
      CrearHorarioAsig(a, r);
      TFormHorarioPorAsig f(r.NombreAsignatura, r.MaxEntradasCelda, dir_, NumDias);
      // The document belongs to the form, so it is checked and read back before the form goes out
      // of scope.
      const informe::TDocumento& doc = f.QR.Prepare();
      c += RevisarHorarioAsig(doc, a, motor_.Metrica(), AreaDelInforme(doc, f.QR.Page));
      if (!salida.empty()) {
        const fs::path pdf = salida / ("asignatura-" + std::string(plat::TextoCampo(NomAsig[a].Abrev)) + ".pdf");
        if (!f.QR.ExportToFilter({pdf.string()})) {
          if (error) *error = pdf.string() + " was not written";
          return c;
        }
        c.pdfDistinto += Releer(doc, pdf, pdftotext, c);
      }
    } catch (const std::exception& e) {
      if (error) *error = e.what();
      return c;
    }
  }
  return c;
}

TCifras TRevision::Colocadas(const fs::path& salida, const std::string& pdftotext, std::string* error) {
  TCifras c;
  motor_.escribir = !salida.empty();
  // The paper dialog answered with its A4 portrait.
  PreguntarPapelLista = [](TPapelLista&) { return true; };
  try {
    // The report's table is filled before the form is built over it.
    LlenarInforme(*dm_, "colocadas");
    TFormListasd f("colocadas", TablaInforme(*dm_, "colocadas"), dir_);
    const informe::TDocumento& doc = f.QR.Prepare();
    c = RevisarColocadas(doc, motor_.Metrica(), AreaDelInforme(doc, f.QR.Page));
    if (!salida.empty()) {
      const fs::path pdf = salida / "colocadas.pdf";
      if (!f.QR.ExportToFilter({pdf.string()})) {
        if (error) *error = pdf.string() + " was not written";
        return c;
      }
      c.pdfDistinto = Releer(doc, pdf, pdftotext, c);
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return c;
}

TCifras TRevision::Copia(int tipo, const fs::path& salida, std::string* error) {
  TCifras c;
  const std::vector<int32_t> orden = Orden(tipo);
  // With no entities there is nothing to copy: empty figures and no error. It also guarantees that
  // the front element used below exists.
  if (orden.empty()) return c;
  const TModeloCelda& m = *ModeloEnUso(tipo);
  // The options dialog as a user ticks it: the day headings, with and
  // without the hour column; single copies named, without the macro's marks.
  for (const bool horas : {false, true}) {
    TOpcionesClip o;
    o.Marcas = false;
    // Only the single kinds, up to HORARIO_AULA, carry the entity's name.
    o.Ident = tipo <= HORARIO_AULA;
    o.Dias = true;
    o.Horas = horas;
    o.AbrevActual = plat::TextoCampo(EntidadesTipo(tipo)[orden.front()].Abrev);
    // The check gets the text as the clipboard would, in Windows-1252; it is converted only for
    // the file.
    const std::string texto = TextoPortapapeles(tipo, orden, m, o);
    c += RevisarPortapapeles(texto, tipo, m, o, orden);
    if (!salida.empty()) {
      // The copies start at row 8 of the table: kind 1 gives copia-profesor-dias.txt and
      // copia-profesor-horas.txt.
      const fs::path archivo = salida / (std::string(kInformes[tipo - 1 + 8].nombre) +
                                         (horas ? "-horas" : "-dias") + ".txt");
      std::string e;
      if (!plat::EscribirArchivo(archivo, plat::Win1252AUtf8(texto), &e)) {
        if (error) *error = e;
        return c;
      }
    }
  }
  return c;
}

// Prepares the e-mails with a render callback that notes which timetable each PDF holds, then
// checks every captured document against that note.
TCifras TRevision::Correo(const fs::path& salida, const TOpciones& o, std::string* error) {
  TCifras c;
  std::vector<TFilaProfe> profes;
  std::string e;
  if (!LeerFilasProfes(dir_, profes, &e)) {
    if (error) *error = e;
    return c;
  }
  // The teachers marked, each with an address of his own.
  for (std::size_t i = 0; i < profes.size(); ++i) profes[i].email = "profe" + std::to_string(i) + "@ejemplo.es";
  MarcarCorreo(false);
  // Marks one teacher in every `cadaProfesor`: with 3, rows 0, 3 and 6. The max turns zero or less
  // into 1, which marks all and avoids a division by zero.
  for (std::size_t i = 0; i < profes.size() && i < NumMarcasCorreo; ++i)
    MarcasCorreo[i] = i % static_cast<std::size_t>(std::max(1, o.cadaProfesor)) == 0;
  const fs::path ktemp = (salida.empty() ? dir_ : salida) / "correo";
  std::error_code ec;
  fs::create_directories(ktemp, ec);
  motor_.capturas.clear();
  // The messages need real PDFs, so they are written even without an output folder, and then
  // removed at the end.
  motor_.escribir = true;
  // What each rendered PDF holds: a teacher's or a group's timetable.
  std::vector<std::pair<int, std::string>> hechos;
  int rechazados = 0;
  // Keeps `hechos` in step with the captures, entry by entry. A refused print is counted but not
  // added to the list.
  const TRenderPdf render = [&](int tipo, const std::string& lista, const fs::path& pdf) {
    const bool ok = ExportarHorarioPdf(tipo, lista.c_str(), pdf.string());
    if (!ok && Rechazado(c)) {
      ++rechazados;
      return ok;
    }
    // Drops the first and last characters around the abbreviation, which is later looked up as it
    // stands.
    hechos.push_back({tipo, lista.size() > 2 ? lista.substr(1, lista.size() - 2) : lista});
    return ok;
  };
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, render);
  for (const TOmitidoCorreo& o : p.omitidos) c.Anotar("missing", "correo: " + o.abrev + " sin mensaje");
  // The lists are paired by index below, so a difference in length would check documents against
  // the wrong timetable.
  if (hechos.size() != motor_.capturas.size()) {
    if (error) *error = "the e-mail made " + std::to_string(motor_.capturas.size()) + " documents for " +
                        std::to_string(hechos.size()) + " timetables";
    return c;
  }
  int leidos = 0;
  for (std::size_t i = 0; i < hechos.size(); ++i) {
    const auto& [tipo, abrev] = hechos[i];
    const TEntidad* arr = EntidadesTipo(tipo);
    // The check is limited to this one entity, as the PDF holds only its timetable.
    const int32_t ent = BuscarEntidad(arr, abrev.c_str(), -1);
    const informe::TDocumento& doc = motor_.capturas[i].doc;
    const TModeloCelda& m = *ModeloEnUso(tipo);
    TCifras x = RevisarHorarios(doc, tipo, m, motor_.Metrica(), AreaDelModelo(doc, m), {ent});
    // Reading back is slow work, so `leerPdf` limits it: 0 reads every PDF, 2 only the first two.
    // The layout itself is checked for all.
    if (!o.pdftotext.empty() && (o.leerPdf == 0 || leidos < o.leerPdf)) {
      ++leidos;
      x.pdfDistinto = Releer(doc, motor_.capturas[i].archivo, o.pdftotext, x);
    }
    c += x;
  }
  // Every teacher gets his message.
  c.faltan += static_cast<int>(p.omitidos.size()) - rechazados;
  // Must come last, for the files are read back above. In a given output folder they are kept.
  if (salida.empty()) BorrarPdfsCorreo(p);
  return c;
}

// Runs the report of that name and returns its figures; an unknown name gives empty figures and an
// error.
TCifras TRevision::Revisar(std::string_view informe, const fs::path& salida, const TOpciones& o,
                           std::string* error) {
  const std::string& pdftotext = o.pdftotext;
  const TInformeNombrado* i = Buscar(informe);
  if (!i) {
    if (error) *error = "unknown report kind " + std::string(informe);
    return {};
  }
  // These names must be tested before the kind: asignatura and colocadas have kind 0, and correo
  // and the copies share their kinds with the plain timetables, so all of them would otherwise be
  // printed as something else.
  if (informe == "asignatura") return Asignaturas(salida, pdftotext, error);
  if (informe == "colocadas") return Colocadas(salida, pdftotext, error);
  if (informe == "correo") return Correo(salida, o, error);
  if (EsCopia(informe)) return Copia(i->tipo, salida, error);
  if (i->tipo <= HORARIO_AULA) return Horario(i->tipo, salida, pdftotext, error);
  return Resumen(i->tipo, salida, pdftotext, error);
}

}  // namespace revision
