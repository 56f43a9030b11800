// Changing the week's structure as a user does, through the real main
// window with the sample school placed: Parámetros generales, "Cambiar la
// estructura del horario", an hour or a day inserted or deleted, and the
// timetable shown again on the new week with every lesson where it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/PanelSesion.h"
#include "solutions/soluc.h"
#include "solutions/Quitadas.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_estructura_recorrido {

namespace {

// Day and position of the day of every placed session, line by line.
using Lugares = std::map<int32_t, std::multiset<std::pair<int, int>>>;
Lugares Tomar() {
  Lugares l;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea == NINGUNO || m.Posicion < 0) continue;
    l[m.Linea].insert({m.Posicion / (NumHoras * 2), m.Posicion % (NumHoras * 2)});
  }
  return l;
}

class EstructuraRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_estructura_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    // The sample school as the generator's place-all run left it, read from
    // the shipped copy: the run itself is walked elsewhere.
    const std::filesystem::path ejemplo = std::filesystem::path(MORBELAN_EJEMPLO).parent_path();
    const std::filesystem::path archivo = prog_.ruta() / "resuelto.DAT";
    std::filesystem::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", archivo);
    std::filesystem::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG",
                               prog_.ruta() / "resuelto.CFG");
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    DatosModificados = 0;
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    MostrarEstructuraHorario = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The teacher timetable of the solution frame, laid out as shown.
  plat::RejillaDibujo* HorarioProfesor() {
    auto* marco = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    if (!marco) return nullptr;
    marco->PageControl->setCurrentWidget(marco->TabProfe);
    QApplication::processEvents();
    return marco->DrawGridProf;
  }

  // Parámetros generales, then the structure button, then `boton` on item
  // `item` of its list. What the dialog showed is kept.
  void Cambiar(const char* boton, const char* lista, int item) {
    QAction* menu = v_->Item("MParametrosGenerales");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isEnabled());
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [this] {
      paraGenVisto_ = true;
      estructuraHabilitada_ = FormParaGen->BEstructHor->isEnabled();
      if (!estructuraHabilitada_) {
        QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
        return;
      }
      QTest::mouseClick(FormParaGen->BEstructHor, Qt::LeftButton);
    });
    CuandoHaya([] { return FormModifEstructHorario && FormModifEstructHorario->isVisible(); },
               [this, boton, lista, item] {
                 TFormModifEstructHorario* f = FormModifEstructHorario;
                 itemsHora_ = f->CBHora->count();
                 auto* l = f->findChild<QComboBox*>(lista);
                 auto* b = f->findChild<QPushButton*>(boton);
                 if (!l || !b) {
                   QTest::mouseClick(f->BCancelar, Qt::LeftButton);
                   return;
                 }
                 // The general parameters stay open, cancelled or not:
                 // what they show of the new week is kept, then they are
                 // closed.
                 CuandoHaya([] { return FormParaGen && FormParaGen->isVisible() &&
                                        !FormModifEstructHorario; },
                            [this] {
                              paraGenSigue_ = true;
                              horasVistas_ = FormParaGen->EdHoras->text();
                              diasVistos_ = FormParaGen->EdDias->text();
                              for (int k = 0; k < 6; ++k) cortesVistos_[k] = FormParaGen->EdCorte[k]->value();
                              QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
                            });
                 // The item is chosen with the keys, from the first one.
                 l->setFocus();
                 QTest::keyClick(l, Qt::Key_Home);
                 for (int k = 0; k < item; ++k) QTest::keyClick(l, Qt::Key_Down);
                 itemElegido_ = l->currentIndex();
                 if (const char* carpeta = std::getenv("MORBELAN_CAPTURAS"))
                   f->grab().save(QString::fromUtf8(carpeta) + "/estructura.png");
                 QTest::mouseClick(b, Qt::LeftButton);
               });
    menu->trigger();
    QApplication::processEvents();
  }

  // Cambiar, answering the list of the lessons it took out: `listadas` is
  // the list's length (-1 when none was shown), `perdidas` how many placed
  // lessons the change took.
  void CambiarContando(const char* boton, const char* lista, int item, int& listadas,
                       int32_t& perdidas) {
    const int32_t antes = Colocadas();
    listadas = -1;
    CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); },
               [&listadas] {
                 listadas = FormQuitadas->ListBoxQuitadas->count();
                 QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
               });
    Cambiar(boton, lista, item);
    perdidas = antes - Colocadas();
  }
  static int32_t Colocadas() {
    int32_t n = 0;
    for (const auto& [linea, lugares] : Tomar()) n += static_cast<int32_t>(lugares.size());
    return n;
  }

  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  plat::UiDePrueba ui_;
  bool paraGenVisto_ = false, estructuraHabilitada_ = false, paraGenSigue_ = false;
  QString horasVistas_, diasVistos_;
  int cortesVistos_[6] = {};
  int itemsHora_ = 0, itemElegido_ = -1;
};

TEST_F(EstructuraRecorrido, AnHourInsertedFirstMovesEveryLessonOneHourLater) {
  const int horas = NumHoras;
  const Lugares antes = Tomar();
  ASSERT_NE(HorarioProfesor(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Cambiar("BInsertarHora", "CBHora", 0));
  ASSERT_TRUE(paraGenVisto_);
  ASSERT_TRUE(estructuraHabilitada_);
  EXPECT_EQ(itemsHora_, horas + 1);
  EXPECT_EQ(NumHoras, horas + 1);
  EXPECT_EQ(DatosModificados, 1);
  // Every lesson one hour later, none lost, nothing said.
  Lugares esperado;
  for (const auto& [linea, lugares] : antes)
    for (const auto& [d, p] : lugares) esperado[linea].insert({d, p + 2});
  EXPECT_EQ(Tomar(), esperado);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  for (const auto& m : ui_.mensajes)
    EXPECT_EQ(m.texto.find("quitado"), std::string::npos) << m.texto;
  // The frame shows the new week: the last hour is laid out, the first hour
  // of every day is free for every teacher.
  ASSERT_NE(HorarioProfesor(), nullptr);
  EXPECT_GE(PosPixel[0][2 * NumHoras - 2], 0);
  for (int32_t e = 0; e < NumProfes; ++e)
    for (int32_t d = 0; d < NumDias; ++d)
      EXPECT_EQ(SesionCeldaMarco(Profes, e, d, 0, 0), -1) << "teacher " << e << " day " << d;
}

TEST_F(EstructuraRecorrido, ADeletedDayLeavesTheTimetableWithOneDayLess) {
  const int dias = NumDias;
  plat::RejillaDibujo* g = HorarioProfesor();
  ASSERT_NE(g, nullptr);
  const int columnas = g->ColCount();
  const Lugares antes = Tomar();
  // The lessons the day took are listed for the user, like any other loss.
  int listadas = -1;
  CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); },
             [&listadas] {
               listadas = FormQuitadas->ListBoxQuitadas->count();
               FormQuitadas->BCancelar->click();
             });
  ASSERT_NO_FATAL_FAILURE(Cambiar("BEliminarDia", "CBDia", dias - 1));
  EXPECT_EQ(NumDias, dias - 1);
  // The last day's lessons are gone; the others keep their cells.
  Lugares esperado;
  std::size_t idas = 0;
  for (const auto& [linea, lugares] : antes)
    for (const auto& [d, p] : lugares)
      if (d < dias - 1) esperado[linea].insert({d, p});
      else ++idas;
  EXPECT_EQ(Tomar(), esperado);
  ASSERT_GT(idas, 0u);
  EXPECT_EQ(listadas, static_cast<int>(idas));
  EXPECT_EQ(ComprobarSinChoques(), 0);
  g = HorarioProfesor();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ColCount(), columnas - 1);
}

// Teachers whose prohibitions are typed as preference codes: a week change
// leaves a code's day letters and all but its first window as typed while
// the lessons move, so it may bring a lesson onto a window that forbids it.
// That lesson is taken out and listed with whatever else the change took;
// none is left on a forbidding mark, none clashes.
TEST_F(EstructuraRecorrido, AWeekChangeTakesOutTheLessonsItBringsOntoAProhibitedWindow) {
  const auto ocupado = [](int32_t t, int d, int p) {
    return Ocupacion(&Profes[t])[d * NumHoras * 2 + p] >= 0;
  };
  const auto item = [](char dia, char tipo, int primera, int ultima) {
    return std::string{dia, tipo, static_cast<char>('0' + primera),
                       static_cast<char>('0' + ultima)};
  };
  struct Caso {
    const char* nombre;
    const char *boton, *lista;
    int item;
    // The code of teacher t that the change makes bite: free of his
    // lessons now, under one of them after the change; empty when none.
    std::function<std::string(int32_t)> codigo;
  };
  const Caso casos[] = {
      // Tuesday's lessons move to Wednesday; "Xx(h,h+1)" stays on Wednesday.
      {"insert day 2", "BInsertarDia", "CBDia", 1,
       [&](int32_t t) {
         for (int h = 0; h < NumHoras; ++h)
           if (ocupado(t, 1, 2 * h) && !ocupado(t, 2, 2 * h))
             return item('C', 'x', 2 * h, 2 * h + 2);
         return std::string();
       }},
      // The hours after the second move one earlier; the first window moves
      // with them, the second stays.
      {"delete hour 2", "BEliminarHora", "CBHora", 1,
       [&](int32_t t) {
         for (int d = 0; d < NumDias; ++d)
           for (int h = 2; h < NumHoras; ++h)
             if (ocupado(t, d, 2 * h) && !ocupado(t, d, 2 * h - 2))
               return item('@', 'p', 0, 2) +
                      item(static_cast<char>('A' + d), 'x', 2 * h - 2, 2 * h);
         return std::string();
       }},
  };
  const std::filesystem::path original = prog_.ruta() / "resuelto.DAT";
  const std::filesystem::path conCodigos = prog_.ruta() / "codigos.DAT";
  std::filesystem::copy_file(prog_.ruta() / "resuelto.CFG", prog_.ruta() / "codigos.CFG");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The school as saved with codes for a few teachers, then opened.
    ASSERT_EQ(AbrirHorario(*v_, original.string(), false), 1);
    int conCodigo = 0;
    for (int32_t t = 0; t < NumProfes && conCodigo < 3; ++t) {
      const std::string codigo = c.codigo(t);
      if (codigo.empty()) continue;
      std::memset(Profes[t].CodPref, 0, sizeof Profes[t].CodPref);
      std::memcpy(Profes[t].CodPref, codigo.data(), codigo.size());
      ++conCodigo;
    }
    ASSERT_GT(conCodigo, 0);
    UsarMacrosPref = 1;
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(conCodigos, &error)) << error;
    ASSERT_EQ(AbrirHorario(*v_, conCodigos.string(), false), 1);
    ASSERT_EQ(SesionesSinColocar(), 0);
    ASSERT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    int listadas = -1;
    int32_t perdidas = 0;
    ASSERT_NO_FATAL_FAILURE(CambiarContando(c.boton, c.lista, c.item, listadas, perdidas));
    EXPECT_EQ(itemElegido_, c.item);
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_GT(perdidas, 0);
    EXPECT_EQ(listadas, perdidas);
  }
}

TEST_F(EstructuraRecorrido, CancelLeavesTheWeekAsItWas) {
  const int horas = NumHoras, dias = NumDias;
  const Lugares antes = Tomar();
  ASSERT_NO_FATAL_FAILURE(Cambiar("BCancelar", "CBHora", 2));
  EXPECT_EQ(NumHoras, horas);
  EXPECT_EQ(NumDias, dias);
  EXPECT_EQ(Tomar(), antes);
  EXPECT_EQ(DatosModificados, 0);
}

// Cuts with a gap typed into Parámetros generales: OK stores what it
// reached and is refused, a fresh dialog shows what was typed, and Cancel
// there leaves the stored cuts; the week did not change, so the timetable
// window stays as it was.
TEST_F(EstructuraRecorrido, ARefusedOkKeepsTheCutsItStored) {
  QAction* menu = v_->Item("MParametrosGenerales");
  ASSERT_NE(menu, nullptr);
  QWidget* marco = ListaMarcoSoluc[0];
  const auto teclear = [](QSpinBox* s, const char* valor) {
    s->setFocus();
    QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s, QString::fromLatin1(valor));
  };
  std::vector<int> vistos;
  TFormParaGen* primero = nullptr;
  bool pulsado = false;
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
    primero = FormParaGen;
    teclear(primero->EdCorte[0], "3");
    teclear(primero->EdCorte[1], "0");
    teclear(primero->EdCorte[2], "5");
    // The refused dialog is hidden at once; the next one shown is the fresh one.
    CuandoHaya([&] { return pulsado && FormParaGen && FormParaGen->isVisible(); },
               [&] {
                 TFormParaGen* d = FormParaGen;
                 vistos = {d->EdCorte[0]->value(), d->EdCorte[1]->value(), d->EdCorte[2]->value()};
                 QTest::mouseClick(d->BCancelar, Qt::LeftButton);
               });
    QTest::mouseClick(primero->BOK, Qt::LeftButton);
    pulsado = true;
  });
  menu->trigger();
  QApplication::processEvents();
  ASSERT_NE(primero, nullptr);
  EXPECT_EQ(vistos, (std::vector<int>{3, 0, 5}));
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_NE(ui_.mensajes.back().texto.find("Los cortes deben estar acumulados a la izquierda"),
            std::string::npos);
  EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 3), (std::vector<int32_t>{3, 0, 5}));
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(ListaMarcoSoluc[0], marco);
  EXPECT_EQ(SesionesSinColocar(), 0);
}

// A number box of Parámetros generales emptied and left, by Tab, Enter, a
// click in another box or OK: said in Spanish, the box keeps its empty text
// and the keyboard, the dialog stays; Escape then leaves the parameters and
// the timetable as they were. The spin box used to put its old value back
// unsaid, and OK stored that.
TEST_F(EstructuraRecorrido, AnEmptiedNumberIsSaidAndKeptHoweverTheBoxIsLeft) {
  QAction* menu = v_->Item("MParametrosGenerales");
  ASSERT_NE(menu, nullptr);
  enum Salida { Tab, Enter, OtraCaja, OK };
  const struct {
    const char* nombre;
    Salida salida;
  } casos[] = {{"Tab", Tab}, {"Enter", Enter}, {"a click in another box", OtraCaja}, {"OK", OK}};
  const int32_t maximo = MaxHorasDia, minimo = MinHorasDia;
  const Lugares lugares = Tomar();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    bool abierto = false, sigue = false, enLaCaja = false;
    QString texto = QStringLiteral("?");
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      abierto = true;
      QPointer<TFormParaGen> f = FormParaGen;
      QApplication::setActiveWindow(f);
      QSpinBox* caja = f->EdMaxHoras;
      QLineEdit* linea = caja->findChild<QLineEdit*>();
      QTest::mouseClick(linea, Qt::LeftButton);
      QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(caja, Qt::Key_Backspace);
      switch (c.salida) {
        case Tab: QTest::keyClick(caja, Qt::Key_Tab); break;
        case Enter: QTest::keyClick(caja, Qt::Key_Return); break;
        case OtraCaja: QTest::mouseClick(f->EdMinHoras->findChild<QLineEdit*>(), Qt::LeftButton); break;
        case OK: QTest::mouseClick(f->BOK, Qt::LeftButton); break;
      }
      QApplication::processEvents();
      if (!f) return;
      sigue = f->isVisible();
      enLaCaja = QApplication::focusWidget() == caja;
      texto = linea->text();
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.data(),
                      Qt::Key_Escape);
    });
    menu->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(abierto);
    EXPECT_EQ(ui_.mensajes.size(), 1u);
    const std::string dicho = ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto;
    EXPECT_NE(dicho.find("Escriba un número de 0 a 20."), std::string::npos) << dicho;
    EXPECT_TRUE(sigue);
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(texto, QString());
    EXPECT_EQ(FormParaGen, nullptr);
    EXPECT_EQ(MaxHorasDia, maximo);
    EXPECT_EQ(MinHorasDia, minimo);
    EXPECT_EQ(Tomar(), lugares);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  }
}

// "Usar dos marcos horarios" takes effect at its click: Cancelar and Escape
// leave it as clicked, with its "Marco 1" tab, and the next opening of the
// general parameters shows it so. The timetable is not touched.
TEST_F(EstructuraRecorrido, TheTwoFrameworksBoxIsNotUndoneByCancelOrEscape) {
  QAction* menu = v_->Item("MParametrosGenerales");
  ASSERT_NE(menu, nullptr);
  const int32_t antes = UsarMarcos;
  const Lugares lugares = Tomar();
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancelar");
    const bool marcada = (UsarMarcos != 0);
    int pestanaTrasClic = -1;
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      TFormParaGen* f = FormParaGen;
      f->PageControl1->setCurrentIndex(0);
      // On the box itself, at the left of its text.
      QTest::mouseClick(f->CBUsarBandas, Qt::LeftButton, {},
                        QPoint(8, f->CBUsarBandas->height() / 2));
      pestanaTrasClic = f->PageControl1->isTabVisible(1) ? 1 : 0;
      if (escape)
        QTest::keyClick(f, Qt::Key_Escape);
      else
        QTest::mouseClick(f->BCancelar, Qt::LeftButton);
    });
    menu->trigger();
    QApplication::processEvents();
    EXPECT_EQ(pestanaTrasClic, marcada ? 0 : 1);
    EXPECT_EQ(UsarMarcos != 0, !marcada);
    EXPECT_EQ(DatosModificados, 1);
    // Opened again, the dialog shows the box as it was left.
    int visto = -1;
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      visto = (FormParaGen->CBUsarBandas->isChecked() ? 1 : 0) +
              (FormParaGen->PageControl1->isTabVisible(1) ? 2 : 0);
      QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
    });
    menu->trigger();
    QApplication::processEvents();
    EXPECT_EQ(visto, marcada ? 0 : 3);
  }
  EXPECT_EQ(UsarMarcos, antes);
  EXPECT_EQ(Tomar(), lugares);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

// After a change that takes lessons out, the panel's "Sesiones sin colocar"
// lists the shown teacher's unplaced lessons, as the figures in the status
// bar count them, while the outlined cell holds no lesson.
TEST_F(EstructuraRecorrido, TheUnplacedListShowsWhatTheChangeTookOut) {
  struct Caso {
    const char *nombre, *boton, *lista;
    bool porHoras;
  };
  const Caso casos[] = {{"delete an hour", "BEliminarHora", "CBHora", true},
                        {"delete a day", "BEliminarDia", "CBDia", false}};
  const std::filesystem::path archivo = prog_.ruta() / "resuelto.DAT";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(HorarioProfesor(), nullptr);
    auto* marco = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    const int32_t e = marco->Vista.EntidadActual;
    const int32_t* o = Ocupacion(&Profes[e]);
    // The teacher's first free cell, and an hour (a day) after it where he
    // teaches: the change takes lessons out and leaves that cell free.
    int32_t libre = -1;
    for (int32_t s = 0; s < PosicionesEnUso() && libre < 0; s += 2)
      if (o[s] < 0 && o[PosicionesSemana + s] < 0 &&
          BuscarTextoLibre(s / PosicionesPorDia(), s % PosicionesPorDia(), Profes, e) < 0)
        libre = s;
    ASSERT_GE(libre, 0);
    int item = -1;
    for (int32_t s = 0; s < PosicionesEnUso() && item < 0; s += 2) {
      const int d = s / PosicionesPorDia(), h = s % PosicionesPorDia() / 2;
      if (o[s] >= 0 && (c.porHoras ? 2 * h > libre % PosicionesPorDia() : d > libre / PosicionesPorDia()))
        item = c.porHoras ? h : d;
    }
    ASSERT_GE(item, 0);
    // The free cell outlined with a click, as a user leaves it.
    plat::RejillaDibujo* g = HorarioProfesor();
    const auto clic = [&] {
      const int dia = libre / PosicionesPorDia();
      const int fila = (libre % PosicionesPorDia() - 2 * (marco->Vista.ModeloActual->HoraDesde - 1)) /
                           PasoPosiciones() + 1;
      g->MoveCurrent(dia + 1, fila);
      QApplication::processEvents();
      const plat::TRect r = g->CellRect(dia + 1, fila);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
      QApplication::processEvents();
    };
    clic();
    EXPECT_EQ(SesionActual, -1);

    int listadas = -1;
    int32_t perdidas = 0;
    ASSERT_NO_FATAL_FAILURE(CambiarContando(c.boton, c.lista, item, listadas, perdidas));
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    EXPECT_GT(perdidas, 0);
    EXPECT_EQ(listadas, perdidas);

    const std::vector<TFilaSinColocar> esperadas = FilasSinColocar(Profes, e);
    ASSERT_FALSE(esperadas.empty());
    // As the window comes back, and after a click on the free cell again.
    for (const char* momento : {"shown", "clicked"}) {
      SCOPED_TRACE(momento);
      marco = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
      ASSERT_NE(marco, nullptr);
      if (std::strcmp(momento, "clicked") == 0) {
        g = HorarioProfesor();
        clic();
      }
      ASSERT_EQ(marco->Vista.EntidadActual, e);
      const QString cifras = v_->PanelCifras->text();
      EXPECT_NE(cifras.indexOf(QStringLiteral("Sin poner:")), -1) << cifras.toStdString();
      EXPECT_EQ(cifras.indexOf(QStringLiteral("Sin poner: 0.0")), -1) << cifras.toStdString();
      TFormInfoSesion* panel = PanelInfoSesion();
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(panel->isVisible());
      EXPECT_TRUE(panel->LSesSinColocar->isVisible());
      EXPECT_TRUE(panel->DBGridSinColocar->isVisible());
      ASSERT_EQ(panel->DBGridSinColocar->rowCount(), static_cast<int>(esperadas.size()));
      for (int k = 0; k < panel->DBGridSinColocar->rowCount(); ++k)
        EXPECT_EQ(panel->DBGridSinColocar->item(k, 1)->text(),
                  QString::fromStdString(plat::Win1252AUtf8(esperadas[k].Asig)))
            << "row " << k;
    }
  }
}

// An hour deleted with the keys: the list of the lessons it took is closed,
// and Parámetros generales stays open on the new week (one hour fewer, the
// cuts moved); the timetable then names every hour by its own text, and the
// break between hours stays at the cut line that moved with them. The
// dialog closed with the list, and the hours kept the old texts and times,
// the break one hour off the cut.
TEST_F(EstructuraRecorrido, ADeletedHourTakesItsTextAndTimeAndTheDialogStays) {
  const int horas = NumHoras;
  // An hour before the first cut, so that the cut moves.
  ASSERT_GT(Cortes[0], 1);
  const int quitada = 0;
  std::vector<std::string> textos;
  std::vector<int32_t> inicios, fines;
  for (int h = 0; h < horas; ++h) {
    textos.push_back(TextoHoraMarco(0, 2 * h));
    inicios.push_back(FranjasMarco[0][2 * h].InicioMin);
    fines.push_back(FranjasMarco[0][2 * h].InicioMin + FranjasMarco[0][2 * h].DuracionMin);
  }
  std::vector<int32_t> cortes(Cortes, Cortes + 6);
  for (int32_t& c : cortes)
    if (c > quitada) --c;
  int listadas = -1;
  int32_t perdidas = 0;
  ASSERT_NO_FATAL_FAILURE(CambiarContando("BEliminarHora", "CBHora", quitada, listadas, perdidas));
  ASSERT_EQ(NumHoras, horas - 1);
  EXPECT_EQ(listadas < 0 ? 0 : listadas, perdidas);
  EXPECT_TRUE(paraGenSigue_);
  EXPECT_EQ(horasVistas_, QString::number(horas - 1));
  EXPECT_EQ(std::vector<int32_t>(cortesVistos_, cortesVistos_ + 6), cortes);
  EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 6), cortes);
  EXPECT_EQ(FormParaGen, nullptr);
  ASSERT_NE(HorarioProfesor(), nullptr);
  for (int h = 0; h < NumHoras; ++h) {
    SCOPED_TRACE(h);
    const int antes = h >= quitada ? h + 1 : h;
    EXPECT_EQ(TextoHoraMarco(0, 2 * h), textos[antes]);
    EXPECT_EQ(FranjasMarco[0][2 * h].InicioMin, inicios[antes]);
    // The break after an hour, a recess at a cut, is the one it had.
    if (h + 1 < NumHoras && h + 1 != quitada) {
      EXPECT_EQ(FranjasMarco[0][2 * h + 2].InicioMin - (FranjasMarco[0][2 * h].InicioMin +
                                                        FranjasMarco[0][2 * h].DuracionMin),
                inicios[antes + 1] - fines[antes]);
    }
  }
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

}  // namespace

}  // namespace prueba_estructura_recorrido
