// The file commands off the main road, walked in the real main window on
// the sample school: two timetables merged into the same hours (warned
// before, told after), a new timetable given up in its general parameters,
// and an old file saved and opened again with its preference macros.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/paragenQt.h"
#include "exchange/AsistenteFundir.h"
#include "generator/Choques.h"
#include "generator/Comun.h"
#include "model/Colocar.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "solutions/Edicion.h"
#include "solutions/InfoSesion.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/exchange/Escuelas.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_archivos_recorrido {

namespace fs = std::filesystem;

namespace {

std::string S(const QString& q) { return q.toStdString(); }

class Archivos : public TRecorridoEjemplo {
 protected:
  Archivos() : TRecorridoEjemplo("test_archivos_recorrido") {}
  void TearDown() override {
    plat::HookAbrirArchivo = nullptr;
    plat::HookSalvarArchivo = nullptr;
    TRecorridoEjemplo::TearDown();
  }

  // The state of the open timetable a user could tell apart.
  struct Foto {
    std::string titulo, archivo, imagen, historia;
    int lineas = 0, modificado = 0;
  };
  Foto Tomar() const {
    Foto f;
    f.titulo = S(v_->windowTitle());
    f.archivo = ArchivoDatos;
    f.imagen = ImagenArchivoDatos();
    for (const char* h : {"MHist1", "MHist2", "MHist3", "MHist4", "MHist5"})
      if (QAction* a = v_->Item(h); a && a->isVisible()) f.historia += S(a->text()) + "|";
    f.lineas = FilasTabla(DataMod->TablaAsig);
    f.modificado = HorarioModificado();
    return f;
  }

  // The solution frame's teacher tab clicked, then his first lesson: the
  // status bar's "Sin poner" against the hours the session panel lists as
  // unplaced, and every teacher's figure against his unplaced lessons. A
  // list of lessons taken away on the way is a failure.
  void VerCifrasDelProfesor() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc, nullptr);
    std::string quitadas;
    const TCuandoHaya lista([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&quitadas] {
      for (int i = 0; i < FormQuitadas->ListBoxQuitadas->count(); ++i)
        quitadas += S(FormQuitadas->ListBoxQuitadas->item(i)->text()) + "|";
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    }, "the removed-lessons window");
    QTabBar* barra = soluc->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(soluc->PageControl->indexOf(soluc->TabProfe)).center());
    QApplication::processEvents();
    const int32_t prof = soluc->EntidadActual();
    ASSERT_GE(prof, 0);
    ASSERT_LT(prof, NumProfes);
    int32_t slot = -1;
    for (int32_t p = 0; p < PosicionesEnUso() && slot < 0; p += 2)
      if (Ocupacion(&Profes[prof])[p] >= 0) slot = p;
    ASSERT_GE(slot, 0);
    plat::RejillaDibujo* dibujo = soluc->DrawGridProf;
    const int desde = 2 * (soluc->Vista.ModeloActual->HoraDesde - 1);
    const int columna = slot / PosicionesPorDia() + 1;
    const int fila = (slot % PosicionesPorDia() - desde) / PasoPosiciones() + 1;
    const plat::TRect c = dibujo->CellRect(columna, fila);
    QTest::mouseClick(dibujo->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 5, c.Top + 3));
    QApplication::processEvents();
    EXPECT_EQ(quitadas, "") << "lessons taken away";

    QLabel* cifras = v_->StatusLine->findChild<QLabel*>(QStringLiteral("PanelCifras"));
    ASSERT_NE(cifras, nullptr);
    const std::string texto = S(cifras->text());
    const std::string clave = "Sin poner: ";
    const std::size_t k = texto.find(clave);
    ASSERT_NE(k, std::string::npos) << texto;
    const double sinPoner = std::stod(texto.substr(k + clave.size()));
    TFormInfoSesion* panel = PanelInfoSesion();
    ASSERT_NE(panel, nullptr);
    double listadas = 0;
    for (int r = 0; r < panel->DBGridSinColocar->rowCount(); ++r)
      listadas += panel->DBGridSinColocar->item(r, 5)->text().toDouble();
    double suyas = 0;
    for (int32_t i = 0; i <= UltimaSesion; ++i)
      if (gen::EsReal(Sesiones[i]) && Sesiones[i].Posicion < 0 &&
          ProfesorSesion(&Sesiones[i]) == prof)
        suyas += Sesiones[i].Duracion / 2.0;
    EXPECT_DOUBLE_EQ(sinPoner, suyas) << texto;
    EXPECT_DOUBLE_EQ(listadas, suyas);
    std::string desacuerdos;
    for (int32_t p = 0; p < NumProfes; ++p) {
      int32_t puestas = 0, sin = 0, huecos = 0, permanencia = 0;
      EstadisticaHorario(Profes, p, puestas, sin, huecos, permanencia);
      int32_t medias = 0;
      for (int32_t i = 0; i <= UltimaSesion; ++i)
        if (gen::EsReal(Sesiones[i]) && Sesiones[i].Posicion < 0 &&
            ProfesorSesion(&Sesiones[i]) == p)
          medias += Sesiones[i].Duracion;
      if (sin != medias)
        desacuerdos += std::string(plat::TextoCampo(Profes[p].Abrev)) + " " + std::to_string(sin) +
                       "/" + std::to_string(medias) + " ";
    }
    EXPECT_EQ(desacuerdos, "") << "Sin poner against unplaced half hours, per teacher";
  }

  // Asistentes › Combinar horarios from the data menu: `primero` and
  // `segundo` chosen with the wizard's buttons, the second from hour
  // `comienzo2` when given (typed), Siguiente twice. The boxes are answered
  // by the headless ui's script, else with their defaults; the removed-
  // lessons window, if it shows, is read (`quitadas`) and closed.
  void Combinar(const fs::path& primero, const fs::path& segundo, const char* comienzo2 = nullptr,
                std::vector<std::string>* quitadas = nullptr) {
    auto veces = std::make_shared<int>(0);
    plat::HookAbrirArchivo = [primero, segundo, veces](const QString&, const QString&) {
      return QString::fromStdString(((*veces)++ % 2 == 0 ? primero : segundo).string());
    };
    bool visto = false;
    CuandoHaya([] {
                 return dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()) !=
                        nullptr;
               },
               [&] {
                 visto = true;
                 auto& f = *dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
                 QTest::mouseClick(f.BHorario1, Qt::LeftButton);
                 QTest::mouseClick(f.BHorario2, Qt::LeftButton);
                 QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
                 if (comienzo2) {
                   f.EdCom2->setFocus();
                   f.EdCom2->selectAll();
                   QTest::keyClicks(f.EdCom2, comienzo2);
                 }
                 QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
               });
    const TCuandoHaya lista([] { return FormQuitadas && FormQuitadas->isVisible(); }, [quitadas] {
      for (int i = 0; quitadas && i < FormQuitadas->ListBoxQuitadas->count(); ++i)
        quitadas->push_back(S(FormQuitadas->ListBoxQuitadas->item(i)->text()));
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    }, "the removed-lessons window");
    Menu("MAsistenteCombinarHorarios2");
    plat::HookAbrirArchivo = nullptr;
    EXPECT_TRUE(visto);
    EXPECT_EQ(dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()), nullptr);
  }

  // "Usar macros para definir preferencias" as Datos › Parámetros generales
  // shows it; the dialog is left with Cancelar.
  bool MacrosEnParametros() {
    bool marcada = false, visto = false;
    CuandoHaya([] { return dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget()) != nullptr; },
               [&] {
                 auto* f = dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget());
                 visto = true;
                 marcada = f->CBMacrosPref->isChecked();
                 QTest::mouseClick(f->BCancelar, Qt::LeftButton);
               });
    v_->Item("MParametrosGenerales")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(visto);
    return marcada;
  }
};

// The solved school merged with itself, both from hour 1: the wizard says
// the hours overlap before it merges, No keeps the hours typed and the open
// timetable, Yes merges; then the main window says what the merge made,
// and the merged timetable's figures agree with its unplaced lessons.
TEST_F(Archivos, MergingIntoTheSameHoursIsWarnedAndTheMergeSaysWhatItDid) {
  plat::UiQt pantalla;
  plat::Ui* previa = plat::InstalarUi(&pantalla);
  const fs::path resuelta = prog_.ruta() / "resuelta.DAT";
  fs::copy_file(fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT",
                resuelta);
  plat::HookAbrirArchivo = [resuelta](const QString&, const QString&) {
    return QString::fromStdString(resuelta.string());
  };
  ASSERT_FALSE(HorarioModificado());
  const Foto antes = Tomar();
  std::string mismo, solapeNo, solapeSi, resumen, leyenda;
  bool paginaDos = false;
  std::string horaTecleada, finTecleado;
  CuandoHaya([] {
               return dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()) !=
                      nullptr;
             },
             [&] {
               auto& f = *dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
               leyenda = S(f.LTexto12->text());
               QTest::mouseClick(f.BHorario1, Qt::LeftButton);
               QTest::mouseClick(f.BHorario2, Qt::LeftButton);
               ResponderCaja("son el mismo archivo", QMessageBox::Yes, mismo);
               QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
               // The second timetable into the first one's hours.
               f.EdCom2->setFocus();
               f.EdCom2->selectAll();
               QTest::keyClicks(f.EdCom2, "1");
               finTecleado = S(f.LFinHor->text());
               ResponderCaja("mismas horas", QMessageBox::No, solapeNo);
               QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
               paginaDos = f.Panel2->isVisible() && !f.Panel3->isVisible();
               horaTecleada = S(f.EdCom2->text());
               EXPECT_TRUE(ImagenArchivoDatos() == antes.imagen) << "nothing merged after No";
               ResponderCaja("mismas horas", QMessageBox::Yes, solapeSi);
               ResponderCaja("Horarios combinados", QMessageBox::NoButton, resumen);
               QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
             });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  plat::InstalarUi(previa);

  EXPECT_NE(leyenda.find("salvados de  nuevo con esta versión."), std::string::npos) << leyenda;
  EXPECT_NE(mismo.find("son el mismo archivo"), std::string::npos);
  EXPECT_EQ(finTecleado, "6");
  // Warned with the hours both take, before anything was merged; No went
  // back to the hours as typed.
  EXPECT_NE(solapeNo.find("(de la 1 a la 6)"), std::string::npos) << solapeNo;
  EXPECT_TRUE(paginaDos);
  EXPECT_EQ(horaTecleada, "1");
  EXPECT_EQ(solapeSi, solapeNo);

  // Merged: the lines both hold once, each with its own lessons, every one
  // where it was; the summary says so.
  EXPECT_EQ(dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()), nullptr);
  EXPECT_EQ(plat::NombreDe(ArchivoDatos), "anonimo.dat");
  EXPECT_EQ(NumHoras, 6);
  int32_t sesiones = 0;
  for (int32_t i = 0; i <= UltimaSesion; ++i) sesiones += gen::EsReal(Sesiones[i]);
  const int32_t sinColocar = SesionesSinColocar();
  // The file was copied without its settings: its hours' clock is made
  // up, and said.
  EXPECT_EQ(resumen, "Horarios combinados: " + std::to_string(NumLineas) + " líneas y " +
                         std::to_string(sesiones) + " sesiones, " +
                         std::to_string(sesiones - sinColocar) + " colocadas y " +
                         std::to_string(sinColocar) + " sin colocar.\n6 horas no tenían horas de reloj en el "
                         "archivo de configuración de su horario: se les han dado horas que siguen el día. "
                         "Revíselas en Parámetros generales.");
  EXPECT_EQ(NumLineas, 300);
  EXPECT_EQ(sesiones, 750);
  EXPECT_EQ(sinColocar, 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(FilasTabla(DataMod->TablaAsig), NumLineas);

  // The user goes to the merged timetable: no lesson is taken away on the
  // way, and the figures of the teacher on show are what his lessons left
  // unplaced add up to in the session panel.
  ASSERT_NO_FATAL_FAILURE(VerCifrasDelProfesor());
  EXPECT_EQ(SesionesSinColocar(), sinColocar);
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

namespace {

// A settings file's bytes with a day of `horas` hours from `inicio`
// (minutes), each `largo` long, in both frameworks (the second half an hour
// later), laid at the file's offsets: periods from byte 94670, 56 bytes
// each, start text at 26 after its length at 25, duration text at 37 after
// its length at 36, minutes at 48 and 52.
std::string ConDia(std::string cfg, int32_t inicio, int32_t largo, int horas) {
  for (int f = 0; f < 2; ++f)
    for (int h = 0; h < horas; ++h) {
      const std::size_t o = 94670 + static_cast<std::size_t>(f * 40 + 2 * h) * 56;
      const int32_t x = inicio + 30 * f + h * largo;
      char b[32] = {}, d[32] = {};
      std::snprintf(b, sizeof b, "%02d:%02d", x / 60 % 100, x % 60);
      std::snprintf(d, sizeof d, "%d", largo);
      cfg[o + 25] = static_cast<char>(std::strlen(b));
      std::memcpy(&cfg[o + 26], b, 10);
      cfg[o + 36] = static_cast<char>(std::strlen(d));
      std::memcpy(&cfg[o + 37], d, 11);
      std::memcpy(&cfg[o + 48], &x, 4);
      std::memcpy(&cfg[o + 52], &largo, 4);
    }
  return cfg;
}

// The start of each whole hour of framework 0 a saved settings file holds.
std::vector<std::string> ComienzosGuardados(const fs::path& cfg, int horas) {
  std::string d;
  std::vector<std::string> r;
  if (!plat::LeerArchivo(cfg, d) || d.size() < 94670 + 40 * 56) return r;
  for (int h = 0; h < horas; ++h) r.emplace_back(plat::TextoCampo(&d[94670 + 2 * h * 56 + 26], 10));
  return r;
}

}  // namespace

// With a timetable of 60-minute periods open, the solved sample (08:00,
// 08:55, 09:50, 11:15 ...) merged through the wizard with a second school:
// the sample's hours keep its own times, the second school's its own when
// they come after (an afternoon), and when its own would overlap (the same
// morning) they follow the sample's day with its own breaks, and the
// summary says so; what Salvar como writes beside the merged timetable is
// that day, not the one open before.
TEST_F(Archivos, AMergedTimetableTakesTheClockOfTheFilesItMerged) {
  plat::UiQt pantalla;
  plat::Ui* previa = plat::InstalarUi(&pantalla);
  const fs::path carpeta = fs::path(MORBELAN_EJEMPLO).parent_path();
  const fs::path resuelta = prog_.ruta() / "resuelta.DAT", sesenta = prog_.ruta() / "sesenta.DAT",
                 tarde = prog_.ruta() / "tarde.DAT", manana = prog_.ruta() / "manana.DAT";
  std::string cfg;
  ASSERT_TRUE(plat::LeerArchivo(carpeta / "instituto-ejemplo-resuelto.CFG", cfg));
  for (const fs::path& p : {resuelta, sesenta, tarde, manana}) {
    fs::copy_file(carpeta / "instituto-ejemplo-resuelto.DAT", p);
    std::string propio = cfg;
    if (p == sesenta) propio = ConDia(cfg, 8 * 60, 60, 6);
    if (p == tarde) propio = ConDia(cfg, 15 * 60, 50, 6);
    ASSERT_TRUE(plat::EscribirArchivo(fs::path(p).replace_extension(".CFG"), propio));
  }
  // The timetable open before: hours of 60 minutes.
  ASSERT_EQ(AbrirHorario(*v_, sesenta.string(), false), 1);
  QApplication::processEvents();
  ASSERT_STREQ(FranjasMarco[0][2].Inicio, "09:00");

  const std::vector<std::string> muestra = {"08:00", "08:55", "09:50", "11:15", "12:10", "13:05"};
  const struct {
    const char* caso;
    fs::path segundo;
    std::vector<std::string> suyas;
    std::string aviso;
  } casos[] = {
      {"an afternoon school", tarde, {"15:00", "15:50", "16:40", "17:30", "18:20", "19:10"}, ""},
      {"a school of the same morning", manana, {"14:00", "14:55", "15:50", "17:15", "18:10", "19:05"},
       "6 horas del segundo horario coincidían en el reloj con las del primero: se han puesto a "
       "continuación, de 14:00 a 20:00."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto veces = std::make_shared<int>(0);
    const fs::path segundo = c.segundo;
    plat::HookAbrirArchivo = [resuelta, segundo, veces](const QString&, const QString&) {
      return QString::fromStdString(((*veces)++ == 0 ? resuelta : segundo).string());
    };
    std::string resumen;
    CuandoHaya([] {
                 return dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()) !=
                        nullptr;
               },
               [&] {
                 auto& f = *dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
                 QTest::mouseClick(f.BHorario1, Qt::LeftButton);
                 QTest::mouseClick(f.BHorario2, Qt::LeftButton);
                 QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
                 // The wizard's own first hours: 1 and 7.
                 EXPECT_EQ(S(f.EdCom2->text()), "7");
                 ResponderCaja("Horarios combinados", QMessageBox::NoButton, resumen);
                 QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
               });
    v_->Item("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(resumen.rfind("Horarios combinados", 0), 0u) << resumen;
    ASSERT_EQ(NumHoras, 12);
    if (c.aviso.empty())
      EXPECT_EQ(resumen.find('\n'), std::string::npos) << resumen;
    else
      EXPECT_NE(resumen.find("\n" + c.aviso), std::string::npos) << resumen;
    std::vector<std::string> esperado = muestra;
    esperado.insert(esperado.end(), c.suyas.begin(), c.suyas.end());
    std::vector<std::string> dia;
    for (int h = 0; h < 12; ++h) dia.emplace_back(plat::TextoCampo(FranjasMarco[0][2 * h].Inicio));
    EXPECT_EQ(dia, esperado);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    EXPECT_EQ(SesionesSinColocar(), 0);

    // Archivos › Salvar como: the settings saved beside it hold that day.
    const fs::path como = prog_.ruta() / ("combinado-" + std::to_string(&c - casos) + ".DAT");
    plat::HookSalvarArchivo = [como](const QString&, const QString&) { return QString::fromStdString(como.string()); };
    v_->Item("MSalvarDatosComo")->trigger();
    QApplication::processEvents();
    plat::HookSalvarArchivo = nullptr;
    ASSERT_EQ(ArchivoDatos, como.string());
    EXPECT_FALSE(HorarioModificado());
    EXPECT_EQ(ComienzosGuardados(RutaConfiguracion(CONFIG_DATOS, {}, como.string()), 12), esperado);
  }
  plat::InstalarUi(previa);
}

// Timetables whose names take 240 bytes (as many "ñ" as fit, too): Salvar
// como writes them and their settings beside them, Salvar writes them again
// under their names, and each opens again as it was saved.
TEST_F(Archivos, ATimetableWhoseNameTakes240BytesIsSavedUnderIt) {
  std::string enes;
  for (int i = 0; i < 118; ++i) enes += "ñ";
  const std::string nombres[] = {std::string(236, 'h') + ".DAT", enes + ".DAT"};
  for (const std::string& nombre : nombres) {
    SCOPED_TRACE(nombre.size());
    ASSERT_EQ(nombre.size(), 240u);
    const fs::path como = prog_.ruta() / nombre;
    ui_.mensajes.clear();
    plat::HookSalvarArchivo = [como](const QString&, const QString&) { return QString::fromStdString(como.string()); };
    v_->Item("MSalvarDatosComo")->trigger();
    QApplication::processEvents();
    plat::HookSalvarArchivo = nullptr;
    for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
    ASSERT_EQ(ArchivoDatos, como.string());
    EXPECT_FALSE(HorarioModificado());
    std::string guardado;
    ASSERT_TRUE(plat::LeerArchivo(como, guardado));
    EXPECT_TRUE(fs::exists(RutaConfiguracion(CONFIG_DATOS, {}, como.string())));
    // Saved again under its name.
    v_->Item("MSalvarDatos")->trigger();
    QApplication::processEvents();
    for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
    std::vector<std::string> carpeta;
    for (const auto& e : fs::directory_iterator(prog_.ruta()))
      if (e.path().filename().string()[0] == '.') carpeta.push_back(e.path().filename().string());
    EXPECT_EQ(carpeta, std::vector<std::string>{}) << "a temporary left beside it";
    ASSERT_EQ(AbrirHorario(*v_, como.string(), false), 1);
    QApplication::processEvents();
    EXPECT_TRUE(ImagenArchivoDatos() == guardado);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// Archivos › Nuevo, then Cancelar in the general parameters: the school
// open before is open still, as it was, in its windows.
TEST_F(Archivos, ACancelledNewTimetableLeavesTheOpenOneAsItWas) {
  ASSERT_FALSE(HorarioModificado());
  const Foto antes = Tomar();
  bool parametros = false;
  CuandoHaya([] { return dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget()) != nullptr; },
             [&] {
               auto* f = dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget());
               parametros = true;
               // The new timetable's defaults are what it offers.
               EXPECT_EQ(f->CBMacrosPref->isChecked(), false);
               QTest::mouseClick(f->BCancelar, Qt::LeftButton);
             });
  v_->Item("MNuevosDatos")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(parametros);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << "no message expected: " << m.texto;
  const Foto despues = Tomar();
  EXPECT_EQ(despues.titulo, antes.titulo);
  EXPECT_EQ(despues.archivo, antes.archivo);
  EXPECT_EQ(despues.historia, antes.historia);
  EXPECT_EQ(despues.lineas, antes.lineas);
  EXPECT_EQ(despues.modificado, 0);
  EXPECT_TRUE(despues.imagen == antes.imagen) << "the timetable changed";
  EXPECT_EQ(DatosCargados, 1);
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});

  // And Nuevo taken to its end still makes the new timetable.
  CuandoHaya([] { return dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget()) != nullptr; },
             [] {
               QTest::mouseClick(dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget())->BOK,
                                 Qt::LeftButton);
             });
  v_->Item("MNuevosDatos")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(plat::NombreDe(ArchivoDatos), "anonimo.dat");
  EXPECT_NE(S(v_->windowTitle()).find("anonimo"), std::string::npos);
  EXPECT_EQ(NumLineas, 0);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes.back().texto.rfind("Se ha habilitado espacio", 0), 0u);
}

// A version-9 file whose only preference code is a subject line's opens
// with the macros off; saved, the option is what the file now holds, and
// opened again it is the same, the line's code kept.
TEST_F(Archivos, AnOldFileSavedAndOpenedAgainKeepsItsPreferenceMacros) {
  const fs::path viejo = prog_.ruta() / "viejo.DAT";
  fs::copy_file(MORBELAN_SEMILLA_V9, viejo);
  // The file itself, then no separate solution file beside it.
  auto veces = std::make_shared<int>(0);
  plat::HookAbrirArchivo = [viejo, veces](const QString&, const QString&) {
    return (*veces)++ == 0 ? QString::fromStdString(viejo.string()) : QString();
  };
  v_->Item("MAbrirDatos")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(ArchivoDatos, viejo.string());
  ASSERT_EQ(VersionArchivo, '9');
  ASSERT_EQ(plat::TextoCampo(LineasAsig[0].Asig), "MAT");
  EXPECT_EQ(plat::TextoCampo(LineasAsig[0].CodPref), "Cx01");
  EXPECT_FALSE(MacrosEnParametros());

  v_->Item("MSalvarDatos")->trigger();
  QApplication::processEvents();
  const bool trasSalvar = MacrosEnParametros();
  std::string primera;
  ASSERT_TRUE(plat::LeerArchivo(viejo, primera));
  ASSERT_EQ(primera.rfind("TALVEX-VV.00E ", 0), 0u);

  *veces = 0;
  v_->Item("MAbrirDatos")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(VersionArchivo, 'V');
  const bool trasAbrir = MacrosEnParametros();
  EXPECT_EQ(trasAbrir, trasSalvar) << "the option changed between the save and the open";
  EXPECT_TRUE(trasAbrir);  // the line's code asks for it
  EXPECT_EQ(plat::TextoCampo(LineasAsig[0].CodPref), "Cx01");
  EXPECT_FALSE(HorarioModificado());
}

}  // namespace

namespace {

// The heights of the teacher timetable's rows under "Ver solo Solución",
// and the room its grid has, as the user sees them.
struct AltosHorario {
  std::vector<int> filas;
  int usado = 0, sitio = 0;
};

AltosHorario MirarHorarioProfesor(TMainForm& v) {
  AltosHorario a;
  auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  if (!soluc) return a;
  QTabBar* barra = soluc->PageControl->tabBar();
  QTest::mouseClick(barra, Qt::LeftButton, {},
                    barra->tabRect(soluc->PageControl->indexOf(soluc->TabProfe)).center());
  QApplication::processEvents();
  if (!v.Boton("SBLayout3")->isChecked()) QTest::mouseClick(v.Boton("SBLayout3"), Qt::LeftButton);
  QApplication::processEvents();
  plat::RejillaDibujo* g = soluc->DrawGridProf;
  for (int r = 0; r < g->RowCount(); ++r) {
    a.filas.push_back(g->RowHeights(r));
    a.usado += g->RowHeights(r);
  }
  a.sitio = g->viewport()->height();
  return a;
}

}  // namespace

// The solved school opened, then merged with itself into the same hours:
// the merged timetable's rows are as high as the school's were, and its
// grid fills the room "Ver solo Solución" gives it as before.
TEST_F(Archivos, AMergedTimetableKeepsTheRowHeightOfTheTimetablesItMerged) {
  plat::UiQt pantalla;
  plat::Ui* previa = plat::InstalarUi(&pantalla);
  const fs::path resuelta = prog_.ruta() / "resuelta.DAT";
  fs::copy_file(fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT",
                resuelta);
  ASSERT_EQ(AbrirHorario(*v_, resuelta.string(), false), 1);
  QApplication::processEvents();
  const AltosHorario antes = MirarHorarioProfesor(*v_);
  ASSERT_GT(antes.filas.size(), 2u);
  plat::HookAbrirArchivo = [resuelta](const QString&, const QString&) {
    return QString::fromStdString(resuelta.string());
  };
  std::string mismo, solape, resumen;
  CuandoHaya([] {
               return dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()) !=
                      nullptr;
             },
             [&] {
               auto& f = *dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
               QTest::mouseClick(f.BHorario1, Qt::LeftButton);
               QTest::mouseClick(f.BHorario2, Qt::LeftButton);
               ResponderCaja("son el mismo archivo", QMessageBox::Yes, mismo);
               QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
               f.EdCom2->setFocus();
               f.EdCom2->selectAll();
               QTest::keyClicks(f.EdCom2, "1");
               ResponderCaja("mismas horas", QMessageBox::Yes, solape);
               ResponderCaja("Horarios combinados", QMessageBox::NoButton, resumen);
               QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
             });
  v_->Item("MAsistenteCombinarHorarios1")->trigger();
  QApplication::processEvents();
  plat::InstalarUi(previa);
  ASSERT_NE(resumen.find("Horarios combinados"), std::string::npos) << resumen;
  ASSERT_EQ(NumHoras, 6);

  const AltosHorario despues = MirarHorarioProfesor(*v_);
  EXPECT_EQ(despues.filas, antes.filas);
  EXPECT_EQ(despues.usado, antes.usado);
  EXPECT_GE(despues.sitio, despues.usado) << "the rows fit where they are shown";
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  EXPECT_EQ(SesionesSinColocar(), 0);
}

// Two unnamed merges: the first saved with the default answers when the
// second begins ("¿Salvar?" Sí, "Es recomendable guardar … distinto de
// ANONIMO" Sí) writes anonimo.dat; at Salir the same default answers
// would have replaced it unasked. They now reach a question first, whose
// default, No, offers another name (given up here): the earlier merge's
// file is whole and the program stays open with its timetable.
TEST_F(Archivos, AnUnnamedMergeAsksBeforeReplacingAnEarlierOnesFile) {
  const fs::path carpeta = fs::path(MORBELAN_EJEMPLO).parent_path();
  const fs::path resuelta = prog_.ruta() / "resuelta.DAT", anonimo = prog_.ruta() / "anonimo.dat";
  fs::copy_file(carpeta / "instituto-ejemplo-resuelto.DAT", resuelta);
  ASSERT_FALSE(fs::exists(anonimo));
  ASSERT_NO_FATAL_FAILURE(Combinar(resuelta, resuelta));
  ASSERT_EQ(fs::path(ArchivoDatos), anonimo);
  ASSERT_TRUE(HorarioModificado());

  // The second merge, the first saved on the way in with the defaults.
  ui_.mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(Combinar(resuelta, archivo_));
  ASSERT_TRUE(fs::exists(anonimo));
  std::string primera;
  ASSERT_TRUE(plat::LeerArchivo(anonimo, primera));
  std::string dicho;
  for (const auto& m : ui_.mensajes) dicho += m.texto + "|";
  EXPECT_NE(dicho.find("distinto de ANONIMO"), std::string::npos) << dicho;
  EXPECT_EQ(dicho.find("Ya hay un archivo"), std::string::npos) << dicho;
  ASSERT_EQ(fs::path(ArchivoDatos), anonimo);
  const std::string segunda = ImagenArchivoDatos();
  ASSERT_FALSE(segunda == primera);

  // Salir with the default answers; the name the other-name dialog offers
  // is given up.
  plat::HookSalvarArchivo = [](const QString&, const QString&) { return QString(); };
  ui_.mensajes.clear();
  Menu("MSalir1");
  dicho.clear();
  for (const auto& m : ui_.mensajes) dicho += m.texto + "|";
  EXPECT_NE(dicho.find("ha sido modificado"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find("distinto de ANONIMO"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find("Ya hay un archivo " + anonimo.string()), std::string::npos) << dicho;
  std::string ahora;
  ASSERT_TRUE(plat::LeerArchivo(anonimo, ahora));
  EXPECT_TRUE(ahora == primera) << "the earlier merge's file replaced";
  EXPECT_TRUE(v_->isVisible());
  EXPECT_TRUE(ImagenArchivoDatos() == segunda);

  // Salir again, Sí to all three: written over, and the program leaves.
  plat::HookSalvarArchivo = nullptr;
  qApp->setQuitOnLastWindowClosed(false);
  for (int k = 0; k < 3; ++k) ui_.Responder(plat::IDYES);
  Menu("MSalir1");
  EXPECT_FALSE(v_->isVisible());
  ASSERT_TRUE(plat::LeerArchivo(anonimo, ahora));
  EXPECT_FALSE(ahora == primera);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  ASSERT_EQ(AbrirHorario(*v_, anonimo.string(), false), 1);
  EXPECT_TRUE(ImagenArchivoDatos() == ahora);
  EXPECT_GT(SesionesSinColocar(), 0);  // the second merge: the unsolved school beside the solved one
}

// Two timetables merged into the same hours whose lessons meet in a group
// and in a teacher: the lessons of the first that could not be placed again
// are said with the summary and listed, one row each, in the removed-lessons
// window, as every command that takes lessons out lists them. Before, the
// summary gave their number only. The merged timetable saved as another
// file holds them unplaced.
TEST_F(Archivos, AMergeOfOverlappingHoursListsTheLessonsItTookOut) {
  using fundir::Slot;
  const fs::path primera = prog_.ruta() / "primera.dat", segunda = prog_.ruta() / "segunda.dat";
  fundir::Escuela a, b;
  a.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6), Slot(1, 2, 6)}},
              {"LEN", "1A", "P02", "A2", NINGUNO, {Slot(0, 1, 6)}}};
  b.lineas = {{"FIS", "1A", "P03", "B1", NINGUNO, {Slot(0, 0, 6), Slot(1, 1, 6)}},
              {"QUI", "2A", "P02", "B1", NINGUNO, {Slot(0, 1, 6)}}};
  ASSERT_NO_FATAL_FAILURE(fundir::Escribir(a, primera));
  ASSERT_NO_FATAL_FAILURE(fundir::Escribir(b, segunda));
  // The school open again, as before the files were written.
  ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
  QApplication::processEvents();

  ui_.mensajes.clear();
  ui_.Responder(plat::IDYES);  // into the same hours: yes
  std::vector<std::string> quitadas;
  ASSERT_NO_FATAL_FAILURE(Combinar(primera, segunda, "1", &quitadas));
  ASSERT_EQ(plat::NombreDe(ArchivoDatos), "anonimo.dat");
  // The lessons of the first its files had placed and the merge did not.
  std::vector<std::string> fuera;
  for (int32_t i = 0; i <= UltimaSesion; ++i)
    if (gen::EsReal(Sesiones[i]) && Sesiones[i].Posicion < 0) fuera.push_back(TextoSesion(Sesiones[i]));
  ASSERT_EQ(fuera.size(), 2u);
  for (const std::string& t : fuera) EXPECT_TRUE(t.rfind("MAT", 0) == 0 || t.rfind("LEN", 0) == 0) << t;
  std::vector<std::string> esperadas;
  for (const std::string& t : fuera) esperadas.push_back(plat::Win1252AUtf8(t));
  std::sort(esperadas.begin(), esperadas.end());
  std::sort(quitadas.begin(), quitadas.end());
  EXPECT_EQ(quitadas, esperadas);
  std::string resumen;
  for (const auto& m : ui_.mensajes)
    if (m.texto.rfind("Horarios combinados", 0) == 0) resumen = m.texto;
  EXPECT_NE(resumen.find("2 sin colocar"), std::string::npos) << resumen;
  EXPECT_NE(resumen.find("Sesiones quitadas: 2."), std::string::npos) << resumen;
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;

  // Salvar como, and opened again: the same lessons unplaced.
  const fs::path como = prog_.ruta() / "combinado.dat";
  plat::HookSalvarArchivo = [como](const QString&, const QString&) { return QString::fromStdString(como.string()); };
  Menu("MSalvarDatosComo");
  plat::HookSalvarArchivo = nullptr;
  ASSERT_EQ(fs::path(ArchivoDatos), como);
  ASSERT_EQ(AbrirHorario(*v_, como.string(), false), 1);
  std::vector<std::string> leidas;
  for (int32_t i = 0; i <= UltimaSesion; ++i)
    if (gen::EsReal(Sesiones[i]) && Sesiones[i].Posicion < 0) leidas.push_back(TextoSesion(Sesiones[i]));
  EXPECT_EQ(leidas, fuera);
}

}  // namespace prueba_archivos_recorrido
