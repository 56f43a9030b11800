/*
 * Fills, stores, places and deletes free timetable texts through indexes into the shared
 * TextosLibres table. TextoActual is the record being worked on and TextoEditado the stored one it
 * may come from; -1 in either means none. Typed lines go into the current record first, and
 * placing then decides whether that record is updated where it stands or another one is taken for
 * the target cell. Placing and removing both leave the two indexes changed for the next call.
 */
#include "solutions/TextosPanel.h"

#include <cstdio>
#include <cstring>

#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/Edicion.h"
#include "solutions/Geometria.h"

namespace {

bool Valido(int32_t t) { return TextosLibres && t >= 0 && t < MaxTextosLibres; }
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }

std::string AbrevDe(const TEntidad* tabla, int32_t num, int32_t id) {
  if (!tabla || !Id(id) || id >= num) return {};
  return std::string(plat::TextoCampo(tabla[id].Abrev));
}

// Cuts before trimming, so leading blanks count towards the limit: with a limit of 15, 14 blanks
// followed by "AB" give "A".
std::string Recortar(std::string s, std::size_t maximo) {
  if (s.size() > maximo) s.resize(maximo);
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void Atencion(const std::string& texto) {
  Mensaje(texto, plat::Utf8AWin1252("Atención"), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

void EscribirLineaTexto(TTextoLibre& t, int i, const std::string& linea) {
  if (i < 0 || i > 4) return;
  // The fifth line stops at 24 characters because its byte 25 is the framework. The memset then
  // clears bytes 0 to 24 and leaves that byte as it was.
  const std::size_t maximo = i == 4 ? 24 : 25;
  const std::size_t n = std::min(linea.size(), maximo);
  char* campo = t.Lineas[i];
  std::memset(campo, 0, maximo + 1);
  std::memcpy(campo, linea.data(), n);
}

void AvisoLimiteTextos() {
  char b[200];
  std::snprintf(b, sizeof b,
                Traducir("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)")
                    .c_str(),
                static_cast<int>(MaxTextosLibres));
  Atencion(b);
}

int32_t TextoParaMostrar() {
  if (Valido(TextoActual)) return TextoActual;
  if (TextoEditado < 0) {
    TextoActual = NuevoTextoLibre();
    if (TextoActual < 0) {
      AvisoLimiteTextos();
      return -1;
    }
    return TextoActual;
  }
  return Valido(TextoEditado) ? TextoEditado : -1;
}

TCajasTexto CajasDeTexto(int32_t t, const TEntidad* tabla, int32_t e) {
  TCajasTexto c;
  if (!Valido(t)) return c;
  const TTextoLibre& r = TextosLibres[t];
  // Reading 25 bytes of the fifth line instead of 26 keeps the framework byte out of the text.
  for (int i = 0; i < 5; ++i) c.Lineas[i] = std::string(plat::TextoCampo(r.Lineas[i], i == 4 ? 25 : 26));
  c.Marco = MarcoTextoLibre(r);
  c.Prof = AbrevDe(Profes, NumProfes, r.Prof);
  c.Grupo = AbrevDe(Grupos, NumGrupos, r.Grupo);
  c.Aula = AbrevDe(Aulas, NumAulas, r.Aula);
  if (tabla == Grupos && e >= 0 && e < NumGrupos) {
    c.Marco = Grupos[e].BandaH == 1 ? 1 : 0;
    c.MarcoHabilitado = false;
    c.Grupo = AbrevDe(Grupos, NumGrupos, e);
  } else if (tabla == Profes && e >= 0 && e < NumProfes) {
    c.Prof = AbrevDe(Profes, NumProfes, e);
  } else if (tabla == Aulas && e >= 0 && e < NumAulas) {
    c.Aula = AbrevDe(Aulas, NumAulas, e);
  }
  return c;
}

void GuardarLineasTexto(const std::array<std::string, 5>& lineas, const THistoriaTextos& h) {
  for (int i = 0; i < 5; ++i) {
    const std::string& t = lineas[i];
    // An empty box leaves the record's line as it was; SalirLineaTexto is the one that can blank a
    // line.
    if (t.empty()) continue;
    // Compared before the write below: when both indexes name the same record, writing first would
    // hide the difference.
    if (Valido(TextoEditado) &&
        t != std::string(plat::TextoCampo(TextosLibres[TextoEditado].Lineas[i], i == 4 ? 25 : 26)))
      TextoEditado = -1;
    if (Valido(TextoActual)) EscribirLineaTexto(TextosLibres[TextoActual], i, t);
    if (h) h(t.substr(0, 25));
  }
}

void SalirLineaTexto(int i, const std::string& linea, const THistoriaTextos& h) {
  if (!linea.empty() && h) h(linea.substr(0, 25));
  if (Valido(TextoActual)) {
    EscribirLineaTexto(TextosLibres[TextoActual], i, linea);
    SolucionModificada = 1;
  }
}

int PonerTextoPanel(int32_t dia, int32_t pos, const TCajasTexto& c, const TEntidad* tabla,
                    int32_t e, const THistoriaTextos& h) {
  // Must come before the record is chosen: a changed line sets TextoEditado to -1, and the stored
  // text is then not adopted below.
  GuardarLineasTexto(c.Lineas, h);
  const int porDia = PosicionesPorDia();
  if (dia < 0 || pos < 0 || pos >= porDia) return -1;
  // With 10 positions a day, day 2 and position 3 give slot 23.
  const int32_t slot = dia * porDia + pos;
  if (slot < 0 || slot >= PosicionesSemana || slot >= PosicionesEnUso()) return -1;
  if (!Valido(TextoActual) && Valido(TextoEditado)) TextoActual = TextoEditado;
  if (!Valido(TextoActual) || TextosLibres[TextoActual].Posicion != slot) {
    // Another cell gets a copy; the text where it was stays.
    const int32_t nuevo = NuevoTextoLibre();
    TextoActual = nuevo;
  }
  if (!Valido(TextoActual)) {
    TextoActual = -1;
    AvisoLimiteTextos();
    return 1;
  }
  TextoEditado = TextoActual;
  const std::string prof = Recortar(c.Prof, 15), grupo = Recortar(c.Grupo, 15),
                    aula = Recortar(c.Aula, 15);
  int32_t ids[3] = {NINGUNO, NINGUNO, NINGUNO};
  const TEntidad* tablas[3] = {Profes, Grupos, Aulas};
  const std::string* nombres[3] = {&prof, &grupo, &aula};
  const char* claves[3][2] = {{"SProfDesc", "Profesor desconocido"},
                              {"SGrupDesc", "Grupo desconocido"},
                              {"SAulaDesc", "Aula desconocido"}};
  // Names are resolved before the record's position, entities and framework are set, so an unknown
  // name returns with those unchanged. An empty box is allowed and stays NINGUNO.
  for (int k = 0; k < 3; ++k) {
    if (nombres[k]->empty()) continue;
    // A name of 11 to 15 characters is reported as unknown without a search, not shortened to one
    // that might match.
    ids[k] = nombres[k]->size() > 10 ? NINGUNO : BuscarEntidad(tablas[k], nombres[k]->c_str(), -1);
    if (!Id(ids[k])) {
      Atencion(Traducir(claves[k][0], claves[k][1]));
      return 2;
    }
  }
  TTextoLibre& r = TextosLibres[TextoActual];
  if (prof.empty() && grupo.empty() && aula.empty()) {
    // A text that belongs to nobody is removed.
    VaciarTextoLibre(r);
  } else {
    r.Posicion = static_cast<int16_t>(slot);
    for (int i = 0; i < 5; ++i) EscribirLineaTexto(r, i, c.Lineas[i]);
    r.Prof = ids[0];
    r.Grupo = ids[1];
    r.Aula = ids[2];
    int marco = c.Marco == 1 ? 1 : 0;
    // On a group's timetable the group's own framework overrides the box, matching what
    // CajasDeTexto shows.
    if (tabla == Grupos && e >= 0 && e < NumGrupos) marco = Grupos[e].BandaH == 1 ? 1 : 0;
    r.Lineas[4][25] = static_cast<char>(marco);
  }
  SolucionModificada = 1;
  return 0;
}

bool QuitarTextoPanel(const TVistaHorario& v) {
  int32_t d, p, e;
  if (!CeldaActual(v, d, p, e)) return false;
  SesionEditada = SesionEnCeldaActual(v, d, p, e);
  TextoEditado = BuscarTextoLibre(d, p, v.Entidades, e);
  if (Valido(TextoEditado)) {
    std::memset(&TextosLibres[TextoEditado], 0, sizeof(TTextoLibre));
    // Zero would be a real slot, the first position of the first day, so a cleared record needs -1
    // to belong to no cell.
    TextosLibres[TextoEditado].Posicion = -1;
    // A removal is a change to be saved like any other.
    SolucionModificada = 1;
  }
  // A session in the cell takes precedence; the emptied text is chosen only when there is none.
  if (SesionEditada >= 0) {
    ElegirSesionEditada(SesionEditada);
  } else if (TextoEditado >= 0) {
    const int32_t t = TextoEditado;
    ElegirTextoEditado(t);
  }
  return true;
}
