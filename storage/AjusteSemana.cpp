#include "storage/AjusteSemana.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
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
// ... and ends with it: the halves the hour was cut into. One that ends
// before the hour was left from another length of it, set while it was
// not listed.
bool MitadQueCierra(const TFranjaMarco& entera, const TFranjaMarco& media) {
  return MitadDentro(entera, media) && Fin(media) == Fin(entera);
}

// Whether `fr`, at period p of framework f, holds the built-in text.
bool DeFabrica(const TFranjaMarco& fr, int f, int p) {
  const bool media = p % 2 != 0;
  char inicio[16];
  std::snprintf(inicio, sizeof inicio, "%02d:%02d", p / 2, f == 0 ? (media ? 30 : 0) : (media ? 45 : 30));
  return Texto(fr.Inicio, sizeof fr.Inicio) == inicio &&
         Texto(fr.Duracion, sizeof fr.Duracion) == (media ? "30" : "60");
}

}  // namespace

bool PeriodoDeFabrica(int f, int p) {
  if (f < 0 || f >= NumMarcos || p < 0 || p >= PosicionesDia) return false;
  return DeFabrica(FranjasMarco[f][p], f, p);
}

void AjustarPeriodosASemana(int32_t horasPropias, bool mediasPropias) {
  const int horas = std::clamp<int>(NumHoras, 1, MaxHoras);
  const bool medias = MediasHoras != 0;
  for (int f = 0; f < NumMarcos; ++f) {
    TFranjaMarco* m = FranjasMarco[f];
    // Decided before anything is filled: what the user set stays. A second
    // half never listed before is the user's only when it lies inside its
    // hour.
    // Of a second half never listed before, that is the user's which the
    // hour was cut into (inside it, ending with it), or which follows it
    // before the next hour (a break inside the hour, which the whole hour
    // left out when half hours went off).
    const auto suya = [&](int p) {
      const TFranjaMarco &entera = m[p - 1], &media = m[p];
      if (MitadQueCierra(entera, media)) return true;
      const int32_t proxima = p + 1 < 2 * horas && Inicio(m[p + 1]) >= 0 ? Inicio(m[p + 1]) : FinDia;
      return Inicio(entera) >= 0 && Inicio(media) >= Fin(entera) && Fin(media) <= proxima;
    };
    bool libre[PosicionesDia] = {};
    for (int p = 0; p < 2 * horas; ++p)
      libre[p] = p >= 2 * horasPropias || PeriodoDeFabrica(f, p) || Inicio(m[p]) < 0 ||
                 (medias && !mediasPropias && p % 2 != 0 && !suya(p));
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

TPeriodosHorario LeerPeriodosDeHorario(std::string_view archivoDatos) {
  TPeriodosHorario p;
  std::string datos;
  if (plat::LeerArchivo(RutaConfiguracion(CONFIG_DATOS, {}, archivoDatos), datos))
    p.leidos = LeerPeriodosConfiguracion(datos, p.franjas, p.textos);
  return p;
}

namespace {

// The span of hour h of framework f in force: from its first period's start
// to the end of the later of its two periods (the second only when it
// starts within the first); -1 as the start when it has no time.
int32_t InicioHora(int f, int h) { return Inicio(FranjasMarco[f][2 * h]); }
int32_t FinHora(int f, int h) {
  const TFranjaMarco &a = FranjasMarco[f][2 * h], &b = FranjasMarco[f][2 * h + 1];
  const int32_t i = Inicio(a);
  if (i < 0) return -1;
  const int32_t fin = i + Duracion(a), c = Inicio(b);
  return c >= i && c <= fin ? std::max(fin, c + Duracion(b)) : fin;
}

void SinHora(TFranjaMarco& f) {
  std::memset(f.Inicio, 0, sizeof f.Inicio);
  f.LongInicio = 0;
  f.InicioMin = 0;
}

// Hour h moved by `minutos`, its two periods together.
void MoverHora(int f, int h, int32_t minutos) {
  for (int k = 0; k < 2; ++k) {
    TFranjaMarco& fr = FranjasMarco[f][2 * h + k];
    const int32_t i = Inicio(fr);
    if (i < 0) continue;
    if (i + minutos < 0 || i + minutos >= FinDia)
      SinHora(fr);
    else
      Poner(fr, i + minutos, Duracion(fr));
  }
}

}  // namespace

void JuntarMediasHoras() {
  const int horas = std::clamp<int>(NumHoras, 1, MaxHoras);
  for (int f = 0; f < NumMarcos; ++f)
    for (int h = 0; h < horas; ++h) {
      TFranjaMarco& entera = FranjasMarco[f][2 * h];
      const int32_t inicio = InicioHora(f, h), fin = FinHora(f, h);
      if (inicio >= 0 && fin > inicio && fin != Fin(entera)) Poner(entera, inicio, fin - inicio);
    }
}

namespace {

std::string Etiqueta(int p) { return std::to_string(p / 2 + 1) + (p % 2 != 0 ? "\xBD" : ""); }

// Period q of `de` into period p of the week in force, with its day texts;
// a label that numbered its hour numbers the new one, and a period that
// still held the built-in text has no time.
void CopiarPeriodo(int f, int p, const TPeriodosHorario& de, int q) {
  TFranjaMarco& fr = FranjasMarco[f][p];
  fr = de.franjas[f][q];
  if (Texto(fr.Etiqueta, sizeof fr.Etiqueta) == Etiqueta(q)) plat::CopiarCampo(fr.Etiqueta, Etiqueta(p));
  if (DeFabrica(de.franjas[f][q], f, q)) SinHora(fr);
  for (int d = 0; d < MaxDias; ++d) std::memcpy(TextosDiaHora[f][d][p], de.textos[f][d][q], sizeof TextosDiaHora[f][d][p]);
}

// Hour h as hour `desde` of the week in force moved to start at `inicio`:
// an hour no file gives times to, continuing the day.
void SeguirHora(int f, int h, int desde, int32_t inicio) {
  const int32_t base = InicioHora(f, desde);
  for (int k = 0; k < 2; ++k) {
    TFranjaMarco& fr = FranjasMarco[f][2 * h + k];
    fr = FranjasMarco[f][2 * desde + k];
    if (Texto(fr.Etiqueta, sizeof fr.Etiqueta) == Etiqueta(2 * desde + k))
      plat::CopiarCampo(fr.Etiqueta, Etiqueta(2 * h + k));
    for (int d = 0; d < MaxDias; ++d) TextosDiaHora[f][d][2 * h + k][0] = '\0';
  }
  if (base >= 0 && inicio >= 0) MoverHora(f, h, inicio - base);
  if (base < 0 || InicioHora(f, h) != inicio)
    for (int k = 0; k < 2; ++k) SinHora(FranjasMarco[f][2 * h + k]);
}

}  // namespace

TRelojFundido FundirPeriodos(const THorarioFundido& primero, const THorarioFundido& segundo) {
  TRelojFundido r;
  const int horas = std::clamp<int>(NumHoras, 1, MaxHoras);
  // Which file gives each hour its times and which of its hours: the first
  // where both take it.
  int fuente[MaxHoras] = {}, suya[MaxHoras] = {};
  const THorarioFundido* archivos[2] = {&primero, &segundo};
  for (int k = 1; k >= 0; --k) {
    const THorarioFundido& a = *archivos[k];
    for (int i = 0; i < a.horas; ++i) {
      const int64_t h = int64_t{a.comienzo} - 1 + i;
      if (h < 0 || h >= horas) continue;
      fuente[h] = a.periodos && a.periodos->leidos ? k + 1 : 0;
      suya[h] = i;
    }
  }
  int primera = -1;
  for (int h = 0; h < horas && primera < 0; ++h)
    if (fuente[h] == 1) primera = h;
  for (int h = 0; h < horas; ++h)
    if (fuente[h] == 0) ++r.sinReloj;
  for (int f = 0; f < NumMarcos; ++f) {
    bool movida[MaxHoras] = {};
    for (int h = 0; h < horas; ++h)
      if (fuente[h] == 1)
        for (int k = 0; k < 2; ++k) CopiarPeriodo(f, 2 * h + k, *primero.periodos, 2 * suya[h] + k);
    // After the first file's hours the day goes on; before them it goes
    // back from them. Once an hour is moved, those after it move at least
    // as far: the second file's breaks stay where its day had them.
    int32_t desplazamiento = 0;
    for (int h = primera < 0 ? 0 : primera + 1; h < horas; ++h) {
      if (fuente[h] == 1) continue;
      const int32_t finAnterior = h > 0 ? FinHora(f, h - 1) : -1;
      if (fuente[h] == 2) {
        for (int k = 0; k < 2; ++k) CopiarPeriodo(f, 2 * h + k, *segundo.periodos, 2 * suya[h] + k);
        const int32_t inicio = InicioHora(f, h);
        if (inicio >= 0) {
          if (finAnterior >= 0) desplazamiento = std::max(desplazamiento, finAnterior - inicio);
          if (desplazamiento > 0) {
            MoverHora(f, h, desplazamiento);
            movida[h] = true;
          }
        }
      } else if (finAnterior >= 0) {
        SeguirHora(f, h, h - 1, finAnterior);
      } else {
        for (int k = 0; k < 2; ++k) SinHora(FranjasMarco[f][2 * h + k]);
      }
    }
    desplazamiento = 0;
    for (int h = primera - 1; h >= 0; --h) {
      const int32_t siguiente = InicioHora(f, h + 1);
      if (fuente[h] == 2) {
        for (int k = 0; k < 2; ++k) CopiarPeriodo(f, 2 * h + k, *segundo.periodos, 2 * suya[h] + k);
        const int32_t fin = FinHora(f, h);
        if (fin >= 0) {
          if (siguiente >= 0) desplazamiento = std::min(desplazamiento, siguiente - fin);
          if (desplazamiento < 0) {
            MoverHora(f, h, desplazamiento);
            movida[h] = true;
          }
        }
      } else if (siguiente >= 0) {
        SeguirHora(f, h, h + 1, siguiente - (FinHora(f, h + 1) - siguiente));
      } else {
        for (int k = 0; k < 2; ++k) SinHora(FranjasMarco[f][2 * h + k]);
      }
    }
    // Told by the first framework, the one every timetable uses.
    if (f == 0)
      for (int h = 0; h < horas; ++h) {
        if (!movida[h]) continue;
        ++r.movidas;
        if (r.primeraMovida < 0) r.primeraMovida = h;
        r.ultimaMovida = h;
      }
  }
  AjustarPeriodosASemana(horas, true);
  RelojFundido = r;
  return r;
}

TRelojFundido RelojFundido;

std::string TextoRelojFundido(const TRelojFundido& r) {
  std::string t;
  const auto hora = [](int32_t minutos) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d", minutos / 60 % 100, minutos % 60);
    return std::string(b);
  };
  if (r.movidas > 0 && r.primeraMovida >= 0 && r.ultimaMovida < MaxHoras) {
    const int32_t desde = InicioHora(0, r.primeraMovida), hasta = FinHora(0, r.ultimaMovida);
    t = plat::Formatear(Traducir("SRelojFundidoMovido",
                                 "%s horas del segundo horario coincidían en el reloj con las del primero: se "
                                 "han puesto a continuación, de %s a %s. Revise las horas en Parámetros "
                                 "generales."),
                        {std::to_string(r.movidas), desde >= 0 ? hora(desde) : "?", hasta >= 0 ? hora(hasta) : "?"});
  }
  if (r.sinReloj > 0) {
    if (!t.empty()) t += "\n";
    t += plat::Formatear(Traducir("SRelojFundidoSinHoras",
                                  "%s horas no tenían horas de reloj en el archivo de configuración de su horario: "
                                  "se les han dado horas que siguen el día. Revíselas en Parámetros generales."),
                         {std::to_string(r.sinReloj)});
  }
  return t;
}
