/*
 * Turns the typed start and duration of each period into minutes and works out beforehand which
 * slots of two time frameworks collide on the clock. The overlap tests then need only a lookup in
 * SolapeMarcos, or a plain comparison of slots when both sessions share a framework or frameworks
 * are off. PrepararMarcos must run again after a change to the periods, the groups' BandaH,
 * UsarMarcos or MediasHoras, or the tests answer from the old table.
 */
#include "model/Marcos.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/Globales.h"

namespace {

int MarcoDe(int32_t s) { return Sesiones[s].Marco < NumMarcos ? Sesiones[s].Marco : 0; }

bool SesionValida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones; }

// Digits of a text as a number; anything else ends it. Texts the dialog did
// not write (letters, blanks) give what their leading digits say.
int Numero(const char* texto, std::size_t ancho) {
  int v = 0;
  for (std::size_t i = 0; i < ancho && texto[i] >= '0' && texto[i] <= '9'; ++i)
    v = v * 10 + (texto[i] - '0');
  return v;
}

void NormalizarFranja(TFranjaMarco& f) {
  char* t = f.Inicio;
  // Blanks become zeros before the digits are read: " 8:30" turns into "08:30", and InicioMin into
  // 8 * 60 + 30 = 510.
  for (int i : {0, 1, 3, 4})
    if (t[i] == ' ' || t[i] == '\0') t[i] = '0';
  t[2] = ':';
  t[5] = '\0';
  f.LongInicio = 5;
  f.InicioMin = Numero(t, 2) * 60 + Numero(t + 3, 2);
  const int duracion = Numero(f.Duracion, sizeof f.Duracion - 1);
  if (f.Duracion[0] == '\0' || duracion == 0) {
    std::strcpy(f.Duracion, "55");
    f.LongDuracion = 2;
    f.DuracionMin = 55;
  } else {
    f.DuracionMin = duracion;
  }
}

// The second period [c, e) starts or ends inside the first [a, b), or
// equals it.
bool Solapa(int a, int b, int c, int e) {
  // Periods that only touch do not overlap: for [510, 565) and [565, 620), c < b fails and so does
  // e <= b.
  return (c == a && e == b) || (a <= c && c < b) || (a < e && e <= b);
}

}  // namespace

void PrepararMarcos() {
  for (auto& marco : FranjasMarco)
    for (TFranjaMarco& f : marco) NormalizarFranja(f);

  MarcoHorarioEnUso[0] = MarcoHorarioEnUso[1] = 0;
  if (UsarMarcos && Grupos) {
    for (int g = 0; g < MaxGrupos; ++g) {
      const int32_t b = Grupos[g].BandaH;
      if (b >= 0 && b < NumMarcos) MarcoHorarioEnUso[b] = 1;
    }
  } else {
    MarcoHorarioEnUso[0] = 1;
  }

  // Pairs skipped below keep this 0, which reads as no overlap. Without half hours that includes
  // the odd slots, since the loops then step by 2.
  std::memset(SolapeMarcos, 0, sizeof SolapeMarcos);
  const int paso = MediasHoras ? 1 : 2;
  for (int f1 = 0; f1 < NumMarcos; ++f1) {
    for (int f2 = 0; f2 < NumMarcos; ++f2) {
      if (!MarcoHorarioEnUso[f1] || !MarcoHorarioEnUso[f2]) continue;
      for (int p1 = 0; p1 < PosicionesDia; p1 += paso) {
        const int a = FranjasMarco[f1][p1].InicioMin;
        const int b = a + FranjasMarco[f1][p1].DuracionMin;
        for (int p2 = 0; p2 < PosicionesDia; p2 += paso) {
          const int c = FranjasMarco[f2][p2].InicioMin;
          const int e = c + FranjasMarco[f2][p2].DuracionMin;
          // Both ways round: a period that strictly contains the other
          // overlaps it whichever of the two is asked about first.
          SolapeMarcos[f1][f2][p1][p2] = Solapa(a, b, c, e) || Solapa(c, e, a, b) ? 1 : 0;
        }
      }
    }
  }
}

bool SesionesSolapadas(int32_t s1, int32_t s2) {
  if (!SesionValida(s1) || !SesionValida(s2)) return false;
  const int32_t a = Sesiones[s1].Posicion;
  const int32_t b = Sesiones[s2].Posicion;
  const int f1 = MarcoDe(s1), f2 = MarcoDe(s2);
  if (!UsarMarcos || f1 == f2) return a == b;
  const int porDia = PosicionesPorDia();
  // The quotient is the day and the remainder the slot in it. With 12 slots a day, positions 11
  // and 12 fall on different days and cannot overlap.
  if (a < 0 || b < 0 || porDia <= 0 || a / porDia != b / porDia) return false;
  return SolapeMarcos[f1][f2][a % porDia][b % porDia] != 0;
}

bool SolapaEnHora(int32_t s, int32_t pos, int32_t t) {
  if (!SesionValida(s) || !SesionValida(t)) return false;
  const int porDia = PosicionesPorDia();
  const int32_t b = Sesiones[t].Posicion;
  if (pos < 0 || b < 0 || porDia <= 0) return false;
  // Only slots within the day are compared, so the caller must already know that both positions
  // fall on the same day.
  return SolapanPosiciones(MarcoDe(s), pos % porDia, MarcoDe(t), b % porDia);
}

bool SolapanPosiciones(int f1, int p1, int f2, int p2) {
  if (UsarMarcos && f1 != f2) {
    // Slots are within a day, not the week; any index outside the table counts as no overlap.
    if (f1 < 0 || f1 >= NumMarcos || f2 < 0 || f2 >= NumMarcos || p1 < 0 ||
        p1 >= PosicionesDia || p2 < 0 || p2 >= PosicionesDia)
      return false;
    return SolapeMarcos[f1][f2][p1][p2] != 0;
  }
  return p1 == p2;
}
