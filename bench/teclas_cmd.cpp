// teclas: every key of a keyboard, alone and with Shift, Ctrl, Alt,
// Ctrl+Shift and AltGr, pressed on every editable widget the real main
// window shows on each data tab (grids, form fields, the comments, the marks
// grids) and in the windows the data are typed into (general parameters,
// the structure of the week, the print layouts, the e-mail addresses), each
// in a cell being edited and in one not; a grid's check box, which has no
// editor, only as it stands, with Space besides, which must tick or clear
// it. After each key the widget is left as the user leaves it and the
// state compared with the one before: the timetable's data as the file
// holds them, the working tables and the values the window shows. A value may change only by typing, by Backspace or
// Delete inside an editor, or by a command the menus name for that key,
// which must then do what it names. One JSON line of figures; the faults on
// stderr, exit 1 when there is one.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "app/VentanasPrograma.h"
#include "bench/Comandos.h"
#include "bench/TextoJson.h"
#include "dataentry/Datos.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"

// Its own names, apart from the other commands built beside it.
namespace teclas_cmd {

namespace fs = std::filesystem;

namespace {

int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench teclas: %s\n", texto.c_str());
  return 1;
}

// ------------------------------------------------------------ the keys

struct TTecla {
  Qt::Key tecla;
  Qt::KeyboardModifiers mods;
  QString texto;  // what the keyboard sends with it
  std::string nombre;
};

// The characters of a Spanish keyboard with Shift and with AltGr.
QString ConMayus(Qt::Key k) {
  static const char* digitos = "=!\"\xc2\xb7$%&/()";  // 0..9
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return QString(QChar('A' + (k - Qt::Key_A)));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    const QString todos = QString::fromUtf8(digitos);
    return todos.mid(k - Qt::Key_0, 1);
  }
  return {};
}
QString ConAltGr(Qt::Key k) {
  static const QString digitos = QString::fromUtf8("}|@#~\xc2\xbd\xc2\xac{[]");  // 0..9
  static const QString letras = QString::fromUtf8("\xc3\xa6\xe2\x80\x9d\xc2\xa2\xc3\xb0\xe2\x82\xac\xc4\x91\xc5\x8b"
                                                  "\xc4\xa7\xe2\x86\x92\xcc\x89\xc4\xb8\xc5\x82\xc2\xb5n\xc3\xb8"
                                                  "\xc3\xbe@\xc2\xb6\xc3\x9f\xc5\xa7\xe2\x86\x93\xe2\x80\x9c\xc5\x82"
                                                  "\xc2\xbb\xe2\x86\x90\xc2\xab");  // a..z
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return digitos.mid(k - Qt::Key_0, 1);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return letras.mid(k - Qt::Key_A, 1);
  return {};
}

std::vector<TTecla> TodasLasTeclas() {
  std::vector<std::pair<Qt::Key, std::string>> base;
  for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) base.emplace_back(Qt::Key(k), std::string(1, char('A' + k - Qt::Key_A)));
  for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) base.emplace_back(Qt::Key(k), std::string(1, char('0' + k - Qt::Key_0)));
  for (int k = 0; k < 12; ++k) base.emplace_back(Qt::Key(Qt::Key_F1 + k), "F" + std::to_string(k + 1));
  for (const auto& [k, n] : std::vector<std::pair<Qt::Key, std::string>>{
           {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"},
           {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
           {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}})
    base.emplace_back(k, n);
  const struct {
    Qt::KeyboardModifiers mods;
    const char* nombre;
  } conjuntos[] = {{Qt::NoModifier, ""},
                   {Qt::ShiftModifier, "Shift+"},
                   {Qt::ControlModifier, "Ctrl+"},
                   {Qt::AltModifier, "Alt+"},
                   {Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+"},
                   {Qt::GroupSwitchModifier, "AltGr+"}};
  std::vector<TTecla> r;
  for (const auto& c : conjuntos)
    for (const auto& [k, n] : base) {
      const bool caracter = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
      QString texto;
      if (caracter) {
        const QString llano = QString::fromStdString(n).toLower();
        if (c.mods == Qt::NoModifier || c.mods == Qt::AltModifier) texto = llano;
        else if (c.mods == Qt::ShiftModifier) texto = ConMayus(k);
        else if (c.mods == Qt::GroupSwitchModifier) texto = ConAltGr(k);
        // Ctrl with a letter sends its control character, as X11 does.
        else if (k >= Qt::Key_A && k <= Qt::Key_Z) texto = QString(QChar(1 + k - Qt::Key_A));
        else texto = llano;
      }
      r.push_back({k, c.mods, texto, c.nombre + n});
    }
  return r;
}

// Typing: a character with no Ctrl and no Alt (Shift and AltGr type).
bool EsTecleo(const TTecla& t) {
  return !t.texto.isEmpty() && t.texto.at(0).isPrint() &&
         !(t.mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
bool EsBorrado(const TTecla& t) { return t.tecla == Qt::Key_Backspace || t.tecla == Qt::Key_Delete; }
// The editor's own clipboard and undo keys (Cortar, Pegar, Deshacer on its
// text), as the platform binds them.
bool EsEdicion(const TTecla& t) {
  const QKeyEvent k(QEvent::KeyPress, t.tecla, t.mods, t.texto);
  for (const auto s : {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
    if (k.matches(s)) return true;
  return false;
}

// ------------------------------------------------------------ the widgets

enum class TClase { Rejilla, Vista, Marcas, Linea, Giro, Lista, Texto };

// One place of one widget: a column of a grid, being edited or not, or a
// field with its text selected (as a click or Tab leaves it) or with the
// caret at its start.
struct TObjetivo {
  std::string ruta;  // names from the window down, stable across reopenings
  TClase clase;
  int columna = -1;
  std::string campo;
  bool editando = false;
  QPointer<QWidget> w;
  // A grid's check-box cell: it has no editor, Space ticks or clears it.
  bool casilla = false;
  std::string Nombre() const {
    return ruta + (campo.empty() ? "" : "[" + campo + "]") + (editando ? " editing" : " not editing");
  }
};

std::string NombreDe(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  // The n-th of its class among its siblings.
  int n = 0;
  if (const QObject* p = w->parent())
    for (const QObject* h : p->children()) {
      if (h == w) break;
      if (h->metaObject() == w->metaObject()) ++n;
    }
  return std::string(w->metaObject()->className()) + "#" + std::to_string(n);
}

std::string Ruta(const QWidget* w, const QWidget* raiz) {
  std::string r;
  for (const QWidget* x = w; x && x != raiz; x = x->parentWidget()) r = "/" + NombreDe(x) + r;
  return NombreDe(raiz) + r;
}

// Inside another editable widget (a spin box's or list's own line, a grid's
// cell editor) or a widget nobody types into here.
bool Interior(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  }
  return false;
}

bool EsCasilla(const plat::TDBGrid& g, const std::string& campo) {
  const plat::TEditorCelda* e = g.EditorCampo(campo);
  return e && e->tipo == plat::TEditorCelda::Tipo::Casilla;
}

// Space, the key that ticks or clears a check box, pressed on check-box
// cells besides the others.
const TTecla& Espacio() {
  static const TTecla t{Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), "Space"};
  return t;
}
bool EsAlternar(const TObjetivo& o, const TTecla& t) {
  return o.casilla && t.tecla == Qt::Key_Space && t.mods == Qt::NoModifier;
}

std::vector<TObjetivo> Objetivos(QWidget* raiz) {
  std::vector<TObjetivo> r;
  for (QWidget* w : raiz->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled() || Interior(w)) continue;
    const std::string ruta = Ruta(w, raiz);
    if (auto* g = qobject_cast<plat::TDBGrid*>(w)) {
      if (!g->Modelo() || !g->Tabla()) continue;
      for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
        if (g->isColumnHidden(c) || g->columnWidth(c) <= 0) continue;
        const std::string campo = g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo;
        if (EsCasilla(*g, campo)) {
          // Never being edited: asking for its editor only makes the view
          // warn that editing failed.
          r.push_back({ruta, TClase::Rejilla, c, campo, false, g, true});
          continue;
        }
        for (const bool e : {true, false}) r.push_back({ruta, TClase::Rejilla, c, campo, e, g});
      }
    } else if (auto* m = dynamic_cast<plat::TRejillaMarcas*>(w)) {
      r.push_back({ruta, TClase::Marcas, -1, "", false, m});
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      if (v->editTriggers() == QAbstractItemView::NoEditTriggers || !v->model() || v->model()->rowCount() == 0) continue;
      for (int c = 0; c < v->model()->columnCount() && c < 8; ++c) {
        if (!(v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable)) continue;
        for (const bool e : {true, false}) r.push_back({ruta, TClase::Vista, c, std::to_string(c), e, v});
      }
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
      if (l->isReadOnly()) continue;
      for (const bool e : {true, false}) r.push_back({ruta, TClase::Linea, -1, "", e, l});
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
      r.push_back({ruta, TClase::Giro, -1, "", true, w});
    } else if (qobject_cast<QComboBox*>(w)) {
      r.push_back({ruta, TClase::Lista, -1, "", true, w});
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      if (t->isReadOnly()) continue;
      for (const bool e : {true, false}) r.push_back({ruta, TClase::Texto, -1, "", e, t});
    } else if (auto* t2 = qobject_cast<QTextEdit*>(w)) {
      if (t2->isReadOnly()) continue;
      for (const bool e : {true, false}) r.push_back({ruta, TClase::Texto, -1, "", e, t2});
    }
  }
  return r;
}

// ------------------------------------------------------------ the state

// What the user could lose: the data as the file holds them (lessons
// included), every working table's rows, and the values the window shows.
struct TEstado {
  std::string datos;
  std::map<std::string, std::vector<std::string>> tablas;
  std::map<std::string, std::string> valores;
  bool operator==(const TEstado&) const = default;
};

std::vector<std::pair<std::string, TTable*>> TablasDeTrabajo() {
  TDataMod& d = *DataMod;
  return {{"nomasg", &d.TablaNomAsg},   {"prof", &d.TablaProf},         {"grup", &d.TablaGrup},
          {"aula", &d.TablaAula},       {"asig", &d.TablaAsig},         {"asigestruct", &d.TablaAsigEstruct},
          {"asigprof", &d.TablaAsigProf}, {"conex", &d.TablaConex},     {"depart", &d.TablaDepart},
          {"asigdepart", &d.TablaAsigDepart}, {"concierto", &d.TablaConcierto}, {"nivcur", &d.TablaNivCur},
          {"confgen", &d.TablaConfGen}};
}

std::string ValorDe(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text().toStdString();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText().toStdString();
  if (auto* t2 = qobject_cast<QTextEdit*>(w)) return t2->toPlainText().toStdString();
  return {};
}

TEstado Estado(QWidget* raiz, const std::vector<TTable*>& propias) {
  TEstado e;
  e.datos = ImagenArchivoDatos(true);
  auto filas = [](TTable& t) {
    std::vector<std::string> r;
    if (!t.Active()) return r;
    for (int f = 0; f < t.RecordCount(); ++f) {
      std::string fila;
      for (int i = 0; i < t.FieldCount(); ++i) fila += t.TextoFila(f, i) + '|';
      r.push_back(std::move(fila));
    }
    return r;
  };
  for (auto& [n, t] : TablasDeTrabajo()) e.tablas[n] = filas(*t);
  int k = 0;
  for (TTable* t : propias) e.tablas["propia" + std::to_string(k++)] = filas(*t);
  for (const TObjetivo& o : Objetivos(raiz))
    if (o.w && o.clase != TClase::Rejilla && o.clase != TClase::Vista && o.clase != TClase::Marcas)
      e.valores[o.ruta] = ValorDe(o.w);
  return e;
}

std::string Legible(std::string t) {
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = '.';
  return plat::Win1252AUtf8(t.substr(0, 160));
}

std::string Diferencia(const TEstado& a, const TEstado& b) {
  for (const auto& [n, filas] : a.tablas) {
    const auto& otras = b.tablas.at(n);
    if (filas.size() != otras.size())
      return "table " + n + ": " + std::to_string(filas.size()) + " rows, then " + std::to_string(otras.size());
    for (std::size_t i = 0; i < filas.size(); ++i)
      if (filas[i] != otras[i]) return "table " + n + " row " + std::to_string(i) + ": " + Legible(filas[i]) + " -> " + Legible(otras[i]);
  }
  for (const auto& [n, v] : a.valores) {
    const auto it = b.valores.find(n);
    if (it != b.valores.end() && it->second != v) return n + ": \"" + v + "\" -> \"" + it->second + "\"";
  }
  if (a.datos != b.datos) return "the timetable's data";
  return "the window's widgets";
}

// ------------------------------------------------------------ the sweep

struct TCifras {
  std::set<std::string> widgets;
  int presses = 0, typed = 0, commands = 0, unintended = 0, notDone = 0, reopened = 0, skipped = 0;
  std::vector<std::string> faltas;
  // Why the pairs not pressed were skipped, each reason with its count.
  std::map<std::string, int> motivos;
  bool traza = false;  // each fault also said at once, among the presses
  void Salto(const std::string& motivo) {
    ++skipped;
    ++motivos[motivo];
  }
  void Falta(const std::string& t) {
    if (traza) std::fprintf(stderr, "morbelan-bench teclas: fault: %s\n", t.c_str());
    if (faltas.size() < 200) faltas.push_back(t);
  }
};

// Deterministic choice of a sample: the pair (widget, key) is pressed when
// its hash falls on the seed's share.
std::uint64_t Huella(const std::string& objetivo, const std::string& tecla, unsigned semilla) {
  std::uint64_t h = 1469598103934665603ull ^ semilla;
  for (const char c : objetivo + "|" + tecla) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}
bool Elegido(const std::string& objetivo, const std::string& tecla, unsigned cada, unsigned semilla) {
  return cada <= 1 || Huella(objetivo, tecla, semilla) % cada == 0;
}

// The command the window's menus name for the key, enabled where the
// keyboard is; with the data frame's line grids, also what the lines'
// context menu names (Ctrl+D "Duplicar línea" among them).
std::string ComandoDe(const TTecla& t) {
  QWidget* foco = QApplication::focusWidget();
  if (!foco) return {};
  const QKeySequence sec(QKeyCombination(t.mods & ~Qt::GroupSwitchModifier, t.tecla));
  if (t.mods & Qt::GroupSwitchModifier) return {};
  for (QAction* a : foco->window()->findChildren<QAction*>()) {
    if (!a->isEnabled() || !a->shortcuts().contains(sec)) continue;
    if (a->shortcutContext() == Qt::WidgetWithChildrenShortcut) {
      bool dentro = false;
      for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && (w == foco || w->isAncestorOf(foco))) dentro = true;
      if (!dentro) continue;
    }
    return a->objectName().toStdString();
  }
  // The lines' context menu, as its items are named for the user.
  if (auto* m = dynamic_cast<TMarcoDatos*>(MarcoDatos); m && m->GrillaActual && m->isAncestorOf(foco) &&
      (foco == m->GrillaActual || m->GrillaActual->isAncestorOf(foco))) {
    static const std::map<std::string, std::string> lineas = {
        {"Ctrl+X", "MCortar"}, {"Ctrl+C", "MCopiar"}, {"Ctrl+V", "MPegar"}, {"Ctrl+Del", "MBorrar"},
        {"Ins", "MInsertar"}, {"Ctrl+S", "MSuprimirLinea"}, {"Ctrl+R", "MRecuperarLinea"},
        {"Ctrl+D", "MDuplicarLinea"}, {"Ctrl+F", "MFiltro"}, {"Ctrl+U", "MBuscar"}};
    const auto it = lineas.find(sec.toString().toStdString());
    if (it != lineas.end() && m->Comandos && m->Comandos->Habilitado(it->second)) return it->second;
  }
  // A button's underlined letter.
  if (t.mods == Qt::AltModifier)
    for (QAbstractButton* b : foco->window()->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == sec)
        return "button " + NombreDe(b);
  return {};
}

// What one run presses: a seeded share of the pairs, narrowed to the
// widgets whose name holds a text and to one key, to try one case again.
struct TSeleccion {
  unsigned cada = 1, semilla = 1;
  std::string widget, tecla;
  // Part `parte` of `partes` disjoint ones, for processes sweeping a place
  // side by side.
  unsigned parte = 0, partes = 1;
  bool traza = false;  // each press named on stderr before it is made
  // No press begun after this many seconds (0: no limit): a long sweep
  // stopped in time still reports what it pressed.
  long presupuesto = 0;
  QElapsedTimer reloj;
  bool agotado = false;
  bool Agotado() {
    if (presupuesto > 0 && reloj.isValid() && reloj.elapsed() >= presupuesto * 1000) agotado = true;
    return agotado;
  }
  bool Elige(const std::string& lugar, const std::string& objetivo, const std::string& nombreTecla) const {
    if (!widget.empty() && objetivo.find(widget) == std::string::npos) return false;
    if (!tecla.empty() && nombreTecla != tecla) return false;
    if (partes > 1 && Huella(lugar + objetivo, nombreTecla, 0) % partes != parte) return false;
    return Elegido(lugar + objetivo, nombreTecla, cada, semilla);
  }
};

// A spin box's or a list's own keys choose its value, as its arrows do. A
// spin box steps with Up and Down whatever is held with them (Ctrl steps by
// ten): the number changes in the box the keyboard is in, in sight, and is
// checked when the box is left. A list's keys with Ctrl or Alt are left to
// the commands.
bool PasoPropio(const TObjetivo& o, const TTecla& t, bool enGiro) {
  const bool flecha = t.tecla == Qt::Key_Up || t.tecla == Qt::Key_Down;
  // A grid's cell edited in a spin box steps as one (the grid takes the
  // plain arrows to move between rows).
  if ((o.clase == TClase::Giro || enGiro) && flecha) return true;
  return (o.clase == TClase::Giro || o.clase == TClase::Lista) &&
         (flecha || t.tecla == Qt::Key_Home || t.tecla == Qt::Key_End) &&
         !(t.mods & (Qt::ControlModifier | Qt::AltModifier));
}

class TBarrido {
 public:
  TBarrido(TMainForm& v, fs::path archivo, const TSeleccion& sel, TCifras& c, const plat::UiSinPantalla& ui)
      : v_(v), archivo_(std::move(archivo)), sel_(sel), c_(c), ui_(ui), teclas_(TodasLasTeclas()) {}

  // The main window on each data tab.
  // False when the budget stopped the sweep before its last press.
  bool Completo() const { return !sel_.agotado; }

  void Pestanas() {
    for (int p = 0;; ++p) {
      // Opening the file again makes the frame anew.
      auto* m = dynamic_cast<TMarcoDatos*>(MarcoDatos);
      if (!m || p >= m->PageControl->count()) return;
      if (!m->PageControl->isTabVisible(p)) continue;
      const std::string lugar = "tab " + m->PageControl->tabText(p).remove('&').toStdString();
      const auto llegar = [this, p]() -> QWidget* {
        auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
        if (!marco) return nullptr;
        QApplication::setActiveWindow(&v_);
        QTabBar* barra = marco->PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p).center());
        QApplication::processEvents();
        return &v_;
      };
      Lugar(lugar, llegar, [] {});
    }
  }

  // A window of the program's, opened modally over the main window.
  // A window of the program's, opened modally over the main window; each
  // page of its page control in turn, reached by a click on its tab.
  void Ventana(const std::string& clase) {
    std::shared_ptr<QWidget> ventana;
    const auto crear = [this, clase, &ventana] {
      for (const TVentanaPrograma& p : VentanasPrograma())
        if (clase == p.Clase) ventana = p.Crear(v_);
    };
    const auto dejar = [&ventana] {
      if (auto* d = qobject_cast<QDialog*>(ventana.get())) d->reject();
      else if (ventana) ventana->close();
      ventana.reset();
      QApplication::processEvents();
    };
    // The pages shown, by their tabs' texts (-1: no page control).
    std::vector<std::pair<int, std::string>> paginas;
    crear();
    if (auto* control = ventana ? ventana->findChild<QTabWidget*>() : nullptr) {
      for (int p = 0; p < control->count(); ++p)
        if (control->isTabVisible(p) && control->isTabEnabled(p))
          paginas.emplace_back(p, control->tabText(p).remove('&').toStdString());
    }
    if (paginas.empty()) paginas.emplace_back(-1, "");
    dejar();
    for (const auto& [p, texto] : paginas) {
      const auto llegar = [&, p = p]() -> QWidget* {
        crear();
        if (!ventana) return nullptr;
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        QApplication::processEvents();
        if (auto* control = ventana->findChild<QTabWidget*>(); control && p > 0) {
          QTabBar* barra = control->tabBar();
          QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p).center());
          QApplication::processEvents();
          if (control->currentIndex() != p) return nullptr;
        }
        return ventana.get();
      };
      Lugar(p <= 0 ? clase : clase + " page " + texto, llegar, dejar);
    }
  }

 private:
  void Lugar(const std::string& lugar, const std::function<QWidget*()>& llegar, const std::function<void()>& dejar) {
    QWidget* raiz = llegar();
    if (!raiz) {
      c_.Falta(lugar + ": not reached");
      ++c_.unintended;
      return;
    }
    std::vector<TObjetivo> objetivos = Objetivos(raiz);
    std::vector<std::string> rutas;
    for (const TObjetivo& o : objetivos) rutas.push_back(o.Nombre());
    for (std::size_t i = 0; i < rutas.size(); ++i) {
      std::vector<TTecla> teclas = teclas_;
      if (objetivos[i].casilla) teclas.push_back(Espacio());
      bool alguno = false;
      for (const TTecla& t : teclas) alguno = alguno || sel_.Elige(lugar, rutas[i], t.nombre);
      if (!alguno) continue;
      for (const TTecla& t : teclas) {
        if (!sel_.Elige(lugar, rutas[i], t.nombre)) continue;
        if (sel_.Agotado()) break;
        // The widget as this window now has it (a reopening makes new ones).
        TObjetivo* o = nullptr;
        for (TObjetivo& x : objetivos)
          if (x.Nombre() == rutas[i] && x.w) o = &x;
        if (!o) {
          c_.Salto("the widget was not found again");
          continue;
        }
        c_.widgets.insert(lugar + " " + o->ruta + (o->campo.empty() ? "" : "[" + o->campo + "]"));
        if (Pulsar(lugar, *o, t, raiz)) {
          // Something changed: the file opened again, as it was.
          dejar();
          Reabrir();
          raiz = llegar();
          if (!raiz) return;
          objetivos = Objetivos(raiz);
        }
      }
    }
    dejar();
  }

  void Reabrir() {
    ++c_.reopened;
    QApplication::setActiveWindow(&v_);
    AbrirHorario(v_, archivo_.string(), false);
    QApplication::processEvents();
  }

  // The widget made ready: the focus in it, a grid's cell chosen and its
  // editor open or closed, a field's text selected or its caret at the start.
  std::string Preparar(const TObjetivo& o) {
    QWidget* w = o.w;
    QApplication::setActiveWindow(w->window());
    if (o.clase == TClase::Rejilla) {
      auto* g = static_cast<plat::TDBGrid*>(w);
      if (!g->CerrarEditor()) return "the grid's open editor would not close";
      g->Post();
      const int filas = g->Modelo()->rowCount();
      if (filas == 0) return "the grid has no rows";
      const QModelIndex i = g->Modelo()->index(std::min(1, filas - 1), o.columna);
      g->setFocus(Qt::MouseFocusReason);
      g->setCurrentIndex(i);
      QApplication::processEvents();
      const bool abierto = g->viewport()->isAncestorOf(QApplication::focusWidget());
      if (o.editando && !abierto) {
        if (!(g->Modelo()->flags(i) & Qt::ItemIsEditable)) return "a read-only cell has no editor";
        if (EsCasilla(*g, o.campo)) return "a check-box cell has no editor";
        g->edit(i);
        QApplication::processEvents();
        if (!g->viewport()->isAncestorOf(QApplication::focusWidget())) return "the cell's editor did not open";
      } else if (!o.editando && abierto) {
        if (!g->CerrarEditor()) return "the grid's open editor would not close";
        g->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
      }
      return g->isVisible() ? "" : "the grid is hidden";
    }
    if (o.clase == TClase::Vista) {
      auto* v = static_cast<QAbstractItemView*>(w);
      const QModelIndex i = v->model()->index(0, o.columna);
      v->setFocus(Qt::MouseFocusReason);
      v->setCurrentIndex(i);
      if (o.editando && (v->model()->flags(i) & Qt::ItemIsEditable)) v->edit(i);
      QApplication::processEvents();
      return {};
    }
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      if (o.editando) l->selectAll();
      else l->home(false);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      t->moveCursor(o.editando ? QTextCursor::End : QTextCursor::Start);
    }
    return w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()) ? "" : "the widget takes no focus";
  }

  // Leaves the widget as the user leaves it: the cell's editor closed (what
  // it holds written), a field's focus moved away, the row written. False
  // when the widget keeps a refused value for correction (a cell's editor
  // that will not close, a number box that takes the keyboard back): what
  // it shows is no longer what the data hold.
  static bool Dejar(const TObjetivo& o) {
    bool dejado = true;
    if (o.w && o.clase == TClase::Rejilla) {
      auto* g = static_cast<plat::TDBGrid*>(o.w.data());
      dejado = g->CerrarEditor();
      g->Post();
    } else if (o.w && o.clase == TClase::Vista) {
      static_cast<QAbstractItemView*>(o.w.data())->setFocus();
    }
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QApplication::processEvents();
    for (auto& [n, t] : TablasDeTrabajo())
      if (t->Active() && t->State() != plat::dbase::TDataSetState::dsBrowse) {
        try {
          t->Post();
        } catch (...) {
          t->Cancel();
        }
      }
    QApplication::processEvents();
    if (QWidget* f = QApplication::focusWidget(); f && o.w && o.clase != TClase::Vista && (f == o.w || o.w->isAncestorOf(f)))
      dejado = false;
    return dejado;
  }

  // The windows, menus and lists the key opened, closed as the user closes
  // them; every opening answered within a bounded time.
  static void CerrarLoAbierto(const std::set<QWidget*>& antes) {
    for (int i = 0; i < 20; ++i) {
      bool cerrado = false;
      if (QWidget* p = QApplication::activePopupWidget()) {
        p->close();
        cerrado = true;
      }
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !antes.count(w) && !qobject_cast<QMenu*>(w)) {
          if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
          else w->close();
          cerrado = true;
        }
      QApplication::processEvents();
      if (!cerrado) return;
    }
  }

  // Ctrl+Delete on a grid deletes its row once the user has said OK to the
  // question it asks first.
  bool BorradoConfirmado(const TObjetivo& o, const TTecla& t, std::size_t mensajesAntes) const {
    if (o.clase != TClase::Rejilla || t.tecla != Qt::Key_Delete || t.mods != Qt::ControlModifier) return false;
    for (std::size_t i = mensajesAntes; i < ui_.mensajes.size(); ++i) {
      const auto& m = ui_.mensajes[i];
      if ((m.flags & 0x0F) == plat::MB_OKCANCEL && m.respuesta == plat::IDOK) return true;
    }
    return false;
  }

  // A button's underlined letter clicks it as the mouse does, the press
  // shown first: its action comes a moment after the key, and belongs to
  // that key, not to the next one. Waited for within a bounded time.
  static void EsperarBotones() {
    const auto pulsandose = [] {
      for (QWidget* v : QApplication::topLevelWidgets())
        if (v->isVisible())
          for (const QAbstractButton* b : v->findChildren<QAbstractButton*>())
            if (b->isDown()) return true;
      return false;
    };
    QElapsedTimer espera;
    espera.start();
    while (pulsandose() && espera.elapsed() < 5000) QTest::qWait(10);
  }

  // One key on one widget; true when something changed and the file must be
  // opened again.
  bool Pulsar(const std::string& lugar, TObjetivo& o, const TTecla& t, QWidget* raiz) {
    if (const std::string motivo = Preparar(o); !motivo.empty()) {
      c_.Salto(motivo);
      return false;
    }
    std::vector<TTable*> propias;
    for (auto* g : raiz->findChildren<plat::TDBGrid*>())
      if (g->Tabla() && raiz != &v_) propias.push_back(g->Tabla());
    const TEstado antes = Estado(raiz, propias);
    std::set<QWidget*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) ventanas.insert(w);
    const std::string comando = ComandoDe(t);
    const std::size_t mensajesAntes = ui_.mensajes.size();
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    TTable* actual = marco && marco->GrillaActual ? marco->GrillaActual->Tabla() : nullptr;
    const int filasAntes = actual && actual->Active() ? actual->RecordCount() : -1;
    const bool enEditor = o.clase != TClase::Rejilla && o.clase != TClase::Vista && o.clase != TClase::Marcas
                              ? true
                              : o.editando;
    // A window the key opens is closed from inside its own loop, within a
    // bounded number of turns; one that will not close ends the sweep.
    int vueltas = 0;
    QTimer guardia;
    guardia.setInterval(20);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
      if (++vueltas > 1500) {
        std::fprintf(stderr, "morbelan-bench teclas: a window opened by %s on %s does not close\n",
                     t.nombre.c_str(), o.Nombre().c_str());
        std::_Exit(1);
      }
      CerrarLoAbierto(ventanas);
    });
    guardia.start();
    // The check box Space must tick or clear: the current row's, where the
    // grid takes typing.
    struct {
      int fila = -1;
      std::string texto;
    } casilla;
    if (EsAlternar(o, t)) {
      auto* g = static_cast<plat::TDBGrid*>(o.w.data());
      const QModelIndex i = g->currentIndex();
      if (i.isValid() && i.column() == o.columna && (g->Modelo()->flags(i) & Qt::ItemIsEditable)) {
        casilla.fila = i.row();
        casilla.texto = g->Modelo()->Texto(i.row(), i.column());
      }
    }
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : o.w.data();
    const bool enGiro = qobject_cast<QAbstractSpinBox*>(foco) ||
                        (foco->parentWidget() && qobject_cast<QAbstractSpinBox*>(foco->parentWidget()));
    ++c_.presses;
    if (sel_.traza) {
      std::fprintf(stderr, "morbelan-bench teclas: pressing %s on %s %s\n", t.nombre.c_str(), lugar.c_str(),
                   o.Nombre().c_str());
      std::fflush(stderr);
    }
    QTest::sendKeyEvent(QTest::Click, foco, t.tecla, t.texto, t.mods);
    QApplication::processEvents();
    EsperarBotones();
    guardia.stop();
    CerrarLoAbierto(ventanas);
    if (!o.w) return true;
    const bool dejado = Dejar(o);
    if (!raiz->isVisible()) {
      // The key closed the window it was pressed in: right only when it is
      // the underlined letter of the button that closes it.
      if (comando.rfind("button ", 0) == 0) {
        ++c_.commands;
      } else {
        c_.Falta(lugar + " " + o.Nombre() + " " + t.nombre + ": closed the window");
        ++c_.unintended;
      }
      return true;
    }
    const TEstado despues = Estado(raiz, propias);
    const int filasDespues = actual && actual->Active() ? actual->RecordCount() : -1;
    const std::string donde = lugar + " " + o.Nombre() + " " + t.nombre;
    // Space on a check box of a grid that takes typing ticks or clears it.
    if (casilla.fila >= 0) {
      auto* g = static_cast<plat::TDBGrid*>(o.w.data());
      const plat::TEditorCelda* e = g->EditorCampo(o.campo);
      const std::string ahora = g->Modelo()->Texto(casilla.fila, o.columna);
      const std::string esperado = casilla.texto == e->marcado ? e->vacio : e->marcado;
      if (ahora != esperado) {
        ++c_.notDone;
        c_.Falta(donde + ": Space left the check box \"" + casilla.texto + "\" as \"" + ahora + "\"");
        return true;
      }
    }
    // What the command names must have happened.
    if (comando == "MDuplicarLinea" && filasAntes > 0 && filasDespues != filasAntes + 1) {
      ++c_.notDone;
      c_.Falta(donde + ": \"Duplicar línea\" did not duplicate the line (" + std::to_string(filasAntes) +
               " rows, then " + std::to_string(filasDespues) + ")");
    }
    if (despues == antes && dejado) return false;
    if ((EsTecleo(t) && (enEditor || o.clase == TClase::Rejilla || o.clase == TClase::Marcas || o.clase == TClase::Vista)) ||
        ((EsBorrado(t) || EsEdicion(t)) && enEditor)) {
      ++c_.typed;
    } else if (!comando.empty()) {
      ++c_.commands;
    } else if (PasoPropio(o, t, enGiro)) {
      ++c_.typed;
    } else if (BorradoConfirmado(o, t, mensajesAntes)) {
      ++c_.commands;
    } else {
      ++c_.unintended;
      c_.Falta(donde + ": " + (dejado ? Diferencia(antes, despues) : "a refused value kept in the widget"));
    }
    return true;
  }

  TMainForm& v_;
  fs::path archivo_;
  TSeleccion sel_;
  TCifras& c_;
  const plat::UiSinPantalla& ui_;
  std::vector<TTecla> teclas_;
};

std::string Esquema() {
  // The text-editing keys the platform binds, as the editors read them.
  std::string r;
  if (QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).contains(QKeySequence(Qt::CTRL | Qt::Key_U)))
    r = "x11";
  else
    r = "windows";
  return r;
}


}  // namespace

int Teclas(int argc, char** argv) {
  std::string entrada, soloLugar;
  TSeleccion sel;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) entrada = argv[++i];
    else if (std::strcmp(argv[i], "--every") == 0 && valor) sel.cada = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--seed") == 0 && valor) sel.semilla = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--place") == 0 && valor) soloLugar = argv[++i];
    else if (std::strcmp(argv[i], "--widget") == 0 && valor) sel.widget = argv[++i];
    else if (std::strcmp(argv[i], "--key") == 0 && valor) sel.tecla = argv[++i];
    else if (std::strcmp(argv[i], "--trace") == 0) sel.traza = true;
    else if (std::strcmp(argv[i], "--budget") == 0 && valor) sel.presupuesto = std::atol(argv[++i]);
    else if (std::strcmp(argv[i], "--part") == 0 && valor) {
      if (std::sscanf(argv[++i], "%u/%u", &sel.parte, &sel.partes) != 2 || sel.partes == 0 || sel.parte >= sel.partes)
        return Error(std::string("--part wants K/N with K below N: ") + argv[i]);
    }
    else return Error(std::string("unexpected argument: ") + argv[i]);
  }
  if (entrada.empty() || sel.cada == 0)
    return Error("usage: teclas --in A.DAT [--every N] [--seed S] [--place tabs|WINDOW] [--widget TEXT] "
                 "[--key KEY] [--part K/N] [--budget SECONDS] [--trace]");
  std::error_code ec;
  if (!fs::is_regular_file(entrada, ec)) return Error("no timetable file: " + entrada);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TempDir dir;
  const fs::path archivo = dir / "instituto.DAT";
  fs::copy_file(entrada, archivo, ec);
  if (ec) return Error("cannot copy " + entrada + ": " + ec.message());
  const fs::path cfg = fs::path(entrada).replace_extension(".CFG");
  if (fs::is_regular_file(cfg, ec)) fs::copy_file(cfg, dir / "instituto.CFG", ec);
  static int qargc = 1;
  static char nombre[] = "morbelan-bench";
  static char* qargv[] = {nombre, nullptr};
  QApplication app(qargc, qargv);
  plat::UiDePrueba ui;
  DirPrograma = dir.ruta();
  InstalarServiciosPrograma();
  TCifras c;
  c.traza = sel.traza;
  bool completo = true;
  QElapsedTimer reloj;
  reloj.start();
  {
    auto dm = std::make_unique<TDataMod>(dir.ruta());
    auto v = std::make_unique<TMainForm>();
    if (!v->Creado()) return Error("the main window was not made");
    v->CrearMarcoDatosInicial();
    v->resize(1280, 800);
    v->show();
    QApplication::processEvents();
    if (AbrirHorario(*v, archivo.string(), false) != 1) return Error("cannot open " + entrada);
    QApplication::processEvents();
    sel.reloj.start();
    TBarrido b(*v, archivo, sel, c, ui);
    if (soloLugar.empty() || soloLugar == "tabs") b.Pestanas();
    for (const char* ventana : {"TFormParaGen", "TFormModifEstructHorario", "TFormSelecImprimir", "TFormConfCelda",
                                "TFormConfImp", "TFormEnviarEmail"})
      if (soloLugar.empty() || soloLugar == ventana) b.Ventana(ventana);
    completo = b.Completo();
    v.reset();
    dm.reset();
  }
  Servicios = TServiciosMain{};
  DirPrograma.clear();
  std::string motivos;
  for (const auto& [m, n] : c.motivos)
    motivos += (motivos.empty() ? "\"" : ",\"") + TextoJson(m) + "\":" + std::to_string(n);
  std::printf(
      "{\"platform\":\"%s\",\"key_scheme\":\"%s\",\"widgets\":%zu,\"keys\":%zu,\"presses\":%d,"
      "\"changed_by_typing\":%d,\"changed_by_commands\":%d,\"unintended\":%d,\"commands_not_done\":%d,"
      "\"reopened\":%d,\"skipped\":%d,\"skip_reasons\":{%s},\"complete\":%s,\"ms\":%lld}\n",
      TextoJson(QGuiApplication::platformName().toStdString()).c_str(), Esquema().c_str(), c.widgets.size(),
      TodasLasTeclas().size(), c.presses, c.typed, c.commands, c.unintended, c.notDone, c.reopened, c.skipped,
      motivos.c_str(), completo ? "true" : "false", static_cast<long long>(reloj.elapsed()));
  std::fflush(stdout);
  for (const std::string& f : c.faltas) std::fprintf(stderr, "morbelan-bench teclas: %s\n", TextoJson(f).c_str());
  if (c.unintended + c.notDone > 0) return 1;
  // Stopped by its budget: no fault in what it pressed, but not the whole.
  return completo ? 0 : 2;
}

}  // namespace teclas_cmd

int ComandoTeclas(int argc, char** argv) { return teclas_cmd::Teclas(argc, argv); }
