#include "tests/paseo/Paseo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "hosting/AlDia.h"
#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "platform/text/Texto.h"
#include "solutions/Quitadas.h"
#include "storage/modulo.h"
#include "tests/Lecciones.h"
#include "tests/paseo/Estado.h"
#include "tests/paseo/Pasos.h"
#include "tests/paseo/Programa.h"

namespace paseo {

namespace {

const char* const kNombres[] = {"HorasLinea", "ProfLinea",        "AulaLinea",   "GrupoLinea",     "SuprimirLinea",
                                "RecuperarLinea", "InsertarLinea", "DuplicarLinea", "RenombrarEntidad",
                                "QuitarEntidad", "Interruptor",   "Estructura",  "Timbre",         "MoverMano",
                                "Fijar",         "Generar",        "Deshacer",    "Rehacer",        "Comentar",
                                "MirarComentarios", "Salvar",     "Reabrir"};
static_assert(std::size(kNombres) == static_cast<std::size_t>(TTipo::Numero));

// How often a journey takes each kind of step.
const int kPesos[] = {6, 6, 7, 3, 3, 2, 2, 2, 3, 1, 9, 2, 3, 10, 3, 3, 6, 3, 3, 3, 2, 4};
static_assert(std::size(kPesos) == static_cast<std::size_t>(TTipo::Numero));

// "Sesiones quitadas" each time it comes up: its rows kept, then closed as
// the user closes it.
class TLectorQuitadas {
 public:
  TLectorQuitadas() {
    t_.setInterval(2);
    QObject::connect(&t_, &QTimer::timeout, [this] {
      // A window is told apart by a mark of its own: a new one may take
      // the address of one closed before.
      if (!FormQuitadas || !FormQuitadas->isVisible() || FormQuitadas->property("paseoLeida").isValid()) return;
      FormQuitadas->setProperty("paseoLeida", true);
      ++veces;
      for (int k = 0; k < FormQuitadas->ListBoxQuitadas->count(); ++k)
        filas.push_back(plat::Utf8AWin1252(FormQuitadas->ListBoxQuitadas->item(k)->text().toStdString()));
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    });
    t_.start();
  }
  void Vaciar() {
    filas.clear();
    veces = 0;
  }
  std::vector<std::string> filas;
  int veces = 0;

 private:
  QTimer t_;
};

// The rows of the data checks' error list as they stand.
std::string TextosErrores() {
  std::string r;
  if (!DataMod) return r;
  plat::dbase::TTable& t = DataMod->TablaErrores;
  try {
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    for (t.First(); !t.Eof(); t.Next()) r += plat::Win1252AUtf8(t.FieldByName("TEXTO").AsString()) + "\n";
    if (!abierta) t.Close();
  } catch (const std::exception&) {
  }
  return r;
}

// The lessons (their first units) that stand unplaced now, by line id.
std::map<long, std::vector<int32_t>> LeccionesSinColocar() {
  std::map<long, std::vector<int32_t>> r;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion < 0 && x.PosicionLeccion == 0 && x.ColumnaBloque == 0)
      r[LineasAsig[x.Linea].Id].push_back(s);
  }
  return r;
}

// Half hours of a lesson whose first unit is s.
int MediasLeccion(int32_t s) {
  const TSesion& x = Sesiones[s];
  return std::max<int>(x.Duracion, 1) * std::max<int>(x.AnchoLeccion, 1);
}

class TPaseo {
 public:
  TPaseo(TPrograma& p, std::FILE* traza) : p_(p), traza_(traza) {
    base_ = TomarEstado();
    marcas_ = EnMarcaProhibida();
    aulas_ = AulasAjenas();
    ajenas_ = aulas_;
    desfasadoAntes_ = SesionesDesfasadas();
    partidas_ = LeccionesPartidas();
    for (const auto& [k, v] : ProfesoresEnDosAulas()) {
      dosSitios_.insert(k);
      profesDichos_.insert(ProfesorDeClave(k));
    }
  }

  TFallo Paso(int i, const TPaso& paso, TCuentas& cuentas, std::string& descripcion) {
    const TEstado antes = base_;
    const int32_t posAntes = PosicionDeshacer(), sigAntes = SiguienteDeshacer();
    const std::size_t mensajes = p_.ui.mensajes.size();
    quitadas_.Vaciar();
    const THecho h = DarPaso(p_, paso, recientes_);
    QApplication::processEvents();
    const std::vector<std::string> cerradas = p_.vigilante.Tomar();
    descripcion = h.descripcion;
    ++cuentas.pasos;
    const auto fallo = [&](const char* clase, std::string texto) { return TFallo{i, clase, std::move(texto)}; };
    if (!h.atasco.empty()) return fallo("atasco", h.atasco);
    if (!cerradas.empty()) {
      std::string t;
      for (const std::string& c : cerradas) t += c + "; ";
      return fallo("ventana", "ventanas que nadie esperaba: " + t);
    }
    if (h.alcance == TAlcance::Nada) {
      descripcion = "(nada que hacer)";
      return {};
    }
    ++cuentas.aplicados;
    const TEstado despues = TomarEstado();
    base_ = despues;
    const int32_t posDespues = PosicionDeshacer(), sigDespues = SiguienteDeshacer();
    std::string dicho;
    for (std::size_t k = mensajes; k < p_.ui.mensajes.size(); ++k) dicho += p_.ui.mensajes[k].texto + "\n";
    if (traza_ && !dicho.empty()) std::fprintf(traza_, "    dicho: %s\n", dicho.substr(0, 600).c_str());
    // While the data have errors the timetable does not follow them (the
    // error list says why): what the lessons are judged against is the data
    // they were built from, and what waits reaches them with a later step.
    const bool desfasado = SesionesDesfasadas();

    // The rules every timetable keeps.
    ++cuentas.comprobaciones;
    if (const std::string c = Choques(); !c.empty()) return fallo("choque", c);
    ++cuentas.comprobaciones;
    for (const std::string& m : EnMarcaProhibida())
      if (!marcas_.count(m)) return fallo("marca", "lección de la línea|inicio " + m + " en una marca que la prohíbe");
    ++cuentas.comprobaciones;
    if (desfasado && !HayErrores && h.clic)
      return fallo("desfasado", "el horario no sigue a los datos tras pulsar en él, y los datos no tienen errores");
    {
      // A generation places lessons by the data, whatever waits to reach
      // the timetable: what it places stands in a room its line names.
      // A hand change, its undo or its redo places lessons against the
      // data as they stand: from a timetable that followed its data, what
      // it puts in a classroom its line no longer names is its own doing,
      // even if that leaves the timetable to be rebuilt.
      const std::map<std::string, std::string> ajenas = AulasAjenas();
      const bool generada = h.generacion || paso.tipo == TTipo::Generar;
      const bool aMano = h.historia && h.alcance == TAlcance::Lineas && !desfasadoAntes_;
      desfasadoAntes_ = desfasado;
      for (const auto& [k, v] : ajenas)
        if (!aulas_.count(k) && (!desfasado || aMano || (generada && !ajenas_.count(k)))) return fallo("aula", v);
      ajenas_ = ajenas;
    }
    ++cuentas.comprobaciones;
    for (const auto& [k, v] : LeccionesPartidas())
      if (!partidas_.count(k)) return fallo("aula-partida", "una lección en dos aulas: " + v);
    ++cuentas.comprobaciones;
    {
      const std::string errores = TextosErrores();
      for (const auto& [k, v] : ProfesoresEnDosAulas()) {
        const std::string codigo = CodigoProfesor(k);
        if (dosSitios_.count(k)) continue;
        // Lines the user was told of, placed again by a step that does not
        // correct them (a run, a move, a change of the week, an undo), need
        // no new word, nor at their new hours when a later correction
        // leaves them there.
        if (!h.clic && profesDichos_.count(ProfesorDeClave(k))) {
          dosSitios_.insert(k);
          continue;
        }
        const bool dicho1 = dicho.find(plat::Win1252AUtf8(codigo)) != std::string::npos ||
                            errores.find(plat::Win1252AUtf8(codigo)) != std::string::npos;
        if (!dicho1) return fallo("dos-sitios", v + ", sin que nada lo diga");
        dosSitios_.insert(k);
        profesDichos_.insert(ProfesorDeClave(k));
      }
    }

    // What the step may have changed.
    std::set<long> tocadas = ConSusConexiones(h.lineas);
    if (h.historia) {
      if (posDespues != posAntes || sigDespues != sigAntes) {
        for (long l : LineasDelPaso(posDespues > posAntes ? posDespues : posAntes)) tocadas.insert(l);
        tocadas = ConSusConexiones(tocadas);
      }
    }
    // Changes that waited for the data to be put right reach the lessons now.
    if (desfasado) {
      pendientes_.insert(tocadas.begin(), tocadas.end());
    } else {
      tocadas.insert(pendientes_.begin(), pendientes_.end());
      pendientes_.clear();
    }
    // Lines new or gone with the step are its own, and a line back (a
    // suppression undone) brings its connection's lessons with its own.
    for (const auto& [id, v] : despues.lecciones)
      if (!antes.lecciones.count(id)) tocadas.insert(id);
    tocadas = ConSusConexiones(tocadas);
    for (const auto& [id, v] : antes.lecciones)
      if (!despues.lecciones.count(id)) tocadas.insert(id);

    const bool deshecho = h.historia && paso.tipo == TTipo::Deshacer && posDespues == posAntes - 1 && sigDespues == sigAntes;
    const bool rehecho = h.historia && paso.tipo == TTipo::Rehacer && posDespues == posAntes + 1 && sigDespues == sigAntes;
    const bool grabado = sigDespues > sigAntes || (posDespues > posAntes && !rehecho);
    const bool sinCambioHistoria = posDespues == posAntes && sigDespues == sigAntes;

    ++cuentas.comprobaciones;
    if (h.alcance == TAlcance::Neutro || (h.historia && sinCambioHistoria)) {
      if (const std::string d = Diferencia(antes, despues); !d.empty()) {
        // The comments lost are a fault of their own, whichever step shows it.
        TPartes sinComentarios;
        sinComentarios.comentarios = false;
        const char* clase = Diferencia(antes, despues, sinComentarios).empty() ? "comentarios"
                            : h.alcance != TAlcance::Neutro            ? "deshacer-rechazado"
                            : paso.tipo == TTipo::Reabrir               ? "reabrir"
                                                                        : "neutro";
        return fallo(clase, d);
      }
    } else {
      if (h.alcance != TAlcance::Todo)
        if (const std::string d = LeccionesMovidas(antes, despues, tocadas); !d.empty())
          return fallo("movidas", "lecciones de líneas que el paso no tocaba: " + d);
      // What the step has nothing to do with stays as it was.
      TPartes partes;
      partes.lecciones = false;
      partes.datos = !h.datos;
      partes.ajustes = !h.ajustes;
      partes.comentarios = !h.comentarios;
      if (const std::string d = Diferencia(antes, despues, partes); !d.empty())
        return fallo(!h.comentarios && antes.comentarios != despues.comentarios ? "comentarios" : "ajeno",
                     "el paso cambia lo que no es suyo: " + d);
    }
    // The lines of the last hand change stay the user's concern until the
    // next one, or until the whole timetable changes.
    if (h.historia && (posDespues != posAntes || sigDespues != sigAntes)) recientes_ = tocadas;
    if (h.alcance == TAlcance::Todo) recientes_.clear();

    // Every lesson taken out listed once.
    if (h.listar) {
      ++cuentas.comprobaciones;
      if (std::string d = Listado(antes, despues, dicho); !d.empty()) return fallo("quitadas", d);
    }

    // An undo gives back what the step it undoes found; a redo what it left.
    ++cuentas.comprobaciones;
    if (deshecho) {
      if (!hechos_.empty() && hechos_.back().posicion == posAntes) {
        const TGrabado g = hechos_.back();
        hechos_.pop_back();
        if (const std::string d = Diferencia(g.antes, despues); !d.empty())
          return fallo("deshacer", "Deshacer no devuelve lo que había antes de «" + g.que + "»: " + d);
        deshechos_.push_back(g);
      } else {
        hechos_.clear();
        deshechos_.clear();
      }
    } else if (rehecho) {
      if (!deshechos_.empty() && deshechos_.back().posicion == posDespues) {
        const TGrabado g = deshechos_.back();
        deshechos_.pop_back();
        if (const std::string d = Diferencia(g.despues, despues); !d.empty())
          return fallo("rehacer", "Rehacer no devuelve lo que dejó «" + g.que + "»: " + d);
        hechos_.push_back(g);
      } else {
        hechos_.clear();
        deshechos_.clear();
      }
    } else if (grabado) {
      deshechos_.clear();
      hechos_.push_back({posDespues, antes, despues, h.descripcion});
    } else if (h.alcance != TAlcance::Neutro && !(h.historia && sinCambioHistoria)) {
      // A change the history does not hold: what it recorded before no
      // longer gives back a state the user saw.
      hechos_.clear();
      deshechos_.clear();
    }

    // A switch turned back gives back what was there before it was turned.
    ++cuentas.comprobaciones;
    if (!h.interruptor.empty()) {
      if (!interruptores_.empty() && interruptores_.back().nombre == h.interruptor) {
        const TInterruptor x = interruptores_.back();
        interruptores_.pop_back();
        if (const std::string d = Diferencia(x.antes, despues); !d.empty())
          return fallo("interruptor", h.interruptor + " vuelto atrás no devuelve lo que había: " + d);
      } else {
        interruptores_.push_back({h.interruptor, antes});
      }
    } else if (h.alcance != TAlcance::Neutro && !(h.historia && sinCambioHistoria)) {
      interruptores_.clear();
    }
    return {};
  }

 private:
  struct TGrabado {
    int32_t posicion;
    TEstado antes, despues;
    std::string que;
  };
  struct TInterruptor {
    std::string nombre;
    TEstado antes;
  };

  // Each lesson the step took out (placed before, its line still wanting
  // it, unplaced now) is a row of "Sesiones quitadas", once, and the
  // message's count says as many.
  std::string Listado(const TEstado& antes, const TEstado& despues, const std::string& dicho) {
    const std::map<long, std::vector<int32_t>> sin = LeccionesSinColocar();
    int perdidas = 0;
    std::multiset<std::string> posibles;
    for (const auto& [id, v] : despues.lecciones) {
      const int medias = std::min(std::max(0, MediasColocadas(antes, id) - MediasColocadas(despues, id)),
                                  MediasSinColocar(despues, id));
      if (medias <= 0) continue;
      const auto it = sin.find(id);
      if (it == sin.end()) continue;
      // The lessons that make up those half hours.
      int cuenta = 0;
      for (int32_t s : it->second) {
        posibles.insert(TextoSesion(Sesiones[s]));
        if (cuenta < medias) {
          cuenta += MediasLeccion(s);
          ++perdidas;
        }
      }
    }
    const std::vector<std::string>& filas = quitadas_.filas;
    std::string r;
    if (static_cast<int>(filas.size()) != perdidas) {
      r = std::to_string(perdidas) + " lecciones quitadas y " + std::to_string(filas.size()) +
          " filas en «Sesiones quitadas»";
      std::multiset<std::string> vistas(filas.begin(), filas.end());
      for (const std::string& f : vistas)
        if (vistas.count(f) > 1) {
          r += " («" + plat::Win1252AUtf8(f) + "» " + std::to_string(vistas.count(f)) + " veces)";
          break;
        }
      return r;
    }
    std::multiset<std::string> vistas;
    for (const std::string& f : filas) {
      vistas.insert(f);
      if (vistas.count(f) > posibles.count(f))
        return "«Sesiones quitadas» lista «" + plat::Win1252AUtf8(f) + "», que no es una lección quitada";
    }
    // The notice's count.
    static const std::regex cuenta("Sesiones quitadas: ([0-9]+)");
    std::smatch m;
    if (std::regex_search(dicho, m, cuenta) && std::atoi(m[1].str().c_str()) != perdidas)
      return "el aviso dice «" + m[0].str() + "» de " + std::to_string(perdidas) + " lecciones quitadas";
    return "";
  }

  TPrograma& p_;
  std::FILE* traza_;
  TEstado base_;
  std::set<std::string> marcas_, dosSitios_, profesDichos_;
  std::map<std::string, std::string> aulas_, partidas_;
  std::map<std::string, std::string> ajenas_;  // those the step before left
  std::set<long> recientes_, pendientes_;
  // The timetable did not follow its data after the last step.
  bool desfasadoAntes_ = false;
  std::vector<TGrabado> hechos_, deshechos_;
  std::vector<TInterruptor> interruptores_;
  TLectorQuitadas quitadas_;
};

}  // namespace

const char* NombreTipo(TTipo t) {
  const auto i = static_cast<std::size_t>(t);
  return i < std::size(kNombres) ? kNombres[i] : "?";
}

std::vector<TPaso> Recorrido(uint64_t semilla, int pasos) {
  std::mt19937_64 a(semilla * 0x9E3779B97F4A7C15ull + 12345);
  std::discrete_distribution<int> tipo(std::begin(kPesos), std::end(kPesos));
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<TPaso> r;
  while (static_cast<int>(r.size()) < pasos) {
    if (!r.empty()) {
      const TPaso& ultimo = r.back();
      // What a user does right after: a switch turned back, a change undone,
      // an undo redone, a comment's file opened again and the tab looked at.
      if (ultimo.tipo == TTipo::Interruptor && u(a) < 0.5) {
        r.push_back(ultimo);
        continue;
      }
      if ((ultimo.tipo == TTipo::MoverMano || ultimo.tipo == TTipo::Generar) && u(a) < 0.3) {
        r.push_back({TTipo::Deshacer, static_cast<uint32_t>(a())});
        continue;
      }
      // A lesson moved by hand, then the classrooms of what it moved
      // corrected (AulaLinea picks those lines first).
      if (ultimo.tipo == TTipo::MoverMano && u(a) < 0.35) {
        r.push_back({TTipo::AulaLinea, static_cast<uint32_t>(a())});
        continue;
      }
      // A correction, then the hand change before it taken back: more
      // often when the correction was of what the change had just moved.
      const bool correccion = ultimo.tipo == TTipo::HorasLinea || ultimo.tipo == TTipo::ProfLinea ||
                              ultimo.tipo == TTipo::AulaLinea || ultimo.tipo == TTipo::GrupoLinea;
      const bool trasMano = r.size() >= 2 && r[r.size() - 2].tipo == TTipo::MoverMano;
      if (correccion && u(a) < (trasMano ? 0.5 : 0.25)) {
        r.push_back({TTipo::Deshacer, static_cast<uint32_t>(a())});
        continue;
      }
      if (ultimo.tipo == TTipo::Deshacer && u(a) < 0.3) {
        r.push_back({TTipo::Rehacer, static_cast<uint32_t>(a())});
        continue;
      }
      if (ultimo.tipo == TTipo::Comentar && u(a) < 0.4) {
        r.push_back({TTipo::Reabrir, static_cast<uint32_t>(a())});
        continue;
      }
      if (ultimo.tipo == TTipo::Reabrir && u(a) < 0.4) {
        r.push_back({TTipo::MirarComentarios, static_cast<uint32_t>(a())});
        continue;
      }
    }
    r.push_back({static_cast<TTipo>(tipo(a)), static_cast<uint32_t>(a())});
  }
  return r;
}

std::string TextoRecorrido(const std::vector<TPaso>& r) {
  std::string t;
  for (const TPaso& p : r) t += (t.empty() ? "" : ",") + std::string(NombreTipo(p.tipo)) + ":" + std::to_string(p.semilla);
  return t;
}

bool LeerRecorrido(const std::string& texto, std::vector<TPaso>& r) {
  r.clear();
  std::stringstream in(texto);
  for (std::string x; std::getline(in, x, ',');) {
    const std::size_t dos = x.find(':');
    if (dos == std::string::npos) return false;
    const std::string nombre = x.substr(0, dos);
    const auto it = std::find(std::begin(kNombres), std::end(kNombres), nombre);
    if (it == std::end(kNombres)) return false;
    char* fin = nullptr;
    const unsigned long s = std::strtoul(x.c_str() + dos + 1, &fin, 10);
    if (!fin || *fin) return false;
    r.push_back({static_cast<TTipo>(it - std::begin(kNombres)), static_cast<uint32_t>(s)});
  }
  return !r.empty();
}

TFallo Recorrer(const std::filesystem::path& archivo, const std::vector<TPaso>& recorrido, TCuentas& cuentas,
                std::vector<std::string>* descripciones, std::FILE* traza) {
  QElapsedTimer reloj;
  reloj.start();
  // The generation window's settings live on in the process: every journey
  // starts from those of a program just started, or a journey cut and
  // replayed alone would not be the one that failed.
  ConfGenerar = TConfGenerar{};
  MaxCombinaciones = 20;
  TPrograma p(archivo);
  if (!p.Error().empty()) return {0, "inicio", p.Error()};
  TPaseo paseo(p, traza);
  if (traza) std::fprintf(traza, "  abierto en %lld ms\n", static_cast<long long>(reloj.restart()));
  for (std::size_t i = 0; i < recorrido.size(); ++i) {
    std::string d;
    if (traza) {
      std::fprintf(traza, "  %zu %s...\r", i + 1, NombreTipo(recorrido[i].tipo));
      std::fflush(traza);
    }
    const TFallo f = paseo.Paso(static_cast<int>(i), recorrido[i], cuentas, d);
    if (descripciones) descripciones->push_back(d);
    if (traza) {
      // The time of each step, checks included: where a slow journey spends it.
      std::fprintf(traza, "  %zu %s: %s%s (%lld ms)\n", i + 1, NombreTipo(recorrido[i].tipo), d.c_str(),
                   f.paso >= 0 ? (" -> FALLO " + f.clase).c_str() : "", static_cast<long long>(reloj.restart()));
      std::fflush(traza);
    }
    if (f.paso >= 0) return f;
  }
  return {};
}

std::vector<TPaso> Recortar(const std::filesystem::path& archivo, const std::vector<TPaso>& recorrido, TFallo& fallo,
                            std::FILE* traza) {
  // Steps after the failing one play no part.
  std::vector<TPaso> c(recorrido.begin(), recorrido.begin() + std::min<std::size_t>(recorrido.size(), fallo.paso + 1));
  const auto falla = [&](const std::vector<TPaso>& v, TFallo& f) {
    TCuentas cuentas;
    f = Recorrer(archivo, v, cuentas);
    if (traza) {
      std::fprintf(traza, "recortando: %zu pasos -> %s\n", v.size(), f.paso >= 0 ? f.clase.c_str() : "pasa");
      std::fflush(traza);
    }
    return f.paso >= 0 && f.clase == fallo.clase;
  };
  TFallo f;
  std::size_t n = 2;
  while (c.size() >= 2) {
    const std::size_t trozo = (c.size() + n - 1) / n;
    bool menor = false;
    // A part alone, then everything but a part.
    for (int complemento = 0; complemento < 2 && !menor; ++complemento)
      for (std::size_t desde = 0; desde < c.size() && !menor; desde += trozo) {
        std::vector<TPaso> v;
        for (std::size_t k = 0; k < c.size(); ++k)
          if ((k >= desde && k < desde + trozo) != (complemento == 1)) v.push_back(c[k]);
        if (v.empty() || v.size() == c.size()) continue;
        if (falla(v, f)) {
          c.assign(v.begin(), v.begin() + std::min<std::size_t>(v.size(), f.paso + 1));
          fallo = f;
          n = complemento ? std::max<std::size_t>(n - 1, 2) : 2;
          menor = true;
        }
      }
    if (menor) continue;
    if (n >= c.size()) break;
    n = std::min(c.size(), 2 * n);
  }
  if (c.size() == 1 && falla(c, f)) fallo = f;
  return c;
}

}  // namespace paseo
