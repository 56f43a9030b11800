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
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "shell/ArchivoInterno.h"

namespace archivo {

namespace {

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

template <class T>
void Anadir(std::string& s, const T& r) {
  s.append(reinterpret_cast<const char*>(&r), sizeof r);
}

// The file read front to back; every take is checked against its length.
struct Lector {
  std::string_view d;
  std::size_t pos;
  bool Hay(std::size_t n, std::size_t tam) const {
    return pos <= d.size() && (d.size() - pos) / tam >= n;
  }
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
  if (v >= 'K') {
    r.BandaH = I32(q, 432);
    r.Reservado = I32(q, 436);
  }
  return r;
}

TLineaAsig LineaHS(char v, const char* q) {
  TLineaAsig r{};
  if (v >= 'O') {
    std::memcpy(&r, q, 240);
    r.IdAsig = r.IdGrupo = r.IdProf = r.IdAula = 0;
  } else {
    // Offsets of the fields that move between the three old layouts.
    struct Desp {
      std::size_t activ, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, nivelcon, sesicon,
          codpref;
      int aulas;
    };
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
  r.IdActiv = NINGUNO;
  std::memset(r.Marcas, '.', sizeof r.Marcas);
  return r;
}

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
    Texto(r.Gr[k], q, 288 + 21 * k, 11);
  }
  return r;
}

ResultadoArchivo ConvertirHS(std::string_view d, std::size_t p, ConversionAntigua& c) {
  const char v = c.version;
  int32_t h[NumEnterosCabecera];
  if (!LeerEnteros(d, p, h, NumEnterosCabecera)) return CabeceraMala();
  if (p >= d.size()) return Corto(B_NOMASIG);
  // Before "L" the file has no department lines, whatever its header says.
  const int32_t departs = v >= 'L' ? h[26] : 0;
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
  std::copy(h, h + 25, n);
  // Four options of their own become the packed value; no concerts before "T".
  n[25] = (h[25] != 0) + 2 * (h[27] != 0) + 4 * (h[28] != 0) + 8 * (h[29] != 0);
  n[26] = departs;
  std::string& s = c.imagen;
  CabeceraActual(s, n);

  const std::size_t tamNom = v < 'K' ? 72 : v < 'O' ? 76 : v < 'P' ? 124 : 136;
  const std::size_t tamEnt = v < 'K' ? 432 : v < 'O' ? 440 : v < 'S' ? 524 : 628;
  const std::size_t tamLin = v < 'K' ? 156 : v < 'M' ? 168 : v < 'O' ? 188 : v < 'S' ? 520 : 524;
  const std::size_t tamAP = v < 'O' ? 136 : 204;
  const std::size_t tamDep = v < 'O' ? 500 : 564;
  const std::size_t tamSes = v < 'R' ? 100 : 104;
  Lector l{d, p + 1};

  if (!l.Hay(h[2], tamNom)) return Corto(B_NOMASIG);
  for (int32_t i = 0; i < h[2]; ++i) {
    const char* q = l.Tomar(tamNom);
    if (tamNom == sizeof(TNomAsig))
      s.append(q, tamNom);
    else
      Anadir(s, NomAsigHS(v, q));
  }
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
  for (int k = 0; k < MaxConexiones; ++k) {
    TConexion cx;
    std::memcpy(&cx, l.Tomar(sizeof cx), sizeof cx);
    if (v < 'K') {
      // No matrices stored: they are built when the names are next resolved.
      cx.Filas = cx.Columnas = 0;
    } else if (cx.Filas > 0 && cx.Columnas > 0) {
      if (cx.Filas > MaxMiembrosConexion || cx.Columnas > PosicionesSemana)
        return ConexionMala(k);
      celdas += static_cast<std::size_t>(cx.Filas + 1) * (cx.Columnas + 1);
    }
    Anadir(s, cx);
  }
  if (!l.Hay(celdas, sizeof(TCeldaConexion))) return Corto(B_MATRICES);
  s.append(l.Tomar(celdas * sizeof(TCeldaConexion)), celdas * sizeof(TCeldaConexion));
  if (!l.Hay(1, TamNotas)) return Corto(B_NOTASDATOS);
  s.append(l.Tomar(TamNotas), TamNotas);
  if (!l.Hay(h[8] + 1, tamSes)) return Corto(B_SESIONES);
  for (int32_t i = 0; i <= h[8]; ++i) {
    TSesion x{};
    std::memcpy(&x, l.Tomar(tamSes), tamSes);  // before "R" the time framework is 0
    Anadir(s, x);
  }
  if (!l.Hay(1, TamNotas)) return Corto(B_NOTASSOLUCION);
  s.append(l.Tomar(TamNotas), TamNotas);
  if (!l.Hay(h[9], sizeof(TTextoLibre))) return Corto(B_TEXTOS);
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

}  // namespace

bool EsVersionAntigua(std::string_view d) {
  std::size_t p = 0;
  char palabra[32];
  return LeerPalabraCabecera(d, p, palabra) && palabra[8] < 'T';
}

ResultadoArchivo ConvertirArchivoAntiguo(std::string_view d, ConversionAntigua& c) {
  std::size_t p = 0;
  if (!LeerPalabraCabecera(d, p, c.palabra)) return Fallo(FalloArchivo::Incompatible);
  c.version = c.palabra[8];
  c.conSolucion = c.version >= 'H';
  if (c.version >= 'H') return ConvertirHS(d, p, c);
  ResultadoArchivo r = Fallo(FalloArchivo::VersionAntigua);
  r.version = c.version;
  return r;
}

}  // namespace archivo
