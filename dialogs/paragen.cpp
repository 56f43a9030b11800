/*
 * Carries the general parameters between the model's globals, four dBase tables used as editing
 * grids, and the TEntradaParaGen that the user edits. EntradaDelModelo takes a snapshot of the
 * globals; CargarTablasMarcos spreads its framework texts over the tables, and GuardarTablasMarcos
 * reads them back by row order. The tables must first exist (CrearTablasMarcos) and be bound to
 * their folder (TTablasMarcos::Preparar). AceptarParametros then writes the entry into the globals
 * step by step, without rolling back on a refusal, and compares snapshots from before and after to
 * decide whether there is data to save. Changing the week goes through Redimensiona, which needs
 * the old NumDias and NumHoras still in place.
 */
#include "dialogs/paragen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "checks/Error.h"
#include "dialogs/Redimensiona.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/AjusteSemana.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using plat::dbase::TTable;

// The index is the time framework, here and in ArchivosDiasHoras, so creating, binding and filling
// the tables all agree on which file belongs to which.
const char* const ArchivosHorat[NumMarcos] = {"horat1.dbf", "horat2.dbf"};
const char* const ArchivosDiasHoras[NumMarcos] = {"diashoras1.dbf", "diashoras2.dbf"};
// Field names, not titles: they must match the columns that DefinicionDiasHoras creates. The index
// is the day, the same one used in DiaHora[f][d][p].
const char* const CamposDias[MaxDias] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                         "VIERNES", "SABADO", "DOMINGO"};

namespace {

// The text passes through the shared BufferMensaje, where Traducir leaves it when it is given no
// buffer.
void Aviso(const char* clave, const char* porDefecto) {
  Traducir(clave, porDefecto);
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

bool Vacio(const char* campo) { return campo[0] == '\0'; }

// Counts the filled classroom fields wherever they stand. More than one makes the classroom of the
// line indeterminate in AceptarParametros.
int AulasEscritas(const TLineaAsig& l) {
  int n = 0;
  for (const auto& a : l.Aula)
    if (!Vacio(a)) ++n;
  return n;
}

// Checks for a missing array but not the index: callers keep i below both NumLineas and MaxLineas.
bool LineaEnUso(int32_t i) { return LineasAsig && LineasAsig[i].Id != NINGUNO; }

// A start-time or duration text with its length byte.
void PonerConLongitud(char* campo, std::size_t ancho, uint8_t& longitud, std::string_view v) {
  plat::CopiarCampo(campo, ancho, v);
  // Measured on the field after the copy and not on v, so the length byte describes what the field
  // really holds.
  longitud = static_cast<uint8_t>(::strnlen(campo, ancho));
}

// The text of a field kept with its length byte (never past the field or
// its terminator).
std::string_view ConLongitud(const char* campo, std::size_t ancho, uint8_t longitud) {
  // The smallest of the three limits wins: a length byte of 9 over a field that holds "8:05" gives
  // 4 characters.
  return std::string_view(campo, std::min<std::size_t>({longitud, ancho, ::strnlen(campo, ancho)}));
}

bool MismaEntrada(const TEntradaParaGen& a, const TEntradaParaGen& b) {
  // Both arrays must list the same members in the same order, since they are compared as one
  // block. A switch added to the entry has to go into both, or changing it alone would not mark
  // the data as modified.
  const int32_t va[] = {a.Dias, a.Horas, a.MaxHoras, a.MinHoras, a.MediasHoras, a.PrGrAs,
                        a.ProfIndet, a.AulaIndet, a.AulasAlter, a.ConexFlex, a.MacrosPref,
                        a.DosMarcos, a.NombresAsig, a.Concierto, a.NoNuevosNombres};
  const int32_t vb[] = {b.Dias, b.Horas, b.MaxHoras, b.MinHoras, b.MediasHoras, b.PrGrAs,
                        b.ProfIndet, b.AulaIndet, b.AulasAlter, b.ConexFlex, b.MacrosPref,
                        b.DosMarcos, b.NombresAsig, b.Concierto, b.NoNuevosNombres};
  if (std::memcmp(va, vb, sizeof va) != 0 || std::memcmp(a.Cortes, b.Cortes, sizeof a.Cortes))
    return false;
  for (int f = 0; f < NumMarcos; ++f)
    for (int p = 0; p < PosicionesDia; ++p) {
      const TFranjaMarco &x = a.Marcos.Franjas[f][p], &y = b.Marcos.Franjas[f][p];
      // Compared as strings, so leftover bytes after a terminator do not count as a change. The
      // labels are not compared, because AceptarParametros never stores them.
      if (std::strncmp(x.Texto, y.Texto, sizeof x.Texto) ||
          std::strncmp(x.Inicio, y.Inicio, sizeof x.Inicio) ||
          std::strncmp(x.Duracion, y.Duracion, sizeof x.Duracion))
        return false;
    }
  // Unlike the period texts, these codes are compared byte by byte over the whole array, including
  // what follows each terminator.
  return std::memcmp(a.Marcos.DiaHora, b.Marcos.DiaHora, sizeof a.Marcos.DiaHora) == 0;
}

// The question before sessions are removed, with the list of them.
int PreguntarQuitar(const std::vector<int32_t>& fuera) {
  std::string texto = Traducir("SQuitarSesiones", "Se han quitarán algunas sesiones.", BufferMensaje);
  texto = BufferMensaje;
  texto += "\n";
  // With 23 sessions, 20 are listed and a last line counts the other 3.
  constexpr std::size_t MaxListadas = 20;
  for (std::size_t i = 0; i < fuera.size() && i < MaxListadas; ++i)
    texto += "\n" + TextoSesion(Sesiones[fuera[i]]);
  // How many more the list leaves out: the user is told all that goes.
  if (fuera.size() > MaxListadas) {
    char buffer[100];
    texto += "\n" + plat::Formatear(Traducir("SYOtras", "... y %s más", buffer),
                                     {std::to_string(fuera.size() - MaxListadas)});
  }
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  // The caller removes the sessions only on 1, the value of the OK button in the Windows message
  // box convention; any other answer is a refusal.
  return Mensaje(texto, TitulosMensaje[0], plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
}

}  // namespace

// AceptarParametros calls this before its first store and again after its steps; a difference
// between the two copies is what sets DatosModificados.
TEntradaParaGen EntradaDelModelo() {
  TEntradaParaGen e;
  e.Dias = NumDias;
  e.Horas = NumHoras;
  std::copy(std::begin(Cortes), std::end(Cortes), e.Cortes);
  e.MaxHoras = MaxHorasDia;
  e.MinHoras = MinHorasDia;
  e.MediasHoras = MediasHoras;
  e.PrGrAs = UsarPrGrAs;
  e.ProfIndet = UsarProfIndet;
  e.AulaIndet = UsarAulaIndet;
  e.AulasAlter = UsarAulasAlter;
  e.ConexFlex = UsarConexFlex;
  e.MacrosPref = UsarMacrosPref;
  e.DosMarcos = UsarMarcos;
  e.NombresAsig = UsarNombresAsig;
  e.Concierto = UsarConcierto;
  e.NoNuevosNombres = NoNuevosNombres;
  // Raw copies sized by the destination: FranjasMarco and TextosDiaHora must keep exactly the
  // layout of the members of TMarcosTexto. The labels come along with the period texts.
  std::memcpy(e.Marcos.Franjas, FranjasMarco, sizeof e.Marcos.Franjas);
  std::memcpy(e.Marcos.DiaHora, TextosDiaHora, sizeof e.Marcos.DiaHora);
  return e;
}

// ---- Tables -----------------------------------------------------------------

int FilasMarco(int32_t horas, int32_t mediasHoras) {
  // The clamp keeps the row count within the arrays whatever the caller passes: 6 hours give 6
  // rows, or 12 with half hours, and 25 hours count as 20.
  const int h = std::clamp(horas, 0, MaxHoras);
  return mediasHoras ? h * 2 : h;
}

// A day is held in half-hour positions even when the option is off, so whole-hour row 3 is
// position 6. The odd positions are then neither listed nor written back, and keep their texts.
int PosicionFila(int r, int32_t mediasHoras) { return mediasHoras ? r : 2 * r; }

void CrearTablasMarcos(const std::filesystem::path& carpeta) {
  for (int f = 0; f < NumMarcos; ++f) {
    for (const TDefTabla& d :
         {DefinicionHorat(ArchivosHorat[f]), DefinicionDiasHoras(ArchivosDiasHoras[f])}) {
      // With an error_code, remove reports a failure here instead of throwing. It is not examined:
      // creation goes ahead either way.
      std::error_code ec;
      const std::filesystem::path dbf = plat::BuscarArchivo(carpeta, d.archivo);
      std::filesystem::remove(dbf, ec);
      std::filesystem::remove(std::filesystem::path(dbf).replace_extension(".mdx"), ec);
      // Both spellings are removed because file names may be case sensitive.
      std::filesystem::remove(std::filesystem::path(dbf).replace_extension(".MDX"), ec);
      CrearTabla(carpeta, d);
    }
  }
}

// Closes each table before pointing it at its file, so the same objects can be bound again to
// another folder. Nothing is opened here; loading or saving does that.
void TTablasMarcos::Preparar(const std::filesystem::path& carpeta) {
  for (int f = 0; f < NumMarcos; ++f) {
    Horat[f].Close();
    Horat[f].DatabaseName = carpeta.string();
    Horat[f].TableName = ArchivosHorat[f];
    DiasHoras[f].Close();
    DiasHoras[f].DatabaseName = carpeta.string();
    DiasHoras[f].TableName = ArchivosDiasHoras[f];
  }
}

void TTablasMarcos::Cerrar() {
  for (int f = 0; f < NumMarcos; ++f) {
    Horat[f].Close();
    DiasHoras[f].Close();
  }
}

// Each table is closed, emptied, given its titles and reopened, then gets one row per listed
// position in ascending order. That order matters: GuardarTablasMarcos ignores N and takes the row
// number as the position.
void CargarTablasMarcos(TTablasMarcos& t, const TMarcosTexto& m, int32_t horas,
                        int32_t mediasHoras) {
  const int filas = FilasMarco(horas, mediasHoras);
  char buf[TamBufferMensaje];
  for (int f = 0; f < NumMarcos; ++f) {
    TTable& h = t.Horat[f];
    h.Close();
    h.EmptyTable();
    h.Presentacion("TEXTO").titulo = TraducirSeccion("CambioIdioma", "LTexto", "Texto", buf);
    h.Presentacion("HORA").titulo = TraducirSeccion("CambioIdioma", "LInicio", "Inicio", buf);
    h.Presentacion("DURA").titulo = TraducirSeccion("CambioIdioma", "LDuracion", "Duración", buf);
    h.Presentacion("HORA").mascara = MascaraHora;
    h.Presentacion("DURA").mascara = MascaraDura;
    h.Presentacion("HORA").validar = [](std::string_view v) { return HoraRechazada(v); };
    h.Open();
    // Controls stay off while the rows go in and come back on the first row, so a grid does not
    // follow every insertion.
    h.DisableControls();
    for (int r = 0; r < filas; ++r) {
      const TFranjaMarco& fr = m.Franjas[f][PosicionFila(r, mediasHoras)];
      h.Append();
      h.FieldByName("N").SetAsString(plat::TextoCampo(fr.Etiqueta));
      h.FieldByName("TEXTO").SetAsString(plat::TextoCampo(fr.Texto));
      h.FieldByName("HORA").SetAsString(ConLongitud(fr.Inicio, sizeof fr.Inicio, fr.LongInicio));
      h.FieldByName("DURA").SetAsString(
          ConLongitud(fr.Duracion, sizeof fr.Duracion, fr.LongDuracion));
      h.Post();
    }
    h.First();
    h.EnableControls();

    // Only the titles are translated; the columns are still addressed through CamposDias.
    static const char* const claves[MaxDias][2] = {
        {"SLunes", "Lunes"},     {"SMartes", "Martes"}, {"SMiercoles", "Miercoles"},
        {"SJueves", "Jueves"},   {"SViernes", "Viernes"}, {"SSabado", "Sabado"},
        {"SDomingo", "Domingo"}};
    TTable& dh = t.DiasHoras[f];
    dh.Close();
    dh.EmptyTable();
    for (int d = 0; d < MaxDias; ++d)
      dh.Presentacion(CamposDias[d]).titulo = Traducir(claves[d][0], claves[d][1], buf);
    dh.Open();
    dh.DisableControls();
    for (int r = 0; r < filas; ++r) {
      const int p = PosicionFila(r, mediasHoras);
      dh.Append();
      // The label comes from the period, so a given row carries the same N in both tables of a
      // framework.
      dh.FieldByName("N").SetAsString(plat::TextoCampo(m.Franjas[f][p].Etiqueta));
      for (int d = 0; d < MaxDias; ++d)
        dh.FieldByName(CamposDias[d]).SetAsString(plat::TextoCampo(m.DiaHora[f][d][p]));
      dh.Post();
    }
    dh.First();
    dh.EnableControls();
  }
}

// Takes one or two digits on each side of a colon, with spaces allowed only at the ends: " 8:05"
// and "8:5" both give 485, while "805", "8:" and "24:00" give -1.
int MinutosHora(std::string_view hora) {
  std::string_view t = hora;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  const std::size_t dos = t.find(':');
  // The test for npos has to come first: only with a colon found is t.size() - dos - 1 the number
  // of characters after it.
  if (dos == std::string::npos || dos == 0 || dos > 2 || t.size() - dos - 1 < 1 ||
      t.size() - dos - 1 > 2)
    return -1;
  int h = 0, m = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i == dos) continue;
    if (t[i] < '0' || t[i] > '9') return -1;
    (i < dos ? h : m) = (i < dos ? h : m) * 10 + (t[i] - '0');
  }
  if (h > 23 || m > 59) return -1;
  return h * 60 + m;
}

std::string HoraRechazada(std::string_view hora) {
  // A blank is accepted because a period may have no start time. The message is converted because
  // Traducir works in Windows-1252 and the caller expects UTF-8.
  if (hora.find_first_not_of(' ') == std::string_view::npos || MinutosHora(hora) >= 0) return {};
  char buf[TamBufferMensaje];
  return plat::Win1252AUtf8(
      Traducir("SHoraFueraRango", "Hora de inicio fuera de rango: de 00:00 a 23:59.", buf));
}

// Moving a row from 8:00 to 8:10 gives a delta of 10, so a later 9:00 becomes 09:10. A later 23:55
// would reach minute 1445, past the 1439 that ends the day, and stays, without stopping the rows
// after it.
void DesplazarHorasSiguientes(TTable& horat, int fila, const std::string& antes) {
  if (!horat.Active() || fila < 0 || fila >= horat.RecordCount()) return;
  // The loop below moves the cursor and edits other rows, so nothing is shifted while a row is
  // still being edited or inserted.
  if (horat.State() != plat::dbase::TDataSetState::dsBrowse) return;
  // The user may have moved on to another row since: the cursor stays there.
  const int donde = horat.RecNo();
  const int viejo = MinutosHora(antes);
  const int nuevo = MinutosHora(horat.TextoFila(fila, horat.FieldByName("HORA").Index()));
  // Without a valid time on both sides there is no distance to move by.
  if (viejo < 0 || nuevo < 0 || viejo == nuevo) return;
  const int delta = nuevo - viejo;
  {
    // Lives until the end of the block, after the cursor is put back, so the walk through the rows
    // does not show.
    plat::dbase::TControlesDesactivados controles(horat);
    for (int r = fila + 1; r < horat.RecordCount(); ++r) {
      // Rows count from 0 here, while RecNo counts from 1.
      horat.SetRecNo(r + 1);
      const int m = MinutosHora(horat.FieldByName("HORA").AsString());
      if (m < 0 || m + delta < 0 || m + delta >= 24 * 60) continue;
      char b[32];
      std::snprintf(b, sizeof b, "%02d:%02d", (m + delta) / 60, (m + delta) % 60);
      horat.Edit();
      horat.FieldByName("HORA").SetAsString(b);
      horat.Post();
    }
    horat.SetRecNo(donde);
  }
}

void GuardarTablasMarcos(TTablasMarcos& t, TMarcosTexto& m, int32_t horas, int32_t mediasHoras) {
  const int filas = FilasMarco(horas, mediasHoras);
  for (int f = 0; f < NumMarcos; ++f) {
    TTable& h = t.Horat[f];
    if (!h.Active()) h.Open();
    // Posts a row still being edited, so that what was typed last is read back too.
    if (h.State() != plat::dbase::TDataSetState::dsBrowse) h.Post();
    if (!h.IsEmpty()) {
      h.First();
      for (int r = 0; r < filas; ++r) {
        TFranjaMarco& fr = m.Franjas[f][PosicionFila(r, mediasHoras)];
        plat::CopiarCampo(fr.Texto, h.FieldByName("TEXTO").AsString());
        const std::string hora = h.FieldByName("HORA").AsString();
        // A cleared cell does not erase the stored time: text and length byte both stay as they
        // were. TEXTO, in contrast, can be emptied.
        if (!hora.empty()) PonerConLongitud(fr.Inicio, sizeof fr.Inicio, fr.LongInicio, hora);
        const std::string dura = h.FieldByName("DURA").AsString();
        if (!dura.empty())
          PonerConLongitud(fr.Duracion, sizeof fr.Duracion, fr.LongDuracion, dura);
        h.Next();  // stays on the last row at the end
      }
    }
    TTable& dh = t.DiasHoras[f];
    if (!dh.Active()) dh.Open();
    if (dh.State() != plat::dbase::TDataSetState::dsBrowse) dh.Post();
    // Ends only the turn of this framework; the next one is still read.
    if (dh.IsEmpty()) continue;
    dh.First();
    for (int r = 0; r < filas; ++r) {
      const int p = PosicionFila(r, mediasHoras);
      for (int d = 0; d < MaxDias; ++d)
        plat::CopiarCampo(m.DiaHora[f][d][p], dh.FieldByName(CamposDias[d]).AsString());
      dh.Next();
    }
  }
}

// ---- OK ---------------------------------------------------------------------

bool CortesAcumulados(const int32_t (&cortes)[6]) {
  // Only an exact 0 opens a gap: 3, 5, 0, 0, 0, 0 passes, while 3, 0, 5, 0, 0, 0 fails at k = 1
  // with j = 2. Six zeros pass.
  for (int k = 0; k < 5; ++k)
    if (cortes[k] == 0)
      for (int j = k + 1; j < 6; ++j)
        if (cortes[j] > 0) return false;
  return true;
}

bool PuedeQuitarseDosMarcos() {
  for (int32_t g = 0; Grupos && g < NumGrupos && g < MaxGrupos; ++g)
    if (Grupos[g].Id != NINGUNO && Grupos[g].BandaH > 0) return false;
  return true;
}

std::string TextoTablaErrores() {
  std::string texto;
  if (!DataMod) return texto;
  TTable& t = DataMod->TablaErrores;
  try {
    if (!t.Active()) t.Open();
    // Reading walks the whole table, so the current row is marked and returned to afterwards.
    const plat::dbase::TBookmark marca = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next()) texto += t.FieldByName("TEXTO").AsString() + "\n";
    t.GotoBookmark(marca);
  } catch (const std::exception& ex) {
    // The errors were found all the same: the list says it is incomplete.
    texto += plat::Formatear(Traducir("SErroresIlegibles",
                                      "No se puede leer la lista de errores: %s"),
                             {plat::Utf8AWin1252(ex.what())}) +
             "\n";
  }
  // Added after the rows even when reading the table failed, so these errors still reach the user.
  for (const std::string& f : ErroresFueraDeTabla()) texto += f + "\n";
  return texto;
}

// Every refusal leaves through rechazar, which stores nothing back but brings the sessions up to
// date and marks changed data. The order of the steps counts: options are forced before they are
// copied back to the entry, and half hours are settled before the week is resized.
TResultadoParaGen AceptarParametros(TEntradaParaGen& e) {
  TResultadoParaGen res;
  const TEntradaParaGen previa = EntradaDelModelo();
  // Half hours switched on or off: every lesson becomes its units of the
  // new length at the starts it had, so that a later change of the data
  // moves only what it touches.
  const auto unidadAlDia = [&previa] {
    // The snapshot tells whether the option really ended up different: if a step put half hours
    // back on, the two values match again and nothing is regenerated. UltimaSesion is an index, so
    // 0 already means one session.
    if (MediasHoras != previa.MediasHoras && SolucionCargada && Sesiones && UltimaSesion >= 0)
      Regenerar();
  };
  // A refusal keeps what the steps before it stored: that is data to save.
  auto rechazar = [&](int resultado) {
    unidadAlDia();
    // The flag is only ever raised here, so changes that were pending before stay pending.
    if (!MismaEntrada(previa, EntradaDelModelo())) DatosModificados = 1;
    res.resultado = resultado;
    return res;
  };

  // 1. The time frameworks (their labels are the model's own).
  for (int f = 0; f < NumMarcos; ++f)
    for (int p = 0; p < PosicionesDia; ++p) {
      TFranjaMarco& fr = FranjasMarco[f][p];
      const TFranjaMarco& n = e.Marcos.Franjas[f][p];
      std::memcpy(fr.Texto, n.Texto, sizeof fr.Texto);
      std::memcpy(fr.Inicio, n.Inicio, sizeof fr.Inicio);
      std::memcpy(fr.Duracion, n.Duracion, sizeof fr.Duracion);
      fr.LongInicio = n.LongInicio;
      fr.LongDuracion = n.LongDuracion;
    }
  std::memcpy(TextosDiaHora, e.Marcos.DiaHora, sizeof TextosDiaHora);

  // 2. The week is applied in step 11.
  std::copy(std::begin(e.Cortes), std::end(e.Cortes), Cortes);
  MaxHorasDia = e.MaxHoras;
  MinHorasDia = e.MinHoras;
  // Provisional: steps 8 and 10 can switch half hours back on when the data still use them.
  MediasHoras = e.MediasHoras;
  UsarPrGrAs = e.PrGrAs;
  // Half hours switched on: the whole hours typed get their halves, which
  // no grid listed until now.
  if (MediasHoras && !previa.MediasHoras) AjustarPeriodosASemana(NumHoras, false);

  // 3. Classroom of every line again; the options its data call for.
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    if (!LineaEnUso(i)) continue;
    TLineaAsig& l = LineasAsig[i];
    // Several classrooms make the line indeterminate, none in the first field makes it NINGUNO,
    // and otherwise the code is looked up again among the classrooms.
    l.IdAula = AulasEscritas(l) > 1 ? INDETERMINADO
               : Vacio(l.Aula[0])   ? NINGUNO
                                    : BuscarEntidad(Aulas, NumAulas, l.Aula[0], -1);
    // These switches are raised and never lowered, so the user cannot turn off an option that a
    // line depends on.
    if (l.IdAula == INDETERMINADO) e.AulaIndet = 1;
    if (l.IdProf == INDETERMINADO) e.ProfIndet = 1;
    if (l.NConFlex < INDETERMINADO) e.ConexFlex = 1;
  }
  // 4.
  UsarProfIndet = e.ProfIndet;
  UsarAulaIndet = e.AulaIndet;
  UsarAulasAlter = e.AulasAlter;
  UsarConexFlex = e.ConexFlex;
  UsarMarcos = e.DosMarcos;
  // 5. Forced by the data.
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    if (!LineaEnUso(i)) continue;
    const TLineaAsig& l = LineasAsig[i];
    // Step 3 does not raise this option in the entry, so here is where several classrooms in one
    // line force it.
    if (AulasEscritas(l) > 1) UsarAulasAlter = 1;
    if (l.IdAula == INDETERMINADO) UsarAulaIndet = 1;
    if (l.IdProf == INDETERMINADO) UsarProfIndet = 1;
    if (l.NConFlex < INDETERMINADO) UsarConexFlex = 1;
  }
  // 6.
  UsarMacrosPref = e.MacrosPref;
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i)
    if (LineaEnUso(i) && !Vacio(LineasAsig[i].CodPref)) UsarMacrosPref = 1;
  // Each tuple keeps an array with its own count and capacity. A single entity in use with a
  // CodPref is enough to force the option, as with the lines above.
  for (const auto& [arr, num, cap] : {std::tuple{Grupos, NumGrupos, MaxGrupos},
                                      std::tuple{Profes, NumProfes, MaxProfes},
                                      std::tuple{Aulas, NumAulas, MaxAulas}})
    for (int32_t i = 0; arr && i < num && i < cap; ++i)
      if (arr[i].Id != NINGUNO && !Vacio(arr[i].CodPref)) UsarMacrosPref = 1;
  // 7.
  NoNuevosNombres = e.NoNuevosNombres;
  UsarNombresAsig = e.NombresAsig;
  UsarConcierto = e.Concierto;
  // Hands the forced values back, so that a dialog shown again has the options as they are in
  // force.
  e.ProfIndet = UsarProfIndet;
  e.AulaIndet = UsarAulaIndet;
  e.AulasAlter = UsarAulasAlter;
  e.ConexFlex = UsarConexFlex;
  e.MacrosPref = UsarMacrosPref;

  // 8. Cuts.
  if (!CortesAcumulados(e.Cortes)) {
    Aviso("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda");
    // The half-hour check below did not run: half hours stay on while the
    // data still use them, or those sessions would lie where no period is.
    if (MediasHoras == 0 && previa.MediasHoras != 0 && UsaMediasHoras() != 0)
      MediasHoras = previa.MediasHoras;
    return rechazar(PARAGEN_REPETIR);
  }
  // 9. Blocks of the cuts, on the day in force.
  CalcularIntervalosDia();

  // 10. Half hours off only when nothing uses them.
  if (MediasHoras == 0) {
    // A value of 0 means that no half hour is in use. The others pick the message, and any of them
    // refuses the change.
    const int uso = UsaMediasHoras();
    if (uso == 1)
      Aviso("SAsigMediasHoras",
            "Se ha encontrado alguna asignatura que utiliza medias horas.\\n No se puede "
            "cambiar esta opción.");
    else if (uso == 2)
      Aviso("SSesEnMedio",
            "Se han encontrado sesiones puestas en medias horas.\\n No se puede cambiar esta "
            "opción.");
    else if (uso == 3)
      Aviso("STextEnMedio",
            "Se ha encontrado textos libres puestos en medias horas.\\n No se puede cambiar "
            "esta opción.");
    if (uso != 0) {
      // Set in both places: the model must go on matching its data, and the entry must show the
      // option switched on again.
      MediasHoras = e.MediasHoras = 1;
      return rechazar(PARAGEN_RECHAZADO);
    }
    SesionesEnMitad = 0;  // no start in mid-hour without half hours
    // Switched off: each hour is again as long as its two halves, which
    // switching them on cut it into.
    if (previa.MediasHoras) JuntarMediasHoras();
  }

  // 11. Another week.
  if (e.Horas != NumHoras || e.Dias != NumDias) {
    // Redimensiona does nothing outside 1 to 7 days and 1 to 20 hours. Without the clamp it would
    // leave the grids alone while NumDias and NumHoras below still took the impossible week.
    e.Dias = std::clamp(e.Dias, 1, MaxDias);
    e.Horas = std::clamp(e.Horas, 1, MaxHoras);
    const std::vector<int32_t> fuera = SesionesFueraDeSemana(e.Dias, e.Horas);
    if (!fuera.empty()) {
      // Declining leaves the old week in place, but what steps 1 to 10 stored remains.
      if (PreguntarQuitar(fuera) != 1) return rechazar(PARAGEN_RECHAZADO);
      // Removing one session can take others of its ring with it, so each position is looked at
      // again first.
      for (int32_t s : fuera)
        if (Sesiones[s].Posicion >= 0) QuitarSesion(s);
    }
    // Taken from the list made before the removal: Redimensiona would now find these sessions
    // already gone and not return them.
    res.quitadas = fuera;
    // Must run before the two assignments below, since it reads NumDias and NumHoras as the layout
    // the grids still have.
    Redimensiona(e.Dias, e.Horas);
    NumDias = e.Dias;
    NumHoras = e.Horas;
    // The new hours get clock times after the last one; the layout models
    // that showed the whole day show the new one.
    AjustarConfiguracionASemana(previa.Horas, true);
    // Step 9 worked on the old day, so the blocks are calculated again for the new one.
    CalcularIntervalosDia();
    DatosModificados = 1;
  }
  // What was typed is data to be saved.
  if (!MismaEntrada(previa, EntradaDelModelo())) DatosModificados = 1;

  // 12. Checks.
  VaciarTablaErrores();
  ClavesPendientes = 1;
  if (!AsignaClaves()) PrepararMarcos();  // the periods are checked all the same
  ComprobarMarcosHorarios();

  // 13.
  if (HayErrores) {
    if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
    Mensaje(TextoTablaErrores(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    // A new week from step 11 is already in force by now, and res still carries the sessions
    // removed, so the caller learns of them on this refusal too.
    return rechazar(PARAGEN_REPETIR);
  }
  // Left to the end so that the sessions are rebuilt on the week and periods that the steps above
  // settled.
  unidadAlDia();
  return res;
}
