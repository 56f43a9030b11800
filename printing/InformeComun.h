#pragma once
// What the printed reports share: the working tables of the program folder
// and, for the single timetables and the overview, the sheet taken from the
// layout model, the logos, the page elements the model places, the objects
// of the grid and the lookups of the printed entity (its marks, its
// sessions, its shown frames, its cells of a day).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"
#include "platform/informe/QuickRep.h"
#include "platform/text/Texto.h"
#include "printing/AjusteCelda.h"
#include "printing/TextoCelda.h"
#include "storage/Celda.h"

struct TMarcoImpresion;

// A table of the program folder's database ("Talvex"), closed, laid out as
// the data module's and ordered by `indice`.
void PrepararTablaTalvex(plat::dbase::TTable& t, const char* archivo, const std::string& indice);

// The text without its trailing blanks.
std::string SinBlancosFinal(std::string_view t);

// A group's shift, level, course and letter joined by " - ", the parts
// that are only blanks left out (no "- 1 - ESO - A" without a shift).
std::string UnirPartesGrupo(std::initializer_list<std::string_view> partes);

// A typed list of abbreviations without its trailing blanks and, when not
// empty, framed by commas (",A,B,"), so that each is found whole.
std::string ListaEntreComas(std::string_view escrita);

// What a timetable print came to: the preview shown, or nothing to show
// (no timetable passes the selection, or none of those that pass holds a
// lesson or a free text; either said to the user), the sheet refused as too
// small to print on legibly (RechazoImpresion says why), or a failure
// already reported.
enum class TVistaHorarios { Mostrada, NingunHorario, SinClases, Rechazada, Fallo };

// Why the last timetable report was not laid out, the sheet too small for
// it (Windows-1252); empty when it was. Each report clears it as it starts.
const std::string& RechazoImpresion();
void RechazarImpresion(std::string motivo);
// The refusal of a sheet that leaves `anchoMm` x `altoMm` for one
// timetable (or overview page) when it needs `necesitaAnchoMm` x
// `necesitaAltoMm` at the legible floor (0: that side is enough).
std::string MotivoHojaPequena(double anchoMm, double altoMm, double necesitaAnchoMm,
                              double necesitaAltoMm);

// What a run timetable report holds: no page, pages without a lesson or a
// free text (`conContenido` false), or something to show.
TVistaHorarios ContenidoVista(const plat::informe::TDocumento& doc, bool conContenido);

// A translated text with its marks %1, %2 ... replaced by `valores`.
std::string TextoConValores(std::string texto, std::initializer_list<std::string> valores);
// The notes a preview shows of a run, one after the other.
std::string UnirAvisos(const std::vector<std::string>& avisos);
// The note of cells narrowed to the page, their print at `escala`.
std::string AvisoCeldasEstrechadas(double escala);

// Says why a timetable print has nothing to show, and whether the typed
// selection is to blame (`filtrada`); or why the sheet was refused.
void AvisarNadaQueImprimir(TVistaHorarios r, bool filtrada);

// Copies a typed selection into its field whole; false, the field left
// empty, when it does not fit: a text cut to fit would select other
// timetables than those typed.
template <std::size_t N>
bool CopiarSeleccion(char (&campo)[N], std::string_view t) {
  if (t.size() >= N) {
    campo[0] = 0;
    return false;
  }
  std::memcpy(campo, t.data(), t.size());
  campo[t.size()] = 0;
  return true;
}

// Frame f takes part: in use, and frame 1 only with two frames.
bool MarcoParticipa(int f);

// The sheet and margins of the model, the report upright: its width and
// height already describe the page as printed. A sheet without a usable
// size is A4; a margin that is not a positive number is none.
void PonerHojaDelModelo(plat::informe::TQRPage& pagina, const TModeloCelda& m);

// Loads "logo1" .. "logo4" of the program folder (".jpg" before ".bmp")
// into the four images; the text of the first logo that cannot be read,
// the later ones left unread; empty when all went well.
std::string CargarLogosHorario(const std::array<plat::informe::TQRImage*, 4>& imagenes,
                               const std::string& dirPrograma);

// A page element the model may place by its code.
struct TObjetoPagina {
  const char* codigo;
  plat::informe::TQRPrintable* objeto;
  bool logo;
};
// Shows the elements whose codes the model lays out, and no other, except
// the program's name ("ZQV") and the centre ("Cen"), which always print: 5
// pixels in, a logo filling its box, a text in its slot's font at least one
// line high and, when `bordeTextos` is not negative, running to that edge.
void ColocarElementosPagina(plat::informe::TQuickRep& qr, const TModeloCelda& m,
                            std::span<const TObjetoPagina> elementos, double bordeTextos);

// A text of the page header and the longest it prints (Windows-1252).
// `partible`: a name, which goes on over more lines, the header growing,
// where even at the legible floor its row leaves it too little room.
struct TTextoCabecera {
  plat::informe::TQRPrintable* objeto = nullptr;
  std::string texto;
  bool partible = false;
};
// How a header came out: the pixels it grew by (names gone on over more
// lines), whether every text reads whole (at the legible floor at least),
// and the width it would need for that.
struct TCabeceraDispuesta {
  double crece = 0;
  bool entera = true;
  double necesita = 0;
};
// Lays the texts of a header placed by ColocarElementosPagina out again in
// their rows (texts that share their height), left to right: each where
// the model puts it, or after the one before when that one needs the room,
// as wide as its text up to the next one and no further than `borde`. A row
// too narrow for its texts at their fonts shares its room between them down
// to the legible floor (the report shrinks each to its box); only then does
// a name go on over more lines, the rows under it moving down.
TCabeceraDispuesta DisponerCabecera(plat::informe::TQuickRep& qr, const std::vector<TTextoCabecera>& textos,
                                    double borde);
// An object's place, size and font as they were, to be put back.
struct TEstadoObjeto {
  plat::informe::TQRPrintable* o = nullptr;
  double izq = 0, arriba = 0, ancho = 0, alto = 0;
  TFuente fuente;
  bool fuentePropia = false;
  static TEstadoObjeto De(plat::informe::TQRPrintable* o);
  void Restaurar() const;
};

// The places, sizes and fonts of a header's objects as ColocarElementosPagina
// left them, to lay each timetable's header out from them again.
class TCabeceraBase {
 public:
  void Guardar(const std::vector<TTextoCabecera>& textos);
  void Restaurar() const;

 private:
  std::vector<TEstadoObjeto> estados_;
};

// A line of a list as it reads whole in `ancho` pixels: in font `f`, or
// shrunk a point at a time to the legible floor, or at the floor over as
// many lines as it takes, each `alto` pixels high; never cut, for it names
// a lesson that shows nowhere else. The label takes the font, the text and
// the height; the lines it takes.
int LineasLista(const plat::informe::TQuickRep& qr, const TFuente& f, const std::string& texto, double ancho);
int EscribirLineaLista(plat::informe::TQRLabel* l, const TFuente& f, const std::string& texto, double ancho,
                       double alto);

// The date and time of the print, as the page shows it.
std::string FechaHoraImpresion();

// A cell's frame on the grid, hidden until a timetable fills it: dotted in
// a draft, without pen when the model draws no lines.
plat::informe::TQRShape* CrearMarcoRejilla(plat::informe::TQuickRep& qr,
                                           plat::informe::TQRBand* banda, const TModeloCelda* m,
                                           double izq, double arriba, double ancho, double alto,
                                           plat::TColor color, plat::TBrushStyle estilo);
// A text of the grid: one line, left-aligned, transparent, of a fixed box.
plat::informe::TQRLabel* CrearEtiquetaRejilla(plat::informe::TQuickRep& qr,
                                              plat::informe::TQRBand* banda,
                                              const std::string& texto, double izq, double arriba,
                                              double ancho, double alto);

// The last position, from q of day d up to `hasta`, that the lesson of
// session k takes: its later parts (the same line, each the next one)
// standing on the positions that follow.
int FinLeccionEnCelda(int32_t k, int d, int q, int hasta);

// The objects of a timetable grid, each frame, day and position: the
// cell's frame, the background of each of its lines and the labels of each
// line's elements, the last one the free text's. Null where none was made.
class TObjetosRejilla {
 public:
  // The most lines a cell gets objects for: more than a page holds of a
  // model's usual lines.
  static constexpr int LineasObjetosMax = 40;
  static constexpr int EtiquetasLinea = RanurasCelda + 1;
  // The lines of a cell the objects were made for (0 .. this - 1).
  int LineasObjetos() const { return lineasObjetos_; }
  plat::informe::TQRShape*& MarcoCelda(int f, int d, int q) { return marcosCelda_[Ind(f, d, q)]; }
  plat::informe::TQRShape*& MarcoLinea(int f, int d, int q, int l) {
    return marcosLinea_[Ind(f, d, q) * lineasObjetos_ + l];
  }
  plat::informe::TQRLabel*& EtiquetaCelda(int f, int d, int q, int l, int k) {
    return etiquetas_[(Ind(f, d, q) * lineasObjetos_ + l) * EtiquetasLinea + k];
  }
  const plat::informe::TQRShape* MarcoCelda(int f, int d, int q) const {
    return marcosCelda_[Ind(f, d, q)];
  }
  const plat::informe::TQRLabel* EtiquetaCelda(int f, int d, int q, int l, int k) const {
    return etiquetas_[(Ind(f, d, q) * lineasObjetos_ + l) * EtiquetasLinea + k];
  }
  // Writes the lines of a free text in black on the cell's lines from
  // `desde` on, as many as the `lineas` of the cell leave; empty lines stay
  // hidden.
  void EscribirTextoLibre(int f, int d, int q, int desde, int lineas, const TTextoLibre& t);
  // Hides every object of the grid (before the next timetable or row), the
  // labels one text moved, widened or shrank put back as they were made.
  void ApagarRejilla();
  // Keeps a grid label's place, width and font before one text changes
  // them; ApagarRejilla puts them back.
  void Guardar(plat::informe::TQRLabel* l);
  // Writes what cell (f, d, q) holds into its lines: each lesson on a line
  // through `escribir(sesion, linea)` (1: it took the line, 2: that line
  // and a spare one under it, -2: no more, -3: it cannot show here so as
  // to read as itself, its line left as it was),
  // then the free text `texto` (null: none). When the cell holds more than
  // the `caben` lines it has, or a lesson could not show, its last line says
  // how many more and `sinSitio` (its heading first) lists them: a lesson as
  // `leccion(sesion)` writes it, a free-text line as it stands.
  template <class E, class L>
  void EscribirCelda(int f, int d, int q, int fin, const TContenidoCelda& c, int caben,
                     const TTextoLibre* texto, E&& escribir, L&& leccion,
                     std::vector<std::string>& sinSitio) {
    // A listed lesson gives its whole span in the cell (merged up to `fin`).
    auto entrada = [&](int32_t k) {
      return EntradaLeccionSinSitio(d, f, q, FinLeccionEnCelda(k, d, q, fin), leccion(k));
    };
    auto entradaTexto = [&](int t) {
      return EntradaLeccionSinSitio(d, f, q, q, std::string(plat::TextoCampo(texto->Lineas[t])));
    };
    // A full cell shows as many whole lessons as its lines hold, the count
    // of the others beside the last one when that line has room for it;
    // else one lesson less, the count on a line of its own.
    const bool llena = c.Lineas() > caben && caben > 0;
    int visibles = llena ? caben : LineasVisibles(c, caben);
    int linea = 0;
    std::size_t i = 0;
    int extra = 0;  // spare lines a lesson went on on
    // The lessons that could not show as themselves, and the last one
    // written: its first line and how many it took.
    std::vector<char> fuera(c.Sesiones.size(), 0);
    bool apartadas = false;
    std::size_t ultima = c.Sesiones.size();
    int lineaUltima = 0, altoUltima = 0;
    for (; i < c.Sesiones.size() && linea < visibles + extra; ++i) {
      const int32_t r = escribir(c.Sesiones[i], linea);
      if (r >= 1) {
        ultima = i;
        lineaUltima = linea;
        altoUltima = r;
        linea += r;
        extra += r - 1;
      } else if (r == -3) {
        fuera[i] = 1;
        apartadas = true;
      } else if (r == -2) {
        break;
      }
    }
    linea -= extra;
    if (texto) EscribirTextoLibre(f, d, q, linea + extra, visibles + extra, *texto);
    if (apartadas) {
      for (std::size_t j = i; j < c.Sesiones.size(); ++j) fuera[j] = 1;
      int textoVisto = texto ? std::clamp(visibles - linea, 0, c.LineasTexto) : 0;
      int ocupadas = linea + extra + textoVisto;
      auto ocultas = [&] {
        return static_cast<int>(std::count(fuera.begin(), fuera.end(), 1)) + (texto ? c.LineasTexto - textoVisto : 0);
      };
      if (ocupadas <= 0 || !MasJuntoALinea(f, d, q, ocupadas - 1, ocultas())) {
        if (ocupadas >= caben && ocupadas > 0) {
          // The last line gives its place to the count.
          if (textoVisto > 0) {
            ApagarLinea(f, d, q, ocupadas - 1);
            --textoVisto;
            --ocupadas;
          } else if (ultima < c.Sesiones.size()) {
            for (int k = 0; k < altoUltima; ++k) ApagarLinea(f, d, q, lineaUltima + k);
            fuera[ultima] = 1;
            ocupadas = lineaUltima;
          }
        }
        MostrarMasLecciones(f, d, q, std::max(0, ocupadas), ocultas());
      }
      if (sinSitio.empty()) sinSitio.push_back(TituloLeccionesSinSitio());
      for (std::size_t j = 0; j < c.Sesiones.size(); ++j)
        if (fuera[j]) sinSitio.push_back(entrada(c.Sesiones[j]));
      for (int t = textoVisto; texto && t < c.LineasTexto; ++t)
        if (texto->Lineas[t][0]) sinSitio.push_back(entradaTexto(t));
      return;
    }
    if (visibles >= c.Lineas()) return;
    if (!llena || !MasJuntoALinea(f, d, q, visibles - 1, c.Lineas() - visibles)) {
      if (llena) {
        // The last line gives its place to the count.
        ApagarLinea(f, d, q, visibles - 1);
        --visibles;
        if (linea > visibles) {
          --linea;
          --i;
        }
      }
      MostrarMasLecciones(f, d, q, std::max(0, visibles), c.Lineas() - visibles);
    }
    if (sinSitio.empty()) sinSitio.push_back(TituloLeccionesSinSitio());
    for (; i < c.Sesiones.size(); ++i)
      sinSitio.push_back(entrada(c.Sesiones[i]));
    for (int t = std::max(0, visibles - linea); texto && t < c.LineasTexto; ++t)
      if (texto->Lineas[t][0]) sinSitio.push_back(entradaTexto(t));
  }

 protected:
  // Room for every object of cells of `lineas` lines (1 .. the most), none
  // made yet.
  void VaciarRejilla(int lineas);
  // The last cell slot of the model that holds an element code; -1 none.
  static int UltimaRanuraCelda(const TModeloCelda& m);
  // "+N" in black on line `linea` of a cell that holds N more than it shows.
  void MostrarMasLecciones(int f, int d, int q, int linea, int ocultas);
  // "+N" at the right end of written line `linea`, on a row of it whose
  // texts leave room for it inside the cell; false when none does.
  bool MasJuntoALinea(int f, int d, int q, int linea, int ocultas);
  // Hides what line `linea` of a cell shows.
  void ApagarLinea(int f, int d, int q, int linea);
  // How many labels are kept to be put back; Restaurar puts back those
  // kept since `desde` (a lesson given up after its line was laid out).
  std::size_t Guardadas() const { return guardadas_.size(); }
  void Restaurar(std::size_t desde);

  std::vector<plat::informe::TQRShape*> marcosCelda_;
  std::vector<plat::informe::TQRShape*> marcosLinea_;
  std::vector<plat::informe::TQRLabel*> etiquetas_;

 private:
  struct TGuardada {
    TEstadoObjeto estado;
    plat::informe::TAlignment alineacion;
  };
  std::vector<TGuardada> guardadas_;
  int lineasObjetos_ = 1;
  static int Ind(int f, int d, int q) { return (f * MaxDias + d) * PosicionesDia + q; }
};

// Shows a cell line's background for session s on top: white, or the
// subject's fill when `color` (the subject then a valid one).
void MostrarFondoLinea(plat::informe::TQRShape* fondo, const TSesion& s, bool color);
// The colour a cell text of session s prints in: the subject's text colour
// when `letra` (black otherwise), unless it cannot be read on what lies
// under it, the subject's fill when `fondo` (white otherwise) as a hatch
// leaves it; then black or white. The subject is then a valid one.
plat::TColor ColorLetraCelda(const TSesion& s, bool fondo, bool letra);

// The preference mark of every slot of entity e ('.' for none), its own
// marks where its preference code leaves a slot free.
void MarcasPreferenciaEntidad(char (&marcas)[PosicionesSemana], const TEntidad* entidades,
                              int32_t e);
// Session s belongs to entity e of the kind (single or overview).
bool SesionDeEntidad(int tipo, const TSesion& s, int32_t e);
// The frame's "Ver Marcos" box for frame f of a teacher or a classroom;
// every frame of a group shows.
bool VerMarcoImpreso(const TMarcoImpresion& marco, int tipo, int f);

// Offers the real members of the ring of x that stand at `slot`, from its
// member of the smallest index, to `escribir(sesion, linea)`, a cell line
// each while `lineas` are left: 1 took the line, -2 stops the cell,
// anything else passes the member over.
template <class F>
void EscribirAnillo(int32_t x, int32_t slot, int lineas, int& linea, F&& escribir) {
  if (x < 0) return;
  for (int32_t k : AnilloDesdeMenor(x)) {
    if (linea >= lineas) return;
    const TSesion& t = Sesiones[k];
    if (!SesionReal(t) || t.Posicion != slot) continue;
    const int32_t r = escribir(k, linea);
    if (r == 1) ++linea;
    else if (r == -2) return;
  }
}

// Whether a classroom's cell at position b may stand merged into its cell
// at position a (slots sa and sb): the same number of lessons of frame f
// (every frame without `marcos`) at both, each one at b a later period of
// one at a. `celda(capa, q)` is the lesson of layer `capa` at position q.
// Merged on its first layer alone, the cell would hide a lesson that starts
// at b beside one that goes on.
template <class C>
bool AulaSigue(C&& celda, int f, bool marcos, int a, int b, int32_t sa, int32_t sb, int32_t e) {
  auto vale = [&](int32_t x) { return x >= 0 && x < MaxSesiones && (!marcos || Sesiones[x].Marco == f); };
  int na = 0, nb = 0;
  for (int capa = 0; capa < CapasAula; ++capa) {
    na += vale(celda(capa, a)) ? 1 : 0;
    const int32_t y = celda(capa, b);
    if (!vale(y)) continue;
    ++nb;
    if (Sesiones[y].PosicionLeccion == 0) return false;
    bool sigue = false;
    for (int k = 0; k < CapasAula && !sigue; ++k) {
      const int32_t x = celda(k, a);
      sigue = vale(x) && CeldasIgualesEntidad(x, y, sa, sb, Aulas, e);
    }
    if (!sigue) return false;
  }
  return na == nb;
}

// Hands each valid session the grids of the entity hold on day d to
// `poner(capa, pos, sesion)`: a classroom's layers packed from the first,
// each frame of the others on its own layer.
template <class F>
void CeldasDelDia(const TEntidad* entidad, bool aula, int d, F&& poner) {
  const int32_t* ocup = entidad ? Ocupacion(entidad) : nullptr;
  if (!ocup) return;
  for (int q = 0; q < NumHoras * 2 && q < PosicionesDia; ++q) {
    const int slot = d * NumHoras * 2 + q;
    if (slot >= PosicionesSemana) break;
    int k = 0;
    for (int capa = 0; capa < (aula ? CapasAula : NumMarcos); ++capa) {
      const int32_t x = ocup[capa * PosicionesSemana + slot];
      if (x >= 0 && x < MaxSesiones) poner(aula ? k++ : capa, q, x);
    }
  }
}
