#pragma once
// Layout models of timetable cells and printed pages: five models for each
// of the six timetable kinds, the model chosen per kind, their defaults and
// their stored form inside the settings files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Lienzo.h"

// The program's font (face, points, style bits, Windows colour) is the one
// the canvas and the reports use.
using plat::TFuente;

enum : uint8_t {
  ESTILO_NEGRITA = plat::fsBold,
  ESTILO_CURSIVA = plat::fsItalic,
  ESTILO_SUBRAYADO = plat::fsUnderline,
  ESTILO_TACHADO = plat::fsStrikeOut,
  ESTILOS_FUENTE = ESTILO_NEGRITA | ESTILO_CURSIVA | ESTILO_SUBRAYADO | ESTILO_TACHADO
};

// The system's window-text colour, the colour of every new font.
inline constexpr int32_t ColorTextoVentana = plat::clWindowText;
inline constexpr int32_t ColorNegro = plat::clBlack;
// Point sizes a stored font may have.
inline constexpr int32_t TamanoFuenteMin = 1;
inline constexpr int32_t TamanoFuenteMax = 1638;

// A new font as the platform makes it; also what a slot keeps when its
// stored record holds no font.
TFuente FuentePorDefecto();
// The template of every font the layout defaults create: Arial 10.
TFuente FuentePlantilla();

// Timetable kinds (TipoHorario) 1..6 and their block in ModelosCelda.
enum : int {
  HORARIO_PROF = 1,
  HORARIO_GRUPO,
  HORARIO_AULA,
  HORARIO_PROFES,
  HORARIO_GRUPOS,
  HORARIO_AULAS
};
inline constexpr int NumTiposHorario = 6;
inline constexpr int ModelosPorTipo = 5;
inline constexpr int NumModelosCelda = NumTiposHorario * ModelosPorTipo;
inline constexpr int LineasCeldaMax = 10;
inline constexpr int RanurasCelda = 10;
inline constexpr int RanurasPagina = 20;
inline constexpr int TamCodigo = 5;

// Font slots of a model: 0..9 the cell elements, 11..30 the page elements
// (11 + j), 32 other texts, 33 row 0, 34 column 0, 35 listings. Slots 10
// and 31 are never used.
inline constexpr int NumRanurasFuente = 36;
inline constexpr int FUENTE_OTROS = 32;
inline constexpr int FUENTE_FILA0 = 33;
inline constexpr int FUENTE_COLUMNA0 = 34;
inline constexpr int FUENTE_LISTADOS = 35;
inline constexpr int FuentePagina(int ranura) { return 11 + ranura; }
inline constexpr bool RanuraFuenteUsada(int ranura) {
  return ranura >= 0 && ranura < NumRanurasFuente && ranura != 10 && ranura != 31;
}

// What TablaEntidades holds in memory: which entity array the model shows.
enum : int32_t { TABLA_NINGUNA = 0, TABLA_PROFES = 1, TABLA_GRUPOS = 2, TABLA_AULAS = 3 };

#pragma pack(push, 4)

struct TRectangulo {
  int32_t Izquierda;
  int32_t Arriba;
  int32_t Derecha;
  int32_t Abajo;
  bool operator==(const TRectangulo&) const = default;
};

// The record keeps the layout of its stored image. The handle words (the
// entity table and the 36 fonts) mean nothing on disk; the fonts live
// beside the array (FuentesDe).
struct TModeloCelda {
  int32_t LineasCelda;
  int32_t AltoLinea;
  int32_t AnchoLinea;
  int32_t AltoCabecera;
  int32_t AnchoCabecera;
  char CodigosCelda[RanurasCelda][TamCodigo];
  char CodigosPagina[RanurasPagina][TamCodigo];
  uint8_t Pad170[2];
  TRectangulo RectCelda[RanurasCelda];
  TRectangulo RectPagina[RanurasPagina];
  int32_t HoraDesde;
  int32_t HoraHasta;
  uint8_t DibujarLineas;
  uint8_t Borrador;
  uint8_t BitsColor;  // bit 0 colour on screen, bit 1 colour in print
  uint8_t AnadirListaAsig;
  uint8_t AnadirComentarios;
  uint8_t UnoPorHoja;
  uint8_t AjustarAltura;
  uint8_t AcumularGrupos;
  uint8_t RepetirEnCeldas;
  uint8_t OcultarColumnaHoras;
  uint8_t Pad670[2];
  int32_t SelMarco;
  int32_t IndicePapel;
  int32_t Orientacion;  // 0 portrait, 1 landscape
  float AnchoPapel;
  float AltoPapel;
  int32_t Columnas;
  float MargenSup;
  float MargenIzq;
  float MargenInf;
  float MargenDer;
  uint8_t Reservado[80];
  int32_t TablaEntidades;
  int32_t SelEntidad;
  int32_t SelDia;
  int32_t SelPosicion;
  int32_t SelSesion;
  uint32_t Fuentes[NumRanurasFuente];
};

// A font as the settings files store it.
struct TDatosFuente {
  int32_t Color;  // with a model's fonts, 0 and an empty name: no font stored
  char Nombre[52];
  int32_t Tamano;
  uint8_t Estilo;
  uint8_t Libre[3];
};

#pragma pack(pop)

static_assert(sizeof(TRectangulo) == 16);
static_assert(sizeof(TModeloCelda) == 956);
static_assert(offsetof(TModeloCelda, CodigosCelda) == 20);
static_assert(offsetof(TModeloCelda, CodigosPagina) == 70);
static_assert(offsetof(TModeloCelda, RectCelda) == 172);
static_assert(offsetof(TModeloCelda, RectPagina) == 332);
static_assert(offsetof(TModeloCelda, HoraDesde) == 652);
static_assert(offsetof(TModeloCelda, HoraHasta) == 656);
static_assert(offsetof(TModeloCelda, DibujarLineas) == 660);
static_assert(offsetof(TModeloCelda, OcultarColumnaHoras) == 669);
static_assert(offsetof(TModeloCelda, SelMarco) == 672);
static_assert(offsetof(TModeloCelda, IndicePapel) == 676);
static_assert(offsetof(TModeloCelda, Orientacion) == 680);
static_assert(offsetof(TModeloCelda, AnchoPapel) == 684);
static_assert(offsetof(TModeloCelda, AltoPapel) == 688);
static_assert(offsetof(TModeloCelda, Columnas) == 692);
static_assert(offsetof(TModeloCelda, MargenSup) == 696);
static_assert(offsetof(TModeloCelda, MargenIzq) == 700);
static_assert(offsetof(TModeloCelda, MargenInf) == 704);
static_assert(offsetof(TModeloCelda, MargenDer) == 708);
static_assert(offsetof(TModeloCelda, Reservado) == 712);
static_assert(offsetof(TModeloCelda, TablaEntidades) == 792);
static_assert(offsetof(TModeloCelda, SelEntidad) == 796);
static_assert(offsetof(TModeloCelda, SelSesion) == 808);
static_assert(offsetof(TModeloCelda, Fuentes) == 812);
static_assert(sizeof(TDatosFuente) == 64);
static_assert(offsetof(TDatosFuente, Nombre) == 4);
static_assert(offsetof(TDatosFuente, Tamano) == 56);
static_assert(offsetof(TDatosFuente, Estilo) == 60);

// Stored form of one model: the record image, then 34 font records in the
// slot order of OrdenFuentesArchivo.
inline constexpr std::size_t TamImagenModelo = sizeof(TModeloCelda);
inline constexpr std::size_t TamDatosFuente = sizeof(TDatosFuente);
inline constexpr int NumFuentesArchivo = 34;
inline constexpr std::size_t TamModeloArchivo =
    TamImagenModelo + NumFuentesArchivo * TamDatosFuente;  // 3132
extern const int OrdenFuentesArchivo[NumFuentesArchivo];

// The thirty models: block b (0 group, 1 groups, 2 teacher, 3 teachers,
// 4 classroom, 5 classrooms), model m at 5 * b + m.
extern TModeloCelda ModelosCelda[NumModelosCelda];
// Entry k - 1: the model number (0..4) chosen for kind k.
extern int32_t ModeloElegido[NumTiposHorario];

// Block of a timetable kind, -1 for any other value.
int BloqueTipo(int tipo);
// The model of kind 1..6 and number 0..4; null outside those ranges.
TModeloCelda* ModeloCelda(int tipo, int modelo);
// The model chosen for a kind (a chosen number out of range counts as 0).
TModeloCelda* ModeloEnUso(int tipo);
// Index in ModelosCelda of the i-th model of the settings file: the file
// goes model number by model number, six blocks each.
inline constexpr int ModeloDeArchivo(int i) { return 5 * (i % 6) + i / 6; }

// The 36 fonts of a model of ModelosCelda, indexed by slot; null for a
// record that is not one of the thirty.
TFuente* FuentesDe(const TModeloCelda& modelo);

// Defaults of a model: part 0 all, 1 the cell half, 2 the page half. A
// model outside ModelosCelda gets its fields but has no fonts to reset.
void ModeloCeldaPorDefecto(TModeloCelda& modelo, int parte);
// Resets the model of `tipo` (1..6) and number `modelo` (0..4) with
// ModeloCeldaPorDefecto and lays out its cell elements; out-of-range
// arguments do nothing.
void ModelosCeldaPorDefecto(int tipo, int modelo, int parte);
// Every chosen number 0 and the thirty models to their defaults.
void TodosLosModelosPorDefecto();

// A stored font record from a font and back. FuenteDeDatos answers false,
// leaving `fuente` alone, for a record that holds no font (colour 0 and no
// face name) or an impossible size.
void DatosDeFuente(const TFuente& fuente, TDatosFuente& datos);
bool FuenteDeDatos(const TDatosFuente& datos, TFuente& fuente);

// Appends the stored form of a model (TamModeloArchivo bytes).
void SalvarModeloCelda(const TModeloCelda& modelo, std::string& salida);
// Reads a model from the start of `datos`. False, the model untouched, when
// fewer than TamModeloArchivo bytes are there. Values out of their range
// are brought into it; the handles and selection fields keep their values.
bool LeerModeloCelda(TModeloCelda& modelo, std::string_view datos);

// Element codes of cell and page slots, numbered as the editors number them.
struct TElementoCelda {
  int Numero;
  const char* Codigo;
  const char* Boton;       // UTF-8
  const char* Muestra;     // UTF-8
};
struct TElementoPagina {
  int Numero;
  const char* Codigo;
  const char* Boton;  // UTF-8; empty for the elements only the defaults place
};
inline constexpr int NumElementosCelda = 21;
inline constexpr int NumElementosPagina = 15;
extern const TElementoCelda CodigoElementoCelda[NumElementosCelda];
extern const TElementoPagina CodigoElementoPagina[NumElementosPagina];
// Number of the element a code slot holds (letter case ignored); 0 for an
// empty slot ("." or nothing), an unknown code or a slot without its
// terminator inside its five bytes.
int NumeroElementoCelda(const char (&codigo)[TamCodigo]);
int NumeroElementoPagina(const char (&codigo)[TamCodigo]);
bool RanuraVacia(const char (&codigo)[TamCodigo]);
