#include "storage/AjusteSemana.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/Globales.h"
#include "platform/text/Texto.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"

namespace {

constexpr int32_t FinDia = 24 * 60;
constexpr int32_t LargoHora = 60;
// A listed position longer than this holds a whole hour: with half hours
// on it is halved.
constexpr int32_t MaxMediaHora = 40;

std::string_view Texto(const char* campo, std::size_t ancho) { return plat::TextoCampo(campo, ancho); }

// Minutes of the day of a start "H:MM" or "HH:MM" (blanks around it
// allowed); -1 when it is no time.
int32_t Minutos(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  const std::size_t dos = t.find(':');
  if (dos == std::string_view::npos || dos == 0 || dos > 2 || t.size() - dos - 1 != 2) return -1;
  int32_t h = 0, m = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i == dos) continue;
    if (t[i] < '0' || t[i] > '9') return -1;
    (i < dos ? h : m) = (i < dos ? h : m) * 10 + (t[i] - '0');
  }
  return m < 60 ? h * 60 + m : -1;
}

// Minutes of a duration text, as name resolution takes it (none or 0: 55).
int32_t Duracion(const TFranjaMarco& f) {
  int32_t v = 0;
  for (char c : Texto(f.Duracion, sizeof f.Duracion))
    if (c >= '0' && c <= '9' && v < 10000) v = v * 10 + (c - '0');
    else break;
  return v > 0 ? v : 55;
}

void Poner(TFranjaMarco& f, int32_t inicio, int32_t duracion) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d", inicio / 60 % 100, inicio % 60);
  plat::CopiarCampo(f.Inicio, b);
  f.LongInicio = static_cast<uint8_t>(std::string_view(f.Inicio).size());
  std::snprintf(b, sizeof b, "%d", duracion);
  plat::CopiarCampo(f.Duracion, b);
  f.LongDuracion = static_cast<uint8_t>(std::string_view(f.Duracion).size());
  f.InicioMin = inicio;
  f.DuracionMin = duracion;
}

int32_t Inicio(const TFranjaMarco& f) { return Minutos(Texto(f.Inicio, sizeof f.Inicio)); }
int32_t Fin(const TFranjaMarco& f) { return Inicio(f) + Duracion(f); }

// The second half lies inside the span of the first: the first was given
// the whole hour (as the grids list it without half hours).
bool MitadDentro(const TFranjaMarco& entera, const TFranjaMarco& media) {
  const int32_t a = Inicio(entera), c = Inicio(media);
  return a >= 0 && c > a && c < Fin(entera) && Fin(media) <= Fin(entera);
}

}  // namespace

bool PeriodoDeFabrica(int f, int p) {
  if (f < 0 || f >= NumMarcos || p < 0 || p >= PosicionesDia) return false;
  const TFranjaMarco& fr = FranjasMarco[f][p];
  const bool media = p % 2 != 0;
  char inicio[16];
  std::snprintf(inicio, sizeof inicio, "%02d:%02d", p / 2, f == 0 ? (media ? 30 : 0) : (media ? 45 : 30));
  return Texto(fr.Inicio, sizeof fr.Inicio) == inicio &&
         Texto(fr.Duracion, sizeof fr.Duracion) == (media ? "30" : "60");
}

void AjustarPeriodosASemana(int32_t horasPropias, bool mediasPropias) {
  const int horas = std::clamp<int>(NumHoras, 1, MaxHoras);
  const bool medias = MediasHoras != 0;
  for (int f = 0; f < NumMarcos; ++f) {
    TFranjaMarco* m = FranjasMarco[f];
    // Decided before anything is filled: what the user set stays. A second
    // half never listed before is the user's only when it lies inside its
    // hour.
    bool libre[PosicionesDia] = {};
    for (int p = 0; p < 2 * horas; ++p)
      libre[p] = p >= 2 * horasPropias || PeriodoDeFabrica(f, p) || Inicio(m[p]) < 0 ||
                 (medias && !mediasPropias && p % 2 != 0 && !MitadDentro(m[p - 1], m[p]));
    const int32_t primero = f == 0 ? InicioJornada : Inicio(FranjasMarco[0][0]) + DesfaseMarco1;
    int32_t finAnterior = -1, largo = LargoHora;
    for (int k = 0; k < horas; ++k) {
      TFranjaMarco &entera = m[2 * k], &media = m[2 * k + 1];
      const bool mediaLibre = medias && libre[2 * k + 1];
      if (libre[2 * k]) {
        const int32_t inicio = finAnterior < 0 ? primero : finAnterior;
        // The rest of the day before midnight, when it can.
        const int32_t l = std::clamp((FinDia - inicio) / (horas - k), 2, std::max(2, largo));
        Poner(entera, inicio, medias ? l / 2 : l);
        if (mediaLibre) Poner(media, inicio + l / 2, l - l / 2);
      } else if (mediaLibre) {
        const int32_t inicio = Inicio(entera), d = Duracion(entera);
        const int32_t siguiente = k + 1 < horas && !libre[2 * k + 2] ? Inicio(m[2 * k + 2]) : -1;
        // A half as long as the first, before the next hour; or the hour
        // the first held, halved.
        const int32_t cabe = siguiente >= 0 ? std::min(d, siguiente - (inicio + d)) : d;
        if (!mediasPropias || d > MaxMediaHora || cabe <= 0) {
          Poner(entera, inicio, std::max(1, d / 2));
          Poner(media, inicio + std::max(1, d / 2), std::max(1, d - d / 2));
        } else {
          Poner(media, inicio + d, cabe);
        }
      } else if (medias && MitadDentro(entera, media)) {
        Poner(entera, Inicio(entera), Inicio(media) - Inicio(entera));
      }
      finAnterior = medias ? Fin(media) : Fin(entera);
      if (finAnterior - Inicio(entera) > 0) largo = finAnterior - Inicio(entera);
    }
  }
}

void AjustarModelosASemana(int32_t horasPropias) {
  const int32_t horas = std::clamp<int32_t>(NumHoras, 1, MaxHoras);
  for (TModeloCelda& m : ModelosCelda) {
    if (horasPropias <= 0 || m.HoraHasta >= horasPropias) {
      if (horasPropias <= 0) m.HoraDesde = 1;
      m.HoraHasta = horas;
    }
    if (m.HoraDesde < 1 || m.HoraDesde > horas) m.HoraDesde = 1;
    m.HoraHasta = std::clamp(m.HoraHasta, m.HoraDesde, horas);
  }
}

void AjustarConfiguracionASemana(int32_t horasPropias, bool mediasPropias) {
  AjustarPeriodosASemana(horasPropias, mediasPropias);
  AjustarModelosASemana(horasPropias);
}

int32_t LeerConfiguracionDeHorario(std::string_view archivoDatos) {
  const LecturaConfig r = LeerConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, archivoDatos));
  return r == LecturaConfig::Leida ? NumHoras : 0;
}
