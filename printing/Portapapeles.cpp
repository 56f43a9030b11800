#include "printing/Portapapeles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/Colocar.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/AjusteCelda.h"
#include "printing/Horario.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"

using plat::TextoCampo;

namespace {

bool EsProf(int tipo) { return tipo == HORARIO_PROF || tipo == HORARIO_PROFES; }

// A teacher's department matches the chosen one as the print's selection
// does: without trailing blanks, whatever the letter case.
bool DelDepartamento(const TEntidad& e, const std::string& depart) {
  std::string d(TextoCampo(e.Depart));
  while (!d.empty() && d.back() == ' ') d.pop_back();
  return strcasecmp(d.c_str(), depart.c_str()) == 0;
}

// The first `w` characters of `fuente`, then blanks up to `p` characters.
void Anadir(std::string& t, std::string_view fuente, std::size_t w, std::size_t p) {
  t.append(fuente.substr(0, w));
  if (p > fuente.size()) t.append(p - fuente.size(), ' ');
}

// The day table of entity e on day d: classrooms pack their layers from
// layer 0 upward; teachers and groups keep frame 0 in layer 0.
struct TTablaDia {
  int32_t capas[CapasAula][PosicionesDia];
};

void LlenarTablaDia(int tipo, int32_t e, int d, TTablaDia& t) {
  for (auto& c : t.capas)
    for (auto& x : c) x = -1;
  TEntidad* arr = EntidadesTipo(tipo);
  if (!arr || e < 0 || e >= NumEntidades(arr)) return;
  const int32_t* o = Ocupacion(&arr[e]);
  if (!o) return;
  for (int p = 0; p < 2 * NumHoras && p < PosicionesDia; ++p) {
    const int slot = d * NumHoras * 2 + p;
    if (slot < 0 || slot >= PosicionesSemana) break;
    if (tipo == HORARIO_AULA || tipo == HORARIO_AULAS) {
      int k = 0;
      for (int capa = 0; capa < CapasAula; ++capa) {
        const int32_t x = o[capa * PosicionesSemana + slot];
        if (x >= 0 && x < MaxSesiones) t.capas[k++][p] = x;
      }
    } else {
      const int32_t x = o[slot];
      t.capas[0][p] = x >= 0 && x < MaxSesiones ? x : -1;
    }
  }
}

int32_t EntidadPropia(int tipo, const TSesion& s) {
  if (EsProf(tipo)) return ProfesorSesion(&s);
  if (tipo == HORARIO_GRUPO || tipo == HORARIO_GRUPOS) return GrupoSesion(&s);
  return AulaSesion(&s);
}

// The ring of h from h back to h, bounded against a damaged ring.
std::vector<int32_t> Anillo(int32_t h) {
  std::vector<int32_t> r;
  int32_t x = h;
  do {
    r.push_back(x);
    x = Sesiones[x].Siguiente;
  } while (x != h && x >= 0 && x < MaxSesiones && r.size() < 1000);
  return r;
}

// The sessions of entity e in the cell at position p of day d, in the
// order its lines show them: the rings of the layers in layer order, each
// from the member its layer holds. The other hours of a lesson of several
// hours share its ring and are left to their own cells.
struct TSesionCelda {
  int32_t sesion;
  int capa;
};
std::vector<TSesionCelda> SesionesCelda(int tipo, int32_t e, const TTablaDia& tabla, int d, int p) {
  std::vector<TSesionCelda> r;
  if (!Sesiones || p < 0 || p >= PosicionesDia) return r;
  const int slot = d * NumHoras * 2 + p;
  for (int capa = 0; capa < CapasAula; ++capa) {
    const int32_t h = tabla.capas[capa][p];
    if (h < 0) continue;
    for (int32_t k : Anillo(h)) {
      const TSesion& x = Sesiones[k];
      const bool aqui = x.Posicion <= slot && slot < x.Posicion + std::max<int>(1, x.Duracion);
      // A classroom's layers may hold members of one ring: each once.
      const bool visto = std::any_of(r.begin(), r.end(), [k](const TSesionCelda& y) { return y.sesion == k; });
      if (aqui && !visto && EntidadPropia(tipo, x) == e) r.push_back({k, capa});
    }
  }
  return r;
}

// The lines the cell of e at day d, position p needs to show all it holds:
// one per lesson (a teacher's gathered groups take one), else the lines of
// its free text.
int LineasCeldaClip(int tipo, int32_t e, const TModeloCelda& m, int d, int p) {
  if (p < 0 || p >= PosicionesDia) return 0;
  TTablaDia tabla;
  LlenarTablaDia(tipo, e, d, tabla);
  if (tabla.capas[0][p] < 0) {
    const int32_t t = BuscarTextoLibre(d, p, EntidadesTipo(tipo), e);
    return t >= 0 && TextosLibres ? LineasTextoLibre(TextosLibres[t]) : 0;
  }
  const int n = static_cast<int>(SesionesCelda(tipo, e, tabla, d, p).size());
  return EsProf(tipo) && m.AcumularGrupos ? std::min(n, 1) : n;
}

// The hour column's caption: the clock times of the period at position p
// of framework 0 (its own text when it has one). With half hours, `hora`
// asks for the whole hour: from the start of its first half to the end of
// its second.
std::string LeyendaHora(int p, bool hora) {
  std::string t = TextoHoraMarco(0, p);
  if (!hora || !MediasHoras || p % 2 != 0) return t;
  const std::string segunda = TextoHoraMarco(0, p + 1);
  auto rango = [](const std::string& x) {
    return x.size() == 11 && x[2] == ':' && x[5] == '-' && x[8] == ':';
  };
  return rango(t) && rango(segunda) ? t.substr(0, 6) + segunda.substr(6) : t;
}

}  // namespace

int TextoCeldaPortapapeles(int tipo, int32_t e, const TModeloCelda& m, int32_t s, int l, int d,
                           int p, std::string& texto) {
  texto.clear();
  const bool acumular = EsProf(tipo) && m.AcumularGrupos;
  if ((acumular && l > 0) || s < 0 || !Sesiones) return 0;
  TTablaDia tabla;
  LlenarTablaDia(tipo, e, d, tabla);
  if (p < 0 || p >= PosicionesDia) return 0;
  // The session of line l: the members of the cell's rings that belong to e.
  const std::vector<TSesionCelda> sesiones = SesionesCelda(tipo, e, tabla, d, p);
  if (l < 0 || static_cast<std::size_t>(l) >= sesiones.size()) return 0;
  const int32_t ses = sesiones[static_cast<std::size_t>(l)].sesion;
  const int capaSes = sesiones[static_cast<std::size_t>(l)].capa;
  const TSesion& x = Sesiones[ses];
  const bool asig = x.Asig >= 0 && x.Asig < NumNomAsig;
  const int32_t pr = ProfesorSesion(&x), gr = GrupoSesion(&x), au = AulaSesion(&x);
  const TEntidad* prof = pr >= 0 && pr < NumProfes ? &Profes[pr] : nullptr;
  const TEntidad* grupo = gr >= 0 && gr < NumGrupos ? &Grupos[gr] : nullptr;
  const TEntidad* aula = au >= 0 && au < NumAulas ? &Aulas[au] : nullptr;
  const TLineaAsig* linea = SesionReal(x) ? LineaAsig(x.Linea) : nullptr;
  TEntidad* arr = EntidadesTipo(tipo);
  const int slot = d * NumHoras * 2 + p;
  // The gathered view of a teacher: the ring's members with a group of
  // their own and the same own teacher as the line's session.
  std::string gruposAcumulados;
  int32_t alumnosAcumulados = 0;
  if (acumular) {
    for (int32_t k : Anillo(tabla.capas[capaSes][p])) {
      const TSesion& y = Sesiones[k];
      if (y.Grupo < 0 || y.Grupo >= INDETERMINADO || y.Prof != x.Prof) continue;
      if (y.Grupo < NumGrupos) gruposAcumulados += std::string(TextoCampo(Grupos[y.Grupo].G.Grupo)) + ",";
      if (const TLineaAsig* q = SesionReal(y) ? LineaAsig(y.Linea) : nullptr) alumnosAcumulados += q->NAlum;
    }
    if (!gruposAcumulados.empty()) gruposAcumulados.pop_back();
  }
  const bool primera = l == 0;
  for (int i = 0; i < RanurasCelda; ++i) {
    const std::string_view codigo = TextoCampo(m.CodigosCelda[i]);
    if (codigo.size() < 2) continue;
    const int n = NumeroElementoCelda(m.CodigosCelda[i]);
    const std::size_t antes = texto.size();
    auto campo = [](const auto& c) { return std::string(TextoCampo(c)); };
    switch (n) {
      case EL_PREF:
        if (primera && arr && slot < PosicionesSemana) Anadir(texto, std::string(1, arr[e].Marcas[slot]), 1, 1);
        break;
      case EL_HORA:
        if (primera) Anadir(texto, campo(FranjasMarco[0][p].Inicio), 5, 5);
        break;
      case EL_DURA:
        if (primera) {
          // Written whole: three characters would keep "[55" of "[55m]".
          const std::string t = "[" + campo(FranjasMarco[0][p].Duracion) + "m]";
          Anadir(texto, t, t.size(), 3);
        }
        break;
      case EL_AS4: if (asig) Anadir(texto, campo(NomAsig[x.Asig].Abrev), 10, 10); break;
      case EL_AS8: if (asig) Anadir(texto, campo(NomAsig[x.Asig].Abrev8), 8, 10); break;
      case EL_AS40: if (asig) Anadir(texto, NombreOCodigo(TextoCampo(NomAsig[x.Asig].Nombre), TextoCampo(NomAsig[x.Asig].Abrev)), 40, 40); break;
      case EL_PR4: if (prof) Anadir(texto, campo(prof->Abrev), 10, 10); break;
      case EL_PR40: if (prof) Anadir(texto, NombreOCodigo(TextoCampo(prof->Nombre), TextoCampo(prof->Abrev)), 40, 40); break;
      case EL_DEP: if (prof) Anadir(texto, campo(prof->Depart), 40, 40); break;
      case EL_GR: if (grupo) Anadir(texto, campo(grupo->Abrev), 10, 10); break;
      case EL_TUR: if (grupo) Anadir(texto, campo(grupo->G.Turno), 1, 1); break;
      case EL_NIV: if (grupo) Anadir(texto, campo(grupo->G.Nivel), 5, 5); break;
      case EL_CUR: if (grupo) Anadir(texto, campo(grupo->G.Curso), 3, 3); break;
      case EL_GRU:
        if (acumular) Anadir(texto, gruposAcumulados, 10, 10);
        else if (grupo) Anadir(texto, campo(grupo->G.Grupo), 2, 2);
        break;
      case EL_AU4: if (aula) Anadir(texto, campo(aula->Abrev), 10, 10); break;
      case EL_AU40: if (aula) Anadir(texto, NombreOCodigo(TextoCampo(aula->Nombre), TextoCampo(aula->Abrev)), 40, 40); break;
      case EL_EDIF: {
        char c = linea ? linea->Edificio : 0;
        if ((c == 0 || c == ' ') && aula) c = aula->Edificio[0];
        Anadir(texto, c ? std::string(1, c) : std::string(), 2, 2);
        break;
      }
      case EL_CON:
        Anadir(texto, linea && linea->NCon != NINGUNO ? std::to_string(linea->NCon) : "", 3, 3);
        break;
      case EL_NAI: {
        const int32_t a = acumular ? alumnosAcumulados : linea ? linea->NAlum : 0;
        Anadir(texto, a ? std::to_string(a) : "", 3, 3);
        break;
      }
      case EL_DG: if (grupo) Anadir(texto, campo(grupo->Descrip), 1, 1); break;
      default: break;  // "HorD" and unknown codes write nothing
    }
    if (texto.size() != antes) texto += ' ';
  }
  if (texto.empty()) {
    texto = "\t";
  } else {
    texto.back() = '\t';
  }
  return 1;
}

std::string TextoCeldaClip(int tipo, int32_t e, const TModeloCelda& m, int d, int p, int l) {
  TTablaDia tabla;
  LlenarTablaDia(tipo, e, d, tabla);
  const int32_t s = p >= 0 && p < PosicionesDia ? tabla.capas[0][p] : -1;
  if (s < 0) {
    const int32_t t = BuscarTextoLibre(d, p, EntidadesTipo(tipo), e);
    // A free text has five lines; the cell lines beyond stay empty.
    if (t >= 0 && l >= 0 && l < 5) return std::string(TextoCampo(TextosLibres[t].Lineas[l])) + "\t";
    return "\t";
  }
  std::string texto;
  return TextoCeldaPortapapeles(tipo, e, m, s, l, d, p, texto) == 1 ? texto : "\t";
}

std::string TextoPortapapeles(int tipo, const std::vector<int32_t>& orden, const TModeloCelda& m,
                              const TOpcionesClip& o) {
  std::string r;
  if (tipo < HORARIO_PROF || tipo > HORARIO_AULAS) return r;
  const bool resumen = tipo >= HORARIO_PROFES;
  if (!resumen && o.AbrevActual.empty()) return r;
  TEntidad* arr = EntidadesTipo(tipo);
  const int n = NumEntidades(arr);
  const int dias = std::clamp(NumDias, 1, MaxDias);
  const int desde = std::max(1, m.HoraDesde), hasta = std::min<int>(m.HoraHasta, NumHoras);
  const int L = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);
  const int L1 = MediasHoras ? (L + 1) / 2 : L, L2 = MediasHoras ? L / 2 : 0;
  // The second half of an hour is a period of its own only with half hours.
  const int mitades = MediasHoras ? 2 : 1;
  const std::string tabs(dias - 1, '\t');
  auto finLinea = [&r] {
    if (!r.empty() && r.back() == '\t') r.back() = '\n';
    else r += '\n';
  };
  if (resumen) {
    const int H = hasta - desde + 1;
    if (o.Dias) {
      r += '\t';
      for (int d = 0; d < dias; ++d) r += std::string(TextoCampo(NombresDias[d])) + std::string(std::max(0, H), '\t');
      finLinea();
    }
    if (o.Horas) {
      r += '\t';
      for (int d = 0; d < dias; ++d)
        for (int k = desde; k <= hasta; ++k) r += LeyendaHora(2 * (k - 1), true) + "\t";
      finLinea();
    }
  }
  int32_t numero = 0;
  for (int32_t e : orden) {
    if (e < 0 || e >= n || arr[e].Id == NINGUNO) continue;
    ++numero;
    const std::string abrev(TextoCampo(arr[e].Abrev));
    if (o.Desde >= 1 && o.Hasta >= 1 && !(o.Desde <= numero && numero <= o.Hasta)) continue;
    if (!o.Lista.empty() && o.Lista.find("," + abrev + ",") == std::string::npos) continue;
    if (o.SoloActual && abrev != o.AbrevActual) continue;
    if (EsProf(tipo) && !o.Depart.empty() && !DelDepartamento(arr[e], o.Depart)) continue;
    if (resumen) {
      r += EtiquetaFilaResumen(arr, e);
      // Every line of the row's fullest cell, the same lines across the row.
      int lineas[2] = {L1, L2};
      for (int mitad = 0; mitad < mitades; ++mitad)
        for (int d = 0; d < dias; ++d)
          for (int k = desde; k <= hasta; ++k)
            lineas[mitad] = std::max(lineas[mitad], LineasCeldaClip(tipo, e, m, d, 2 * (k - 1) + mitad));
      for (int mitad = 0; mitad < mitades; ++mitad)
        for (int l = 0; l < lineas[mitad]; ++l) {
          r += '\t';
          for (int d = 0; d < dias; ++d)
            for (int k = desde; k <= hasta; ++k) r += TextoCeldaClip(tipo, e, m, d, 2 * (k - 1) + mitad, l);
          r += '\n';
        }
      continue;
    }
    if (o.Marcas) r += "KINICIO" + tabs + "\n";
    if (o.Ident) r += abrev + tabs + "\n";
    if (o.Dias) {
      // Each day's name above its own column: over the hour column only
      // when there is one.
      if (o.Horas) r += '\t';
      for (int d = 0; d < dias; ++d) r += (d ? "\t" : "") + std::string(TextoCampo(NombresDias[d]));
      r += '\n';
    }
    for (int k = desde; k <= hasta; ++k)
      for (int mitad = 0; mitad < mitades; ++mitad) {
        // As many lines as the hour's fullest cell needs, the same for every
        // day, so that each lesson stays under its day and beside its hour.
        const int p = 2 * (k - 1) + mitad;
        int lineas = mitad ? L2 : L1;
        for (int d = 0; d < dias; ++d) lineas = std::max(lineas, LineasCeldaClip(tipo, e, m, d, p));
        for (int l = 0; l < lineas; ++l) {
          if (o.Horas) r += (l == 0 ? LeyendaHora(p, false) : std::string()) + "\t";
          for (int d = 0; d < dias; ++d) r += TextoCeldaClip(tipo, e, m, d, p, l);
          finLinea();
        }
      }
    if (o.Marcas) r += "KFIN" + tabs + "\n";
  }
  if (!resumen) r += tabs + "\n";
  return r;
}
