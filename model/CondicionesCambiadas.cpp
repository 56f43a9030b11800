#include "model/CondicionesCambiadas.h"

#include <algorithm>

#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/Mensajes.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas; }

bool Vivo(int32_t id, const TEntidad* arr, int32_t n) {
  return arr && id >= 0 && id < n && id < INDETERMINADO && arr[id].Id != NINGUNO;
}

int PorDia() { return std::max(1, NumHoras * 2); }

void Cargar(const TSesion& m, TCargasDiarias& c) {
  if (!Real(m) || m.Posicion < 0 || m.Tipo == 'G') return;
  const int32_t p = ProfesorSesion(&m);
  if (!Vivo(p, Profes, std::min<int32_t>(NumProfes, MaxProfes))) return;
  c[{p, m.Posicion / PorDia()}] += std::max<int>(m.Duracion, 1);
}

std::string SinBlancos(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

namespace condiciones_detalle {

bool Colocada(int32_t s) { return Real(Sesiones[s]) && Sesiones[s].Posicion >= 0; }

int32_t Profesor(int32_t s) { return ProfesorSesion(&Sesiones[s]); }

int Dia(int32_t s) { return Sesiones[s].Posicion / PorDia(); }

bool ExcedeMaximo(int32_t profesor, int medias) {
  if (!Vivo(profesor, Profes, std::min<int32_t>(NumProfes, MaxProfes))) return false;
  // A teacher without a maximum has none to break.
  const int32_t maximo = Profes[profesor].MaxHDia;
  return maximo > 0 && medias > 2 * maximo;
}

int32_t Representante(int32_t s) {
  // The unit its lesson starts with, in the same line and ring.
  const TSesion& m = Sesiones[s];
  int32_t mejor = s;
  RecorrerAnillo(
      s,
      [&](int32_t x) {
        const TSesion& o = Sesiones[x];
        if (o.Linea == m.Linea && o.FilaMatriz == m.FilaMatriz && o.PosicionLeccion == 0 &&
            o.Posicion >= 0 && o.Posicion == m.Posicion - m.PosicionLeccion * std::max<int>(m.Duracion, 1))
          mejor = x;
      },
      UltimaSesion);
  return mejor;
}

}  // namespace condiciones_detalle

TCargasDiarias CargasDiarias(const std::vector<TSesion>& sesiones) {
  TCargasDiarias c;
  for (const TSesion& m : sesiones) Cargar(m, c);
  return c;
}

TCargasDiarias CargasDiarias() {
  TCargasDiarias c;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) Cargar(Sesiones[s], c);
  return c;
}

char MarcaBajo(const TSesion& m) {
  if (!Real(m) || m.Posicion < 0) return 0;
  const int32_t desde = std::max<int32_t>(m.Posicion, 0);
  const int32_t hasta = std::min<int32_t>(m.Posicion + std::max<int>(m.Duracion, 1), PosicionesSemana);
  char peor = 0;
  char marcas[PosicionesSemana];
  const auto mirar = [&] {
    for (int p = desde; p < hasta; ++p) {
      const char c = marcas[p];
      if ((c == 'p' || c == 'x' || c == 'z') && c > peor) peor = c;
    }
  };
  if (LineasAsig) {
    MarcasLinea(LineasAsig[m.Linea], marcas);
    mirar();
  }
  const int32_t ids[3] = {GrupoSesion(&m), ProfesorSesion(&m), AulaSesion(&m)};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  const int32_t numeros[3] = {std::min<int32_t>(NumGrupos, MaxGrupos), std::min<int32_t>(NumProfes, MaxProfes),
                              std::min<int32_t>(NumAulas, MaxAulas)};
  for (int k = 0; k < 3; ++k) {
    if (!Vivo(ids[k], arrays[k], numeros[k])) continue;
    MarcasEntidad(arrays[k][ids[k]], marcas);
    mirar();
  }
  return peor;
}

std::string TextoLeccion(int32_t s) {
  static const char* const claves[MaxDias] = {"SLunes", "SMartes", "SMiercoles", "SJueves",
                                              "SViernes", "SSabado", "SDomingo"};
  static const char* const dias[MaxDias] = {"Lunes", "Martes", "Miercoles", "Jueves",
                                            "Viernes", "Sabado", "Domingo"};
  const TSesion& m = Sesiones[s];
  std::string t = SinBlancos(TextoSesion(m));
  if (m.Posicion < 0) return t;
  const int d = m.Posicion / PorDia(), q = m.Posicion % PorDia();
  char buffer[64];
  const std::string dia = d < MaxDias ? Traducir(claves[d], dias[d], buffer) : std::to_string(d + 1);
  t += "  " + dia + " " + std::to_string(q / 2 + 1);
  if (q % 2) t += "\xBD";  // from the half hour
  return t;
}

void AvisarCondicionesRotas(const std::vector<TCondicionRota>& rotas) {
  if (rotas.empty()) return;
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Traducir("SCondicionesRotas",
           "Con los cambios efectuados en los datos, estas sesiones no cumplen alguna condición; "
           "siguen en su sitio:\\n\\n");
  std::string texto = BufferMensaje;
  char buffer[200];
  const std::string maximo =
      Traducir("SRotaMaximoDiario", "el profesor pasa de su máximo de horas diarias", buffer);
  const std::string noDeseada = Traducir("SRotaNoDeseada", "hora no deseada", buffer);
  const std::string ponderada = Traducir("SRotaProhibida", "hora prohibida", buffer);
  // Every lesson named, within what a message box can show.
  constexpr std::size_t kMaximo = 40;
  for (std::size_t k = 0; k < rotas.size() && k < kMaximo; ++k) {
    const TCondicionRota& r = rotas[k];
    texto += TextoLeccion(r.sesion) + ": " +
             (r.motivo == TCondicionRota::Motivo::MaximoDiario     ? maximo
              : r.motivo == TCondicionRota::Motivo::MarcaNoDeseada ? noDeseada
                                                                   : ponderada) +
             "\n";
  }
  if (rotas.size() > kMaximo)
    texto += plat::Formatear(Traducir("SYOtras", "... y %s más", buffer),
                             {std::to_string(rotas.size() - kMaximo)}) +
             "\n";
  Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
}
