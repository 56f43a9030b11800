// The program's own keys act where the user is and the desktop's line
// editing keys erase nothing, walked with real keys in the real main window
// on the solved sample school under X11's key scheme (a private Xvfb: the
// offscreen platform binds another desktop's keys): Ctrl+U in a form field,
// Ctrl+D, Home then Ctrl+K and Ctrl+U in the teacher and hours cells of the
// lines, in a subject's name and an e-mail address; Ctrl+D duplicates a line
// being edited and one not. Every value checked in the file saved and
// opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "dialogs/BuscarQt.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/files/Archivos.h"
#include "storage/ComandosArchivo.h"
#include "tests/Esperas.h"
#include "tests/PantallaX11.h"
#include "tests/app/EnviarEmail.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_atajos_recorrido {

namespace {

using plat::TDBGrid;

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Atajos : public TRecorridoEjemplo {
 protected:
  Atajos() : TRecorridoEjemplo("test_atajos_recorrido") { resuelto_ = true; }
  static void SetUpTestSuite() {
    // Alone in its process the walk gets X11's keys; beside other walks it
    // runs on the platform they made.
    if (!QCoreApplication::instance()) {
      std::string error;
      ASSERT_TRUE(pantalla::UsarX11(error)) << error;
    }
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    QApplication::setActiveWindow(v_.get());
  }
  // The find window a Ctrl+U opened, closed as the user closes it.
  static void CerrarBuscar() {
    if (FormBuscar && FormBuscar->isVisible()) FormBuscar->hide();
    Reactivar();
    QApplication::processEvents();
  }
  // The keys of the issue, each on a field just clicked into.
  void Teclas(QWidget* w) {
    for (int caso = 0; caso < 3; ++caso) {
      Reactivar();
      QApplication::setActiveWindow(w->window());
      QTest::mouseClick(w, Qt::LeftButton);
      QApplication::processEvents();
      if (caso == 0) Tecla(Qt::Key_U, Qt::ControlModifier);
      if (caso == 1) {
        Tecla(Qt::Key_Home);
        Tecla(Qt::Key_K, Qt::ControlModifier);
      }
      if (caso == 2) Tecla(Qt::Key_D, Qt::ControlModifier);
      CerrarBuscar();
    }
  }
};

// ------------------------------------------------------------ form fields

struct CasoCampo {
  TPestana pestana;
  plat::TDBLookupCombo* TMarcoDatos::*campo;
  plat::TDBLookupCombo* TMarcoDatos::*otro;  // clicked after, as the user leaves it
  plat::TDBNavigator* TMarcoDatos::*navegador;
  TEntidad* arr;
  const char* (*valor)(const TEntidad&);
  const char* escrito;  // typed first when the field is empty
};

const char* NombreDe(const TEntidad& e) { return e.Nombre; }
const char* EmailDe(const TEntidad& e) { return e.Email; }
const char* DescripDe(const TEntidad& e) { return e.Descrip; }

TEST_F(Atajos, CtrlUCtrlKAndCtrlDInAFormFieldEraseNothing) {
  const CasoCampo casos[] = {
      {TPestana::Profes, &TMarcoDatos::wwDBEditNomProf,
       &TMarcoDatos::wwDBEditMaxHProf, &TMarcoDatos::wwDBNavigator1,
       Profes, NombreDe, "Profesora de prueba"},
      {TPestana::Profes, &TMarcoDatos::wwDBEditemailProf,
       &TMarcoDatos::wwDBEditMaxHProf, &TMarcoDatos::wwDBNavigator1,
       Profes, EmailDe, "jefatura@instituto.es"},
      {TPestana::Grupos, &TMarcoDatos::wwDBEditDescripGrup,
       &TMarcoDatos::wwDBEditNumAlumGrup, &TMarcoDatos::wwDBNavigator2,
       Grupos, DescripDe, "Grupo de prueba"},
      {TPestana::Aulas, &TMarcoDatos::wwDBEditNomAula,
       &TMarcoDatos::wwDBEditMaxAAula, &TMarcoDatos::wwDBNavigator3,
       Aulas, NombreDe, "Aula de prueba"},
  };
  struct Esperado {
    TEntidad* arr;
    std::string abrev, valor;
    const char* (*leer)(const TEntidad&);
  };
  std::vector<Esperado> esperados;
  for (const CasoCampo& c : casos) {
    ClicPestana(c.pestana);
    QTest::mouseClick((marco_->*c.navegador)->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    QLineEdit* campo = marco_->*c.campo;
    QLineEdit* otro = marco_->*c.otro;
    ASSERT_TRUE(campo && otro && campo->isVisible());
    if (campo->text().trimmed().isEmpty()) {
      QTest::mouseClick(campo, Qt::LeftButton);
      Escribe(campo, QString::fromUtf8(c.escrito));
      QTest::mouseClick(otro, Qt::LeftButton);
      QApplication::processEvents();
    }
    const QString antes = campo->text();
    ASSERT_FALSE(antes.trimmed().isEmpty());
    ASSERT_NO_FATAL_FAILURE(Teclas(campo));
    QTest::mouseClick(otro, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo->text().toStdString(), antes.toStdString()) << campo->objectName().toStdString();
    const auto* abrev = marco_->findChild<QLineEdit*>(
        c.pestana == TPestana::Profes ? "wwDBEditAbrevProf" : c.pestana == TPestana::Grupos ? "wwDBEditAbrevGrup"
                                                                                           : "wwDBEditAbrevAula");
    ASSERT_NE(abrev, nullptr);
    esperados.push_back({c.arr, plat::Utf8AWin1252(abrev->text().trimmed().toStdString()),
                         plat::Utf8AWin1252(antes.trimmed().toStdString()), c.valor});
  }
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  for (const Esperado& e : esperados) {
    const int capacidad = e.arr == Profes ? MaxProfes : e.arr == Grupos ? MaxGrupos : MaxAulas;
    const int32_t k = BuscarEntidad(e.arr, e.abrev.c_str(), -1);
    ASSERT_TRUE(k >= 0 && k < capacidad) << e.abrev;
    EXPECT_EQ(Recortado(e.leer(e.arr[k])), e.valor) << e.abrev;
  }
}

// ------------------------------------------------------------ the lines

// The row of the lines grid of subject `asig` and group `grup` (Latin-1).
int Fila(TDBGrid* g, const std::string& asig, const std::string& grup) {
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    if (Recortado(g->Modelo()->Texto(f, "ASIG")) == asig && Recortado(g->Modelo()->Texto(f, "GRUP")) == grup)
      return f;
  return -1;
}

// The teachers the model's lines of `asig` and `grup` name.
std::vector<std::string> Profesores(const std::string& asig, const std::string& grup) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < NumLineas; ++i)
    if (LineasAsig[i].Id != NINGUNO && asig == LineasAsig[i].Asig && grup == LineasAsig[i].Grup)
      r.emplace_back(LineasAsig[i].Prof);
  return r;
}

TEST_F(Atajos, TheLinesKeepTheirTeachersAndHoursAndCtrlDDuplicates) {
  const std::string grupo = "2\xba" "A";
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  const int ing = Fila(g, "ING", grupo), mat = Fila(g, "MAT", grupo);
  ASSERT_TRUE(ing >= 0 && mat >= 0);
  const std::string profIng = Recortado(g->Modelo()->Texto(ing, "PROF"));
  const std::string profMat = Recortado(g->Modelo()->Texto(mat, "PROF"));
  const std::string horasMat = Recortado(g->Modelo()->Texto(mat, "NHORAS"));
  ASSERT_FALSE(profIng.empty() || profMat.empty() || horasMat.empty());

  // ING 2ºA: the teacher's cell clicked (its editor opens), Ctrl+D: the line
  // is duplicated, the teacher typed nowhere away.
  ClicCelda(g, ing, "PROF");
  ASSERT_TRUE(g->viewport()->isAncestorOf(QApplication::focusWidget())) << "no editor opened";
  Tecla(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 1) << "Ctrl+D in a cell being edited";
  // MAT 2ºA: Home then Ctrl+K, Ctrl+U, Ctrl+D... on its teacher and hours,
  // then another row clicked.
  for (const char* campo : {"PROF", "NHORAS"}) {
    const int f = Fila(g, "MAT", grupo);
    ClicCelda(g, f, campo);
    Tecla(Qt::Key_Home);
    Tecla(Qt::Key_K, Qt::ControlModifier);
    Tecla(Qt::Key_U, Qt::ControlModifier);
    CerrarBuscar();
  }
  ClicCelda(g, 0, "ASIG");
  QApplication::processEvents();
  ASSERT_TRUE(g->CerrarEditor() && g->Post());
  const int m = Fila(g, "MAT", grupo);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(m, "PROF")), profMat);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(m, "NHORAS")), horasMat);
  // Ctrl+D on a line not being edited duplicates it too.
  const int antes = g->Modelo()->rowCount();
  ClicCelda(g, Fila(g, "MAT", grupo), "ASIG");
  ASSERT_TRUE(g->CerrarEditor());
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_FALSE(g->viewport()->isAncestorOf(QApplication::focusWidget()));
  Tecla(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(g->Modelo()->rowCount(), antes + 1) << "Ctrl+D on a line not being edited";

  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  EXPECT_EQ(Profesores("ING", grupo), std::vector<std::string>(2, profIng));
  EXPECT_EQ(Profesores("MAT", grupo), std::vector<std::string>(2, profMat));
  int32_t conHoras = 0;
  for (int32_t i = 0; i < NumLineas; ++i)
    if (LineasAsig[i].Id != NINGUNO && std::string("MAT") == LineasAsig[i].Asig && grupo == LineasAsig[i].Grup)
      conHoras += Recortado(LineasAsig[i].NHoras) == horasMat;
  EXPECT_EQ(conHoras, 2);
  // No placed lesson is left without its teacher.
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Posicion >= 0 && Sesiones[s].Linea >= 0 && Sesiones[s].Linea < NumLineas) {
      EXPECT_NE(LineasAsig[Sesiones[s].Linea].Prof[0], '\0') << "lesson " << s;
    }
}

// A subject's name being edited: Ctrl+K, Ctrl+U and Ctrl+D leave it whole.
TEST_F(Atajos, ASubjectNameKeepsItsTextUnderTheLineEditingKeys) {
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  const std::string abrev = Recortado(g->Modelo()->Texto(1, "ABREV"));
  const std::string nombre = Recortado(g->Modelo()->Texto(1, "NOMBRE"));
  ASSERT_FALSE(nombre.empty());
  for (const Qt::Key k : {Qt::Key_K, Qt::Key_U, Qt::Key_D}) {
    const int f = [&] {
      for (int x = 0; x < g->Modelo()->rowCount(); ++x)
        if (Recortado(g->Modelo()->Texto(x, "ABREV")) == abrev) return x;
      return -1;
    }();
    ASSERT_GE(f, 0);
    ClicCelda(g, f, "NOMBRE");
    Tecla(Qt::Key_Home);
    Tecla(k, Qt::ControlModifier);
    CerrarBuscar();
  }
  ClicCelda(g, 0, "ABREV");
  ASSERT_TRUE(g->CerrarEditor() && g->Post());
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  bool visto = false;
  for (int32_t i = 0; i < NumNomAsig; ++i)
    if (NomAsig[i].Id != NINGUNO && abrev == NomAsig[i].Abrev) {
      visto = true;
      EXPECT_EQ(Recortado(NomAsig[i].Nombre), nombre);
    }
  EXPECT_TRUE(visto) << abrev;
}

// ------------------------------------------------------------ pasting

// Ctrl+V, Shift+Insert and the middle button in a text box, with nothing on
// the clipboard nor in the selection (no program holds them, as after the
// program that copied was closed): the box keeps its text and the program
// goes on. Under X11 the toolkit's text box ended the program there.
void PegarSinNada(QPlainTextEdit* caja) {
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  if (QGuiApplication::clipboard()->supportsSelection()) QGuiApplication::clipboard()->clear(QClipboard::Selection);
  QApplication::processEvents();
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(!d || d->formats().isEmpty());
  const QString antes = caja->toPlainText();
  const struct {
    const char* nombre;
    std::function<void()> pegar;
  } formas[] = {
      {"Ctrl+V", [caja] { QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [caja] { QTest::keyClick(caja, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"middle button", [caja] {
         QTest::mouseClick(caja->viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
         QApplication::processEvents();
       }},
  };
  for (const auto& f : formas) {
    SCOPED_TRACE(f.nombre);
    QApplication::setActiveWindow(caja->window());
    caja->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The keys go to the box itself: the X server may move the focus
    // between windows meanwhile.
    f.pegar();
    QApplication::processEvents();
    EXPECT_EQ(caja->toPlainText(), antes);
  }
}

TEST_F(Atajos, APasteWithNothingOnTheClipboardKeepsTheTextBoxes) {
  // The data comments, typed and then pasted into; saved.
  ClicPestana(TPestana::Coment);
  marco_->MemoComent->setFocus(Qt::MouseFocusReason);
  marco_->MemoComent->moveCursor(QTextCursor::End);
  ASSERT_NO_FATAL_FAILURE(Teclear(" Nota del usuario"));
  ASSERT_NO_FATAL_FAILURE(PegarSinNada(marco_->MemoComent));
  // The e-mail window's text, from its menu item.
  EXPECT_TRUE(EnElFormularioDeCorreo(*v_, [](TFormEnviarEmail* f) { PegarSinNada(f->MemoTextoEmailProfes); }));
  Reactivar();
  ClicPestana(TPestana::Coment);
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  std::string escrito;
  ASSERT_TRUE(plat::LeerArchivo(archivo_, escrito));
  EXPECT_NE(escrito.find("Nota del usuario"), std::string::npos);
}

// ------------------------------------------------------------ lists

// A list's arrows with Alt open it (Up as Down) and with Ctrl belong to the
// commands: the choice stays. The lines' group filter, on a group: Alt+Up
// chose the row above it, and with it another filter of the lines.
TEST_F(Atajos, AListsArrowsWithAltOrCtrlKeepItsChoice) {
  ClicPestana(TPestana::Asig);
  QComboBox* cb = marco_->CBGrupFiltro;
  ASSERT_NE(cb, nullptr);
  ASSERT_GE(cb->count(), 3);
  const struct {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers mods;
    bool abre;
  } casos[] = {{"Alt+Up", Qt::Key_Up, Qt::AltModifier, true},
               {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true},
               {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, false},
               {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reactivar();
    cb->setCurrentIndex(2);
    QApplication::processEvents();
    const QString elegido = cb->currentText();
    ASSERT_FALSE(elegido.isEmpty());
    QApplication::setActiveWindow(v_.get());
    cb->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(cb, c.tecla, c.mods);
    QApplication::processEvents();
    EXPECT_EQ(cb->view()->isVisible(), c.abre);
    cb->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(cb->currentText(), elegido);
  }
  cb->setCurrentIndex(0);
  QApplication::processEvents();
}

}  // namespace

}  // namespace prueba_atajos_recorrido
