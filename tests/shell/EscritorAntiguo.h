/*
 * Builds old-version files as byte strings from the global timetable model, which a caller must
 * fill first. ArchivoHS lays out a whole file for versions "H" to "S" and Archivo2G one for "2" to
 * "G"; Solucion and TextosSolucion give the separate solution and free-text files. All four start
 * with the Palabra signature and decimal counts, then append fixed-size binary records with no
 * separators, so record size and order alone locate the data. Record builders start from a zeroed
 * buffer, leaving unwritten gaps as zero. Versions are compared as characters, which works because
 * in ASCII the digits sort before the capital letters.
 */
#pragma once
// A test-side writer of the timetable files of old versions: every field of
// the model is laid, one by one, at the offset and width the old layouts
// give it, so that a reader that confuses two layouts cannot pass.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/K.h"
#include "tests/printing/Bytes.h"
#include "tests/shell/EscritorDat.h"

namespace antiguo {

using namespace bytes;

// The text of a model field into `ancho` bytes at `o` (zero-filled).
template <std::size_t N>
void T(std::string& s, std::size_t o, const char (&campo)[N], std::size_t ancho) {
  // The length is bounded by the array size, so a field filled to its last byte without a
  // terminator is not read past its end. Text after the first zero byte is dropped, which is why
  // areas with embedded zeros are copied with memcpy instead.
  PonerTexto(s, o, std::string_view(campo, strnlen(campo, N)), ancho);
}
// Keeps only the low byte of the value, so 255 and -1 give the same stored byte.
inline void U8(std::string& s, std::size_t o, int v) { s[o] = static_cast<char>(v); }

// Overwrites two placeholders of a fixed 13-character signature: index 8 takes the version and
// index 10 the sub-version. Palabra('K') gives "TALVEX-VK.00E".
inline std::string Palabra(char v, char sub = '0') {
  std::string p = "TALVEX-V?.?0E";
  p[8] = v;
  p[10] = sub;
  return p;
}

// ---------------------------------------------------------------- versions "H" to "S"

inline std::size_t TamNomAsig(char v) { return v < 'K' ? 72 : v < 'O' ? 76 : v < 'P' ? 124 : 136; }
// The thresholds must agree with the offsets in EntidadHS: "K" adds two 32-bit values (432 + 8 =
// 440), "O" widens the texts, and "S" appends a 104-byte field (524 + 104 = 628).
inline std::size_t TamEntidad(char v) { return v < 'K' ? 432 : v < 'O' ? 440 : v < 'S' ? 524 : 628; }
inline std::size_t TamLinea(char v) {
  // "O" to "R" end with the old grid at 240 + 280 = 520. "S" has the same fields and four more
  // bytes, which LineaHS leaves zero.
  return v < 'K' ? 156 : v < 'M' ? 168 : v < 'O' ? 188 : v < 'S' ? 520 : 524;
}

// Three layouts share the leading Id. Before "O" the texts are narrow, and Activ exists only from
// "K", where the record grows from 72 to 76 bytes. Writing it for "H" would run past the buffer,
// hence the check.
inline std::string NomAsigHS(char v, const TNomAsig& r) {
  std::string s(TamNomAsig(v), '\0');
  PonerI32(s, 0, r.Id);
  if (v < 'O') {
    T(s, 4, r.Nombre, 41);
    T(s, 45, r.Abrev, 5);
    T(s, 50, r.Abrev8, 9);
    U8(s, 59, r.Pond);
    PonerI32(s, 60, r.ColorFondo);
    PonerI32(s, 64, r.EstiloFondo);
    PonerI32(s, 68, r.ColorFuente);
    if (v >= 'K') PonerI32(s, 72, r.Activ);
  } else if (v < 'P') {
    T(s, 4, r.Nombre, 81);
    T(s, 85, r.Abrev, 11);
    T(s, 96, r.Abrev8, 11);
    U8(s, 107, r.Pond);
    PonerI32(s, 108, r.ColorFondo);
    PonerI32(s, 112, r.EstiloFondo);
    PonerI32(s, 116, r.ColorFuente);
    PonerI32(s, 120, r.Activ);
  } else {
    // Same texts as in "O", but two more fields at 108 and 114 push the 32-bit values on by 12
    // bytes. The texts end at 118, and bytes 118 and 119 stay zero so that the colours start at
    // 120, a multiple of four.
    T(s, 4, r.Nombre, 81);
    T(s, 85, r.Abrev, 11);
    T(s, 96, r.Abrev8, 11);
    U8(s, 107, r.Pond);
    T(s, 108, r.DeNivel, 6);
    T(s, 114, r.DeCurso, 4);
    PonerI32(s, 120, r.ColorFondo);
    PonerI32(s, 124, r.EstiloFondo);
    PonerI32(s, 128, r.ColorFuente);
    PonerI32(s, 132, r.Activ);
  }
  return s;
}

// The name area is copied raw rather than through T, because a group keeps several zero-terminated
// parts there and a text copy would stop after the first one. The marks are likewise copied as 280
// raw bytes.
inline std::string EntidadHS(char v, const TEntidad& r) {
  std::string s(TamEntidad(v), '\0');
  PonerI32(s, 0, r.Id);
  PonerI32(s, 4, r.N);
  if (v < 'O') {
    // 40 bytes of the name area (for groups its parts in their places).
    std::memcpy(s.data() + 8, r.Nombre, 40);
    T(s, 49, r.Abrev, 4);
    PonerI32(s, 56, r.MaxHDia);
    PonerI32(s, 60, r.MinHDia);
    T(s, 64, r.Depart, 41);
    T(s, 105, r.CodPref, 41);
    std::memcpy(s.data() + 146, r.Marcas, 280);
    if (v >= 'K') {
      PonerI32(s, 432, r.BandaH);
      PonerI32(s, 436, r.Reservado);
    }
    return s;
  }
  // From "O" the name area is 81 bytes, so Abrev follows directly at 8 + 81 = 89. The marks end at
  // 510, and the gap up to 516 stays zero.
  std::memcpy(s.data() + 8, r.Nombre, 81);
  T(s, 89, r.Abrev, 11);
  PonerI32(s, 100, r.MaxHDia);
  PonerI32(s, 104, r.MinHDia);
  T(s, 108, r.Depart, 81);
  T(s, 189, r.CodPref, 41);
  std::memcpy(s.data() + 230, r.Marcas, 280);
  PonerI32(s, 516, r.BandaH);
  PonerI32(s, 520, r.Reservado);
  if (v >= 'S') T(s, 524, r.Email, 104);
  return s;
}

// Before "O" the fields keep their order but shift with the version, so a table of offsets drives
// one sequence of writes. From "O" the abbreviations are 11 bytes wide and a single fixed layout
// serves.
inline std::string LineaHS(char v, const TLineaAsig& r) {
  std::string s(TamLinea(v), '\0');
  PonerI32(s, 0, r.Id);
  if (v < 'O') {
    T(s, 4, r.Asig, 5);
    T(s, 9, r.Grup, 5);
    T(s, 14, r.Prof, 5);
    // An activ of 0 means that the layout has no such field; 0 can serve as the mark because that
    // offset belongs to Id. The struct has no name, so decltype(k) is what lets each row be built
    // as the same type.
    struct {
      std::size_t activ, ids, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, nivelcon,
          sesicon, codpref;
      int aulas;
    } k = v < 'K'   ? decltype(k){0, 24, 40, 41, 45, 74, 76, 78, 80, 84, 86, 115, 1}
          : v < 'M' ? decltype(k){24, 32, 52, 53, 57, 86, 88, 90, 92, 96, 98, 127, 1}
                    : decltype(k){44, 52, 72, 73, 77, 106, 108, 110, 112, 116, 118, 147, 5};
    // Rooms are packed five bytes apart from 19. With one room the next field starts at 24, with
    // five at 19 + 25 = 44, matching the activ offsets of the "K" and "M" rows.
    for (int a = 0; a < k.aulas; ++a) T(s, 19 + 5 * a, r.Aula[a], 5);
    if (k.activ) T(s, k.activ, r.Activ, 5);
    // The resolved ids of the old layout, which the reader must not take.
    for (int i = 0; i < 4; ++i) PonerI32(s, k.ids + 4 * i, 7777);
    U8(s, k.edificio, r.Edificio);
    T(s, k.nhoras, r.NHoras, 4);
    T(s, k.sesi, r.Sesi, 29);
    PonerI16(s, k.nalum, r.NAlum);
    U8(s, k.tipo, r.Tipo);
    PonerI16(s, k.ncon, r.NCon);
    PonerI16(s, k.nconflex, r.NConFlex);
    PonerI16(s, k.nivelcon, r.NivelCon);
    T(s, k.sesicon, r.SesiCon, 29);
    T(s, k.codpref, r.CodPref, 41);
    return s;
  }
  T(s, 4, r.Asig, 11);
  T(s, 15, r.Grup, 11);
  T(s, 26, r.Prof, 11);
  for (int a = 0; a < 5; ++a) T(s, 37 + 11 * a, r.Aula[a], 11);
  T(s, 92, r.Activ, 11);
  // The same trap as in the older layouts: 7777 stands where ids were stored, so a reader that
  // takes them instead of resolving the abbreviations ends up with visibly wrong ids.
  for (int i = 0; i < 5; ++i) PonerI32(s, 104 + 4 * i, 7777);
  U8(s, 124, r.Edificio);
  T(s, 125, r.NHoras, 4);
  T(s, 129, r.Sesi, 29);
  PonerI16(s, 158, r.NAlum);
  U8(s, 160, r.Tipo);
  PonerI16(s, 162, r.NCon);
  PonerI16(s, 164, r.NConFlex);
  PonerI16(s, 168, r.NivelCon);
  T(s, 170, r.SesiCon, 29);
  T(s, 199, r.CodPref, 41);
  std::memset(s.data() + 240, 'x', 280);  // the old line grid, never taken
  return s;
}

// Holds ten parallel slots, stored column by column: all ids from 24, all abbreviations from 64,
// then two byte arrays from 114 and 124. The last two of the 136 bytes stay zero.
inline std::string AsigProfHN(const TAsigProf& r) {
  std::string s(136, '\0');
  PonerI32(s, 0, r.Id);
  PonerI32(s, 4, r.IdAsig);
  T(s, 8, r.Asig, 5);
  T(s, 13, r.Nivel, 6);
  T(s, 19, r.Curso, 4);
  for (int k = 0; k < 10; ++k) {
    PonerI32(s, 24 + 4 * k, r.IdProf[k]);
    T(s, 64 + 5 * k, r.Prof[k], 5);
    U8(s, 114 + k, r.NGr[k]);
    U8(s, 124 + k, r.GruposTomados[k]);
  }
  return s;
}

// Ten slots again, stored as separate arrays. The Gr entries lie 21 bytes apart but only 11 are
// written, so the other ten of each slot stay zero; slot 1 starts at 309.
inline std::string DepartLN(const TLineaDepart& r) {
  std::string s(500, '\0');
  PonerI32(s, 0, r.Id);
  U8(s, 4, r.Marca);
  T(s, 5, r.Depart, 41);
  PonerI32(s, 48, r.IdAsig);
  T(s, 52, r.Asig, 5);
  T(s, 57, r.Nivel, 6);
  T(s, 63, r.Curso, 4);
  T(s, 67, r.NHoras, 4);
  T(s, 71, r.Sesi, 29);
  U8(s, 100, r.Tipo);
  PonerI32(s, 104, r.NGrupos);
  PonerI32(s, 108, r.THoras);
  T(s, 112, r.Grupos, 41);
  U8(s, 153, r.ProfIndet);
  for (int k = 0; k < 10; ++k) {
    PonerI32(s, 156 + 4 * k, r.IdProf[k]);
    T(s, 196 + 5 * k, r.Prof[k], 5);
    PonerI32(s, 248 + 4 * k, r.NGr[k]);
    T(s, 288 + 21 * k, r.Gr[k], 11);
  }
  return s;
}

// A free text of version "H": abbreviations in place of ids.
inline std::string TextoLibreH(const TTextoLibre& r) {
  std::string s(148, '\0');
  PonerI16(s, 0, r.Posicion);
  // The id is used directly as an array index. One that is negative or not below the count gives
  // an empty text, so a free text without a teacher, group or room needs no special case.
  const auto abrev = [](const TEntidad* arr, int32_t id, int32_t num) -> std::string {
    return id >= 0 && id < num ? std::string(arr[id].Abrev) : std::string();
  };
  PonerTexto(s, 2, abrev(Profes, r.Prof, NumProfes), 5);
  PonerTexto(s, 7, abrev(Grupos, r.Grupo, NumGrupos), 5);
  PonerTexto(s, 12, abrev(Aulas, r.Aula, NumAulas), 5);
  for (int k = 0; k < 5; ++k) T(s, 17 + 26 * k, r.Lineas[k], 26);
  return s;
}

// The whole file of the model as it stands in version `v` ("H" to "S").
inline std::string ArchivoHS(char v) {
  // Before "L" the file has no department records, yet the header below still carries
  // NumLineasDepart, so a reader must not go by that count alone.
  const int32_t departs = v >= 'L' ? NumLineasDepart : 0;
  const int32_t cabecera[30] = {
      NumDias, NumHoras, NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas, NumAsigProf,
      UltimaSesion, NumTextosLibres, Cortes[0], Cortes[1], Cortes[2], Cortes[3], Cortes[4],
      Cortes[5], MaxHorasDia, MinHorasDia, MediasHoras, SesionesEnMitad, UsarPrGrAs,
      UsarProfIndet, UsarAulaIndet, UsarConexFlex, UsarMacrosPref, NoNuevosNombres,
      NumLineasDepart, UsarAulasAlter, UsarMarcos, UsarNombresAsig};
  std::string s = Palabra(v);
  for (int32_t x : cabecera) s += " " + std::to_string(x);
  // Exactly one space ends the header. The binary records start at the next byte, so one space
  // more or less would shift all of them.
  s += " ";
  for (int i = 0; i < NumNomAsig; ++i) s += NomAsigHS(v, ::NomAsig[i]);
  for (const TEntidad* arr : {Grupos, Profes, Aulas}) {
    const int32_t num = arr == Grupos ? NumGrupos : arr == Profes ? NumProfes : NumAulas;
    for (int i = 0; i < num; ++i) s += EntidadHS(v, arr[i]);
  }
  for (int i = 0; i < NumLineas; ++i) s += LineaHS(v, LineasAsig[i]);
  // The narrow layout applies before "O"; from there on the record comes from the shared writer in
  // dat. The department rows below switch at the same version.
  for (int i = 0; i < NumAsigProf; ++i)
    s += v < 'O' ? AsigProfHN(FilasAsigProf[i]) : dat::AsigProf(FilasAsigProf[i]);
  for (int i = 0; i < departs; ++i)
    s += v < 'O' ? DepartLN(LineasDepart[i]) : dat::LineaDepart(LineasDepart[i]);
  // Keeps the saved column count of each connection that gets a matrix, and 0 for the rest. The
  // matrices come only after all the connection records, so the second loop needs these counts to
  // know which ones to write.
  std::vector<int32_t> guardadas(MaxConexiones, 0);
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& cx = Conexiones[n];
    const bool matriz = cx.Filas > 0 && cx.Columnas > 0 && CeldaConexion(n, 0, 0);
    if (matriz && v >= 'K') guardadas[n] = dat::ColumnasGuardadas(n);
    // Before "K" the records keep their rows and columns but no matrix follows.
    s += dat::Conexion(cx, matriz ? cx.Filas : 0, v >= 'K' ? guardadas[n] : cx.Columnas);
  }
  for (int n = 0; n < MaxConexiones; ++n) {
    if (guardadas[n] == 0) continue;
    const TConexion& cx = Conexiones[n];
    // Both bounds are inclusive because row 0 and column 0 are stored too: 2 rows and 3 saved
    // columns give 3 * 4 = 12 cells.
    for (int r = 0; r <= cx.Filas; ++r)
      for (int c = 0; c <= guardadas[n]; ++c)
        s += dat::Celda(MatrizDe(Conexiones[n])[r * cx.Columnas + c]);
  }
  s.append(NotasDatos, 1200);
  // UltimaSesion is the index of the last session, not a count, so the loop includes it, and -1
  // writes none. Before "R" the record is cut to its first 100 bytes.
  for (int i = 0; i <= UltimaSesion; ++i) s += dat::Sesion(Sesiones[i]).substr(0, v < 'R' ? 100 : 104);
  s.append(NotasSolucion, 1200);
  for (int i = 0; i < NumTextosLibres; ++i)
    s += v < 'I' ? TextoLibreH(TextosLibres[i]) : dat::TextoLibre(TextosLibres[i]);
  // One comment for each teacher, group and room, with no count of its own: a reader has to add up
  // the three header counts.
  for (int i = 0; i < NumProfes + NumGrupos + NumAulas; ++i) s += dat::Comentario(Comentarios[i]);
  return s;
}

// ---------------------------------------------------------------- versions "2" to "G"

// The few Windows-1252 letters the fixtures use, in the OEM code page 850.
inline std::string Oem(std::string_view t) {
  std::string o(t);
  for (char& c : o) {
    // The cast matters: where char is signed, 0xE1 would be negative and match no case. Each
    // replacement is one byte for one byte, so lengths and offsets do not change.
    switch (static_cast<unsigned char>(c)) {
      case 0xE1: c = static_cast<char>(0xA0); break;  // á
      case 0xF1: c = static_cast<char>(0xA4); break;  // ñ
      case 0xD1: c = static_cast<char>(0xA5); break;  // Ñ
      case 0xE9: c = static_cast<char>(0x82); break;  // é
      case 0xF3: c = static_cast<char>(0xA2); break;  // ó
      default: break;
    }
  }
  return o;
}

// A text field of a version-`v` file: OEM before "B".
template <std::size_t N>
void TO(std::string& s, char v, std::size_t o, const char (&campo)[N], std::size_t ancho) {
  const std::string_view t(campo, strnlen(campo, N));
  PonerTexto(s, o, v < 'B' ? Oem(t) : std::string(t), ancho);
}

// The name takes 41 bytes from "C" on, and also from "5" to "B" when the sub-version is not '0';
// otherwise 21. The later offsets follow from that width: "5" with '0' needs 21 + 5 + 1 = 27
// bytes, with another digit 47, and "D" needs 41 + 5 + 9 + 1 + 12 = 68.
inline std::string NomAsig2G(char v, char sub, const TNomAsig& r) {
  const bool ancho = v >= 'C' || (v >= '5' && sub != '0');
  const std::size_t nombre = ancho ? 41 : 21;
  std::string s(v <= '4' ? 26 : v <= 'B' ? (ancho ? 47 : 27) : v == 'C' ? 56 : 68, '\0');
  TO(s, v, 0, r.Nombre, nombre);
  TO(s, v, nombre, r.Abrev, 5);
  std::size_t p = nombre + 5;
  if (v >= 'C') {
    T(s, p, r.Abrev8, 9);
    p += 9;
  }
  if (v >= '5') U8(s, p, r.Pond);
  if (v >= 'D') {
    PonerI32(s, p + 1, r.ColorFondo);
    PonerI32(s, p + 5, r.EstiloFondo);
    PonerI32(s, p + 9, r.ColorFuente);
  }
  return s;
}

// `grupo`: the record of a group (its name area holds its parts).
inline std::string Entidad2G(char v, const TEntidad& r, bool grupo) {
  const bool c = v >= 'C';
  std::string s(v <= '9' ? 37 : v == 'A' ? 98 : v == 'B' ? 100 : 144, '\0');
  if (c) PonerI16(s, 0, r.N);
  if (v <= '9') {
    if (grupo && v == '9') {
      // Year and letter, a terminator, and from the seventh byte the level.
      PonerTexto(s, 0, std::string(r.G.Curso) + r.G.Grupo, 6);
      T(s, 6, r.G.Nivel, 6);
    } else {
      TO(s, v, 0, r.Nombre, 20);
    }
  } else if (grupo) {
    // Built with an explicit length of 40, so zeros between the parts of a group survive the code
    // page conversion.
    std::string area(r.Nombre, 40);
    if (v < 'B') area = Oem(area);
    std::memcpy(s.data() + (c ? 2 : 0), area.data(), 40);
  } else {
    TO(s, v, c ? 2 : 0, r.Nombre, 40);
  }
  TO(s, v, v <= '9' ? 21 : c ? 43 : 41, r.Abrev, 4);
  // Two limits share one 16-bit value: a maximum of 6 and a minimum of 2 give 6 + 512 = 518. They
  // can be separated again only while the maximum stays within 0 to 255.
  PonerI16(s, v <= '9' ? 26 : c ? 48 : 46, r.MaxHDia + 256 * r.MinHDia);
  if (c) T(s, 50, r.Depart, 41);
  if (v >= 'A') TO(s, v, c ? 92 : 49, r.CodPref, 41);
  return s;
}

// From "9" each cell has two mark bytes; before that just one, taken from the first byte of each
// pair. With 5 days of 12 hours this gives 120 or 60 bytes. The size follows NumDias and NumHoras,
// unlike the fixed 280 bytes of the later versions.
inline std::string Marcas2G(char v, const TEntidad& r) {
  const std::size_t n = static_cast<std::size_t>(NumDias) * NumHoras;
  if (v >= '9') return std::string(r.Marcas, 2 * n);
  std::string s(n, '.');
  for (std::size_t k = 0; k < n; ++k) s[k] = r.Marcas[2 * k];
  return s;
}

// `flexible`: version "D" writes the flexible mark "F" and the line's
// NCONFLEX as its NCON.
inline std::string Linea2G(char v, const TLineaAsig& r, bool flexible = false) {
  std::string s(v <= '8' ? 42 : v <= 'A' ? 100 : v <= 'C' ? 102 : v == 'D' ? 106 : 136, '\0');
  TO(s, v, 0, r.Asig, 5);
  TO(s, v, 5, r.Grup, 5);
  TO(s, v, 10, r.Prof, 5);
  TO(s, v, 15, r.Aula[0], v >= 'E' ? 6 : 5);
  if (v <= '8') {
    // The hours are a number here, not text, and atoi keeps only the leading whole part: "3" is
    // stored as 3, and a text that starts with no number as 0.
    U8(s, 20, std::atoi(r.NHoras));
    T(s, 21, r.Sesi, 8);
    PonerI16(s, 29, r.NAlum);
    U8(s, 31, r.Tipo);
    PonerI16(s, 32, r.NCon);
    T(s, 34, r.SesiCon, 8);
    return s;
  }
  if (v >= 'E') {
    T(s, 21, r.NHoras, 4);
    T(s, 25, r.Sesi, 29);
    PonerI16(s, 54, r.NAlum);
    U8(s, 56, r.Tipo);
    PonerI16(s, 58, r.NCon);
    PonerI16(s, 60, r.NConFlex);
    PonerI16(s, 64, r.NivelCon);
    T(s, 66, r.SesiCon, 29);
    T(s, 95, r.CodPref, 41);
    return s;
  }
  // Versions "9" to "D" differ by small shifts, so they share the writes below. A marca of 0 means
  // that the layout has neither the flexible mark nor NivelCon, which only "D" has.
  const struct {
    std::size_t nhoras, sesi, nalum, tipo, ncon, marca, nivelcon, sesicon, codpref;
  } k = v <= 'A'   ? decltype(k){20, 24, 39, 41, 42, 0, 0, 44, 59}
        : v == 'B' ? decltype(k){20, 24, 40, 42, 44, 0, 0, 46, 61}
        : v == 'C' ? decltype(k){21, 25, 40, 42, 44, 0, 0, 46, 61}
                   : decltype(k){21, 25, 40, 42, 44, 46, 48, 50, 65};
  T(s, k.nhoras, r.NHoras, 4);
  T(s, k.sesi, r.Sesi, 15);
  PonerI16(s, k.nalum, r.NAlum);
  U8(s, k.tipo, r.Tipo);
  PonerI16(s, k.ncon, flexible ? r.NConFlex : r.NCon);
  if (k.marca) {
    U8(s, k.marca, flexible ? 'F' : ' ');
    PonerI16(s, k.nivelcon, r.NivelCon);
  }
  T(s, k.sesicon, r.SesiCon, 15);
  TO(s, v, k.codpref, r.CodPref, 41);
  return s;
}

// Has no ids: a reader must find subjects and teachers by abbreviation. The three ten-slot arrays
// start at 15, 65 and 75 and fill the 85 bytes exactly.
inline std::string AsigProf2G(const TAsigProf& r) {
  std::string s(85, '\0');
  T(s, 0, r.Asig, 5);
  T(s, 5, r.Nivel, 6);
  T(s, 11, r.Curso, 4);
  for (int k = 0; k < 10; ++k) {
    T(s, 15 + 5 * k, r.Prof[k], 5);
    U8(s, 65 + k, r.NGr[k]);
    U8(s, 75 + k, r.GruposTomados[k]);
  }
  return s;
}

// The whole data file of the model as it stands in version `v` ("2" to
// "G") with the sub-version digit `sub`; line 0 is flexible in version "D".
inline std::string Archivo2G(char v, char sub = '0') {
  // Two cuts are packed into one number in base 21: cuts 6 and 10 give 6 + 210 = 216, from which
  // 216 % 21 and 216 / 21 bring them back. This holds only while the first cut is from 0 to 20.
  const int32_t cabecera[15] = {NumDias,     NumHoras,   Cortes[0] + 21 * Cortes[4],
                                Cortes[1] + 21 * Cortes[5], MaxHorasDia, MinHorasDia,
                                NumNomAsig,  NumGrupos,  NumProfes,
                                NumAulas,    NumLineas,  Cortes[2],
                                Cortes[3],   MediasHoras, NumAsigProf};
  std::string s = Palabra(v, sub);
  for (int32_t x : cabecera) s += " " + std::to_string(x);
  s += " ";
  for (int i = 0; i < NumNomAsig; ++i) s += NomAsig2G(v, sub, ::NomAsig[i]);
  // For each kind all the records come first and then all their marks, because the marks are not
  // part of the record here as they are in EntidadHS.
  for (const TEntidad* arr : {Grupos, Profes, Aulas}) {
    const int32_t num = arr == Grupos ? NumGrupos : arr == Profes ? NumProfes : NumAulas;
    for (int i = 0; i < num; ++i) s += Entidad2G(v, arr[i], arr == Grupos);
    for (int i = 0; i < num; ++i) s += Marcas2G(v, arr[i]);
  }
  for (int i = 0; i < NumLineas; ++i) s += Linea2G(v, LineasAsig[i], v == 'D' && i == 0);
  if (v >= 'A')
    for (int i = 0; i < NumAsigProf; ++i) s += AsigProf2G(FilasAsigProf[i]);
  // The tail grows with the version: notes from "4", connections from "D". Notes have a fixed 1200
  // bytes and no length before them, and the 1000 connections are cut to 16 bytes and carry no
  // matrix. Sessions are not written here; Solucion puts them in a file of their own.
  if (v >= '4') {
    std::string notas(NotasDatos, 1200);
    if (v < 'B') notas = Oem(notas);
    s += notas;
  }
  if (v >= 'D')
    for (int n = 0; n < 1000; ++n) s += dat::Conexion(Conexiones[n], 0, 0).substr(0, 16);
  return s;
}

// ---------------------------------------------------------------- separate solution files

inline std::string AbrevDe(const TEntidad* arr, int32_t id) {
  // Stricter than the lookup in TextoLibreH: besides the range, the record at that index must
  // carry the same Id, so an unused or mismatched record gives an empty text.
  return id >= 0 && id < 1000 && arr[id].Id == id ? std::string(arr[id].Abrev) : std::string();
}

// One session in the layout of solution files of version `v`: names in
// place of ids (page 850 before "B"), whole hours before "9".
inline std::string SesionAntigua(char v, const TSesion& r) {
  // The order matters, since the layouts below pick texts by index: up to "9" they skip the chosen
  // teacher at index 3, "A" to "C" take the first six, and later ones take all nine.
  const std::string textos[9] = {
      r.Asig >= 0 && r.Asig < NumNomAsig ? std::string(::NomAsig[r.Asig].Abrev) : "",
      AbrevDe(Grupos, r.Grupo),           AbrevDe(Profes, r.Prof),
      AbrevDe(Profes, r.ProfElegido),     AbrevDe(Aulas, r.Aula),
      AbrevDe(Aulas, r.AulaElegida),      AbrevDe(Grupos, r.GrupoAsignado),
      AbrevDe(Profes, r.ProfAsignado),    AbrevDe(Aulas, r.AulaAsignada)};
  const auto texto = [v](std::string& s, std::size_t o, const std::string& t, std::size_t ancho) {
    PonerTexto(s, o, v < 'B' ? Oem(t) : t, ancho);
  };
  if (v <= '9') {
    std::string s(v <= '8' ? 33 : 34, '\0');
    const int orden[5] = {0, 1, 2, 4, 5};
    for (int k = 0; k < 5; ++k) texto(s, 5 * k, textos[orden[k]], 5);
    PonerI16(s, 25, r.Siguiente);
    U8(s, 27, r.Flags);
    if (v <= '8') {
      // Positions and durations are halved into whole hours, so a duration of 4 is stored as 2 and
      // an odd half hour is lost. A session not placed has a negative position and is stored as
      // 255.
      U8(s, 28, r.Posicion < 0 ? 255 : r.Posicion / 2);
      U8(s, 29, r.Duracion / 2);
      PonerI16(s, 30, r.Alumnos);
      U8(s, 32, r.Tipo);
    } else {
      PonerI16(s, 28, r.Posicion);
      U8(s, 30, r.Duracion);
      PonerI16(s, 31, r.Alumnos);
      U8(s, 33, r.Tipo);
    }
    return s;
  }
  if (v <= 'C') {
    std::string s(v == 'A' ? 39 : 48, '\0');
    for (int k = 0; k < 6; ++k) texto(s, 5 * k, textos[k], 5);
    PonerI16(s, 30, r.Siguiente);
    // From "B" one zero byte after Siguiente moves the next fields on by one; "A" packs them
    // without a gap.
    const std::size_t d = v == 'A' ? 0 : 1;
    U8(s, 32 + d, r.Flags);
    PonerI16(s, 33 + d, r.Posicion);
    U8(s, 35 + d, r.Duracion);
    PonerI16(s, 36 + d, r.Alumnos);
    U8(s, 38 + d, r.Tipo);
    if (v >= 'B') {
      PonerI16(s, 40, r.NCon);
      PonerI16(s, 42, r.PosicionLeccion);
      PonerI16(s, 44, r.IdBloque);
    }
    return s;
  }
  // "D" and "O" share one arrangement and differ only in text width. The numbers start one byte
  // after the nine texts: 9 * 5 + 1 = 46 or 9 * 11 + 1 = 100, and 22 bytes more give the sizes 68
  // and 122.
  if (v == 'D' || v == 'O') {
    const std::size_t t = v == 'D' ? 5 : 11;
    std::string s(v == 'D' ? 68 : 122, '\0');
    for (int k = 0; k < 9; ++k) texto(s, t * k, textos[k], t);
    const std::size_t b = 9 * t + 1;
    PonerI16(s, b, r.Siguiente);
    U8(s, b + 3, r.Flags);
    PonerI16(s, b + 4, r.Posicion);
    U8(s, b + 6, r.Duracion);
    PonerI16(s, b + 7, r.Alumnos);
    U8(s, b + 10, r.Tipo);
    PonerI16(s, b + 12, r.NCon);
    PonerI16(s, b + 14, r.PosicionLeccion);
    PonerI16(s, b + 16, r.IdBloque);
    U8(s, b + 19, ' ');
    PonerI16(s, b + 20, r.NivelCon);
    return s;
  }
  // Reached by the versions above "C" other than "D" and "O". Texts end at 99 and the numbers
  // start at 100 as in "O", but ColumnaBloque at 114 moves PosicionLeccion to 116, so the two
  // layouts must not be mixed.
  std::string s(132, '\0');
  for (int k = 0; k < 9; ++k) texto(s, 11 * k, textos[k], 11);
  PonerI16(s, 100, r.Siguiente);
  U8(s, 102, r.Flags);
  PonerI16(s, 104, r.Posicion);
  U8(s, 106, r.Duracion);
  PonerI16(s, 108, r.Alumnos);
  U8(s, 110, r.Tipo);
  PonerI16(s, 112, r.NCon);
  PonerI16(s, 114, r.ColumnaBloque);
  PonerI16(s, 116, r.PosicionLeccion);
  PonerI16(s, 118, r.AnchoLeccion);
  PonerI16(s, 120, r.IdBloque);
  PonerI16(s, 124, r.NivelCon);
  PonerI16(s, 126, r.NConFlex);
  U8(s, 128, r.PuestaAMano);
  U8(s, 129, r.FilaMatriz);
  U8(s, 130, r.ColumnaMatriz);
  U8(s, 131, r.Marco);
  return s;
}

// The solution file of the sessions as they stand.
inline std::string Solucion(char v) {
  // The header holds the last index, not the number of sessions: a value of 41 is followed by 42
  // records.
  std::string s = Palabra(v) + " " + std::to_string(UltimaSesion) + " ";
  for (int i = 0; i <= UltimaSesion; ++i) s += SesionAntigua(v, Sesiones[i]);
  std::string notas(NotasSolucion, 1200);
  s += v < 'B' ? Oem(notas) : notas;
  return s;
}

// The free-text file of the texts in records 0 .. NumTextosLibres - 1.
inline std::string TextosSolucion(char v) {
  std::string s = Palabra(v) + " " + std::to_string(NumTextosLibres) + " ";
  for (int i = 0; i < NumTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    // The wide form covers versions up to "8" and also "A", but not "9", so no single threshold
    // can select it. It stores the position in one byte, 255 when negative, and the abbreviations
    // in 11 bytes instead of 5.
    const bool largo = v <= '8' || v == 'A';
    std::string r(v <= '8' ? 164 : v == 'A' ? 165 : 148, '\0');
    std::size_t o;
    if (largo) {
      U8(r, 0, t.Posicion < 0 ? 255 : t.Posicion);
      // "A" leaves a zero byte after the position, which makes its record 165 bytes instead of
      // 164: 2 + 3 * 11 + 5 * 26.
      o = v == 'A' ? 2 : 1;
    } else {
      PonerI16(r, 0, t.Posicion);
      o = 2;
    }
    const std::size_t ancho = largo ? 11 : 5;
    PonerTexto(r, o, AbrevDe(Profes, t.Prof), ancho);
    PonerTexto(r, o + ancho, AbrevDe(Grupos, t.Grupo), ancho);
    PonerTexto(r, o + 2 * ancho, AbrevDe(Aulas, t.Aula), ancho);
    for (int k = 0; k < 5; ++k) {
      const std::string l(t.Lineas[k], strnlen(t.Lineas[k], 26));
      PonerTexto(r, o + 3 * ancho + 26 * k, v < 'B' ? Oem(l) : l, 26);
    }
    s += r;
  }
  return s;
}

}  // namespace antiguo
