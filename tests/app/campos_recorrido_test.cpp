// What the user typed comes back: the data comments only looked at, the
// department plan after the general parameters accepted unchanged, a
// teacher added with the navigator, walked in the real main window on the
// sample school and saved and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "dialogs/PrefQt.h"
#include "model/Globales.h"
#include "platform/files/Archivos.h"
#include "platform/qt/NavegadorDB.h"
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
  // The general parameters opened from the Datos menu and left with OK.
  void ParametrosAceptados() {
    bool visto = false;
    espera::CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      visto = true;
      QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
    }, "the general parameters");
    ASSERT_NO_FATAL_FAILURE(Menu("MParametrosGenerales"));
    ASSERT_TRUE(visto);
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  std::string Notas() const { return std::string(plat::TextoCampo(NotasDatos, 1200)); }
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
  ASSERT_NO_FATAL_FAILURE(ParametrosAceptados());
  ClicPestana(TPestana::Depart);
  EXPECT_EQ(FilasTabla(DataMod->TablaDepart), departamentos);
  profes = marco_->findChild<QLabel*>(QStringLiteral("LNumProfDepart2"));
  ASSERT_NE(profes, nullptr);
  EXPECT_EQ(profes->text(), antes);
  EXPECT_TRUE(marco_->wwDBNavigator4->Boton(plat::TBotonNavegador::nbNext)->isEnabled());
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

}  // namespace prueba_campos_recorrido
