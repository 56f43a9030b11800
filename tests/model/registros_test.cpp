// Byte layouts checked against the stored offsets by reading raw bytes,
// independently of the structs' own field order.
#include <gtest/gtest.h>

#include <cstring>

#include "model/K.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_registros {

namespace {
// Copies the four bytes at off into a local: the offset need not be aligned for int32_t, and
// memcpy avoids a misaligned or aliased read. The caller must keep off + 4 within sizeof(T), since
// nothing here checks it.
template <class T>
int32_t I32(const T& r, int off) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + off, 4);
  return v;
}
template <class T>
int16_t I16(const T& r, int off) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + off, 2);
  return v;
}
// The cast to uint8_t keeps a stored 255 from reading as -1 where char is signed; the SIN_FILA
// check depends on it.
template <class T>
uint8_t U8(const T& r, int off) {
  return static_cast<uint8_t>(reinterpret_cast<const char*>(&r)[off]);
}
// Points into r itself, so r must outlive the use and the text there must end in a null.
template <class T>
const char* Txt(const T& r, int off) {
  return reinterpret_cast<const char*>(&r) + off;
}
}  // namespace

// Trailing padding can change a size while the offsets tested below still hold, so the totals are
// compared separately.
TEST(Registros, Sizes) {
  const struct {
    const char* nombre;
    std::size_t tam, esperado;
  } casos[] = {
      {"TNomAsig", sizeof(TNomAsig), 136},       {"TEntidad", sizeof(TEntidad), 628},
      {"TLineaAsig", sizeof(TLineaAsig), 532},   {"TDatosLinea", sizeof(TDatosLinea), 56},
      {"TSesion", sizeof(TSesion), 104},         {"TAsigProf", sizeof(TAsigProf), 204},
      {"TLineaDepart", sizeof(TLineaDepart), 564}, {"TConcierto", sizeof(TConcierto), 68},
      {"TConexion", sizeof(TConexion), 32},      {"TCeldaConexion", sizeof(TCeldaConexion), 24},
      {"TTextoLibre", sizeof(TTextoLibre), 148}, {"TComentario", sizeof(TComentario), 308},
      {"TFranjaMarco", sizeof(TFranjaMarco), 56}, {"TCombinacion", sizeof(TCombinacion), 2440},
      {"TPasoDeshacer", sizeof(TPasoDeshacer), 24},
  };
  for (const auto& c : casos) EXPECT_EQ(c.tam, c.esperado) << c.nombre;
}

TEST(Registros, SessionFieldsAtStoredOffsets) {
  // Value initialisation zeroes the record, so a field that moved tends to read as 0. Nearly all
  // the expected values differ, which makes two swapped fields show up.
  TSesion s{};
  s.Linea = 11;
  s.Prof = INDETERMINADO;
  s.ProfElegido = 7;
  s.AulaAsignada = 12;
  s.Siguiente = 99;
  // Two separate bits, read back together as 3 at offset 56.
  s.Flags = SES_FIJA | SES_MARCADA;
  s.Posicion = -1;
  s.Duracion = 2;
  s.Tipo = 'G';
  s.ColumnaBloque = 3;
  // NINGUNO is 29999, which still fits the 16-bit field at offset 80.
  s.IdBloque = NINGUNO;
  s.NivelCon = 4;
  s.ColumnaMatriz = SIN_FILA;
  s.Marco = 1;
  EXPECT_EQ(I32(s, 0), 11);
  EXPECT_EQ(I32(s, 12), 29998);
  EXPECT_EQ(I32(s, 16), 7);
  EXPECT_EQ(I32(s, 44), 12);
  EXPECT_EQ(I32(s, 52), 99);
  EXPECT_EQ(U8(s, 56), 3);
  EXPECT_EQ(I32(s, 60), -1);
  EXPECT_EQ(U8(s, 64), 2);
  EXPECT_EQ(U8(s, 72), 'G');
  EXPECT_EQ(I16(s, 74), 3);
  EXPECT_EQ(I16(s, 80), 29999);
  EXPECT_EQ(I16(s, 88), 4);
  EXPECT_EQ(U8(s, 92), 255);
  EXPECT_EQ(U8(s, 100), 1);
}

TEST(Registros, EntityAndGroupNameParts) {
  TEntidad e{};
  plat::CopiarCampo(e.G.Turno, "M");
  plat::CopiarCampo(e.G.Nivel, "ESO");
  plat::CopiarCampo(e.G.Curso, "1");
  plat::CopiarCampo(e.G.Grupo, "A");
  plat::CopiarCampo(e.G.Tutor, "PEREZ");
  plat::CopiarCampo(e.Abrev, "1ESOA");
  e.MaxAlum = 30;
  e.BandaH = 1;
  // Marcas starts at 230, so this entry is byte 230 + 279 = 509, short of BandaH at 516.
  e.Marcas[279] = 'x';
  plat::CopiarCampo(e.Email, "a@b.c");
  EXPECT_STREQ(Txt(e, 8), "M");
  EXPECT_STREQ(Txt(e, 10), "ESO");
  EXPECT_STREQ(Txt(e, 16), "1");
  EXPECT_STREQ(Txt(e, 20), "A");
  EXPECT_STREQ(Txt(e, 22), "PEREZ");
  EXPECT_STREQ(Txt(e, 89), "1ESOA");
  EXPECT_EQ(I32(e, 100), 30);
  EXPECT_EQ(U8(e, 230 + 279), 'x');
  EXPECT_EQ(I32(e, 516), 1);
  EXPECT_STREQ(Txt(e, 524), "a@b.c");
}

TEST(Registros, SubjectLineFieldsAtStoredOffsets) {
  TLineaAsig l{};
  // Classroom names are 11 bytes apart: entry 4 starts at 37 + 4 * 11 = 81.
  plat::CopiarCampo(l.Aula[4], "LAB");
  // \xBD is the half sign as one Windows-1252 byte; in UTF-8 it would take two bytes of the field.
  plat::CopiarCampo(l.NHoras, "1\xBD");
  l.NAlum = 25;
  l.NCon = 12;
  l.NConFlex = 13;
  l.NivelCon = 2;
  l.Marca = 1;
  plat::CopiarCampo(l.CConcierto, "C1");
  EXPECT_STREQ(Txt(l, 37 + 44), "LAB");
  EXPECT_STREQ(Txt(l, 125), "1\xBD");
  EXPECT_EQ(I16(l, 158), 25);
  EXPECT_EQ(I16(l, 162), 12);
  EXPECT_EQ(I16(l, 164), 13);
  EXPECT_EQ(I16(l, 168), 2);
  EXPECT_EQ(U8(l, 520), 1);
  EXPECT_STREQ(Txt(l, 521), "C1");
}

TEST(Registros, OtherRecordsAtStoredOffsets) {
  TLineaDepart d{};
  // Entry 9 of the 4-byte counts lies at 312 + 9 * 4 = 348 and ends where Gr starts, at 352. Names
  // in Gr are 21 bytes apart, so its entry 9 starts at 541.
  d.NGr[9] = 4;
  plat::CopiarCampo(d.Gr[9], "1A,1B");
  d.ProfIndet = 1;
  EXPECT_EQ(I32(d, 312 + 36), 4);
  EXPECT_STREQ(Txt(d, 352 + 9 * 21), "1A,1B");
  EXPECT_EQ(U8(d, 157), 1);

  TAsigProf a{};
  a.NGr[0] = 2;
  // One byte per counter: entry 9 at 201 puts entry 0 at 192.
  a.GruposTomados[9] = 1;
  plat::CopiarCampo(a.Prof[9], "JUAN");
  EXPECT_EQ(U8(a, 182), 2);
  EXPECT_EQ(U8(a, 201), 1);
  EXPECT_STREQ(Txt(a, 72 + 99), "JUAN");

  TCeldaConexion c{};
  c.IdBloque = 7;
  c.Fijada = -1;
  EXPECT_EQ(I16(c, 14), 7);
  EXPECT_EQ(I32(c, 16), -1);

  TTextoLibre t{};
  t.Posicion = -1;
  plat::CopiarCampo(t.Lineas[4], "fin");
  EXPECT_EQ(I16(t, 0), -1);
  EXPECT_STREQ(Txt(t, 16 + 4 * 26), "fin");

  TFranjaMarco f{};
  f.LongDuracion = 2;
  f.DuracionMin = 60;
  EXPECT_EQ(U8(f, 36), 2);
  EXPECT_EQ(I32(f, 52), 60);

  TCombinacion k{};
  k.NumMovimientos = 3;
  // Total lies at 608 * 4 = 2432. 1.5 is exact in binary, so the float can be compared without a
  // tolerance.
  k.Total = 1.5f;
  EXPECT_EQ(I32(k, 2400), 3);
  float total;
  std::memcpy(&total, reinterpret_cast<const char*>(&k) + 608 * 4, 4);
  EXPECT_EQ(total, 1.5f);
}

// Cuts are given in hours and limits come out in half hours: with six hours, a cut at 3 gives
// limits 0, 6 and 12. A zero cut is unused. Without cuts there is one interval and only its start
// is stored, the rest being -1.
TEST(IntervalosDia, FromCuts) {
  const struct {
    int cortes[6];
    int num;
    int limites[4];
  } casos[] = {
      {{0, 0, 0, 0, 0, 0}, 1, {0, -1, -1, -1}},
      {{3, 0, 0, 0, 0, 0}, 2, {0, 6, 12, -1}},
      {{2, 4, 0, 0, 0, 0}, 3, {0, 4, 8, 12}},
  };
  // The calculation reads the globals NumHoras and Cortes. The checks below are EXPECT, not
  // ASSERT, so a failure still reaches the lines that reset both for later tests.
  const int horas = NumHoras;
  NumHoras = 6;
  for (const auto& c : casos) {
    std::memcpy(Cortes, c.cortes, sizeof Cortes);
    CalcularIntervalosDia();
    EXPECT_EQ(IntervalosDia.Num, c.num);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(IntervalosDia.Limite[k], c.limites[k]) << k;
  }
  std::memset(Cortes, 0, sizeof Cortes);
  NumHoras = horas;
}

}  // namespace prueba_registros
