// A placed timetable after a data change, through the real main window: a
// line's teacher changed in the data frame, the timetable shown again with
// automatic reorganisation, the removed-sessions window listing what the
// change cost; and a lesson found through the find-session dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/BuscarQt.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/Colocar.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "model/Soluc2.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/BuscarSesion.h"
#include "solutions/Edicion.h"
#include "solutions/InfoSesion.h"
#include "solutions/Quitadas.h"
#include "solutions/Vista.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_quitadas_recorrido {

namespace {

std::string Texto(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

// A cell's text without the blanks that pad it.
std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

int32_t SesionDeLinea(int32_t linea) {
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == linea) return s;
  return 0;
}

class Quitadas : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_quitadas_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    const std::filesystem::path archivo = CopiarEjemploResuelto(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    datos_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(datos_, nullptr);
  }
  void TearDown() override {
    vigia_.reset();
    marco_ = nullptr;
    datos_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    SesionesQuitadasRegenerar = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // A placed lesson of a line without a connection, and another teacher
  // who teaches at that very slot.
  struct Choque {
    int32_t sesion = -1, linea = -1, otroProf = -1;
  };
  static Choque BuscarChoque() {
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea < 0 || x.Linea >= NumLineas || x.Posicion < 0 || x.NCon != NINGUNO ||
          x.Prof < 0 || x.Prof >= NumProfes || UltimaSesionConexion(s) != s)
        continue;
      for (int32_t p = 0; p < NumProfes; ++p) {
        if (p == x.Prof || Profes[p].Id == NINGUNO || !Profes[p].Abrev[0]) continue;
        const int32_t otra = Ocupacion(&Profes[p])[x.Marco * PosicionesSemana + x.Posicion];
        if (otra >= 0 && otra != s) return {s, x.Linea, p};
      }
    }
    return {};
  }

  plat::UiDePrueba ui_;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  TMarcoDatos* datos_ = nullptr;
};

// The user gives a line a teacher who is busy at its lesson's time, then
// clicks into the timetable: with automatic reorganisation on, the sessions
// are rebuilt, the clash goes, and the window lists exactly the lessons
// that were placed and now are not.
TEST_F(Quitadas, ATeacherChangeShowsWhatTheReorganisationRemoved) {
  ReorganizacionAutomatica = 1;
  const Choque c = BuscarChoque();
  ASSERT_GE(c.sesion, 0) << "the sample has a lesson whose slot another teacher also teaches";
  const std::string nuevo(plat::TextoCampo(Profes[c.otroProf].Abrev));

  // In the data frame, on the subject lines' tab, the line's teacher.
  datos_->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
  QApplication::processEvents();
  datos_->DBGridAsig->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(datos_->isAncestorOf(QApplication::focusWidget()));
  TTable& asig = DataMod->TablaAsig;
  for (asig.First(); !asig.Eof() && asig.FieldByName("ID").AsInteger() != LineasAsig[c.linea].Id;)
    asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("PROF").SetAsString(nuevo);
  asig.Post();
  QApplication::processEvents();
  // The row posted, the user is back on the grid.
  datos_->DBGridAsig->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());

  // Then a click on the teachers' timetable.
  std::vector<std::string> listado;
  std::string titulo, titulos;
  bool imprimir = false;
  CuandoHaya(vigia_.get(), [] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
    titulo = FormQuitadas->windowTitle().toStdString();
    titulos = Texto(FormQuitadas->LabelTitulos->text());
    for (int i = 0; i < FormQuitadas->ListBoxQuitadas->count(); ++i)
      listado.push_back(Texto(FormQuitadas->ListBoxQuitadas->item(i)->text()));
    imprimir = FormQuitadas->BImprimir->isEnabled();
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QWidget* rejilla = marco_->DrawGridProf->viewport();
  QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(rejilla->width() / 2, rejilla->height() / 2));
  QApplication::processEvents();

  EXPECT_EQ(SesionesAlDia, 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_EQ(plat::TextoCampo(Profes[Sesiones[SesionDeLinea(c.linea)].Prof].Abrev), nuevo);
  // Everything was placed before: what is unplaced now is what was lost.
  std::vector<std::string> esperado;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion < 0)
      esperado.push_back(TextoSesion(Sesiones[s]));
  ASSERT_FALSE(esperado.empty());
  EXPECT_EQ(listado, esperado);
  EXPECT_EQ(titulo, "Sesiones quitadas");
  EXPECT_EQ(titulos, "Asig.     Grupo     Prof.     Aula     Sesiones     Conex");
  EXPECT_TRUE(imprimir);  // the list prints
  EXPECT_EQ(FormQuitadas, nullptr);
  bool avisado = false;
  for (const auto& m : ui_.mensajes)
    avisado = avisado ||
              (m.texto.find("Se han quitado algunas sesiones") != std::string::npos &&
               m.texto.find("reorganización automática") != std::string::npos);
  EXPECT_TRUE(avisado);
}

// Reorganising from the menu with nothing changed loses nothing: no
// message, no window, every lesson where it was.
TEST_F(Quitadas, ReorganisingUnchangedDataShowsNothing) {
  // Rebuilding may number the sessions afresh: each line keeps its slots.
  auto colocacion = [] {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas)
        r.emplace_back(Sesiones[s].Linea, Sesiones[s].Posicion);
    std::sort(r.begin(), r.end());
    return r;
  };
  const auto antes = colocacion();
  bool ventana = false;
  CuandoHaya(vigia_.get(), [] { return FormQuitadas != nullptr; }, [&] {
    ventana = true;
    FormQuitadas->BCancelar->click();
  });
  ui_.mensajes.clear();
  v_->Item("MReorganizarSistema")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(ventana);
  for (const auto& m : ui_.mensajes)
    EXPECT_EQ(m.texto.find("Se han quitado"), std::string::npos) << m.texto;
  EXPECT_EQ(colocacion(), antes);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(SesionesAlDia, 1);
}

// Reorganising from the menu after a change: the timetable shown and its
// figures follow the rebuilt sessions at once.
TEST_F(Quitadas, ReorganisingFromTheMenuRefreshesTheTimetableShown) {
  const Choque c = BuscarChoque();
  ASSERT_GE(c.sesion, 0);
  const std::string antiguo(plat::TextoCampo(Profes[Sesiones[c.sesion].Prof].Abrev));
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  ASSERT_TRUE(marco_->SincronizarCon(1, antiguo));
  QLabel* cifras = v_->StatusLine->findChild<QLabel*>(QStringLiteral("PanelCifras"));
  ASSERT_NE(cifras, nullptr);
  const std::string antes = cifras->text().toStdString();
  TTable& asig = DataMod->TablaAsig;
  for (asig.First(); !asig.Eof() && asig.FieldByName("ID").AsInteger() != LineasAsig[c.linea].Id;)
    asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("PROF").SetAsString(std::string(plat::TextoCampo(Profes[c.otroProf].Abrev)));
  asig.Post();
  CuandoHaya(vigia_.get(), [] { return FormQuitadas && FormQuitadas->isVisible(); },
             [] { FormQuitadas->BCancelar->click(); });
  v_->Item("MReorganizarSistema")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(SesionesAlDia, 1);
  const int32_t prof = marco_->EntidadActual();
  ASSERT_EQ(std::string(plat::TextoCampo(Profes[prof].Abrev)), antiguo);
  QString fresco = QString::fromStdString(plat::Win1252AUtf8(TextoCifras(HORARIO_PROF, Profes, prof)));
  EXPECT_EQ(cifras->text().trimmed().toStdString(),
            fresco.trimmed().replace(QLatin1Char('\n'), QStringLiteral("   ")).toStdString());
  EXPECT_NE(cifras->text().toStdString(), antes);  // the line left this teacher
}

// The find dialog: what the user types is what is searched; Cancelar and
// empty boxes search nothing and leave the description alone.
TEST_F(Quitadas, TheFindDialogFindsTheDescribedLesson) {
  // A lesson of the sample and its names.
  int32_t buscada = -1;
  for (int32_t s = 0; s <= UltimaSesion && buscada < 0; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Prof < NumProfes &&
        Sesiones[s].Grupo < NumGrupos && Sesiones[s].PosicionLeccion == 0)
      buscada = s;
  ASSERT_GE(buscada, 0);
  const TSesion& b = Sesiones[buscada];
  const std::string asig(plat::TextoCampo(NomAsig[b.Asig].Abrev));
  const std::string grupo(plat::TextoCampo(Grupos[b.Grupo].Abrev));
  const std::string prof(plat::TextoCampo(Profes[b.Prof].Abrev));

  struct Caso {
    const char* nombre;
    std::function<void(TFormBuscarSesion&)> rellenar;
    const char* boton;
    bool busca;
  };
  const std::vector<Caso> casos = {
      {"cancelled",
       [&](TFormBuscarSesion& f) { f.wwDBLookupComboDlgNomAsg->SetTexto(asig); }, "BCancelar",
       false},
      {"every box empty", [](TFormBuscarSesion&) {}, "BOK", false},
      {"subject, group and teacher",
       [&](TFormBuscarSesion& f) {
         f.wwDBLookupComboDlgNomAsg->SetTexto(" " + asig + " ");
         f.wwDBLookupComboDlgGrupos->SetTexto(grupo);
         QTest::keyClicks(f.wwDBLookupComboDlgProfes, QString::fromStdString(plat::Win1252AUtf8(prof)));
       },
       "BOK", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::memset(&TextosSesionEditada, 0, sizeof TextosSesionEditada);
    plat::CopiarCampo(TextosSesionEditada.Asig, "ANTES");
    TextosSesionEditada.Tipo[0] = 'G';
    SesionEditada = -7;
    std::string titulo, lista;
    bool visto = false;
    CuandoHaya(vigia_.get(), [] { return FormBuscarSesion && FormBuscarSesion->isVisible(); }, [&] {
      visto = true;
      titulo = FormBuscarSesion->windowTitle().toStdString();
      lista = FormBuscarSesion->wwDBLookupComboDlgProfes->titulo;
      c.rellenar(*FormBuscarSesion);
      QTest::mouseClick(FormBuscarSesion->findChild<QPushButton*>(c.boton), Qt::LeftButton);
    });
    const int32_t hallada = BuscarSesionConDialogo(v_.get(), 0);
    EXPECT_TRUE(visto);
    EXPECT_EQ(titulo, "Buscar sesion");
    EXPECT_EQ(lista, "Lista de profesores");
    EXPECT_EQ(FormBuscarSesion, nullptr);
    if (!c.busca) {
      EXPECT_EQ(hallada, -1);
      EXPECT_EQ(SesionEditada, -7);
      EXPECT_EQ(plat::TextoCampo(TextosSesionEditada.Asig), "ANTES");
      continue;
    }
    ASSERT_GE(hallada, 0);
    EXPECT_EQ(SesionEditada, hallada);
    EXPECT_EQ(plat::TextoCampo(TextosSesionEditada.Asig), asig);
    EXPECT_EQ(plat::TextoCampo(TextosSesionEditada.Prof), prof);
    const TSesion& h = Sesiones[hallada];
    EXPECT_EQ(h.Asig, b.Asig);
    EXPECT_EQ(h.Grupo, b.Grupo);
    EXPECT_EQ(h.Prof, b.Prof);
  }
}

// A classroom, then a teacher, replaced across the subject lines through
// the find window's "Reemplazar todo", then a click on the timetable:
// reorganised on entry or from the menu, the lessons follow the data,
// whatever could not stay is listed, and the timetable and its figures are
// sound.
TEST_F(Quitadas, ReplacingEverywhereKeepsTheTimetableSound) {
  struct Ronda {
    const char* paso;
    const char* columna;  // of the lines grid
    bool aula;            // a classroom, else a teacher
    int reorganizar;      // automatic reorganisation on entering
  };
  const Ronda rondas[] = {{"a classroom, reorganised on entering", "AULA0", true, 1},
                          {"a teacher, reorganised from the menu", "PROF", false, 0}};
  QTabBar* barra = datos_->PageControl->tabBar();
  plat::TDBGrid* g = datos_->DBGridAsig;
  const auto sinColocar = [] {
    std::multiset<std::string> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion < 0)
        r.insert(TextoSesion(Sesiones[s]));
    return r;
  };
  for (const Ronda& r : rondas) {
    SCOPED_TRACE(r.paso);
    ReorganizacionAutomatica = r.reorganizar;
    TEntidad* tabla = r.aula ? Aulas : Profes;
    const int32_t n = r.aula ? NumAulas : NumProfes;
    const auto de = [&r](const TSesion& x) { return r.aula ? x.Aula : x.Prof; };
    // Entities with lessons already unplaced are left alone: their
    // descriptions would change with them.
    std::set<int32_t> conSinColocar;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Posicion < 0) conSinColocar.insert(de(Sesiones[s]));

    // The lines' tab, what each line names in the column, and the lines
    // that name other classrooms too. The window manager activates the
    // main window clicked.
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    std::map<long, std::string> valor;
    std::set<long> otrasAulas;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      const long id = std::atol(g->Modelo()->Texto(f, "ID").c_str());
      valor[id] = SinBlancos(g->Modelo()->Texto(f, r.columna));
      for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"})
        if (r.aula && !SinBlancos(g->Modelo()->Texto(f, c)).empty()) otrasAulas.insert(id);
    }
    // A placed lesson with what its line names, and another of the kind
    // busy at its slot: moving the lines there costs something.
    int32_t antigua = -1, nueva = -1;
    for (int32_t s = 0; s <= UltimaSesion && nueva < 0; ++s) {
      const TSesion& x = Sesiones[s];
      const int32_t e = de(x);
      if (x.Linea < 0 || x.Linea >= NumLineas || x.Posicion < 0 || e < 0 || e >= n ||
          conSinColocar.count(e) ||
          valor[LineasAsig[x.Linea].Id] != plat::TextoCampo(tabla[e].Abrev))
        continue;
      for (int32_t k = 0; k < n && nueva < 0; ++k)
        if (k != e && tabla[k].Id != NINGUNO && tabla[k].Abrev[0] && !conSinColocar.count(k) &&
            Ocupacion(&tabla[k])[x.Marco * PosicionesSemana + x.Posicion] >= 0) {
          antigua = e;
          nueva = k;
        }
    }
    ASSERT_GE(nueva, 0) << "the sample has a lesson another of its kind shares the slot of";
    const std::string de0(plat::TextoCampo(tabla[antigua].Abrev));
    const std::string a0(plat::TextoCampo(tabla[nueva].Abrev));
    std::vector<long> lineas;  // the lines that name it
    for (const auto& [id, v] : valor)
      if (plat::CompararSinMayusculas(v, de0) == 0) lineas.push_back(id);
    ASSERT_FALSE(lineas.empty());
    const std::multiset<std::string> antes = sinColocar();

    // A cell of the column, Ctrl+U, the texts, whole cells, Reemplazar todo.
    const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo(r.columna));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
    ASSERT_EQ(g->CampoSeleccionado(), r.columna);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    QApplication::processEvents();
    auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    for (QLineEdit* e : {f->TextoBuscar, f->TextoReemplazar}) {
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Delete);
    }
    QTest::keyClicks(f->TextoBuscar, QString::fromStdString(plat::Win1252AUtf8(de0)));
    QTest::keyClicks(f->TextoReemplazar, QString::fromStdString(plat::Win1252AUtf8(a0)));
    if (!f->CBPalabraCompleta->isChecked()) QTest::mouseClick(f->CBPalabraCompleta, Qt::LeftButton);
    ASSERT_TRUE(f->CBPalabraCompleta->isChecked());
    ui_.mensajes.clear();
    QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(ui_.mensajes.empty());
    EXPECT_NE(ui_.mensajes.back().texto.find("reemplazados: " + std::to_string(lineas.size())),
              std::string::npos)
        << ui_.mensajes.back().texto;
    for (int k = 0; k < g->Modelo()->rowCount(); ++k)
      EXPECT_NE(plat::CompararSinMayusculas(SinBlancos(g->Modelo()->Texto(k, r.columna)), de0), 0);

    // A click on the teachers' timetable, and the menu's reorganisation
    // when it is not automatic: every window on the way answered.
    std::vector<std::string> listado, otras;
    int listas = 0;
    CuandoHaya(vigia_.get(), [] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
      ++listas;
      for (int k = 0; k < FormQuitadas->ListBoxQuitadas->count(); ++k)
        listado.push_back(Texto(FormQuitadas->ListBoxQuitadas->item(k)->text()));
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    });
    // Any other modal window would hold the test: it is named and closed.
    auto vigia = std::make_unique<TCadaVez>(
        [] { return QApplication::activeModalWidget() && QApplication::activeModalWidget() != FormQuitadas; },
        [&otras] {
          QWidget* m = QApplication::activeModalWidget();
          otras.push_back(std::string(m->metaObject()->className()) + " " + m->objectName().toStdString());
          m->close();
        },
        50);
    marco_->PageControl->setCurrentWidget(marco_->TabProfe);
    QWidget* rejilla = marco_->DrawGridProf->viewport();
    // The click goes from the find window to the main window, which the
    // window manager activates.
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
    QTest::mouseClick(rejilla, Qt::LeftButton, {},
                      QPoint(rejilla->width() / 2, rejilla->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    if (!r.reorganizar) {
      // The timetable shown is the one before the change, untouched.
      EXPECT_EQ(SesionesAlDia, 0);
      EXPECT_EQ(listas, 0);
      EXPECT_EQ(sinColocar(), antes);
      EXPECT_EQ(ComprobarSinChoques(), 0);
      v_->Item("MReorganizarSistema")->trigger();
      QApplication::processEvents();
    }
    vigia.reset();
    EXPECT_TRUE(otras.empty()) << otras.front();

    EXPECT_EQ(SesionesAlDia, 1);
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    // The replaced lines' placed lessons follow the data (a line naming
    // other classrooms may hold any of them).
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea < 0 || x.Linea >= MaxLineas || x.Posicion < 0) continue;
      const long id = LineasAsig[x.Linea].Id;
      if (!otrasAulas.count(id) && std::find(lineas.begin(), lineas.end(), id) != lineas.end()) {
        EXPECT_EQ(de(x), nueva) << TextoSesion(x);
      }
    }
    // What is newly unplaced is what was listed, once.
    std::multiset<std::string> quitadas;
    const std::multiset<std::string> ahora = sinColocar();
    std::set_difference(ahora.begin(), ahora.end(), antes.begin(), antes.end(),
                        std::inserter(quitadas, quitadas.end()));
    EXPECT_FALSE(quitadas.empty());
    EXPECT_EQ(listas, 1);
    EXPECT_EQ(std::multiset<std::string>(listado.begin(), listado.end()), quitadas);
    // A teacher who lost a lesson, shown and one of his lessons clicked:
    // the status bar's figures are his as rebuilt, and the hours it gives
    // as unplaced are those the session panel lists.
    int32_t prof = -1;
    for (int32_t s = 0; s <= UltimaSesion && prof < 0; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea >= 0 && x.Linea < MaxLineas && x.Posicion < 0 && x.Prof >= 0 &&
          x.Prof < NumProfes && quitadas.count(TextoSesion(x)))
        prof = x.Prof;
    }
    ASSERT_GE(prof, 0);
    ASSERT_TRUE(marco_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[prof].Abrev))));
    QApplication::processEvents();
    int32_t slot = -1;
    for (int32_t t = 0; t < PosicionesEnUso() && slot < 0; t += 2)
      if (Ocupacion(&Profes[prof])[t] >= 0) slot = t;
    ASSERT_GE(slot, 0);
    {
      plat::RejillaDibujo* dibujo = marco_->DrawGridProf;
      const int desde = 2 * (marco_->Vista.ModeloActual->HoraDesde - 1);
      const int fila = (slot % PosicionesPorDia() - desde) / PasoPosiciones() + 1;
      dibujo->MoveCurrent(slot / PosicionesPorDia() + 1, fila);
      QApplication::processEvents();
      const plat::TRect c = dibujo->CellRect(slot / PosicionesPorDia() + 1, fila);
      QTest::mouseClick(dibujo->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 5, c.Top + 3));
      QApplication::processEvents();
    }
    QLabel* cifras = v_->StatusLine->findChild<QLabel*>(QStringLiteral("PanelCifras"));
    ASSERT_NE(cifras, nullptr);
    const QString fresco =
        QString::fromStdString(plat::Win1252AUtf8(TextoCifras(HORARIO_PROF, Profes, prof)));
    EXPECT_EQ(cifras->text().trimmed().toStdString(),
              fresco.trimmed().replace(QLatin1Char('\n'), QStringLiteral("   ")).toStdString());
    TFormInfoSesion* panel = PanelInfoSesion();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->DBGridSinColocar->isVisible());
    double horas = 0;
    for (int k = 0; k < panel->DBGridSinColocar->rowCount(); ++k)
      horas += panel->DBGridSinColocar->item(k, 5)->text().toDouble();
    int32_t puestas = 0, sinPoner = 0, huecos = 0, permanencia = 0;
    EstadisticaHorario(Profes, prof, puestas, sinPoner, huecos, permanencia);
    EXPECT_GT(horas, 0);
    EXPECT_DOUBLE_EQ(horas, sinPoner / 2.0);
  }
}

}  // namespace

}  // namespace prueba_quitadas_recorrido
