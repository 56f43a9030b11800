#include "tests/paseo/Pasos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <random>

#include "dataentry/Datos.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Modos.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/CondicionesCambiadas.h"
#include "model/Globales.h"
#include "model/K.h"
#include "model/MarcasCambiadas.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/text/Texto.h"
#include "shell/Main.h"
#include "solutions/Deshacer.h"
#include "solutions/Edicion.h"
#include "solutions/Geometria.h"
#include "solutions/soluc.h"
#include "storage/modulo.h"
#include "tests/Lecciones.h"
#include "tests/paseo/Estado.h"
#include "tests/paseo/Programa.h"

namespace paseo {

namespace {

using plat::TDBGrid;
using plat::dbase::TTable;
using Azar = std::mt19937;

std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  while (!v.empty() && v.front() == ' ') v.erase(v.begin());
  return v;
}

std::string Utf8(const std::string& w) { return plat::Win1252AUtf8(w); }

template <class T>
const T& Elegir(Azar& a, const std::vector<T>& v) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(a)];
}
int Entre(Azar& a, int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(a); }
bool Moneda(Azar& a, double p = 0.5) { return std::uniform_real_distribution<double>(0, 1)(a) < p; }

void Eventos() {
  QApplication::processEvents();
  Ocioso(5);
}

// Without a window manager a closed box leaves no window active: the
// keyboard goes back to the main window, as a window manager gives it.
void Reactivar(TPrograma& p) {
  if (!QApplication::activeModalWidget()) QApplication::setActiveWindow(&p.Ventana());
}

// A menu item, enabled, picked as the user picks it. False when it is not
// there or disabled.
bool Menu(TPrograma& p, const char* item) {
  Reactivar(p);
  QAction* a = p.Ventana().Item(item);
  if (!a || !a->isEnabled() || !a->isVisible()) return false;
  a->trigger();
  Eventos();
  return true;
}

void ClicPestana(QTabWidget* paginas, int indice) {
  QTabBar* b = paginas->tabBar();
  const QRect r = b->tabRect(indice);
  if (!r.isValid()) {
    paginas->setCurrentIndex(indice);
  } else {
    QTest::mouseClick(b, Qt::LeftButton, {}, r.center());
  }
  Eventos();
}

// A tab of the data frame, clicked. False when the data frame is not there.
bool PestanaDatos(TPrograma& p, TPestana t) {
  Reactivar(p);
  TMarcoDatos* d = p.Datos();
  if (!d) return false;
  ClicPestana(d->PageControl, static_cast<int>(t));
  return d->PageControl->currentIndex() == static_cast<int>(t);
}

void ClicCelda(TDBGrid* g, int fila, const std::string& campo) {
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
  if (!i.isValid()) return;
  g->scrollTo(i);
  Eventos();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  Eventos();
}

int FilaDeLinea(TDBGrid* g, long id) {
  for (int k = 0; k < g->Modelo()->rowCount(); ++k)
    if (std::atol(g->Modelo()->Texto(k, "ID").c_str()) == id) return k;
  return -1;
}

// A click into the timetable: the data changed reach it, as when a user
// goes back to it.
void ClicHorario(TPrograma& p) {
  Reactivar(p);
  TMarcoSoluc* s = p.Soluc();
  if (!s) return;
  ClicPestana(s->PageControl, s->PageControl->indexOf(s->TabGrupo));
  QWidget* v = s->DrawGridGrup->viewport();
  QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() - 5, v->height() - 5));
  Eventos();
}

// The lines in use, by id.
std::vector<int32_t> LineasEnUso(const std::function<bool(const TLineaAsig&)>& vale = {}) {
  std::vector<int32_t> r;
  for (int32_t l = 0; l < NumLineas && l < MaxLineas; ++l) {
    const TLineaAsig& x = LineasAsig[l];
    if (x.Id == NINGUNO || !x.Asig[0]) continue;
    if (!vale || vale(x)) r.push_back(l);
  }
  return r;
}

std::set<long> IdsDeLineas() {
  std::set<long> r;
  for (int32_t l : LineasEnUso()) r.insert(LineasAsig[l].Id);
  return r;
}

// A line to correct: one of those the last hand moves touched, half the
// time when one fits.
std::optional<int32_t> LineaAlAzar(Azar& a, const std::set<long>& recientes,
                                   const std::function<bool(const TLineaAsig&)>& vale) {
  const std::vector<int32_t> todas = LineasEnUso(vale);
  if (todas.empty()) return std::nullopt;
  std::vector<int32_t> cerca;
  for (int32_t l : todas)
    if (recientes.count(LineasAsig[l].Id)) cerca.push_back(l);
  if (!cerca.empty() && Moneda(a)) return Elegir(a, cerca);
  return Elegir(a, todas);
}

std::string Campo(const char* c, std::size_t n) { return std::string(plat::TextoCampo(c, n)); }
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Campo(c, N);
}

std::vector<std::string> Codigos(const TEntidad* t, int32_t n) {
  std::vector<std::string> r;
  for (int32_t i = 0; t && i < n; ++i)
    if (t[i].Id != NINGUNO && t[i].Abrev[0]) r.push_back(Campo(t[i].Abrev));
  return r;
}

// The lines grid on line `id`, its row given `campos` and posted as the
// grid posts an edited row, the user back on the row; then a click into
// the timetable.
bool EditarLinea(TPrograma& p, long id, const std::vector<std::pair<std::string, std::string>>& campos) {
  if (!PestanaDatos(p, TPestana::Asig)) return false;
  TDBGrid* g = p.Datos()->DBGridAsig;
  const int fila = FilaDeLinea(g, id);
  if (fila < 0) return false;
  ClicCelda(g, fila, "ASIG");
  TTable& t = DataMod->TablaAsig;
  if (t.FieldByName("ID").AsInteger() != id) return false;
  t.Edit();
  for (const auto& [campo, valor] : campos) t.FieldByName(campo).SetAsString(valor);
  t.Post();
  Eventos();
  const int ahora = FilaDeLinea(g, id);
  if (ahora >= 0) ClicCelda(g, ahora, "ASIG");
  ClicHorario(p);
  return true;
}

std::string DescribirLinea(int32_t l) {
  const TLineaAsig& x = LineasAsig[l];
  return Utf8(Campo(x.Asig) + " " + Campo(x.Grup)) + " (línea " + std::to_string(x.Id) + ")";
}

// ---- data corrections

THecho HorasLinea(TPrograma& p, Azar& a, const std::set<long>& recientes) {
  const auto l = LineaAlAzar(a, recientes, [](const TLineaAsig& x) {
    const int h = std::atoi(Campo(x.NHoras).c_str());
    const std::string s = SinBlancos(Campo(x.Sesi));
    return x.NCon == NINGUNO && x.NConFlex == NINGUNO && h > 0 && h < 6 && s == std::string(h, '1');
  });
  if (!l) return {};
  const long id = LineasAsig[*l].Id;
  const int h = std::atoi(Campo(LineasAsig[*l].NHoras).c_str());
  const int nuevas = h == 1 || Moneda(a) ? h + 1 : h - 1;
  THecho r{TAlcance::Lineas, DescribirLinea(*l) + ": " + std::to_string(h) + " horas a " + std::to_string(nuevas),
           {id}, true};
  if (!EditarLinea(p, id, {{"NHORAS", std::to_string(nuevas)}, {"SESI", std::string(nuevas, '1')}})) return {};
  return r;
}

THecho ProfLinea(TPrograma& p, Azar& a, const std::set<long>& recientes) {
  const auto l = LineaAlAzar(a, recientes, [](const TLineaAsig& x) { return x.Prof[0] && x.Prof[0] != '*'; });
  if (!l) return {};
  const TLineaAsig& x = LineasAsig[*l];
  // Half the time a teacher of another line of its connection.
  std::vector<std::string> candidatos;
  if (x.NCon != NINGUNO)
    for (int32_t k : LineasEnUso([&x](const TLineaAsig& y) { return y.NCon == x.NCon && y.Id != x.Id; }))
      if (LineasAsig[k].Prof[0] && Campo(LineasAsig[k].Prof) != Campo(x.Prof))
        candidatos.push_back(Campo(LineasAsig[k].Prof));
  if (candidatos.empty() || Moneda(a)) candidatos = Codigos(Profes, NumProfes);
  std::erase(candidatos, Campo(x.Prof));
  if (candidatos.empty()) return {};
  const std::string nuevo = Elegir(a, candidatos);
  THecho r{TAlcance::Lineas, DescribirLinea(*l) + ": profesor " + Utf8(Campo(x.Prof) + " a " + nuevo), {x.Id}, true};
  if (!EditarLinea(p, x.Id, {{"PROF", nuevo}})) return {};
  return r;
}

THecho AulaLinea(TPrograma& p, Azar& a, const std::set<long>& recientes) {
  // Among the lines the last hand change touched, those of several
  // classrooms first.
  std::set<long> varias;
  for (int32_t k : LineasEnUso([](const TLineaAsig& x) {
         return x.Aula[1][0] || std::string(plat::TextoCampo(x.Aula[0])).find_first_of("*?") != std::string::npos;
       }))
    if (recientes.count(LineasAsig[k].Id)) varias.insert(LineasAsig[k].Id);
  const auto l = LineaAlAzar(a, varias.empty() ? recientes : varias, [](const TLineaAsig& x) { return x.Aula[0][0] != 0; });
  if (!l) return {};
  const TLineaAsig& x = LineasAsig[*l];
  std::vector<std::string> aulas = Codigos(Aulas, NumAulas);
  if (aulas.empty()) return {};
  // The classrooms its fields name now.
  std::vector<std::string> suyas;
  for (const std::string& c : aulas)
    for (const auto& patron : x.Aula)
      if (patron[0] && CompararComodin(Campo(patron).c_str(), c.c_str(), 1)) {
        suyas.push_back(c);
        break;
      }
  std::vector<std::pair<std::string, std::string>> campos;
  std::string que;
  const int modo = Entre(a, 0, 3);
  if (modo == 0 && suyas.size() > 1) {
    // Fewer alternatives: one of those it had, alone.
    const std::string una = Elegir(a, suyas);
    campos = {{"AULA0", una}, {"AULA1", ""}, {"AULA2", ""}, {"AULA3", ""}, {"AULA4", ""}};
    que = "solo " + una;
  } else if (modo == 3 && suyas.size() > 1) {
    // Other alternatives: one of those it had and another classroom.
    const std::string una = Elegir(a, suyas), otra = Elegir(a, aulas);
    campos = {{"AULA0", una}, {"AULA1", otra}, {"AULA2", ""}, {"AULA3", ""}, {"AULA4", ""}};
    que = una + " o " + otra;
  } else if (modo == 1 && !x.Aula[1][0]) {
    // One alternative more.
    const std::string otra = Elegir(a, aulas);
    campos = {{"AULA1", otra}};
    // The codes are Windows-1252, and so is this word: the description is
    // turned into UTF-8 whole.
    que = "tambi\xe9n " + otra;
  } else {
    const std::string otra = Elegir(a, aulas);
    campos = {{"AULA0", otra}};
    que = Campo(x.Aula[0]) + " a " + otra;
  }
  THecho r{TAlcance::Lineas, DescribirLinea(*l) + ": aulas, " + Utf8(que), {x.Id}, true};
  if (!EditarLinea(p, x.Id, campos)) return {};
  return r;
}

THecho GrupoLinea(TPrograma& p, Azar& a, const std::set<long>& recientes) {
  const auto l = LineaAlAzar(a, recientes, [](const TLineaAsig& x) {
    return x.NCon == NINGUNO && x.NConFlex == NINGUNO && x.Grup[0];
  });
  if (!l) return {};
  const TLineaAsig& x = LineasAsig[*l];
  std::vector<std::string> grupos = Codigos(Grupos, NumGrupos);
  std::erase(grupos, Campo(x.Grup));
  if (grupos.empty()) return {};
  const std::string nuevo = Elegir(a, grupos);
  THecho r{TAlcance::Lineas, DescribirLinea(*l) + ": grupo a " + Utf8(nuevo), {x.Id}, true};
  if (!EditarLinea(p, x.Id, {{"GRUP", nuevo}})) return {};
  return r;
}

// The lines grid on a line; then a command of the Editar menu.
THecho OrdenLinea(TPrograma& p, Azar& a, const std::set<long>& recientes, const char* item, const char* nombre) {
  const auto l = LineaAlAzar(a, recientes, {});
  if (!l || !PestanaDatos(p, TPestana::Asig)) return {};
  const long id = LineasAsig[*l].Id;
  TDBGrid* g = p.Datos()->DBGridAsig;
  const int fila = FilaDeLinea(g, id);
  if (fila < 0) return {};
  const std::string desc = DescribirLinea(*l);
  const std::set<long> antes = IdsDeLineas();
  ClicCelda(g, fila, "ASIG");
  if (!Menu(p, item)) return {};
  ClicHorario(p);
  THecho r{TAlcance::Lineas, std::string(nombre) + " " + desc, {id}, true};
  for (long n : IdsDeLineas())
    if (!antes.count(n)) r.lineas.insert(n);
  return r;
}

THecho RecuperarLinea(TPrograma& p) {
  if (!PestanaDatos(p, TPestana::Asig)) return {};
  const std::set<long> antes = IdsDeLineas();
  TDBGrid* g = p.Datos()->DBGridAsig;
  if (g->Modelo()->rowCount() > 0) ClicCelda(g, 0, "ASIG");
  if (!Menu(p, "MRecuperarLinea")) return {};
  ClicHorario(p);
  THecho r{TAlcance::Lineas, "Recuperar línea", {}, true};
  for (long n : IdsDeLineas())
    if (!antes.count(n)) r.lineas.insert(n);
  return r;
}

// Ins on a line's row, the new row typed as a copy of it with one hour.
THecho InsertarLinea(TPrograma& p, Azar& a, const std::set<long>& recientes) {
  const auto l = LineaAlAzar(a, recientes, [](const TLineaAsig& x) {
    return x.NCon == NINGUNO && x.NConFlex == NINGUNO && x.Grup[0] && x.Prof[0];
  });
  if (!l || !PestanaDatos(p, TPestana::Asig)) return {};
  const TLineaAsig x = LineasAsig[*l];
  TDBGrid* g = p.Datos()->DBGridAsig;
  const int fila = FilaDeLinea(g, x.Id);
  if (fila < 0) return {};
  const std::set<long> antes = IdsDeLineas();
  ClicCelda(g, fila, "ASIG");
  if (!Menu(p, "MInsertar")) return {};
  TTable& t = DataMod->TablaAsig;
  if (t.State() == plat::dbase::TDataSetState::dsBrowse) t.Edit();
  t.FieldByName("ASIG").SetAsString(Campo(x.Asig));
  t.FieldByName("GRUP").SetAsString(Campo(x.Grup));
  t.FieldByName("PROF").SetAsString(Campo(x.Prof));
  for (int k = 0; k < 5; ++k) t.FieldByName("AULA" + std::to_string(k)).SetAsString(Campo(x.Aula[k]));
  t.FieldByName("NHORAS").SetAsString("1");
  t.FieldByName("SESI").SetAsString("1");
  t.Post();
  Eventos();
  ClicHorario(p);
  THecho r{TAlcance::Lineas, "Insertar línea como " + DescribirLinea(*l) + ", una hora", {}, true};
  for (long n : IdsDeLineas())
    if (!antes.count(n)) r.lineas.insert(n);
  return r;
}

// ---- teachers, groups and classrooms

struct TClaseEntidad {
  const char* nombre;
  TPestana pestana;
  TEntidad* (*tabla)();
  int32_t (*num)();
  plat::TDBNavigator* TMarcoDatos::*navegador;
  plat::TDBLookupCombo* TMarcoDatos::*abrev;
  TTable TDataMod::*tablaDatos;
};

const TClaseEntidad kEntidades[] = {
    {"profesor", TPestana::Profes, [] { return Profes; }, [] { return NumProfes; }, &TMarcoDatos::wwDBNavigator1,
     &TMarcoDatos::wwDBEditAbrevProf, &TDataMod::TablaProf},
    {"grupo", TPestana::Grupos, [] { return Grupos; }, [] { return NumGrupos; }, &TMarcoDatos::wwDBNavigator2,
     &TMarcoDatos::wwDBEditAbrevGrup, &TDataMod::TablaGrup},
    {"aula", TPestana::Aulas, [] { return Aulas; }, [] { return NumAulas; }, &TMarcoDatos::wwDBNavigator3,
     &TMarcoDatos::wwDBEditAbrevAula, &TDataMod::TablaAula},
};

// The lines naming `codigo` in the field of its kind.
std::set<long> LineasQueNombran(const TClaseEntidad& c, const std::string& codigo) {
  std::set<long> r;
  for (int32_t l : LineasEnUso()) {
    const TLineaAsig& x = LineasAsig[l];
    bool nombra = false;
    if (c.pestana == TPestana::Profes) nombra = Campo(x.Prof) == codigo;
    if (c.pestana == TPestana::Grupos) nombra = Campo(x.Grup) == codigo;
    if (c.pestana == TPestana::Aulas)
      for (const auto& patron : x.Aula)
        nombra = nombra || (patron[0] && CompararComodin(Campo(patron).c_str(), codigo.c_str(), 1));
    if (nombra) r.insert(x.Id);
  }
  return r;
}

// The tab of kind `c` on the entity `codigo`, moved to with its navigator.
bool IrAEntidad(TPrograma& p, const TClaseEntidad& c, const std::string& codigo) {
  if (!PestanaDatos(p, c.pestana)) return false;
  plat::TDBNavigator* n = p.Datos()->*c.navegador;
  TTable& t = DataMod->*c.tablaDatos;
  QTest::mouseClick(n->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
  Eventos();
  for (int i = 0; i < t.RecordCount() + 1; ++i) {
    if (SinBlancos(t.FieldByName("ABREV").AsString()) == codigo) return true;
    QTest::mouseClick(n->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    Eventos();
  }
  return false;
}

THecho RenombrarEntidad(TPrograma& p, Azar& a) {
  const TClaseEntidad& c = kEntidades[Entre(a, 0, 2)];
  const std::vector<std::string> codigos = Codigos(c.tabla(), c.num());
  if (codigos.empty()) return {};
  const std::string viejo = Elegir(a, codigos);
  // The new code begins as the old one, so the patterns that named it
  // ("GIM*") still do.
  std::string nuevo = viejo.substr(0, 8) + "Z";
  for (char d = '1'; std::find(codigos.begin(), codigos.end(), nuevo) != codigos.end() && d <= '9'; ++d)
    nuevo = viejo.substr(0, 8) + "Z" + d;
  const std::set<long> lineas = LineasQueNombran(c, viejo);
  if (!IrAEntidad(p, c, viejo)) return {};
  QWidget* campo = p.Datos()->*c.abrev;
  if (!campo->isEnabled()) return {};
  campo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(Utf8(nuevo)));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Eventos();
  QTest::mouseClick((p.Datos()->*c.navegador)->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
  Eventos();
  ClicHorario(p);
  THecho r{TAlcance::Lineas, std::string(c.nombre) + " " + Utf8(viejo) + " renombrado " + Utf8(nuevo), lineas, true};
  return r;
}

THecho QuitarEntidad(TPrograma& p, Azar& a) {
  const TClaseEntidad& c = kEntidades[Entre(a, 0, 2)];
  const std::vector<std::string> codigos = Codigos(c.tabla(), c.num());
  if (codigos.size() < 3) return {};
  const std::string codigo = Elegir(a, codigos);
  const std::set<long> lineas = LineasQueNombran(c, codigo);
  if (!IrAEntidad(p, c, codigo)) return {};
  QToolButton* b = (p.Datos()->*c.navegador)->Boton(plat::TBotonNavegador::nbDelete);
  if (!b->isEnabled() || !b->isVisible()) return {};
  QTest::mouseClick(b, Qt::LeftButton);
  Eventos();
  ClicHorario(p);
  return {TAlcance::Lineas, std::string(c.nombre) + " " + Utf8(codigo) + " borrado", lineas, true};
}

// ---- the general parameters

// Parámetros generales opened from the menu, `f` run on the dialog; a
// dialog shown again (its OK refused what was typed) is cancelled.
bool ConParametros(TPrograma& p, const std::function<void(TFormParaGen&)>& f, std::string& atasco) {
  int vistas = 0;
  bool hecha = false;
  QTimer t;
  t.setInterval(2);
  QObject::connect(&t, &QTimer::timeout, [&] {
    TFormParaGen* d = FormParaGen;
    if (!d || !d->isVisible() || QApplication::activeModalWidget() != d) return;
    // Told apart by a mark: a dialog shown again may take the address of
    // the one before.
    if (d->property("paseoVisto").isValid()) return;
    d->setProperty("paseoVisto", true);
    if (++vistas == 1) {
      hecha = true;
      f(*d);
      // Still open after the structure dialog: closed with Cancelar.
      if (FormParaGen == d && d->isVisible()) QTest::mouseClick(d->BCancelar, Qt::LeftButton);
    } else {
      QTest::mouseClick(d->BCancelar, Qt::LeftButton);
    }
  });
  t.start();
  const bool ok = Menu(p, "MParametrosGenerales");
  t.stop();
  if (ok && !hecha) atasco = "Parámetros generales no se ha abierto";
  Eventos();
  return ok && hecha;
}

const char* const kInterruptores[] = {
    "CBMediasHoras", "CBMediasHoras", "CBMediasHoras", "CBPrGrAs",       "CBProfIndet",      "CBAulaIndet",
    "CBAulasAlter",  "CBConexFlex",   "CBMacrosPref",  "CBUsarBandas",   "CBUsarNombresAsig", "CBUsarConcierto",
    "CBNoNuevosNomasgProfGrupAula",   "CBGenAvanzada", "CBGenAvanzada",
};

// Generar in the generation window with the seed `semilla`, then Salir:
// a run that goes on for long is stopped with Parar, as a user stops it.
// False when the window did not come back to Salir.
bool CorrerGeneracion(TPrograma& p, TFormGenerar& f, uint32_t semilla) {
  // The window is this wait's own for as long as the run lasts, however
  // long a busy machine makes it.
  p.vigilante.conducida = &f;
  const QScopeGuard suelta([&p] { p.vigilante.conducida = nullptr; });
  QElapsedTimer reloj;
  reloj.start();
  const int paciencia = LimiteEspera() / 6;
  TCuando parar([&] { return FormGenerar && FormGenerar->EnMarcha() && reloj.elapsed() > paciencia; },
                [] { QTest::mouseClick(FormGenerar->BParar, Qt::LeftButton); });
  SemillaAleatoria(semilla);
  QTest::mouseClick(f.BGenerar, Qt::LeftButton);
  // The run ended with Salir shown, or the window closed itself.
  const auto acabada = [] {
    return !FormGenerar || !FormGenerar->isVisible() || (!FormGenerar->EnMarcha() && FormGenerar->BSalir->isVisible());
  };
  const bool fin = EsperarHasta(acabada);
  if (FormGenerar && FormGenerar->isVisible() && FormGenerar->BSalir->isVisible())
    QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
  return fin;
}

// The generation window opened by `item`, `f` run in it once the run it
// may start has ended.
bool ConGenerador(TPrograma& p, const char* item, const std::function<void(TFormGenerar&)>& f, std::string& atasco) {
  bool vista = false;
  TCuando ventana([] { return FormGenerar && FormGenerar->isVisible() && QApplication::activeModalWidget() == FormGenerar; },
                  [&] {
                    vista = true;
                    f(*FormGenerar);
                  });
  const bool ok = Menu(p, item);
  if (ok && !vista && FormGenerar) atasco = "la ventana de generación no se ha podido manejar";
  return ok && vista;
}

// The lines with a placed lesson on an "x" mark: a switch that makes "x"
// forbid takes those lessons out (and lists them).
std::set<long> LineasEnMarcaX() {
  std::set<long> r;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0 && MarcaBajo(Sesiones[s]) == 'x')
      r.insert(LineasAsig[Sesiones[s].Linea].Id);
  return r;
}

THecho InterruptorElegido(TPrograma& p, Azar& a);

THecho Interruptor(TPrograma& p, Azar& a) {
  const bool xProhibia = MarcaProhibeEnAjustes('x');
  const std::set<long> enX = xProhibia ? std::set<long>{} : LineasEnMarcaX();
  THecho r = InterruptorElegido(p, a);
  if (!xProhibia && MarcaProhibeEnAjustes('x') && !enX.empty()) {
    r.lineas.insert(enX.begin(), enX.end());
    // The lessons it took out (and listed) stay out when it is turned back:
    // the user was told, and turning it back is no undo.
    r.interruptor.clear();
  }
  return r;
}

THecho InterruptorElegido(TPrograma& p, Azar& a) {
  const std::string nombre = kInterruptores[Entre(a, 0, static_cast<int>(std::size(kInterruptores)) - 1)];
  THecho r{TAlcance::Lineas, "", {}, true};
  if (nombre == "CBGenAvanzada") {
    const int32_t antes = ConfGenerar.GeneracionAvanzada;
    bool marcada = false;
    // The window resumes a run a second after it opens when the last one
    // stopped by itself: a user slower than that sees a run, and so does
    // the journey on a busy machine.
    bool corrida = false;
    TCuando vigilarRun([] { return FormGenerar && FormGenerar->EnMarcha(); }, [&corrida] { corrida = true; });
    const bool ok = ConGenerador(p, SesionesSinColocar() > 0 ? "MPonerNoColocadas" : "MPonerTodas",
                                 [&](TFormGenerar& f) {
                                   f.CBGenAvanzada->setFocus();
                                   QTest::keyClick(f.CBGenAvanzada, Qt::Key_Space);
                                   marcada = f.CBGenAvanzada->isChecked();
                                   corrida = corrida || f.EnMarcha();
                                   QTest::mouseClick(f.BSalir, Qt::LeftButton);
                                 },
                                 r.atasco);
    if (!ok) return r.atasco.empty() ? THecho{} : r;
    r.descripcion = std::string("Generación avanzada ") + (marcada ? "marcada" : "desmarcada");
    if (corrida) {
      r.alcance = TAlcance::Todo;
      r.generacion = true;
      r.descripcion += " (la ventana reanudó una generación)";
    } else if (ConfGenerar.GeneracionAvanzada != antes) {
      r.interruptor = nombre;
    }
    return r;
  }
  bool marcada = false;
  const bool ok = ConParametros(
      p,
      [&](TFormParaGen& f) {
        auto* c = f.findChild<QCheckBox*>(QString::fromStdString(nombre));
        if (!c || !c->isEnabled()) {
          QTest::mouseClick(f.BCancelar, Qt::LeftButton);
          return;
        }
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
        marcada = c->isChecked();
        QTest::mouseClick(f.BOK, Qt::LeftButton);
      },
      r.atasco);
  if (!ok) return r.atasco.empty() ? THecho{} : r;
  r.descripcion = "Parámetros generales: " + nombre + (marcada ? " marcada" : " desmarcada") + ", Aceptar";
  r.interruptor = nombre;
  return r;
}

THecho Estructura(TPrograma& p, Azar& a) {
  struct TOp {
    const char* boton;
    bool hora;
    const char* nombre;
  };
  static const TOp ops[] = {{"BInsertarHora", true, "insertar hora"},
                            {"BEliminarHora", true, "eliminar hora"},
                            {"BInsertarDia", false, "insertar día"},
                            {"BEliminarDia", false, "eliminar día"}};
  const TOp& op = ops[Entre(a, 0, 3)];
  const bool quitar = op.boton[1] == 'E';
  if (op.hora && ((quitar && NumHoras <= 4) || (!quitar && NumHoras >= 9))) return {};
  if (!op.hora && ((quitar && NumDias <= 4) || (!quitar && NumDias >= 6))) return {};
  const int elemento = Entre(a, 0, (op.hora ? NumHoras : NumDias) - (quitar ? 1 : 0));
  bool hecha = false;
  THecho r{TAlcance::Todo, std::string("Estructura: ") + op.nombre + " " + std::to_string(elemento + 1), {}, true};
  TCuando estructura(
      [] { return FormModifEstructHorario && FormModifEstructHorario->isVisible() &&
                  QApplication::activeModalWidget() == FormModifEstructHorario; },
      [&] {
        TFormModifEstructHorario* f = FormModifEstructHorario;
        QComboBox* lista = op.hora ? f->CBHora : f->CBDia;
        auto* b = f->findChild<QPushButton*>(op.boton);
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Home);
        for (int k = 0; k < elemento; ++k) QTest::keyClick(lista, Qt::Key_Down);
        if (!b || !b->isEnabled()) {
          QTest::mouseClick(f->BCancelar, Qt::LeftButton);
          return;
        }
        hecha = true;
        QTest::mouseClick(b, Qt::LeftButton);
      });
  const bool ok = ConParametros(
      p,
      [&](TFormParaGen& f) {
        if (!f.BEstructHor->isEnabled()) {
          QTest::mouseClick(f.BCancelar, Qt::LeftButton);
          return;
        }
        QTest::mouseClick(f.BEstructHor, Qt::LeftButton);
      },
      r.atasco);
  if (!r.atasco.empty()) return r;
  if (!ok || !hecha) return {};
  return r;
}

// The minutes of a start "HH:MM"; -1 when it is none.
int MinutosDe(const std::string& t) {
  if (t.size() != 5 || t[2] != ':') return -1;
  return std::atoi(t.c_str()) * 60 + std::atoi(t.c_str() + 3);
}

THecho Timbre(TPrograma& p, Azar& a) {
  const int filas = MediasHoras ? 2 * NumHoras : NumHoras;
  const int fila = Entre(a, 0, filas - 1);
  const bool inicio = fila == 0 && Moneda(a);
  const bool alargar = Moneda(a);
  std::string que;
  THecho r(TAlcance::Lineas, "", {}, true);
  const bool ok = ConParametros(
      p,
      [&](TFormParaGen& f) {
        TTable* t = f.DBGridHorat1->Tabla();
        if (!t || !t->Active() || fila >= t->RecordCount()) {
          QTest::mouseClick(f.BCancelar, Qt::LeftButton);
          return;
        }
        // A period never runs into the next: one longer only into a gap.
        t->SetRecNo(fila + 1);
        const std::string hora = SinBlancos(t->FieldByName("HORA").AsString());
        const int dura = std::atoi(SinBlancos(t->FieldByName("DURA").AsString()).c_str());
        int siguiente = -1;
        if (fila + 1 < t->RecordCount()) {
          t->SetRecNo(fila + 2);
          siguiente = MinutosDe(SinBlancos(t->FieldByName("HORA").AsString()));
        }
        const int comienzo = MinutosDe(hora);
        const bool cabe = siguiente < 0 || (comienzo >= 0 && comienzo + dura + 5 <= siguiente);
        const int delta = alargar && cabe ? 5 : -5;
        std::string campo = "DURA", viejo = std::to_string(dura), nuevo;
        if (inicio && comienzo >= 0 && (delta < 0 || comienzo > 6 * 60)) {
          // The day starts earlier (the periods after it follow).
          campo = "HORA";
          viejo = hora;
          char b[16];
          std::snprintf(b, sizeof b, "%02d:%02d", (comienzo - 5) / 60, (comienzo - 5) % 60);
          nuevo = b;
        } else {
          nuevo = std::to_string(std::max(15, dura + delta));
        }
        que = "periodo " + std::to_string(fila + 1) + ", " + campo + " " + Utf8(viejo) + " a " + nuevo;
        // Typed into the cell, as the user types it.
        ClicCelda(f.DBGridHorat1, fila, campo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(nuevo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Eventos();
        QTest::mouseClick(f.BOK, Qt::LeftButton);
      },
      r.atasco);
  if (!r.atasco.empty()) return r;
  if (!ok || que.empty()) return {};
  r.descripcion = "Parámetros generales: " + que + ", Aceptar";
  return r;
}

// ---- the timetable

// The cell (day, position) of the timetable grid on show, where a user
// points at it: the day's column read on the top row shown, since a row
// scrolled away has no rectangle (its x would fall in the hours column).
QPoint EnCelda(plat::RejillaDibujo& g, int32_t dia, int32_t pos) {
  return {g.CellRect(dia + 1, g.TopRow()).Left + 5, g.RowHeights(0) + PosPixel[0][pos] - OrigenPixel + 6};
}
// Whether a press there is taken as that day: the point lies in the day's
// column, below the day names, in a cell shown whole (the grid refuses a
// cell cut off at its right or bottom edge).
bool Visible(plat::RejillaDibujo& g, int32_t dia, int32_t pos) {
  if (g.CellRect(dia + 1, g.TopRow()).IsEmpty()) return false;
  const QPoint q = EnCelda(g, dia, pos);
  int c = -1, f = -1;
  g.MouseToCell(q.x(), q.y(), c, f);
  const plat::TRect celda = g.CellRect(c, f);
  return c == dia + 1 && f >= 1 && !celda.IsEmpty() && celda.Left + g.ColWidths(c) <= g.ClientWidth() &&
         celda.Top + g.RowHeights(f) <= g.ClientHeight() && q.y() + 10 < g.viewport()->height();
}

// A lesson alone in its ring, first unit of its lesson, placed and not fixed.
bool Suelta(int32_t s) {
  const TSesion& x = Sesiones[s];
  return Real(x) && x.Posicion >= 0 && x.ColumnaBloque == 0 && x.PosicionLeccion == 0 && !(x.Flags & SES_FIJA) &&
         UltimaSesionConexion(s) == s && x.NCon == NINGUNO && x.Marco == 0;
}

// The group timetable of the solution frame on a group with lessons; the
// group's index, -1 when none could be shown.
int32_t MostrarGrupo(TPrograma& p, Azar& a, TMarcoSoluc*& s) {
  Reactivar(p);
  s = p.Soluc();
  if (!s) return -1;
  ClicPestana(s->PageControl, s->PageControl->indexOf(s->TabGrupo));
  std::vector<int32_t> grupos;
  for (int32_t g = 0; g < NumGrupos; ++g)
    if (Grupos[g].Id != NINGUNO && Grupos[g].Abrev[0] && Grupos[g].BandaH == 0) grupos.push_back(g);
  if (grupos.empty()) return -1;
  const int32_t g = Elegir(a, grupos);
  if (!s->SincronizarCon(2, Campo(Grupos[g].Abrev))) return -1;
  Eventos();
  return g;
}

THecho MoverMano(TPrograma& p, Azar& a) {
  TMarcoSoluc* s = nullptr;
  const int32_t grupo = MostrarGrupo(p, a, s);
  if (grupo < 0) return {};
  plat::RejillaDibujo& g = *s->DrawGridGrup;
  const int32_t porDia = 2 * NumHoras;
  const auto libre = [](TEntidad* e, int32_t slot, int32_t n, int32_t salvo) {
    for (int c = 0; c < CapasOcupacion(e); ++c)
      for (int32_t k = 0; k < n; ++k) {
        const int32_t x = Ocupacion(e)[c * PosicionesSemana + slot + k];
        if (x >= 0 && x != salvo) return false;
      }
    return true;
  };
  struct TMov {
    int32_t s, desde, hasta, otra;
  };
  std::vector<TMov> movs, conAulas;
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    if (!Suelta(x) || GrupoSesion(&Sesiones[x]) != grupo) continue;
    const TSesion& m = Sesiones[x];
    const int32_t dur = std::max<int32_t>(1, m.Duracion) * std::max<int32_t>(1, m.AnchoLeccion);
    if (!Visible(g, m.Posicion / porDia, m.Posicion % porDia)) continue;
    for (int32_t slot = 0; slot + dur <= NumDias * porDia; slot += 2) {
      if (slot / porDia != (slot + dur - 1) / porDia || slot == m.Posicion ||
          !Visible(g, slot / porDia, slot % porDia))
        continue;
      const int32_t otra = SesionCeldaMarco(Grupos, grupo, slot / porDia, slot % porDia, 0);
      if (otra >= 0 && (!Suelta(otra) || Sesiones[otra].Posicion != slot || Sesiones[otra].Linea == m.Linea))
        continue;
      if (ComprobarCelda(&m, slot) != 1) continue;
      const int32_t prof = ProfesorSesion(&m), aula = AulaSesion(&m);
      if (prof >= 0 && prof < NumProfes && !libre(&Profes[prof], slot, dur, otra)) continue;
      if (m.Aula != INDETERMINADO && aula >= 0 && aula < NumAulas && !libre(&Aulas[aula], slot, dur, otra)) continue;
      movs.push_back({x, m.Posicion, slot, otra});
      if (otra >= 0 && Sesiones[otra].Aula == INDETERMINADO) conAulas.push_back(movs.back());
    }
  }
  if (movs.empty()) return {};
  // A lesson of several classrooms displaced, when one can be.
  const TMov mv = !conAulas.empty() && Moneda(a, 0.7) ? Elegir(a, conAulas) : Elegir(a, movs);
  const bool desplazadas = mv.otra >= 0 && Moneda(a, 0.3);
  const std::string desc = "mover " + Utf8(TextoSesion(Sesiones[mv.s])) + " de " + std::to_string(mv.desde) + " a " +
                           std::to_string(mv.hasta) +
                           (mv.otra >= 0 ? ", desplaza " + Utf8(TextoSesion(Sesiones[mv.otra])) : std::string()) +
                           (desplazadas ? ", Poner desplazadas" : ", Poner");
  THecho r{TAlcance::Lineas, desc, {}, false};
  r.historia = true;
  TCuando visor([] { return FormVerCambios && FormVerCambios->isVisible(); }, [&] {
    QTest::mouseClick(desplazadas ? FormVerCambios->BPonerDesplazadas : FormVerCambios->BPoner, Qt::LeftButton);
  });
  TCuando generar(
      [] { return FormGenerar && FormGenerar->isVisible() && QApplication::activeModalWidget() == FormGenerar; },
      [&] {
        if (!CorrerGeneracion(p, *FormGenerar, 1)) r.atasco = "la generación de las desplazadas no termina";
      });
  const QPoint desde = EnCelda(g, mv.desde / porDia, mv.desde % porDia);
  const QPoint hasta = EnCelda(g, mv.hasta / porDia, mv.hasta % porDia);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, desde);
  // The press must take the lesson chosen: one taken from another cell
  // would move a lesson the step never looked at. Read before the
  // release, which resets the drag.
  const TArrastre pulsada = s->Arrastre;
  if (pulsada.Estado != 1 || pulsada.DiaOrigen != mv.desde / porDia || pulsada.PosicionOrigen != mv.desde % porDia) {
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, desde);
    Eventos();
    r.atasco = "la pulsación en " + std::to_string(mv.desde) +
               (pulsada.Estado != 1 ? std::string(" no tomó ninguna celda")
                                    : " tomó la celda del día " + std::to_string(pulsada.DiaOrigen) + ", posición " +
                                          std::to_string(pulsada.PosicionOrigen));
    return r;
  }
  QTest::mouseMove(g.viewport(), hasta);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, hasta);
  Eventos();
  return r;
}

THecho Fijar(TPrograma& p, Azar& a) {
  TMarcoSoluc* s = nullptr;
  const int32_t grupo = MostrarGrupo(p, a, s);
  if (grupo < 0) return {};
  plat::RejillaDibujo& g = *s->DrawGridGrup;
  const int32_t porDia = 2 * NumHoras;
  std::vector<int32_t> lecciones;
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    const TSesion& m = Sesiones[x];
    if (Real(m) && m.Posicion >= 0 && m.PosicionLeccion == 0 && m.ColumnaBloque == 0 && m.Marco == 0 &&
        GrupoSesion(&m) == grupo && SesionCeldaMarco(Grupos, grupo, m.Posicion / porDia, m.Posicion % porDia, 0) == x &&
        Visible(g, m.Posicion / porDia, m.Posicion % porDia))
      lecciones.push_back(x);
  }
  if (lecciones.empty()) return {};
  const int32_t x = Elegir(a, lecciones);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, EnCelda(g, Sesiones[x].Posicion / porDia, Sesiones[x].Posicion % porDia));
  Eventos();
  // The lesson of the cell the frame took, which the command acts on.
  int32_t d, pos, e;
  if (!CeldaActual(s->Vista, d, pos, e)) return {};
  const int32_t elegida = SesionEnCeldaActual(s->Vista, d, pos, e);
  if (elegida < 0 || !Real(Sesiones[elegida]) || !s->MFijar->isEnabled()) return {};
  const bool fija = Sesiones[elegida].Flags & SES_FIJA;
  const std::string que = Utf8(TextoSesion(Sesiones[elegida]));
  const long id = LineasAsig[Sesiones[elegida].Linea].Id;
  s->MFijar->trigger();
  Eventos();
  return {TAlcance::Lineas, std::string(fija ? "desfijar " : "fijar ") + que, {id}, false};
}

THecho Generar(TPrograma& p, Azar& a) {
  const bool todas = SesionesSinColocar() == 0 || Moneda(a, 0.2);
  const char* item = todas ? "MPonerTodas" : "MPonerNoColocadas";
  const uint32_t semilla = a();
  THecho r{TAlcance::Todo, std::string("Generar › Poner › ") + (todas ? "Todas" : "No colocadas") + ", semilla " +
                               std::to_string(semilla % 1000),
           {}, false};
  bool corrida = false;
  const bool ok = ConGenerador(
      p, item,
      [&](TFormGenerar& f) { corrida = CorrerGeneracion(p, f, semilla % 1000); },
      r.atasco);
  if (!ok) return r.atasco.empty() ? THecho{} : r;
  if (!corrida) r.atasco = "la generación no termina";
  Reactivar(p);
  return r;
}

THecho Boton(TPrograma& p, const char* boton, const char* nombre, bool generacion) {
  Reactivar(p);
  QToolButton* b = p.Ventana().Boton(boton);
  if (!b || !b->isEnabled() || !b->isVisible()) return {};
  // A generation's step gives back a whole timetable.
  THecho r(generacion ? TAlcance::Todo : TAlcance::Lineas, std::string(nombre) + (generacion ? " (una generación)" : ""),
           {}, false);
  r.historia = true;
  QTest::mouseClick(b, Qt::LeftButton);
  Eventos();
  return r;
}

// ---- comments, saving

THecho Comentar(TPrograma& p, Azar& a) {
  if (!PestanaDatos(p, TPestana::Coment)) return {};
  QPlainTextEdit* m = p.Datos()->MemoComent;
  if (!m || !m->isEnabled()) return {};
  const std::string texto = " nota" + std::to_string(Entre(a, 1, 999));
  m->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(m, QString::fromStdString(texto));
  Eventos();
  PestanaDatos(p, TPestana::NomAsg);
  return {TAlcance::Lineas, "Coment.: escrito «" + texto + "»", {}, false};
}

THecho MirarComentarios(TPrograma& p) {
  if (!PestanaDatos(p, TPestana::Coment)) return {};
  PestanaDatos(p, TPestana::Profes);
  return {TAlcance::Neutro, "Coment. mirado y dejado", {}, false};
}

THecho Salvar(TPrograma& p) {
  if (!Menu(p, "MSalvarDatos")) return {};
  return {TAlcance::Neutro, "Salvar horario", {}, false};
}

THecho Reabrir(TPrograma& p) {
  if (!Menu(p, "MSalvarDatos")) return {};
  QAction* reciente = nullptr;
  for (const char* h : {"MHist1", "MHist2", "MHist3", "MHist4", "MHist5"})
    if (QAction* x = p.Ventana().Item(h);
        x && x->isVisible() && std::filesystem::path(x->data().toString().toStdString()) == p.Archivo())
      reciente = x;
  if (!reciente) {
    THecho r;
    r.atasco = "el archivo no está entre los recientes";
    return r;
  }
  reciente->trigger();
  Eventos();
  return {TAlcance::Neutro, "Salvar horario, y abierto de nuevo desde Archivos › Historia", {}, false};
}

}  // namespace

namespace {

THecho Paso(TPrograma& p, const TPaso& paso, const std::set<long>& recientes) {
  Azar a(paso.semilla);
  try {
    switch (paso.tipo) {
      case TTipo::HorasLinea: return HorasLinea(p, a, recientes);
      case TTipo::ProfLinea: return ProfLinea(p, a, recientes);
      case TTipo::AulaLinea: return AulaLinea(p, a, recientes);
      case TTipo::GrupoLinea: return GrupoLinea(p, a, recientes);
      case TTipo::SuprimirLinea: return OrdenLinea(p, a, recientes, "MSuprimirLinea", "Suprimir línea");
      case TTipo::RecuperarLinea: return RecuperarLinea(p);
      case TTipo::InsertarLinea: return InsertarLinea(p, a, recientes);
      case TTipo::DuplicarLinea: return OrdenLinea(p, a, recientes, "MDuplicarLinea", "Duplicar línea");
      case TTipo::RenombrarEntidad: return RenombrarEntidad(p, a);
      case TTipo::QuitarEntidad: return QuitarEntidad(p, a);
      case TTipo::Interruptor: return Interruptor(p, a);
      case TTipo::Estructura: return Estructura(p, a);
      case TTipo::Timbre: return Timbre(p, a);
      case TTipo::MoverMano: return MoverMano(p, a);
      case TTipo::Fijar: return Fijar(p, a);
      case TTipo::Generar: return Generar(p, a);
      case TTipo::Deshacer: return Boton(p, "SpeedButtonUndo", "Deshacer", DeshacerEsGeneracion());
      case TTipo::Rehacer: return Boton(p, "SpeedButtonRedo", "Rehacer", RehacerEsGeneracion());
      case TTipo::Comentar: return Comentar(p, a);
      case TTipo::MirarComentarios: return MirarComentarios(p);
      case TTipo::Salvar: return Salvar(p);
      case TTipo::Reabrir: return Reabrir(p);
      case TTipo::Numero: break;
    }
  } catch (const std::exception& e) {
    THecho r;
    r.atasco = std::string("excepción: ") + e.what();
    return r;
  }
  return {};
}

}  // namespace

THecho DarPaso(TPrograma& p, const TPaso& paso, const std::set<long>& recientes) {
  THecho r = Paso(p, paso, recientes);
  // Whatever rebuilds the timetable lists what it takes out; a generation
  // run, a hand move and the history's replays take lessons out by the
  // user's own command.
  r.listar = !r.generacion && paso.tipo != TTipo::Generar && paso.tipo != TTipo::MoverMano &&
             paso.tipo != TTipo::Deshacer && paso.tipo != TTipo::Rehacer;
  switch (paso.tipo) {
    case TTipo::HorasLinea:
    case TTipo::ProfLinea:
    case TTipo::AulaLinea:
    case TTipo::GrupoLinea:
    case TTipo::SuprimirLinea:
    case TTipo::RecuperarLinea:
    case TTipo::InsertarLinea:
    case TTipo::DuplicarLinea:
    case TTipo::RenombrarEntidad:
    case TTipo::QuitarEntidad:
      r.datos = r.clic = true;
      break;
    case TTipo::Interruptor:
    case TTipo::Estructura:
      r.datos = r.ajustes = true;
      break;
    case TTipo::Timbre:
      r.ajustes = true;
      break;
    // An undo or a redo may give back a line suppressed, or take it again.
    case TTipo::Deshacer:
    case TTipo::Rehacer:
      r.datos = true;
      break;
    case TTipo::Comentar:
      r.comentarios = true;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace paseo
