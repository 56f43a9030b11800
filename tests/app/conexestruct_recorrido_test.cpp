// The connections and structure reports as a user prints them from the real
// main window: Imprimir on the connections tab previews every connection
// with its member lines; on the teachers, groups and classrooms tabs it asks
// "¿Incluir lista de asignaturas?" and previews the structure (yes) or the
// plain list (no); the PDFs saved from the previews hold headings and rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "model/Mensajes.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/ConexEstruct.h"
#include "printing/Listas.h"
#include "printing/qt/ConfImp.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_conexestruct_recorrido {

namespace {

using plat::informe::TDocumento;

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return plat::Win1252AUtf8(s);
}

class ConexEstructRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_conexestruct_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->CerrarMarcosSoluc();
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    AlMostrarConfImp = [this](TFormConfImp& d) {
      ++dialogos_;
      d.BOK->click();
    };
    motor_->AlAbrirVista = [this](plat::TQRPreview& v) {
      ++vistas_;
      titulo_ = v.windowTitle().toStdString();
      doc_ = v.Documento();
      if (!pdf_.empty()) guardado_ = v.GuardarPdf(QString::fromStdString(pdf_.string()));
      v.close();
    };
  }
  void TearDown() override {
    AlMostrarConfImp = nullptr;
    motor_->AlAbrirVista = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    PreguntarPapelLista = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }
  TMarcoDatos* Datos() { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }
  void Tab(TPestana p) {
    TMarcoDatos* m = Datos();
    ASSERT_NE(m, nullptr);
    m->PageControl->setCurrentIndex(static_cast<int>(p));
    m->FormActivate();
    QApplication::processEvents();
  }
  QAction* Imprimir() { return v_->Item("MImprimir"); }
  bool EnVista(const std::string& s) const {
    for (const auto& p : doc_.Paginas)
      if (p.BuscarTexto(s)) return true;
    return false;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  plat::TMotorInformesQt* motor_ = nullptr;
  int dialogos_ = 0, vistas_ = 0;
  std::string titulo_;
  TDocumento doc_;
  std::filesystem::path pdf_;
  bool guardado_ = false;
};

// The connections tab: the paper asked, every connection of the sample
// school captioned with its number and followed by its member lines.
TEST_F(ConexEstructRecorrido, ImprimirOnTheConnectionsTabListsEachConnectionWithItsLines) {
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Conex));
  plat::dbase::TTable& c = DataMod->TablaConex;
  ASSERT_TRUE(c.Active());
  ASSERT_FALSE(c.IsEmpty());
  // The first connection and the subject of one of its lines.
  c.First();
  const std::string abrev = Recortado(c.FieldByName("ABREV").AsString());
  const bool flexible = ConexionFlexibleInforme(abrev);
  std::string asig;
  {
    plat::dbase::TTable a;
    a.DatabaseName = "Talvex";
    a.TableName = "asig.dbf";
    a.Open();
    for (a.First(); !a.Eof() && asig.empty(); a.Next())
      if (Recortado(a.FieldByName(flexible ? "NCONFLEX" : "NCON").AsString()) == abrev)
        asig = Recortado(a.FieldByName("ASIG").AsString());
    a.Close();
  }
  ASSERT_FALSE(asig.empty()) << abrev;
  pdf_ = prog_.ruta() / "conexiones.pdf";
  QAction* a = Imprimir();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isEnabled());
  a->trigger();
  EXPECT_EQ(dialogos_, 1);
  ASSERT_EQ(vistas_, 1);
  EXPECT_EQ(titulo_, "Conexiónes");
  EXPECT_TRUE(EnVista(flexible ? "Conexión flexible nº:" : "Conexión nº:"));
  EXPECT_TRUE(EnVista(abrev));
  EXPECT_TRUE(EnVista(asig));
  // No question on this tab.
  for (const auto& m : ui_.mensajes) EXPECT_EQ(m.texto.find("asignaturas?"), std::string::npos);
  ASSERT_TRUE(guardado_);
  const std::string texto = pdf::Texto(pdf_);
  for (const std::string& s : {std::string("Conexiónes"), std::string("Sesiones"), std::string("Aula"),
                               abrev, asig})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
}

// The teachers, groups and classrooms tabs: yes prints the structure, no the
// plain list; both under the tab's title, the frame's grid on its record.
TEST_F(ConexEstructRecorrido, BothAnswersToTheSubjectsQuestionPrint) {
  const struct {
    TPestana pestana;
    plat::dbase::TTable TDataMod::*tabla;
    const char* titulo;
  } casos[] = {
      {TPestana::Profes, &TDataMod::TablaProf, "Lista de profesores"},
      {TPestana::Grupos, &TDataMod::TablaGrup, "Lista de grupos"},
      {TPestana::Aulas, &TDataMod::TablaAula, "Lista de aulas"},
  };
  for (const auto& c : casos) {
    ASSERT_NO_FATAL_FAILURE(Tab(c.pestana));
    SCOPED_TRACE(c.titulo);
    ASSERT_TRUE(Imprimir()->isEnabled());
    plat::dbase::TTable& t = DataMod->*c.tabla;
    ASSERT_GT(t.RecordCount(), 2);
    t.First();
    t.Next();
    const std::string fila = Recortado(t.FieldByName("ABREV").AsString());
    for (const int respuesta : {plat::IDYES, plat::IDNO}) {
      const bool estructura = respuesta == plat::IDYES;
      SCOPED_TRACE(estructura ? "yes" : "no");
      const std::size_t preguntas = ui_.mensajes.size();
      const int vistas = vistas_;
      ui_.Responder(respuesta);
      pdf_ = prog_.ruta() / (std::string(estructura ? "estructura" : "lista") + ".pdf");
      Imprimir()->trigger();
      ASSERT_EQ(ui_.mensajes.size(), preguntas + 1);
      EXPECT_EQ(ui_.mensajes.back().texto, "¿Incluir lista de asignaturas?");
      ASSERT_EQ(vistas_, vistas + 1);
      EXPECT_EQ(titulo_, c.titulo);
      EXPECT_TRUE(EnVista(c.titulo));
      EXPECT_TRUE(EnVista(fila)) << fila;
      // The structure's headings over the lines; the list's field headings.
      EXPECT_EQ(EnVista("Sesiones"), estructura);
      EXPECT_EQ(EnVista("Abrev"), !estructura);
      EXPECT_EQ(Recortado(t.FieldByName("ABREV").AsString()), fila);
      EXPECT_FALSE(t.ControlsDisabled());
      ASSERT_TRUE(guardado_);
      const std::string texto = pdf::Texto(pdf_);
      EXPECT_NE(texto.find(c.titulo), std::string::npos) << texto;
      EXPECT_NE(texto.find(fila), std::string::npos) << texto;
      EXPECT_EQ(texto.find("NºH") != std::string::npos, estructura) << texto;
    }
  }
  // A teacher's structure shows the full names of its subjects.
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Profes));
  ui_.Responder(plat::IDYES);
  Imprimir()->trigger();
  std::string nombre;
  {
    plat::dbase::TTable n;
    n.DatabaseName = "Talvex";
    n.TableName = "nomasg.dbf";
    n.Open();
    plat::dbase::TTable a;
    a.DatabaseName = "Talvex";
    a.TableName = "asig.dbf";
    a.Open();
    a.First();
    const std::string asig = Recortado(a.FieldByName("ASIG").AsString());
    for (n.First(); !n.Eof() && nombre.empty(); n.Next())
      if (Recortado(n.FieldByName("ABREV").AsString()) == asig) nombre = Recortado(n.FieldByName("NOMBRE").AsString());
    a.Close();
    n.Close();
  }
  ASSERT_FALSE(nombre.empty());
  EXPECT_TRUE(EnVista(nombre)) << nombre;
}

// Cancel in the paper dialog after yes: no preview.
TEST_F(ConexEstructRecorrido, CancelAfterYesShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Grupos));
  AlMostrarConfImp = [](TFormConfImp& d) { d.BitBtn1->click(); };
  ui_.Responder(plat::IDYES);
  Imprimir()->trigger();
  EXPECT_EQ(vistas_, 0);
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Conex));
  Imprimir()->trigger();
  EXPECT_EQ(vistas_, 0);
}

}  // namespace

}  // namespace prueba_conexestruct_recorrido
