// Saving as a user meets it in the real main window, on the solved sample
// school, with the program's own message boxes answered by keys: a note
// being typed is saved, and leaving asks about it; a disk or folder that
// fails is named once, with what it cost; data with an error are saved as
// typed, with the timetable as it stood, by Salvar horario, Salvar como and
// Sí on leaving, and the timetable follows once the error is corrected,
// also after the file is opened again; a file written by something else
// since it was opened or saved is not overwritten unasked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generator/Choques.h"
#include "model/Probar.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_guardar_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TDBGrid;

class Guardar : public TRecorridoEjemplo {
 protected:
  static std::string S(const QString& q) { return q.toStdString(); }

  static std::string SinBlancos(std::string_view t) {
    std::string v(t);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }

  static bool Real(const TSesion& x) { return x.Linea >= 0 && x.Linea < MaxLineas; }

  // Every placed lesson as the user reads it, by its line's id: where it
  // starts and in which classroom.
  static std::multiset<std::string> Lecciones(int32_t salvoLinea = -1) {
    std::multiset<std::string> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!Real(x) || x.Posicion < 0 || LineasAsig[x.Linea].Id == salvoLinea) continue;
      const int32_t a = AulaSesion(&x);
      r.insert(std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(x.Posicion) + "|" +
               (a >= 0 && a < NumAulas ? std::string(plat::TextoCampo(Aulas[a].Abrev)) : "-"));
    }
    return r;
  }

  // The placed lessons of every line, by its id.
  static std::map<int32_t, int> PuestasPorLinea() {
    std::map<int32_t, int> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0) ++r[LineasAsig[Sesiones[s].Linea].Id];
    return r;
  }

  Guardar() : TRecorridoEjemplo("test_guardar_recorrido") { resuelto_ = true; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    // Closing the window is a step of the walk, not the end of the program.
    qApp->setQuitOnLastWindowClosed(false);
    previa_ = plat::InstalarUi(&pantalla_);
    cajas_.emplace();
    ReorganizacionAutomatica = 1;
    original_ = prog_.ruta() / "original.DAT";
    fs::copy_file(fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT", original_);
    archivo_ = datos_ / "instituto.DAT";
    ASSERT_NO_FATAL_FAILURE(Restaurar());
  }
  void TearDown() override {
    plat::HookAbrirArchivo = nullptr;
    plat::HookSalvarArchivo = nullptr;
    plat::InstalarUi(previa_);
    cajas_.reset();
    TRecorridoEjemplo::TearDown();
  }

  // The school as shipped, opened afresh through Abrir horario; a timetable
  // left modified by the case before is let go with No.
  void Restaurar() {
    SCOPED_TRACE("the school as shipped opened afresh");
    for (const auto& e : fs::directory_iterator(datos_.ruta())) fs::remove_all(e.path());
    fs::copy_file(original_, archivo_);
    cajas_->respuestas = {QMessageBox::No};
    Abrir(archivo_);
    cajas_->respuestas.clear();
    cajas_->textos.clear();
  }
  void Abrir(const fs::path& ruta) {
    plat::HookAbrirArchivo = [ruta](const QString&, const QString&) { return QString::fromStdString(ruta.string()); };
    Menu("MAbrirDatos");
    plat::HookAbrirArchivo = nullptr;
    ASSERT_EQ(ArchivoDatos, ruta.string());
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    // The user's hand back on the main window once the boxes are gone.
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
  }
  void Clic(TDBGrid* g, int fila, const char* campo) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
  }
  static void Teclear(const QString& texto) {
    for (const QChar c : texto) {
      ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus for " << texto.toStdString();
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QApplication::processEvents();
    }
  }
  static void Tecla(Qt::Key k) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
  }
  // The row of the lines grid that shows line `id`.
  int FilaDe(TDBGrid* g, int32_t id) {
    for (int f = 0; f < g->Modelo()->rowCount(); ++f)
      if (std::atol(g->Modelo()->Texto(f, "ID").c_str()) == id) return f;
    return -1;
  }
  // A line of one classroom, outside every connection, all its lessons
  // placed: the one the user types into.
  int32_t LineaDeUnAula() {
    std::map<int32_t, int> puestas = PuestasPorLinea(), todas;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Real(Sesiones[s])) ++todas[LineasAsig[Sesiones[s].Linea].Id];
    for (int32_t l = 0; l < NumLineas; ++l) {
      const TLineaAsig& a = LineasAsig[l];
      if (a.Id != l || !a.Asig[0] || !a.Aula[0][0] || a.Aula[1][0] || a.NCon != NINGUNO) continue;
      if (todas[l] > 0 && puestas[l] == todas[l]) return l;
    }
    return -1;
  }
  // Types `texto` into the classroom of line `id` in Asignaturas and leaves
  // the row with Down, as a user does.
  void TeclearAula(int32_t id, const std::string& texto) {
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    const int fila = FilaDe(g, id);
    ASSERT_GE(fila, 0);
    Clic(g, fila, "AULA0");
    Teclear(QString::fromStdString(texto));
    Tecla(Qt::Key_Down);
    ASSERT_EQ(SinBlancos(plat::TextoCampo(LineasAsig[id].Aula[0])), texto);
  }

  // A classroom of the school other than `aula`.
  static std::string OtraAula(const std::string& aula) {
    for (int32_t a = 0; a < NumAulas; ++a) {
      const std::string b(plat::TextoCampo(Aulas[a].Abrev));
      // Typed key by key: letters and digits.
      if (!b.empty() && b != aula &&
          std::all_of(b.begin(), b.end(), [](unsigned char ch) { return std::isalnum(ch) != 0; }))
        return b;
    }
    return {};
  }
  static std::multiset<std::string> SinLinea(std::multiset<std::string> l, int32_t id) {
    const std::string de = std::to_string(id) + "|";
    for (auto it = l.begin(); it != l.end();) it = it->rfind(de, 0) == 0 ? l.erase(it) : std::next(it);
    return l;
  }
  // A click on the teacher timetable's tab, as the user goes to the
  // timetable; the lessons a rebuild had to take away, as its window lists
  // them before it is closed.
  void ClicHorario() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc, nullptr);
    quitadas_.clear();
    const TCuandoHaya lista([] { return FormQuitadas && FormQuitadas->isVisible(); }, [this] {
      quitadas_ = FormQuitadas->Lineas();
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    });
    QTabBar* b = soluc->PageControl->tabBar();
    const int otra = soluc->PageControl->currentIndex() == soluc->PageControl->indexOf(soluc->TabProfe)
                         ? soluc->PageControl->indexOf(soluc->TabGrupo)
                         : soluc->PageControl->indexOf(soluc->TabProfe);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(otra).center());
    QApplication::processEvents();
  }

  plat::UiQt pantalla_;
  std::vector<std::string> quitadas_;
  plat::Ui* previa_ = nullptr;
  // Made once the application is there: its timer needs the event loop.
  std::optional<TCajas> cajas_;
  fs::path original_;
  // The user's data folder, apart from the program folder and its tables.
  TempDir datos_;
};

// A note typed on the comments tab, the user still there: Salir asks
// whether to save, and Sí writes the note; Salvar horario writes it too.
TEST_F(Guardar, ANoteBeingTypedIsSavedAndAskedAboutOnLeaving) {
  const struct {
    const char* nombre;
    std::function<void()> salvar;
    std::vector<std::string> dichas;
  } caminos[] = {
      {"Salvar horario", [&] { Menu("MSalvarDatos"); }, {}},
      {"Sí to ¿Salvar? on leaving",
       [&] {
         cajas_->respuestas = {QMessageBox::Yes};
         Menu("MSalir1");
         EXPECT_FALSE(v_->isVisible());
         v_->show();
         ASSERT_TRUE(espera::Expuesta(v_.get()));
       },
       {"Archivo actual (instituto) ha sido modificado. ¿Salvar?"}},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    ClicPestana(TPestana::Coment);
    marco_->MemoComent->setFocus(Qt::MouseFocusReason);
    ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral("Nota del usuario")));
    ASSERT_NO_FATAL_FAILURE(c.salvar());
    EXPECT_EQ(cajas_->textos, c.dichas);
    std::string escrito;
    ASSERT_TRUE(plat::LeerArchivo(archivo_, escrito));
    EXPECT_NE(escrito.find("Nota del usuario"), std::string::npos);
    EXPECT_FALSE(HorarioModificado());
  }
}

// The disk or the folder of the timetable fails as a full, read-only or
// unwritable one does; Salvar horario, or Salvar como to a new file there,
// says why once, naming the folder when it is what refuses, says the
// previous file is kept only when there was one, keeps it whole, leaves
// the caption and the current file as they were, and leaves the timetable
// to be saved. A settings file that cannot be written after a good save is
// told apart from the timetable, which was saved.
TEST_F(Guardar, AFailingDiskOrFolderIsToldOnceWithWhatItCost) {
  TempDir otra;
  const std::string dir = datos_.ruta().string(), nuevo = (otra / "nuevo.DAT").string();
  const struct {
    const char* nombre;
    int err;
    bool salvarComo;  // to nuevo.DAT in the other folder, which fails
    std::string dicho;
  } casos[] = {
      {"a folder that takes no new file", EACCES, false,
       "No se ha podido salvar instituto.DAT: en la carpeta " + dir +
           " no se pueden crear archivos (no tiene permiso para ello), y el horario se escribe primero "
           "en un archivo nuevo a su lado para no arriesgar el anterior. Sálvelo en otra carpeta con "
           "Salvar horario como. El archivo anterior se conserva."},
      {"a full disk", ENOSPC, false,
       "No se ha podido escribir el archivo " + dir +
           "/instituto.DAT; el archivo anterior se conserva.\nel disco está lleno"},
      {"a read-only disk", EROFS, false,
       "No se ha podido salvar el archivo " + dir +
           "/instituto.DAT: el disco es de solo lectura. El archivo anterior se conserva."},
      {"Salvar como into a folder that takes no new file", EACCES, true,
       "No se ha podido salvar nuevo.DAT: en la carpeta " + otra.ruta().string() +
           " no se pueden crear archivos (no tiene permiso para ello), y el horario se escribe primero "
           "en un archivo nuevo a su lado para no arriesgar el anterior. Sálvelo en otra carpeta con "
           "Salvar horario como."},
      {"Salvar como onto a full disk", ENOSPC, true,
       "No se ha podido escribir el archivo " + nuevo + "; no se ha creado.\nel disco está lleno"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    ClicPestana(TPestana::Coment);
    marco_->MemoComent->setFocus(Qt::MouseFocusReason);
    ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral("Nota")));
    const QString titulo = v_->windowTitle();
    std::string antes;
    ASSERT_TRUE(plat::LeerArchivo(archivo_, antes));
    {
      const plat::DiscoFallido disco(c.salvarComo ? otra.ruta() : datos_.ruta(), c.err);
      if (c.salvarComo) {
        plat::HookSalvarArchivo = [&](const QString&, const QString&) { return QString::fromStdString(nuevo); };
        ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatosComo"));
        plat::HookSalvarArchivo = nullptr;
      } else {
        ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
      }
    }
    EXPECT_EQ(cajas_->textos, std::vector<std::string>{c.dicho});
    std::string despues;
    ASSERT_TRUE(plat::LeerArchivo(archivo_, despues));
    EXPECT_TRUE(despues == antes) << "the previous file is whole";
    EXPECT_FALSE(fs::exists(nuevo));
    std::vector<std::string> sobras;
    for (const fs::path& d : {datos_.ruta(), otra.ruta()})
      for (const auto& e : fs::directory_iterator(d))
        if (e.path() != archivo_) sobras.push_back(e.path().filename().string());
    EXPECT_EQ(sobras, std::vector<std::string>{}) << "no temporary left behind";
    EXPECT_EQ(ArchivoDatos, archivo_.string());
    EXPECT_EQ(S(v_->windowTitle()), S(titulo));
    EXPECT_TRUE(HorarioModificado()) << "still to be saved";
  }

  // The timetable written through a link into a working folder, its
  // settings file beside the link on a full disk.
  SCOPED_TRACE("the settings file after a good save");
  ASSERT_NO_FATAL_FAILURE(Restaurar());
  const fs::path real = otra / "instituto.DAT";
  fs::rename(archivo_, real);
  fs::create_symlink(real, archivo_);
  ASSERT_NO_FATAL_FAILURE(Abrir(archivo_));
  ClicPestana(TPestana::Coment);
  marco_->MemoComent->setFocus(Qt::MouseFocusReason);
  ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral("Nota")));
  cajas_->textos.clear();
  {
    const plat::DiscoFallido disco(datos_.ruta(), ENOSPC);
    ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
  }
  EXPECT_EQ(cajas_->textos,
            std::vector<std::string>{"El horario se ha salvado en " + archivo_.string() +
                                     ", pero no su archivo de configuración instituto.CFG (el disco está "
                                     "lleno): el horario se abrirá con la configuración que haya entonces."});
  std::string escrito;
  ASSERT_TRUE(plat::LeerArchivo(real, escrito));
  EXPECT_NE(escrito.find("Nota"), std::string::npos);
  EXPECT_FALSE(HorarioModificado());
}

// Salvar como: the caption names the new file only once the timetable is
// written there. While the save runs (a box read meanwhile, whatever
// refreshes the caption) and after a save that failed, it names the file
// the timetable still belongs to; then the new one, whose settings file
// stands beside it, and a later Salvar horario writes there.
TEST_F(Guardar, SalvarComoShowsTheNewNameOnlyOnceItIsWritten) {
  TempDir otra;
  const std::string nuevo = (otra / "nuevo.DAT").string();
  const QString titulo = v_->windowTitle();
  ASSERT_EQ(S(titulo), TextoTitulo(archivo_.string()));
  std::vector<std::string> leidos;
  cajas_->alAbrir = [&] {
    // The box takes the keyboard from the window; the caption as then.
    v_->PonerTitulo();
    leidos.push_back(S(v_->windowTitle()));
  };
  plat::HookSalvarArchivo = [&](const QString&, const QString&) { return QString::fromStdString(nuevo); };
  {
    SCOPED_TRACE("the disk full");
    const plat::DiscoFallido disco(otra.ruta(), ENOSPC);
    ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatosComo"));
  }
  ASSERT_EQ(cajas_->textos.size(), 1u);
  EXPECT_EQ(leidos, std::vector<std::string>{S(titulo)});
  EXPECT_EQ(S(v_->windowTitle()), S(titulo));
  EXPECT_EQ(ArchivoDatos, archivo_.string());
  EXPECT_FALSE(fs::exists(nuevo));

  SCOPED_TRACE("room on the disk");
  cajas_->textos.clear();
  ClicPestana(TPestana::Coment);
  marco_->MemoComent->setFocus(Qt::MouseFocusReason);
  ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral("Nota")));
  ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatosComo"));
  plat::HookSalvarArchivo = nullptr;
  EXPECT_EQ(cajas_->textos, std::vector<std::string>{});
  EXPECT_EQ(S(v_->windowTitle()), TextoTitulo(nuevo));
  EXPECT_EQ(ArchivoDatos, nuevo);
  EXPECT_TRUE(fs::is_regular_file(otra / "nuevo.CFG"));
  std::string escrito;
  ASSERT_TRUE(plat::LeerArchivo(nuevo, escrito));
  EXPECT_NE(escrito.find("Nota"), std::string::npos);
  EXPECT_FALSE(HorarioModificado());
  // The next Salvar horario goes to the new name.
  marco_->MemoComent->setFocus(Qt::MouseFocusReason);
  marco_->MemoComent->moveCursor(QTextCursor::End);
  ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral(" dos")));
  ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
  ASSERT_TRUE(plat::LeerArchivo(nuevo, escrito));
  EXPECT_NE(escrito.find("Nota dos"), std::string::npos);
  std::string original;
  ASSERT_TRUE(plat::LeerArchivo(archivo_, original));
  EXPECT_EQ(original.find("Nota"), std::string::npos);
}

// An unknown classroom typed into a line and the row left, then the
// timetable saved by each way a user saves it: the data are written as
// typed with the timetable as it stood, and one message says so. Opened
// again, the line holds what was typed and the timetable is the old one;
// the classroom corrected and the timetable clicked, it follows the data
// and keeps every lesson the change did not touch.
TEST_F(Guardar, DataWithAnErrorAreSavedAsTypedAndTheTimetableFollowsOnceCorrected) {
  const fs::path como = datos_ / "COMO.DAT";
  const struct {
    const char* nombre;
    std::function<void()> salvar;
    fs::path escrito;
  } caminos[] = {
      {"Salvar horario", [&] { Menu("MSalvarDatos"); }, archivo_},
      {"Salvar como",
       [&] {
         plat::HookSalvarArchivo = [&](const QString&, const QString&) { return QString::fromStdString(como.string()); };
         Menu("MSalvarDatosComo");
         plat::HookSalvarArchivo = nullptr;
       },
       como},
      {"Sí to ¿Salvar? on leaving",
       [&] {
         cajas_->respuestas = {QMessageBox::Yes};
         Menu("MSalir1");
         EXPECT_FALSE(v_->isVisible()) << "the program ends once saved";
         v_->show();
         ASSERT_TRUE(espera::Expuesta(v_.get()));
       },
       archivo_},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    const int32_t id = LineaDeUnAula();
    ASSERT_GE(id, 0) << "the sample has a placed line of one classroom";
    const std::string aula = SinBlancos(plat::TextoCampo(LineasAsig[id].Aula[0]));
    const std::multiset<std::string> antes = Lecciones();
    const std::string enDisco = [&] {
      std::string d;
      plat::LeerArchivo(c.escrito, d);
      return d;
    }();

    ASSERT_NO_FATAL_FAILURE(TeclearAula(id, "ZZZ"));
    ASSERT_NO_FATAL_FAILURE(c.salvar());
    // One message, after the save: what was saved, where the errors are,
    // and when the timetable follows.
    std::vector<std::string> dichas = {
        "Se han salvado los datos en " + c.escrito.string() +
        " tal como están, con el horario como estaba: los datos tienen errores (están en la lista de "
        "errores) y el horario no se puede poner al día con ellos. Se pondrá al día cuando, corregidos, "
        "lleguen al horario."};
    if (c.escrito == archivo_ && std::string(c.nombre) != "Salvar horario")
      dichas.insert(dichas.begin(), "Archivo actual (instituto) ha sido modificado. ¿Salvar?");
    EXPECT_EQ(cajas_->textos, dichas);
    EXPECT_TRUE(HayErrores) << "the error is on the list";
    EXPECT_TRUE(v_->windowTitle().endsWith(QString::fromStdString(c.escrito.stem().string())));
    std::string escrito;
    ASSERT_TRUE(plat::LeerArchivo(c.escrito, escrito));
    EXPECT_FALSE(escrito == enDisco) << "the typed data were written";
    EXPECT_EQ(Lecciones(), antes) << "the timetable as it stood";

    // Opened again: what was typed, and the timetable as it was.
    cajas_->textos.clear();
    ASSERT_NO_FATAL_FAILURE(Abrir(c.escrito));
    EXPECT_EQ(cajas_->textos, std::vector<std::string>{});
    EXPECT_EQ(SinBlancos(plat::TextoCampo(LineasAsig[id].Aula[0])), "ZZZ");
    EXPECT_EQ(Lecciones(), antes);
    // The timetable clicked before the error is corrected stays as it was.
    ASSERT_NO_FATAL_FAILURE(ClicHorario());
    EXPECT_TRUE(HayErrores);
    EXPECT_EQ(Lecciones(), antes);

    // Corrected to another classroom, then the timetable clicked: it is
    // rebuilt from the data, and keeps every lesson the change left alone.
    const std::string otra = OtraAula(aula);
    ASSERT_FALSE(otra.empty());
    const std::map<int32_t, int> puestas = PuestasPorLinea();
    ASSERT_NO_FATAL_FAILURE(TeclearAula(id, otra));
    cajas_->textos.clear();
    ASSERT_NO_FATAL_FAILURE(ClicHorario());
    EXPECT_FALSE(HayErrores);
    EXPECT_EQ(SesionesAlDia, 1) << "the timetable follows the data";
    EXPECT_EQ(Lecciones(id), SinLinea(antes, id));
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Real(Sesiones[s]) && Sesiones[s].Linea == id && Sesiones[s].Posicion >= 0) {
        EXPECT_EQ(plat::TextoCampo(Aulas[AulaSesion(&Sesiones[s])].Abrev), otra);
      }
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    const int quedan = PuestasPorLinea()[id];
    EXPECT_EQ(static_cast<int>(quitadas_.size()), puestas.at(id) - quedan) << "lessons lost unlisted";
  }
}

// The timetable's file written by another program in place, or replaced
// by another copy of this one, after it was opened: the next save asks
// first. Sí writes over it, No saves under another name (Cancelar in the
// dialog writes nothing), Cancelar writes nothing; so does a save that
// fails, and the next one asks again. A file written only here, or gone
// from the disk, is saved without a question.
TEST_F(Guardar, AFileChangedOnDiskIsNotOverwrittenUnasked) {
  const fs::path como = datos_ / "COMO.DAT";
  const std::string pregunta =
      "El archivo " + archivo_.string() +
      " ha cambiado en el disco desde que se abrió o se salvó aquí: otro programa, u otra copia de "
      "este, lo ha escrito. Si se sobrescribe, lo que ese otro haya guardado en él se pierde. \n"
      "¿Sobrescribirlo? Sí: sobrescribirlo; No: salvar el horario con otro nombre; Cancelar: no "
      "salvar.";
  const std::string lleno = "No se ha podido escribir el archivo " + archivo_.string() +
                            "; el archivo anterior se conserva.\nel disco está lleno";
  enum class Cambio { EnSuSitio, Reemplazado, Borrado, Ninguno };
  enum class Queda { Nuestro, ElDelOtro };
  const struct {
    const char* nombre;
    Cambio cambio;
    std::deque<QMessageBox::StandardButton> respuestas;
    bool salir;          // through Salir and Sí to ¿Salvar?
    int err;             // the disk fails as this
    const char* dialogo; // the name chosen in Salvar como; "" cancels it
    Queda archivo;       // what instituto.DAT holds afterwards
    bool como;           // COMO.DAT written
    std::vector<std::string> dichas;
  } casos[] = {
      {"written in place, Sí", Cambio::EnSuSitio, {QMessageBox::Yes}, false, 0, nullptr,
       Queda::Nuestro, false, {pregunta}},
      {"replaced by another copy, Sí", Cambio::Reemplazado, {QMessageBox::Yes}, false, 0, nullptr,
       Queda::Nuestro, false, {pregunta}},
      {"replaced, No and a new name", Cambio::Reemplazado, {QMessageBox::No}, false, 0, "COMO.DAT",
       Queda::ElDelOtro, true, {pregunta}},
      {"replaced, No and the dialog cancelled", Cambio::Reemplazado, {QMessageBox::No}, false, 0, "",
       Queda::ElDelOtro, false, {pregunta}},
      {"written in place, Cancelar", Cambio::EnSuSitio, {QMessageBox::Cancel}, false, 0, nullptr,
       Queda::ElDelOtro, false, {pregunta}},
      {"on leaving, Cancelar", Cambio::Reemplazado, {QMessageBox::Yes, QMessageBox::Cancel}, true, 0,
       nullptr, Queda::ElDelOtro, false,
       {"Archivo actual (instituto) ha sido modificado. ¿Salvar?", pregunta}},
      {"Sí onto a full disk", Cambio::EnSuSitio, {QMessageBox::Yes}, false, ENOSPC, nullptr,
       Queda::ElDelOtro, false, {pregunta, lleno}},
      {"gone from the disk", Cambio::Borrado, {}, false, 0, nullptr, Queda::Nuestro, false, {}},
      {"written only here", Cambio::Ninguno, {}, false, 0, nullptr, Queda::Nuestro, false, {}},
  };
  const std::string delOtro = "escrito por otro";
  // Salvar como's dialog, whenever it opens: the case's name, or cancelled.
  std::string elegido;
  int dialogos = 0;
  plat::HookSalvarArchivo = [&](const QString&, const QString&) {
    ++dialogos;
    return elegido.empty() ? QString() : QString::fromStdString((datos_ / elegido).string());
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    if (c.cambio == Cambio::Ninguno) {
      // A save of this program's own comes first.
      ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
      ASSERT_EQ(cajas_->textos, std::vector<std::string>{});
    }
    ClicPestana(TPestana::Coment);
    marco_->MemoComent->setFocus(Qt::MouseFocusReason);
    ASSERT_NO_FATAL_FAILURE(Teclear(QStringLiteral("Nota")));
    const QString titulo = v_->windowTitle();
    std::string otro;
    switch (c.cambio) {
      case Cambio::EnSuSitio: {
        ASSERT_TRUE(plat::LeerArchivo(archivo_, otro));
        otro += delOtro;
        std::ofstream f(archivo_, std::ios::binary | std::ios::app);
        f << delOtro;
        ASSERT_TRUE(f.good());
        break;
      }
      case Cambio::Reemplazado: {
        otro = delOtro;
        ASSERT_TRUE(plat::EscribirArchivo(datos_ / "otra-copia.tmp", otro));
        fs::rename(datos_ / "otra-copia.tmp", archivo_);
        break;
      }
      case Cambio::Borrado:
        fs::remove(archivo_);
        break;
      case Cambio::Ninguno:
        break;
    }
    cajas_->respuestas = c.respuestas;
    elegido = c.dialogo ? c.dialogo : "";
    dialogos = 0;
    {
      std::optional<plat::DiscoFallido> disco;
      if (c.err) disco.emplace(datos_.ruta(), c.err);
      if (c.salir) {
        ASSERT_NO_FATAL_FAILURE(Menu("MSalir1"));
      } else {
        ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
      }
    }
    EXPECT_EQ(dialogos, c.dialogo ? 1 : 0);
    elegido.clear();
    EXPECT_EQ(cajas_->textos, c.dichas);
    EXPECT_TRUE(v_->isVisible()) << "the program stays";

    std::string ahora;
    ASSERT_TRUE(plat::LeerArchivo(archivo_, ahora));
    if (c.archivo == Queda::ElDelOtro) {
      EXPECT_TRUE(ahora == otro) << "the other's file is whole";
    } else {
      EXPECT_NE(ahora.find("Nota"), std::string::npos) << "the timetable was written";
    }
    std::string nuevo;
    EXPECT_EQ(plat::LeerArchivo(como, nuevo), c.como);
    if (c.como) {
      EXPECT_NE(nuevo.find("Nota"), std::string::npos);
    }
    std::vector<std::string> sobras;
    for (const auto& e : fs::directory_iterator(datos_.ruta()))
      if (e.path() != archivo_ && e.path() != como && e.path().extension() != ".CFG")
        sobras.push_back(e.path().filename().string());
    EXPECT_EQ(sobras, std::vector<std::string>{}) << "no temporary left behind";
    const fs::path actual = c.como ? como : archivo_;
    EXPECT_EQ(ArchivoDatos, actual.string());
    if (!c.como) {
      EXPECT_EQ(S(v_->windowTitle()), S(titulo));
    }
    const bool salvado = c.archivo == Queda::Nuestro || c.como;
    EXPECT_EQ(HorarioModificado(), !salvado);

    // The next save asks only while the other's file is still there.
    cajas_->textos.clear();
    cajas_->respuestas = {QMessageBox::Cancel};
    ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
    EXPECT_EQ(cajas_->textos, salvado ? std::vector<std::string>{} : std::vector<std::string>{pregunta});
    cajas_->respuestas.clear();
  }
}

}  // namespace

}  // namespace prueba_guardar_recorrido
