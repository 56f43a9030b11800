// No key deletes what the user typed, walked with real keys in the real main
// window on the sample school, each value checked in the file saved and
// opened again: an Alt letter on a preference grid, Space and Down on a
// line's teacher or classroom, a building typed into the classrooms' form,
// and the subject names typed row after row; and the windows around the
// data: the error list's jump, the data wizard's steps, the generation
// wizard stepping aside for the list of the sessions a change removed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Choques.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "solutions/Quitadas.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_sinborrar_recorrido {

namespace {

using plat::TDBGrid;

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class SinBorrar : public TRecorridoEjemplo {
 protected:
  SinBorrar() : TRecorridoEjemplo("test_sinborrar_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    QApplication::setActiveWindow(v_.get());
  }
  // Salvar horario, then the file opened again as the program opens it:
  // the model holds what the file holds.
  void SalvarYReabrir(const char* item = "MSalvarDatos") {
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SalvarYReabrir(item));
    // The timetable the file holds is sound.
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
};

// ------------------------------------------------------------ marks

TEST_F(SinBorrar, AnAltLetterOnAPreferenceGridKeepsTheMark) {
  ClicPestana(TPestana::Profes);
  const int32_t k = BuscarEntidad(Profes, Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString()).c_str(), -1);
  ASSERT_TRUE(k >= 0 && k < MaxProfes);
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  plat::TRejillaMarcas* r = f->gridPrefProf;
  ASSERT_TRUE(r->isVisible());
  Reactivar();
  QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(0, 0).center());
  QApplication::processEvents();
  ASSERT_TRUE(r->hasFocus());
  const int s = PosicionCeldaPref(0, 0);
  // "p" typed on Monday hour 1, then the cell clicked again.
  Tecla(Qt::Key_P);
  ASSERT_EQ(Profes[k].Marcas[s], 'p');
  for (const Qt::Key letra : {Qt::Key_Q, Qt::Key_K}) {
    QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(0, 0).center());
    QApplication::processEvents();
    Tecla(letra, Qt::AltModifier);
    while (QWidget* p = QApplication::activePopupWidget()) {
      p->close();
      QApplication::processEvents();
    }
    EXPECT_EQ(Profes[k].Marcas[s], 'p') << "Alt+" << char(letra);
  }
  // Space still cycles the mark in place.
  QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(0, 0).center());
  QApplication::processEvents();
  Tecla(Qt::Key_Space);
  EXPECT_EQ(Profes[k].Marcas[s], 'x');
  EXPECT_EQ(r->Columna(), 0);
  const std::string abrev(plat::TextoCampo(Profes[k].Abrev));
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  const int32_t k2 = BuscarEntidad(Profes, abrev.c_str(), -1);
  ASSERT_TRUE(k2 >= 0 && k2 < MaxProfes);
  EXPECT_EQ(Profes[k2].Marcas[s], 'x');
}


// ------------------------------------------------------------ a line's teacher and classroom

// A line's teacher or classroom cell: Space then Down moves on and keeps
// the name; Delete then Down, or another name typed over, is meant.
struct CasoCelda {
  const char* nombre;
  const char* campo;
  std::function<void()> teclas;
  bool vacia;  // the cell is emptied on purpose
  bool otra;   // another name typed over it
};

class Celda : public SinBorrar, public ::testing::WithParamInterface<CasoCelda> {};

TEST_P(Celda, AMovingKeyNeverEmptiesIt) {
  const CasoCelda& c = GetParam();
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  // A line whose teacher and classroom are a teacher's and a classroom's.
  int fila = -1;
  for (int f = 0; f < g->Modelo()->rowCount() && fila < 0; ++f) {
    const std::string prof = Recortado(g->Modelo()->Texto(f, "PROF"));
    const std::string aula = Recortado(g->Modelo()->Texto(f, "AULA0"));
    if (f > 0 && !prof.empty() && prof[0] != '*' && BuscarEntidad(Profes, prof.c_str(), -1) < MaxProfes &&
        !aula.empty() && BuscarEntidad(Aulas, aula.c_str(), -1) < MaxAulas)
      fila = f;
  }
  ASSERT_GE(fila, 0);
  const long id = std::stol(Recortado(g->Modelo()->Texto(fila, "ID")));
  ASSERT_TRUE(id >= 0 && id < NumLineas);
  const std::string antes = Recortado(g->Modelo()->Texto(fila, c.campo));
  // Another teacher's or classroom's name, for the case that types it.
  std::string otro;
  TEntidad* arr = std::string(c.campo) == "PROF" ? Profes : Aulas;
  const int32_t n = std::string(c.campo) == "PROF" ? NumProfes : NumAulas;
  for (int32_t k = 0; k < n && otro.empty(); ++k)
    if (arr[k].Id != NINGUNO && plat::TextoCampo(arr[k].Abrev) != antes && arr[k].Abrev[0] != '*')
      otro = plat::TextoCampo(arr[k].Abrev);
  ASSERT_FALSE(otro.empty());
  ClicCelda(g, fila, c.campo);
  if (c.otra) {
    ASSERT_NO_FATAL_FAILURE(Teclear(plat::Win1252AUtf8(otro)));
  } else {
    ASSERT_NO_FATAL_FAILURE(c.teclas());
  }
  Tecla(Qt::Key_Down);
  ASSERT_TRUE(g->CerrarEditor() && g->Post());
  const std::string esperado = c.vacia ? "" : c.otra ? otro : antes;
  const auto del = [&](const TLineaAsig& l) {
    return std::string(c.campo) == "PROF" ? std::string(plat::TextoCampo(l.Prof)) : std::string(plat::TextoCampo(l.Aula[0]));
  };
  EXPECT_EQ(del(LineasAsig[id]), esperado);
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  EXPECT_EQ(del(LineasAsig[id]), esperado) << "in the file saved";
}

const CasoCelda casosCelda[] = {
    {"SpaceDownOnTheTeacher", "PROF", [] { Tecla(Qt::Key_Space); }, false, false},
    {"SpaceDownOnTheClassroom", "AULA0", [] { Tecla(Qt::Key_Space); }, false, false},
    {"SpacesDownOnTheTeacher", "PROF", [] { Teclear("  "); }, false, false},
    {"DeleteDownEmptiesTheTeacher", "PROF", [] { Tecla(Qt::Key_Delete); }, true, false},
    {"DeleteDownEmptiesTheClassroom", "AULA0", [] { Tecla(Qt::Key_Delete); }, true, false},
    {"AnotherTeacherTypedOver", "PROF", [] {}, false, true},
    {"AnotherClassroomTypedOver", "AULA0", [] {}, false, true},
};

INSTANTIATE_TEST_SUITE_P(Casos, Celda, ::testing::ValuesIn(casosCelda),
                         [](const ::testing::TestParamInfo<CasoCelda>& i) { return std::string(i.param.nombre); });

// ------------------------------------------------------------ one-letter fields

// A building typed into the classrooms' form: the field takes the one
// character the file keeps, so what shows is what is saved.
TEST_F(SinBorrar, TheBuildingFieldTakesTheOneCharacterItKeeps) {
  ClicPestana(TPestana::Aulas);
  // A classroom of its own (the undetermined one takes no building).
  for (int i = 0; i < 20 && Recortado(DataMod->TablaAula.FieldByName("ABREV").AsString())[0] == '*'; ++i) {
    QTest::mouseClick(marco_->wwDBNavigator3->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
  }
  plat::TDBLookupCombo* e = marco_->wwDBEditEdif;
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->isVisible());
  const std::string abrev = Recortado(DataMod->TablaAula.FieldByName("ABREV").AsString());
  Reactivar();
  QTest::mouseClick(e, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(e->hasFocus());
  e->selectAll();
  ASSERT_NO_FATAL_FAILURE(Teclear("Pabellón"));
  EXPECT_EQ(e->text().toStdString(), "P") << "the field shows more than it keeps";
  Tecla(Qt::Key_Tab);
  const int32_t k = BuscarEntidad(Aulas, abrev.c_str(), -1);
  ASSERT_TRUE(k >= 0 && k < MaxAulas);
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  const int32_t k2 = BuscarEntidad(Aulas, abrev.c_str(), -1);
  ASSERT_TRUE(k2 >= 0 && k2 < MaxAulas);
  EXPECT_EQ(std::string(plat::TextoCampo(Aulas[k2].Edificio)), "P");
  ClicPestana(TPestana::Aulas);
  for (int i = 0; i < 20 && Recortado(DataMod->TablaAula.FieldByName("ABREV").AsString()) != abrev; ++i) {
    QTest::mouseClick(marco_->wwDBNavigator3->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
  }
  EXPECT_EQ(marco_->wwDBEditEdif->text().toStdString(), "P");
}

// ------------------------------------------------------------ subject names

class NombresAsig : public SinBorrar {
 protected:

  // A new timetable, its general parameters accepted as they come, on the
  // subject names' tab.
  void Nuevo(const char* item = "MNuevosDatos") {
    bool visto = false;
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      visto = true;
      QApplication::setActiveWindow(FormParaGen);
      QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
    });
    ASSERT_NE(v_->Item(item), nullptr) << item;
    v_->Item(item)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(visto);
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    QApplication::setActiveWindow(v_.get());
    ClicPestana(TPestana::NomAsg);
  }
  // Salvar horario como into the test's own file: the file dialog, which
  // asks before replacing one, answered with it.
  void SalvarComo() {
    const QString ruta = QString::fromStdString(archivo_.string());
    plat::HookSalvarArchivo = [ruta](const QString&, const QString&) { return ruta; };
    const auto sinGancho = qScopeGuard([] { plat::HookSalvarArchivo = nullptr; });
    ASSERT_NO_FATAL_FAILURE(SalvarYReabrir("MSalvarDatosComo"));
  }
};

// Where the new timetable is started from: a fresh program with none open,
// or another timetable.
enum class Inicio { OtroHorario, ProgramaNuevo, Asistente };
class Filas : public NombresAsig, public ::testing::WithParamInterface<Inicio> {
 protected:
  void SetUp() override {
    if (GetParam() == Inicio::OtroHorario) return NombresAsig::SetUp();
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    archivo_ = prog_.ruta() / "nuevo.DAT";
    QApplication::setActiveWindow(v_.get());
  }
};

// The same keys on every row put the same values in the same columns, each
// row from its abbreviation: Abrev, Tab, Abrev. 2, Tab, Nombre, then Tab on
// to the next row, every cell it passes in sight.
TEST_P(Filas, TheSameKeysFillTheSameColumnsOnEveryRow) {
  // The data wizard starts a new timetable and stays on top while the user
  // types.
  ASSERT_NO_FATAL_FAILURE(Nuevo(GetParam() == Inicio::Asistente ? "MAsistenteEntrarDatos1" : "MNuevosDatos"));
  if (GetParam() == Inicio::Asistente) {
    ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
    ASSERT_EQ(marco_->PageControl->currentWidget()->objectName(), QStringLiteral("TabNomAsg"));
  }
  TDBGrid* g = marco_->DBGridNomAsg;
  const struct {
    const char* abrev;
    const char* abrev8;
    const char* nombre;
  } filas[] = {{"MAT", "Mates", "Matemáticas"}, {"FRA", "Franc", "Francés"}, {"ING", "Ingl", "Inglés"}};
  std::vector<std::string> recorrido;
  // A click into the empty list, where the first abbreviation goes, on
  // whatever the user sees there.
  ASSERT_EQ(g->Modelo()->rowCount(), 0);
  {
    const int c = g->ColumnaDeCampo("ABREV");
    const QPoint enVista(g->columnViewportPosition(c) + g->columnWidth(c) / 2, 10);
    const QPoint enRejilla = g->viewport()->mapTo(g, enVista);
    QWidget* destino = g->childAt(enRejilla);
    ASSERT_NE(destino, nullptr);
    Reactivar();
    QTest::mouseClick(destino, Qt::LeftButton, {}, destino->mapFrom(g, enRejilla));
    QApplication::processEvents();
  }
  for (const auto& f : filas) {
    SCOPED_TRACE(f.abrev);
    ASSERT_NO_FATAL_FAILURE(Teclear(f.abrev));
    EXPECT_EQ(g->CampoSeleccionado(), "ABREV");
    Tecla(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(Teclear(f.abrev8));
    Tecla(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(Teclear(f.nombre));
    // On to the row's end and the next row, as Tab goes: every cell it
    // stops on is one in sight.
    const int fila = g->currentIndex().row();
    std::vector<std::string> pasos;
    for (int i = 0; i < 12 && g->currentIndex().row() == fila; ++i) {
      Tecla(Qt::Key_Tab);
      pasos.push_back(g->CampoSeleccionado());
      const QModelIndex c = g->currentIndex();
      EXPECT_FALSE(g->isColumnHidden(c.column())) << pasos.back();
      EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(c))) << pasos.back() << " out of sight";
    }
    if (recorrido.empty()) recorrido = pasos;
    EXPECT_EQ(pasos, recorrido) << "Tab takes another way on this row";
    EXPECT_EQ(g->currentIndex().row(), fila + 1);
    EXPECT_EQ(g->CampoSeleccionado(), "ABREV");
  }
  Tecla(Qt::Key_Escape);
  Tecla(Qt::Key_Escape);
  ASSERT_TRUE(g->CerrarEditor() && g->Post());
  ASSERT_NO_FATAL_FAILURE(SalvarComo());
  ASSERT_EQ(NumNomAsig, 3);
  for (std::size_t i = 0; i < std::size(filas); ++i) {
    const int32_t k = BuscarNomAsig(filas[i].abrev, -1);
    ASSERT_TRUE(k >= 0 && k < MaxNomAsig) << filas[i].abrev;
    EXPECT_EQ(plat::TextoCampo(NomAsig[k].Abrev8), filas[i].abrev8);
    EXPECT_EQ(plat::Win1252AUtf8(plat::TextoCampo(NomAsig[k].Nombre)), filas[i].nombre);
    EXPECT_EQ(NomAsig[k].DeNivel[0], '\0');
    EXPECT_EQ(NomAsig[k].DeCurso[0], '\0');
  }
}

INSTANTIATE_TEST_SUITE_P(Desde, Filas,
                         ::testing::Values(Inicio::OtroHorario, Inicio::ProgramaNuevo, Inicio::Asistente),
                         [](const ::testing::TestParamInfo<Inicio>& i) {
                           return std::string(i.param == Inicio::OtroHorario     ? "AnotherTimetable"
                                              : i.param == Inicio::ProgramaNuevo ? "AFreshProgram"
                                                                                 : "TheDataWizard");
                         });

// A row typed without its abbreviation is refused with a message, and what
// was typed stays to be completed.
TEST_F(NombresAsig, ARowWithoutItsAbbreviationIsRefusedAndKept) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  TDBGrid* g = marco_->DBGridNomAsg;
  ASSERT_NO_FATAL_FAILURE(Teclear("MAT\tMates\tMatemáticas"));
  Tecla(Qt::Key_Down);
  ASSERT_EQ(g->CampoSeleccionado(), "ABREV");
  // The second row: Tab past its abbreviation, a name, Down.
  Tecla(Qt::Key_Tab);
  ASSERT_NO_FATAL_FAILURE(Teclear("Lengua"));
  const std::size_t mensajes = ui_.mensajes.size();
  Tecla(Qt::Key_Down);
  ASSERT_GT(ui_.mensajes.size(), mensajes) << "accepted without a word";
  EXPECT_NE(ui_.mensajes.back().texto.find("abreviatura"), std::string::npos) << ui_.mensajes.back().texto;
  EXPECT_EQ(g->Modelo()->rowCount(), 2);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "ABREV8")), "Lengua");
  // Another tab clicked with the row still without it: said again, the tab
  // stays, and the row is still there to complete.
  const std::size_t antesTab = ui_.mensajes.size();
  ClicPestana(TPestana::Profes);
  EXPECT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::NomAsg));
  EXPECT_EQ(ui_.mensajes.size(), antesTab + 1);
  ASSERT_EQ(g->Modelo()->rowCount(), 2);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "ABREV8")), "Lengua");
  // Its abbreviation typed, it is taken.
  ClicCelda(g, 1, "ABREV");
  ASSERT_NO_FATAL_FAILURE(Teclear("LEN"));
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(g->CerrarEditor() && g->Post());
  ASSERT_NO_FATAL_FAILURE(SalvarComo());
  ASSERT_EQ(NumNomAsig, 2);
  const int32_t k = BuscarNomAsig("LEN", -1);
  ASSERT_TRUE(k >= 0 && k < MaxNomAsig);
  EXPECT_EQ(plat::TextoCampo(NomAsig[k].Abrev8), "Lengua");
}

// ------------------------------------------------------------ around the data

// The error list's first row naming a line, as a user reaches it: a click
// that gives the list the keyboard, then a double click where the pointer is.
void DobleClicErrorEnSuSitio(TDBGrid* g) {
  int fila = -1;
  for (int f = 0; f < g->Modelo()->rowCount() && fila < 0; ++f)
    if (Recortado(g->Modelo()->Texto(f, "TABLA")) == "ASIG" && std::atol(g->Modelo()->Texto(f, "LINEA").c_str()) >= 0)
      fila = f;
  ASSERT_GE(fila, 0);
  const QPoint punto = g->viewport()->mapToGlobal(g->visualRect(g->Modelo()->index(fila, 1)).center());
  Reactivar();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFromGlobal(punto));
  QApplication::processEvents();
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFromGlobal(punto));
  QApplication::processEvents();
}

// A jump from the error list to a line, from another tab and from the lines
// with the cursor on a line of another group: the preferences beside it
// are that line's, its group's among them, and what they show is that group.
TEST_F(SinBorrar, AJumpFromTheErrorListShowsThatLinesGroup) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int ultima = g->Modelo()->rowCount() - 1;
  ASSERT_GT(ultima, 2);
  const std::string grupo = Recortado(g->Modelo()->Texto(ultima, "GRUP"));
  const std::string id = Recortado(g->Modelo()->Texto(ultima, "ID"));
  int otra = -1;
  for (int f = 0; f < ultima && otra < 0; ++f)
    if (Recortado(g->Modelo()->Texto(f, "GRUP")) != grupo) otra = f;
  ASSERT_GE(otra, 0);
  ClicCelda(g, ultima, "PROF");
  ASSERT_NO_FATAL_FAILURE(Teclear("ZZZ9"));
  Tecla(Qt::Key_Return);
  for (const bool desdeLineas : {false, true}) {
    SCOPED_TRACE(desdeLineas ? "from the lines, on a line of another group" : "from another tab");
    // The cursor left on a line of another group.
    ClicCelda(g, otra, "ASIG");
    ASSERT_TRUE(g->CerrarEditor());
    ASSERT_EQ(VentanaPref()->Editor.AbrevGrup, Recortado(g->Modelo()->Texto(otra, "GRUP")));
    if (!desdeLineas) ClicPestana(TPestana::Coment);
    ASSERT_TRUE(HayErrores);
    ASSERT_NO_FATAL_FAILURE(DobleClicErrorEnSuSitio(marco_->gridErrores));
    ASSERT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::Asig));
    const int fila = g->currentIndex().row();
    ASSERT_GE(fila, 0);
    ASSERT_EQ(Recortado(g->Modelo()->Texto(fila, "ID")), id) << "the jump went to another line";
    TFormPref* f = VentanaPref();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Editor.AbrevGrup, grupo);
    EXPECT_NE(f->LGrup->text().toStdString().find(plat::Win1252AUtf8(grupo)), std::string::npos)
        << f->LGrup->text().toStdString();
    EXPECT_TRUE(f->PanelGrup->isVisible());
  }
}

// After a new subject typed in the data, the first click on the data
// wizard's Siguiente goes on to the next step, and the subject is kept.
TEST_F(SinBorrar, TheWizardsFirstSiguienteAfterADataChangeGoesOn) {
  v_->Item("MAsistenteEntrarDatos2")->trigger();
  QApplication::processEvents();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  TFormAsistenteEntrarDatos* w = FormAsistenteEntrarDatos;
  ASSERT_EQ(w->Paso, 1);
  TDBGrid* g = marco_->DBGridNomAsg;
  ASSERT_TRUE(g->isVisible());
  QApplication::setActiveWindow(v_.get());
  ClicCelda(g, g->Modelo()->rowCount() - 1, "ABREV");
  Tecla(Qt::Key_Down);
  ASSERT_NO_FATAL_FAILURE(Teclear("NUEVA\tOtra"));
  // The user's click on the wizard: its window takes the mouse and the
  // keyboard's window changes.
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  QTest::mouseClick(w->BSiguiente, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(w->Paso, 2);
  EXPECT_GE(BuscarNomAsig("NUEVA", -1), 0);
}

class Resuelto : public SinBorrar {
 protected:
  Resuelto() { resuelto_ = true; }
};

// A line's teacher changed to one busy at its lesson's time, then a run
// started from the generation wizard: the list of the sessions the change
// removed comes up in front, not under the wizard that stays on top, and
// every Siguiente click moves the wizard on.
TEST_F(Resuelto, TheRemovedSessionsOfAWizardRunAreListedInFront) {
  ReorganizacionAutomatica = 1;
  int32_t linea = -1, otro = -1;
  for (int32_t s = 0; s <= UltimaSesion && linea < 0; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea < 0 || x.Linea >= NumLineas || x.Posicion < 0 || x.NCon != NINGUNO || x.Prof < 0 ||
        x.Prof >= NumProfes)
      continue;
    for (int32_t p = 0; p < NumProfes && linea < 0; ++p) {
      if (p == x.Prof || Profes[p].Id == NINGUNO || !Profes[p].Abrev[0] || Profes[p].Abrev[0] == '*') continue;
      const int32_t o = Ocupacion(&Profes[p])[x.Marco * PosicionesSemana + x.Posicion];
      if (o >= 0 && o != s) {
        linea = x.Linea;
        otro = p;
      }
    }
  }
  ASSERT_GE(linea, 0) << "the sample has a lesson whose slot another teacher also teaches";
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int fila = -1;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    if (std::atol(g->Modelo()->Texto(f, "ID").c_str()) == LineasAsig[linea].Id) fila = f;
  ASSERT_GE(fila, 0);
  ClicCelda(g, fila, "PROF");
  ASSERT_NO_FATAL_FAILURE(Teclear(plat::Win1252AUtf8(plat::TextoCampo(Profes[otro].Abrev))));
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(g->CerrarEditor() && g->Post());

  int quitadas = 0, tapadas = 0, generar = 0;
  std::vector<int> pasos;  // the wizard's step after each Siguiente
  CadaVezQueHaya(v_.get(), [] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
    ++quitadas;
    if (FormAsistenteGenerar && FormAsistenteGenerar->isVisible()) ++tapadas;
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  CadaVezQueHaya(
      v_.get(),
      [] { return FormAsistenteGenerar && FormAsistenteGenerar->isVisible() && FormAsistenteGenerar->isActiveWindow(); },
      [&] {
        TFormAsistenteGenerar* w = FormAsistenteGenerar;
        if (pasos.size() >= 3) {
          w->BCerrar->click();
          return;
        }
        const int antes = w->Paso;
        QTest::mouseClick(w->BSiguiente, Qt::LeftButton);
        QApplication::processEvents();
        pasos.push_back(antes * 10 + (FormAsistenteGenerar ? FormAsistenteGenerar->Paso : 3));
      });
  // The generation window of the run: Cancelar, nothing placed by it.
  CadaVezQueHaya(v_.get(), [] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    ++generar;
    FormGenerar->reject();
  });
  v_->Item("MAsistenteGenerar")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(quitadas, 1);
  EXPECT_EQ(tapadas, 0) << "the wizard stood over the list";
  EXPECT_EQ(generar, 1);
  ASSERT_FALSE(pasos.empty());
  for (const int p : pasos) EXPECT_EQ(p % 10, p / 10 + 1) << "a Siguiente left the wizard on step " << p / 10;
  // The timetable the reorganisation left is sound.
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
}

}  // namespace

}  // namespace prueba_sinborrar_recorrido
