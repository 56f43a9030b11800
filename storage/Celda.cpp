/*
 * Holds the thirty cell and page layouts with their fonts, gives them defaults, and converts each
 * to and from a fixed-size stored form. Records and fonts live in two parallel arrays, and
 * FuentesDe finds a model's fonts from the record's address, so a copy held elsewhere has none.
 * Defaults come in two stages: ModeloCeldaPorDefecto sets the general values, then
 * ModelosCeldaPorDefecto puts the row of the kind and model number over them. Saving clears the
 * fields that only matter in memory; reading keeps those of the target and brings the rest into
 * range before the target changes.
 */
#include "storage/Celda.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "model/Globales.h"
#include "platform/text/Texto.h"

static_assert(std::endian::native == std::endian::little,
              "the stored images are little-endian byte copies");

// These start as zeros, which is no usable layout (0 lines per cell, where Sanear asks for at
// least 1), so the defaults or a stored model must be put in before use.
TModeloCelda ModelosCelda[NumModelosCelda] = {};
int32_t ModeloElegido[NumTiposHorario] = {};

// Part of the stored format: font records carry no slot number, so their place here is all that
// identifies them. The four general slots 32 to 35 come first, then 0 to 9 and 11 to 30, which
// makes 34 without the unused 10 and 31. Changing the order would give the fonts of existing files
// to other elements.
const int OrdenFuentesArchivo[NumFuentesArchivo] = {32, 33, 34, 35, 0,  1,  2,  3,  4,
                                                    5,  6,  7,  8,  9,  11, 12, 13, 14,
                                                    15, 16, 17, 18, 19, 20, 21, 22, 23,
                                                    24, 25, 26, 27, 28, 29, 30};

// A code may have at most four characters, because a slot has five bytes and the terminator must
// fit. The codes are what stored models hold, so renaming one makes slots already saved with it
// read as unknown (0).
const TElementoCelda CodigoElementoCelda[NumElementosCelda] = {
    {1, "Pref", "Preferencias", "PREF"},
    {2, "As4", "Asignatura (Abrev)", "ASIG"},
    {3, "As8", "Asignatura (Abrev. larga)", "ASIGNAT"},
    {4, "As40", "Asignatura (nombre)", "ASIGNATURA"},
    {5, "Pr4", "Profesor (Abrev)", "PROF"},
    {6, "Pr40", "Profesor (Nombre)", "NOMBRE PROFESOR"},
    {7, "Dep", "Departamento", "DEPARTAMENTO"},
    {8, "Gr", "Grupo (Nombre interno)", "GRUPO"},
    {9, "Tur", "Turno", "TUR"},
    {10, "Niv", "Nivel", "NIV"},
    {11, "Cur", "Curso", "CUR"},
    {12, "Gru", "Grupo", "GRU"},
    {13, "Au4", "Aula (Abrev)", "AULA"},
    {14, "Au40", "Aula (Nombre)", "NOMBRE AULA"},
    {15, "Edif", "Edificio", "EDIFICIO"},
    {16, "Con", "Conexión", "CONEXION"},
    {17, "Hora", "Hora de inicio", "HORA DE INICIO"},
    {18, "Dura", "Duración de la sesión", "DURACION DE LA SESION"},
    {19, "NAI", "Número de alumnos", "NUMERO DE ALUMNOS"},
    {20, "DG", "Descripción del grupo", "DESCRIPCIÓN DEL GRUPO"},
    {21, "HorD", "Hora", "HORA"},
};

const TElementoPagina CodigoElementoPagina[NumElementosPagina] = {
    {1, "ZQV", ""},           {2, "Cen", ""},
    {3, "Tit", "Título"},     {4, "Pag", "Página"},
    {5, "Num", "Número"},     {6, "Abr", "Abreviatura"},
    {7, "Nom", "Nombre"},     {8, "TNCG", "Tur/Niv/Cur/Gru"},
    {9, "Dep", "Departamento"}, {10, "Tut", "Tutor"},
    {11, "Log1", "Logo1"},    {12, "Log2", "Logo2"},
    {13, "Log3", "Logo3"},    {14, "Log4", "Logo4"},
    {15, "Fech", "Fecha"},
};

namespace {

// The fonts of the thirty models, beside the records.
TFuente FuentesModelos[NumModelosCelda][NumRanurasFuente];

// std::less orders even pointers that belong to different arrays, which the plain `<` does not
// promise. The subtraction is valid only once the address is known to lie inside ModelosCelda.
int IndiceModelo(const TModeloCelda& m) {
  const TModeloCelda* p = &m;
  if (std::less<const TModeloCelda*>()(p, ModelosCelda) ||
      !std::less<const TModeloCelda*>()(p, ModelosCelda + NumModelosCelda))
    return -1;
  return static_cast<int>(p - ModelosCelda);
}

// All five bytes are cleared first, so that "." written over "As40" leaves none of the old letters
// in the record image that goes to disk.
void PonerCodigo(char (&ranura)[TamCodigo], const char* codigo) {
  std::memset(ranura, 0, TamCodigo);
  plat::CopiarCampo(ranura, codigo);
}

void Ranura(TModeloCelda& m, int i, const char* codigo, TRectangulo r) {
  PonerCodigo(m.CodigosCelda[i], codigo);
  m.RectCelda[i] = r;
}

void RanuraPagina(TModeloCelda& m, int j, const char* codigo, TRectangulo r) {
  PonerCodigo(m.CodigosPagina[j], codigo);
  m.RectPagina[j] = r;
}

// Does nothing for a record outside ModelosCelda, which has no fonts.
void FuentesAPlantilla(TModeloCelda& m, std::initializer_list<int> ranuras) {
  TFuente* f = FuentesDe(m);
  if (!f) return;
  for (int r : ranuras) f[r] = FuentePlantilla();
}

// One row of the cell-element tables: four slots, the band width, and the
// line height and orientation when the row sets them.
struct TFilaCelda {
  // "." marks an empty slot, and its rectangle is then R0.
  const char* Codigo[4];
  TRectangulo Rect[4];
  int32_t Ancho;
  int32_t Alto;         // 24 unless the row says otherwise
  int32_t Orientacion;  // -1: left as it was
};

// Left, top, right, bottom. RA, RB and RC are columns 40 wide with gaps of 4. The band width of a
// row is its rightmost edge plus 4: RB ends at 88, giving 92; RC at 132, giving 136; RP at 112,
// giving 116; RL at 164, giving 168. Lines of one text row end at 20 and are 24 high; a second row
// ends at 38 and makes them 40. A changed rectangle needs its width or height changed with it.
constexpr TRectangulo R0{0, 0, 0, 0};
constexpr TRectangulo RA{4, 4, 44, 20};
constexpr TRectangulo RB{48, 4, 88, 20};
constexpr TRectangulo RC{92, 4, 132, 20};
constexpr TRectangulo RP{92, 4, 112, 20};
constexpr TRectangulo RL{4, 4, 164, 20};

// Per kind, by model number.
const TFilaCelda FilasGrupo[ModelosPorTipo] = {
    {{"As4", "Pr4", ".", "."}, {RA, RB, R0, R0}, 92, 24, -1},
    {{"As4", "Pr4", ".", "Au4"}, {RA, RB, R0, RC}, 136, 24, -1},
    {{"As4", "Pr4", ".", "Pref"}, {RA, RB, R0, RP}, 116, 24, -1},
    {{"As40", ".", ".", "Au4"}, {RL, R0, R0, {4, 22, 44, 38}}, 168, 40, 1},
    {{"As40", ".", ".", "."}, {{4, 4, 132, 20}, R0, R0, R0}, 136, 24, 1},
};

// The slot an element sits in also selects its font (slots 0 to 9), so the gaps left by "." are
// part of the layout and cannot be closed up.
const TFilaCelda FilasProf[ModelosPorTipo] = {
    {{"As4", ".", "Gr", "."}, {RA, R0, RB, R0}, 92, 24, -1},
    {{"As4", ".", "Gr", "Au4"}, {RA, R0, RB, RC}, 136, 24, -1},
    {{"As4", ".", "Gr", "Pref"}, {RA, R0, RB, RP}, 116, 24, -1},
    {{"As40", ".", "Gr", "Au4"}, {RL, R0, {4, 22, 44, 38}, {48, 22, 88, 38}}, 168, 40, 1},
    {{"As4", ".", "Gr", "."}, {{4, 4, 84, 20}, R0, {88, 4, 168, 20}, R0}, 172, 24, -1},
};

const TFilaCelda FilasAula[ModelosPorTipo] = {
    {{"As4", "Pr4", ".", "."}, {RA, RB, R0, R0}, 92, 24, -1},
    {{"As4", "Pr4", "Gr", "."}, {RA, RB, RC, R0}, 136, 24, -1},
    {{"As4", "Pr4", ".", "Pref"}, {RA, RB, R0, RP}, 116, 24, -1},
    {{"As40", ".", ".", "Pr40"}, {RL, R0, R0, {4, 22, 164, 38}}, 168, 40, 1},
    {{"Pr40", ".", ".", "."}, {RL, R0, R0, R0}, 168, 24, 1},
};

template <class T>
T Acotar(T v, T min, T max) {
  return std::clamp(v, min, max);
}

// The finite test has to come first: std::clamp hands a NaN back unchanged, since every comparison
// with it is false.
float MedidaSana(float v, float porDefecto, float min, float max) {
  if (!std::isfinite(v)) return porDefecto;
  return std::clamp(v, min, max);
}

// Any non-zero byte counts as set and becomes 1.
uint8_t Bandera(uint8_t b) { return b ? 1 : 0; }

// Brings every value of a model read from a file into its range.
void Sanear(TModeloCelda& m) {
  m.LineasCelda = Acotar(m.LineasCelda, 1, LineasCeldaMax);
  m.AltoLinea = Acotar(m.AltoLinea, 0, 10000);
  m.AnchoLinea = Acotar(m.AnchoLinea, 0, 10000);
  m.AltoCabecera = Acotar(m.AltoCabecera, 0, 10000);
  m.AnchoCabecera = Acotar(m.AnchoCabecera, 0, 10000);
  // A code with no zero among its five bytes has no end, so the slot is emptied instead of being
  // cut to four letters.
  for (auto& c : m.CodigosCelda)
    if (!std::memchr(c, 0, TamCodigo)) PonerCodigo(c, ".");
  for (auto& c : m.CodigosPagina)
    if (!std::memchr(c, 0, TamCodigo)) PonerCodigo(c, ".");
  auto acotarRect = [](TRectangulo& r) {
    // With both edges within 10000 of zero, a width or height is at most 20000 and cannot
    // overflow.
    for (int32_t* v : {&r.Izquierda, &r.Arriba, &r.Derecha, &r.Abajo})
      *v = Acotar(*v, -10000, 10000);
  };
  for (auto& r : m.RectCelda) acotarRect(r);
  for (auto& r : m.RectPagina) acotarRect(r);
  m.HoraDesde = Acotar(m.HoraDesde, 1, 20);
  m.HoraHasta = Acotar(m.HoraHasta, 1, 20);
  for (uint8_t* b : {&m.DibujarLineas, &m.Borrador, &m.AnadirListaAsig, &m.AnadirComentarios,
                     &m.UnoPorHoja, &m.AjustarAltura, &m.AcumularGrupos, &m.RepetirEnCeldas,
                     &m.OcultarColumnaHoras})
    *b = Bandera(*b);
  // Only the screen and print bits have a meaning; a stored 7 becomes 3.
  m.BitsColor &= 3;
  // An index picks an entry, so the nearest valid number would be a different paper; a value out
  // of range becomes -1 instead of being clamped. Orientation below likewise falls back to 0.
  if (m.IndicePapel < -1 || m.IndicePapel > 42) m.IndicePapel = -1;
  if (m.Orientacion != 0 && m.Orientacion != 1) m.Orientacion = 0;
  // A width or height that is not a finite number gets the same size as the page defaults; a
  // finite one is only clamped.
  m.AnchoPapel = MedidaSana(m.AnchoPapel, 210.0f, 1.0f, 10000.0f);
  m.AltoPapel = MedidaSana(m.AltoPapel, 297.0f, 1.0f, 10000.0f);
  m.Columnas = Acotar(m.Columnas, 1, 100);
  for (float* v : {&m.MargenSup, &m.MargenIzq, &m.MargenInf, &m.MargenDer})
    *v = MedidaSana(*v, 10.0f, 0.0f, 10000.0f);
}

}  // namespace

TFuente FuentePorDefecto() { return TFuente{"MS Sans Serif", 8, 0, ColorTextoVentana}; }

TFuente FuentePlantilla() { return TFuente{"Arial", 10, 0, ColorTextoVentana}; }

// Blocks do not follow the numbering of the kinds: kind 1 (teacher) is block 2 and kind 2 (group)
// is block 0. Indexing ModelosCelda by kind would reach another kind's models.
int BloqueTipo(int tipo) {
  switch (tipo) {
    case HORARIO_GRUPO: return 0;
    case HORARIO_GRUPOS: return 1;
    case HORARIO_PROF: return 2;
    case HORARIO_PROFES: return 3;
    case HORARIO_AULA: return 4;
    case HORARIO_AULAS: return 5;
    default: return -1;
  }
}

TModeloCelda* ModeloCelda(int tipo, int modelo) {
  const int b = BloqueTipo(tipo);
  if (b < 0 || modelo < 0 || modelo >= ModelosPorTipo) return nullptr;
  // For a classroom (block 4) and model 3 this is entry 5 * 4 + 3 = 23.
  return &ModelosCelda[ModelosPorTipo * b + modelo];
}

TModeloCelda* ModeloEnUso(int tipo) {
  // Checked before the array is read, as `tipo - 1` is only a valid index for kinds 1 to 6.
  if (BloqueTipo(tipo) < 0) return nullptr;
  const int32_t m = ModeloElegido[tipo - 1];
  return ModeloCelda(tipo, m >= 0 && m < ModelosPorTipo ? m : 0);
}

// The fonts come back writable even for a const model, because they are not part of the record.
TFuente* FuentesDe(const TModeloCelda& modelo) {
  const int i = IndiceModelo(modelo);
  return i < 0 ? nullptr : FuentesModelos[i];
}

void ModeloCeldaPorDefecto(TModeloCelda& m, int parte) {
  if (parte == 0 || parte == 1) {
    m.LineasCelda = 2;
    // Every slot is emptied before the first three get their codes, so nothing of an earlier
    // layout survives. Those three keep an empty rectangle here; ModelosCeldaPorDefecto supplies
    // real ones.
    for (int i = 0; i < RanurasCelda; ++i) Ranura(m, i, ".", R0);
    PonerCodigo(m.CodigosCelda[0], "As4");
    PonerCodigo(m.CodigosCelda[1], "Pr4");
    PonerCodigo(m.CodigosCelda[2], "Gr");
    m.SelSesion = -11;
    m.SelDia = 0;
    m.SelPosicion = 0;
    m.SelMarco = 0;
    m.DibujarLineas = 1;
    m.Borrador = 0;
    m.BitsColor = 1;
    m.AnadirListaAsig = m.AnadirComentarios = m.UnoPorHoja = m.AjustarAltura = 0;
    m.AcumularGrupos = m.RepetirEnCeldas = m.OcultarColumnaHoras = 0;
    m.HoraDesde = 1;
    m.HoraHasta = NumHoras;
    m.AltoLinea = 24;
    m.AnchoLinea = 92;
    // The cell half owns the fonts of the cell elements and of the other texts; those of row 0,
    // column 0, the listings and the page elements are reset with the page half.
    FuentesAPlantilla(m, {FUENTE_OTROS, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  }
  if (parte == 0 || parte == 2) {
    for (int j = 0; j < RanurasPagina; ++j) RanuraPagina(m, j, ".", R0);
    RanuraPagina(m, 0, "ZQV", {70, 0, 170, 18});
    RanuraPagina(m, 1, "Cen", {190, 0, 490, 18});
    RanuraPagina(m, 2, "Tit", {70, 20, 220, 38});
    RanuraPagina(m, 3, "Pag", {270, 20, 350, 38});
    RanuraPagina(m, 11, "Fech", {360, 20, 500, 38});
    RanuraPagina(m, 10, "Log1", {0, 0, 65, 75});
    m.AltoCabecera = 40;
    // The kind is worked out from the record's place: entry 23 gives block 4. A record outside the
    // array gets -1 and keeps the plain heading.
    const int i = IndiceModelo(m);
    const int bloque = i < 0 ? -1 : i / ModelosPorTipo;
    // Blocks 0, 2 and 4 show a single group, teacher or classroom, so their heading gains that
    // entity's details.
    if (bloque == 0 || bloque == 2 || bloque == 4) {
      RanuraPagina(m, 4, "Num", {70, 40, 120, 58});
      RanuraPagina(m, 5, "Abr", {130, 40, 190, 58});
      if (bloque == 2 || bloque == 4) RanuraPagina(m, 6, "Nom", {270, 40, 570, 58});
      if (bloque == 0) RanuraPagina(m, 7, "TNCG", {270, 40, 440, 58});
      if (bloque == 2) RanuraPagina(m, 8, "Dep", {70, 60, 270, 78});
      if (bloque == 0) RanuraPagina(m, 9, "Tut", {70, 60, 270, 78});
      // The heading ends 2 below its last row of text: a classroom has two entity fields ending at
      // 58, hence 60, while groups and teachers have a further row ending at 78, hence 80. The
      // plural kinds stop at 38 and keep 40.
      m.AltoCabecera = bloque == 4 ? 60 : 80;
    }
    m.AnchoCabecera = 700;
    m.IndicePapel = 7;
    m.AnchoPapel = 210.0f;
    m.AltoPapel = 297.0f;
    m.Columnas = 1;
    m.MargenSup = m.MargenIzq = m.MargenInf = m.MargenDer = 10.0f;
    FuentesAPlantilla(m, {FUENTE_FILA0, FUENTE_COLUMNA0, FUENTE_LISTADOS});
    TFuente* f = FuentesDe(m);
    if (f)
      for (int j = 0; j < RanurasPagina; ++j) f[FuentePagina(j)] = FuentePlantilla();
  }
}

void ModelosCeldaPorDefecto(int tipo, int modelo, int parte) {
  TModeloCelda* m = ModeloCelda(tipo, modelo);
  if (!m) return;
  // Must run before the row is applied, since it sets its own cell codes and line size, which the
  // row then replaces.
  ModeloCeldaPorDefecto(*m, parte);
  const TFilaCelda* filas = nullptr;
  switch (tipo) {
    case HORARIO_PROF:
    case HORARIO_PROFES:
      m->TablaEntidades = TABLA_PROFES;
      filas = FilasProf;
      break;
    case HORARIO_GRUPO:
    case HORARIO_GRUPOS:
      m->TablaEntidades = TABLA_GRUPOS;
      filas = FilasGrupo;
      break;
    // Only the two classroom kinds arrive here, because ModeloCelda has already answered null for
    // a kind outside 1 to 6.
    default:
      m->TablaEntidades = TABLA_AULAS;
      filas = FilasAula;
      break;
  }
  const TFilaCelda& fila = filas[modelo];
  // A row describes four slots; slots 4 to 9 are emptied. This happens whatever `parte` is, so
  // resetting only the page half lays out the cell elements again too.
  for (int i = 0; i < RanurasCelda; ++i)
    Ranura(*m, i, i < 4 ? fila.Codigo[i] : ".", i < 4 ? fila.Rect[i] : R0);
  m->AnchoLinea = fila.Ancho;
  m->AltoLinea = fila.Alto;
  // ModeloCeldaPorDefecto does not set the orientation, so with -1 the model keeps the one it had.
  if (fila.Orientacion >= 0) m->Orientacion = fila.Orientacion;
}

void TodosLosModelosPorDefecto() {
  for (int32_t& e : ModeloElegido) e = 0;
  for (int m = 0; m < ModelosPorTipo; ++m)
    for (int tipo = 1; tipo <= NumTiposHorario; ++tipo) ModelosCeldaPorDefecto(tipo, m, 0);
}

void DatosDeFuente(const TFuente& fuente, TDatosFuente& datos) {
  // Clears the spare bytes and the tail of the name as well, so equal fonts give equal records.
  std::memset(&datos, 0, sizeof datos);
  datos.Color = fuente.Color;
  // A face is always written, so that a black font (colour 0) still reads
  // back as a font.
  std::string nombre = plat::Utf8AWin1252(fuente.Nombre);
  if (nombre.empty()) nombre = plat::Utf8AWin1252(FuentePorDefecto().Nombre);
  plat::CopiarCampo(datos.Nombre, nombre);
  datos.Tamano = fuente.Tamano;
  datos.Estilo = fuente.Estilo & ESTILOS_FUENTE;
}

bool FuenteDeDatos(const TDatosFuente& datos, TFuente& fuente) {
  // At most 51 characters, whether or not the terminator is there.
  std::string_view nombre = plat::TextoCampo(datos.Nombre, sizeof datos.Nombre - 1);
  // Both conditions are needed: colour 0 with a name is a black font, not a missing one.
  if (datos.Color == 0 && nombre.empty()) return false;
  // The last test before the first write, which is what leaves `fuente` alone when the answer is
  // false.
  if (datos.Tamano < TamanoFuenteMin || datos.Tamano > TamanoFuenteMax) return false;
  fuente.Color = datos.Color;
  // A record with a colour but no name is accepted and keeps the face the caller had in `fuente`.
  if (!nombre.empty()) fuente.Nombre = plat::Win1252AUtf8(nombre);
  fuente.Tamano = datos.Tamano;
  fuente.Estilo = datos.Estilo & ESTILOS_FUENTE;
  return true;
}

void SalvarModeloCelda(const TModeloCelda& modelo, std::string& salida) {
  // Works on a copy, so clearing the fields below does not disturb the selection of the live
  // model.
  TModeloCelda imagen = modelo;
  // Handles and the grid's scratch mean nothing on disk.
  imagen.TablaEntidades = 0;
  imagen.SelMarco = imagen.SelEntidad = imagen.SelDia = imagen.SelPosicion = imagen.SelSesion = 0;
  std::memset(imagen.Fuentes, 0, sizeof imagen.Fuentes);
  salida.append(reinterpret_cast<const char*>(&imagen), sizeof imagen);
  const TFuente* fuentes = FuentesDe(modelo);
  for (int ranura : OrdenFuentesArchivo) {
    TDatosFuente d;
    // A model without fonts writes the template 34 times, so the length is the same for all: 956 +
    // 34 * 64 = 3132 bytes.
    DatosDeFuente(fuentes ? fuentes[ranura] : FuentePlantilla(), d);
    salida.append(reinterpret_cast<const char*>(&d), sizeof d);
  }
}

bool LeerModeloCelda(TModeloCelda& modelo, std::string_view datos) {
  // The full length is asked for up front, so the fixed-size copies below cannot run past the
  // data.
  if (datos.size() < TamModeloArchivo) return false;
  TModeloCelda leido;
  std::memcpy(&leido, datos.data(), sizeof leido);
  // The stored words for these fields are ignored; the target's own values are put back over them.
  leido.TablaEntidades = modelo.TablaEntidades;
  leido.SelMarco = modelo.SelMarco;
  leido.SelEntidad = modelo.SelEntidad;
  leido.SelDia = modelo.SelDia;
  leido.SelPosicion = modelo.SelPosicion;
  leido.SelSesion = modelo.SelSesion;
  std::memcpy(leido.Fuentes, modelo.Fuentes, sizeof leido.Fuentes);
  Sanear(leido);
  // Assigned only after Sanear, so the model never holds a value out of range.
  modelo = leido;

  TFuente* fuentes = FuentesDe(modelo);
  // A record outside the array takes the layout and skips the stored fonts; the reading still
  // counts as done.
  if (!fuentes) return true;
  const char* p = datos.data() + TamImagenModelo;
  for (int ranura : OrdenFuentesArchivo) {
    TDatosFuente d;
    std::memcpy(&d, p, sizeof d);
    p += sizeof d;
    // Set first because FuenteDeDatos may refuse the record or leave out the face; its answer can
    // then be ignored.
    fuentes[ranura] = FuentePorDefecto();
    FuenteDeDatos(d, fuentes[ranura]);
  }
  return true;
}

bool RanuraVacia(const char (&codigo)[TamCodigo]) {
  const std::string_view c = plat::TextoCampo(codigo);
  // A slot with no terminator counts as empty, so unfinished text is never compared with the
  // codes.
  return !std::memchr(codigo, 0, TamCodigo) || c.empty() || c == ".";
}

namespace {
template <class Tabla, std::size_t N>
int Numero(const char (&codigo)[TamCodigo], const Tabla (&tabla)[N]) {
  if (RanuraVacia(codigo)) return 0;
  const std::string_view c = plat::TextoCampo(codigo);
  // Both element tables share this search, which relies only on their `Codigo` and `Numero`
  // fields.
  for (const Tabla& e : tabla)
    if (plat::CompararSinMayusculas(c, e.Codigo) == 0) return e.Numero;
  return 0;
}
}  // namespace

int NumeroElementoCelda(const char (&codigo)[TamCodigo]) {
  return Numero(codigo, CodigoElementoCelda);
}

int NumeroElementoPagina(const char (&codigo)[TamCodigo]) {
  return Numero(codigo, CodigoElementoPagina);
}
