// Keys that move, find or give a command change no data the user did not
// mean to change, walked through the real main window on the solved sample
// school: the find windows take the keyboard, a line and a row of marks
// typed with Enter and Down are stored as typed, the department planning
// gives up a line nobody typed into, the general parameters' Alt keys move
// the focus, and a sweep of every grid's columns with the moving keys,
// carried to the preference grids, the subject names and the lines under a
// filter, edited and not, and to the fields of the forms, with every moving
// and command key.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cstring>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "dataentry/Departamentos.h"
#include "dialogs/AnadirBloquesQt.h"
#include "dialogs/BuscarQt.h"
#include "dialogs/PlantillasQt.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "tests/Esperas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_teclas_recorrido {

namespace {

using plat::TDBGrid;

// Every stored row of a table, field by field, but for those in `sin`.
std::vector<std::string> Filas(TTable& t, const std::set<std::string>& sin = {}) {
  std::vector<std::string> r;
  if (!t.Active()) return r;
  for (int f = 0; f < t.RecordCount(); ++f) {
    std::string fila;
    for (int i = 0; i < t.FieldCount(); ++i)
      if (!sin.count(t.Fields(i).FieldName())) fila += t.TextoFila(f, i) + '|';
    r.push_back(std::move(fila));
  }
  return r;
}

// The subject lines as the model and the lines' table hold them: each
// model record, then each row of the table (in its order, which a command
// may change).
std::vector<std::string> Lineas() {
  std::vector<std::string> v;
  for (int32_t i = 0; i < NumLineas; ++i)
    v.emplace_back(reinterpret_cast<const char*>(&LineasAsig[i]), sizeof(TLineaAsig));
  // Their order numbers are the view's: the timetable renumbers them.
  for (std::string& f : Filas(DataMod->TablaAsig, {"N", "N2"})) v.push_back(std::move(f));
  return v;
}

// The first entry that differs, readable; empty when none does.
std::string Diferencia(const std::vector<std::string>& antes, const std::vector<std::string>& despues) {
  if (antes.size() != despues.size())
    return std::to_string(antes.size()) + " entries, then " + std::to_string(despues.size());
  for (std::size_t i = 0; i < antes.size(); ++i)
    if (antes[i] != despues[i]) {
      auto legible = [](std::string t) {
        for (char& c : t)
          if (static_cast<unsigned char>(c) < 32) c = '.';
        return t.substr(0, 200);
      };
      return "entry " + std::to_string(i) + ": " + legible(antes[i]) + "\n  now: " + legible(despues[i]);
    }
  return {};
}

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Nombre(const QWidget* w) { return w ? w->objectName().toStdString() : "(none)"; }

class Teclas : public TRecorridoEjemplo {
 protected:
  Teclas() : TRecorridoEjemplo("test_teclas_recorrido") { resuelto_ = true; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    QApplication::setActiveWindow(v_.get());
  }
};

// ------------------------------------------------------------ find windows

// Where the user asks to find something, and the window that must then take
// the keyboard with its search field selected.
class Buscar;
struct CasoBuscar {
  const char* nombre;
  std::function<void(Buscar&)> llegar;  // the user gets to where he asks
  std::function<void(Buscar&)> pedir;   // the key or click that asks
  const char* ventana;                  // the window's objectName
  const char* campo;                    // its search field's
};

class Buscar : public Teclas, public ::testing::WithParamInterface<CasoBuscar> {
 public:
  TMarcoDatos& Marco() { return *marco_; }
  TMainForm& Ventana() { return *v_; }
  void A(TPestana p) { ClicPestana(p); }
};

// What the user does in the window: types, Tab, Esc; run from inside a
// modal window's own loop too.
void EnLaVentana(const CasoBuscar& c, bool& visto) {
  visto = true;
  QWidget* ventana = QApplication::activeWindow();
  ASSERT_NE(ventana, nullptr);
  // A failed check still closes a modal window: the test goes on.
  const auto cerrar = qScopeGuard([ventana] {
    if (auto* d = qobject_cast<QDialog*>(ventana); d && d->isVisible()) d->reject();
  });
  EXPECT_EQ(Nombre(ventana), c.ventana);
  auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(campo, nullptr) << "the keyboard is in " << Nombre(QApplication::focusWidget());
  EXPECT_EQ(Nombre(campo), c.campo);
  EXPECT_EQ(campo->selectedText(), campo->text());
  // What is typed is what is looked for: it replaces what the field held.
  for (const char ch : std::string("qz")) QTest::keyClick(QApplication::focusWidget(), ch);
  EXPECT_EQ(campo->text(), QStringLiteral("qz"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->window(), ventana) << Nombre(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(ventana->isVisible());
}

TEST_P(Buscar, TakesTheKeyboardAndChangesNothing) {
  const CasoBuscar& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(c.llegar(*this));
  // The lines as they stand where the user asks, what he typed included.
  if (TDBGrid* g = marco_->GrillaActual) {
    ASSERT_TRUE(g->CerrarEditor() && g->Post());
  }
  const std::vector<std::string> antes = Lineas();
  if (TDBGrid* g = marco_->GrillaActual) g->edit(g->currentIndex());
  bool visto = false;
  CuandoHaya(
      [&] {
        QWidget* w = QApplication::activeWindow();
        return w && Nombre(w) == c.ventana && w->isVisible();
      },
      [&] { EnLaVentana(c, visto); });
  // A modal window's key returns once the window is closed.
  ASSERT_NO_FATAL_FAILURE(c.pedir(*this));
  ASSERT_TRUE(EsperarHasta([&] { return visto; }, "the window to take the keyboard"))
      << "the window did not take the keyboard; it is in " << Nombre(QApplication::focusWidget()) << " of "
      << Nombre(QApplication::activeWindow());
  // Whatever the keys reached is written, as leaving the row writes it.
  Reactivar();
  if (TDBGrid* g = marco_->GrillaActual) {
    g->CerrarEditor();
    g->Post();
  }
  EXPECT_EQ(Diferencia(antes, Lineas()), "");
}

// On the cell of a line's teacher, being edited.
void EnProfesor(Buscar& b, TPestana p, TDBGrid* g) {
  b.A(p);
  ClicCelda(g, 1, "PROF");
}

void CtrlU(Buscar&) { Tecla(Qt::Key_U, Qt::ControlModifier); }

const CasoBuscar casosBuscar[] = {
    {"CtrlUInTheSubjectLines", [](Buscar& b) { EnProfesor(b, TPestana::Asig, b.Marco().DBGridAsig); },
     CtrlU, "FormBuscar", "TextoBuscar"},
    // Opened once and typed into, then the user clicks back into the lines
    // and asks again: the window is still up, behind the keyboard.
    {"CtrlUAgainWithTheWindowLeftOpen",
     [](Buscar& b) {
       EnProfesor(b, TPestana::Asig, b.Marco().DBGridAsig);
       Tecla(Qt::Key_U, Qt::ControlModifier);
       ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
       QTest::keyClicks(static_cast<TFormBuscar*>(FormBuscar)->TextoBuscar, QStringLiteral("ab"));
       QApplication::setActiveWindow(&b.Ventana());
       ClicCelda(b.Marco().DBGridAsig, 2, "PROF");
       ASSERT_TRUE(FormBuscar->isVisible());
     },
     CtrlU, "FormBuscar", "TextoBuscar"},
    {"CtrlUInTheSubjectNames",
     [](Buscar& b) {
       b.A(TPestana::NomAsg);
       ClicCelda(b.Marco().DBGridNomAsg, 1, "NOMBRE");
     },
     CtrlU, "FormBuscar", "TextoBuscar"},
    {"CtrlFInTheSubjectLines", [](Buscar& b) { EnProfesor(b, TPestana::Asig, b.Marco().DBGridAsig); },
     [](Buscar&) { Tecla(Qt::Key_F, Qt::ControlModifier); }, "wwFilterDialogAsig", "EValor"},
    {"BuscarInATeachersTimetable",
     [](Buscar&) {
       auto* s = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
       ASSERT_NE(s, nullptr);
       s->PageControl->setCurrentWidget(s->TabProfe);
       QApplication::processEvents();
     },
     [](Buscar&) {
       auto* s = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
       QToolButton* buscar = nullptr;
       for (QToolButton* b : s->Panel4->findChildren<QToolButton*>())
         if (b->toolTip() == QStringLiteral("Buscar profesor")) buscar = b;
       ASSERT_NE(buscar, nullptr);
       QTest::mouseClick(buscar, Qt::LeftButton);
     },
     "wwSearchDialogProf", "busqueda"},
};

INSTANTIATE_TEST_SUITE_P(Ventanas, Buscar, ::testing::ValuesIn(casosBuscar),
                         [](const ::testing::TestParamInfo<CasoBuscar>& i) {
                           return std::string(i.param.nombre);
                         });

// ------------------------------------------------------------ typed with Enter and Down

// A new line typed in the subject lines with Enter between its cells and
// Down at its end, on the last row: what the user did, hours,
// Enter, sessions, Enter (the lesson type's list), Down. The line is
// stored as typed, in the table and in the model; the lesson type stays
// blank and the cursor moves on.
TEST_F(Teclas, ALineTypedWithEnterAndDownIsStoredAsTyped) {
  const TLineaAsig* modelo = nullptr;
  for (int32_t i = 0; i < NumLineas && !modelo; ++i)
    if (LineasAsig[i].Id != NINGUNO && LineasAsig[i].Aula[0][0] && LineasAsig[i].Prof[0] != '*')
      modelo = &LineasAsig[i];
  ASSERT_NE(modelo, nullptr);
  const std::vector<std::pair<std::string, std::string>> celdas = {
      {"ASIG", modelo->Asig}, {"GRUP", modelo->Grup},  {"PROF", modelo->Prof},
      {"AULA0", modelo->Aula[0]}, {"NHORAS", "3"}, {"SESI", "21"}};
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  std::set<long> ids;
  for (int f = 0; f < t.RecordCount(); ++f) ids.insert(std::stol("0" + Recortado(g->Modelo()->Texto(f, "ID"))));
  const int filas = g->Modelo()->rowCount();
  ClicCelda(g, filas - 1, "ASIG");
  Tecla(Qt::Key_Down);
  ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
  ASSERT_EQ(g->CampoSeleccionado(), "ASIG");
  for (const auto& [campo, valor] : celdas) {
    for (int i = 0; i < 30 && g->CampoSeleccionado() != campo; ++i) Tecla(Qt::Key_Return);
    ASSERT_EQ(g->CampoSeleccionado(), campo);
    // The model holds Latin-1; the user types the letters it stands for.
    ASSERT_NO_FATAL_FAILURE(Teclear(QString::fromLatin1(valor.c_str()).toStdString()));
  }
  Tecla(Qt::Key_Return);
  ASSERT_EQ(g->CampoSeleccionado(), "TIPO");
  Tecla(Qt::Key_Down);
  // The line written, the cursor on the next one.
  EXPECT_EQ(g->currentIndex().row(), filas + 1);
  // The editor, then the row nobody typed into.
  Tecla(Qt::Key_Escape);
  Tecla(Qt::Key_Escape);
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
  ASSERT_TRUE(g->Post());
  int fila = -1;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    if (!ids.count(std::stol("0" + Recortado(g->Modelo()->Texto(f, "ID"))))) fila = f;
  ASSERT_GE(fila, 0);
  for (const auto& [campo, valor] : celdas)
    EXPECT_EQ(Recortado(g->Modelo()->Texto(fila, campo)), valor) << campo;
  EXPECT_EQ(Recortado(g->Modelo()->Texto(fila, "TIPO")), "");
  const long id = std::stol(Recortado(g->Modelo()->Texto(fila, "ID")));
  ASSERT_TRUE(id >= 0 && id < NumLineas);
  const TLineaAsig& l = LineasAsig[id];
  EXPECT_STREQ(l.Asig, modelo->Asig);
  EXPECT_STREQ(l.Grup, modelo->Grup);
  EXPECT_STREQ(l.Prof, modelo->Prof);
  EXPECT_STREQ(l.Aula[0], modelo->Aula[0]);
  EXPECT_STREQ(l.NHoras, "3");
  EXPECT_STREQ(l.Sesi, "21");
  EXPECT_EQ(l.Tipo, 0);
}

// A row of marks typed into a teacher's, group's or classroom's grid with
// Enter and Down, Down on the last row included: only the cells typed on
// take a mark, each the one typed.
TEST_F(Teclas, MarksTypedWithEnterAndDownAreStoredAsTyped) {
  for (const TEntidadConLineas& e : EntidadesConLineas()) {
    SCOPED_TRACE(e.nombre);
    ClicPestana(e.pestana);
    // The first one whose own text sets no hour: every typed mark counts.
    TEntidad* arr = e.pestana == TPestana::Profes ? Profes : e.pestana == TPestana::Grupos ? Grupos : Aulas;
    const int capacidad = e.pestana == TPestana::Profes ? MaxProfes : e.pestana == TPestana::Grupos ? MaxGrupos : MaxAulas;
    int32_t k = -1;
    for (int i = 0; i < 200 && k < 0; ++i) {
      const int32_t x = BuscarEntidad(arr, Recortado(e.entidad->FieldByName("ABREV").AsString()).c_str(), -1);
      if (x >= 0 && x < capacidad && arr[x].CodPref[0] == '\0') k = x;
      else QTest::mouseClick(e.navegador->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
      QApplication::processEvents();
    }
    ASSERT_GE(k, 0);
    TFormPref* f = VentanaPref();
    ASSERT_NE(f, nullptr);
    plat::TRejillaMarcas* r = e.pestana == TPestana::Profes   ? f->gridPrefProf
                              : e.pestana == TPestana::Grupos ? f->gridPrefGrup
                                                              : f->gridPrefAula;
    ASSERT_TRUE(r->isVisible());
    std::vector<int> columnas;
    for (int c = 0; c < r->Columnas(); ++c)
      if (r->ColumnaVisible(c)) columnas.push_back(c);
    ASSERT_GE(columnas.size(), 5u);
    const int ultima = r->Filas() - 1;
    std::string esperado(arr[k].Marcas, PosicionesSemana);
    const auto marca = [&](int columna, char m) {
      const int s = PosicionCeldaPref(ultima, columna);
      esperado[static_cast<std::size_t>(s)] = m;
      if (!MediasHoras) esperado[static_cast<std::size_t>(s) + 1] = m;
    };
    Reactivar();
    QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(ultima, columnas[0]).center());
    QApplication::processEvents();
    ASSERT_TRUE(r->hasFocus());
    // x, Enter (passes a cell), p, Down on the last row (stays), z, Down.
    Tecla(Qt::Key_X);
    marca(columnas[0], 'x');
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_P);
    marca(columnas[2], 'p');
    Tecla(Qt::Key_Down);
    EXPECT_EQ(r->Fila(), ultima);
    EXPECT_EQ(r->Columna(), columnas[3]);
    Tecla(Qt::Key_Z);
    marca(columnas[3], 'z');
    Tecla(Qt::Key_Down);
    EXPECT_EQ(std::string(arr[k].Marcas, PosicionesSemana), esperado);
  }
}

// ------------------------------------------------------------ department planning

// One step of the user's on an empty department's lines, and what the
// department's lines then are once the tab is left: their subjects in the
// file, the lines the grid shows, the model's.
struct CasoDepart {
  const char* nombre;
  std::function<void(TDBGrid*)> pasos;
  std::vector<std::string> asigs;  // the department's lines in the file, by subject
};

class Depart : public Teclas, public ::testing::WithParamInterface<CasoDepart> {};

// A click into the grid with no line, where Nº would be.
void ClicEnVacia(TDBGrid* g) {
  Reactivar();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnWidth(0) / 2, 10));
  QApplication::processEvents();
}

// The subject, then on to the hours and the hours typed.
void LineaMat(TDBGrid* g) {
  ClicEnVacia(g);
  ASSERT_NO_FATAL_FAILURE(Teclear("MAT"));
  for (int i = 0; i < 10 && g->CampoSeleccionado() != "NHORAS"; ++i) Tecla(Qt::Key_Tab);
  ASSERT_EQ(g->CampoSeleccionado(), "NHORAS");
  ASSERT_NO_FATAL_FAILURE(Teclear("3"));
  Tecla(Qt::Key_Tab);
}

// The department's lines stored in AsigDepart.DBF, by subject.
std::vector<std::string> AsigsDelArchivo(const std::string& dep) {
  TTable todas;
  todas.DatabaseName = DataMod->TablaAsigDepart.DatabaseName;
  todas.TableName = DataMod->TablaAsigDepart.TableName;
  todas.Open();
  std::vector<std::string> r;
  for (todas.First(); !todas.Eof(); todas.Next())
    if (todas.FieldByName("DEPART").AsString() == dep) r.push_back(Recortado(todas.FieldByName("ASIG").AsString()));
  return r;
}

std::vector<const TLineaDepart*> LineasDelModelo(const std::string& dep) {
  std::vector<const TLineaDepart*> r;
  for (int32_t i = 0; i < NumLineasDepart; ++i)
    if (LineasDepart[i].Id != NINGUNO && std::string(LineasDepart[i].Depart) == dep) r.push_back(&LineasDepart[i]);
  return r;
}

TEST_P(Depart, OnlyTheLinesTypedAreKept) {
  const CasoDepart& c = GetParam();
  ClicPestana(TPestana::Depart);
  const std::string dep = marco_->DepartMostrado();
  ASSERT_TRUE(AsigsDelArchivo(dep).empty()) << "the sample's first department has lines";
  TDBGrid* g = marco_->DBGridAsigDepart;
  const std::size_t mensajes = ui_.mensajes.size();
  ASSERT_NO_FATAL_FAILURE(c.pasos(g));
  // Nothing refused on the way.
  for (std::size_t m = mensajes; m < ui_.mensajes.size(); ++m) ADD_FAILURE() << ui_.mensajes[m].texto;
  // The lines shown are numbered 1, 2 ... one each.
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    EXPECT_EQ(Recortado(g->Modelo()->Texto(f, "N")), std::to_string(f + 1));
  ClicPestana(TPestana::Asig);
  EXPECT_EQ(AsigsDelArchivo(dep), c.asigs);
  EXPECT_EQ(LineasDelModelo(dep).size(), c.asigs.size());
  ClicPestana(TPestana::Depart);
  EXPECT_EQ(g->Modelo()->rowCount(), static_cast<int>(c.asigs.size()));
}

const CasoDepart casosDepart[] = {
    // The click starts the line; its subject is typed, not its number.
    {"AClickIntoTheEmptyGridTypesTheSubject",
     [](TDBGrid* g) {
       ClicEnVacia(g);
       ASSERT_NO_FATAL_FAILURE(Teclear("MAT"));
       Tecla(Qt::Key_Tab);
       EXPECT_EQ(Recortado(g->Modelo()->Texto(0, "ASIG")), "MAT");
     },
     {"MAT"}},
    {"EscEscGivesUpTheLineStarted",
     [](TDBGrid* g) {
       ClicEnVacia(g);
       Tecla(Qt::Key_Escape);
       Tecla(Qt::Key_Escape);
       EXPECT_EQ(g->Modelo()->rowCount(), 0);
     },
     {}},
    {"ALineStartedAndLeftIsGivenUp",
     [](TDBGrid* g) {
       ClicEnVacia(g);
       Tecla(Qt::Key_Tab);
       Tecla(Qt::Key_Tab);
     },
     {}},
    {"DownAfterALineThenEscLeavesThatLineAlone",
     [](TDBGrid* g) {
       ASSERT_NO_FATAL_FAILURE(LineaMat(g));
       Tecla(Qt::Key_Down);
       EXPECT_EQ(g->Modelo()->rowCount(), 2);
       Tecla(Qt::Key_Escape);
       Tecla(Qt::Key_Escape);
       EXPECT_EQ(g->Modelo()->rowCount(), 1);
     },
     {"MAT"}},
    // The sessions the grid fills in are the line's, in the model too (what
    // a save writes), before the tab is left.
    {"TheSessionsShownAreTheLines",
     [](TDBGrid* g) {
       ASSERT_NO_FATAL_FAILURE(LineaMat(g));
       EXPECT_EQ(Recortado(g->Modelo()->Texto(0, "SESI")), "111");
       auto* m = dynamic_cast<TMarcoDatos*>(MarcoDatos);
       ASSERT_NE(m, nullptr);
       const auto lineas = LineasDelModelo(m->DepartMostrado());
       ASSERT_EQ(lineas.size(), 1u);
       EXPECT_STREQ(lineas[0]->Sesi, "111");
       EXPECT_STREQ(lineas[0]->NHoras, "3");
     },
     {"MAT"}},
};

INSTANTIATE_TEST_SUITE_P(Casos, Depart, ::testing::ValuesIn(casosDepart),
                         [](const ::testing::TestParamInfo<CasoDepart>& i) {
                           return std::string(i.param.nombre);
                         });

// ------------------------------------------------------------ general parameters

// In the general parameters, with a period's cell being edited, an Alt key
// of a label moves the keyboard to its box and one of nothing types
// nothing: the periods keep their texts.
TEST_F(Teclas, TheGeneralParametersAltKeysMoveTheFocusAndTypeNothing) {
  const struct {
    Qt::Key letra;
    const char* destino;  // the box reached; null: the cell keeps the keyboard
  } casos[] = {{Qt::Key_R, "EdCorte1"}, {Qt::Key_M, "EdMaxHoras"}, {Qt::Key_N, "EdMinHoras"},
               {Qt::Key_Q, nullptr}, {Qt::Key_W, nullptr}};
  bool visto = false;
  AlPrimerTurno([&] {
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    visto = true;
    const auto cerrar = qScopeGuard([d] { d->BCancelar->click(); });
    QApplication::setActiveWindow(d);
    for (TDBGrid* g : {d->DBGridHorat1, d->DBGridDiasHoras1}) {
      const std::vector<std::string> antes = Filas(*g->Tabla());
      for (const auto& c : casos) {
        SCOPED_TRACE(std::string(Nombre(g)) + " Alt+" + char(c.letra));
        const QModelIndex i = g->Modelo()->index(0, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        Tecla(c.letra, Qt::AltModifier);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        if (c.destino) {
          EXPECT_TRUE(Nombre(foco) == c.destino || Nombre(foco->parentWidget()) == c.destino) << Nombre(foco);
        } else {
          auto* e = qobject_cast<QLineEdit*>(foco);
          ASSERT_NE(e, nullptr) << Nombre(foco);
          EXPECT_EQ(e->text(), QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(0, 1))));
        }
        g->CerrarEditor();
        g->Post();
      }
      EXPECT_EQ(Filas(*g->Tabla()), antes);
    }
  });
  v_->Item("MParametrosGenerales")->trigger();
  EXPECT_TRUE(visto);
}

// ------------------------------------------------------------ below the rows

// A click into the grid's empty part below its last row, in the numbers'
// column or in the others: no editor opens, no row starts, the cursor stays
// on the cell it was on and no stored row changes.
void ClicDebajo(TDBGrid* g, const std::string& nombre) {
  auto* fija = g->findChild<QTableView*>(QStringLiteral("columnasFijas"));
  for (const bool enNumeros : {true, false}) {
    SCOPED_TRACE(nombre + (enNumeros ? " below Nº" : " below the other columns"));
    ASSERT_TRUE(g->CerrarEditor() && g->Post());
    const int filas = g->Modelo()->rowCount();
    ASSERT_GT(filas, 0);
    const QModelIndex cursor = g->currentIndex();
    const std::vector<std::string> antes = Filas(*g->Tabla());
    QTableView* vista = enNumeros && fija && fija->isVisible() ? fija : g;
    int c = enNumeros ? 0 : g->ColumnasFijas();
    while (c < g->Modelo()->columnCount() - 1 && g->isColumnHidden(c)) ++c;
    const QRect r = vista->visualRect(g->Modelo()->index(filas - 1, c));
    ASSERT_LT(r.bottom() + 20, vista->viewport()->height()) << "no room below the last row";
    Reactivar();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.bottom() + 12));
    QApplication::processEvents();
    EXPECT_FALSE(g->viewport()->isAncestorOf(QApplication::focusWidget()))
        << "an editor opened in " << g->CampoSeleccionado();
    if (fija) {
      EXPECT_FALSE(fija->viewport()->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(g->currentIndex(), cursor) << g->CampoSeleccionado();
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    ASSERT_TRUE(g->CerrarEditor() && g->Post());
    EXPECT_EQ(Diferencia(antes, Filas(*g->Tabla())), "");
  }
}

// The lines of a teacher or a department with room below them.
TEST_F(Teclas, AClickBelowTheLastRowOpensNoEditor) {
  const struct {
    const char* nombre;
    TPestana pestana;
    TDBGrid* TMarcoDatos::*rejilla;
    plat::TDBNavigator* TMarcoDatos::*navegador;  // to one whose rows leave room
    const char* campo;                             // the cell clicked first
  } casos[] = {
      {"Profes.", TPestana::Profes, &TMarcoDatos::DBGridAsigProf, &TMarcoDatos::wwDBNavigator1, "ASIG"},
      {"Depart.", TPestana::Depart, &TMarcoDatos::DBGridAsigDepart, nullptr, "NHORAS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ClicPestana(c.pestana);
    TDBGrid* g = marco_->*c.rejilla;
    const auto sitio = [g] {
      const int n = g->Modelo()->rowCount();
      return n > 0 && g->visualRect(g->Modelo()->index(n - 1, 0)).bottom() + 20 < g->viewport()->height();
    };
    if (c.navegador) {
      for (int i = 0; i < 200 && !sitio(); ++i) {
        QToolButton* b = (marco_->*c.navegador)->Boton(plat::TBotonNavegador::nbNext);
        if (!b->isEnabled()) break;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
      }
    } else if (g->Modelo()->rowCount() == 0) {
      ASSERT_NO_FATAL_FAILURE(LineaMat(g));
    }
    ASSERT_TRUE(sitio()) << "no room below the last row";
    ClicCelda(g, g->Modelo()->rowCount() - 1, c.campo);
    ASSERT_NO_FATAL_FAILURE(ClicDebajo(g, c.nombre));
  }
}

// In a school typed from nothing, whose few subject names leave the grid's
// lower part empty, once the names were typed and again after a tab change.
TEST_F(Teclas, AClickBelowTheSubjectNamesOpensNoEditor) {
  bool visto = false;
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
    visto = true;
    QApplication::setActiveWindow(FormParaGen);
    QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
  });
  v_->Item("MNuevosDatos")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco_, nullptr);
  QApplication::setActiveWindow(v_.get());
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  ASSERT_NO_FATAL_FAILURE(Teclear("MAT\tMatematicas"));
  Tecla(Qt::Key_Down);
  ASSERT_NO_FATAL_FAILURE(Teclear("LEN\tLengua"));
  Tecla(Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(ClicDebajo(g, "typed"));
  ClicPestana(TPestana::Profes);
  ClicPestana(TPestana::NomAsg);
  ASSERT_NO_FATAL_FAILURE(ClicDebajo(g, "after a tab change"));
  EXPECT_EQ(g->Modelo()->rowCount(), 2);
}

// ------------------------------------------------------------ sideways

// A subject's abbreviation being edited (a column that stays in sight) and
// the grid scrolled sideways with the wheel: what was typed is written, and
// Nº and the abbreviations are still there to read.
TEST_F(Teclas, ScrollingSidewaysKeepsTheFixedColumnsInSight) {
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  auto* fija = g->findChild<QTableView*>(QStringLiteral("columnasFijas"));
  ASSERT_NE(fija, nullptr);
  const int abrev = g->ColumnaDeCampo("ABREV");
  ASSERT_LT(abrev, g->ColumnasFijas());
  const std::string antes = Recortado(g->Modelo()->Texto(1, "ABREV"));
  ClicCelda(g, 1, "ABREV");
  ASSERT_TRUE(g->viewport()->isAncestorOf(QApplication::focusWidget()));
  Tecla(Qt::Key_End);
  ASSERT_NO_FATAL_FAILURE(Teclear("Z"));
  // The wheel turned sideways over the grid, three notches.
  QScrollBar* barra = g->horizontalScrollBar();
  ASSERT_GT(barra->maximum(), 0);
  const QPoint p = g->viewport()->rect().center();
  for (int i = 0; i < 3; ++i) {
    QWheelEvent e(p, g->viewport()->mapToGlobal(p), QPoint(), QPoint(-120, 0), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &e);
    QApplication::processEvents();
  }
  ASSERT_GT(barra->value(), 0);
  EXPECT_TRUE(fija->isVisible());
  const QRect celda = fija->visualRect(g->Modelo()->index(1, abrev));
  EXPECT_TRUE(fija->viewport()->rect().contains(celda)) << celda.x() << "," << celda.y();
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "ABREV")), antes + "Z");
}

// ------------------------------------------------------------ every grid's keys

struct TTeclaBarrida {
  Qt::Key tecla;
  Qt::KeyboardModifiers mods;
  const char* nombre;
};

const TTeclaBarrida teclasQueMueven[] = {
    {Qt::Key_Up, Qt::NoModifier, "Up"},         {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},   {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},     {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},  {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Escape, Qt::NoModifier, "Esc"},    {Qt::Key_Q, Qt::AltModifier, "Alt+Q"},
};

// Every column in sight of `g`, each of the keys pressed on one of its
// cells (being edited where the column has an editor; on the last row for
// Down and Enter, which start a row there): once what the cell holds is
// written, as leaving it writes it, no stored row has changed. How many
// cells were tried.
int Barrer(TDBGrid* g, const std::string& nombre, bool enDialogo = false,
           std::span<const TTeclaBarrida> teclas = teclasQueMueven) {
  TTable& t = *g->Tabla();
  int probadas = 0;
  for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const std::string campo = g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo;
    for (const auto& k : teclas) {
      SCOPED_TRACE(nombre + " " + campo + " " + k.nombre);
      const int filas = g->Modelo()->rowCount();
      if (filas == 0) return probadas;
      const bool alFinal = k.tecla == Qt::Key_Down || k.tecla == Qt::Key_Return;
      const int fila = alFinal ? filas - 1 : std::min(1, filas - 1);
      Reactivar();
      g->setFocus(Qt::MouseFocusReason);
      // Moved there as the arrows move: the cell's editor opens.
      g->setCurrentIndex(g->Modelo()->index(fila, c));
      QApplication::processEvents();
      if (g->currentIndex().row() != fila) continue;  // a row the grid keeps out of reach
      // Already there: F2 edits it, as the user would.
      if (!g->viewport()->isAncestorOf(QApplication::focusWidget())) Tecla(Qt::Key_F2);
      // Esc on a cell not being edited is a dialog's Cancelar.
      const bool editando = g->viewport()->isAncestorOf(QApplication::focusWidget());
      if (enDialogo && k.tecla == Qt::Key_Escape && !editando) continue;
      const std::vector<std::string> antes = Filas(t);
      Tecla(k.tecla, k.mods);
      // A menu an Alt key opened is closed as it opened.
      while (QWidget* p = QApplication::activePopupWidget()) {
        p->close();
        QApplication::processEvents();
      }
      g->CerrarEditor();
      g->Post();
      EXPECT_EQ(Diferencia(antes, Filas(t)), "");
      ++probadas;
    }
  }
  return probadas;
}

// A data tab's grid swept: the tab clicked, and a row of its own to stand
// on when it shows the lines of one teacher, connection or department.
struct RejillaDelMarco {
  const char* nombre;
  TPestana pestana;
  TDBGrid* TMarcoDatos::*rejilla;
  plat::TDBNavigator* TMarcoDatos::*navegador;  // to reach one with rows
};

// A grid with no row gets one typed, to stand on: a subject's abbreviation
// (a code where it takes one).
void UnaFilaAlMenos(TDBGrid* g) {
  if (g->Modelo()->rowCount() > 0) return;
  ClicEnVacia(g);
  ASSERT_NO_FATAL_FAILURE(Teclear(NomAsig[0].Abrev));
  ASSERT_TRUE(g->Post());
}

TEST_F(Teclas, NoKeyThatMovesChangesAStoredValueInAnyGrid) {
  // Every tab shown: the undetermined teacher's and the concert types'
  // options ticked in the general parameters.
  bool opciones = false;
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
    opciones = true;
    QApplication::setActiveWindow(FormParaGen);
    // A click on the box itself.
    for (QCheckBox* c : {FormParaGen->CBProfIndet, FormParaGen->CBUsarConcierto})
      if (!c->isChecked()) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
  });
  v_->Item("MParametrosGenerales")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(opciones);
  marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco_, nullptr);
  QApplication::setActiveWindow(v_.get());
  const RejillaDelMarco delMarco[] = {
      {"Nombres de asig", TPestana::NomAsg, &TMarcoDatos::DBGridNomAsg, nullptr},
      {"Profes.", TPestana::Profes, &TMarcoDatos::DBGridAsigProf, &TMarcoDatos::wwDBNavigator1},
      {"Grupos", TPestana::Grupos, &TMarcoDatos::DBGridAsigGrup, &TMarcoDatos::wwDBNavigator2},
      {"Aulas", TPestana::Aulas, &TMarcoDatos::DBGridAsigAula, &TMarcoDatos::wwDBNavigator3},
      {"Depart.", TPestana::Depart, &TMarcoDatos::DBGridAsigDepart, &TMarcoDatos::wwDBNavigator4},
      {"Asignaturas", TPestana::Asig, &TMarcoDatos::DBGridAsig, nullptr},
      {"Asig. de prof.", TPestana::AsigProf, &TMarcoDatos::DBGridAsigDeProf, nullptr},
      {"Conex.", TPestana::Conex, &TMarcoDatos::DBGridConex, &TMarcoDatos::wwDBNavigatorConex},
      {"Tipos Concierto", TPestana::Concierto, &TMarcoDatos::DBGridConcierto, nullptr},
  };
  for (const RejillaDelMarco& r : delMarco) {
    SCOPED_TRACE(r.nombre);
    ASSERT_TRUE(marco_->PageControl->isTabVisible(static_cast<int>(r.pestana)));
    ClicPestana(r.pestana);
    TDBGrid* g = marco_->*r.rejilla;
    // The departments' lines made from the subject lines.
    if (r.pestana == TPestana::Depart && DataMod->TablaAsigDepart.RecordCount() == 0) {
      auto* b = marco_->findChild<QPushButton*>(QStringLiteral("BReconstruirDepart"));
      ASSERT_NE(b, nullptr);
      QTest::mouseClick(b, Qt::LeftButton);
      QApplication::processEvents();
    }
    if (r.navegador)
      for (int i = 0; i < 100 && g->Modelo()->rowCount() < 2; ++i) {
        QToolButton* b = (marco_->*r.navegador)->Boton(plat::TBotonNavegador::nbNext);
        if (!b->isEnabled()) break;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
      }
    ASSERT_NO_FATAL_FAILURE(UnaFilaAlMenos(g));
    EXPECT_GT(Barrer(g, r.nombre), 0);
  }
  // The dialogs' grids, each swept from inside its own loop.
  const struct {
    const char* item;  // the menu item that opens it, or
    const char* boton;  // the data frame's button
    TPestana pestana;
    std::function<std::vector<std::pair<std::string, TDBGrid*>>()> rejillas;
    std::function<void()> preparar;  // rows to stand on
    std::function<void()> cerrar;
  } dialogos[] = {
      {"MParametrosGenerales", nullptr, TPestana::Ninguna,
       [] {
         return std::vector<std::pair<std::string, TDBGrid*>>{
             {"Marco 0 periods", FormParaGen->DBGridHorat1}, {"Marco 0 days", FormParaGen->DBGridDiasHoras1}};
       },
       [] {}, [] { FormParaGen->BCancelar->click(); }},
      {"MConfigurarPlantillas", nullptr, TPestana::Ninguna,
       [] {
         return std::vector<std::pair<std::string, TDBGrid*>>{{"template names", MarcoPlanti->DBGridNomAsgPl},
                                                              {"template courses", MarcoPlanti->DBGridAsigCurPl}};
       },
       [] {}, [] { MarcoPlanti->reject(); }},
      {nullptr, "BAnadirProfes", TPestana::Profes,
       [] { return std::vector<std::pair<std::string, TDBGrid*>>{{"teachers in blocks", FormAnadirProfes->Rejilla}}; },
       [] {
         FormAnadirProfes->EdNumProf->setFocus();
         FormAnadirProfes->EdNumProf->selectAll();
         Teclear("3");
         QTest::mouseClick(FormAnadirProfes->BAnadirBloque, Qt::LeftButton);
         QApplication::processEvents();
       },
       [] { FormAnadirProfes->BCancelar->click(); }},
      {nullptr, "BAnadirAulas", TPestana::Aulas,
       [] { return std::vector<std::pair<std::string, TDBGrid*>>{{"classrooms in blocks", FormAnadirAulas->Rejilla}}; },
       [] {
         FormAnadirAulas->EdNumProf->setFocus();
         FormAnadirAulas->EdNumProf->selectAll();
         Teclear("3");
         QTest::mouseClick(FormAnadirAulas->BAnadirBloque, Qt::LeftButton);
         QApplication::processEvents();
       },
       [] { FormAnadirAulas->BCancelar->click(); }},
  };
  for (const auto& d : dialogos) {
    SCOPED_TRACE(d.item ? d.item : d.boton);
    bool visto = false;
    if (!d.item) ClicPestana(d.pestana);
    CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
      visto = true;
      QWidget* w = QApplication::activeModalWidget();
      const auto cerrar = qScopeGuard([&d] { d.cerrar(); });
      QApplication::setActiveWindow(w);
      d.preparar();
      for (auto& [nombre, g] : d.rejillas()) {
        // A grid on a tab of the dialog is shown first, as the user shows it.
        for (QWidget* p = g; p; p = p->parentWidget())
          if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0) tabs->setCurrentWidget(p);
        QApplication::processEvents();
        EXPECT_TRUE(g->isVisible()) << nombre;
        EXPECT_GT(Barrer(g, nombre, true), 0) << nombre;
      }
    });
    if (d.item) {
      v_->Item(d.item)->trigger();
    } else {
      auto* b = marco_->findChild<QPushButton*>(QString::fromLatin1(d.boton));
      ASSERT_NE(b, nullptr);
      QTest::mouseClick(b, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_TRUE(visto);
  }
}


// ------------------------------------------------------------ marks, names, filter

// Every key that moves the cursor or gives a command, beyond the typing.
const TTeclaBarrida teclasDeOrden[] = {
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
    {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
    {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    {Qt::Key_Q, Qt::AltModifier, "Alt+Q"},
    {Qt::Key_K, Qt::AltModifier, "Alt+K"},
    {Qt::Key_P, Qt::AltModifier, "Alt+P"},
    {Qt::Key_X, Qt::AltModifier, "Alt+X"},
    {Qt::Key_A, Qt::AltModifier, "Alt+A"},
};

// The user's data as the file would hold them, sessions aside.
std::string Datos() { return ImagenArchivoDatos(false); }

void CerrarMenus() {
  while (QWidget* p = QApplication::activePopupWidget()) {
    p->close();
    QApplication::processEvents();
  }
  // A window a command key opened is closed as the user closes it.
  while (QWidget* m = QApplication::activeModalWidget()) {
    if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    else m->close();
    QApplication::processEvents();
  }
}

// Every marks grid in sight: each key on its four corners and a middle
// cell; no mark, text or value anywhere changes. How many keys were pressed.
int BarrerMarcas(const std::string& donde) {
  TFormPref* f = VentanaPref();
  if (!f) return 0;
  int probadas = 0;
  const char* nombres[] = {"line", "teacher", "group", "classroom"};
  int n = 0;
  for (plat::TRejillaMarcas* r : f->Rejillas()) {
    const std::string nombre = nombres[n++];
    if (!r->isVisible()) continue;
    std::vector<int> columnas;
    for (int c = 0; c < r->Columnas(); ++c)
      if (r->ColumnaVisible(c)) columnas.push_back(c);
    if (columnas.empty() || r->Filas() == 0) continue;
    const int ultima = r->Filas() - 1;
    const std::pair<int, int> celdas[] = {{0, columnas.front()},
                                          {0, columnas.back()},
                                          {ultima, columnas.front()},
                                          {ultima, columnas.back()},
                                          {ultima / 2, columnas[columnas.size() / 2]}};
    for (const auto& [fila, columna] : celdas)
      for (const auto& k : teclasDeOrden) {
        SCOPED_TRACE(donde + ", " + nombre + " grid, cell " + std::to_string(fila) + "," + std::to_string(columna) +
                     ", " + k.nombre);
        if (!r->isVisible()) break;
        Reactivar();
        QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(fila, columna).center());
        QApplication::processEvents();
        if (!r->hasFocus()) {
          ADD_FAILURE() << "the click left the keyboard in " << Nombre(QApplication::focusWidget());
          continue;
        }
        const std::string antes = Datos();
        Tecla(k.tecla, k.mods);
        CerrarMenus();
        const std::string despues = Datos();
        EXPECT_TRUE(antes == despues) << "the data changed";
        ++probadas;
      }
  }
  return probadas;
}

// The cells of a grid, not being edited: each key of the list on a cell
// selected with no editor open; what the grid's rows store never changes.
int BarrerSinEditar(TDBGrid* g, const std::string& nombre) {
  TTable& t = *g->Tabla();
  int probadas = 0;
  for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const std::string campo = g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo;
    for (const auto& k : teclasDeOrden) {
      SCOPED_TRACE(nombre + " " + campo + " " + k.nombre + ", not being edited");
      const int filas = g->Modelo()->rowCount();
      if (filas == 0) return probadas;
      const bool alFinal = k.tecla == Qt::Key_Down || k.tecla == Qt::Key_Return;
      const int fila = alFinal ? filas - 1 : std::min(1, filas - 1);
      Reactivar();
      g->setFocus(Qt::MouseFocusReason);
      g->setCurrentIndex(g->Modelo()->index(fila, c));
      QApplication::processEvents();
      if (g->currentIndex().row() != fila) continue;
      // The editor the move opened is closed untouched: the cell is only
      // selected.
      if (!g->CerrarEditor()) {
        ADD_FAILURE() << "the cell refused to be left";
        continue;
      }
      g->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      if (g->viewport()->isAncestorOf(QApplication::focusWidget())) continue;
      const std::vector<std::string> antes = Filas(t);
      const std::string datos = Datos();
      Tecla(k.tecla, k.mods);
      CerrarMenus();
      g->CerrarEditor();
      // A new row Down or Enter started and nobody typed into is given up.
      g->Post();
      EXPECT_EQ(Diferencia(antes, Filas(t)), "");
      EXPECT_TRUE(datos == Datos()) << "the data changed";
      ++probadas;
    }
  }
  return probadas;
}

// The sweep carried over to the preference grids of every tab that shows
// them, with the lines filtered and not, to the subject names being edited
// and not, and to the lines under a filter: every key that moves or gives a
// command leaves every value as it was.
TEST_F(Teclas, NoKeyThatMovesChangesAMarkOrANameOrAFilteredLine) {
  int marcas = 0, nombres = 0, filtradas = 0;
  // The marks of a teacher, a group and a classroom, on their tabs.
  for (const TEntidadConLineas& e : EntidadesConLineas()) {
    ClicPestana(e.pestana);
    QTest::mouseClick(e.navegador->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    marcas += BarrerMarcas(e.nombre);
  }
  // The four grids of a line, the lines not filtered, then filtered.
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ClicCelda(g, 1, "PROF");
  ASSERT_TRUE(g->CerrarEditor());
  marcas += BarrerMarcas("the lines");
  const std::string grupo = Recortado(g->Modelo()->Texto(1, "GRUP"));
  ClicCelda(g, 1, "PROF");
  ASSERT_NO_FATAL_FAILURE(FiltrarPorGrupo(plat::Win1252AUtf8(grupo)));
  ASSERT_TRUE(DataMod->TablaAsig.Filtered());
  ASSERT_GT(g->Modelo()->rowCount(), 1);
  ClicCelda(g, 1, "PROF");
  ASSERT_TRUE(g->CerrarEditor());
  marcas += BarrerMarcas("the lines filtered");
  // The lines themselves under the filter, edited and not.
  filtradas += Barrer(g, "Asignaturas filtered", false, teclasDeOrden);
  filtradas += BarrerSinEditar(g, "Asignaturas filtered");
  ASSERT_TRUE(DataMod->TablaAsig.Filtered());
  // The subject names, edited and not.
  ClicPestana(TPestana::NomAsg);
  nombres += Barrer(marco_->DBGridNomAsg, "Nombres de asig", false, teclasDeOrden);
  nombres += BarrerSinEditar(marco_->DBGridNomAsg, "Nombres de asig");
  std::printf("[ swept    ] %d keys on marks grids, %d on the subject names, %d on the filtered lines\n", marcas,
              nombres, filtradas);
  EXPECT_GT(marcas, 0);
  EXPECT_GT(nombres, 0);
  EXPECT_GT(filtradas, 0);
}

// The fields of the teachers', groups' and classrooms' forms: each key on
// each field in sight, then the field left; the entity's row and the data
// stay as they were.
TEST_F(Teclas, NoKeyThatMovesChangesAFormField) {
  int probadas = 0;
  const struct {
    TPestana pestana;
    QWidget* TMarcoDatos::*panel;
    plat::TDBNavigator* TMarcoDatos::*navegador;
    TTable* tabla;
  } formularios[] = {
      {TPestana::Profes, &TMarcoDatos::Panel1, &TMarcoDatos::wwDBNavigator1, &DataMod->TablaProf},
      {TPestana::Grupos, &TMarcoDatos::Panel2, &TMarcoDatos::wwDBNavigator2, &DataMod->TablaGrup},
      {TPestana::Aulas, &TMarcoDatos::Panel3, &TMarcoDatos::wwDBNavigator3, &DataMod->TablaAula},
  };
  for (const auto& fo : formularios) {
    ClicPestana(fo.pestana);
    // One of its own, past the undetermined one.
    QTest::mouseClick((marco_->*fo.navegador)->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* panel = marco_->*fo.panel;
    ASSERT_NE(panel, nullptr);
    for (plat::TDBLookupCombo* e : panel->findChildren<plat::TDBLookupCombo*>()) {
      if (!e->isVisible() || !e->isEnabled()) continue;
      for (const auto& k : teclasDeOrden) {
        SCOPED_TRACE(Nombre(e) + " " + k.nombre);
        Reactivar();
        QTest::mouseClick(e, Qt::LeftButton);
        QApplication::processEvents();
        if (!e->hasFocus()) continue;
        const std::vector<std::string> antes = Filas(*fo.tabla);
        const std::string datos = Datos();
        Tecla(k.tecla, k.mods);
        CerrarMenus();
        // Left, as a click elsewhere leaves it: what it holds is written.
        if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
        QApplication::processEvents();
        if (fo.tabla->State() != plat::dbase::TDataSetState::dsBrowse) fo.tabla->Post();
        EXPECT_EQ(Diferencia(antes, Filas(*fo.tabla)), "");
        EXPECT_TRUE(datos == Datos()) << "the data changed";
        ++probadas;
      }
    }
  }
  std::printf("[ swept    ] %d keys on the form fields\n", probadas);
  EXPECT_GT(probadas, 0);
}

}  // namespace

}  // namespace prueba_teclas_recorrido
