/*
 * Produces the text of timetable cells, row labels and hour captions from the global arrays of
 * sessions, teachers, groups, classrooms and time frames. The central function resolves a session
 * to its subject, teacher, group, classroom and line, and then picks the field that the element
 * code asks for. Indices are checked before they are used, and a reference that leads nowhere
 * gives an empty text. Nothing here changes the model, so the results follow whatever the arrays
 * hold at the time of the call.
 */
#include "printing/TextoCelda.h"

#include <algorithm>
#include <cstdio>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

using plat::TextoCampo;

namespace {

// A time text "hh:mm" read as minutes; 0 when it is not one.
int MinutosDeTexto(std::string_view t) {
  int h = 0, m = 0;
  char resto = 0;
  // A string_view need not end in a null character, which sscanf requires, hence the copy.
  std::string s(t);
  if (std::sscanf(s.c_str(), "%d:%d%c", &h, &m, &resto) < 2) return 0;
  if (h < 0 || h > 23 || m < 0 || m > 59) return 0;
  return h * 60 + m;
}

std::string HoraMinutos(int minutos) {
  char b[16];
  // The second remainder brings negative values into the day as well: -10 becomes 1430, written
  // "23:50", and 1450 becomes 10, written "00:10".
  minutos = ((minutos % 1440) + 1440) % 1440;
  std::snprintf(b, sizeof b, "%02d:%02d", minutos / 60, minutos % 60);
  return b;
}

}  // namespace

int NumEntidades(const TEntidad* e) {
  if (!e) return 0;
  // The array is recognised by the address of its first element, so a pointer to a later entity
  // gives 0.
  if (e == Profes) return NumProfes;
  if (e == Grupos) return NumGrupos;
  if (e == Aulas) return NumAulas;
  return 0;
}

std::string EtiquetaFilaResumen(const TEntidad* entidades, int32_t e) {
  if (!entidades || e < 0 || e >= NumEntidades(entidades)) return {};
  const TEntidad& x = entidades[e];
  if (entidades == Profes) return NombreOCodigo(TextoCampo(x.Nombre), TextoCampo(x.Abrev));
  return std::string(TextoCampo(x.Abrev));
}

std::string NombreOCodigo(std::string_view nombre, std::string_view codigo) {
  // Only spaces count as blank, and an empty name has none to skip, so both cases fall back to the
  // code.
  return std::string(nombre.find_first_not_of(' ') != std::string_view::npos ? nombre : codigo);
}

bool SesionReal(const TSesion& s) {
  return s.Linea >= 0 && s.Linea < MaxLineas && s.Linea != NINGUNO;
}

std::vector<int32_t> AnilloDesdeMenor(int32_t s) {
  std::vector<int32_t> r;
  if (!Sesiones || s < 0 || s >= MaxSesiones) return r;
  int32_t x = s;
  // Follows Siguiente until it returns to s, leaves the valid range or has gathered 1000 members.
  do {
    r.push_back(x);
    x = Sesiones[x].Siguiente;
  } while (x != s && x >= 0 && x < MaxSesiones && r.size() < 1000);
  // Rotating keeps the ring order while making the result start alike for each member of a closed
  // ring: 7, 3, 9 becomes 3, 9, 7.
  std::rotate(r.begin(), std::min_element(r.begin(), r.end()), r.end());
  return r;
}

int LeerEnteroTexto(std::string_view t) {
  int v = 0;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  // The bound on v is tested before each multiplication, so the result stays at or below 999999999
  // and fits in an int; later digits are ignored.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 100000000; ++i) v = v * 10 + (t[i] - '0');
  return v;
}

std::string TextoHoraMarco(int n, int q) {
  if (n < 0 || n >= NumMarcos || q < 0 || q >= PosicionesDia) return {};
  const TFranjaMarco& f = FranjasMarco[n][q];
  std::string t(TextoCampo(f.Texto));
  if (!t.empty()) return t;
  // A start that cannot be read counts as midnight. A start of "09:00" with 55 minutes gives
  // "09:00-09:55".
  const int inicio = MinutosDeTexto(TextoCampo(f.Inicio));
  return HoraMinutos(inicio) + "-" + HoraMinutos(inicio + f.DuracionMin);
}

std::string TextoTramoMarco(int n, int desde, int hasta) {
  const std::string a = TextoHoraMarco(n, desde);
  if (hasta <= desde) return a;
  const std::string b = TextoHoraMarco(n, hasta);
  // The first caption is cut at its last dash and the second at its first, so "09:00-10:00" and
  // "10:00-11:00" give "09:00-11:00". A caption without a dash is used whole.
  const std::size_t i = a.rfind('-'), j = b.find('-');
  return (i == std::string::npos ? a : a.substr(0, i)) + "-" + (j == std::string::npos ? b : b.substr(j + 1));
}

int32_t MinutosCelda() {
  const int paso = MediasHoras ? 1 : 2;
  const int32_t nominal = MediasHoras ? 30 : 60;
  int32_t duraciones[PosicionesDia];
  int n = 0;
  // With whole hours only the even positions are read, since a period then takes two half-hour
  // positions. Periods without a positive length are left out.
  for (int p = 0; p < 2 * NumHoras && p < PosicionesDia; p += paso)
    if (FranjasMarco[0][p].DuracionMin > 0) duraciones[n++] = FranjasMarco[0][p].DuracionMin;
  std::sort(duraciones, duraciones + n);
  int32_t usual = nominal;
  int veces = 0;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && duraciones[j] == duraciones[i]) ++j;
    // Equal lengths lie together after the sort. The strict comparison keeps the earlier, shorter
    // run on a tie: 50, 50, 60, 60 gives 50, while 50, 55, 55, 60 gives 55.
    if (j - i > veces) {
      veces = j - i;
      usual = duraciones[i];
    }
    i = j;
  }
  // A usual length of 90 minutes is cut to 60, or to 30 with half hours. With no usable period the
  // nominal value stands.
  return std::min(usual, nominal);
}

std::string TextoElementoCelda(int codigo, int32_t sesion, const TContextoElemento& c) {
  if (!Sesiones || sesion < 0 || sesion >= MaxSesiones) return {};
  const int dia = c.Dia, linea = c.Linea, pos = c.Pos;
  const TSesion& s = Sesiones[sesion];
  const bool asigValida = s.Asig >= 0 && s.Asig < NumNomAsig;
  const TNomAsig* asig = asigValida ? &NomAsig[s.Asig] : nullptr;
  const int32_t p = ProfesorSesion(&s), g = GrupoSesion(&s), a = AulaSesion(&s);
  // An index outside its array becomes a null pointer here, and the cases below write nothing for
  // it.
  const TEntidad* prof = p >= 0 && p < NumProfes ? &Profes[p] : nullptr;
  const TEntidad* grupo = g >= 0 && g < NumGrupos ? &Grupos[g] : nullptr;
  const TEntidad* aula = a >= 0 && a < NumAulas ? &Aulas[a] : nullptr;
  const TLineaAsig* l = SesionReal(s) ? LineaAsig(s.Linea) : nullptr;
  auto texto = [](const auto& campo) { return std::string(TextoCampo(campo)); };
  // The members of the ring that the gathered line shows: those with a
  // group of their own and the same own teacher.
  auto acumulados = [&](auto f) {
    for (int32_t k : AnilloDesdeMenor(sesion)) {
      const TSesion& m = Sesiones[k];
      if (m.Grupo >= 0 && m.Grupo < INDETERMINADO && m.Prof == s.Prof) f(m);
    }
  };
  const bool enDia = dia >= 0 && dia < MaxDias && pos >= 0 && pos < PosicionesDia;
  switch (codigo) {
    case EL_PREF: {
      // Marks are laid out day by day, with two positions for each hour of the day.
      const int slot = dia * NumHoras * 2 + pos;
      return linea == 0 && c.Marcas && slot >= 0 && slot < PosicionesSemana
                 ? std::string(1, c.Marcas[slot])
                 : "";
    }
    case EL_AS4: return asig ? texto(asig->Abrev) : "";
    case EL_AS8: return asig ? texto(asig->Abrev8) : "";
    case EL_AS40: return asig ? NombreOCodigo(TextoCampo(asig->Nombre), TextoCampo(asig->Abrev)) : "";
    case EL_PR4: return prof ? texto(prof->Abrev) : "";
    case EL_PR40: return prof ? NombreOCodigo(TextoCampo(prof->Nombre), TextoCampo(prof->Abrev)) : "";
    case EL_DEP: return prof ? texto(prof->Depart) : "";
    case EL_GR: return grupo ? texto(grupo->Abrev) : "";
    case EL_TUR: return grupo ? texto(grupo->G.Turno) : "";
    case EL_NIV: return grupo ? texto(grupo->G.Nivel) : "";
    case EL_CUR: return grupo ? texto(grupo->G.Curso) : "";
    case EL_GRU: {
      if (!grupo) return "";
      if (!c.Acumular) return texto(grupo->G.Grupo);
      std::string r;
      acumulados([&](const TSesion& m) {
        // The ring filter does not check against NumGrupos, so the index is tested here before the
        // array is read. The comma left after the last group is removed below.
        if (m.Grupo < NumGrupos) r += texto(Grupos[m.Grupo].G.Grupo) + ",";
      });
      if (!r.empty()) r.pop_back();
      return r;
    }
    case EL_AU4: return aula ? texto(aula->Abrev) : "";
    case EL_AU40: return aula ? NombreOCodigo(TextoCampo(aula->Nombre), TextoCampo(aula->Abrev)) : "";
    case EL_EDIF: {
      // The building set on the session's line comes first; the classroom's is used where that one
      // is blank or there is no line.
      char ch = l ? l->Edificio : 0;
      if ((ch == 0 || ch == ' ') && aula) ch = aula->Edificio[0];
      return ch ? std::string(1, ch) : "";
    }
    case EL_CON: return l && l->NCon != NINGUNO ? std::to_string(l->NCon) : "";
    case EL_HORA:
      return linea == 0 && enDia ? texto(FranjasMarco[0][pos].Inicio).substr(0, 10) : "";
    case EL_DURA:
      return linea == 0 && c.Duracion ? "[" + std::to_string(c.Duracion()) + "m]" : "";
    case EL_NAI: {
      // Gathered groups add up the pupils of their lines; otherwise the session's own line counts.
      // A total of 0 writes nothing.
      int32_t n = 0;
      if (c.Acumular) {
        acumulados([&](const TSesion& m) {
          if (const TLineaAsig* x = SesionReal(m) ? LineaAsig(m.Linea) : nullptr) n += x->NAlum;
        });
      } else if (l) {
        n = l->NAlum;
      }
      return n ? std::to_string(n) : "";
    }
    case EL_DG: return grupo ? texto(grupo->Descrip) : "";
    case EL_HORD: {
      // A framework outside the range falls back to framework 0 instead of leaving the cell empty.
      const int m = c.MarcoHorD >= 0 && c.MarcoHorD < NumMarcos ? c.MarcoHorD : 0;
      return linea == 0 && enDia ? texto(TextosDiaHora[m][dia][pos]) : "";
    }
    default: return "";
  }
}
