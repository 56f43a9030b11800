#include <algorithm>
#include <iterator>
#include <memory>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "exchange/Fundir.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/AjusteSemana.h"
#include "storage/CabeceraArchivo.h"
#include "storage/Configuracion.h"

namespace {

bool Blanco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

ResultadoArchivo Fallo(FalloArchivo f, std::string detalle = {}) {
  ResultadoArchivo r;
  r.fallo = f;
  r.detalle = std::move(detalle);
  return r;
}

ResultadoArchivo Danado(std::string detalle) {
  return Fallo(FalloArchivo::Danado, std::move(detalle));
}

template <class T>
T Registro(const TArchivoFundir& a, std::size_t o) {
  T r;
  std::memcpy(&r, a.datos.data() + o, sizeof r);
  return r;
}

const int32_t* Cabecera(const TArchivoFundir& a) { return a.imagen.enteros; }

// A connection number a record may hold: 1..999, or none.
bool ConexionValida(int32_t n) { return (n >= 1 && n < MaxConexiones) || n == NINGUNO; }
bool EsConexion(int32_t n) { return n >= 1 && n < MaxConexiones; }

// The first hour of file `cual` as the shift uses it: beyond hour 21
// everything of the file is outside the merged day anyway, so the product
// with the half hours cannot overflow.
int32_t Comienzo(const TEstadoFundir& e, int cual) {
  const int32_t c = cual == 1 ? e.ComienzoHorario1 : e.ComienzoHorario2;
  return std::clamp<int32_t>(c, 1, MaxHoras + 1);
}

// A slot of a file of `horasArchivo` hours per day moved to the merged
// week: -1 when it falls outside.
int32_t Desplazar(int32_t s, int32_t horasArchivo, int32_t diasArchivo, int32_t comienzo) {
  const int32_t porDia = horasArchivo * 2;
  if (s < 0 || porDia <= 0 || s >= diasArchivo * porDia) return -1;
  const int32_t d = s / porDia;
  const int32_t p = s % porDia + (comienzo - 1) * 2;
  if (d >= NumDias || p >= PosicionesPorDia()) return -1;
  return d * PosicionesPorDia() + p;
}

// A 280-mark grid of the file laid out again in the merged week.
void MoverMarcas(char (&marcas)[PosicionesSemana], int32_t horasArchivo, int32_t diasArchivo,
                 int32_t comienzo, bool aula) {
  char nuevas[PosicionesSemana];
  std::memset(nuevas, '.', sizeof nuevas);
  const int32_t porDia = horasArchivo * 2;
  for (int32_t d = 0; d < diasArchivo; ++d)
    for (int32_t p = 0; p < porDia && d * porDia + p < PosicionesSemana; ++p) {
      const int32_t s = Desplazar(d * porDia + p, horasArchivo, diasArchivo, comienzo);
      const char m = marcas[d * porDia + p];
      if (s >= 0 && MarcaPermitidaValida(m, aula)) nuevas[s] = m;
    }
  std::memcpy(marcas, nuevas, sizeof nuevas);
}

// A preference code follows its file's hours: the first and last half hour
// of every item move by the shift (kept within the day's 40 positions).
void MoverCodigo(char (&codigo)[41], int32_t comienzo) {
  const int desplazamiento = (comienzo - 1) * 2;
  if (desplazamiento == 0) return;
  for (int i = 0; i < 10; ++i) {
    char* c = codigo + 4 * i;
    if (c[0] == '\0' || c[1] == '\0') continue;
    for (int k : {2, 3}) {
      const int v = std::min(c[k] + desplazamiento, '0' + PosicionesDia);
      c[k] = static_cast<char>(v);
    }
  }
}

std::string Campo(const char* campo, std::size_t ancho) {
  return std::string(plat::TextoCampo(campo, ancho));
}
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return Campo(campo, N);
}

// A reference of the file translated through a renumbering table: its
// sentinels stay, an id the file did not merge becomes none (it would
// otherwise name another record of the merged model).
int32_t Renumerar(int32_t id, const std::vector<int32_t>& inversa) {
  if (id >= INDETERMINADO || id < 0) return id < 0 ? NINGUNO : id;
  if (static_cast<std::size_t>(id) >= inversa.size() || inversa[id] < 0) return NINGUNO;
  return inversa[id];
}

// The inverse of column `cual` of a table: file id -> merged slot.
std::vector<int32_t> Inversa(const TMapaFundir& mapa, int cual, int32_t tamano) {
  std::vector<int32_t> r(static_cast<std::size_t>(std::max(tamano, 0)), -1);
  for (std::size_t slot = 0; slot < mapa.size(); ++slot) {
    const int32_t id = mapa[slot][cual - 1];
    if (id >= 0 && id < tamano && r[id] < 0) r[id] = static_cast<int32_t>(slot);
  }
  return r;
}

// What a file adds to an empty model, record by record as the loader takes
// them: names, entities and lines with a text and their own id, rows with a
// subject, concert types with a code.
struct Cuentas {
  int32_t nomAsig = 0, grupos = 0, profes = 0, aulas = 0, lineas = 0, asigProf = 0, depart = 0,
          conciertos = 0, sesiones = 0, textos = 0;
};

Cuentas CuentasDeCabecera(const TArchivoFundir& a) {
  const int32_t* v = Cabecera(a);
  Cuentas c;
  c.nomAsig = v[H_NOMASIG];
  c.grupos = v[H_GRUPOS];
  c.profes = v[H_PROFES];
  c.aulas = v[H_AULAS];
  c.lineas = v[H_LINEAS];
  c.asigProf = v[H_ASIGPROF];
  c.depart = v[H_DEPART];
  c.conciertos = v[H_CONCIERTOS];
  c.sesiones = v[H_ULTIMASESION] + 1;
  c.textos = v[H_TEXTOS];
  return c;
}

Cuentas CuentasTomadas(const TArchivoFundir& a) {
  const int32_t* v = Cabecera(a);
  Cuentas c;
  for (int32_t i = 0; i < v[H_NOMASIG]; ++i) {
    const auto r = Registro<TNomAsig>(a, a.imagen.nomAsig + i * sizeof(TNomAsig));
    c.nomAsig += r.Id == i && r.Abrev[0] != '\0';
  }
  const struct {
    std::size_t ofs;
    int32_t n;
    int32_t* cuenta;
  } entidades[] = {{a.imagen.grupos, v[H_GRUPOS], &c.grupos},
                   {a.imagen.profes, v[H_PROFES], &c.profes},
                   {a.imagen.aulas, v[H_AULAS], &c.aulas}};
  for (const auto& e : entidades)
    for (int32_t i = 0; i < e.n; ++i) {
      const auto r = Registro<TEntidad>(a, e.ofs + i * sizeof(TEntidad));
      *e.cuenta += r.Id == i && r.Abrev[0] != '\0';
    }
  for (int32_t i = 0; i < v[H_LINEAS]; ++i) {
    const auto r = Registro<TLineaAsig>(a, a.imagen.lineas + i * sizeof(TLineaAsig));
    c.lineas += r.Id == i && r.Asig[0] != '\0';
  }
  for (int32_t i = 0; i < v[H_ASIGPROF]; ++i)
    c.asigProf += Registro<TAsigProf>(a, a.imagen.asigProf + i * sizeof(TAsigProf)).Asig[0] != '\0';
  for (int32_t i = 0; i < v[H_DEPART]; ++i)
    c.depart +=
        Registro<TLineaDepart>(a, a.imagen.depart + i * sizeof(TLineaDepart)).Asig[0] != '\0';
  for (int32_t i = 0; i < v[H_CONCIERTOS]; ++i)
    c.conciertos +=
        Registro<TConcierto>(a, a.imagen.conciertos + i * sizeof(TConcierto)).CodConc[0] != '\0';
  c.sesiones = v[H_ULTIMASESION] + 1;
  c.textos = v[H_TEXTOS];
  return c;
}

// Whether `archivo` fits beside what the model holds (`enUso`).
bool Cabe(const Cuentas& enUso, const Cuentas& archivo) {
  return enUso.nomAsig + archivo.nomAsig <= MaxNomAsig &&
         enUso.lineas + archivo.lineas <= MaxLineas &&
         enUso.grupos + archivo.grupos <= MaxGrupos &&
         enUso.profes + archivo.profes <= MaxProfes && enUso.aulas + archivo.aulas <= MaxAulas &&
         enUso.asigProf + archivo.asigProf <= MaxAsigProf &&
         enUso.depart + archivo.depart <= MaxLineasDepart &&
         enUso.conciertos + archivo.conciertos <= MaxConciertos &&
         enUso.sesiones + archivo.sesiones <= MaxSesiones &&
         enUso.textos + archivo.textos <= MaxTextosLibres;
}

// The connection numbers the lines of a file carry.
std::set<int32_t> ConexionesDe(const TArchivoFundir& a) {
  std::set<int32_t> r;
  for (int32_t i = 0; i < Cabecera(a)[H_LINEAS]; ++i) {
    const auto l = Registro<TLineaAsig>(a, a.imagen.lineas + i * sizeof(TLineaAsig));
    if (l.Asig[0] == '\0') continue;
    for (int32_t n : {int32_t{l.NCon}, int32_t{l.NConFlex}})
      if (EsConexion(n)) r.insert(n);
  }
  return r;
}

// ---------------------------------------------------------------- the blocks

// Names (8): merged by exact abbreviation with the names in use before the block.
void FundirNomAsig(const TArchivoFundir& a, int cual, TEstadoFundir& e) {
  std::unordered_map<std::string, int32_t> existentes;
  for (int32_t j = NumNomAsig - 1; j >= 0; --j) existentes[Campo(NomAsig[j].Abrev)] = j;
  int32_t nuevas = 0;
  for (int32_t i = 0; i < Cabecera(a)[H_NOMASIG]; ++i) {
    auto r = Registro<TNomAsig>(a, a.imagen.nomAsig + i * sizeof(TNomAsig));
    TerminarTextosRegistro(r);
    if (r.Id != i || r.Abrev[0] == '\0') continue;
    if (const auto it = existentes.find(Campo(r.Abrev)); it != existentes.end()) {
      if (e.MapaNomAsig[it->second][cual - 1] < 0) e.MapaNomAsig[it->second][cual - 1] = i;
      continue;
    }
    const int32_t n = NumNomAsig + nuevas++;
    r.Id = n;
    NomAsig[n] = r;
    e.MapaNomAsig[n][cual - 1] = i;
  }
  NumNomAsig += nuevas;
}

// The marks of file 2's record `r` written into the merged record `m` at the
// positions of the merged day that only file 2 covers.
void TomarMarcasPropias(TEntidad& m, const TEntidad& r, const int32_t* v, const TEstadoFundir& e,
                        bool aula) {
  const int32_t comienzo = Comienzo(e, 2);
  const int64_t desde1 = (int64_t{e.ComienzoHorario1} - 1) * 2;
  const int64_t hasta1 = desde1 + int64_t{e.HorasHorario1} * 2;
  const int32_t porDia = v[H_HORAS] * 2;
  for (int32_t d = 0; d < v[H_DIAS]; ++d)
    for (int32_t p = 0; p < porDia && d * porDia + p < PosicionesSemana; ++p) {
      const int32_t s = Desplazar(d * porDia + p, v[H_HORAS], v[H_DIAS], comienzo);
      if (s < 0) continue;
      const int32_t q = s % PosicionesPorDia();
      const char x = r.Marcas[d * porDia + p];
      if ((q < desde1 || q >= hasta1) && MarcaPermitidaValida(x, aula)) m.Marcas[s] = x;
    }
}

// Groups, teachers, classrooms (9).
void FundirEntidades(const TArchivoFundir& a, int cual, TEstadoFundir& e, TEntidad* arr,
                     int32_t& num, TMapaFundir& mapa, std::size_t ofs, int32_t cuenta) {
  const int32_t* v = Cabecera(a);
  const int32_t comienzo = Comienzo(e, cual);
  std::unordered_map<std::string, int32_t> existentes;
  for (int32_t j = num - 1; j >= 0; --j)
    if (arr[j].Id != NINGUNO) existentes[Campo(arr[j].Abrev)] = j;
  int32_t nuevas = 0;
  for (int32_t i = 0; i < cuenta; ++i) {
    auto r = Registro<TEntidad>(a, ofs + i * sizeof(TEntidad));
    TerminarTextosRegistro(r, arr == Grupos);
    if (r.Id != i || r.Abrev[0] == '\0') continue;
    if (const auto it = existentes.find(Campo(r.Abrev)); it != existentes.end()) {
      if (mapa[it->second][cual - 1] < 0) mapa[it->second][cual - 1] = i;
      // The record stays the first file's, but in the second file's own
      // hours its marks are the ones that file was made with (a classroom
      // holding two groups there, a teacher's prohibited hours).
      if (cual == 2) TomarMarcasPropias(arr[it->second], r, v, e, arr == Aulas);
      continue;
    }
    const int32_t n = num + nuevas++;
    r.Id = n;
    r.N = n + 1;
    r.PtrOcupacion = arr[n].PtrOcupacion;  // the grid belongs to the slot
    MoverMarcas(r.Marcas, v[H_HORAS], v[H_DIAS], comienzo, arr == Aulas);
    MoverCodigo(r.CodPref, comienzo);
    arr[n] = r;
    mapa[n][cual - 1] = i;
  }
  num += nuevas;
}

// Connection number `c` of a line of file `cual` in the merged numbering.
int32_t NumeroConexion(int32_t c, int cual, TEstadoFundir& e) {
  if (!EsConexion(c)) return c;
  auto& m = e.MapaConexiones;
  if (cual == 1) {
    m[c][0] = c;
    return c;
  }
  if (m[c][1] >= 0) return m[c][1];
  // Taken by the first file (or by a number already given): the lowest free one.
  for (int32_t k = 1; k < MaxConexiones; ++k)
    if (m[k][0] < 0) {
      m[k][0] = k;
      m[c][1] = k;
      ++e.ConexionesRenumeradas;
      return k;
    }
  return NINGUNO;  // cannot happen: the capacity was checked
}

// Subject lines (11) and the options they switch on (12). `plegadas` gets,
// per line of the file, whether it was held once with a line merged before.
void FundirLineas(const TArchivoFundir& a, int cual, TEstadoFundir& e,
                  std::vector<uint8_t>& plegadas) {
  const int32_t* v = Cabecera(a);
  const int32_t comienzo = Comienzo(e, cual);
  const bool solape = e.HorariosLeidos == 2 &&
                      int64_t{e.ComienzoHorario1} + e.HorasHorario1 > e.ComienzoHorario2;
  using Clave = std::tuple<int32_t, int32_t, int32_t, int32_t>;
  std::map<Clave, int32_t> existentes;
  for (int32_t j = NumLineas - 1; j >= 0; --j) {
    const TLineaAsig& l = LineasAsig[j];
    if (l.Asig[0] != '\0') existentes[{l.IdAsig, l.IdGrupo, l.IdProf, l.IdAula}] = j;
  }
  // A number of file 2 that file 1 does not use keeps it and is reserved
  // first, so that no renumbered connection can take it.
  if (cual == 2)
    for (int32_t c : ConexionesDe(a))
      if (e.MapaConexiones[c][0] < 0) e.MapaConexiones[c][0] = e.MapaConexiones[c][1] = c;

  plegadas.assign(static_cast<std::size_t>(v[H_LINEAS]), 0);
  int32_t nuevas = 0;
  for (int32_t i = 0; i < v[H_LINEAS]; ++i) {
    auto r = Registro<TLineaAsig>(a, a.imagen.lineas + i * sizeof(TLineaAsig));
    TerminarTextosRegistro(r);
    if (r.Id != i || r.Asig[0] == '\0') continue;
    r.IdAsig = BuscarNomAsig(r.Asig, -1);
    r.IdGrupo = BuscarEntidad(Grupos, r.Grup, -1);
    r.IdProf = BuscarEntidad(Profes, r.Prof, -1);
    r.IdAula = BuscarEntidad(Aulas, r.Aula[0], -1);
    r.IdActiv = BuscarNomAsig(r.Activ, -1);
    if (solape) {
      const auto it = existentes.find({r.IdAsig, r.IdGrupo, r.IdProf, r.IdAula});
      if (it != existentes.end()) {
        // The same line: kept once, with the hours and the sessions it
        // already has (this file's sessions of it are the same lessons).
        if (e.MapaLineas[it->second][cual - 1] < 0) e.MapaLineas[it->second][cual - 1] = i;
        plegadas[i] = 1;
        continue;
      }
    }
    const int32_t n = NumLineas + nuevas++;
    r.Id = n;
    MoverMarcas(r.Marcas, v[H_HORAS], v[H_DIAS], comienzo, false);
    MoverCodigo(r.CodPref, comienzo);
    r.NCon = static_cast<int16_t>(NumeroConexion(r.NCon, cual, e));
    r.NConFlex = static_cast<int16_t>(NumeroConexion(r.NConFlex, cual, e));
    LineasAsig[n] = r;
    e.MapaLineas[n][cual - 1] = i;
  }
  NumLineas += nuevas;

  for (int32_t i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Asig[0] == '\0') continue;
    int aulas = 0;
    for (const auto& x : l.Aula) aulas += x[0] != '\0';
    if (aulas > 1) UsarAulasAlter = 1;
    if (BuscarEntidad(Aulas, l.Aula[0], -1) == INDETERMINADO) UsarAulaIndet = 1;
    if (l.IdProf == INDETERMINADO) UsarProfIndet = 1;
    if (l.NConFlex < INDETERMINADO) UsarConexFlex = 1;
  }
}

// Teacher assignments (14) and department rows (15): subject and teachers
// resolved by abbreviation; a row for a subject, level and course already
// held is dropped while the hours overlap. `inversa` gets file row -> row.
template <class T>
void FundirFilas(const TArchivoFundir& a, std::size_t ofs, int32_t cuenta, T* arr, int32_t& num,
                 bool solape, std::vector<int32_t>* inversa) {
  if (inversa) inversa->assign(static_cast<std::size_t>(cuenta), -1);
  const int32_t antes = num;
  int32_t nuevas = 0;
  for (int32_t i = 0; i < cuenta; ++i) {
    auto r = Registro<T>(a, ofs + i * sizeof(T));
    TerminarTextosRegistro(r);
    if (r.Asig[0] == '\0') continue;
    r.IdAsig = BuscarNomAsig(r.Asig, -1);
    for (int k = 0; k < 10; ++k)
      if (r.Prof[k][0] != '\0') r.IdProf[k] = BuscarEntidad(Profes, r.Prof[k], -1);
    int32_t igual = -1;
    if (solape)
      for (int32_t j = 0; j < num + nuevas && igual < 0; ++j)
        if (arr[j].IdAsig == r.IdAsig && Campo(arr[j].Nivel) == Campo(r.Nivel) &&
            Campo(arr[j].Curso) == Campo(r.Curso))
          igual = j;
    if (igual >= 0) {
      if (inversa) (*inversa)[i] = igual;
      continue;
    }
    const int32_t n = antes + nuevas++;
    arr[n] = r;
    if (inversa) (*inversa)[i] = n;
  }
  num += nuevas;
  for (int32_t j = 0; j < num; ++j) arr[j].Id = j;
}

void FundirConciertos(const TArchivoFundir& a) {
  for (int32_t i = 0; i < Cabecera(a)[H_CONCIERTOS]; ++i) {
    auto r = Registro<TConcierto>(a, a.imagen.conciertos + i * sizeof(TConcierto));
    TerminarTextosRegistro(r);
    if (r.CodConc[0] == '\0') continue;
    bool esta = false;
    for (int32_t j = 0; j < NumConciertos && !esta; ++j)
      esta = Campo(Conciertos[j].CodConc) == Campo(r.CodConc);
    if (esta || NumConciertos >= MaxConciertos) continue;
    r.Id = NumConciertos;
    Conciertos[NumConciertos++] = r;
  }
}

// Connections (17): the records follow the renumbering of file 2; every
// stored matrix is widened to the merged week with its cells' lines
// renumbered, and a run wider than the merged row is cut to it.
void FundirConexiones(const TArchivoFundir& a, int cual, const TEstadoFundir& e,
                      const std::vector<int32_t>& lineas) {
  const int32_t w = PosicionesPorDia() / (MediasHoras ? 1 : 2) * NumDias;
  std::size_t pos = a.imagen.matrices;
  for (int32_t n = 0; n < MaxConexiones; ++n) {
    const auto cx = Registro<TConexion>(a, a.imagen.conexiones + n * sizeof(TConexion));
    const bool conMatriz = cx.Filas > 0 && cx.Columnas > 0;
    const std::size_t corrida = conMatriz ? static_cast<std::size_t>(cx.Columnas) + 1 : 0;
    const std::size_t inicio = pos;
    if (conMatriz) pos += corrida * (cx.Filas + 1) * sizeof(TCeldaConexion);
    const int32_t destino =
        cual == 1 ? n : (n >= 1 && e.MapaConexiones[n][1] >= 0 ? e.MapaConexiones[n][1] : -1);
    if (destino < 0) continue;  // no line of file 2 carries it
    TConexion& m = Conexiones[destino];
    LiberarConexion(m);
    m.ColorFondo = cx.ColorFondo;
    m.EstiloFondo = cx.EstiloFondo;
    m.ColorFuente = cx.ColorFuente;
    m.Tipo = cx.Tipo;
    m.Filas = m.Columnas = 0;
    if (!conMatriz || w <= 0) continue;
    const std::size_t total = static_cast<std::size_t>(cx.Filas + 1) * w + 1;
    auto* celdas = static_cast<TCeldaConexion*>(std::malloc(total * sizeof(TCeldaConexion)));
    if (!celdas) continue;  // the names' resolution builds it again
    for (std::size_t k = 0; k < total; ++k) InicializarCeldaConexion(celdas[k]);
    const std::size_t tomadas = std::min<std::size_t>(corrida, static_cast<std::size_t>(w));
    for (int32_t f = 0; f <= cx.Filas; ++f)
      for (std::size_t k = 0; k < tomadas; ++k) {
        TCeldaConexion c = Registro<TCeldaConexion>(
            a, inicio + (f * corrida + k) * sizeof(TCeldaConexion));
        if (f < cx.Filas) c.Linea = Renumerar(c.Linea, lineas);
        celdas[static_cast<std::size_t>(f) * w + k] = c;
      }
    MatrizDe(m) = celdas;
    m.Filas = cx.Filas;
    m.Columnas = w;
  }
}

// Notes (18, 20): the first file's replace, the second's are appended, cut
// to the field.
void FundirNotas(char* notas, const TArchivoFundir& a, std::size_t ofs, int cual) {
  const std::string_view texto = plat::TextoCampo(a.datos.data() + ofs, TamNotas);
  std::string r = cual == 1 ? std::string() : std::string(plat::TextoCampo(notas, TamNotas));
  r += texto;
  if (r.size() > TamNotas - 1) r.resize(TamNotas - 1);
  std::memset(notas, 0, TamNotas);
  std::memcpy(notas, r.data(), r.size());
}

}  // namespace

// ---------------------------------------------------------------- wizard arithmetic

void TEstadoFundir::VaciarMapas() {
  const std::array<int32_t, 2> vacio{-1, -1};
  MapaNomAsig.assign(MaxNomAsig, vacio);
  MapaGrupos.assign(MaxGrupos, vacio);
  MapaProfes.assign(MaxProfes, vacio);
  MapaAulas.assign(MaxAulas, vacio);
  MapaLineas.assign(MaxLineas, vacio);
  MapaConexiones.assign(MaxConexiones, vacio);
  std::fill(std::begin(CortesFundidos), std::end(CortesFundidos), -1);
  SesionesLeidas = 0;
  ConexionesRenumeradas = 0;
  ColocadasEnArchivo.clear();
}

void CalcularHorarioCombinado(TEstadoFundir& e) {
  if (e.ComienzoHorario1 > 0) {
    e.ComienzoCombinado = e.ComienzoHorario1;
    e.FinCombinado = int64_t{e.ComienzoHorario1} + e.HorasHorario1;
  }
  if (e.ComienzoHorario2 > 0) {
    e.ComienzoCombinado = std::min(e.ComienzoCombinado, e.ComienzoHorario2);
    e.FinCombinado = std::max(e.FinCombinado, int64_t{e.ComienzoHorario2} + e.HorasHorario2);
  }
  if (e.ComienzoHorario1 > 0) --e.FinCombinado;
}

int32_t HorasFundidas(const TEstadoFundir& e) {
  return static_cast<int32_t>(std::clamp<int64_t>(e.FinCombinado, 1, MaxHoras));
}

void ComienzosPorDefecto(TEstadoFundir& e) {
  e.ComienzoHorario1 = e.HorasHorario1 > 0 ? 1 : 0;
  e.ComienzoHorario2 = e.HorasHorario2 > 0 ? e.HorasHorario1 + 1 : 0;
  e.ComienzoCombinado = e.ComienzoHorario1;
  e.FinCombinado = 0;
  CalcularHorarioCombinado(e);
}

bool HorasSolapadasFundir(const TEstadoFundir& e, int32_t& desde, int32_t& hasta) {
  if (e.HorariosLeidos < 2 || e.ComienzoHorario1 <= 0 || e.ComienzoHorario2 <= 0) return false;
  // 64-bit: a first hour is typed without limit.
  const int64_t d = std::max<int64_t>(e.ComienzoHorario1, e.ComienzoHorario2);
  const int64_t h = std::min({int64_t{e.ComienzoHorario1} + e.HorasHorario1 - 1,
                              int64_t{e.ComienzoHorario2} + e.HorasHorario2 - 1, int64_t{MaxHoras}});
  if (d > h) return false;
  desde = static_cast<int32_t>(d);
  hasta = static_cast<int32_t>(h);
  return true;
}

std::string TextoSolapeFundir(const TEstadoFundir& e) {
  int32_t desde = 0, hasta = 0;
  if (!HorasSolapadasFundir(e, desde, hasta)) return {};
  return plat::Formatear(
      // One literal: the language files take the whole text.
      Traducir("SSolapeFundir",
               "Los dos horarios ocupan las mismas horas del día (de la %s a la %s). Una línea que esté en los dos quedará una sola vez, con las horas y las sesiones del primero, y las sesiones que coincidan en un grupo, un profesor o un aula quedarán sin colocar. ¿Desea combinarlos así?"),
      {std::to_string(desde), std::to_string(hasta)});
}

std::string TextoFueraDelDiaFundir(const TEstadoFundir& e) {
  if (e.HorariosLeidos < 1 || e.FinCombinado <= MaxHoras) return {};
  return plat::Formatear(
      // One literal: the language files take the whole text.
      Traducir("SFueraDelDiaFundir",
               "Con esas horas de comienzo el horario combinado llegaría hasta la hora %s, pero un día tiene como mucho %s horas. Las sesiones que caigan después de la hora %s quedarán sin colocar y sus marcas de horas se perderán. ¿Desea combinarlos así?"),
      {std::to_string(e.FinCombinado), std::to_string(MaxHoras), std::to_string(MaxHoras)});
}

int LeeCabeceraHorario(std::string_view ruta, TEstadoFundir& e) {
  std::string datos;
  if (ruta.empty() || !plat::LeerArchivo(std::string(ruta), datos)) {
    AvisarFalloFundir(Fallo(FalloArchivo::NoAbre), ruta);
    return 0;
  }
  // The word, bounded by the header field, then the 30 integers.
  std::size_t p = 0;
  while (p < datos.size() && Blanco(datos[p])) ++p;
  const std::size_t inicio = p;
  while (p < datos.size() && !Blanco(datos[p])) ++p;
  const std::string_view palabra = std::string_view(datos).substr(inicio, p - inicio);
  bool valido = palabra.size() >= 9 && palabra.size() < sizeof CabeceraArchivo &&
                plat::CompararSinMayusculas(palabra.substr(0, 8), "TALVEX-V") == 0 &&
                palabra[8] > 'H';
  int32_t enteros[NumEnterosCabecera] = {};
  for (int k = 0; valido && k < NumEnterosCabecera; ++k) {
    while (p < datos.size() && Blanco(datos[p])) ++p;
    bool negativo = false;
    if (p < datos.size() && (datos[p] == '-' || datos[p] == '+')) negativo = datos[p++] == '-';
    const std::size_t cifras = p;
    int64_t x = 0;
    while (valido && p < datos.size() && datos[p] >= '0' && datos[p] <= '9') {
      x = x * 10 + (datos[p++] - '0');
      valido = x <= INT32_MAX;
    }
    valido = valido && p > cifras;
    enteros[k] = static_cast<int32_t>(negativo ? -x : x);
  }
  // Hours per day outside 1..20 are no timetable of ours either.
  valido = valido && enteros[H_HORAS] >= 1 && enteros[H_HORAS] <= MaxHoras;
  if (!valido) {
    AvisarFalloFundir(Fallo(FalloArchivo::Incompatible), ruta);
    return 0;
  }
  e.HorasLeidas = enteros[H_HORAS];
  return 1;
}

// ---------------------------------------------------------------- checking

ResultadoArchivo PrepararArchivoFundir(std::string_view ruta, int cual, TArchivoFundir& a) {
  a = TArchivoFundir{};
  a.ruta = std::string(ruta);
  if (ruta.empty() || !plat::LeerArchivo(a.ruta, a.datos)) return Fallo(FalloArchivo::NoAbre);
  ResultadoArchivo r = ComprobarImagenArchivoDatos(a.datos, a.imagen);
  // Only files of the current layouts are merged.
  if (r.fallo == FalloArchivo::VersionAntigua) return Fallo(FalloArchivo::Incompatible);
  if (!r) return r;
  if (a.imagen.version < 'T') return Fallo(FalloArchivo::Incompatible);
  const int32_t* v = Cabecera(a);
  // The first file must carry a solution. A last index of 0 is also a
  // file of one session: what counts is a session of a subject line.
  if (cual == 1) {
    bool conSesiones = false;
    for (int32_t i = 0; i <= v[H_ULTIMASESION] && !conSesiones; ++i)
      conSesiones = Registro<TSesion>(a, a.imagen.sesiones + i * sizeof(TSesion)).Linea <
                    INDETERMINADO;
    if (!conSesiones) return Fallo(FalloArchivo::Incompatible);
  }

  const auto conexionMala = [](const char* que, int32_t i) {
    return Danado(plat::Formatear(
        Traducir("SFundirConexion", "%s %s tiene un número de conexión fuera de 1 a 999."),
        {que, std::to_string(i)}));
  };
  int32_t miembros[MaxConexiones] = {};
  for (int32_t i = 0; i < v[H_LINEAS]; ++i) {
    const auto l = Registro<TLineaAsig>(a, a.imagen.lineas + i * sizeof(TLineaAsig));
    if (l.Asig[0] == '\0') continue;
    if (!ConexionValida(l.NCon) || !ConexionValida(l.NConFlex))
      return conexionMala(Traducir("SFundirLinea", "La línea").c_str(), i);
    for (int32_t n : {int32_t{l.NCon}, int32_t{l.NConFlex}})
      if (EsConexion(n) && ++miembros[n] > MaxMiembrosConexion)
      {
        std::string texto = Traducir(
            "SDemasAsigConect", "Demasiadas asignaturas conectadas (mas de 100) en conexión %d");
        if (const std::size_t k = texto.find("%d"); k != std::string::npos)
          texto.replace(k, 2, std::to_string(n));
        return Danado(texto);
      }
  }
  for (int32_t i = 0; i <= v[H_ULTIMASESION]; ++i) {
    const auto s = Registro<TSesion>(a, a.imagen.sesiones + i * sizeof(TSesion));
    if (!ConexionValida(s.NCon) || !ConexionValida(s.NConFlex))
      return conexionMala(Traducir("SFundirSesion", "La sesión").c_str(), i);
  }
  r.version = a.imagen.version;
  return r;
}

ResultadoArchivo CabenArchivosFundir(const TArchivoFundir& a1, const TArchivoFundir& a2) {
  if (!Cabe(Cuentas{}, CuentasDeCabecera(a1)) ||
      !Cabe(CuentasTomadas(a1), CuentasDeCabecera(a2)) ||
      ConexionesDe(a1).size() + ConexionesDe(a2).size() > MaxConexiones - 1)
    return Fallo(FalloArchivo::NoCabe);
  return {};
}

std::string TextoFalloFundir(const ResultadoArchivo& r, std::string_view ruta) {
  switch (r.fallo) {
    case FalloArchivo::NoAbre:
      return Traducir("SImposibleAbrir", "Imposible abrir archivo.") + " (" +
             plat::Utf8AWin1252(ruta) + ")";
    case FalloArchivo::VersionAntigua:
      // Only the current layouts are merged.
      return TextoFalloArchivo(Fallo(FalloArchivo::Incompatible), ruta);
    default:
      return TextoFalloArchivo(r, ruta);
  }
}

bool MismoArchivoFundir(std::string_view ruta1, std::string_view ruta2) {
  if (ruta1.empty() || ruta2.empty()) return false;
  std::error_code ec;
  const bool mismo = std::filesystem::equivalent(std::filesystem::path(ruta1),
                                                 std::filesystem::path(ruta2), ec);
  return !ec && mismo;
}

void AvisarFalloFundir(const ResultadoArchivo& r, std::string_view ruta) {
  if (r.fallo == FalloArchivo::Ninguno) return;
  Mensaje(TextoFalloFundir(r, ruta), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

// ---------------------------------------------------------------- the loader

int CargaHorarioFundir(const TArchivoFundir& a, int cual, TEstadoFundir& e) {
  const int32_t* v = Cabecera(a);
  if (e.MapaLineas.size() != static_cast<std::size_t>(MaxLineas)) e.VaciarMapas();

  // Capacity (6), before anything of the file is taken.
  Cuentas enUso;
  enUso.nomAsig = NumNomAsig;
  enUso.grupos = NumGrupos;
  enUso.profes = NumProfes;
  enUso.aulas = NumAulas;
  enUso.lineas = NumLineas;
  enUso.asigProf = NumAsigProf;
  enUso.depart = NumLineasDepart;
  enUso.conciertos = NumConciertos;
  enUso.sesiones = e.SesionesLeidas;
  enUso.textos = NumTextosLibres;
  if (!Cabe(enUso, CuentasDeCabecera(a))) {
    Mensaje(Traducir("SArchivNoCabe", "Este archivo no cabe en la memoria."), TitulosMensaje[0],
            plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  plat::CursorEspera reloj;
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")) +
                                ": " + a.ruta);

  std::memcpy(CabeceraArchivo, a.imagen.palabra, sizeof CabeceraArchivo);
  VersionArchivo = a.imagen.version;

  // General parameters (5).
  const int32_t comienzo = Comienzo(e, cual);
  NumHoras = HorasFundidas(e);
  NumDias = std::clamp(std::max(NumDias, v[H_DIAS]), 1, MaxDias);
  {
    int32_t libre = 0;
    while (libre < 10 && e.CortesFundidos[libre] >= 0) ++libre;
    for (int k = 0; k < 6 && libre < 6; ++k) {
      const int32_t c = v[H_CORTE1 + k];
      if (c > 0) e.CortesFundidos[libre++] = c + comienzo - 1;
    }
    // The merged cuts in order, each once, within the merged day.
    std::vector<int32_t> cortes;
    for (int32_t c : e.CortesFundidos)
      if (c > 0 && c < NumHoras) cortes.push_back(c);
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
    for (int k = 0; k < 6; ++k) Cortes[k] = k < static_cast<int>(cortes.size()) ? cortes[k] : 0;
    CalcularIntervalosDia();
  }
  if (cual == 1) {
    MaxHorasDia = v[H_MAXHORAS];
    MinHorasDia = v[H_MINHORAS];
  } else {
    MaxHorasDia = std::max(MaxHorasDia, v[H_MAXHORAS]);
    MinHorasDia = std::min(MinHorasDia, v[H_MINHORAS]);
  }
  if (MediasHoras) MediasHoras = v[H_MEDIAS] != 0;
  const int32_t empaquetadas = v[H_EMPAQUETADAS];
  for (auto [opcion, valor] :
       {std::pair{&SesionesEnMitad, v[H_ENMITAD]}, std::pair{&UsarPrGrAs, v[H_PRGRAS]},
        std::pair{&UsarProfIndet, v[H_PROFINDET]}, std::pair{&UsarAulaIndet, v[H_AULAINDET]},
        std::pair{&UsarConexFlex, v[H_CONEXFLEX]}, std::pair{&UsarMacrosPref, v[H_MACROS]},
        std::pair{&NoNuevosNombres, empaquetadas & 1}, std::pair{&UsarAulasAlter, empaquetadas & 2},
        std::pair{&UsarMarcos, empaquetadas & 4}, std::pair{&UsarNombresAsig, empaquetadas & 8},
        std::pair{&UsarConcierto, empaquetadas & 16}})
    if (valor > 0) *opcion = 1;

  // Names and entities (8, 9).
  FundirNomAsig(a, cual, e);
  FundirEntidades(a, cual, e, Grupos, NumGrupos, e.MapaGrupos, a.imagen.grupos, v[H_GRUPOS]);
  FundirEntidades(a, cual, e, Profes, NumProfes, e.MapaProfes, a.imagen.profes, v[H_PROFES]);
  FundirEntidades(a, cual, e, Aulas, NumAulas, e.MapaAulas, a.imagen.aulas, v[H_AULAS]);

  // Subject lines and the options they need (11 to 13).
  std::vector<uint8_t> plegadas;
  FundirLineas(a, cual, e, plegadas);
  if (UsaMediasHoras()) MediasHoras = 1;
  for (const auto& [arr, num] :
       {std::pair{Grupos, NumGrupos}, std::pair{Profes, NumProfes}, std::pair{Aulas, NumAulas}})
    for (int32_t i = 0; i < num; ++i)
      if (arr[i].Id != NINGUNO && arr[i].CodPref[0] != '\0') UsarMacrosPref = 1;

  // Teacher assignments, department rows, concert types (14 to 16).
  const bool solape = e.HorariosLeidos == 2 &&
                      int64_t{e.ComienzoHorario1} + e.HorasHorario1 > e.ComienzoHorario2;
  std::vector<int32_t> filasAsigProf;
  FundirFilas(a, a.imagen.asigProf, v[H_ASIGPROF], FilasAsigProf, NumAsigProf, solape,
              &filasAsigProf);
  FundirFilas(a, a.imagen.depart, v[H_DEPART], LineasDepart, NumLineasDepart, solape, nullptr);
  FundirConciertos(a);

  // The file's renumbering, read back from the tables.
  const auto nomAsig = Inversa(e.MapaNomAsig, cual, v[H_NOMASIG]);
  const auto grupos = Inversa(e.MapaGrupos, cual, v[H_GRUPOS]);
  const auto profes = Inversa(e.MapaProfes, cual, v[H_PROFES]);
  const auto aulas = Inversa(e.MapaAulas, cual, v[H_AULAS]);
  const auto lineas = Inversa(e.MapaLineas, cual, v[H_LINEAS]);

  // Connections (17) and data notes (18).
  FundirConexiones(a, cual, e, lineas);
  FundirNotas(NotasDatos, a, a.imagen.notasDatos, cual);

  // Sessions (19). Those of a line held once are left out (its hours
  // count the first file's only), and their rings closed around them.
  const int32_t base = e.SesionesLeidas;
  const int32_t leidas = v[H_ULTIMASESION] + 1;
  e.PrimeraSesionArchivo[cual - 1] = base;
  e.UnidadArchivo[cual - 1] = v[H_MEDIAS] ? 1 : 2;
  const auto sesion = [&a](int32_t i) {
    return Registro<TSesion>(a, a.imagen.sesiones + i * sizeof(TSesion));
  };
  std::vector<int32_t> destino(static_cast<std::size_t>(leidas), -1);
  int32_t tomadas = 0;
  for (int32_t i = 0; i < leidas; ++i) {
    const int32_t l = sesion(i).Linea;
    if (l < 0 || l >= v[H_LINEAS] || !plegadas[l]) destino[i] = base + tomadas++;
  }
  for (int32_t i = 0; i < leidas; ++i) {
    if (destino[i] < 0) continue;
    TSesion s = sesion(i);
    // Every ring of a checked file comes back to where it started.
    int32_t siguiente = s.Siguiente;
    for (int32_t n = 0; destino[siguiente] < 0 && n < leidas; ++n)
      siguiente = sesion(siguiente).Siguiente;
    s.Siguiente = destino[siguiente] >= 0 ? destino[siguiente] : destino[i];
    const std::size_t k = static_cast<std::size_t>(destino[i]);
    if (e.ColocadasEnArchivo.size() <= k) e.ColocadasEnArchivo.resize(k + 1, 0);
    e.ColocadasEnArchivo[k] = s.Linea < INDETERMINADO && s.Posicion >= 0;
    s.Posicion = Desplazar(s.Posicion, v[H_HORAS], v[H_DIAS], comienzo);
    s.Flags = s.Posicion >= 0 ? s.Flags & SES_FLAGS_GUARDADOS : 0;
    for (int16_t* n : {&s.NCon, &s.NConFlex}) {
      if (!EsConexion(*n)) continue;
      const int32_t m = cual == 1 ? *n : e.MapaConexiones[*n][1];
      *n = static_cast<int16_t>(m >= 0 ? m : NINGUNO);
    }
    if (s.Linea < INDETERMINADO) s.Linea = Renumerar(s.Linea, lineas);
    s.Asig = Renumerar(s.Asig, nomAsig);
    for (int32_t* g : {&s.Grupo, &s.GrupoAsignado}) *g = Renumerar(*g, grupos);
    for (int32_t* p : {&s.Prof, &s.ProfAsignado, &s.ProfElegido, &s.ProfElegidoPrevio})
      *p = Renumerar(*p, profes);
    for (int32_t* x : {&s.Aula, &s.AulaAsignada, &s.AulaElegida, &s.AulaElegidaPrevia})
      *x = Renumerar(*x, aulas);
    s.FilaAsigProf = Renumerar(s.FilaAsigProf, filasAsigProf);
    if (s.Duracion == 1) MediasHoras = 1;
    Sesiones[destino[i]] = s;
  }
  e.SesionesLeidas += tomadas;

  // Solution notes (20) and free texts (21).
  FundirNotas(NotasSolucion, a, a.imagen.notasSolucion, cual);
  for (int32_t i = 0; i < v[H_TEXTOS]; ++i) {
    auto t = Registro<TTextoLibre>(a, a.imagen.textos + i * sizeof(TTextoLibre));
    TerminarTextosRegistro(t);
    const int32_t p = Desplazar(t.Posicion, v[H_HORAS], v[H_DIAS], comienzo);
    if (p < 0) continue;  // outside the merged day: a free text has no unplaced state
    t.Posicion = static_cast<int16_t>(p);
    t.Prof = Renumerar(t.Prof, profes);
    t.Grupo = Renumerar(t.Grupo, grupos);
    t.Aula = Renumerar(t.Aula, aulas);
    TextosLibres[NumTextosLibres++] = t;
  }

  plat::ui().Medidor(0, 100);
  plat::ui().TextoEstado(0, "");
  return 1;
}

// ---------------------------------------------------------------- the whole merge

namespace {

// The merged timetable's settings are the first file's, as opening it would
// give them (not those of the timetable open before), with the merged week
// kept and the clock of both files laid on its hours.
TRelojFundido ConfiguracionFundida(const std::string& configuracion1, const std::array<TPeriodosHorario, 2>& periodos,
                                   const TEstadoFundir& e) {
  const int32_t dias = NumDias, horas = NumHoras, maximo = MaxHorasDia, minimo = MinHorasDia;
  int32_t cortes[std::size(Cortes)];
  std::copy(std::begin(Cortes), std::end(Cortes), cortes);
  int32_t horasPropias = 0;
  if (!configuracion1.empty() && LeerImagenConfiguracion(CONFIG_DATOS, configuracion1)) horasPropias = NumHoras;
  NumDias = dias;
  NumHoras = horas;
  MaxHorasDia = maximo;
  MinHorasDia = minimo;
  std::copy(std::begin(cortes), std::end(cortes), std::begin(Cortes));
  CalcularIntervalosDia();
  const TRelojFundido r = FundirPeriodos({&periodos[0], e.ComienzoHorario1, e.HorasHorario1},
                                         {&periodos[1], e.ComienzoHorario2, e.HorasHorario2});
  AjustarModelosASemana(horasPropias);
  return r;
}

}  // namespace

int FundirHorarios(std::string_view ruta1, std::string_view ruta2, TEstadoFundir& e,
                   const std::function<void()>& antesDeReiniciar, TCifrasFundir* cifras) {
  TArchivoFundir a[2];
  const std::string_view rutas[2] = {ruta1, ruta2};
  // Both files are examined, so that each refusal is shown.
  bool bien = true;
  for (int k = 0; k < 2; ++k) {
    const ResultadoArchivo r = PrepararArchivoFundir(rutas[k], k + 1, a[k]);
    if (!r) {
      AvisarFalloFundir(r, rutas[k]);
      bien = false;
    }
  }
  if (!bien) return 0;
  if (const ResultadoArchivo r = CabenArchivosFundir(a[0], a[1]); !r) {
    AvisarFalloFundir(r, ruta2);
    return 0;
  }

  // The settings files beside both, read before anything is given up.
  std::string configuracion1;
  if (!plat::LeerArchivo(RutaConfiguracion(CONFIG_DATOS, {}, ruta1), configuracion1)) configuracion1.clear();
  const auto periodos = std::make_unique<std::array<TPeriodosHorario, 2>>();
  for (int k = 0; k < 2; ++k) (*periodos)[k] = LeerPeriodosDeHorario(rutas[k]);

  if (antesDeReiniciar) antesDeReiniciar();
  plat::CursorEspera reloj;
  HayErrores = 0;
  InicializarDatos();
  InicializarSolucion(1);
  // The merged timetable takes its options from its two files only.
  MediasHoras = SesionesEnMitad = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarAulasAlter =
      UsarConexFlex = UsarMacrosPref = NoNuevosNombres = UsarMarcos = UsarNombresAsig =
          UsarConcierto = 0;
  NumDias = 1;
  for (int32_t& c : Cortes) c = 0;
  e.VaciarMapas();
  for (int k = 0; k < 2; ++k)
    if (!CargaHorarioFundir(a[k], k + 1, e)) return -1;  // cannot happen: checked above
  UltimaSesion = e.SesionesLeidas - 1;
  CompletarTablasDepartYTextos();
  std::memcpy(CabeceraArchivo, FirmaArchivoDatos, sizeof FirmaArchivoDatos);
  VersionArchivo = VersionArchivoActual;

  ClavesPendientes = 1;
  if (!AsignaClaves()) return -1;

  // A file saved without half hours counts its offsets in hours; in a
  // merged week of half hours they count in halves (a two-hour lesson's
  // second unit starts two columns on, not one).
  const int u = MediasHoras ? 1 : 2;
  for (int k = 0; k < 2; ++k) {
    if (e.UnidadArchivo[k] != 2 || u != 1) continue;
    const int32_t fin = k == 0 ? e.PrimeraSesionArchivo[1] : e.SesionesLeidas;
    for (int32_t i = e.PrimeraSesionArchivo[k]; i < fin; ++i)
      for (int16_t* x : {&Sesiones[i].ColumnaBloque, &Sesiones[i].PosicionLeccion,
                         &Sesiones[i].AnchoLeccion})
        *x = static_cast<int16_t>(*x * 2);
  }

  // Every placed ring entered again at its own start, from the last session
  // down; a ring that clashes with one entered before it stays unplaced.
  std::vector<uint8_t> hecho(static_cast<std::size_t>(UltimaSesion + 1), 0);
  for (int32_t i = UltimaSesion; i >= 0; --i) {
    const TSesion& s = Sesiones[i];
    if (hecho[i] || s.Linea >= INDETERMINADO || s.Posicion < 0) continue;
    const int32_t p = PrimeraSesionConexion(i);
    if (p < 0) continue;
    for (int32_t x = p, n = 0; n <= UltimaSesion; ++n) {
      hecho[x] = 1;
      x = Sesiones[x].Siguiente;
      if (x == p || x < 0 || x > UltimaSesion) break;
    }
    const TSesion& q = Sesiones[p];
    const int32_t inicio = q.Posicion - (q.ColumnaBloque + q.PosicionLeccion) * u;
    if (q.Posicion < 0 || inicio < 0 || inicio >= PosicionesEnUso() || !PonerSesion(p, inicio))
      QuitarSesion(p);
  }
  for (int r = 0; r < MaxAsigProf; ++r) std::memset(FilasAsigProf[r].GruposTomados, 0, 10);
  TAnotadorIndeterminados indeterminados;
  for (int32_t i = 0; i <= UltimaSesion; ++i) indeterminados.Anotar(i);

  // What the files had placed and the merge could not: listed as every
  // command that takes lessons out lists them, one row per lesson.
  SesionesQuitadasFundir.clear();
  for (int32_t i = 0; i <= UltimaSesion && static_cast<std::size_t>(i) < e.ColocadasEnArchivo.size(); ++i) {
    const TSesion& s = Sesiones[i];
    if (e.ColocadasEnArchivo[static_cast<std::size_t>(i)] && s.Posicion < 0 && s.PosicionLeccion == 0)
      SesionesQuitadasFundir.push_back(i);
  }
  const TRelojFundido horas = ConfiguracionFundida(configuracion1, *periodos, e);
  if (cifras) {
    *cifras = TCifrasFundir{};
    cifras->horasMovidas = horas.movidas;
    cifras->horasSinReloj = horas.sinReloj;
    cifras->lineas = NumLineas;
    cifras->sesiones = UltimaSesion + 1;
    for (int32_t i = 0; i <= UltimaSesion; ++i) {
      if (Sesiones[i].Linea >= INDETERMINADO) continue;
      ++(Sesiones[i].Posicion >= 0 ? cifras->colocadas : cifras->sinColocar);
    }
    cifras->conexionesRenumeradas = e.ConexionesRenumeradas;
    cifras->quitadas = SesionesQuitadasFundir;
  }
  return 1;
}
