// The time-slot preferences window through the real main window: docked
// beside the data frame's teachers, groups, classrooms and subject-line
// tabs, marks typed into its grids, texts typed and left, its clipboard and
// "Pegar en", the wizard, the other docked windows taking its place, the
// undetermined teacher's row, the summary tab, and a new window after the
// windows were closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/ModifEstructHorario.h"
#include "dialogs/PrefAsistQt.h"
#include "dialogs/PrefQt.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "printing/qt/Color.h"
#include "shell/Main.h"
#include "storage/modulo.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_pref_recorrido {

namespace {

std::string Abrev(TTable& t) {
  std::string a = t.FieldByName("ABREV").AsString();
  while (!a.empty() && a.back() == ' ') a.pop_back();
  return a;
}

std::string TextoDe(const char* codigo) {
  char t[TamTextoPreferencias];
  PreferenciasATexto(codigo, t, sizeof t);
  return t;
}

class PrefRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_pref_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    // The texts are typed only with the preference macros.
    UsarMacrosPref = 1;
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    datos_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(datos_, nullptr);
    DatosModificados = 0;
  }
  void TearDown() override {
    datos_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    VentanaDistriConex = nullptr;
    SesionesQuitadasRegenerar = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
    UsarMacrosPref = 0;
    NoNuevosNombres = 0;
  }

  void Pestana(const char* nombre) {
    datos_->MostrarPestana(nombre);
    QApplication::processEvents();
  }
  // A click on a cell of a mark grid.
  static void Clic(plat::TRejillaMarcas* g, int fila, int columna) {
    QTest::mouseClick(g, Qt::LeftButton, {}, g->RectCelda(fila, columna).center());
    QApplication::processEvents();
  }
  // Types into a text field and leaves it for `despues`.
  static void Escribir(QPlainTextEdit* e, const QString& texto, QWidget* despues) {
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    despues->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  static void Pulsar(QPushButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  // A click on a row of a data grid, in the cell of `campo`.
  static void ClicFila(plat::TDBGrid* g, int fila, const char* campo) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
  }
  // The teachers tab on its first ordinary teacher: its slot.
  int32_t PrimerProfesor() {
    Pestana("TabProfes");
    TTable& t = DataMod->TablaProf;
    for (t.First(); !t.Eof() && Abrev(t) == "*"; t.Next()) {
    }
    QApplication::processEvents();
    const int32_t k = BuscarEntidad(Profes, Abrev(t).c_str(), -1);
    EXPECT_LT(k, INDETERMINADO);
    return k;
  }

  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoDatos* datos_ = nullptr;
  plat::UiDePrueba ui_;
};

TEST_F(PrefRecorrido, TheTeachersTabDocksTheWindowAndTypedMarksGoToTheTeacher) {
  const int32_t k = PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->parentWidget(), v_->PanelInfo);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->PanelProf->isVisible());
  const std::string abrev = plat::TextoCampo(Profes[k].Abrev).data();
  EXPECT_TRUE(f->LProf->text().startsWith(QString::fromStdString("Profesor:\n" + plat::Win1252AUtf8(abrev))))
      << f->LProf->text().toStdString();
  EXPECT_TRUE(f->stRecuentoProf->text().startsWith(QStringLiteral("Tot:")));
  // The grid is laid out for the week of the school.
  EXPECT_EQ(f->gridPrefProf->Filas(), NumHoras);
  EXPECT_TRUE(f->gridPrefProf->ColumnaVisible(2 * NumDias - 2));
  EXPECT_FALSE(f->gridPrefProf->ColumnaVisible(2 * NumDias)) << NumDias << " " << MediasHoras;

  // "X" then "Z" from Monday's first hour.
  std::memset(Profes[k].Marcas, '.', PosicionesSemana);
  std::memset(Profes[k].CodPref, 0, sizeof Profes[k].CodPref);
  datos_->ActualizarPreferencias();
  Clic(f->gridPrefProf, 0, 0);
  QTest::keyClicks(f->gridPrefProf, QStringLiteral("XZ"));
  QApplication::processEvents();
  EXPECT_EQ(Profes[k].Marcas[0], 'x');
  const int segunda = MediasHoras ? 1 : 2 * NumHoras;
  EXPECT_EQ(Profes[k].Marcas[segunda], 'z');
  EXPECT_EQ(f->gridPrefProf->Columna(), MediasHoras ? 2 : 4);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_TRUE(f->BCopiar->isEnabled());

  // Tab moves like an arrow key and stays in the grid; hidden columns are
  // stepped over.
  const int paso = MediasHoras ? 1 : 2;
  const int antes = f->gridPrefProf->Columna();
  QTest::keyClick(f->gridPrefProf, Qt::Key_Tab);
  EXPECT_EQ(f->gridPrefProf->Columna(), antes + paso);
  EXPECT_TRUE(f->gridPrefProf->hasFocus());
  QTest::keyClick(f->gridPrefProf, Qt::Key_Backtab);
  QTest::keyClick(f->gridPrefProf, Qt::Key_Down);
  EXPECT_EQ(f->gridPrefProf->Columna(), antes);
  EXPECT_EQ(f->gridPrefProf->Fila(), 1);
  // Space cycles the mark in place.
  QTest::keyClick(f->gridPrefProf, Qt::Key_Space);
  EXPECT_EQ(f->gridPrefProf->Columna(), antes);
  EXPECT_EQ(Profes[k].Marcas[PosicionCeldaPref(1, antes)], 'p');

  // A text typed and left is normalised and becomes the teacher's code;
  // the grid keeps its own marks.
  Escribir(f->EditPrefProf, QStringLiteral("Alt,x(0,1)"), f->gridPrefProf);
  EXPECT_EQ(f->EditPrefProf->toPlainText(), QStringLiteral("x(0,1)"));
  EXPECT_EQ(TextoDe(Profes[k].CodPref), "x(0,1)");
  EXPECT_EQ(Profes[k].Marcas[segunda], 'z');
  // A double quote types the half sign.
  Escribir(f->EditPrefProf, QStringLiteral("x(0,1\")"), f->gridPrefProf);
  EXPECT_EQ(TextoDe(Profes[k].CodPref), "x(0,1\xbd)");
  // A mark where the text sets the half hour is refused.
  Clic(f->gridPrefProf, 0, 0);
  QTest::keyClicks(f->gridPrefProf, QStringLiteral("p"));
  EXPECT_EQ(Profes[k].Marcas[0], 'x');
  EXPECT_EQ(f->gridPrefProf->Columna(), MediasHoras ? 1 : 2);
}

TEST_F(PrefRecorrido, TheDockedWindowFitsTheScreen) {
  Pestana("TabAsig");
  ClicFila(datos_->DBGridAsig, 0, "ASIG");
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  EXPECT_LE(v_->height(), 800);
  EXPECT_LE(v_->width(), 1280);
  EXPECT_LE(f->minimumSizeHint().width(), v_->PanelInfo->width());
  const QRect r(f->mapTo(v_.get(), QPoint(0, 0)), f->size());
  EXPECT_LE(r.bottom(), v_->height()) << r.bottom();
  EXPECT_LE(r.right(), v_->width()) << r.right();
  // Every button of the bar can be seen whole.
  for (QPushButton* b : {f->BCortar, f->BCopiar, f->BPegar, f->BPegarEn, f->BAsistente}) {
    const QPoint esquina = b->mapTo(f, QPoint(b->width(), b->height()));
    EXPECT_LE(esquina.x(), f->width()) << b->objectName().toStdString();
  }
}

TEST_F(PrefRecorrido, TheSubjectLineShowsItsFourAreasAndTheClassroomUnderTheCursor) {
  Pestana("TabAsig");
  plat::TDBGrid* g = datos_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ClicFila(g, 0, "ASIG");
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->isVisible());
  EXPECT_TRUE(f->PanelAsig->isVisible());
  EXPECT_TRUE(f->PanelGrup->isVisible());
  t.First();
  EXPECT_TRUE(f->LAsig->text().startsWith(QStringLiteral("Asignatura:\n")));
  EXPECT_EQ(f->Editor.AbrevAula, [&] {
    std::string a = t.FieldByName("AULA0").AsString();
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
  }());
  // With alternative classrooms, the column under the cursor chooses.
  ASSERT_GE(g->ColumnaDeCampo("AULA1"), 0);
  {
    UsarAulasAlter = 1;
    // The option shows the alternative classroom columns.
    datos_->AjustarColumnas();
    QApplication::processEvents();
    const std::string otra = plat::TextoCampo(Aulas[NumAulas - 1].Abrev).data();
    t.First();
    t.Edit();
    t.FieldByName("AULA1").SetAsString(otra);
    t.Post();
    ClicFila(g, 0, "AULA1");
    EXPECT_EQ(f->Editor.AbrevAula, otra);
    ClicFila(g, 0, "AULA0");
    EXPECT_NE(f->Editor.AbrevAula, otra);
    UsarAulasAlter = 0;
    datos_->AjustarColumnas();
  }

  // Typing into the line grid writes only the line's own marks.
  TLineaAsig* l = f->Editor.LineaPref;
  ASSERT_NE(l, nullptr);
  const int32_t p = l->IdProf;
  const char antes = p >= 0 && p < MaxProfes ? Profes[p].Marcas[2] : '.';
  Clic(f->gridPref, 1, 0);
  const char marca = f->gridPref->OnTextoCelda(1, 0).toStdString()[0] == '.' ? 'o' : '.';
  QTest::keyClick(f->gridPref, marca);
  if (marca == 'o') {
    EXPECT_EQ(l->Marcas[2], 'o');
  }
  if (p >= 0 && p < MaxProfes) {
    EXPECT_EQ(Profes[p].Marcas[2], antes);
  }
}

TEST_F(PrefRecorrido, CopyOnATeacherAndPasteIntoTwoGroups) {
  Pestana("TabAsig");
  ClicFila(datos_->DBGridAsig, 0, "ASIG");
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->PanelProf->isVisible());
  // The teacher's text and a mark.
  Escribir(f->EditPrefProf, QStringLiteral("Lx(0,2)"), f->gridPrefProf);
  Clic(f->gridPrefProf, 3, 0);
  QTest::keyClick(f->gridPrefProf, 'p');
  EXPECT_FALSE(f->BPegar->isEnabled());
  Clic(f->gridPrefProf, 0, 0);
  ASSERT_NO_FATAL_FAILURE(Pulsar(f->BCopiar));
  EXPECT_TRUE(f->BPegar->isEnabled());
  // Into the groups: the group grid has the focus.
  Clic(f->gridPrefGrup, 0, 0);
  EXPECT_TRUE(f->BPegarEn->isEnabled());
  QString titulo;
  std::vector<std::string> elegidos;
  CuandoHaya([] { return qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget()); },
             [&] {
               auto* d = qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget());
               titulo = d->windowTitle();
               TTable& lista = DataMod->TablaGrupList;
               lista.Last();
               d->Lista()->SelectRecord();
               elegidos.push_back(Abrev(lista));
               lista.Prior();
               d->Lista()->SelectRecord();
               elegidos.push_back(Abrev(lista));
               d->accept();
             });
  ASSERT_NO_FATAL_FAILURE(Pulsar(f->BPegarEn));
  EXPECT_EQ(titulo, QStringLiteral("Lista de grupos"));
  ASSERT_EQ(elegidos.size(), 2u);
  const int fila3 = 3 * 2;  // hour 4, Monday's first half
  for (const std::string& a : elegidos) {
    const int32_t g = BuscarEntidad(Grupos, a.c_str(), -1);
    ASSERT_LT(g, INDETERMINADO) << a;
    EXPECT_EQ(TextoDe(Grupos[g].CodPref), "Lx(0,2)") << a;
    EXPECT_EQ(Grupos[g].Marcas[fila3], 'p') << a;
  }
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(PrefRecorrido, TheWizardAddsItemsToTheFieldWithTheFocus) {
  const int32_t k = PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  Escribir(f->EditPrefProf, QString(), f->gridPrefProf);
  f->EditPrefProf->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  DatosModificados = 0;
  bool ocultos = false;
  CuandoHaya([] { return FormPrefAsist && FormPrefAsist->isVisible(); },
             [&] {
               TFormPrefAsist* a = FormPrefAsist;
               ocultos = (NumDias >= 7 || a->CBDias[6]->isHidden()) &&
                         (NumDias >= 6 || a->CBDias[5]->isHidden());
               QTest::mouseClick(a->BAnadir, Qt::LeftButton);
               a->CBDias[0]->click();
               a->RBPrincipioInterv->click();
               a->EdDesde->setText(QStringLiteral("2"));
               a->EdHasta->setText(QStringLiteral("3"));
               QTest::mouseClick(a->BAnadir, Qt::LeftButton);
               QTest::mouseClick(a->BOK, Qt::LeftButton);
             });
  ASSERT_NO_FATAL_FAILURE(Pulsar(f->BAsistente));
  EXPECT_TRUE(ocultos);
  const std::string esperado = "x(0," + std::to_string(NumHoras) + "),La(2,3)";
  EXPECT_EQ(TextoDe(Profes[k].CodPref), esperado);
  EXPECT_EQ(f->EditPrefProf->toPlainText().toStdString(), esperado);
  EXPECT_EQ(DatosModificados, 1);

  // "Cancelar" hands nothing back.
  QApplication::setActiveWindow(v_.get());
  QApplication::processEvents();
  QTest::mouseClick(f->EditPrefProf->viewport(), Qt::LeftButton);
  QApplication::processEvents();
  CuandoHaya([] { return FormPrefAsist && FormPrefAsist->isVisible(); },
             [] {
               QTest::mouseClick(FormPrefAsist->BBorrar, Qt::LeftButton);
               QTest::mouseClick(FormPrefAsist->BCancelar, Qt::LeftButton);
             });
  ASSERT_NO_FATAL_FAILURE(Pulsar(f->BAsistente));
  EXPECT_EQ(TextoDe(Profes[k].CodPref), esperado);
  EXPECT_EQ(FormPrefAsist, nullptr);
}

// What the wizard's items cannot say is refused at "Añadir" where it was
// typed, in Spanish, and the sample stays as it was: an hour that is no
// hour of the day, a number of days past the week, an item past the ten a
// text holds. The parser took them quietly (a bound as 0 or the day's end,
// the days as every day, the eleventh item not at all). Cancelar then hands
// nothing back.
TEST_F(PrefRecorrido, TheWizardRefusesWhatItsItemsCannotSayWhereItWasTyped) {
  const int32_t k = PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  const std::string codigo = TextoDe(Profes[k].CodPref);
  std::string diez;
  for (int i = 0; i < 10; ++i) diez += i ? ",x(0,1)" : "x(0,1)";
  enum Caja { Desde, Hasta, NumeroDias, Muestra };
  const struct {
    const char* nombre;
    Caja caja;
    QString texto;
    std::string mensaje;
  } casos[] = {
      {"a start that is no number", Desde, QStringLiteral("abc"),
       "Escriba un número de 0 a " + std::to_string(NumHoras) + "."},
      {"an end past the day", Hasta, QString::number(NumHoras + 1),
       "Escriba un número de 0 a " + std::to_string(NumHoras) + "."},
      {"more days than the week", NumeroDias, QString::number(NumDias + 1),
       "Escriba un número de 1 a " + std::to_string(NumDias) + "."},
      {"an eleventh item", Muestra, QString::fromStdString(diez), "No se puede añadir"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    QApplication::setActiveWindow(v_.get());
    f->EditPrefProf->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    bool visto = false, enLaCaja = false;
    QString queda, muestra, muestraAntes;
    CuandoHaya([] { return FormPrefAsist && FormPrefAsist->isVisible(); }, [&] {
      TFormPrefAsist* a = FormPrefAsist;
      visto = true;
      QLineEdit* caja = c.caja == Desde        ? a->EdDesde
                        : c.caja == Hasta      ? a->EdHasta
                        : c.caja == NumeroDias ? a->EdNumDias
                                               : a->EdMuestra;
      if (c.caja == NumeroDias) QTest::mouseClick(a->CBNumDias, Qt::LeftButton, {},
                                                  QPoint(8, a->CBNumDias->height() / 2));
      caja->setFocus(Qt::MouseFocusReason);
      caja->selectAll();
      QTest::keyClicks(caja, c.texto);
      muestraAntes = a->EdMuestra->text();
      QTest::mouseClick(a->BAnadir, Qt::LeftButton);
      QApplication::processEvents();
      enLaCaja = QApplication::focusWidget() == caja;
      queda = caja->text();
      muestra = a->EdMuestra->text();
      QTest::mouseClick(a->BCancelar, Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(Pulsar(f->BAsistente));
    ASSERT_TRUE(visto);
    EXPECT_EQ(ui_.mensajes.size(), 1u);
    const std::string dicho = ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto;
    EXPECT_NE(dicho.find(c.mensaje), std::string::npos) << dicho;
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(queda, c.texto);
    EXPECT_EQ(muestra, muestraAntes);
    EXPECT_EQ(TextoDe(Profes[k].CodPref), codigo);
  }
}

// A teacher's text whose reading would lose items (one it cannot read and
// those after it, an eleventh) is not stored when its field is left: it
// stays as typed, with the keyboard, and a Spanish message says why. It
// was stored cut to what could be read, unsaid.
TEST_F(PrefRecorrido, ATextThatWouldLoseItemsIsSaidAndKeptInItsField) {
  const int32_t k = PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  Escribir(f->EditPrefProf, QStringLiteral("x(0,1)"), f->gridPrefProf);
  ASSERT_EQ(TextoDe(Profes[k].CodPref), "x(0,1)");
  QString once;
  for (int i = 0; i < 11; ++i) once += i ? QStringLiteral(",p(0,1)") : QStringLiteral("p(0,1)");
  const struct {
    const char* nombre;
    QString texto;
  } casos[] = {{"an item it cannot read", QStringLiteral("x(0,2),q(1,2),p(3,4)")},
               {"an eleventh item", once}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    Escribir(f->EditPrefProf, c.texto, f->gridPrefProf);
    QApplication::processEvents();
    EXPECT_EQ(ui_.mensajes.size(), 1u);
    const std::string dicho = ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto;
    EXPECT_NE(dicho.find("No se entiende todo el texto"), std::string::npos) << dicho;
    EXPECT_EQ(f->EditPrefProf->toPlainText(), c.texto);
    EXPECT_EQ(QApplication::focusWidget(), f->EditPrefProf);
    EXPECT_EQ(TextoDe(Profes[k].CodPref), "x(0,1)");
  }
}

TEST_F(PrefRecorrido, EachTabDocksItsOwnWindow) {
  PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->isVisible());
  // Subject names: the colour window, with the current name's colours.
  Pestana("TabNomAsg");
  EXPECT_TRUE(f->isHidden());
  auto* colores = dynamic_cast<TFormColorNomAsg*>(FormColorNomAsg);
  ASSERT_NE(colores, nullptr);
  EXPECT_TRUE(colores->isVisible());
  EXPECT_EQ(colores->parentWidget(), v_->PanelInfo);
  TTable& n = DataMod->TablaNomAsg;
  ASSERT_FALSE(n.FieldByName("COLORFONDO").AsString().empty());
  EXPECT_EQ(colores->ShapeMuestraSolido->Fondo(),
            static_cast<plat::TColor>(n.FieldByName("COLORFONDO").AsInteger()));
  // Another name shows its own colours.
  n.Last();
  QApplication::processEvents();
  EXPECT_EQ(colores->ShapeMuestraSolido->Fondo(),
            static_cast<plat::TColor>(n.FieldByName("COLORFONDO").AsInteger()));
  // Connections: the distribution window alone.
  Pestana("TabConex");
  EXPECT_TRUE(f->isHidden());
  EXPECT_TRUE(colores->isHidden());
  if (FormDistriConex) {
    EXPECT_TRUE(FormDistriConex->isVisible());
  }
  // Groups: the preferences again, the others hidden.
  Pestana("TabGrupos");
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(colores->isHidden());
  if (FormDistriConex) {
    EXPECT_TRUE(FormDistriConex->isHidden());
  }
  EXPECT_TRUE(f->PanelGrup->isVisible());
  // Departments: nothing is filled, nothing shown.
  f->Editor.AbrevProf = "sin tocar";
  Pestana("TabDepart");
  EXPECT_TRUE(f->isHidden());
  datos_->ActualizarPreferencias();
  EXPECT_EQ(f->Editor.AbrevProf, "sin tocar");
  // The summary tab hides every docked window.
  Pestana("TabResPref");
  EXPECT_TRUE(f->isHidden());
  EXPECT_TRUE(colores->isHidden());
}

TEST_F(PrefRecorrido, TheUndeterminedTeachersRowHidesTheWindowAndLocksItsEdits) {
  UsarProfIndet = 1;
  datos_->GrabarProf();
  PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  TTable& t = DataMod->TablaProf;
  bool hay = false;
  for (t.First(); !t.Eof(); t.Next())
    if (Abrev(t) == "*") {
      hay = true;
      break;
    }
  ASSERT_TRUE(hay);
  QApplication::processEvents();
  EXPECT_TRUE(f->isHidden());
  EXPECT_FALSE(datos_->wwDBEditNomProf->isEnabled());
  EXPECT_FALSE(datos_->wwDBEditAbrevProf->isEnabled());
  // The next ordinary teacher shows it again; with the names locked the
  // abbreviation stays disabled.
  NoNuevosNombres = 1;
  for (t.First(); !t.Eof() && Abrev(t) == "*"; t.Next()) {
  }
  QApplication::processEvents();
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(datos_->wwDBEditNomProf->isEnabled());
  EXPECT_FALSE(datos_->wwDBEditAbrevProf->isEnabled());
}

TEST_F(PrefRecorrido, TheSummaryTabCountsEveryTeacher) {
  Pestana("TabResPref");
  ASSERT_EQ(datos_->wwDBLookupComboDlgProfes1->Texto(), "*");
  auto* boton = datos_->findChild<QPushButton*>(QStringLiteral("BPrefProf"));
  ASSERT_NE(boton, nullptr);
  // Every teacher free on Monday's first half hour but one.
  int32_t profes = 0;
  for (int32_t p = 0; p < NumProfes; ++p)
    if (Profes[p].Id != NINGUNO) {
      ++profes;
      Profes[p].Marcas[0] = '.';
      std::memset(Profes[p].CodPref, 0, sizeof Profes[p].CodPref);
    }
  Profes[0].Marcas[0] = 'x';
  ASSERT_NO_FATAL_FAILURE(Pulsar(boton));
  QTableWidget* g = datos_->SGResPref;
  EXPECT_EQ(g->rowCount(), NumHoras + 3);
  EXPECT_EQ(g->columnCount(), 2 * NumDias + 1);
  EXPECT_EQ(g->item(3, 1)->text().toStdString(), std::to_string(profes - 1) + "/1");
  EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Hora"));
  EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral(".p/xz"));
  EXPECT_EQ(g->isColumnHidden(2), MediasHoras == 0);
}

TEST_F(PrefRecorrido, AWindowClosedWithTheOthersComesBackForTheNewWeek) {
  PrimerProfesor();
  ASSERT_NE(VentanaPref(), nullptr);
  const int horas = NumHoras;
  v_->CerrarVentanas();
  EXPECT_EQ(FormPref, nullptr);
  InsertarHora(0);
  ASSERT_EQ(NumHoras, horas + 1);
  v_->AbrirMarcoDatos(0);
  QApplication::processEvents();
  datos_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos_, nullptr);
  PrimerProfesor();
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->gridPrefProf->Filas(), horas + 1);
  EXPECT_FALSE(f->BPegar->isEnabled());
  EXPECT_EQ(HayCopiaPref, 0);
  // A long day scrolls inside the docked window, which stays in its panel.
  while (NumHoras < 14) InsertarHora(0);
  v_->CerrarVentanas();
  v_->AbrirMarcoDatos(0);
  QApplication::processEvents();
  datos_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos_, nullptr);
  Pestana("TabAsig");
  ClicFila(datos_->DBGridAsig, 0, "ASIG");
  f = VentanaPref();
  ASSERT_NE(f, nullptr);
  auto abajo = [this](QWidget* w) { return w->mapTo(v_.get(), QPoint(0, w->height())).y(); };
  EXPECT_LE(abajo(static_cast<QWidget*>(f)), abajo(v_->PanelInfo));
  EXPECT_LE(abajo(static_cast<QWidget*>(f->ScrollBox1)), abajo(v_->PanelInfo));
}

}  // namespace

}  // namespace prueba_pref_recorrido
