/*
 * Turns the model's global arrays into the byte image of a timetable file. Each record function
 * starts from a zeroed string of the record's fixed size and lays the fields at literal offsets,
 * so the bytes between fields stay zero whatever memory holds. Archivo joins a text header, the
 * records in file order and the connection matrices; Situar walks the same order over a finished
 * image and gives back where each block starts. Sizes and order therefore stand twice, in the
 * writers and in Situar, and must change together.
 */
#pragma once
// A test-side writer of timetable files: every field of the model is laid
// at its documented offset, one by one, so that a layout error in the
// product's records cannot hide behind a shared definition.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"
#include "tests/printing/Bytes.h"

namespace dat {

using namespace bytes;

// The raw bytes of a field of `ancho` bytes at `o`.
inline void Crudo(std::string& s, std::size_t o, const void* p, std::size_t ancho) {
  // The caller keeps o + ancho within the record, as nothing here checks it. The full width is
  // copied, so bytes after a text's terminator reach the file too.
  std::memcpy(s.data() + o, p, ancho);
}
// Keeps the low byte alone: -1 is stored as 255.
inline void U8(std::string& s, std::size_t o, int v) { s[o] = static_cast<char>(v); }

// The texts end at 114 + 4 = 118 and the integers begin again at 120, so two zero bytes lie
// between them.
inline std::string NomAsig(const TNomAsig& r) {
  std::string s(136, '\0');
  PonerI32(s, 0, r.Id);
  Crudo(s, 4, r.Nombre, 81);
  Crudo(s, 85, r.Abrev, 11);
  Crudo(s, 96, r.Abrev8, 11);
  U8(s, 107, r.Pond);
  Crudo(s, 108, r.DeNivel, 6);
  Crudo(s, 114, r.DeCurso, 4);
  PonerI32(s, 120, r.ColorFondo);
  PonerI32(s, 124, r.EstiloFondo);
  PonerI32(s, 128, r.ColorFuente);
  PonerI32(s, 132, r.Activ);
  return s;
}

// One layout serves groups, teachers and classrooms, as Archivo uses it for all three. The marks
// end at 230 + 280 = 510 and the next integer starts at 512.
inline std::string Entidad(const TEntidad& r) {
  std::string s(628, '\0');
  PonerI32(s, 0, r.Id);
  PonerI32(s, 4, r.N);
  Crudo(s, 8, r.Nombre, 81);
  Crudo(s, 89, r.Abrev, 11);
  PonerI32(s, 100, r.MaxHDia);
  PonerI32(s, 104, r.MinHDia);
  Crudo(s, 108, r.Depart, 81);
  Crudo(s, 189, r.CodPref, 41);
  Crudo(s, 230, r.Marcas, 280);
  PonerI32(s, 512, 0);  // the grid's slot means nothing on disk
  PonerI32(s, 516, r.BandaH);
  PonerI32(s, 520, r.Reservado);
  Crudo(s, 524, r.Email, 104);
  return s;
}

inline std::string LineaAsig(const TLineaAsig& r) {
  std::string s(532, '\0');
  PonerI32(s, 0, r.Id);
  Crudo(s, 4, r.Asig, 11);
  Crudo(s, 15, r.Grup, 11);
  Crudo(s, 26, r.Prof, 11);
  // Five names of 11 bytes from 37 on: the last starts at 81 and ends at 92, where the next field
  // begins.
  for (int k = 0; k < 5; ++k) Crudo(s, 37 + 11 * k, r.Aula[k], 11);
  Crudo(s, 92, r.Activ, 11);
  PonerI32(s, 104, r.IdAsig);
  PonerI32(s, 108, r.IdGrupo);
  PonerI32(s, 112, r.IdProf);
  PonerI32(s, 116, r.IdAula);
  PonerI32(s, 120, r.IdActiv);
  U8(s, 124, r.Edificio);
  Crudo(s, 125, r.NHoras, 4);
  Crudo(s, 129, r.Sesi, 29);
  PonerI16(s, 158, r.NAlum);
  U8(s, 160, r.Tipo);
  PonerI16(s, 162, r.NCon);
  PonerI16(s, 164, r.NConFlex);
  PonerI16(s, 168, r.NivelCon);
  Crudo(s, 170, r.SesiCon, 29);
  Crudo(s, 199, r.CodPref, 41);
  Crudo(s, 240, r.Marcas, 280);
  U8(s, 520, r.Marca);
  Crudo(s, 521, r.CConcierto, 11);
  return s;
}

inline std::string AsigProf(const TAsigProf& r) {
  std::string s(204, '\0');
  PonerI32(s, 0, r.Id);
  PonerI32(s, 4, r.IdAsig);
  Crudo(s, 8, r.Asig, 11);
  Crudo(s, 19, r.Nivel, 6);
  Crudo(s, 25, r.Curso, 4);
  // Four parallel arrays of ten: slot k of each belongs to the same teacher. For k = 9 the offsets
  // are 68, 171, 191 and 201, which leaves two zero bytes at the end of the record.
  for (int k = 0; k < 10; ++k) {
    PonerI32(s, 32 + 4 * k, r.IdProf[k]);
    Crudo(s, 72 + 11 * k, r.Prof[k], 11);
    U8(s, 182 + k, r.NGr[k]);
    U8(s, 192 + k, r.GruposTomados[k]);
  }
  return s;
}

inline std::string LineaDepart(const TLineaDepart& r) {
  std::string s(564, '\0');
  PonerI32(s, 0, r.Id);
  U8(s, 4, r.Marca);
  Crudo(s, 5, r.Depart, 41);
  PonerI32(s, 48, r.IdAsig);
  Crudo(s, 52, r.Asig, 11);
  Crudo(s, 63, r.Nivel, 6);
  Crudo(s, 69, r.Curso, 4);
  Crudo(s, 73, r.NHoras, 4);
  Crudo(s, 77, r.Sesi, 29);
  U8(s, 106, r.Tipo);
  PonerI32(s, 108, r.NGrupos);
  PonerI32(s, 112, r.THoras);
  Crudo(s, 116, r.Grupos, 41);
  U8(s, 157, r.ProfIndet);
  for (int k = 0; k < 10; ++k) {
    PonerI32(s, 160 + 4 * k, r.IdProf[k]);
    Crudo(s, 200 + 11 * k, r.Prof[k], 11);
    // Here NGr takes four bytes, while AsigProf stores its own in one. The names before it end at
    // 200 + 110 = 310, rounded up to 312.
    PonerI32(s, 312 + 4 * k, r.NGr[k]);
    Crudo(s, 352 + 21 * k, r.Gr[k], 21);
  }
  return s;
}

inline std::string Concierto(const TConcierto& r) {
  std::string s(68, '\0');
  PonerI32(s, 0, r.Id);
  Crudo(s, 4, r.CodConc, 11);
  Crudo(s, 15, r.DescConc, 53);
  return s;
}

// The size comes from the caller, not from the record, because the stored column count can be
// smaller than the one in memory. Bytes 0 to 3 and 20 to 23 stay zero.
inline std::string Conexion(const TConexion& r, int32_t filas, int32_t columnas) {
  std::string s(32, '\0');
  PonerI32(s, 4, r.ColorFondo);
  PonerI32(s, 8, r.EstiloFondo);
  PonerI32(s, 12, r.ColorFuente);
  PonerI32(s, 16, r.Tipo);
  PonerI32(s, 24, filas);
  PonerI32(s, 28, columnas);
  return s;
}

inline std::string Celda(const TCeldaConexion& r) {
  std::string s(24, '\0');
  PonerI32(s, 0, r.Linea);
  U8(s, 4, r.Duracion);
  PonerI16(s, 6, r.PosLeccion);
  PonerI16(s, 8, r.AnchoLeccion);
  PonerI16(s, 10, r.ColumnaBloque);
  PonerI16(s, 12, r.NCon);
  PonerI16(s, 14, r.IdBloque);
  PonerI32(s, 16, r.Fijada);
  PonerI32(s, 20, r.Reservado);
  return s;
}

inline std::string Sesion(const TSesion& r) {
  std::string s(104, '\0');
  // The order of this list is the order on disk: fourteen integers fill bytes 0 to 55 and the
  // flags follow at 56.
  const int32_t enteros[] = {r.Linea,        r.Asig,          r.Grupo,
                             r.Prof,         r.ProfElegido,   r.ProfElegidoPrevio,
                             r.Aula,         r.AulaElegida,   r.AulaElegidaPrevia,
                             r.GrupoAsignado, r.ProfAsignado, r.AulaAsignada,
                             r.FilaAsigProf, r.Siguiente};
  for (int k = 0; k < 14; ++k) PonerI32(s, 4 * k, enteros[k]);
  // Only the two low bits are stored; a 7 in memory becomes 3.
  U8(s, 56, r.Flags & 3);
  PonerI32(s, 60, r.Posicion);
  U8(s, 64, r.Duracion);
  PonerI32(s, 68, r.Alumnos);
  U8(s, 72, r.Tipo);
  PonerI16(s, 74, r.ColumnaBloque);
  PonerI16(s, 76, r.PosicionLeccion);
  PonerI16(s, 78, r.AnchoLeccion);
  PonerI16(s, 80, r.IdBloque);
  U8(s, 82, r.Edificio);
  PonerI16(s, 84, r.NCon);
  PonerI16(s, 86, r.NConFlex);
  PonerI16(s, 88, r.NivelCon);
  U8(s, 90, r.PuestaAMano);
  U8(s, 91, r.FilaMatriz);
  U8(s, 92, r.ColumnaMatriz);
  PonerI32(s, 96, r.MarcaRegenera);
  U8(s, 100, r.Marco);
  return s;
}

inline std::string TextoLibre(const TTextoLibre& r) {
  std::string s(148, '\0');
  PonerI16(s, 0, r.Posicion);
  PonerI32(s, 4, r.Prof);
  PonerI32(s, 8, r.Grupo);
  PonerI32(s, 12, r.Aula);
  for (int k = 0; k < 5; ++k) Crudo(s, 16 + 26 * k, r.Lineas[k], 26);
  return s;
}

inline std::string Comentario(const TComentario& r) {
  std::string s(308, '\0');
  U8(s, 0, r.Tipo);
  PonerI32(s, 4, r.IdEntidad);
  Crudo(s, 8, r.Texto, 300);
  return s;
}

// The stored column count of a connection: 1 + the last column where a
// participant row holds a real line; 1 when none does.
inline int32_t ColumnasGuardadas(int32_t n) {
  const TConexion& cx = Conexiones[n];
  int32_t usadas = 1;
  for (int32_t r = 0; r < cx.Filas; ++r)
    for (int32_t c = 0; c < cx.Columnas; ++c) {
      const TCeldaConexion* x = CeldaConexion(n, r, c);
      // With real lines in columns 0 and 4 of a six-column matrix the result is 5, so the empty
      // last column is not counted.
      if (x && x->Linea >= 0 && x->Linea < MaxLineas) usadas = std::max(usadas, c + 1);
    }
  return usadas;
}

// The whole file of the model as it stands.
inline std::string Archivo() {
  int32_t textos = 0;
  // Counts the entries in use with the same test as the loop that writes them below, so the header
  // agrees with the records whatever NumTextosLibres says.
  for (int i = 0; i < MaxTextosLibres; ++i) textos += TextosLibres[i].Posicion != -1;
  // Situar reads the counts back by index: 2 to 7 for the first record blocks, 8 for the last
  // session, 9 for the free texts, 26 and 27 for LineasDepart and Conciertos. Five flags share
  // slot 25, one bit each: with the first, fourth and fifth set it holds 1 + 8 + 16 = 25.
  const int32_t cabecera[30] = {
      NumDias, NumHoras, NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas, NumAsigProf,
      UltimaSesion, textos, Cortes[0], Cortes[1], Cortes[2], Cortes[3], Cortes[4], Cortes[5],
      MaxHorasDia, MinHorasDia, MediasHoras, SesionesEnMitad, UsarPrGrAs, UsarProfIndet,
      UsarAulaIndet, UsarConexFlex, UsarMacrosPref,
      NoNuevosNombres + 2 * UsarAulasAlter + 4 * UsarMarcos + 8 * UsarNombresAsig +
          16 * UsarConcierto,
      NumLineasDepart, NumConciertos, 0, 0};
  // The version letter is the character at index 8, the second V; tests overwrite it to present
  // the image as another version.
  std::string s = "TALVEX-VV.00E";
  for (int32_t v : cabecera) s += " " + std::to_string(v);
  s += " ";
  // The leading :: names the global array, which the function of the same name hides inside this
  // namespace.
  for (int i = 0; i < NumNomAsig; ++i) s += NomAsig(::NomAsig[i]);
  for (int i = 0; i < NumGrupos; ++i) s += Entidad(Grupos[i]);
  for (int i = 0; i < NumProfes; ++i) s += Entidad(Profes[i]);
  for (int i = 0; i < NumAulas; ++i) s += Entidad(Aulas[i]);
  for (int i = 0; i < NumLineas; ++i) s += LineaAsig(LineasAsig[i]);
  for (int i = 0; i < NumAsigProf; ++i) s += AsigProf(FilasAsigProf[i]);
  for (int i = 0; i < NumLineasDepart; ++i) s += LineaDepart(LineasDepart[i]);
  for (int i = 0; i < NumConciertos; ++i) s += Concierto(Conciertos[i]);
  std::vector<int32_t> guardadas(MaxConexiones, 0);
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& cx = Conexiones[n];
    const bool matriz = cx.Filas > 0 && cx.Columnas > 0 && CeldaConexion(n, 0, 0);
    if (matriz) guardadas[n] = ColumnasGuardadas(n);
    // A connection without a matrix is still written, as 0 by 0, which keeps this block at a fixed
    // length.
    s += Conexion(cx, matriz ? cx.Filas : 0, guardadas[n]);
  }
  for (int n = 0; n < MaxConexiones; ++n) {
    if (guardadas[n] == 0) continue;
    const TConexion& cx = Conexiones[n];
    // Both bounds are inclusive: one extra row, and one extra cell in each row. With 3 rows and 2
    // stored columns that is 4 x 3 = 12 cells, or 288 bytes. The index steps by the columns in
    // memory, not by those stored.
    for (int r = 0; r <= cx.Filas; ++r)
      for (int c = 0; c <= guardadas[n]; ++c) {
        // The extra cell of a run is the next cell of the matrix in memory
        // (for the last run, the matrix's spare cell).
        s += Celda(MatrizDe(Conexiones[n])[r * cx.Columnas + c]);
      }
  }
  s.append(NotasDatos, 1200);
  // UltimaSesion is an index, not a count: at 0 one session is still written.
  for (int i = 0; i <= UltimaSesion; ++i) s += Sesion(Sesiones[i]);
  s.append(NotasSolucion, 1200);
  for (int i = 0; i < MaxTextosLibres; ++i)
    if (TextosLibres[i].Posicion != -1) s += TextoLibre(TextosLibres[i]);
  for (int i = 0; i < NumProfes + NumGrupos + NumAulas; ++i) s += Comentario(Comentarios[i]);
  return s;
}

// Byte offsets of the blocks of an image written by Archivo(), for tests
// that damage one block.
struct Bloques {
  std::size_t cabecera, nomAsig, grupos, profes, aulas, lineas, asigProf, depart, conciertos,
      conexiones, matrices, notasDatos, sesiones, notasSolucion, textos, comentarios, fin;
};
// Expects an undamaged image with thirty header integers. Take the offsets before damaging it,
// since a changed count shifts the blocks computed after it.
inline Bloques Situar(const std::string& s) {
  Bloques b{};
  std::size_t p = 0;
  int32_t v[30];
  for (int i = 0; i < 31; ++i) {  // the word, then the thirty integers
    while (s[p] == ' ') ++p;
    const std::size_t inicio = p;
    while (s[p] != ' ') ++p;
    if (i > 0) v[i - 1] = std::stoi(s.substr(inicio, p - inicio));
  }
  // Exactly one space is skipped, because the next byte is already binary and may itself have the
  // value of a space.
  b.cabecera = p + 1;
  b.nomAsig = b.cabecera;
  b.grupos = b.nomAsig + 136u * v[2];
  b.profes = b.grupos + 628u * v[3];
  b.aulas = b.profes + 628u * v[4];
  b.lineas = b.aulas + 628u * v[5];
  b.asigProf = b.lineas + 532u * v[6];
  b.depart = b.asigProf + 204u * v[7];
  b.conciertos = b.depart + 564u * v[26];
  b.conexiones = b.conciertos + 68u * v[27];
  // The literal 1000 has to equal MaxConexiones, the number of connection headers Archivo writes.
  b.matrices = b.conexiones + 32u * 1000;
  std::size_t celdas = 0;
  for (int n = 0; n < 1000; ++n) {
    // The size is read from the connection's own header, and the matrix is counted with its extra
    // row and column.
    const int32_t f = I32(s, b.conexiones + 32u * n + 24), c = I32(s, b.conexiones + 32u * n + 28);
    if (f > 0 && c > 0) celdas += static_cast<std::size_t>(f + 1) * (c + 1);
  }
  b.notasDatos = b.matrices + 24 * celdas;
  b.sesiones = b.notasDatos + 1200;
  b.notasSolucion = b.sesiones + 104u * (v[8] + 1);
  b.textos = b.notasSolucion + 1200;
  b.comentarios = b.textos + 148u * v[9];
  b.fin = b.comentarios + 308u * (v[3] + v[4] + v[5]);
  return b;
}

}  // namespace dat
