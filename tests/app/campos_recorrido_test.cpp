// What the user typed comes back, and what he only looked at stays as it
// was, walked in the real main window with the keys and clicks a user
// gives: the data comments shown and left; the department plan after the
// general parameters accepted unchanged; an entity added with "+"; every
// field of every tab of the data frame, as its widgets bind it, typed and
// read back after Salvar horario; the preferences, the comments and the
// settings every dialog keeps, read back after a save and a restart; and a
// timetable of which every tab and every window was only looked at, saved
// as the file it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "dialogs/PrefQt.h"
#include "platform/qt/RejillaMarcas.h"
#include "solutions/soluc.h"
#include "model/Globales.h"
#include "model/Comentarios.h"
#include "platform/qt/Informes.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/ConfImp.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/Menus.h"
#include "storage/Configuracion.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TablaCeldas.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_campos_recorrido {

namespace {

namespace fs = std::filesystem;

std::string Leer(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(plat::LeerArchivo(p, s)) << p;
  return s;
}

// Where two files' bytes part: "" when they are the same.
std::string Diferencia(const std::string& a, const std::string& b) {
  if (a == b) return {};
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  std::size_t distintos = 0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) distintos += a[k] != b[k];
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", " +
         std::to_string(distintos) + " bytes differ, the first at " + std::to_string(i);
}

// The notes the connection cells keep of the placed sessions (the slot
// and the session, bytes 16 to 23 of each 24-byte cell of the matrices): a
// copy of the sessions the timetable windows write as they show a
// connection and every user of them writes again first; leaving a data tab
// rebuilds the matrices without them. Blanked, the rest of the file.
std::string SinNotasDeConexion(std::string d) {
  ImagenComprobada im;
  if (!ComprobarImagenArchivoDatos(d, im) || im.matrices == 0 || im.notasDatos < im.matrices) return d;
  static_assert(sizeof(TCeldaConexion) == 24 && offsetof(TCeldaConexion, Fijada) == 16 &&
                offsetof(TCeldaConexion, Reservado) == 20);
  for (std::size_t c = im.matrices; c + 24 <= im.notasDatos; c += 24) std::memset(&d[c + 16], 0, 8);
  return d;
}

// A timetable file as its user reads it, for a file another program
// wrote: the connection cells' notes blanked; a teacher without a
// department with the department "-", as opening gives him (a save writes
// it); and the sessions as the lessons they place (line, start, length,
// classroom), sorted: the first rebuild of the sessions after a data tab
// is left may place another of a line's equal units on the same hour.
std::string ComoLoLee(const std::string& d) {
  std::string r = SinNotasDeConexion(d);
  ImagenComprobada im;
  if (!ComprobarImagenArchivoDatos(r, im)) return r;
  const int32_t profes = im.enteros[4];
  for (int32_t k = 0; k < profes; ++k) {
    char* dep = &r[im.profes + static_cast<std::size_t>(k) * sizeof(TEntidad) + offsetof(TEntidad, Depart)];
    if (dep[0] == '\0') dep[0] = '-';
  }
  if (im.sesiones == 0 || im.notasSolucion < im.sesiones) return r;
  std::vector<std::string> lecciones;
  for (std::size_t o = im.sesiones; o + sizeof(TSesion) <= im.notasSolucion; o += sizeof(TSesion)) {
    TSesion x;
    std::memcpy(&x, &r[o], sizeof x);
    if (x.Posicion < 0) continue;
    lecciones.push_back(std::to_string(x.Linea) + "|" + std::to_string(x.Posicion) + "|" +
                        std::to_string(x.Duracion) + "|" + std::to_string(x.AulaElegida));
  }
  std::sort(lecciones.begin(), lecciones.end());
  std::string lista;
  for (const std::string& l : lecciones) lista += l + "\n";
  return r.substr(0, im.sesiones) + lista + r.substr(im.notasSolucion);
}

// The printed words of a settings file (bytes 94357 to 94440): the two
// language dialogs take them from the language file, as their Part says.
std::string SinPalabrasImpresas(std::string d) {
  if (d.size() >= 94441) std::memset(&d[94357], 0, 94441 - 94357);
  return d;
}

// The fields of a timetable file whose bytes differ, each as its block and
// its byte within the block's record: "sesiones+40" (records of 104 bytes).
std::set<std::string> CamposDistintos(const std::string& a, const std::string& b) {
  ImagenComprobada ia, ib;
  if (!ComprobarImagenArchivoDatos(a, ia) || !ComprobarImagenArchivoDatos(b, ib)) return {"unreadable"};
  struct TBloque {
    const char* nombre;
    std::size_t ImagenComprobada::*inicio;
    std::size_t registro;  // 0: a block of its own layout
  };
  const TBloque bloques[] = {
      {"nomAsig", &ImagenComprobada::nomAsig, sizeof(TNomAsig)},
      {"grupos", &ImagenComprobada::grupos, sizeof(TEntidad)},
      {"profes", &ImagenComprobada::profes, sizeof(TEntidad)},
      {"aulas", &ImagenComprobada::aulas, sizeof(TEntidad)},
      {"lineas", &ImagenComprobada::lineas, sizeof(TLineaAsig)},
      {"asigProf", &ImagenComprobada::asigProf, sizeof(TAsigProf)},
      {"depart", &ImagenComprobada::depart, sizeof(TLineaDepart)},
      {"conciertos", &ImagenComprobada::conciertos, sizeof(TConcierto)},
      {"conexiones", &ImagenComprobada::conexiones, sizeof(TConexion)},
      {"matrices", &ImagenComprobada::matrices, 0},
      {"notasDatos", &ImagenComprobada::notasDatos, 0},
      {"sesiones", &ImagenComprobada::sesiones, sizeof(TSesion)},
      {"notasSolucion", &ImagenComprobada::notasSolucion, 0},
      {"textos", &ImagenComprobada::textos, sizeof(TTextoLibre)}};
  const auto campo = [&](std::size_t o) {
    const TBloque* en = nullptr;
    for (const TBloque& x : bloques)
      if (ia.*x.inicio <= o && (!en || ia.*x.inicio >= ia.*en->inicio)) en = &x;
    if (!en) return std::string("cabecera");
    const std::size_t r = o - ia.*en->inicio;
    return std::string(en->nombre) + "+" + std::to_string(en->registro ? r % en->registro : r);
  };
  std::set<std::string> r;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (a[k] != b[k]) r.insert(campo(k));
  if (a.size() != b.size()) r.insert("size");
  return r;
}


using plat::TDBGrid;
using plat::dbase::TTable;

std::string SinBlancos(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A field the user types into, as the window binds it: a column of a grid
// (typed into a new row of it) or an edit of a form (typed over the row on
// show).
struct TCampo {
  std::string donde;  // "TabProfes DBGridAsigProf.NHORAS"
  TPestana pestana = TPestana::Ninguna;
  TDBGrid* rejilla = nullptr;
  plat::TDBLookupCombo* edicion = nullptr;
  TTable* tabla = nullptr;
  std::string campo;
};

// What is typed and what the table holds after it (Windows-1252, without
// trailing blanks); `casilla`: a box clicked, not typed.
struct TValorTecleado {
  QString teclas;
  std::string esperado;
  bool casilla = false;
};

// Fields the window lets the user type whose value is the program's, not
// the user's, after a commit: each with why. Any other typed field must
// come back as typed.
const std::map<std::string, const char*> CamposDelPrograma = {
    {"DBGridAsig.N", "the line's row number: leaving the tab numbers the rows 1, 2 ... as shown"},
    {"DBGridNomAsg.N", "the name's row number: leaving the tab numbers the rows 1, 2 ... as shown"},
    {"DBGridAsigDeProf.N", "the assignment's row number: leaving the tab numbers the rows 1, 2 ..."},
    {"DBGridConcierto.N", "the row number of a concert type, which the timetable does not keep"},
};

// The boxes of a data tab that hold no school data: each with why.
const std::map<std::string, const char*> CajasSinDatos = {
    {"CBAsigFiltro", "a filter of the lines shown"},
    {"CBGrupFiltro", "a filter of the lines shown"},
    {"CBProfFiltro", "a filter of the lines shown"},
    {"CBAulaFiltro", "a filter of the lines shown"},
    {"CBConexFiltro", "a filter of the lines shown"},
    {"wwDBLookupComboDlgNomAsg1", "what the preference summary counts"},
    {"wwDBLookupComboDlgGrupos1", "what the preference summary counts"},
    {"wwDBLookupComboDlgProfes1", "what the preference summary counts"},
    {"wwDBLookupComboDlgAulas1", "what the preference summary counts"},
    {"SGResPref", "the preference summary, shown, not typed"},
    {"MemoComent", "the data comments: typed in ThePreferencesAndTheCommentsTypedComeBackAfterASave"},
};

// The visible boxes of `pagina` a user types or picks into, by name.
std::set<std::string> CajasDe(QWidget* pagina) {
  std::set<std::string> r;
  for (QWidget* w : pagina->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QWidget* padre = w->parentWidget();
    const bool dentro = padre && (qobject_cast<QComboBox*>(padre) || qobject_cast<QAbstractSpinBox*>(padre) ||
                                  qobject_cast<QAbstractItemView*>(padre) ||
                                  qobject_cast<QAbstractItemView*>(padre->parentWidget()));
    const bool caja = (qobject_cast<QLineEdit*>(w) && !dentro) || qobject_cast<QComboBox*>(w) ||
                      qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                      qobject_cast<QPlainTextEdit*>(w) || qobject_cast<TDBGrid*>(w) ||
                      qobject_cast<QTableWidget*>(w);
    if (!caja) continue;
    if (auto* g = qobject_cast<TDBGrid*>(w); g && (!g->Modelo() || g->Modelo()->SoloLectura())) continue;
    r.insert(w->objectName().toStdString());
  }
  return r;
}

// A value the field takes that differs from what the row holds: from the
// field's own list when it has one, else by what the field means.
std::optional<TValorTecleado> ValorPara(const TCampo& c, const std::string& actual, int n) {
  TTable& t = *c.tabla;
  const plat::dbase::TField* f = t.FindField(c.campo);
  if (!f) return std::nullopt;
  const plat::TEditorCelda* e = c.rejilla ? c.rejilla->EditorCampo(c.campo) : nullptr;
  using T = plat::TEditorCelda::Tipo;
  if (e && e->tipo == T::Casilla) {
    const bool marcado = actual == e->marcado;
    return TValorTecleado{{}, marcado ? e->vacio : e->marcado, true};
  }
  const auto texto = [](const std::string& w) {
    return TValorTecleado{QString::fromStdString(plat::Win1252AUtf8(w)), w, false};
  };
  if (e && e->tipo == T::Lista) {
    for (auto i = e->elementos.rbegin(); i != e->elementos.rend(); ++i)
      if (SinBlancos(*i) != actual && !SinBlancos(*i).empty()) return texto(SinBlancos(*i));
    return std::nullopt;
  }
  plat::TDBLookupCombo* busca = e && e->tipo == T::Busqueda ? e->busqueda : c.edicion;
  if (busca && busca->ListaTabla() && !busca->campoClave.empty()) {
    TTable& l = *busca->ListaTabla();
    const bool abierta = l.Active();
    if (!abierta) l.Open();
    std::string elegido;
    for (l.Last(); !l.Bof() && elegido.empty(); l.Prior()) {
      const std::string v = SinBlancos(l.FieldByName(busca->campoClave).AsString());
      if (!v.empty() && v != actual && v != "*" && v != "-" && v != ".") elegido = v;
      if (l.RecNo() <= 1) break;
    }
    if (!abierta) l.Close();
    if (!elegido.empty()) return texto(elegido);
  }
  if (e && e->tipo == T::Giro) {
    for (double v = e->maximo; v >= e->minimo; v -= e->incremento)
      if (std::to_string(static_cast<long>(v)) != actual) return texto(std::to_string(static_cast<long>(v)));
    return std::nullopt;
  }
  // By what the field means.
  static const std::map<std::string, std::string> porNombre = {
      {"NHORAS", "3"}, {"SESI", "21"}, {"SESICON", "21"}, {"NALUM", "27"}, {"MAXALUM", "28"}, {"EDIFICIO", "B"},
      {"MINHDIA", "1"}, {"MAXHDIA", "5"}, {"NGRUPOS", "2"}, {"EMAIL", "zoe.nunez@instituto.es"},
      {"TURNO", "T"}, {"GRUPO", "Z"}, {"CURSO", "4"}, {"NIVEL", "BAC"}};
  std::string campo = c.campo;
  for (char& ch : campo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (auto i = porNombre.find(campo); i != porNombre.end() && i->second != actual) return texto(i->second);
  const int ancho = f->Size();
  const std::string mascara = f->EditMask();
  const bool numero = f->TipoDbase() == 'N' || f->TipoDbase() == 'F' ||
                      (!mascara.empty() && mascara[0] == '#');
  // A connection number is kept as three digits.
  if (campo == "NCON" || campo == "NCONFLEX") {
    const std::string v = actual == "094" ? "95" : "94";
    return TValorTecleado{QString::fromStdString(v), "0" + v, false};
  }
  if (numero) {
    const std::string v = std::to_string(90 + n % 9);
    return texto(v == actual ? "89" : v);
  }
  // Letters of the 8-bit set beyond ASCII, and a tag of its own.
  std::string v = plat::Utf8AWin1252("Zé") + std::to_string(n);
  if (campo == "ABREV" || campo == "ABREV8") v = "Z" + std::to_string(n);
  if (campo == "NOMBRE" || campo == "DESCRIP" || campo == "DESCCONC" || campo == "DEPART")
    v = plat::Utf8AWin1252("Zoé Núñez ") + std::to_string(n);
  if (static_cast<int>(v.size()) > ancho) v = v.substr(v.size() - static_cast<std::size_t>(ancho));
  return texto(v);
}

class Campos : public TRecorridoEjemplo {
 protected:
  Campos() : TRecorridoEjemplo("test_campos_recorrido") {}

  // The timetable file opened again, as Abrir horario opens it.
  void Reabrir() {
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  void Salvar() { ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos")); }
  // The general parameters opened from the Datos menu, `antes` done in
  // them, left with OK.
  void ParametrosGenerales(const std::function<void()>& antes = {}) {
    bool visto = false;
    espera::CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      visto = true;
      if (antes) antes();
      QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
    }, "the general parameters");
    ASSERT_NO_FATAL_FAILURE(Menu("MParametrosGenerales"));
    ASSERT_TRUE(visto);
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  std::string Notas() const { return std::string(plat::TextoCampo(NotasDatos, 1200)); }

  // A value the user typed, and where it must be found after a save.
  struct TEsperado {
    std::string donde;
    TTable* tabla;
    int32_t id;
    std::string campo;
    std::string valor;
  };

  // Datos › Parámetros generales: every option box ticked with a click but
  // the lock on names, OK.
  void TodasLasOpciones() {
    ASSERT_NO_FATAL_FAILURE(ParametrosGenerales([] {
      for (QCheckBox* b : FormParaGen->findChildren<QCheckBox*>()) {
        if (b == FormParaGen->CBNoNuevosNomasgProfGrupAula || b->isChecked() || !b->isEnabled()) continue;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
      }
    }));
  }

  // The entity tab `p` on a row of its own (not the undetermined "*").
  void FilaPropia(TPestana p, plat::TDBNavigator* nav, TTable& t) {
    ClicPestana(p);
    QTest::mouseClick(nav->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 0; i < 5 && SinBlancos(t.FieldByName("ABREV").AsString()) == "*"; ++i) {
      QTest::mouseClick(nav->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
      QApplication::processEvents();
    }
    ASSERT_NE(SinBlancos(t.FieldByName("ABREV").AsString()), "*");
  }

  // Types `v` into the form's edit `e` over what it holds, then Tab.
  static void TeclearEdicion(plat::TDBLookupCombo* e, const TValorTecleado& v) {
    QTest::mouseClick(e, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
    Teclea(e, v.teclas);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  }

  // Every bound edit of the tab's form typed over the row on show.
  void TeclearFormulario(TPestana p, std::vector<TEsperado>& esperados, std::vector<std::string>& cubiertos,
                         int& n) {
    QWidget* pagina = marco_->PageControl->widget(static_cast<int>(p));
    for (plat::TDBLookupCombo* e : pagina->findChildren<plat::TDBLookupCombo*>()) {
      if (!e->TablaCampo() || !e->isVisible()) continue;
      TTable& t = *e->TablaCampo();
      const std::string donde = NombrePestana(p) + std::string(" ") + e->objectName().toStdString() + "." + e->Campo();
      SCOPED_TRACE(donde);
      EXPECT_TRUE(e->isEnabled() && !e->isReadOnly()) << "not typeable";
      if (!e->isEnabled() || e->isReadOnly()) continue;
      const int32_t id = IdDeFila(t);
      TCampo c{donde, p, nullptr, e, &t, e->Campo()};
      const auto v = ValorPara(c, SinBlancos(t.FieldByName(e->Campo()).AsString()), ++n);
      ASSERT_TRUE(v) << "no value to type";
      TeclearEdicion(e, *v);
      EXPECT_EQ(SinBlancos(t.FieldByName(e->Campo()).AsString()), v->esperado) << "typed, not taken";
      EXPECT_EQ(IdDeFila(t), id) << "the form left its row";
      esperados.push_back({donde, &t, id, e->Campo(), v->esperado});
      cubiertos.push_back(donde);
    }
  }

  // A new row of `g`, every column the user can type in it typed.
  void TeclearFilaNueva(TPestana p, TDBGrid* g, std::vector<TEsperado>& esperados,
                        std::vector<std::string>& cubiertos, int& n) {
    TTable& t = *g->Tabla();
    const std::string rejilla = NombrePestana(p) + std::string(" ") + g->objectName().toStdString();
    SCOPED_TRACE(rejilla);
    if (g->Modelo()->rowCount() > 0) {
      const int c = g->Modelo()->Columnas().empty() ? 0 : static_cast<int>(g->Modelo()->Columnas().size()) - 1;
      ClicCelda(g, 0, g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo);
      Tecla(Qt::Key_Insert);
    } else {
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
      QApplication::processEvents();
      if (t.State() != plat::dbase::TDataSetState::dsInsert) Tecla(Qt::Key_Insert);
    }
    ASSERT_EQ(t.State(), plat::dbase::TDataSetState::dsInsert) << "no new row";
    const int32_t id = IdDeFila(t);
    ASSERT_GE(id, 0);
    // The new row wherever the grid shows it now.
    const auto fila = [&] {
      for (int r = 0; r < g->Modelo()->rowCount(); ++r)
        if (SinBlancos(g->Modelo()->Texto(r, "ID")) == std::to_string(id)) return r;
      return -1;
    };
    const auto& columnas = g->Modelo()->Columnas();
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
      if (g->isColumnHidden(c)) continue;
      const std::string campo = columnas[static_cast<std::size_t>(c)].campo;
      if (!(g->Modelo()->flags(g->Modelo()->index(fila(), c)) & Qt::ItemIsEditable)) continue;
      const std::string donde = rejilla + "." + campo;
      SCOPED_TRACE(donde);
      if (CamposDelPrograma.count(g->objectName().toStdString() + "." + campo)) {
        cubiertos.push_back(donde + " (the program's)");
        continue;
      }
      TCampo cp{donde, p, g, nullptr, &t, campo};
      const auto v = ValorPara(cp, SinBlancos(g->Modelo()->Texto(fila(), campo)), ++n);
      ASSERT_TRUE(v) << "no value to type";
      ClicCelda(g, fila(), campo);
      if (v->casilla) {
        if (SinBlancos(g->Modelo()->Texto(fila(), campo)) != v->esperado) Tecla(Qt::Key_Space);
      } else {
        ASSERT_NO_FATAL_FAILURE(Teclear(v->teclas.toStdString()));
        Tecla(Qt::Key_Tab);
      }
      // Shown as typed in the row, or as stored once the row left the view
      // (a line given another teacher leaves that teacher's tab).
      const std::string visto = fila() >= 0 ? SinBlancos(g->Modelo()->Texto(fila(), campo))
                                            : ValorGuardado(&t, id, campo).value_or("<no row>");
      EXPECT_TRUE(visto == v->esperado || visto == plat::Utf8AWin1252(v->teclas.toStdString()))
          << "typed, not taken: " << visto << " for " << v->esperado;
      esperados.push_back({donde, &t, id, campo, v->esperado});
      cubiertos.push_back(donde);
      if (fila() < 0) break;
    }
    // Up to the row before: the new one is stored.
    if (fila() >= 0 && g->Modelo()->rowCount() > 1) Tecla(Qt::Key_Up);
    EXPECT_TRUE(ValorGuardado(&t, id, "ID")) << "the new row was not stored";
  }

  // A box of the form or of the matrix's panel: `v` typed over what it
  // holds (a list: the item chosen with the keys), then Tab.
  static void TeclearCaja(QWidget* w, const TValorTecleado& v) {
    Reactivar();
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) {
      // Reached with Tab, as a click would drop its list.
      w->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      const int i = c->findText(v.teclas);
      while (c->currentIndex() < i) Tecla(Qt::Key_Down);
      while (c->currentIndex() > i) Tecla(Qt::Key_Up);
    } else {
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
      QApplication::processEvents();
      Tecla(Qt::Key_End);
      Tecla(Qt::Key_Home, Qt::ShiftModifier);
      Teclea(QApplication::focusWidget(), v.teclas);
    }
    Tecla(Qt::Key_Tab);
  }

  // The text of field `campo` of the row of id `id` in the file of `t`, as
  // stored there (read on a table object of its own); nothing when no row
  // has it.
  static std::optional<std::string> ValorGuardado(const TTable* t, int32_t id, const std::string& campo) {
    TTable lector;
    lector.DatabaseName = t->DatabaseName;
    lector.TableName = t->TableName;
    lector.Open();
    for (lector.First(); !lector.Eof(); lector.Next())
      if (IdDeFila(lector) == id) return SinBlancos(lector.FieldByName(campo).AsString());
    return std::nullopt;
  }
};

// The solved sample school.
class CamposResuelto : public Campos {
 protected:
  CamposResuelto() { resuelto_ = true; }
};

}  // namespace

// Comments typed, saved and opened again are shown as the file holds them;
// looking at them, leaving the tab, saving or reloading for a run changes
// nothing.
TEST_F(Campos, TheDataCommentsShownAreTheFilesAndLookingChangesNothing) {
  ClicPestana(TPestana::Coment);
  marco_->MemoComent->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(marco_->MemoComent, Qt::Key_End, Qt::ControlModifier);
  Teclea(marco_->MemoComent, QStringLiteral("Reunión de tutores\nlos martes"));
  ClicPestana(TPestana::Profes);
  ASSERT_NO_FATAL_FAILURE(Salvar());
  const std::string escrito = Leer(archivo_);
  const std::string nota = Notas();
  ASSERT_NE(nota.find(plat::Utf8AWin1252("Reunión de tutores\nlos martes")), std::string::npos);

  const struct {
    const char* nombre;
    std::function<void()> mirar;
  } caminos[] = {
      {"the tab clicked and left", [&] {
         ClicPestana(TPestana::Coment);
         EXPECT_EQ(plat::Utf8AWin1252(marco_->MemoComent->toPlainText().toStdString()), nota);
         ClicPestana(TPestana::NomAsg);
       }},
      {"the tab clicked, then Salvar horario there", [&] {
         ClicPestana(TPestana::Coment);
         EXPECT_EQ(plat::Utf8AWin1252(marco_->MemoComent->toPlainText().toStdString()), nota);
       }},
      {"never shown, the data reloaded as a run reloads them", [&] { MarcoDatos->TablasAMemoria(); }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(plat::EscribirArchivo(archivo_, escrito));
    ASSERT_NO_FATAL_FAILURE(Reabrir());
    EXPECT_EQ(Notas(), nota);
    c.mirar();
    EXPECT_EQ(Notas(), nota);
    EXPECT_FALSE(HorarioModificado()) << "looking is no change";
    ASSERT_NO_FATAL_FAILURE(Salvar());
    EXPECT_EQ(Diferencia(Leer(archivo_), escrito), "");
  }
}

// The general parameters left with OK and nothing changed leave the
// department plan as it was: its departments, their teachers and lines.
TEST_F(Campos, TheGeneralParametersAcceptedUnchangedKeepTheDepartmentPlan) {
  ClicPestana(TPestana::Depart);
  const int departamentos = FilasTabla(DataMod->TablaDepart);
  ASSERT_GT(departamentos, 1);
  auto* profes = marco_->findChild<QLabel*>(QStringLiteral("LNumProfDepart2"));
  ASSERT_NE(profes, nullptr);
  const QString antes = profes->text();
  ClicPestana(TPestana::NomAsg);
  ASSERT_NO_FATAL_FAILURE(ParametrosGenerales());
  ClicPestana(TPestana::Depart);
  EXPECT_EQ(FilasTabla(DataMod->TablaDepart), departamentos);
  profes = marco_->findChild<QLabel*>(QStringLiteral("LNumProfDepart2"));
  ASSERT_NE(profes, nullptr);
  EXPECT_EQ(profes->text(), antes);
  EXPECT_TRUE(marco_->wwDBNavigator4->Boton(plat::TBotonNavegador::nbNext)->isEnabled());
  // A line typed now belongs to the department shown, and stays there.
  auto* depart = marco_->findChild<QLabel*>(QStringLiteral("LDepartDepart2"));
  ASSERT_NE(depart, nullptr);
  const std::string mostrado = plat::Utf8AWin1252(depart->text().toStdString());
  ASSERT_NE(mostrado, "-");
  TDBGrid* g = marco_->DBGridAsigDepart;
  if (g->Modelo()->rowCount() > 0) {
    ClicCelda(g, 0, "ASIG");
    Tecla(Qt::Key_Insert);
  } else {
    Reactivar();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QApplication::processEvents();
    if (DataMod->TablaAsigDepart.State() != plat::dbase::TDataSetState::dsInsert) Tecla(Qt::Key_Insert);
  }
  ASSERT_EQ(DataMod->TablaAsigDepart.State(), plat::dbase::TDataSetState::dsInsert);
  const int32_t id = IdDeFila(DataMod->TablaAsigDepart);
  ClicCelda(g, g->Modelo()->FilaActual(), "ASIG");
  ASSERT_NO_FATAL_FAILURE(Teclear("MAT"));
  Tecla(Qt::Key_Tab);
  ClicPestana(TPestana::NomAsg);
  ASSERT_GE(id, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(LineasDepart[id].Depart)), mostrado);
  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_NO_FATAL_FAILURE(Reabrir());
  EXPECT_EQ(std::string(plat::TextoCampo(LineasDepart[id].Depart)), mostrado);
}

// A teacher, group or classroom added with the navigator's "+" has his
// preference grid at once.
TEST_F(Campos, AnEntityAddedWithPlusHasItsPreferenceGridAtOnce) {
  for (const TEntidadConLineas& e : EntidadesConLineas()) {
    SCOPED_TRACE(e.nombre);
    ClicPestana(e.pestana);
    QToolButton* mas = e.navegador->Boton(plat::TBotonNavegador::nbInsert);
    ASSERT_NE(mas, nullptr);
    ASSERT_TRUE(mas->isEnabled());
    QTest::mouseClick(mas, Qt::LeftButton);
    QApplication::processEvents();
    TFormPref* f = VentanaPref();
    ASSERT_NE(f, nullptr);
    const int area = e.pestana == TPestana::Profes ? AreaProf
                     : e.pestana == TPestana::Grupos ? AreaGrup : AreaAula;
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Paneles()[area]->isVisible());
    EXPECT_TRUE(f->Rejillas()[area]->isVisible());
    const TEntidad* arr = area == AreaProf ? Profes : area == AreaGrup ? Grupos : Aulas;
    const int32_t id = IdDeFila(*e.entidad);
    ASSERT_GE(id, 0);
    EXPECT_EQ(f->Editor.Abrev(area), plat::TextoCampo(arr[id].Abrev));
  }
}

// Every field of every tab of the data frame, as the widgets bind them,
// typed through the window with the keys a user presses (into a new row of
// every grid, over the row on show of every form), saved with Salvar
// horario and opened again: every value is back as typed.
TEST_F(CamposResuelto, EveryFieldTypedInTheDataFrameComesBackAfterASave) {
  ASSERT_NO_FATAL_FAILURE(TodasLasOpciones());
  std::vector<TEsperado> esperados;
  std::vector<std::string> cubiertos;
  int n = 0;
  QTabBar* barra = marco_->PageControl->tabBar();
  const struct {
    TPestana p;
    plat::TDBNavigator* nav;
    TTable* t;
  } formularios[] = {{TPestana::Profes, marco_->wwDBNavigator1, &DataMod->TablaProf},
                     {TPestana::Grupos, marco_->wwDBNavigator2, &DataMod->TablaGrup},
                     {TPestana::Aulas, marco_->wwDBNavigator3, &DataMod->TablaAula}};
  // The concert types first: the lines name them.
  std::vector<int> orden = {static_cast<int>(TPestana::Concierto)};
  for (int i = 0; i < barra->count(); ++i)
    if (i != static_cast<int>(TPestana::Concierto)) orden.push_back(i);
  for (const int i : orden) {
    const TPestana p = static_cast<TPestana>(i);
    EXPECT_TRUE(barra->isTabVisible(i)) << NombrePestana(p) << " hidden with every option on";
    // The matrix's panel is typed below, for a cell's line.
    if (!barra->isTabVisible(i) || p == TPestana::PGA) continue;
    SCOPED_TRACE(NombrePestana(p));
    // Lines with errors bring their tab forward when a tab is left: the
    // user clicks the tab again.
    for (int k = 0; k < 3 && marco_->PageControl->currentIndex() != i; ++k) ClicPestana(p);
    ASSERT_EQ(marco_->PageControl->currentIndex(), i);
    for (const auto& f : formularios)
      if (f.p == p) {
        ASSERT_NO_FATAL_FAILURE(FilaPropia(p, f.nav, *f.t));
        ASSERT_NO_FATAL_FAILURE(TeclearFormulario(p, esperados, cubiertos, n));
      }
    QWidget* pagina = marco_->PageControl->widget(i);
    const std::set<std::string> cajas = CajasDe(pagina);
    for (TDBGrid* g : pagina->findChildren<TDBGrid*>()) {
      if (!g->isVisible() || !g->Tabla() || g->Modelo()->SoloLectura()) continue;
      ASSERT_NO_FATAL_FAILURE(TeclearFilaNueva(p, g, esperados, cubiertos, n));
    }
    // Every box of the tab is typed here or holds no data.
    for (const std::string& c : cajas) {
      bool tecleada = CajasSinDatos.count(c) > 0;
      for (const std::string& x : cubiertos) tecleada = tecleada || x.find(" " + c + ".") != std::string::npos;
      EXPECT_TRUE(tecleada || c == "wwDBComboBandah") << c << " is not typed";
    }
  }
  // The group's time framework, a list beside the group's form.
  {
    ClicPestana(TPestana::Grupos);
    QComboBox* marco = marco_->wwDBComboBandah;
    ASSERT_TRUE(marco->isVisible() && marco->isEnabled());
    TTable& t = DataMod->TablaGrup;
    const int32_t id = IdDeFila(t);
    const std::string v = SinBlancos(t.FieldByName("BANDAH").AsString()) == "1" ? "0" : "1";
    ASSERT_NO_FATAL_FAILURE(TeclearCaja(marco, {QString::fromStdString(v), v, false}));
    EXPECT_EQ(SinBlancos(t.FieldByName("BANDAH").AsString()), v) << "typed, not taken";
    esperados.push_back({"TabGrupos wwDBComboBandah.BANDAH", &t, id, "BANDAH", v});
    cubiertos.push_back(esperados.back().donde);
  }
  // The matrix's panel: every box typed for the line of a cell that holds
  // one; each box stands for a field of the line.
  {
    static const std::map<std::string, std::string> panel = {
        {"EdNAlum", "NALUM"},    {"EdEdificio", "EDIFICIO"}, {"EdNHoras", "NHORAS"},
        {"EdSesion", "SESI"},    {"EdNCon", "NCON"},         {"EdNConFlex", "NCONFLEX"},
        {"EdSesicon", "SESICON"}, {"wwDBComboTipoHora2", "TIPO"}, {"wwDBComboBoxNivelCon2", "NIVELCON"},
        {"wwDBLookupComboDlgAsig2", "ASIG"}, {"wwDBLookupComboDlgAulas2", "AULA0"},
        {"wwDBLookupComboDlgNomActiv2", "ACTIV"}, {"wwDBLookupComboDlgProf2", "PROF"},
        {"wwDBLookupComboDlgGrup2", "GRUP"}};
    ClicPestana(TPestana::PGA);
    plat::TTablaCeldas* cuadro = marco_->OvcTablePGA;
    int f = 0, c = 0;
    for (int x = 1; x < cuadro->Filas() && !f; ++x)
      for (int y = 1; y < cuadro->Columnas() && !f; ++y)
        if (marco_->AsigDeCelda(x, y) != NINGUNO && marco_->CuadroPGA.LineasDeCelda(x, y) == 1) {
          f = x;
          c = y;
        }
    ASSERT_GT(f, 0) << "no cell holds a line";
    cuadro->SetLeftCol(c);
    cuadro->SetTopRow(f);
    const plat::TRect r = cuadro->CellRect(c, f);
    QTest::mouseClick(cuadro->viewport(), Qt::LeftButton, {}, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    QApplication::processEvents();
    const int32_t linea = marco_->AsigDeCelda(f, c);
    ASSERT_NE(linea, NINGUNO);
    const int32_t id = LineasAsig[linea].Id;
    for (QWidget* w : marco_->Panel5->findChildren<QWidget*>()) {
      const bool caja = qobject_cast<QComboBox*>(w) ||
                        (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
      if (!caja || !w->isVisible()) continue;
      const std::string nombre = w->objectName().toStdString();
      const std::string donde = "TabPGA " + nombre;
      SCOPED_TRACE(donde);
      const auto i = panel.find(nombre);
      ASSERT_NE(i, panel.end()) << "a box of the matrix's panel that stands for no field";
      if (!w->isEnabled()) {
        cubiertos.push_back(donde + " (the cell's row or column: not typed)");
        continue;
      }
      TCampo cp{donde, TPestana::PGA, nullptr, qobject_cast<plat::TDBLookupCombo*>(w), &DataMod->TablaAsig,
                i->second};
      std::optional<TValorTecleado> v;
      if (auto* lista = qobject_cast<QComboBox*>(w))
        for (int k = lista->count() - 1; k >= 0 && !v; --k)
          if (!lista->itemText(k).trimmed().isEmpty() && lista->itemText(k) != lista->currentText())
            v = TValorTecleado{lista->itemText(k), lista->itemText(k).toStdString(), false};
      if (!v) v = ValorPara(cp, plat::TextoCampo(LineasAsig[linea].Asig).data() == std::string() ? "" : "", ++n);
      ASSERT_TRUE(v) << "no value to type";
      ASSERT_NO_FATAL_FAILURE(TeclearCaja(w, *v));
      esperados.push_back({donde + "." + i->second, &DataMod->TablaAsig, id, i->second, v->esperado});
      cubiertos.push_back(donde + "." + i->second);
    }
    // Leaving the tab writes the matrix's lines into their table.
    ClicPestana(TPestana::Asig);
  }
  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_NO_FATAL_FAILURE(Reabrir());
  std::map<std::string, int> porTabla;
  for (const TEsperado& e : esperados) {
    const auto v = ValorGuardado(e.tabla, e.id, e.campo);
    EXPECT_EQ(v.value_or("<no row>"), e.valor) << e.donde;
    ++porTabla[e.tabla == &DataMod->TablaAsigEstruct ? DataMod->TablaAsig.TableName : e.tabla->TableName];
  }
  std::printf("%zu fields typed and read back:", esperados.size());
  for (const auto& [t, k] : porTabla) std::printf(" %s %d,", t.c_str(), k);
  std::printf("\n");
  for (const std::string& c : cubiertos) std::printf("  %s\n", c.c_str());
}

// The preference texts and marks of a line, its teacher, group and
// classroom, typed in the preferences window beside the lines, the data
// comments, the solution's comments (the whole solution's and a teacher's):
// saved and opened again, each shows what was typed.
TEST_F(CamposResuelto, ThePreferencesAndTheCommentsTypedComeBackAfterASave) {
  // The window beside a line: each area's text typed, left, and a mark.
  const auto linea = [&](int32_t id) {
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    for (int r = 0; r < g->Modelo()->rowCount(); ++r)
      if (SinBlancos(g->Modelo()->Texto(r, "ID")) == std::to_string(id)) ClicCelda(g, r, "ASIG");
    TFormPref* f = VentanaPref();
    EXPECT_NE(f, nullptr);
    return f;
  };
  // The texts are typed with the preference macros in use.
  ASSERT_NO_FATAL_FAILURE(TodasLasOpciones());
  ClicPestana(TPestana::Asig);
  ClicCelda(marco_->DBGridAsig, 0, "ASIG");
  const int32_t id = IdDeFila(DataMod->TablaAsig);
  TFormPref* f = linea(id);
  ASSERT_NE(f, nullptr);
  const char* textos[NumAreasPref] = {"Mp(3,4)", "Lp(1,2)", "Xp(5,6)", "Vp(2,3)"};
  std::vector<std::string> vistos(NumAreasPref), marcas(NumAreasPref);
  for (int a = 0; a < NumAreasPref; ++a) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(f->Paneles()[a]->isVisible());
    QPlainTextEdit* e = f->Campos()[a];
    plat::TRejillaMarcas* r = f->Rejillas()[a];
    Reactivar();
    ASSERT_TRUE(e->isVisible());
    f->ScrollBox1->ensureWidgetVisible(e);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), e);
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    Teclea(e, QString::fromLatin1(textos[a]));
    QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(5, 0).center());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), r);
    // Undesired, not prohibited: no lesson of the timetable has to go.
    const char marca = r->OnTextoCelda(5, 0).toStdString() == "p" ? '.' : 'p';
    ASSERT_NO_FATAL_FAILURE(Teclear(std::string(1, marca)));
    vistos[static_cast<std::size_t>(a)] = e->toPlainText().toStdString();
    marcas[static_cast<std::size_t>(a)] = r->OnTextoCelda(5, 0).toStdString();
    EXPECT_EQ(marcas[static_cast<std::size_t>(a)], std::string(1, marca));
    EXPECT_FALSE(vistos[static_cast<std::size_t>(a)].empty());
  }
  // The data comments.
  ClicPestana(TPestana::Coment);
  Reactivar();
  QTest::mouseClick(marco_->MemoComent->viewport(), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(Teclear("Claustro el jueves."));
  Tecla(Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(Teclear("Guardias: ver tablón"));
  const QString notas = marco_->MemoComent->toPlainText();
  // The solution's comments on a teacher's timetable.
  auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc, nullptr);
  ClicTab(soluc->PageControl, soluc->TabProfe);
  ClicTab(soluc->PageControl, soluc->TabComent);
  const int32_t profe = soluc->Vista.EntidadActual;
  for (QPlainTextEdit* m : {soluc->MemoComent, soluc->MemoComentIndiv}) {
    Reactivar();
    QTest::mouseClick(m->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), m);
    Tecla(Qt::Key_End, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(Teclear(m == soluc->MemoComent ? "Revisar guardias de recreo" : "Tutor de 1ºA"));
  }
  const QString solucion = soluc->MemoComent->toPlainText(), individual = soluc->MemoComentIndiv->toPlainText();
  ClicTab(soluc->PageControl, soluc->TabProfe);

  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_NO_FATAL_FAILURE(Reabrir());

  f = linea(id);
  ASSERT_NE(f, nullptr);
  for (int a = 0; a < NumAreasPref; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(f->Campos()[a]->toPlainText().toStdString(), vistos[static_cast<std::size_t>(a)]);
    EXPECT_EQ(f->Rejillas()[a]->OnTextoCelda(5, 0).toStdString(), marcas[static_cast<std::size_t>(a)]);
  }
  ClicPestana(TPestana::Coment);
  EXPECT_EQ(marco_->MemoComent->toPlainText(), notas);
  soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc, nullptr);
  ClicTab(soluc->PageControl, soluc->TabProfe);
  soluc->Vista.EntidadActual = profe;
  ClicTab(soluc->PageControl, soluc->TabComent);
  EXPECT_EQ(soluc->MemoComent->toPlainText(), solucion);
  EXPECT_EQ(soluc->MemoComentIndiv->toPlainText(), individual);
}


namespace {

// A school opened, only looked at and saved.
struct TEscuelaMirada {
  const char* nombre;
  bool generada;  // the bench's school of crossing sub-groups, placed; else the solved sample
  bool textos;    // comments and e-mail texts as a memo cannot show them stored
};

// What a menu item does, for a walk that only looks: a window it opens is
// left with its OK, or its only way out; an item that changes the timetable
// by its nature (or opens another, or writes elsewhere) is not a look.
const std::map<std::string, const char*> ItemsQueNoMiran = {
    {"MNuevosDatos", "a new timetable replaces this one"},
    {"MAbrirDatos", "another timetable replaces this one"},
    {"MAbrirhorariodesdelanube", "another timetable replaces this one"},
    {"MHist1", "another timetable replaces this one"},
    {"MHist2", "another timetable replaces this one"},
    {"MHist3", "another timetable replaces this one"},
    {"MHist4", "another timetable replaces this one"},
    {"MHist5", "another timetable replaces this one"},
    {"MSalvarDatos", "the save that ends the walk"},
    {"MSalvarDatosComo", "a save to another file"},
    {"MSalvarhorarioenlanube", "a save to the cloud store"},
    {"MAsistenteEntrarDatos2", "the wizard types data in"},
    {"MAsistenteCombinarHorarios2", "the merge replaces this timetable"},
    {"MNuevaSol", "throws the solution away"},
    {"MSalvarestadoactual", "writes a saved state beside the file"},
    {"MRecuperarEstadosAnteriores", "its only OK brings a saved state back"},
    {"MImportarDatos", "the import replaces this timetable"},
    {"MSalir1", "ends the program"},
    {"MCortar", "a line command"},
    {"MCopiar", "a line command"},
    {"MPegar", "a line command"},
    {"MBorrar", "a line command"},
    {"MInsertar", "a line command"},
    {"MSuprimirLinea", "a line command"},
    {"MRecuperarLinea", "a line command"},
    {"MDuplicarLinea", "a line command"},
    {"MReplicarLineaProfes", "a line command"},
    {"MReplicarLineaGrupos", "a line command"},
    {"MEnviaraDepart", "a line command"},
    {"MFiltro", "its OK filters the lines shown"},
    {"MBuscar", "find and replace: its buttons replace"},
    {"MAsistenteGenerar", "the wizard generates"},
    {"MPonerNoColocadas", "a generator run"},
    {"MPonerEditada", "a generator run"},
    {"MPonerActual", "a generator run"},
    {"MPonerAsigMarcadas", "a generator run"},
    {"MMoverNoCondic", "a generator run"},
    {"MMoverMarcadas", "a generator run"},
    {"MMoverEditada", "a generator run"},
    {"MMoverActual", "a generator run"},
    {"MReorganizarSistema", "rebuilds the solution"},
    {"MReorganizarAutomat", "switches an option"},
    {"MExportar", "writes the export folder"},
    {"MExportaraVigilarmento", "sends to the attendance product"},
};

// The items the walk opens, in this order; MPonerTodas only opens the
// generation window, left with Salir.
const std::vector<std::string>& ItemsQueMiran() {
  static const std::vector<std::string> v = {
      "MMarcoDatos",  "MParametrosGenerales", "MPonerTodas", "MMarcoSoluciones", "MHorarioAsignat",
      "MEnviarEmail", "MFuente", "MCopiaSeguridad", "MCambioIdioma", "MCambioTextosImpHorarios",
      "MConfigurarPlantillas", "MContenidos", "MComoUsar", "MAcercaDe"};
  return v;
}

class Mirado : public TRecorridoEjemplo, public ::testing::WithParamInterface<TEscuelaMirada> {
 protected:
  Mirado() : TRecorridoEjemplo("test_campos_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    motor_ = &plat::InstalarInformesQt();
    const TEscuelaMirada& e = GetParam();
    archivo_ = datos_.ruta() / (std::string(e.nombre) + ".DAT");
    if (e.generada) {
      const std::string orden = std::string(MORBELAN_BENCH) + " generar --school cruzado30-4 --seed 1 --out '" +
                                archivo_.string() + "' >/dev/null";
      ASSERT_EQ(std::system(orden.c_str()), 0);
    } else {
      const fs::path ejemplo = fs::path(MORBELAN_EJEMPLO).parent_path();
      fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", archivo_);
      fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", fs::path(archivo_).replace_extension(".CFG"));
    }
    if (e.textos) {
      ASSERT_NO_FATAL_FAILURE(TextosDificiles());
    }
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  void TearDown() override {
    AlMostrarSelecImprimir = nullptr;
    AlMostrarConfCelda = nullptr;
    AlMostrarConfImp = nullptr;
    if (motor_) motor_->AlAbrirVista = nullptr;
    plat::informe::InstalarMotorInformes(nullptr);
    TRecorridoEjemplo::TearDown();
  }

  // Comments as another program may have stored them (CR LF, a last line
  // break, more than a memo takes), and e-mail texts with CR LF: written
  // into the file (the e-mail's into the settings in memory) before it is
  // opened.
  void TextosDificiles() {
    ASSERT_TRUE(CargarArchivoDatos(archivo_));
    const auto poner = [](char* campo, std::size_t tam, const std::string& t) {
      std::memset(campo, 0, tam);
      std::memcpy(campo, t.data(), std::min(t.size(), tam - 1));
    };
    poner(NotasDatos, 1200, "Primera l\xEDnea\r\nSegunda\r\n" + std::string(1190, 'x'));
    poner(NotasSolucion, 1200, "Soluci\xF3n revisada\r\n");
    poner(BufferComentario, TamComentario, "Tutor\r\n");
    ASSERT_TRUE(GuardarComentario(Profes, 1));
    ASSERT_TRUE(EscribirArchivoDatos(archivo_));
    poner(DatosCorreo->Textos[0], sizeof DatosCorreo->Textos[0], "Estimado profesor:\r\nSu horario.\r\n");
    poner(DatosCorreo->Textos[1], sizeof DatosCorreo->Textos[1], "Horarios del centro\r\n");
  }

  // Every window that comes up left as after only looking at it: with its
  // OK, or Salir, Cerrar, Cancelar where it has no OK, a preview with Esc.
  // The general parameters first open the structure dialog (left with
  // Cancelar, its only way out that changes nothing), the generation
  // window its weight sets. Each window's class is kept in `vistas`.
  void DejarVentanas(std::set<std::string>& vistas) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || pendiente_) return;
    // Named as the forms name themselves (not every form has a class of
    // its own for Qt).
    const std::string clase = w->objectName().isEmpty() ? w->metaObject()->className()
                                                        : w->objectName().toStdString();
    const bool primera = vistas.insert(clase).second;
    const auto boton = [w](const char* nombre) {
      auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nombre));
      return b && b->isVisible() && b->isEnabled() ? b : nullptr;
    };
    QPushButton* b = nullptr;
    if (clase == "FormParaGen" && primera) b = boton("BEstructHor");
    else if (clase == "FormGenerar" && primera) b = boton("BConfGenAv");
    else if (clase == "FormEnviarEmail") b = boton("BCancelarProfes");
    else if (clase == "FormModifEstructHorario") b = boton("BCancelar");
    for (const char* n : {"BOK", "BSalir", "BCerrar"})
      if (!b) b = boton(n);
    if (auto* caja = w->findChild<QDialogButtonBox*>(); !b && caja) b = caja->button(QDialogButtonBox::Ok);
    // At the next turn of the loop: a window the click opens runs its own
    // loop, where this one must answer it.
    pendiente_ = true;
    if (b) {
      QTimer::singleShot(0, b, [this, b] {
        pendiente_ = false;
        QTest::mouseClick(b, Qt::LeftButton);
      });
    } else if (dynamic_cast<plat::TQRPreview*>(w)) {
      QTimer::singleShot(0, w, [this, w] {
        pendiente_ = false;
        QTest::keyClick(w, Qt::Key_Escape);
      });
    } else {
      pendiente_ = false;
      ADD_FAILURE() << clase << " has no way out the walk knows";
      w->close();
    }
  }

  // The solution frame's teacher timetable with the keyboard in it.
  TMarcoSoluc* Soluc() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    if (!soluc) return nullptr;
    ClicTab(soluc->PageControl, soluc->TabProfe);
    QWidget* rejilla = soluc->Rejilla(HORARIO_PROF);
    Reactivar();
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(5, 5));
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
    return soluc;
  }

  // What a look changed of the timetable, its settings or the e-mail
  // settings since the look before: "" when nothing.
  std::string Cambiado(bool palabras = false) {
    const std::string dat = SinNotasDeConexion(ImagenArchivoDatos(true));
    std::string cfg = ConfiguracionDelUsuario(ImagenConfiguracion(CONFIG_DATOS));
    if (palabras) cfg = SinPalabrasImpresas(cfg), cfgAntes_ = SinPalabrasImpresas(cfgAntes_);
    const std::string correo(reinterpret_cast<const char*>(DatosCorreo), sizeof *DatosCorreo);
    std::string r;
    if (!datAntes_.empty() && dat != datAntes_) r += " timetable: " + Diferencia(dat, datAntes_);
    if (!cfgAntes_.empty() && cfg != cfgAntes_) r += " settings: " + Diferencia(cfg, cfgAntes_);
    if (!correoAntes_.empty() && correo != correoAntes_) r += " e-mail: " + Diferencia(correo, correoAntes_);
    datAntes_ = dat;
    cfgAntes_ = cfg;
    correoAntes_ = correo;
    return r;
  }
  // Each look that changed something, with what.
  void Paso(const std::string& que) {
    const bool idioma = que == "MCambioIdioma" || que == "MCambioTextosImpHorarios";
    // The first rebuild of the sessions after a data tab was left may
    // place another of a line's equal units on the same hour.
    if (GetParam().generada && que.rfind("the timetable tab", 0) == 0) {
      const std::string ahora = ComoLoLee(ImagenArchivoDatos(true));
      EXPECT_EQ(Diferencia(ahora, leidoAntes_.empty() ? ahora : leidoAntes_), "") << "looking at " << que;
      leidoAntes_ = ahora;
      datAntes_ = SinNotasDeConexion(ImagenArchivoDatos(true));
    }
    leidoAntes_ = ComoLoLee(ImagenArchivoDatos(true));
    const std::string c = Cambiado(idioma);
    EXPECT_EQ(c, "") << "looking at " << que << " changed it";
    if (idioma) cfgAntes_ = ConfiguracionDelUsuario(ImagenConfiguracion(CONFIG_DATOS));
  }

  // Every tab of both frames clicked, every navigator walked to its end,
  // every window of the menus and of the tool bar opened and left.
  void Mirar(std::set<std::string>& vistas) {
    espera::TCadaVez dejar([] { return QApplication::activeModalWidget() != nullptr; },
                           [&] { DejarVentanas(vistas); });
    Cambiado();
    MirarPestanas("");
    ClicPestana(TPestana::Profes);
    ASSERT_NO_FATAL_FAILURE(Menu("MImprimir"));
    Paso("Imprimir on the teachers tab");
    TMarcoSoluc* soluc = Soluc();
    ASSERT_NE(soluc, nullptr);
    QTabBar* pestanas = soluc->PageControl->tabBar();
    for (int i = 0; i < pestanas->count(); ++i)
      if (pestanas->isTabVisible(i) && pestanas->isTabEnabled(i)) {
        ClicTab(soluc->PageControl, soluc->PageControl->widget(i));
        Paso("the timetable tab " + soluc->PageControl->widget(i)->objectName().toStdString());
      }
    ASSERT_NE(Soluc(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Menu("MImprimir"));
    Paso("Imprimir on a teacher's timetable");
    for (const char* boton : {"SpeedButtonConfCelda", "SpeedButtonCopiaClip", "SpeedButtonEditar"}) {
      ASSERT_NE(Soluc(), nullptr);
      QToolButton* b = v_->Boton(boton);
      ASSERT_TRUE(b && b->isEnabled()) << boton;
      QTest::mouseClick(b, Qt::LeftButton);
      QApplication::processEvents();
      Paso(boton);
    }
    for (const std::string& item : ItemsQueMiran()) {
      SCOPED_TRACE(item);
      ClicPestana(TPestana::NomAsg);
      ASSERT_NO_FATAL_FAILURE(Menu(item.c_str()));
      marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
      ASSERT_NE(marco_, nullptr);
      Paso(item);
    }
    // The help window is no dialog: closed as a user closes it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == QLatin1String("FormAyuda")) w->close();
    // The data again, as the windows left them: what a dialog reset shows
    // here, and a tab left writes back.
    MirarPestanas(" after the windows");
  }

  // Every tab of the data frame clicked, every navigator walked to its end;
  // the rows each navigator walks are the ones it walked the first time.
  void MirarPestanas(const std::string& cuando) {
    QTabBar* barra = marco_->PageControl->tabBar();
    for (int i = 0; i < barra->count(); ++i) {
      if (!barra->isTabVisible(i)) continue;
      ClicPestana(static_cast<TPestana>(i));
      for (plat::TDBNavigator* n : marco_->PageControl->widget(i)->findChildren<plat::TDBNavigator*>()) {
        if (!n->isVisible()) continue;
        if (n->Tabla()) {
          const int filas = FilasTabla(*n->Tabla());
          const auto [antes, primera] = filasNavegador_.emplace(n->objectName().toStdString(), filas);
          EXPECT_TRUE(primera || antes->second == filas)
              << n->objectName().toStdString() << " walks " << filas << " rows" << cuando << ", "
              << antes->second << " before";
        }
        QToolButton* siguiente = n->Boton(plat::TBotonNavegador::nbNext);
        for (int k = 0; k < 2000 && siguiente->isEnabled(); ++k) {
          QTest::mouseClick(siguiente, Qt::LeftButton);
          QApplication::processEvents();
        }
      }
      Paso(NombrePestana(static_cast<TPestana>(i)) + cuando);
    }
  }

  void Salvar() { ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos")); }

  plat::TMotorInformesQt* motor_ = nullptr;
  TempDir datos_;
  // A click on a window is on its way.
  bool pendiente_ = false;
  std::string datAntes_, cfgAntes_, correoAntes_, leidoAntes_;
  std::map<std::string, int> filasNavegador_;
};

}  // namespace


namespace {

// A box of a dialog the user types or picks into, named by the dialog's
// own name for it (an unnamed one by its place among its parent's boxes).
std::vector<std::pair<std::string, QWidget*>> CajasDialogo(QWidget* d) {
  std::vector<std::pair<std::string, QWidget*>> r;
  std::map<QWidget*, int> sinNombre;
  for (QWidget* c : d->findChildren<QWidget*>()) {
    QWidget* padre = c->parentWidget();
    const bool dentro = padre && (qobject_cast<QComboBox*>(padre) || qobject_cast<QAbstractSpinBox*>(padre) ||
                                  qobject_cast<QAbstractItemView*>(padre) ||
                                  qobject_cast<QAbstractItemView*>(padre->parentWidget()));
    auto* boton = qobject_cast<QAbstractButton*>(c);
    // A push button held down is a command (an element being placed), not a setting.
    const bool opcion = boton && boton->isCheckable() && !qobject_cast<QPushButton*>(c);
    const bool caja = (qobject_cast<QLineEdit*>(c) && !dentro) || qobject_cast<QComboBox*>(c) ||
                      qobject_cast<QAbstractSpinBox*>(c) || opcion ||
                      qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QAbstractItemView*>(c);
    if (!caja || dentro) continue;
    std::string nombre = c->objectName().toStdString();
    if (nombre.empty()) nombre = (padre ? padre->objectName().toStdString() : "") + "#" + std::to_string(sinNombre[padre]++);
    r.emplace_back(nombre, c);
  }
  return r;
}

// What a box shows.
std::string ValorCaja(QWidget* c) {
  if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->isChecked() ? "1" : "0";
  if (auto* g = qobject_cast<QSpinBox*>(c)) return std::to_string(g->value());
  if (auto* l = qobject_cast<QComboBox*>(c)) return l->currentText().toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text().toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(c)) return m->toPlainText().toStdString();
  return {};
}

// The boxes of the dialogs whose value is no setting, each with why.
const std::map<std::string, const char*> CajasSinAjuste = {
    {"FormSelecImprimir.CBHorActual", "which timetables this print prints"},
    {"FormSelecImprimir.EdDesde", "which timetables this print prints"},
    {"FormSelecImprimir.EdHasta", "which timetables this print prints"},
    {"FormSelecImprimir.EdAbrevHorarios", "which timetables this print prints"},
    {"FormSelecImprimir.EdDepart", "which timetables this print prints"},
    {"FormSelecImprimir.CBColor", "a draft prints without colour: ticked with Borrador it is cleared"},
    {"FormSelecImprimir.CBAjustarRejilla", "the header editor's snap, ticked whenever it opens"},
    {"FormSelecImprimir.EdTamRejilla", "the header editor's snap, 5 whenever it opens"},
    {"FormSelecImprimir.FontCombo", "the font of the header element being placed: none when it opens"},
    {"FormSelecImprimir.FontSizeCombo", "the font of the header element being placed: none when it opens"},
    {"FormConfCelda.CBAjustarRejilla", "the cell editor's snap, ticked whenever it opens"},
    {"FormConfCelda.EdTamRejilla", "the cell editor's snap, 5 whenever it opens"},
    {"FormConfCelda.FontCombo", "the font of the cell element being placed: none when it opens"},
    {"FormConfCelda.FontSizeCombo", "the font of the cell element being placed: none when it opens"},
    {"FormEnviarEmail.EdPasswordEmailCentro", "the password is kept for the run, never written to disk"},
    {"FormParaGen.CBAulaIndet", "forced on while a line uses an undetermined classroom"},
    {"FormParaGen.CBAulasAlter", "forced on while a line names more than one classroom"},
    {"FormParaGen.CBProfIndet", "forced on while a line uses an undetermined teacher"},
    {"FormParaGen.CBConexFlex", "forced on while a line is in a flexible connection"},
    {"FormParaGen.CBMacrosPref", "forced on while a preference code exists"},
    {"FormParaGen.DBGridHorat1", "the periods: typed in Cambios.SiSavesThePeriodTimesAndTheyComeBackOnOpening"},
    {"FormParaGen.DBGridDiasHoras1", "the periods' day codes, a grid of the model, not typed here"},
    {"FormParaGen.DBGridHorat2", "the second framework's periods, as the first's"},
    {"FormParaGen.DBGridDiasHoras2", "the second framework's day codes, as the first's"},
    {"FormParaGen.EdDias", "disabled while there is a solution: the structure dialog changes the week"},
    {"FormParaGen.EdHoras", "disabled while there is a solution: the structure dialog changes the week"},
    {"FormEnviarEmail.wwDBGridProfes", "which teachers this sending goes to"},
};

// Changes what box `c` shows with the keys and clicks a user gives it; false
// when it takes no other value.
bool CambiarCaja(QWidget* c, int n) {
  Reactivar();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) {
    // A radio button already chosen stays: another of its group is chosen.
    if (b->autoExclusive() && b->isChecked()) return false;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    return true;
  }
  if (auto* g = qobject_cast<QSpinBox*>(c)) {
    g->setFocus(Qt::TabFocusReason);
    QTest::keyClick(g, g->value() < g->maximum() ? Qt::Key_Up : Qt::Key_Down);
    return true;
  }
  if (auto* l = qobject_cast<QComboBox*>(c)) {
    if (l->count() < 2) return false;
    l->setFocus(Qt::TabFocusReason);
    QTest::keyClick(l, l->currentIndex() + 1 < l->count() ? Qt::Key_Down : Qt::Key_Up);
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(c)) {
    if (e->isReadOnly()) return false;
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, e->height() / 2));
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
    bool numero = false;
    const int v = e->text().trimmed().toInt(&numero);
    QString texto = numero ? QString::number(v + 1) : QStringLiteral("Zoé %1").arg(n);
    // A box over a list takes another key of its list.
    if (auto* l = qobject_cast<plat::TDBLookupCombo*>(e)) {
      TCampo campo{"", TPestana::Ninguna, nullptr, l, l->ListaTabla(), l->campoClave};
      if (!l->ListaTabla()) return false;
      const auto otro = ValorPara(campo, l->Texto(), n);
      if (!otro) return false;
      texto = otro->teclas;
    }
    Teclea(e, texto);
    return true;
  }
  if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
    QTest::mouseClick(m->viewport(), Qt::LeftButton);
    QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
    Teclea(m, QStringLiteral("\nAñadido %1").arg(n));
    return true;
  }
  return false;
}

}  // namespace

// Every item of the menus is either a look (opened and left) or named as
// what it changes.
TEST(CamposMenus, EveryMenuItemIsALookOrSaysWhatItChanges) {
  for (const TItemMenu& i : ItemsMenuDatos()) {
    if (i.nivel == 0 || !i.manejador[0]) continue;
    const std::string n = i.nombre;
    // Imprimir is looked at from both frames, apart from the others.
    const bool mira = n == "MImprimir" ||
                      std::find(ItemsQueMiran().begin(), ItemsQueMiran().end(), n) != ItemsQueMiran().end();
    EXPECT_NE(mira, ItemsQueNoMiran.count(n) > 0) << n;
  }
}

// A school opened, every tab looked at, every window the menus and the
// tool bar open left with its OK, then Salvar horario: the file is the one
// opened, byte for byte, and so are its settings for the user; the
// comments and the e-mail texts are what they were.
TEST_P(Mirado, ATimetableOnlyLookedAtIsSavedAsItWas) {
  const std::string dat = Leer(archivo_);
  const fs::path cfg = fs::path(archivo_).replace_extension(".CFG");
  const std::string ajustes = fs::exists(cfg) ? Leer(cfg) : std::string();
  const std::string correo(reinterpret_cast<const char*>(DatosCorreo), sizeof *DatosCorreo);
  std::set<std::string> vistas;
  ASSERT_NO_FATAL_FAILURE(Mirar(vistas));
  std::string lista;
  for (const std::string& v : vistas) lista += v + " ";
  std::printf("windows opened and left: %s\n", lista.c_str());
  ASSERT_NO_FATAL_FAILURE(Salvar());
  const std::string escrito = Leer(archivo_);
  std::set<std::string> bloques;
  for (const std::string& c : CamposDistintos(dat, escrito)) bloques.insert(c.substr(0, c.find('+')));
  std::string campos;
  for (const std::string& b : bloques) campos += b + " ";
  std::printf("timetable file: %s (in %s); beyond the connection cells' notes: %s\n",
              Diferencia(escrito, dat).c_str(), campos.c_str(),
              Diferencia(SinNotasDeConexion(escrito), SinNotasDeConexion(dat)).c_str());
  if (GetParam().generada) {
    EXPECT_EQ(Diferencia(ComoLoLee(escrito), ComoLoLee(dat)), "");
  } else {
    // A file the program wrote itself comes back byte for byte, but for the
    // connection cells' notes.
    EXPECT_EQ(Diferencia(SinNotasDeConexion(escrito), SinNotasDeConexion(dat)), "");
  }
  if (!ajustes.empty()) {
    const std::string ahora = Leer(cfg);
    EXPECT_EQ(Diferencia(SinPalabrasImpresas(ConfiguracionDelUsuario(ahora)),
                         SinPalabrasImpresas(ConfiguracionDelUsuario(ajustes))),
              "");
    std::printf("settings file: %s\n", Diferencia(ahora, ajustes).c_str());
  }
  EXPECT_EQ(Diferencia(std::string(reinterpret_cast<const char*>(DatosCorreo), sizeof *DatosCorreo), correo), "")
      << "the e-mail settings";
}

INSTANTIATE_TEST_SUITE_P(Escuelas, Mirado,
                         ::testing::Values(TEscuelaMirada{"ejemplo", false, false},
                                           TEscuelaMirada{"ejemplo_textos", false, true},
                                           TEscuelaMirada{"cruzado", true, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

namespace {

// The dialogs that keep settings, opened, their boxes typed, left with OK;
// then, after Salvar horario and a restart of the program, opened again.
// The list report's paper dialog and the clipboard copy keep nothing: they
// open on their first state every time.
class AjustesDialogos : public Mirado {
 protected:
  // What each dialog showed when it was left (typing) or opened (reading),
  // by "Dialog.box".
  std::map<std::string, std::string> vistos_, antes_;
  bool leyendo_ = false;
  std::set<std::string> tratadas_;
  int n_ = 0;

  void Tratar(QWidget* w) {
    if (pendiente_) return;
    const std::string nombre = w->objectName().toStdString();
    if (dynamic_cast<plat::TQRPreview*>(w)) {
      pendiente_ = true;
      QTimer::singleShot(0, w, [this, w] {
        pendiente_ = false;
        QTest::keyClick(w, Qt::Key_Escape);
      });
      return;
    }
    if (tratadas_.insert(nombre).second) {
      const auto cajas = CajasDialogo(w);
      for (const auto& [caja, c] : cajas)
        if (!CajasSinAjuste.count(nombre + "." + caja)) antes_[nombre + "." + caja] = ValorCaja(c);
      // Each page of a dialog with pages in turn: the boxes the user sees
      // on it, typed (when typing).
      std::set<std::string> vistas;
      std::vector<QWidget*> paginas = {nullptr};
      QTabWidget* pestanas = w->findChild<QTabWidget*>();
      if (pestanas)
        for (int i = 0; i < pestanas->count(); ++i) paginas.push_back(pestanas->widget(i));
      for (QWidget* pagina : paginas) {
        if (pagina && !leyendo_) ClicTab(pestanas, pagina);
        for (const auto& [caja, c] : cajas) {
          if (CajasSinAjuste.count(nombre + "." + caja) || !c->isVisible()) continue;
          if (pagina && !pagina->isAncestorOf(c)) continue;
          vistas.insert(caja);
          if (leyendo_ || !c->isEnabled()) continue;
          CambiarCaja(c, ++n_);
          QApplication::processEvents();
        }
      }
      // Reading, every box is read: which were shown is the typing's.
      for (const auto& [caja, c] : cajas)
        if (!CajasSinAjuste.count(nombre + "." + caja) && (leyendo_ || vistas.count(caja)))
          vistos_[nombre + "." + caja] = ValorCaja(c);
    }
    const auto boton = [w](const char* b) {
      auto* x = w->findChild<QPushButton*>(QString::fromLatin1(b));
      return x && x->isEnabled() ? x : nullptr;
    };
    QPushButton* b = nullptr;
    if (nombre == "FormEnviarEmail") b = boton("BCancelarProfes");
    for (const char* x : {"BOK", "BSalir"})
      if (!b) b = boton(x);
    ASSERT_NE(b, nullptr) << nombre;
    pendiente_ = true;
    QTimer::singleShot(0, b, [this, b] {
      pendiente_ = false;
      QTest::mouseClick(b, Qt::LeftButton);
    });
  }

  // Every dialog that keeps settings opened (and left) once.
  void Recorrer() {
    tratadas_.clear();
    espera::TCadaVez tratar([] { return QApplication::activeModalWidget() != nullptr; },
                            [&] { Tratar(QApplication::activeModalWidget()); });
    // The cell layout chooses the model the print set-up edits: first.
    ASSERT_NE(Soluc(), nullptr);
    QTest::mouseClick(v_->Boton("SpeedButtonConfCelda"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(Soluc(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Menu("MImprimir"));
    for (const char* item : {"MParametrosGenerales", "MEnviarEmail", "MCambioTextosImpHorarios", "MCopiaSeguridad"}) {
      marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
      ASSERT_NE(marco_, nullptr);
      ClicPestana(TPestana::NomAsg);
      ASSERT_NO_FATAL_FAILURE(Menu(item));
    }
  }

  void Reabrir() {
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  }
  // The program closed (its global settings written) and started again on
  // the same program folder, the timetable opened.
  void Reiniciar() {
    if (motor_) motor_->AlAbrirVista = nullptr;
    plat::informe::InstalarMotorInformes(nullptr);
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    motor_ = &plat::InstalarInformesQt();
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
};

}  // namespace

// Every box of every dialog that keeps settings typed with the keys (a
// number up, a text over, a box ticked, another item or button chosen),
// each dialog left with OK, Salvar horario, the program closed and started
// again, the timetable opened: every dialog shows what it was left with.
TEST_P(AjustesDialogos, TheSettingsTheDialogsKeepComeBackAfterASaveAndARestart) {
  ASSERT_NO_FATAL_FAILURE(Recorrer());
  const std::map<std::string, std::string> tecleados = vistos_;
  int cambiadas = 0;
  std::string iguales;
  for (const auto& [caja, v] : tecleados)
    if (antes_[caja] != v) ++cambiadas;
    else iguales += caja + " ";
  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_NO_FATAL_FAILURE(Reiniciar());
  vistos_.clear();
  leyendo_ = true;
  ASSERT_NO_FATAL_FAILURE(Recorrer());
  std::string perdidas;
  for (const auto& [caja, v] : tecleados)
    if (vistos_[caja] != v) perdidas += "\n  " + caja + ": left with «" + v + "», shown again «" + vistos_[caja] + "»";
  EXPECT_EQ(perdidas, "");
  std::printf("%zu boxes of %zu dialogs, %d typed to another value; the same after typing: %s\n", tecleados.size(),
              tratadas_.size(), cambiadas, iguales.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ejemplo, AjustesDialogos, ::testing::Values(TEscuelaMirada{"ejemplo", false, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace prueba_campos_recorrido
