/*
 * Tries a placement made by hand and turns what it finds into viewer lines and a list of pending
 * moves. A check runs in order: EmpezarComprobacion empties the shared work record,
 * CompruebaColocacion takes the session path or the free-text path, and ListarDesplazadas then
 * reads the removals back out of the record. On the session path the first ring member that cannot
 * be placed ends the walk, while lesser findings only raise the warning flag and let it go on.
 * Both paths finish by giving each ring to be displaced its own removal move.
 */
#include "generator/VerCamb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "generator/Avanzado.h"
#include "generator/Comun.h"
#include "generator/Reglas.h"
#include "model/Ajustes.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"

using namespace gen;

const char* (*NombreDiaCambios)(int dia) = nullptr;
TVerCambios* CambiosEnCurso = nullptr;

namespace {

int32_t (*g_prueba)(TSesion*, int32_t, int32_t*) = nullptr;
int32_t (*g_celda)(const TSesion*, int32_t) = nullptr;

int32_t Probar(TSesion* m, int32_t inicio, int32_t* lista) {
  return g_prueba ? g_prueba(m, inicio, lista) : ProbarColocacion(m, inicio, lista);
}
int32_t Celda(const TSesion* m, int32_t inicio) {
  return g_celda ? g_celda(m, inicio) : ComprobarCelda(m, inicio);
}

std::string Texto(const char* clave, const char* porDefecto) {
  return Traducir(clave, porDefecto);
}

// Fills the "%..." specifiers of a translated template in order with the
// given texts: a language file's text is never a format string.
std::string Rellenar(const std::string& plantilla, std::initializer_list<std::string> valores) {
  std::string out;
  auto v = valores.begin();
  for (std::size_t i = 0; i < plantilla.size(); ++i) {
    if (plantilla[i] != '%') {
      out += plantilla[i];
      continue;
    }
    // A doubled percent sign prints one and uses up no value, so "50%% %s" with "A" gives "50% A".
    if (i + 1 < plantilla.size() && plantilla[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Skips flags, width and precision up to the conversion letter: "%1.1f" is replaced whole by
    // the next text, whatever its letter. Specifiers left over once the values run out vanish from
    // the line.
    std::size_t j = i + 1;
    while (j < plantilla.size() && std::strchr("0123456789.-+ #l", plantilla[j])) ++j;
    if (j < plantilla.size()) {
      if (v != valores.end()) out += *v++;
      i = j;
    }
  }
  return out;
}

std::string Abrev(const TEntidad* arr, int32_t id) {
  if (!arr || id < 0 || id >= MaxProfes || id >= INDETERMINADO) return {};
  return std::string(plat::TextoCampo(arr[id].Abrev));
}

std::string AbrevAsig(const TSesion& m) {
  if (!NomAsig || m.Asig < 0 || m.Asig >= MaxNomAsig) return {};
  return std::string(plat::TextoCampo(NomAsig[m.Asig].Abrev));
}

// The readable form of a preference code on one line.
std::string TextoPreferencias(const char* cod) {
  char codigo[TamCodigoPreferencias];
  std::memcpy(codigo, cod, sizeof codigo);
  // The copy is terminated by hand, so that a code filling its whole field still ends inside the
  // buffer.
  codigo[sizeof codigo - 1] = 0;
  char texto[TamTextoPreferencias];
  PreferenciasATexto(codigo, texto, sizeof texto);
  texto[sizeof texto - 1] = 0;
  std::string s = texto;
  // Line breaks and other control characters become dashes, since the result goes inside a single
  // viewer line.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = '-';
  return s;
}

std::string Hora(int32_t slot) {
  const int porDia = PorDia();
  char b[32];
  // Half-hour positions count from 1.0: the first of a day gives (0 + 2) / 2 = 1.0, the second
  // 1.5, the third 2.0. The remainder drops the day, so the caller adds its name.
  std::snprintf(b, sizeof b, "%1.1f", porDia > 0 ? ((slot % porDia) + 2) / 2.0 : 0.0);
  return b;
}

std::string NombreDia(int dia) {
  const char* n = NombreDiaCambios ? NombreDiaCambios(dia) : nullptr;
  return n ? std::string(n) : std::string();
}

// Appends one move to the work record. A new position of -1 takes the session out of the
// timetable; an old position of -1 says it had no place before. Once the record is full, further
// moves are dropped without notice.
void AnadirMovimiento(int32_t sesion, int32_t nueva, int32_t anterior) {
  if (!Combinaciones) return;
  TCombinacion& c = Combinaciones[CombinacionTrabajo];
  if (c.NumMovimientos < 0) c.NumMovimientos = 0;
  if (c.NumMovimientos >= MaxMovimientos) return;
  c.Movimientos[c.NumMovimientos++] = {sesion, nueva, anterior};
}

// The rings of the caller's list leave their places: one removal each, and
// the lines naming their members.
void Desplazamientos(TVerCambios& v, const int32_t* lista, int32_t& aviso) {
  bool alguna = false;
  // Unused entries hold -1, so the list has to be filled with that beforehand. With nothing to
  // displace, not even the heading line is written.
  for (int k = 0; k < MaxConflictos; ++k) alguna |= lista[k] != -1;
  if (!alguna) return;
  AnadeMensaje(v, Texto("SNecDespl", "Es necesario desplazar:") + " ");
  for (int k = 0; k < MaxConflictos; ++k) {
    const int32_t e = lista[k];
    if (!SesOk(e)) continue;
    int32_t menor = -1, inicio = -1;
    // The first walk gathers what the move needs: the lowest-numbered real member, and the
    // earliest position held by a member, so places 12 and 10 give 10. The lines come in a second
    // walk, after the move is stored.
    RecorrerAnillo(e, [&](int32_t x) {
      const TSesion& m = Sesiones[x];
      if (EsReal(m) && (menor < 0 || x < menor)) menor = x;
      if (m.Posicion >= 0 && (inicio < 0 || m.Posicion < inicio)) inicio = m.Posicion;
      return true;
    });
    // A ring without a real member gets neither a move nor a line.
    if (menor < 0) continue;
    AnadirMovimiento(UltimaSesionConexion(menor), -1, inicio);
    RecorrerAnillo(e, [&](int32_t x) {
      const TSesion& m = Sesiones[x];
      // Later parts of a lesson have a PosicionLeccion above 0 and are left out, so a lesson in
      // several parts is named once.
      if (EsReal(m) && m.PosicionLeccion <= 0) AnadeMensaje(v, " - " + TextoSesion(m));
      return true;
    });
    aviso = 1;
  }
}

// The permitted-hours and coded-preference findings of the cell.
void MensajeCelda(TVerCambios& v, const TSesion& m, int32_t c) {
  const std::string grupo = Abrev(Grupos, GrupoEf(m)), prof = Abrev(Profes, ProfEf(m)),
                    aula = Abrev(Aulas, AulaEf(m));
  const int32_t g = GrupoEf(m), p = ProfEf(m), a = AulaEf(m);
  // Codes -1 to -8 name a forbidden or unwanted cell, and -10 to -13 an unmet preference code,
  // whose readable form is put into the line. Other values write nothing.
  switch (c) {
    case -1: AnadeMensaje(v, Texto("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + grupo); break;
    case -2: AnadeMensaje(v, Texto("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + prof); break;
    case -3: AnadeMensaje(v, Texto("SCeldaProhibAula", "Celda prohibida para el aula") + " " + aula); break;
    case -4: AnadeMensaje(v, Texto("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + grupo); break;
    case -5: AnadeMensaje(v, Texto("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + prof); break;
    case -6: AnadeMensaje(v, Texto("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aula); break;
    case -7: AnadeMensaje(v, Texto("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + AbrevAsig(m)); break;
    case -8: AnadeMensaje(v, Texto("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + AbrevAsig(m)); break;
    // The id is tested before indexing because an entity may be unset; its preferences are then
    // shown as empty text.
    case -10:
      AnadeMensaje(v, Rellenar(Texto("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s"),
                               {g >= 0 ? TextoPreferencias(Grupos[g].CodPref) : "", grupo}));
      break;
    case -11:
      AnadeMensaje(v, Rellenar(Texto("SNoPrefProf", "No se cumplen pref (%s) del profesor %s"),
                               {p >= 0 ? TextoPreferencias(Profes[p].CodPref) : "", prof}));
      break;
    case -12:
      AnadeMensaje(v, Rellenar(Texto("SNoPrefAula", "No se cumplen pref (%s) del aula %s"),
                               {a >= 0 ? TextoPreferencias(Aulas[a].CodPref) : "", aula}));
      break;
    case -13:
      AnadeMensaje(v, Rellenar(Texto("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s"),
                               {TextoPreferencias(LineasAsig[m.Linea].CodPref), AbrevAsig(m)}));
      break;
    default: break;
  }
}

// Tries the ring member by member at the destination. `imposible` is only ever raised, so it must
// arrive as 0: if already set, the walk would end at the first member it tries.
void CaminoSesion(TVerCambios& v, int32_t s, int32_t destino, int32_t& imposible,
                  int32_t& aviso, int32_t* lista) {
  if (Sesiones[s].Posicion >= 0) {
    AnadeMensaje(v, Texto("SSesColoc", "Sesión ya colocada."));
    imposible = 1;
    return;
  }
  // One move stands for the whole ring. It is stored before any trial, so the record holds it even
  // when the placement proves impossible.
  AnadirMovimiento(UltimaSesionConexion(s), destino, -1);
  AulaCualquiera = -1;
  const int porDia = PorDia();
  bool parar = false;
  RecorrerAnillo(s, [&](int32_t x) {
    TSesion& m = Sesiones[x];
    if (m.PosicionLeccion > 0) return true;
    const bool real = EsReal(m);
    const std::string linea = real ? TextoSesion(m) : std::string();
    const std::string col10 = linea.substr(0, std::min<std::size_t>(10, linea.size()));
    if (real && m.PosicionLeccion == 0) {
      std::string t = Texto("SParaPoner", "Para poner") + " " + linea;
      // The target is added only for a real destination: with 12 positions a day, 26 is day 26 /
      // 12 = 2 and hour (2 + 2) / 2 = 2.0.
      if (destino != -1 && porDia > 0)
        t += " -> " + NombreDia(destino / porDia) + "(" + Hora(destino) + ")";
      AnadeMensaje(v, t);
    }
    // Members that are not real are not tried; their 0 means no conflicts and no flags.
    const int32_t r = real ? Probar(&m, destino, lista) : 0;
    // The trial packs two results in one number: the low byte is a signed count and the next byte
    // holds the flags. 0x020B gives count 11, which is over the limit, and flags 0x02.
    const int cuenta = static_cast<int8_t>(r & 0xFF);
    const int flags = (r >> 8) & 0xFF;
    if (cuenta >= 10) {
      AnadeMensaje(v, Texto("SExcesoSesDespl", "Exceso de sesiones para desplazar."));
      imposible = 1;
    }
    if (flags & PRUEBA_NO_CABE) {
      AnadeMensaje(v, Texto("SParteNoCabe", "Parte de la sesión no cabe."));
      imposible = 1;
    }
    if (flags & PRUEBA_FIJA) {
      imposible = 1;
      const int32_t g = GrupoEf(m), p = ProfEf(m), a = AulaEf(m);
      for (int32_t k = 0; k <= UltimaSesion && k < MaxSesiones; ++k) {
        const TSesion& o = Sesiones[k];
        if (o.Posicion != destino || !(o.Flags & SES_FIJA)) continue;
        // Names the fixed sessions at the destination that share an entity with this member. Each
        // id must be at least 0, or two sessions without a classroom would seem to share one.
        const bool comparte = (g >= 0 && GrupoEf(o) == g) || (p >= 0 && ProfEf(o) == p) ||
                              (a >= 0 && AulaEf(o) == a);
        if (comparte)
          AnadeMensaje(v, Rellenar(Texto("SDesplazarSesFija",
                                         "Es necesario desplazar una sesión fija: (%s)"),
                                   {TextoSesion(o)}));
      }
    }
    if (flags & PRUEBA_SIN_PROF) {
      AnadeMensaje(v, Texto("SNoSufProfes", "No hay suficientes profesores para la conexión") +
                          " " + std::to_string(m.NCon) + ".");
      imposible = 1;
    }
    v.Imposible = imposible;
    // Tested after all the blocking findings, so that a member with several reasons shows each of
    // them. `parar` also keeps displaced rings out of the pending change when the move cannot be
    // made.
    if (imposible) {
      parar = true;
      return false;
    }
    if (flags & PRUEBA_MISMA_ASIG) {
      aviso = 1;
      AnadeMensaje(v, col10 + Texto("SYaExiste", ", ya existe en ese día."));
    }
    if (flags & PRUEBA_MAX_DIA) {
      aviso = 1;
      AnadeMensaje(v, Texto("SMasHosrasProf",
                            "Más horas de las permitidas por profesor y día para ") +
                          " " + Abrev(Profes, m.Prof));
    }
    if (flags & PRUEBA_CORTE) {
      aviso = 1;
      AnadeMensaje(v, col10 + Texto("SSobreCorte", ", se colocará sobre un corte."));
    }
    if (flags & PRUEBA_EDIFICIO_PROF) {
      aviso = 1;
      AnadeMensaje(v, col10 + Texto("SCambioEdifProf", ", cambiará de edificio el profesor."));
    }
    if (flags & PRUEBA_EDIFICIO_GRUPO) {
      aviso = 1;
      AnadeMensaje(v, col10 + Texto("SCambioEdifGrup", ", cambiará de edificio el grupo."));
    }
    if (real) {
      // Alternation is judged only when the subject line already has a placed session, as it
      // compares days. Asked at level 2, a result of 1 warns; 2 passes, and so does 3, meaning
      // that the rule does not apply.
      bool colocada = false;
      for (int32_t k = 0; k <= UltimaSesion && k < MaxSesiones && !colocada; ++k)
        colocada = Sesiones[k].Linea == m.Linea && Sesiones[k].Posicion >= 0;
      if (colocada && ComprobarAlternancia(m, destino, 2) < 2) {
        aviso = 1;
        AnadeMensaje(v, Texto("SAterNoCumple", "La alternancia no se cumple para") + " " +
                            linea.substr(0, std::min<std::size_t>(9, linea.size())));
      }
      const int32_t c = Celda(&m, destino);
      // Results outside -1 to -13, and -9, leave the warning flag as it was.
      if (c <= -1 && c >= -13 && c != -9) {
        aviso = 1;
        MensajeCelda(v, m, c);
      }
    }
    return true;
  });
  if (!parar) Desplazamientos(v, lista, aviso);
}

// Checks a free text at the destination. Findings here only warn: this path has no access to the
// impossible flag. The displacement list is passed on without being written, so the rings it names
// are those the caller put there.
void CaminoTexto(TVerCambios& v, int32_t destino, int32_t& aviso, int32_t* lista) {
  const TTextoLibre& t = TextoAColocar;
  const std::string grupo = Abrev(Grupos, t.Grupo), prof = Abrev(Profes, t.Prof),
                    aula = Abrev(Aulas, t.Aula);
  const int32_t c = ComprobarCeldaTexto(destino);
  std::string m;
  switch (c) {
    case -1: m = Texto("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + grupo; break;
    case -2: m = Texto("SCeldaProhibProfe", "Celda prohibida para el profesor ") + " " + prof; break;
    case -3: m = Texto("SCeldaProhibAula", "Celda prohibida para el aula ") + " " + aula; break;
    case -4: m = Texto("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + grupo; break;
    case -5: m = Texto("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + prof; break;
    case -6: m = Texto("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aula; break;
    default: break;
  }
  if (!m.empty()) {
    AnadeMensaje(v, m);
    aviso = 1;
  }
  const int porDia = PorDia();
  // Both ids must be valid before they are compared, so two texts that both lack a teacher do not
  // match on it.
  auto igual = [](int32_t x, int32_t y) { return Id(x) && Id(y) && x == y; };
  for (int i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
    const TTextoLibre& o = TextosLibres[i];
    if (o.Posicion == -1 || o.Posicion != destino) continue;
    if (!igual(o.Prof, t.Prof) && !igual(o.Grupo, t.Grupo) && !igual(o.Aula, t.Aula)) continue;
    // The day is shown counting from 1, unlike the index used for its name: position 26 with 12 a
    // day prints day 3, hour 2.0. The numbers are turned into text first, because Rellenar ignores
    // the specifier's type.
    AnadeMensaje(v, Rellenar(Texto("SElimTexto", "Se eliminará un texto del prof: %s grupo: %s "
                                                 "y aula: %s. dia: %d hora: %1.1f"),
                             {Abrev(Profes, o.Prof), Abrev(Grupos, o.Grupo), Abrev(Aulas, o.Aula),
                              std::to_string(porDia > 0 ? destino / porDia + 1 : 0),
                              Hora(destino)}));
    // The removed text is recorded under the reserved session number, so its old position is what
    // tells it from other texts.
    AnadirMovimiento(SESION_TEXTO_LIBRE, -1, o.Posicion);
    aviso = 1;
  }
  Desplazamientos(v, lista, aviso);
}

}  // namespace

void AnadeMensaje(TVerCambios& v, const std::string& texto) {
  if (v.NumMensajes < 0) v.NumMensajes = 0;
  if (v.NumMensajes >= TVerCambios::MaxMensajes) return;
  char* dest = v.Mensajes[v.NumMensajes++];
  // Longer text is cut to leave room for the terminator: 120 characters keep the first 99. The
  // terminator is written each time because a reused line may still hold an older, longer text.
  const std::size_t n = std::min<std::size_t>(texto.size(), TVerCambios::LargoMensaje - 1);
  std::memcpy(dest, texto.data(), n);
  dest[n] = 0;
}

void EmpezarComprobacion(TVerCambios& v, int32_t* lista, int32_t& imposible, int32_t& aviso) {
  if (Combinaciones) {
    TCombinacion& c = Combinaciones[CombinacionTrabajo];
    // All entries are reset, not just the count, because readers of a record take a move of
    // session -1 as its end or as an empty entry.
    for (TMovimiento& m : c.Movimientos) m = {-1, -1, -1};
    c.NumMovimientos = 0;
  }
  v.NumMensajes = 0;
  v.Imposible = 0;
  imposible = aviso = 0;
  // The list needs MaxConflictos + 1 entries; a shorter one would be written past its end.
  if (lista) std::fill(lista, lista + MaxConflictos + 1, -1);
}

void CompruebaColocacion(TVerCambios& v, int32_t destino, int32_t& imposible, int32_t& aviso,
                         int32_t* lista) {
  int32_t propia[MaxConflictos + 1];
  // A caller that does not want the list may pass null; the displaced rings still reach the
  // pending change through the local one.
  if (!lista) {
    std::fill(propia, propia + MaxConflictos + 1, -1);
    lista = propia;
  }
  const int32_t s = SesionAColocar;
  // A session number of 0 or more that fails SesOk is reported as unknown, even if a free text is
  // waiting. The text is considered only when the number is negative.
  if (s >= 0 && SesOk(s)) {
    CaminoSesion(v, s, destino, imposible, aviso, lista);
  } else if (s < 0 && TextoAColocar.Posicion != -1) {
    CaminoTexto(v, destino, aviso, lista);
  } else {
    AnadeMensaje(v, Texto("SSesDesc", "Sesión desconocida."));
    imposible = 1;
  }
  v.Imposible = imposible;
}

void ListarDesplazadas(TVerCambios& v) {
  std::fill(SesionesDesplazadas, SesionesDesplazadas + MaxDesplazadas, -1);
  if (Combinaciones) {
    const TCombinacion& c = Combinaciones[CombinacionTrabajo];
    const int n = std::clamp(c.NumMovimientos, 0, MaxMovimientos);
    int w = 0;
    for (int i = 0; i < n && w < MaxDesplazadas; ++i) {
      const TMovimiento& m = c.Movimientos[i];
      // Only removals of sessions matter here; placements and removed texts are passed over.
      if (m.Sesion < 0 || m.Sesion == SESION_TEXTO_LIBRE || m.PosNueva != -1) continue;
      bool despues = false;
      // A removal counts only if no later move names the same session. Moves (7, -1, 10) and (7,
      // 14, -1) list nothing, since 7 finds a new place, and a session removed twice is listed
      // once.
      for (int j = i + 1; j < n && !despues; ++j) despues = c.Movimientos[j].Sesion == m.Sesion;
      if (!despues) SesionesDesplazadas[w++] = m.Sesion;
    }
  }
  v.Pagina = CombinacionTrabajo;
}

namespace prueba {
// The replacement stays in force for every later check until this is called again with null.
void SimularPrueba(int32_t (*f)(TSesion*, int32_t, int32_t*)) { g_prueba = f; }
void SimularCelda(int32_t (*f)(const TSesion*, int32_t)) { g_celda = f; }
}  // namespace prueba
