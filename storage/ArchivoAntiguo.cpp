// Timetable files of the versions before "T". Each is laid out anew in the
// current format, record by record, and the result goes through the same
// checks and loading as a current file: an old file is trusted no more than
// a new one. Here only the counts and the lengths are checked, so that no
// record is read past the end of the file and nothing is allocated for a
// count the file cannot hold.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/ArchivoInterno.h"

namespace archivo {

namespace {

// Fields in the old records may sit at offsets not aligned for their type, so the bytes are copied
// instead of read through a cast pointer. There is no bounds check here: the caller must have
// passed Hay for the whole record first.
int32_t I32(const char* q, std::size_t o) {
  int32_t v;
  std::memcpy(&v, q + o, sizeof v);
  return v;
}
int16_t I16(const char* q, std::size_t o) {
  int16_t v;
  std::memcpy(&v, q + o, sizeof v);
  return v;
}
uint8_t U8(const char* q, std::size_t o) { return static_cast<uint8_t>(q[o]); }

// A stored text of `ancho` bytes into the start of a (zeroed) wider field;
// the loader cuts whatever lacks its terminator.
template <std::size_t N>
void Texto(char (&campo)[N], const char* q, std::size_t o, std::size_t ancho) {
  std::memcpy(campo, q + o, std::min(ancho, N));
}

// Appends the raw bytes of the record, padding included. That is why the converters start from a
// value-initialised record: what an old version lacks goes out as zero instead of stray memory.
template <class T>
void Anadir(std::string& s, const T& r) {
  s.append(reinterpret_cast<const char*>(&r), sizeof r);
}

// The file read front to back; every take is checked against its length.
struct Lector {
  std::string_view d;
  std::size_t pos;
  // Dividing the bytes left by the record size avoids the overflow that n * tam could suffer. With
  // 10 bytes left and records of 4, 10 / 4 = 2, so two records fit and a third does not. `tam`
  // must not be zero.
  bool Hay(std::size_t n, std::size_t tam) const {
    return pos <= d.size() && (d.size() - pos) / tam >= n;
  }
  // Advances without checking, so a Hay covering the same bytes has to come first. The pointer
  // looks into the file's own data and is valid just as long as that data is.
  const char* Tomar(std::size_t n) {
    const char* q = d.data() + pos;
    pos += n;
    return q;
  }
};

struct Cuenta {
  int32_t valor;
  int32_t capacidad;
};

// Negative counts are damage; counts above their capacity do not fit.
ResultadoArchivo ComprobarCuentas(std::initializer_list<Cuenta> cuentas) {
  for (const Cuenta& k : cuentas) {
    if (k.valor < 0) return ValorMalo(TextoCuenta().c_str(), k.valor);
    if (k.valor > k.capacidad) return Fallo(FalloArchivo::NoCabe);
  }
  return {};
}

// Assigns to `s` instead of appending, so whatever the image held is dropped and the records must
// be added afterwards. The single closing space is the separator that stands between the last
// number and the first record.
void CabeceraActual(std::string& s, const int32_t (&v)[NumEnterosCabecera]) {
  s = FirmaArchivoDatos;
  for (int32_t x : v) s += " " + std::to_string(x);
  s += ' ';
}

ResultadoArchivo ConexionMala(int n) {
  return Fallo(FalloArchivo::Danado,
               plat::Formatear(Traducir("SDanadoConexion",
                                        "La matriz de la conexión %s no cabe en la semana."),
                               {std::to_string(n)}));
}

// ---------------------------------------------------------------- versions "H" to "S"

TNomAsig NomAsigHS(char v, const char* q) {
  TNomAsig r{};
  r.Id = I32(q, 0);
  if (v < 'O') {
    Texto(r.Nombre, q, 4, 41);
    Texto(r.Abrev, q, 45, 5);
    Texto(r.Abrev8, q, 50, 9);
    r.Pond = U8(q, 59);
    r.ColorFondo = I32(q, 60);
    r.EstiloFondo = I32(q, 64);
    r.ColorFuente = I32(q, 68);
    // Before "K" the record ends at byte 72, so reading here would take the start of the next
    // record; the field gets 0 instead.
    r.Activ = v < 'K' ? 0 : I32(q, 72);
  } else {
    Texto(r.Nombre, q, 4, 81);
    Texto(r.Abrev, q, 85, 11);
    Texto(r.Abrev8, q, 96, 11);
    r.Pond = U8(q, 107);
    r.ColorFondo = I32(q, 108);
    r.EstiloFondo = I32(q, 112);
    r.ColorFuente = I32(q, 116);
    r.Activ = I32(q, 120);
  }
  return r;
}

TEntidad EntidadHS(char v, const char* q) {
  TEntidad r{};
  // From "O" on, the 524 stored bytes are the beginning of the current layout, so they are copied
  // as a block and the newer fields behind them stay zero.
  if (v >= 'O') {
    std::memcpy(&r, q, 524);
    return r;
  }
  r.Id = I32(q, 0);
  r.N = I32(q, 4);
  Texto(r.Nombre, q, 8, 40);
  Texto(r.Abrev, q, 49, 4);
  r.MaxHDia = I32(q, 56);
  r.MinHDia = I32(q, 60);
  Texto(r.Depart, q, 64, 41);
  Texto(r.CodPref, q, 105, 41);
  std::memcpy(r.Marcas, q + 146, PosicionesSemana);
  // These eight bytes are the difference between the 432-byte record before "K" and the 440-byte
  // one from "K" on.
  if (v >= 'K') {
    r.BandaH = I32(q, 432);
    r.Reservado = I32(q, 436);
  }
  return r;
}

TLineaAsig LineaHS(char v, const char* q) {
  TLineaAsig r{};
  if (v >= 'O') {
    // The first 240 bytes agree with the current layout and the rest of the stored record is left
    // out. The four ids are then cleared, so the line goes on with its abbreviations alone.
    std::memcpy(&r, q, 240);
    r.IdAsig = r.IdGrupo = r.IdProf = r.IdAula = 0;
  } else {
    // Offsets of the fields that move between the three old layouts.
    struct Desp {
      std::size_t activ, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, nivelcon, sesicon,
          codpref;
      int aulas;
    };
    // "K" inserts 12 bytes after the classroom, which moves the building from 40 to 52. "M" stores
    // five classrooms instead of one, 4 * 5 = 20 bytes more, which moves it to 72. An `activ` of 0
    // marks a layout without that field. In each layout the last text closes the record: 115 + 41
    // = 156, 127 + 41 = 168, 147 + 41 = 188.
    const Desp k = v < 'K'   ? Desp{0, 40, 41, 45, 74, 76, 78, 80, 84, 86, 115, 1}
                   : v < 'M' ? Desp{24, 52, 53, 57, 86, 88, 90, 92, 96, 98, 127, 1}
                             : Desp{44, 72, 73, 77, 106, 108, 110, 112, 116, 118, 147, 5};
    r.Id = I32(q, 0);
    Texto(r.Asig, q, 4, 5);
    Texto(r.Grup, q, 9, 5);
    Texto(r.Prof, q, 14, 5);
    for (int a = 0; a < k.aulas; ++a) Texto(r.Aula[a], q, 19 + 5 * a, 5);
    if (k.activ) Texto(r.Activ, q, k.activ, 5);
    r.Edificio = q[k.edificio];
    Texto(r.NHoras, q, k.nhoras, 4);
    Texto(r.Sesi, q, k.sesi, 29);
    r.NAlum = I16(q, k.nalum);
    r.Tipo = q[k.tipo];
    r.NCon = I16(q, k.ncon);
    r.NConFlex = I16(q, k.nconflex);
    r.NivelCon = I16(q, k.nivelcon);
    Texto(r.SesiCon, q, k.sesicon, 29);
    Texto(r.CodPref, q, k.codpref, 41);
  }
  // Set for all the old layouts, after the block copy from "O" on as well, so nothing the file
  // held in these two fields survives.
  r.IdActiv = NINGUNO;
  std::memset(r.Marcas, '.', sizeof r.Marcas);
  return r;
}

// Used for the 136-byte record of the versions before "O". The ten teachers lie in parallel
// arrays: ids from 24, abbreviations from 64, and two runs of single bytes from 114 and 124. Slot
// k has to keep its place in all four.
TAsigProf AsigProfHN(const char* q) {
  TAsigProf r{};
  r.Id = I32(q, 0);
  r.IdAsig = I32(q, 4);
  Texto(r.Asig, q, 8, 5);
  Texto(r.Nivel, q, 13, 6);
  Texto(r.Curso, q, 19, 4);
  for (int k = 0; k < 10; ++k) {
    r.IdProf[k] = I32(q, 24 + 4 * k);
    Texto(r.Prof[k], q, 64 + 5 * k, 5);
    r.NGr[k] = U8(q, 114 + k);
    r.GruposTomados[k] = U8(q, 124 + k);
  }
  return r;
}

// Used for the 500-byte record of "L" to "N"; the later one of 564 bytes is copied whole if it
// matches the current size.
TLineaDepart DepartLN(const char* q) {
  TLineaDepart r{};
  r.Id = I32(q, 0);
  r.Marca = U8(q, 4);
  // The department's name: without it the line would be freed on loading.
  Texto(r.Depart, q, 5, 41);
  r.IdAsig = I32(q, 48);
  Texto(r.Asig, q, 52, 5);
  Texto(r.Nivel, q, 57, 6);
  Texto(r.Curso, q, 63, 4);
  Texto(r.NHoras, q, 67, 4);
  Texto(r.Sesi, q, 71, 29);
  r.Tipo = q[100];
  r.NGrupos = I32(q, 104);
  r.THoras = I32(q, 108);
  Texto(r.Grupos, q, 112, 41);
  r.ProfIndet = U8(q, 153);
  for (int k = 0; k < 10; ++k) {
    r.IdProf[k] = I32(q, 156 + 4 * k);
    Texto(r.Prof[k], q, 196 + 5 * k, 5);
    r.NGr[k] = I32(q, 248 + 4 * k);
    // The stored entries are 21 bytes apart but 11 of them are taken, so the stride must stay 21
    // although the copy is shorter.
    Texto(r.Gr[k], q, 288 + 21 * k, 11);
  }
  return r;
}

// Writes the new header, then goes through the blocks in file order, checking with Hay before each
// take. Records whose size equals the current one are copied untouched and the others rebuilt
// field by field. The counts are checked before the header is written, and an error returns at
// once, leaving the image partly built.
ResultadoArchivo ConvertirHS(std::string_view d, std::size_t p, ConversionAntigua& c) {
  const char v = c.version;
  int32_t h[NumEnterosCabecera];
  if (!LeerEnteros(d, p, h, NumEnterosCabecera)) return CabeceraMala();
  if (p >= d.size()) return Corto(B_NOMASIG);
  // Before "L" the file has no department lines, whatever its header says.
  const int32_t departs = v >= 'L' ? h[26] : 0;
  // The session limit is one lower because the file holds h[8] + 1 session records, so h[8] =
  // MaxSesiones - 1 already fills the table.
  if (ResultadoArchivo r = ComprobarCuentas({{h[2], MaxNomAsig},
                                             {h[3], MaxGrupos},
                                             {h[4], MaxProfes},
                                             {h[5], MaxAulas},
                                             {h[6], MaxLineas},
                                             {h[7], MaxAsigProf},
                                             {h[8], MaxSesiones - 1},
                                             {h[9], MaxTextosLibres},
                                             {departs, MaxLineasDepart}});
      !r)
    return r;

  int32_t n[NumEnterosCabecera] = {};
  // The first 25 numbers mean the same in both headers and are copied as they stand; slots from 25
  // on differ and are set one by one below.
  std::copy(h, h + 25, n);
  // Four options of their own become the packed value; no concerts before "T".
  n[25] = (h[25] != 0) + 2 * (h[27] != 0) + 4 * (h[28] != 0) + 8 * (h[29] != 0);
  n[26] = departs;
  std::string& s = c.imagen;
  CabeceraActual(s, n);

  // Stored record sizes by version. They must agree with the offsets in the converters above: a
  // wrong size would shift every block that follows.
  const std::size_t tamNom = v < 'K' ? 72 : v < 'O' ? 76 : v < 'P' ? 124 : 136;
  const std::size_t tamEnt = v < 'K' ? 432 : v < 'O' ? 440 : v < 'S' ? 524 : 628;
  const std::size_t tamLin = v < 'K' ? 156 : v < 'M' ? 168 : v < 'O' ? 188 : v < 'S' ? 520 : 524;
  const std::size_t tamAP = v < 'O' ? 136 : 204;
  const std::size_t tamDep = v < 'O' ? 500 : 564;
  const std::size_t tamSes = v < 'R' ? 100 : 104;
  // LeerEnteros leaves `p` at the separator after the last number, and the records begin one byte
  // further on. The earlier test of p against the file size keeps p + 1 within the data.
  Lector l{d, p + 1};

  if (!l.Hay(h[2], tamNom)) return Corto(B_NOMASIG);
  for (int32_t i = 0; i < h[2]; ++i) {
    const char* q = l.Tomar(tamNom);
    if (tamNom == sizeof(TNomAsig))
      s.append(q, tamNom);
    else
      Anadir(s, NomAsigHS(v, q));
  }
  // h[b + 1] ties the block numbers to the header: the counts of groups, teachers and classrooms
  // are h[3], h[4] and h[5]. Renumbering the blocks would break this.
  for (int b : {B_GRUPOS, B_PROFES, B_AULAS}) {
    const int32_t num = h[b + 1];
    if (!l.Hay(num, tamEnt)) return Corto(b);
    for (int32_t i = 0; i < num; ++i) {
      const char* q = l.Tomar(tamEnt);
      if (tamEnt == sizeof(TEntidad))
        s.append(q, tamEnt);
      else
        Anadir(s, EntidadHS(v, q));
    }
  }
  if (!l.Hay(h[6], tamLin)) return Corto(B_LINEAS);
  for (int32_t i = 0; i < h[6]; ++i) Anadir(s, LineaHS(v, l.Tomar(tamLin)));
  if (!l.Hay(h[7], tamAP)) return Corto(B_ASIGPROF);
  for (int32_t i = 0; i < h[7]; ++i) {
    const char* q = l.Tomar(tamAP);
    if (tamAP == sizeof(TAsigProf))
      s.append(q, tamAP);
    else
      Anadir(s, AsigProfHN(q));
  }
  if (!l.Hay(departs, tamDep)) return Corto(B_DEPART);
  for (int32_t i = 0; i < departs; ++i) {
    const char* q = l.Tomar(tamDep);
    if (tamDep == sizeof(TLineaDepart))
      s.append(q, tamDep);
    else
      Anadir(s, DepartLN(q));
  }

  if (!l.Hay(MaxConexiones, sizeof(TConexion))) return Corto(B_CONEXIONES);
  std::size_t celdas = 0;
  // The header gives no count of connections: all MaxConexiones slots are stored. Their matrices
  // come together after the last slot, so the cells are added up here and copied in one go below.
  for (int k = 0; k < MaxConexiones; ++k) {
    TConexion cx;
    std::memcpy(&cx, l.Tomar(sizeof cx), sizeof cx);
    if (v < 'K') {
      // No matrices stored: they are built when the names are next resolved.
      cx.Filas = cx.Columnas = 0;
    } else if (cx.Filas > 0 && cx.Columnas > 0) {
      // Checked before the sizes are multiplied, so a damaged connection cannot produce an absurd
      // cell total.
      if (cx.Filas > MaxMiembrosConexion || cx.Columnas > PosicionesSemana)
        return ConexionMala(k);
      // Each matrix carries one extra row and one extra column: 3 rows by 60 columns take 4 * 61 =
      // 244 cells.
      celdas += static_cast<std::size_t>(cx.Filas + 1) * (cx.Columnas + 1);
    }
    Anadir(s, cx);
  }
  if (!l.Hay(celdas, sizeof(TCeldaConexion))) return Corto(B_MATRICES);
  s.append(l.Tomar(celdas * sizeof(TCeldaConexion)), celdas * sizeof(TCeldaConexion));
  if (!l.Hay(1, TamNotas)) return Corto(B_NOTASDATOS);
  s.append(l.Tomar(TamNotas), TamNotas);
  if (!l.Hay(h[8] + 1, tamSes)) return Corto(B_SESIONES);
  // The loop runs up to and including h[8], so there is one session record even when h[8] is 0.
  for (int32_t i = 0; i <= h[8]; ++i) {
    TSesion x{};
    std::memcpy(&x, l.Tomar(tamSes), tamSes);  // before "R" the time framework is 0
    Anadir(s, x);
  }
  if (!l.Hay(1, TamNotas)) return Corto(B_NOTASSOLUCION);
  s.append(l.Tomar(TamNotas), TamNotas);
  if (!l.Hay(h[9], sizeof(TTextoLibre))) return Corto(B_TEXTOS);
  // The record is as long as the current one but laid out differently: position, three
  // abbreviations of 5 bytes at 2, 7 and 12, and the lines from 17. The names cannot be resolved
  // yet, so the record goes out with NINGUNO and the names are kept in the same order for
  // `despues`.
  if (v < 'I') {
    // Version "H" names the teacher, group and classroom by abbreviation.
    struct Nombres {
      char prof[6], grupo[6], aula[6];
    };
    std::vector<Nombres> nombres(static_cast<std::size_t>(h[9]));
    for (int32_t i = 0; i < h[9]; ++i) {
      const char* q = l.Tomar(sizeof(TTextoLibre));
      TTextoLibre t{};
      t.Posicion = I16(q, 0);
      t.Prof = t.Grupo = t.Aula = NINGUNO;
      std::memcpy(t.Lineas, q + 17, sizeof t.Lineas);
      Nombres& x = nombres[static_cast<std::size_t>(i)];
      x = {};
      std::memcpy(x.prof, q + 2, 5);
      std::memcpy(x.grupo, q + 7, 5);
      std::memcpy(x.aula, q + 12, 5);
      Anadir(s, t);
    }
    // Looks names up in the loaded tables, so it must run after the image has been loaded. Entry i
    // belongs to TextosLibres[i], which holds while loading keeps the order of the records. The
    // names are moved into the function because it outlives this call.
    c.despues = [nombres = std::move(nombres)] {
      for (std::size_t i = 0; i < nombres.size() && i < std::size_t{MaxTextosLibres}; ++i) {
        TTextoLibre& t = TextosLibres[i];
        t.Prof = BuscarEntidad(Profes, nombres[i].prof, -1);
        t.Grupo = BuscarEntidad(Grupos, nombres[i].grupo, -1);
        t.Aula = BuscarEntidad(Aulas, nombres[i].aula, -1);
      }
    };
  } else {
    s.append(l.Tomar(h[9] * sizeof(TTextoLibre)), h[9] * sizeof(TTextoLibre));
  }
  // The comments keep their layout; the current reader judges what is left.
  s.append(d.substr(l.pos));
  return {};
}


// ---------------------------------------------------------------- versions "2" to "G"

// Texts before "B" are in the OEM code page 850.
template <std::size_t N>
void DesdeOem(char (&campo)[N]) {
  const std::string t = plat::Cp850AWin1252(std::string_view(campo, strnlen(campo, N)));
  std::memset(campo, 0, N);
  std::memcpy(campo, t.data(), std::min(t.size(), N - 1));
}

// A group's level, year and letter from its abbreviation when it has none.
void GrupoDesdeAbrev(TEntidad& g) {
  if (g.G.Nivel[0] || g.G.Curso[0] || g.G.Grupo[0]) return;
  const std::string_view a(g.Abrev, strnlen(g.Abrev, sizeof g.Abrev));
  const std::size_t n = a.size();
  if (n < 1 || n > 4) return;
  const auto poner = [](auto& campo, std::string_view t) {
    std::memset(campo, 0, sizeof campo);
    std::memcpy(campo, t.data(), std::min(t.size(), sizeof campo - 1));
  };
  poner(g.G.Nivel, a.substr(0, n == 4 ? 2 : 1));
  poner(g.G.Curso, a.substr(n <= 2 ? 0 : n - 2, 1));
  poner(g.G.Grupo, a.substr(n - 1, 1));
}

// These records store no id, so the position in the file becomes the id. From "5" to "B" the width
// of the name depends on `sub`, by the same rule that picks the record size in Convertir2G; the
// two must change together.
TNomAsig NomAsig2G(char v, char sub, int32_t i, const char* q) {
  TNomAsig r{};
  r.Id = i;
  const bool ancho = v >= 'C' || (v >= '5' && sub != '0');
  const std::size_t nombre = ancho ? 41 : 21;
  Texto(r.Nombre, q, 0, nombre);
  Texto(r.Abrev, q, nombre, 5);
  std::size_t p = nombre + 5;
  if (v >= 'C') {
    Texto(r.Abrev8, q, p, 9);
    p += 9;
  }
  r.Pond = v >= '5' ? U8(q, p) : 1;
  if (v >= 'D') {
    r.ColorFondo = I32(q, p + 1);
    r.EstiloFondo = I32(q, p + 5);
    r.ColorFuente = I32(q, p + 9);
  } else {
    // Nothing is stored about colours before "D", so the background comes from the position, and
    // the fill style and font colour are fixed.
    r.ColorFondo = ColorIndice(i);
    r.EstiloFondo = 4;
    r.ColorFuente = 0;
  }
  return r;
}

// The comparisons rest on the ASCII order, where the digits come before the capital letters. The
// week's marks are not part of these sizes: they follow in a block of their own.
std::size_t TamEntidad2G(char v) { return v <= '9' ? 37 : v == 'A' ? 98 : v == 'B' ? 100 : 144; }

// kind: 0 group, 1 teacher, 2 classroom; `limites` the week's maximum and
// minimum hours a day, which version "2" gives every teacher.
TEntidad Entidad2G(char v, int tipo, int32_t i, const char* q, const int32_t (&limites)[2]) {
  TEntidad r{};
  r.Id = i;
  // The file holds marks just for its own days and hours; filling the whole field first leaves the
  // positions beyond them as '.'.
  std::memset(r.Marcas, '.', sizeof r.Marcas);
  const bool c = v >= 'C';
  if (c) r.N = I16(q, 0);
  Texto(r.Nombre, q, c ? 2 : 0, v <= '9' ? 20 : 40);
  Texto(r.Abrev, q, v <= '9' ? 21 : c ? 43 : 41, 4);
  // Both limits share one 16-bit number, the maximum in the low byte and the minimum in the high
  // one: 518 = 2 * 256 + 6 gives a maximum of 6 and a minimum of 2.
  const int w = I16(q, v <= '9' ? 26 : c ? 48 : 46);
  r.MaxHDia = w % 256;
  r.MinHDia = w / 256;
  if (c) Texto(r.Depart, q, 50, tipo == 2 ? 4 : 41);
  if (v >= 'A') Texto(r.CodPref, q, c ? 92 : 49, c && tipo != 0 ? 4 : 41);
  if (tipo == 0 && v <= '9') {
    // Version "9" keeps the year and letter, then the level, in the name
    // area; earlier ones keep nothing of use there.
    char t[21] = {};
    std::memcpy(t, r.Nombre, 20);
    std::memset(r.Nombre, 0, sizeof r.Nombre);
    // With "1A" at the start and "ESO" from byte 6, n is 2: the year becomes "1", the letter 'A'
    // and the level "ESO". For the earlier versions the fields stay empty here, and
    // GrupoDesdeAbrev fills them from the abbreviation.
    if (v == '9') {
      const std::size_t n = strnlen(t, 20);
      std::memcpy(r.G.Nivel, t + 6, std::min(strnlen(t + 6, 14), sizeof r.G.Nivel - 1));
      if (n >= 1) {
        std::memcpy(r.G.Curso, t, std::min(n - 1, sizeof r.G.Curso - 1));
        r.G.Grupo[0] = t[n - 1];
      }
    }
  }
  if (tipo == 1 && v == '2') {
    r.MaxHDia = limites[0];
    r.MinHDia = limites[1];
  }
  return r;
}

std::size_t TamLinea2G(char v) {
  return v <= '8' ? 42 : v <= 'A' ? 100 : v <= 'C' ? 102 : v == 'D' ? 106 : 136;
}

// The lines name subject, group, teacher and classroom by abbreviation, so the ids start as
// NINGUNO and `despues` looks up subject, group and teacher after loading.
TLineaAsig Linea2G(char v, int32_t i, const char* q) {
  TLineaAsig r{};
  r.IdAsig = r.IdGrupo = r.IdProf = r.IdAula = r.IdActiv = NINGUNO;
  r.NCon = r.NConFlex = r.NivelCon = static_cast<int16_t>(NINGUNO);
  std::memset(r.Marcas, '.', sizeof r.Marcas);
  r.Id = i;
  Texto(r.Asig, q, 0, 5);
  Texto(r.Grup, q, 5, 5);
  Texto(r.Prof, q, 10, 5);
  Texto(r.Aula[0], q, 15, v >= 'E' ? 6 : 5);
  if (v <= '8') {
    // Up to "8" the hours are a single byte, while the current field is text: a byte of 4 becomes
    // "4".
    const std::string horas = std::to_string(U8(q, 20));
    std::memcpy(r.NHoras, horas.data(), std::min(horas.size(), sizeof r.NHoras - 1));
    Texto(r.Sesi, q, 21, 8);
    r.NAlum = I16(q, 29);
    r.Tipo = q[31];
    r.NCon = I16(q, 32);
    Texto(r.SesiCon, q, 34, 8);
    return r;
  }
  if (v >= 'E') {
    Texto(r.NHoras, q, 21, 4);
    Texto(r.Sesi, q, 25, 29);
    r.NAlum = I16(q, 54);
    r.Tipo = q[56];
    r.NCon = I16(q, 58);
    r.NConFlex = I16(q, 60);
    r.Pad166[0] = U8(q, 62);
    r.NivelCon = I16(q, 64);
    Texto(r.SesiCon, q, 66, 29);
    Texto(r.CodPref, q, 95, 41);
    return r;
  }
  // "9" to "D": fifteen-character distributions, a skipped byte here and there.
  const std::size_t h = v <= 'B' ? 20 : 21;
  Texto(r.NHoras, q, h, 4);
  Texto(r.Sesi, q, h + 4, 15);
  // `p` follows the layout from here on. For "D" it goes 40, 43, 44, 46 and, after the extra
  // fields, 50; then 50 + 15 + 41 = 106, the size TamLinea2G gives. Any change to a step has to
  // keep that sum.
  std::size_t p = h + 19;
  if (v == 'B') ++p;
  r.NAlum = I16(q, p);
  r.Tipo = q[p + 2];
  p += 3;
  if (v >= 'B') ++p;
  r.NCon = I16(q, p);
  p += 2;
  if (v == 'D') {
    r.Pad166[0] = U8(q, p);
    // With 'F' here the stored number belongs in NConFlex, so it is moved there and NCon is left
    // without one.
    if (q[p] == 'F') {
      r.NConFlex = r.NCon;
      r.NCon = static_cast<int16_t>(NINGUNO);
    }
    r.NivelCon = I16(q, p + 2);
    p += 4;
  }
  Texto(r.SesiCon, q, p, 15);
  Texto(r.CodPref, q, p + 15, 41);
  // The code is read in groups of four characters, and a leading digit becomes a letter: '1' + 16
  // is 'A' and '9' + 16 is 'I'. The loop ends at the first group that starts with a zero byte.
  if (v == '9')
    for (std::size_t k = 0; k + 4 <= sizeof r.CodPref && r.CodPref[k]; k += 4)
      if (r.CodPref[k] >= '1' && r.CodPref[k] <= '9') r.CodPref[k] += 16;
  return r;
}

// Unlike ConvertirHS, this reads all the tables into memory first, because texts and defaults are
// still corrected after reading, and then writes them in the order of the current format. What
// depends on looking up names is left to `despues`.
ResultadoArchivo Convertir2G(std::string_view d, std::size_t p, ConversionAntigua& c) {
  const char v = c.version;
  const char sub = c.palabra[10];
  int32_t h[15];
  if (!LeerEnteros(d, p, h, 15)) return CabeceraMala();
  if (p >= d.size()) return Corto(B_NOMASIG);
  const int32_t dias = h[0], horas = h[1];
  // Days and hours are checked first because their product sets how many marks are read and copied
  // for each entity.
  if (dias < 1 || dias > MaxDias)
    return ValorMalo(Traducir("SDanadoDias", "el número de días").c_str(), dias);
  if (horas < 1 || horas > MaxHoras)
    return ValorMalo(Traducir("SDanadoHoras", "el número de horas").c_str(), horas);
  const int32_t asigProf = v >= 'A' ? h[14] : 0;
  if (ResultadoArchivo r = ComprobarCuentas({{h[6], MaxNomAsig},
                                             {h[7], MaxGrupos},
                                             {h[8], MaxProfes},
                                             {h[9], MaxAulas},
                                             {h[10], MaxLineas},
                                             {asigProf, MaxAsigProf}});
      !r)
    return r;
  // Negative cuts are refused because the header below splits them by remainder and division.
  for (int k : {2, 3})
    if (h[k] < 0) return ValorMalo(Traducir("SDanadoCorte", "un corte del día").c_str(), h[k]);
  const int32_t maxHoras = h[4], minHoras = h[5];

  int32_t n[NumEnterosCabecera] = {};
  n[0] = dias;
  n[1] = horas;
  n[2] = h[6];
  n[3] = h[7];
  n[4] = h[8];
  n[5] = h[9];
  n[6] = h[10];
  n[7] = asigProf;
  n[8] = 0;  // one unplaced session: the solution lies in a separate file
  n[9] = 0;
  // One stored number becomes two: a cut of 45 gives 45 % 21 = 3 here and 45 / 21 = 2 in n[14].
  n[10] = h[2] % 21;
  n[11] = h[3] % 21;
  n[12] = h[11];
  n[13] = h[12];
  n[14] = h[2] / 21;
  n[15] = h[3] / 21;
  n[16] = maxHoras;
  n[17] = minHoras;
  n[18] = h[13] != 0;
  // What these versions do not store keeps its value.
  n[19] = SesionesEnMitad;
  n[25] = 4 * (UsarMarcos != 0) + 8 * (UsarNombresAsig != 0);
  std::string& s = c.imagen;
  CabeceraActual(s, n);

  Lector l{d, p + 1};
  const std::size_t tamNom =
      v <= '4' ? 26 : v <= 'B' ? (sub == '0' ? 27 : 47) : v == 'C' ? 56 : 68;
  if (!l.Hay(h[6], tamNom)) return Corto(B_NOMASIG);
  std::vector<TNomAsig> nombres;
  for (int32_t i = 0; i < h[6]; ++i) nombres.push_back(NomAsig2G(v, sub, i, l.Tomar(tamNom)));

  // For 5 days of 8 hours there are 40 marks per entity before "9" and 80 from "9" on.
  const std::size_t marcas = static_cast<std::size_t>(dias) * horas * (v >= '9' ? 2 : 1);
  const int32_t limites[2] = {maxHoras, minHoras};
  std::vector<TEntidad> entidades[3];
  for (int tipo = 0; tipo < 3; ++tipo) {
    const int32_t num = h[7 + tipo];
    const std::size_t tam = TamEntidad2G(v);
    // All the fixed records of a kind come first and then all their marks, hence the two loops; a
    // single check covers both blocks.
    if (!l.Hay(static_cast<std::size_t>(num) * (tam + marcas), 1)) return Corto(B_GRUPOS + tipo);
    for (int32_t i = 0; i < num; ++i)
      entidades[tipo].push_back(Entidad2G(v, tipo, i, l.Tomar(tam), limites));
    for (TEntidad& e : entidades[tipo]) {
      const char* q = l.Tomar(marcas);
      if (v >= '9') {
        std::memcpy(e.Marcas, q, marcas);
      } else {
        // One mark per hour becomes two positions: the mark at k = 3 fills 6 and 7.
        for (std::size_t k = 0; k < marcas; ++k) e.Marcas[2 * k] = e.Marcas[2 * k + 1] = q[k];
      }
      if (tipo == 0) GrupoDesdeAbrev(e);
      // Before "C" no N is stored, so entities are numbered in file order: 10, 20, 30.
      if (v < 'C') e.N = 10 * (e.Id + 1);
    }
  }

  const std::size_t tamLin = TamLinea2G(v);
  if (!l.Hay(h[10], tamLin)) return Corto(B_LINEAS);
  std::vector<TLineaAsig> lineas;
  for (int32_t i = 0; i < h[10]; ++i) lineas.push_back(Linea2G(v, i, l.Tomar(tamLin)));

  // Teacher assignments name their subject and teachers by abbreviation.
  std::string asignaciones;
  if (!l.Hay(asigProf, 85)) return Corto(B_ASIGPROF);
  // Copied out of the file because `despues` still needs these records after the conversion has
  // returned.
  asignaciones.assign(l.Tomar(asigProf * std::size_t{85}), asigProf * std::size_t{85});
  std::string notas(TamNotas, '\0');
  if (v >= '4') {
    if (!l.Hay(1, TamNotas)) return Corto(B_NOTASDATOS);
    std::memcpy(notas.data(), l.Tomar(TamNotas), TamNotas);
    notas.back() = '\0';
  }
  std::vector<TConexion> conexiones(MaxConexiones);
  for (int k = 0; k < MaxConexiones; ++k) {
    conexiones[k] = TConexion{};
    conexiones[k].ColorFondo = ColorIndice(k);
    conexiones[k].EstiloFondo = 5;
  }
  if (v >= 'D') {
    if (!l.Hay(MaxConexiones, 16)) return Corto(B_CONEXIONES);
    // Only the colours and the fill style survive until the connections
    // are rebuilt from the lines.
    for (TConexion& cx : conexiones) {
      const char* q = l.Tomar(16);
      cx.ColorFondo = I32(q, 4);
      cx.EstiloFondo = I32(q, 8);
      cx.ColorFuente = I32(q, 12);
    }
  }

  // Done after reading and before writing. The group fields that GrupoDesdeAbrev took from a still
  // unconverted abbreviation are converted here on their own.
  if (v < 'B') {
    for (TNomAsig& r : nombres) {
      DesdeOem(r.Abrev);
      DesdeOem(r.Nombre);
    }
    for (int tipo = 0; tipo < 3; ++tipo)
      for (TEntidad& e : entidades[tipo]) {
        DesdeOem(e.Abrev);
        DesdeOem(e.CodPref);
        if (tipo == 0) {
          DesdeOem(e.G.Turno);
          DesdeOem(e.G.Nivel);
          DesdeOem(e.G.Curso);
          DesdeOem(e.G.Grupo);
        } else {
          DesdeOem(e.Nombre);
        }
      }
    for (TLineaAsig& r : lineas) {
      DesdeOem(r.Asig);
      DesdeOem(r.Grup);
      DesdeOem(r.Prof);
      for (auto& a : r.Aula) DesdeOem(a);
      DesdeOem(r.CodPref);
    }
    const std::string t = plat::Cp850AWin1252(std::string_view(notas.data(), strnlen(notas.data(), TamNotas)));
    std::fill(notas.begin(), notas.end(), '\0');
    std::memcpy(notas.data(), t.data(), std::min(t.size(), TamNotas - 1));
  }

  // The order is fixed by the current format. Department lines, matrices and free texts are absent
  // because their counts in the new header, or the connection's sizes, are zero.
  for (const TNomAsig& r : nombres) Anadir(s, r);
  for (const auto& arr : entidades)
    for (const TEntidad& e : arr) Anadir(s, e);
  for (const TLineaAsig& r : lineas) Anadir(s, r);
  // Subject and teachers go out empty, with NINGUNO as id, and `despues` fills in those it finds.
  for (int32_t i = 0; i < asigProf; ++i) {
    TAsigProf f{};
    f.Id = i;
    f.IdAsig = NINGUNO;
    for (int32_t& x : f.IdProf) x = NINGUNO;
    const char* q = asignaciones.data() + 85 * static_cast<std::size_t>(i);
    Texto(f.Nivel, q, 5, 6);
    Texto(f.Curso, q, 11, 4);
    Anadir(s, f);
  }
  for (const TConexion& cx : conexiones) Anadir(s, cx);
  s += notas;
  TSesion vacia{};
  // Relies on Linea being the first of twelve consecutive int32_t fields in TSesion; reordering
  // them would put NINGUNO in the wrong places.
  int32_t* ids = &vacia.Linea;
  for (int k = 0; k < 12; ++k) ids[k] = NINGUNO;
  vacia.NCon = vacia.NConFlex = vacia.NivelCon = static_cast<int16_t>(NINGUNO);
  vacia.FilaMatriz = vacia.ColumnaMatriz = SIN_FILA;
  vacia.AnchoLeccion = 1;
  vacia.IdBloque = static_cast<int16_t>(NINGUNO);
  vacia.Posicion = -1;
  // This is the one record that n[8] = 0 announces, since the format holds one session more than
  // its count.
  Anadir(s, vacia);
  s.append(TamNotas, '\0');

  c.conSolucion = false;
  // Works on the global tables, so it must run after the image has been loaded.
  c.despues = [asignaciones = std::move(asignaciones), asigProf] {
    // The lines' names resolved as these versions stored none.
    for (int32_t i = 0; i < NumLineas; ++i) {
      TLineaAsig& l = LineasAsig[i];
      if (l.Id == NINGUNO) continue;
      l.IdAsig = BuscarNomAsig(l.Asig, -1);
      l.IdGrupo = BuscarEntidad(Grupos, l.Grup, -1);
      l.IdProf = BuscarEntidad(Profes, l.Prof, -1);
      if (l.IdProf == INDETERMINADO) UsarProfIndet = 1;
    }
    // These versions store no macro option: the codes of the teachers,
    // groups and classrooms ask for it, those of the lines do not (they are
    // kept, merged and saved all the same).
    UsarMacrosPref = 0;
    for (const auto& [arr, num] : {std::pair{Grupos, NumGrupos}, std::pair{Profes, NumProfes},
                                   std::pair{Aulas, NumAulas}})
      for (int32_t i = 0; i < num; ++i)
        if (arr[i].Id != NINGUNO && arr[i].CodPref[0] != '\0') UsarMacrosPref = 1;
    for (int32_t i = 0; i < asigProf && i < MaxAsigProf; ++i) {
      const char* q = asignaciones.data() + 85 * static_cast<std::size_t>(i);
      TAsigProf& f = FilasAsigProf[i];
      char abrev[6] = {};
      std::memcpy(abrev, q, 5);
      const int32_t a = BuscarNomAsig(abrev, -1);
      // A subject that is not found leaves the row without one. Otherwise the abbreviation is
      // copied from the table, so the row spells it as the subject does.
      if (a >= 0 && a < MaxNomAsig) {
        std::memset(f.Asig, 0, sizeof f.Asig);
        std::memcpy(f.Asig, NomAsig[a].Abrev, sizeof f.Asig - 1);
        f.IdAsig = a;
      }
      for (int k = 0; k < 10; ++k) {
        char prof[6] = {};
        std::memcpy(prof, q + 15 + 5 * k, 5);
        // An empty or unknown teacher leaves slot k untouched instead of closing the gap, so the
        // group count at 65 + k still belongs to the teacher in the same slot.
        if (!prof[0]) continue;
        const int32_t p = BuscarEntidad(Profes, prof, -1);
        if (p < 0 || p >= MaxProfes) continue;
        std::memset(f.Prof[k], 0, sizeof f.Prof[k]);
        std::memcpy(f.Prof[k], Profes[p].Abrev, sizeof f.Prof[k] - 1);
        f.IdProf[k] = p;
        // The groups taken are counted from the sessions, as for a current file.
        f.NGr[k] = U8(q, 65 + k);
      }
    }
  };
  return {};
}

}  // namespace

// Looks no further than the header word, whose character 8 is the version. Without a readable word
// the answer is false, so such data is not treated as an old file.
bool EsVersionAntigua(std::string_view d) {
  std::size_t p = 0;
  char palabra[32];
  return LeerPalabraCabecera(d, p, palabra) && palabra[8] < 'T';
}

// Meant for files that EsVersionAntigua accepts: the upper limit "T" is not tested again here. On
// success `c` holds the image and, for version "H" and those before it, the `despues` step that
// must follow the loading.
ResultadoArchivo ConvertirArchivoAntiguo(std::string_view d, ConversionAntigua& c) {
  std::size_t p = 0;
  if (!LeerPalabraCabecera(d, p, c.palabra)) return Fallo(FalloArchivo::Incompatible);
  c.version = c.palabra[8];
  c.conSolucion = c.version >= 'H';
  if (c.version >= 'H') return ConvertirHS(d, p, c);
  return Convertir2G(d, p, c);
}

}  // namespace archivo
