// Pictures of the real program as a user walks it, for a person to look at
// (tools/capturas.sh runs this under Xvfb). The program's own start-up runs
// unchanged; a script started with the application walks the main window
// from inside its event loop: open the sample school through the file
// dialog, every data tab, the general parameters, Generar › Poner › Todas,
// the six timetable tabs, a session dragged onto a taken cell, undo, the
// print preview, then every window added since, in the order of the steps
// below. One PNG of the whole screen per step.
//
// Usage: morbelan-capturas FOLDER SCHOOL.DAT
#include <QAbstractButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataentry/Datos.h"
#include "platform/qt/RejillaDB.h"
#include "dialogs/BuscarQt.h"
#include "dialogs/ModifEstructHorario.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "exchange/qt/exportarVigilarmentoQt.h"
#include "dialogs/PrefAsistQt.h"
#include "dialogs/PrefQt.h"
#include "platform/qt/RejillaMarcas.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "shell/Idioma2.h"
#include "dialogs/paragenQt.h"
#include "exchange/AsistenteFundir.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/intercam.h"
#include "generator/qt/generar.h"
#include "model/Globales.h"
#include "model/Preferencias.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "solutions/Edicion.h"
#include "solutions/EditarSesion.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/soluc.h"
#include "app/Arranque.h"
#include "exchange/qt/Asistentes.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "exchange/qt/NubeQt.h"
#include "platform/net/Zip.h"
#include "platform/files/Archivos.h"
#include "storage/CarpetaPrograma.h"
#include "storage/Principal.h"
#include "tests/Servidores.h"
#include "tests/app/Desplazar.h"
#include "model/K.h"
#include "model/Probar.h"
#include "model/Ajustes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"
#include "solutions/BuscarSesion.h"
#include "solutions/DistriConexQt.h"
#include "solutions/Quitadas.h"
#include "dialogs/AnadirBloquesQt.h"
#include "dialogs/AnadirGrupoQt.h"
#include "dialogs/Plantillas.h"
#include "dialogs/PlantillasQt.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/ConfImp.h"
#include "exchange/qt/SelecAsigQt.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "printing/qt/SelecImprimir.h"
#include "platform/qt/TablaCeldas.h"
#include "tests/ProfesorLibre.h"

int MorbelanMain(int argc, char* argv[]);

namespace {

QString carpeta;
QString escuela;
int numero = 0;
std::vector<std::pair<const char*, std::function<void()>>> pasos;
std::size_t siguiente = 0;
std::unique_ptr<servidores::TServidor> servicioWeb;
std::unique_ptr<servidores::TServidor> servidorCorreo;
std::unique_ptr<servidores::TServidor> servidorMudo;

void Ejecutar();
void Luego(int ms) { QTimer::singleShot(ms, qApp, [] { Ejecutar(); }); }
// The step running now, again `ms` later: what it waits for is not there
// yet (a loaded machine takes its time).
void OtraVez(int ms) {
  if (siguiente > 0) --siguiente;
  Luego(ms);
}

// The whole screen, as a user sees it.
void Foto(const QString& nombre) {
  // Time for the X server to show what was just painted.
  QEventLoop espera;
  QTimer::singleShot(400, &espera, &QEventLoop::quit);
  espera.exec();
  const QString ruta = QStringLiteral("%1/%2-%3.png")
                           .arg(carpeta)
                           .arg(++numero, 2, 10, QLatin1Char('0'))
                           .arg(nombre);
  QScreen* pantalla = QGuiApplication::primaryScreen();
  if (!pantalla || !pantalla->grabWindow(0).save(ruta))
    std::fprintf(stderr, "capturas: could not write %s\n", qPrintable(ruta));
  else
    std::printf("%s\n", qPrintable(ruta));
  std::fflush(stdout);
}

// The tool bar's Deshacer, as a click, when it is enabled.
void PulsarDeshacer() {
  if (QToolButton* b = MainForm->Boton("SpeedButtonUndo"); b && b->isEnabled()) b->click();
}

// Closes the dialog on top: Cancel when it has one, else its rejection.
void CerrarModal() {
  QWidget* w = QApplication::activeModalWidget();
  if (auto* d = qobject_cast<QDialog*>(w))
    d->reject();
  else if (w)
    w->close();
}

TMarcoDatos* Datos() { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }
TMarcoSoluc* Soluc() { return dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]); }

void Paso(const char* nombre, std::function<void()> f) { pasos.emplace_back(nombre, std::move(f)); }

// The usual step: a picture named `foto` of what the step before left, the
// next step asked for `ms` later, then `accion` (a dialog closed, a button
// clicked), whose outcome that next step shows.
void PasoFoto(const char* nombre, const QString& foto, int ms, std::function<void()> accion = {}) {
  Paso(nombre, [foto, ms, accion = std::move(accion)] {
    Foto(foto);
    Luego(ms);
    if (accion) accion();
  });
}

// A menu item of the main window triggered when it is enabled; the next
// step, `ms` later, usually photographs what it opened.
void PasoMenu(const char* nombre, const char* item, int ms = 1500) {
  Paso(nombre, [item, ms] {
    Luego(ms);
    if (QAction* a = MainForm->Item(item); a && a->isEnabled()) a->trigger();
  });
}

// After a step whose value was refused (its message is photographed and
// answered first, as any): the window that kept the value, then closed.
void PasoRechazo(const QString& foto) {
  PasoFoto("refusal kept", foto, 800, CerrarModal);
}

// Runs the next step. A message box nobody asked for is photographed and
// answered with its default button first; a step that finds nothing to do
// goes on, so one screen the program does not show loses no other.
bool tecleo = false;  // the typed walk: message boxes are closed with Enter

void Ejecutar() {
  if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    Foto(QStringLiteral("mensaje"));
    QWidget* foco = QApplication::focusWidget();
    if (tecleo)
      QTest::keyClick(foco && caja->isAncestorOf(foco) ? foco : caja, Qt::Key_Return);
    else if (QAbstractButton* b = caja->defaultButton())
      b->click();
    else
      caja->accept();
    Luego(600);
    return;
  }
  if (siguiente >= pasos.size()) return;
  const auto& [nombre, f] = pasos[siguiente++];
  std::fprintf(stderr, "capturas: %s\n", nombre);
  f();
}

// A grid point of the teacher timetable, as the frame lays it out.
QPoint Celda(plat::RejillaDibujo& g, int dia, int hora) {
  return {g.CellRect(dia + 1, 1).Left + 5, g.RowHeights(0) + PosPixel[0][2 * hora] - OrigenPixel + 6};
}

// The session shown at a cell of the teacher timetable, or -1.
int32_t SesionEn(TMarcoSoluc& m, plat::RejillaDibujo& g, int dia, int hora) {
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, Celda(g, dia, hora));
  QApplication::processEvents();
  int32_t d, p, e;
  if (!CeldaActual(m.Vista, d, p, e)) return -1;
  return SesionEnCeldaActual(m.Vista, d, p, e);
}

// Place all through the generation window: Generar, wait, Salir; pictures
// named with `prefijo`, and with `fotoTras` the window left after the run.
void PasosGenerar(const QString& prefijo, bool fotoTras) {
  PasoMenu("generate", "MPonerTodas", 1500);
  PasoFoto("generation window", prefijo + QStringLiteral("generar"), 800, [prefijo] {
    if (FormGenerar) FormGenerar->BGenerar->click();
  });
  Paso("wait for the run", [prefijo] {
    // The run is over when Salir shows again.
    if (FormGenerar && !FormGenerar->BSalir->isVisible()) {
      --siguiente;
      Luego(500);
      return;
    }
    if (FormGenerar) Foto(prefijo + QStringLiteral("generado"));
    Luego(1500);
    if (FormGenerar) FormGenerar->BSalir->click();
  });
  Paso("after the run", [prefijo, fotoTras] {
    if (fotoTras) Foto(prefijo + QStringLiteral("tras-generar"));
    Luego(500);
    CerrarModal();
  });
}

// A web service on this machine answers the cloud's list, as the maker's
// would, with two stored timetables.
void AbrirNubeConServicio() {
  const QString web = carpeta + QStringLiteral("/.web");
  QDir().mkpath(web);
  QFile lista(web + QStringLiteral("/lista.txt"));
  if (lista.open(QIODevice::WriteOnly))
    lista.write("LISTA_NUBE2024-05-06 09:15:00 --- /nube/horario_2024.zip<br />"
                "2024-05-20 18:40:12 --- /nube/horario_final_n.zip<br />");
  lista.close();
  servicioWeb = std::make_unique<servidores::TServidor>("http", web.toStdString(), "u", "c");
  if (servicioWeb->Listo()) {
    QFile r(QString::fromStdString((DirPrograma / "registro.ini").string()));
    if (r.open(QIODevice::WriteOnly))
      r.write(("[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\n[Web]\nUrl=" + servicioWeb->Url("http") +
               "\nUsuario=u\nClave=c\n").c_str());
  }
}

// Imprimir on the teachers' timetable tab.
void PasoImprimirProfesor() {
  Paso("print", [] {
    Luego(1500);
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentIndex(0);
      m->FormActivate();
    }
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
}

// The teacher export sent to servers on this machine that never answer:
// the window before, while it waits (its status line under the buttons,
// which stay where they were), and after Cancelar.
void PasosExportarVigilarmento() {
  PasoMenu("teacher export", "MExportaraVigilarmento", 1500);
  // Sent to servers on this machine that never answer: the window says what
  // it is doing until Cancelar, and then how far the export went.
  Paso("teacher export shown", [] {
    Foto(QStringLiteral("exportar-vigilarmento"));
    servidorMudo = std::make_unique<servidores::TServidor>("mudo", (carpeta + QStringLiteral("/.mudo")).toStdString(),
                                                          "-", "-");
    if (servidorMudo->Listo()) {
      QFile r(QString::fromStdString((DirPrograma / "registro.ini").string()));
      if (r.open(QIODevice::WriteOnly))
        r.write(("[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\nIdCentroVG=41\n[Web]\nUrl=" +
                 servidorMudo->Url("http") + "\n[FtpVigilarmento]\nUrl=" + servidorMudo->Url("ftp") + "\n")
                    .c_str());
    }
    Luego(1500);
    if (auto* f = FormExportarVigilarmento; f && servidorMudo->Listo())
      QTest::mouseClick(f->BExportar, Qt::LeftButton);
    else
      CerrarModal();
  });
  Paso("teacher export sending", [] {
    if (!FormExportarVigilarmento) return Luego(0);
    if (!FormExportarVigilarmento->Ocupado()) {
      Luego(800);
      return CerrarModal();
    }
    Foto(QStringLiteral("exportar-vigilarmento-enviando"));
    QTest::mouseClick(FormExportarVigilarmento->BCancelar, Qt::LeftButton);
    // The walk goes on once the transfer has ended and said so.
    auto* espera = new QTimer(qApp);
    QObject::connect(espera, &QTimer::timeout, qApp, [espera] {
      if (FormExportarVigilarmento && FormExportarVigilarmento->Ocupado()) return;
      espera->stop();
      espera->deleteLater();
      Luego(300);
    });
    espera->start(100);
  });
}

void Guion() {
  PasoFoto("start", QStringLiteral("inicio"), 300);
  PasoMenu("open dialog", "MAbrirDatos0", 1500);
  PasoFoto("choose the school", QStringLiteral("abrir-horario"), 1000, [] {
    // As a user does: the school's folder, then its name.
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      const QFileInfo f(escuela);
      d->setDirectory(f.absolutePath());
      if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nombre->setText(f.fileName());
    }
  });
  PasoFoto("open it", QStringLiteral("abrir-horario-elegido"), 2500, [] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      static_cast<QDialog*>(d)->accept();
  });
  for (int i = 0; i < 12; ++i)
    Paso("data tab", [i] {
      // The next step is asked for after the picture: the picture's wait
      // would run it.
      TMarcoDatos* m = Datos();
      if (!m || i >= m->PageControl->count() || !m->PageControl->isTabVisible(i)) return Luego(100);
      // A click on the tab, as a user picks it.
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
      QApplication::processEvents();
      Foto(QStringLiteral("datos-%1-").arg(i) + m->PageControl->currentWidget()->objectName());
      Luego(300);
    });
  // The subject lines sorted by a title click, two rows picked with Ctrl.
  Paso("sorted lines", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsig;
    QHeaderView* h = g->horizontalHeader();
    const int c = g->ColumnaDeCampo("PROF");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    QApplication::processEvents();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->Modelo()->index(0, g->ColumnaDeCampo("EDIFICIO"))).center());
    for (int fila : {2, 4}) {
      const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo("NHORAS"));
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
    QApplication::processEvents();
    Foto(QStringLiteral("datos-lineas-ordenadas"));
    Luego(300);
  });
  // The subject-line filter: two groups asked for exactly, the lines they
  // leave, then a new search that shows every line again.
  Paso("line filter", [] {
    Luego(1000);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MFiltro"); a && a->isEnabled()) a->trigger();
  });
  Paso("line filter shown", [] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != QStringLiteral("wwFilterDialogAsig")) return Luego(100);
    if (auto* r = d->findChild<QAbstractButton*>(QStringLiteral("RBExacta"))) r->click();
    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("EValor"))) {
      e->setFocus(Qt::MouseFocusReason);
      QTest::keyClicks(e, QString::fromUtf8("1\u00baa or 1\u00bab"));
    }
    Foto(QStringLiteral("filtro-lineas-dialogo"));
    Luego(800);
    static_cast<QDialog*>(d)->accept();
  });
  PasoFoto("line filter applied", QStringLiteral("filtro-lineas-resultado"), 800, [] {
    if (QAction* a = MainForm->Item("MFiltro"); a && a->isEnabled()) a->trigger();
  });
  Paso("line filter emptied", [] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != QStringLiteral("wwFilterDialogAsig")) return Luego(100);
    if (auto* b = d->findChild<QAbstractButton*>(QStringLiteral("BOtraBusqueda"))) b->click();
    Luego(800);
    static_cast<QDialog*>(d)->accept();
  });
  // An error in the lines, its row in the list and the double-click that
  // leads to the line's sessions cell; the sessions are put back afterwards.
  static std::string sesionesOriginales;
  Paso("line error", [] {
    Luego(500);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
    QApplication::processEvents();
    TTable& t = DataMod->TablaAsig;
    if (t.RecordCount() < 3) return;
    t.First();
    t.MoveBy(2);
    sesionesOriginales = t.FieldByName("SESI").AsString();
    t.Edit();
    t.FieldByName("SESI").SetAsString("1");
    t.Post();
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Profes));
    QApplication::processEvents();
    m->ComprobarErrores();
    // The user is at work in the data frame, which lays the panels out.
    m->DBGridAsig->setFocus(Qt::MouseFocusReason);
  });
  PasoFoto("error list", QStringLiteral("errores-lista"), 500, [] {
    TMarcoDatos* m = Datos();
    if (!m) return;
    TTable& e = DataMod->TablaErrores;
    for (e.First(); !e.Eof(); e.Next())
      if (e.FieldByName("TABLA").AsString().rfind("ASIG", 0) == 0 &&
          e.FieldByName("TABLA").AsString().find("PROF") == std::string::npos &&
          e.FieldByName("LINEA").AsInteger() >= 0)
        break;
    if (!e.Eof()) m->gridErroresDblClick();
  });
  PasoFoto("error reached", QStringLiteral("errores-destino"), 500, [] {
    TMarcoDatos* m = Datos();
    TTable& t = DataMod->TablaAsig;
    std::string sesi = t.FieldByName("SESI").AsString();
    while (!sesi.empty() && sesi.back() == ' ') sesi.pop_back();
    if (!m || sesionesOriginales.empty() || sesi != "1") return;
    t.Edit();
    t.FieldByName("SESI").SetAsString(sesionesOriginales);
    t.Post();
    m->ComprobarErrores();
  });
  PasoMenu("general parameters", "MParametrosGenerales", 1500);
  PasoFoto("general parameters shown", QStringLiteral("parametros-generales"), 800, CerrarModal);
  PasosGenerar(QString(), true);
  Paso("solution frame", [] {
    // As it opens, then as a user looks at timetables: "Ver solo Solución".
    if (TMarcoSoluc* m = Soluc()) m->FormActivate();
    Foto(QStringLiteral("marco-soluciones"));
    Luego(700);
    if (QToolButton* b = MainForm->Boton("SBLayout3"); b && b->isEnabled()) b->click();
  });
  for (int i = 0; i < 6; ++i)
    Paso("timetable tab", [i] {
      TMarcoSoluc* m = Soluc();
      if (!m) return Luego(100);
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
      QApplication::processEvents();
      Foto(QStringLiteral("horario-") + m->PageControl->currentWidget()->objectName());
      Luego(300);
    });
  // The teacher navigator's search list over the teacher's timetable; the
  // walk then goes on from the classrooms' overview as before.
  Paso("teacher search", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(100);
    m->PageControl->setCurrentWidget(m->TabProfe);
    QApplication::processEvents();
    Luego(1200);
    for (QToolButton* b : m->Panel4->findChildren<QToolButton*>())
      if (b->toolTip() == QStringLiteral("Buscar profesor") && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
  });
  Paso("teacher search shown", [] {
    Foto(QStringLiteral("buscar-profesor"));
    CerrarModal();
    if (TMarcoSoluc* m = Soluc()) m->PageControl->setCurrentWidget(m->TabAulas);
    Luego(300);
  });
  // The tool bar close up, twice its size, with the solution's buttons.
  Paso("tool bar", [] {
    QWidget* barra = MainForm->SpeedBarInicio;
    const QPoint o = barra->mapToGlobal(QPoint(0, 0));
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const QString ruta = QStringLiteral("%1/%2-barra-herramientas.png")
                             .arg(carpeta)
                             .arg(++numero, 2, 10, QLatin1Char('0'));
    if (pantalla && pantalla->grabWindow(0, o.x(), o.y(), barra->width(), barra->height())
                        .scaled(barra->width() * 2, barra->height() * 2)
                        .save(ruta))
      std::printf("%s\n", qPrintable(ruta));
    Luego(300);
  });
  // F1 on the timetable: the program's help window on that page.
  Paso("help on the timetable", [] {
    Luego(1200);
    TMarcoSoluc* m = Soluc();
    if (!m) return;
    QWidget* w = m->PageControl->currentWidget();
    w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F1);
  });
  PasoFoto("help shown", QStringLiteral("ayuda-f1-horario"), 800, [] {
    if (plat::VentanaAyuda()) plat::VentanaAyuda()->BContenidos->click();
  });
  PasoFoto("help contents", QStringLiteral("ayuda-contenidos"), 500, [] {
    if (plat::VentanaAyuda()) plat::VentanaAyuda()->close();
  });
  // The connections tab with its distribution window, a placed lesson of
  // the connection chosen; then the connection's colour dialog.
  Paso("connection distribution", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Conex)).center());
    QApplication::processEvents();
    if (auto* f = dynamic_cast<TFormDistriConex*>(FormDistriConex)) {
      const plat::TRect rc = f->DGConex->CellRect(1, 2);
      QTest::mouseClick(f->DGConex->viewport(), Qt::LeftButton, {}, QPoint(rc.Left + 5, rc.Top + 5));
      QApplication::processEvents();
    }
    Foto(QStringLiteral("distribucion-conexion"));
    Luego(300);
  });
  Paso("connection colour", [] {
    Luego(1200);
    if (auto* f = dynamic_cast<TFormDistriConex*>(FormDistriConex); f && f->isVisible())
      f->BColorConex->click();
  });
  PasoFoto("connection colour shown", QStringLiteral("color-conexion"), 800, CerrarModal);
  // The shell's own windows: the about box, the weight sets, the two
  // wizards and the language editors.
  Paso("about box", [] {
    CerrarModal();
    Luego(1500);
    if (QAction* a = MainForm->Item("MAcercaDe"); a && a->isEnabled()) a->trigger();
  });
  Paso("about box shown", [] {
    Foto(QStringLiteral("acerca-de"));
    if (QWidget* w = QApplication::activeModalWidget())
      for (QChar c : QString::fromUtf8("omlín")) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
      }
    Foto(QStringLiteral("acerca-de-imagen"));
    Luego(800);
    CerrarModal();
  });
  PasoMenu("generation for the weights", "MMoverNoCondic", 2500);
  Paso("weights", [] {
    Luego(1500);
    if (FormGenerar && FormGenerar->BConfGenAv->isEnabled()) FormGenerar->BConfGenAv->click();
  });
  PasoFoto("weights shown", QStringLiteral("pesos-generacion"), 1200, CerrarModal);
  Paso("weights closed", [] {
    Luego(1500);
    if (FormGenerar) FormGenerar->BSalir->click();
  });
  PasoMenu("generation wizard", "MAsistenteGenerar", 1500);
  PasoFoto("generation wizard: command", QStringLiteral("asistente-generar-1"), 800, [] {
    if (FormAsistenteGenerar) FormAsistenteGenerar->BSiguiente->click();
  });
  PasoFoto("generation wizard: effort", QStringLiteral("asistente-generar-2"), 800, [] {
    if (FormAsistenteGenerar) FormAsistenteGenerar->BCerrar->click();
  });
  PasoMenu("data-entry wizard", "MAsistenteEntrarDatos2", 1500);
  PasoFoto("data-entry wizard: step 1", QStringLiteral("asistente-datos-1"), 800, [] {
    if (FormAsistenteEntrarDatos)
      for (int i = 0; i < 5; ++i) FormAsistenteEntrarDatos->BSiguiente->click();
  });
  PasoFoto("data-entry wizard: step 6", QStringLiteral("asistente-datos-6"), 800, [] {
    if (FormAsistenteEntrarDatos) FormAsistenteEntrarDatos->BCerrar->click();
  });
  PasoMenu("printed words", "MCambioTextosImpHorarios", 1500);
  PasoFoto("printed words shown", QStringLiteral("textos-impresion"), 800, CerrarModal);
  PasoMenu("language editor", "MCambioIdioma", 1500);
  Paso("language editor shown", [] {
    if (auto* f = dynamic_cast<TFormCambioIdioma2*>(QApplication::activeModalWidget()))
      f->ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    Foto(QStringLiteral("cambio-idioma"));
    Luego(800);
    CerrarModal();
  });
  Paso("drag a session onto a taken cell", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentIndex(0);
    m->FormActivate();
    plat::RejillaDibujo& g = *m->DrawGridProf;
    g.Repaint();
    // Two cells of the teacher shown, each with a session, on two days.
    int d1 = -1, h1 = -1, d2 = -1, h2 = -1;
    for (int d = 0; d < NumDias && d2 < 0; ++d)
      for (int h = 0; h < NumHoras && d2 < 0; ++h)
        if (SesionEn(*m, g, d, h) >= 0) {
          if (d1 < 0) {
            d1 = d;
            h1 = h;
          } else if (d != d1) {
            d2 = d;
            h2 = h;
          }
        }
    if (d2 < 0) return Luego(300);
    Foto(QStringLiteral("antes-de-arrastrar"));
    Luego(1500);
    QWidget* v = g.viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, Celda(g, d1, h1));
    QTest::mouseMove(v, Celda(g, d2, h2));
    QTest::mouseRelease(v, Qt::LeftButton, {}, Celda(g, d2, h2));
  });
  Paso("the drop", [] {
    // The change viewer, when the program shows one, is accepted.
    Foto(QStringLiteral("arrastre"));
    Luego(1200);
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  PasoFoto("after the drop", QStringLiteral("tras-arrastre"), 800, [] {
    PulsarDeshacer();
  });
  PasoFoto("undone", QStringLiteral("deshacer"), 300);
  // The session panel docked beside the timetable, on a clicked lesson.
  Paso("session panel", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentIndex(0);
    plat::RejillaDibujo& g = *m->DrawGridProf;
    bool hay = false;
    for (int d = 0; d < NumDias && !hay; ++d)
      for (int h = 0; h < NumHoras && !hay; ++h) hay = SesionEn(*m, g, d, h) >= 0;
    Foto(QStringLiteral("panel-sesion"));
    Luego(300);
  });
  Paso("free-text tab", [] {
    if (TFormInfoSesion* p = PanelInfoSesion()) {
      p->PageControl->setCurrentWidget(p->TabTextoLibre);
      Foto(QStringLiteral("panel-texto-libre"));
      p->PageControl->setCurrentWidget(p->TabSesion);
    }
    Luego(300);
  });
  Paso("session editor", [] {
    Luego(1500);
    if (TMarcoSoluc* m = Soluc()) m->MEditarClick(nullptr);
  });
  Paso("session editor shown", [] {
    if (!FormEditarSesion1) return Luego(300);
    Foto(QStringLiteral("editar-sesion"));
    Luego(800);
    FormEditarSesion1->BCerrar->click();
  });
  PasoImprimirProfesor();
  PasoFoto("print choices", QStringLiteral("imprimir"), 3000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  PasoFoto("print preview", QStringLiteral("vista-previa"), 800, CerrarModal);
  // The week's structure: an hour inserted first keeps the solution.
  PasoMenu("structure: general parameters", "MParametrosGenerales", 1500);
  Paso("structure button", [] {
    Luego(1500);
    if (FormParaGen && FormParaGen->BEstructHor->isEnabled()) FormParaGen->BEstructHor->click();
  });
  PasoFoto("structure dialog", QStringLiteral("estructura"), 1500, [] {
    if (TFormModifEstructHorario* f = FormModifEstructHorario) {
      f->CBHora->setCurrentIndex(0);
      f->BInsertarHora->click();
    }
  });
  Paso("hour inserted", [] {
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentIndex(0);
      m->FormActivate();
    }
    Foto(QStringLiteral("hora-insertada"));
    Luego(300);
  });
  // The find-session dialog, with a subject typed in.
  Paso("find session", [] {
    Luego(1500);
    BuscarSesionConDialogo(MainForm, 0);
  });
  Paso("find session shown", [] {
    if (!FormBuscarSesion) return Luego(300);
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Asig >= 0 && Sesiones[s].Asig < NumNomAsig) {
        FormBuscarSesion->wwDBLookupComboDlgNomAsg->SetTexto(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev));
        break;
      }
    Foto(QStringLiteral("buscar-sesion"));
    Luego(800);
    FormBuscarSesion->BCancelar->click();
  });
  // A line given a teacher who is busy at its lesson's time, then
  // Generar › Reorganizar sistema: the warning, then the removed sessions.
  Paso("reorganise after a change", [] {
    Luego(1500);
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea < 0 || x.Linea >= NumLineas || x.Posicion < 0 || x.NCon != NINGUNO ||
          x.Prof < 0 || x.Prof >= NumProfes)
        continue;
      for (int32_t p = 0; p < NumProfes; ++p) {
        const int32_t otra = Ocupacion(&Profes[p])[x.Marco * PosicionesSemana + x.Posicion];
        if (p == x.Prof || otra < 0 || otra == s) continue;
        plat::dbase::TTable& asig = DataMod->TablaAsig;
        for (asig.First(); !asig.Eof(); asig.Next())
          if (asig.FieldByName("ID").AsInteger() == LineasAsig[x.Linea].Id) {
            asig.Edit();
            asig.FieldByName("PROF").SetAsString(std::string(plat::TextoCampo(Profes[p].Abrev)));
            asig.Post();
            break;
          }
        if (QAction* a = MainForm->Item("MReorganizarSistema"); a && a->isEnabled()) a->trigger();
        return;
      }
    }
  });
  Paso("removed sessions", [] {
    if (!FormQuitadas) return Luego(300);
    Foto(QStringLiteral("sesiones-quitadas"));
    Luego(800);
    FormQuitadas->BCancelar->click();
  });
  // The merge wizard: the timetable just made with itself, the second copy
  // after the first (a copy written beside the pictures).
  Paso("merge wizard", [] {
    Luego(1500);
    const QString copia = carpeta + QStringLiteral("/combinar.DAT");
    SalvarArchivoDatos(copia.toStdString());
    plat::HookAbrirArchivo = [copia](const QString&, const QString&) { return copia; };
    if (QAction* a = MainForm->Item("MAsistenteCombinarHorarios2"); a && a->isEnabled())
      a->trigger();
  });
  Paso("merge: files", [] {
    auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
    if (f) {
      f->BHorario1->click();
      f->BHorario2->click();
    }
    Foto(QStringLiteral("combinar-archivos"));
    Luego(800);
    if (f) f->BSiguiente->click();
  });
  PasoFoto("merge: first hours", QStringLiteral("combinar-horas"), 2500, [] {
    plat::HookAbrirArchivo = nullptr;
    if (auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()))
      f->BSiguiente->click();
  });
  PasoFoto("merged", QStringLiteral("combinado"), 300);
  PasoMenu("export", "MExportar", 1500);
  Paso("export wizard", [] {
    Foto(QStringLiteral("asistente-exportar"));
    if (!FormAsistenteExportar) return Luego(800);
    if (auto* b = FormAsistenteExportar->findChild<QAbstractButton*>(QStringLiteral("Item0")))
      b->click();
    // The end of the export, with the folders its tables went to.
    QTimer::singleShot(800, qApp, [] {
      if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Foto(QStringLiteral("fin-exportar"));
        if (QAbstractButton* b = caja->defaultButton())
          b->click();
        else
          caja->accept();
      }
      Luego(600);
    });
    FormAsistenteExportar->BSiguiente->click();
  });
  PasoMenu("import", "MImportarDatos", 1500);
  PasoFoto("import wizard", QStringLiteral("asistente-importar"), 800, [] {
    if (FormAsistenteImportarDatos) FormAsistenteImportarDatos->BCerrar->click();
  });
  Paso("save a state", [] {
    if (QAction* a = MainForm->Item("MSalvarestadoactual"); a && a->isEnabled()) a->trigger();
    Luego(1500);
    if (QAction* a = MainForm->Item("MRecuperarEstadosAnteriores"); a && a->isEnabled())
      a->trigger();
  });
  PasoFoto("saved states", QStringLiteral("estados-anteriores"), 800, CerrarModal);
  PasoMenu("backup settings", "MCopiaSeguridad", 1500);
  PasoFoto("backup settings shown", QStringLiteral("copia-seguridad"), 800, CerrarModal);
  // The teachers' overview: its print, the cell layout dialog and Copiar.
  Paso("print overview", [] {
    Luego(1500);
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentWidget(m->TabProfes);
      m->FormActivate();
    }
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  PasoFoto("overview print choices", QStringLiteral("imprimir-resumen"), 3000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  PasoFoto("overview preview", QStringLiteral("vista-previa-resumen"), 800, CerrarModal);
  // The groups' overview and a group's own timetable on paper: the teachers'
  // codes on every row, both lessons of a shared cell.
  for (const char* tab : {"TabGrupos", "TabGrupo"}) {
    Paso("print a groups' timetable", [tab] {
      Luego(1500);
      if (TMarcoSoluc* m = Soluc()) {
        if (QWidget* w = m->findChild<QWidget*>(tab)) m->PageControl->setCurrentWidget(w);
        m->FormActivate();
      }
      if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
    });
    Paso("its print choices", [] {
      Luego(2000);
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    Paso("its preview", [tab] {
      Foto(QStringLiteral("vista-previa-") + QString::fromLatin1(tab).toLower());
      Luego(800);
      CerrarModal();
    });
  }
  Paso("cell layout", [] {
    Luego(1200);
    if (QToolButton* b = MainForm->Boton("SpeedButtonConfCelda"); b && b->isEnabled()) b->click();
  });
  PasoFoto("cell layout shown", QStringLiteral("conf-celda"), 800, CerrarModal);
  Paso("copy", [] {
    Luego(1200);
    if (QToolButton* b = MainForm->Boton("SpeedButtonCopiaClip"); b && b->isEnabled()) b->click();
  });
  PasoFoto("copy options", QStringLiteral("copiar"), 800, CerrarModal);
  PasosExportarVigilarmento();
  Paso("cloud", [] {
    AbrirNubeConServicio();
    Luego(1500);
    if (QAction* a = MainForm->Item("MSalvarhorarioenlanube"); a && a->isEnabled()) a->trigger();
  });
  PasoFoto("cloud shown", QStringLiteral("nube"), 800, CerrarModal);
  PasoMenu("e-mail", "MEnviarEmail", 1500);
  PasoFoto("e-mail shown", QStringLiteral("email-profesores"), 600, [] {
    if (auto* f = FormEnviarEmail) f->PageControl->setCurrentWidget(f->TSConfigEmail);
  });
  // The teachers' e-mail sent to a mail server on this machine: the tutor of
  // 1ºA has an address, the other marked teachers have none, and the
  // account at the end says so (the box is photographed as "mensaje").
  PasoFoto("e-mail settings", QStringLiteral("email-configuracion"), 800, [] {
    auto* f = FormEnviarEmail;
    if (!f) return;
    const QString correo = carpeta + QStringLiteral("/.correo");
    servidorCorreo = std::make_unique<servidores::TServidor>("smtp", correo.toStdString(), "centro", "secreto");
    std::string tutor;
    for (int32_t g = 0; g < NumGrupos; ++g)
      if (plat::TextoCampo(Grupos[g].Abrev) == "1\xBA" "A") tutor = plat::TextoCampo(Grupos[g].G.Tutor);
    for (int fila = 0; fila < f->wwDBGridProfes->rowCount(); ++fila)
      if (QTableWidgetItem* a = f->wwDBGridProfes->item(fila, 2); a && a->text().toStdString() == tutor)
        if (static_cast<std::size_t>(fila) < f->Profes.size()) f->Profes[fila].email = "tutor@instituto.es";
    f->EdDireccionEmailCentro->setText(QStringLiteral("jefatura@instituto.es"));
    f->EdSMTPEmailCentro->setText(QStringLiteral("127.0.0.1"));
    f->EdPuertoSMTPEmailCentro->setText(QString::number(servidorCorreo->Puerto()));
    f->EdUsuarioEmailCentro->setText(QStringLiteral("centro"));
    f->EdPasswordEmailCentro->setText(QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BEnviarProfes->click();
  });
  Paso("e-mail sent", [] {
    // The sending runs off the window's thread: the walk waits for its end.
    if (FormEnviarEmail && FormEnviarEmail->Ocupado()) {
      --siguiente;
      return Luego(300);
    }
    Luego(800);
    CerrarModal();
  });
  // The report tabs of the solution frame: a row of the placed sessions
  // shown in the session panel, the free teachers, the teacher figures.
  Paso("placed report", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentWidget(m->TabColocadas);
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridColocadas;
    if (g->model() && g->model()->rowCount() > 2) {
      const QRect r = g->visualRect(g->model()->index(2, 1));
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    Foto(QStringLiteral("informe-colocadas"));
    Luego(300);
  });
  Paso("free teachers", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentWidget(m->TabOtros);
    m->PageControlOtros->setCurrentWidget(m->TabProfDisp);
    Foto(QStringLiteral("informe-prof-disp"));
    Luego(300);
  });
  Paso("teacher figures", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControlOtros->setCurrentWidget(m->TabInfHorProf);
    Foto(QStringLiteral("informe-info-prof"));
    Luego(300);
  });
  Paso("comments", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentWidget(m->TabComent);
    Foto(QStringLiteral("comentarios"));
    Luego(300);
  });
  // Permute and swap from a lesson of the teacher timetable.
  Paso("permute", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    m->PageControl->setCurrentIndex(0);
    QApplication::processEvents();
    bool hay = false;
    for (int d = 0; d < NumDias && !hay; ++d)
      for (int h = 0; h < NumHoras && !hay; ++h) hay = SesionEn(*m, *m->DrawGridProf, d, h) >= 0;
    Luego(1500);
    if (hay) m->MPermutar->trigger();
  });
  PasoFoto("permute shown", QStringLiteral("permutar"), 600, CerrarModal);
  Paso("swap", [] {
    Luego(1500);
    if (TMarcoSoluc* m = Soluc()) m->MIntercambiar->trigger();
  });
  PasoFoto("swap shown", QStringLiteral("intercambiar"), 600, CerrarModal);
  // The departments tab: a department's lines rebuilt from the subject
  // lines and activated, as a user starts planning.
  Paso("departments", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    QTabBar* barra = m->PageControl->tabBar();
    const int i = static_cast<int>(TPestana::Depart);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QApplication::processEvents();
    QToolButton* siguiente = m->wwDBNavigator4->Boton(plat::TBotonNavegador::nbNext);
    for (int k = 0; k < 7 && siguiente->isEnabled(); ++k) {
      QTest::mouseClick(siguiente, Qt::LeftButton);
      QApplication::processEvents();
    }
    for (const char* b : {"BReconstruirDepart", "BMarcarDepart"})
      if (auto* boton = m->findChild<QPushButton*>(QString::fromLatin1(b)); boton && boton->isEnabled())
        QTest::mouseClick(boton, Qt::LeftButton);
    Luego(800);
  });
  PasoFoto("departments shown", QStringLiteral("departamentos"), 500);
  // The curriculum templates: a small template typed in first, then the
  // templates window, the add-group wizard and the two block dialogs.
  Paso("templates", [] {
    Luego(1500);
    if (!DataMod || !AbrirPlantilla(*DataMod, "general")) return;
    {
      TEscribiendoTablas e;
      auto fila = [](plat::dbase::TTable& t,
                     std::initializer_list<std::pair<const char*, const char*>> v) {
        t.Append();
        for (const auto& [c, x] : v) t.FieldByName(c).SetAsString(plat::Utf8AWin1252(x));
        t.Post();
      };
      fila(DataMod->TablaNomAsgPl, {{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}, {"POND", "1"},
                                    {"COLORFONDO", "65535"}, {"ESTILOFOND", "4"}, {"COLORFUENT", "0"}});
      fila(DataMod->TablaNomAsgPl, {{"N", "2"}, {"ABREV", "LEN"}, {"NOMBRE", "Lengua castellana"}});
      fila(DataMod->TablaNomAsgPl, {{"N", "3"}, {"ABREV", "FRA"}, {"NOMBRE", "Francés"}});
      fila(DataMod->TablaNivCurPl, {{"NIVCUR", "ESO1"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
      fila(DataMod->TablaAsigCurPl, {{"N", "1"}, {"NIVCUR", "ESO1"}, {"ABREV", "MAT"}, {"BLOQUE", "C"},
                                     {"NHORAS", "4"}, {"SESIONES", "1111"}});
      fila(DataMod->TablaAsigCurPl, {{"N", "2"}, {"NIVCUR", "ESO1"}, {"ABREV", "LEN"}, {"BLOQUE", "C"},
                                     {"NHORAS", "4"}, {"SESIONES", "1111"}});
      fila(DataMod->TablaAsigCurPl, {{"N", "3"}, {"NIVCUR", "ESO1"}, {"ABREV", "FRA"}, {"BLOQUE", "O"},
                                     {"NHORAS", "2"}, {"SESIONES", "11"}});
    }
    CerrarTablasPlantilla(*DataMod);
    for (const char* item : {"MConfigurarPlantillas", "MConfigurarplantillas0"})
      if (QAction* a = MainForm->Item(item); a && a->isEnabled()) {
        a->trigger();
        return;
      }
  });
  PasoFoto("templates shown", QStringLiteral("plantillas-nombres"), 600, [] {
    if (MarcoPlanti) MarcoPlanti->PageControl->setCurrentWidget(MarcoPlanti->TabCursos);
  });
  PasoFoto("templates courses", QStringLiteral("plantillas-cursos"), 800, CerrarModal);
  Paso("add group", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    if (QAction* a = MainForm->Item("MMarcoDatos"); a && a->isEnabled()) a->trigger();
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Grupos));
    QApplication::processEvents();
    Luego(1500);
    m->BAnadirGrupo->click();
  });
  Paso("add group shown", [] {
    if (auto* f = FormAnadirGrupo) {
      QTest::keyClicks(f->EdGrupo, QStringLiteral("Z"));
      QApplication::processEvents();
    }
    Foto(QStringLiteral("anadir-grupo"));
    Luego(800);
    CerrarModal();
  });
  Paso("add classrooms", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Aulas));
    QApplication::processEvents();
    Luego(1500);
    m->BAnadirAulas->click();
  });
  Paso("add classrooms shown", [] {
    if (auto* f = FormAnadirAulas) {
      f->EdNumProf->setValue(3);
      f->BAnadirBloque->click();
    }
    Foto(QStringLiteral("anadir-aulas"));
    // An abbreviation prefix the rooms cannot hold with its number.
    Luego(800);
    if (auto* f = FormAnadirAulas) {
      f->EdAbrevEmpieza->setText(QStringLiteral("Laboratori"));
      f->BAnadirBloque->click();
    }
  });
  PasoRechazo(QStringLiteral("anadir-aulas-prefijo-largo"));
  Paso("add teachers", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Profes));
    QApplication::processEvents();
    Luego(1500);
    m->BAnadirProfes->click();
  });
  Paso("add teachers shown", [] {
    if (auto* f = FormAnadirProfes) {
      f->wwDBLookupDepartProf->SetTexto(plat::Utf8AWin1252("Matemáticas"));
      f->wwDBLookupDepartProfChange();
      f->EdNumProf->setValue(2);
      f->BAnadirBloque->click();
    }
    Foto(QStringLiteral("anadir-profesores"));
    Luego(800);
    CerrarModal();
  });
  // A list report: Imprimir on the subject names asks the paper, then the
  // preview shows the list.
  Paso("list report", [] {
    Luego(1500);
    if (QAction* a = MainForm->Item("MMarcoDatos"); a && a->isEnabled()) a->trigger();
    QApplication::processEvents();
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::NomAsg));
    m->FormActivate();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  PasoFoto("list paper", QStringLiteral("lista-papel"), 3000, [] {
    if (auto* d = dynamic_cast<TFormConfImp*>(QApplication::activeModalWidget())) {
      d->SBApaisado->click();
      d->BOK->click();
    }
  });
  PasoFoto("list preview", QStringLiteral("lista-vista-previa"), 800, CerrarModal);
  // The time-slot preferences window beside the teachers tab with a mark
  // typed, beside a subject line with its four areas, its wizard, and the
  // preference summary tab.
  Paso("preferences of a teacher", [] {
    if (MainForm) MainForm->AbrirMarcoDatos(0);
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    UsarMacrosPref = 1;
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Profes)).center());
    QApplication::processEvents();
    if (TFormPref* f = VentanaPref(); f && f->gridPrefProf->isVisible()) {
      MainForm->activateWindow();
      QTest::mouseClick(f->gridPrefProf, Qt::LeftButton, {}, f->gridPrefProf->RectCelda(1, 0).center());
      f->gridPrefProf->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      QTest::keyClicks(f->gridPrefProf, QStringLiteral("pxz"));
    }
    Foto(QStringLiteral("preferencias-profesor"));
    Luego(300);
  });
  Paso("preferences of a subject line", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsig;
    const QModelIndex i = g->Modelo()->index(1, g->ColumnaDeCampo("AULA0"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
    Foto(QStringLiteral("preferencias-linea"));
    Luego(300);
  });
  Paso("preference wizard", [] {
    Luego(1200);
    if (TFormPref* f = VentanaPref(); f && f->isVisible() && f->EditPrefGrup->isVisible()) {
      f->EditPrefGrup->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      if (f->BAsistente->isEnabled()) f->BAsistente->click();
    }
  });
  Paso("preference wizard shown", [] {
    if (FormPrefAsist) {
      FormPrefAsist->CBDias[1]->click();
      FormPrefAsist->RBNoUsarSiPosible->click();
      FormPrefAsist->BAnadir->click();
    }
    Foto(QStringLiteral("asistente-preferencias"));
    // An end past the day.
    Luego(800);
    if (FormPrefAsist) {
      FormPrefAsist->EdHasta->setText(QStringLiteral("99"));
      FormPrefAsist->BAnadir->click();
    }
  });
  PasoRechazo(QStringLiteral("asistente-preferencias-hasta"));
  Paso("preference summary", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::ResPref)).center());
    QApplication::processEvents();
    if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BPrefProf"))) b->click();
    QApplication::processEvents();
    Foto(QStringLiteral("resumen-preferencias"));
    Luego(300);
  });
  // The Pr/Gr/As matrix with its option on: a cell with a line clicked.
  Paso("matrix", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    UsarPrGrAs = 1;
    m->PageControl->setTabVisible(static_cast<int>(TPestana::PGA), true);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::PGA)).center());
    QApplication::processEvents();
    plat::TTablaCeldas* t = m->OvcTablePGA;
    for (int f = 2; f < t->Filas() && f < 12; ++f)
      for (int c = 2; c < t->Columnas() && c < 7; ++c)
        if (m->AsigDeCelda(f, c) != NINGUNO) {
          const plat::TRect r = t->CellRect(c, f);
          QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
          QApplication::processEvents();
          Foto(QStringLiteral("datos-matriz-pr-gr-as"));
          return Luego(300);
        }
    Luego(100);
  });
  // Find and replace over the subject lines, a group searched.
  Paso("find", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsig;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->Modelo()->index(0, g->ColumnaDeCampo("GRUP"))).center());
    // The click brings the frame's Editar menu back, as entering the frame does.
    m->PageControlEnter(m);
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MBuscar"); a && a->isEnabled()) a->trigger();
    QApplication::processEvents();
    if (auto* f = dynamic_cast<TFormBuscar*>(FormBuscar)) {
      f->TextoBuscar->setText(QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(3, "GRUP"))));
      f->BBusca->click();
      QApplication::processEvents();
    }
    Foto(QStringLiteral("buscar-reemplazar"));
    Luego(300);
    if (FormBuscar) FormBuscar->close();
  });
  // Soluciones > Horario por asignatura: the subject chosen, the week grid of
  // its lessons previewed.
  PasoMenu("subject timetable", "MHorarioAsignat", 1500);
  Paso("subject timetable dialog", [] {
    if (FormSelecAsig) {
      int32_t asig = NINGUNO;
      for (int32_t s = 0; s <= UltimaSesion && asig == NINGUNO; ++s)
        if (Sesiones[s].Posicion >= 0 && Sesiones[s].Asig >= 0 && Sesiones[s].Asig < NumNomAsig)
          asig = Sesiones[s].Asig;
      if (asig != NINGUNO)
        FormSelecAsig->wwDBLookupComboDlgNomAsg->SetTexto(plat::TextoCampo(NomAsig[asig].Abrev));
    }
    Foto(QStringLiteral("horario-asignatura"));
    Luego(3000);
    if (FormSelecAsig) FormSelecAsig->BOK->click();
  });
  PasoFoto("subject timetable preview", QStringLiteral("horario-asignatura-vista-previa"), 800, CerrarModal);
  // The preference count printed from its tab: the teachers' summary
  // counted, Imprimir, the paper confirmed, the preview.
  Paso("preference count report", [] {
    Luego(1500);
    TMarcoDatos* m = Datos();
    if (!m) return;
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::ResPref)).center());
    QApplication::processEvents();
    if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BPrefProf"))) b->click();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  Paso("preference count paper", [] {
    Luego(3000);
    if (auto* d = dynamic_cast<TFormConfImp*>(QApplication::activeModalWidget())) d->BOK->click();
  });
  PasoFoto("preference count preview", QStringLiteral("recuento-preferencias-vista-previa"), 800, CerrarModal);
  // The Pr/Gr/As cross table of groups by teachers, wider than a page: its
  // first page and the next page across.
  Paso("cross table report", [] {
    Luego(1500);
    TMarcoDatos* m = Datos();
    if (!m) return;
    UsarPrGrAs = 1;
    m->PageControl->setTabVisible(static_cast<int>(TPestana::PGA), true);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::PGA)).center());
    QApplication::processEvents();
    m->BAsigColum->click();
    m->BGrupFilas->click();
    m->BProfColum->click();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  Paso("cross table paper", [] {
    Luego(3000);
    if (auto* d = dynamic_cast<TFormConfImp*>(QApplication::activeModalWidget())) d->BOK->click();
  });
  PasoFoto("cross table preview", QStringLiteral("cuadro-pr-gr-as-vista-previa"), 800, [] {
    if (auto* v = dynamic_cast<plat::TQRPreview*>(QApplication::activeModalWidget())) v->IrAPagina(1);
  });
  PasoFoto("cross table next page across", QStringLiteral("cuadro-pr-gr-as-pagina-2"), 800, CerrarModal);
  // The teachers' free hours printed from the solution frame's other
  // reports: the paper dialog, then the preview of the hour grid.
  Paso("teacher availability", [] {
    Luego(1500);
    // The solution frame takes the window, as its layout button does.
    if (auto* b = MainForm->Boton("SBLayout3")) b->click();
    TMarcoSoluc* m = Soluc();
    if (!m) return;
    m->PageControl->setCurrentWidget(m->TabOtros);
    m->PageControlOtros->setCurrentWidget(m->TabProfDisp);
    m->FormActivate();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  // The list is filled before the dialog shows: both steps wait for
  // their window a while before they go on without it.
  Paso("teacher availability: paper", [] {
    static int intentos = 0;
    if ((!FormConfImp || !FormConfImp->isVisible()) && ++intentos < 40) {
      --siguiente;
      return Luego(250);
    }
    Foto(QStringLiteral("disponibilidad-papel"));
    Luego(3000);
    if (FormConfImp) {
      FormConfImp->SBApaisado->click();
      FormConfImp->BOK->click();
    }
  });
  Paso("teacher availability: preview", [] {
    static int intentos = 0;
    QWidget* w = QApplication::activeModalWidget();
    if ((!w || w == FormConfImp) && ++intentos < 40) {
      --siguiente;
      return Luego(250);
    }
    Foto(QStringLiteral("disponibilidad-profesores"));
    Luego(800);
    CerrarModal();
  });
  // The connections report from its tab, then the structure report: yes to
  // "¿Incluir lista de asignaturas?" on the teachers tab, landscape paper.
  Paso("connections report", [] {
    Luego(1500);
    if (QAction* a = MainForm->Item("MMarcoDatos"); a && a->isEnabled()) a->trigger();
    QApplication::processEvents();
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Conex));
    m->FormActivate();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  Paso("connections paper", [] {
    Luego(3000);
    if (auto* d = dynamic_cast<TFormConfImp*>(QApplication::activeModalWidget())) d->BOK->click();
  });
  PasoFoto("connections preview", QStringLiteral("conexiones-vista-previa"), 800, CerrarModal);
  Paso("structure report", [] {
    Luego(1500);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Profes));
    m->FormActivate();
    QApplication::processEvents();
    // The question is answered yes before the walk's own handling of boxes.
    QTimer::singleShot(500, qApp, [] {
      if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Foto(QStringLiteral("estructura-pregunta"));
        if (QAbstractButton* si = caja->button(QMessageBox::Yes)) si->click();
      }
    });
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  Paso("structure paper", [] {
    Luego(3000);
    if (auto* d = dynamic_cast<TFormConfImp*>(QApplication::activeModalWidget())) {
      d->SBApaisado->click();
      d->BOK->click();
    }
  });
  PasoFoto("structure preview", QStringLiteral("estructura-vista-previa"), 800, CerrarModal);
  // The placed sessions printed from their tab: the paper, then the preview.
  Paso("session list print", [] {
    Luego(1500);
    TMarcoSoluc* m = Soluc();
    if (!m) return;
    m->PageControl->setCurrentWidget(m->TabColocadas);
    m->FormActivate();
    QApplication::processEvents();
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  PasoFoto("session list paper", QStringLiteral("lista-sesiones-papel"), 3000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  PasoFoto("session list preview", QStringLiteral("lista-sesiones"), 800, CerrarModal);
  Paso("quit", [] {
    Luego(1500);
    CerrarModal();
    if (MainForm) MainForm->close();
  });
  Paso("still open", [] {
    Foto(QStringLiteral("final"));
    QCoreApplication::exit(0);
  });
}

// Without a window manager a closed message box leaves no window active:
// the keyboard goes back to the dialog still open, else the main window.
void Reactivar() {
  if (QApplication::activeWindow()) return;
  QWidget* w = QApplication::activeModalWidget();
  if (!w) w = MainForm;
  if (w) QApplication::setActiveWindow(w);
}

// Keys as a user types them, to whatever holds the keyboard.
void Teclas(const QString& texto) {
  for (const QChar c : texto) {
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) {
      if (c == QLatin1Char('\t'))
        QTest::keyClick(w, Qt::Key_Tab);
      else if (c == QLatin1Char('\n'))
        QTest::keyClick(w, Qt::Key_Return);
      else if (c.unicode() < 128)
        QTest::keyClick(w, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QApplication::processEvents();
  }
}

void ClicCelda(plat::TDBGrid* g, int fila, const char* campo) {
  Reactivar();
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
}

// The first screen, then the sample school opened through the file dialog.
void PasosAbrirEscuela() {
  PasoFoto("start", QStringLiteral("inicio"), 300);
  PasoMenu("open dialog", "MAbrirDatos0", 1500);
  Paso("open the school", [] {
    Luego(2500);
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      const QFileInfo f(escuela);
      d->setDirectory(f.absolutePath());
      if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nombre->setText(f.fileName());
      static_cast<QDialog*>(d)->accept();
    }
  });
}

// A click on a cell, scrolled into sight first as a user scrolls to it.
void ClicVisible(plat::TDBGrid* g, int fila, const char* campo) {
  g->scrollTo(g->Modelo()->index(fila, g->ColumnaDeCampo(campo)));
  QApplication::processEvents();
  ClicCelda(g, fila, campo);
}

// The subject lines as a user types and mends them, on the sample school
// opened after the typed walk: a line typed and left with Down, its
// sessions filled; the lines filtered by a teacher, one given a wrong
// session and the error's double click leading to it; a line suppressed
// with Ctrl+S (the status bar says how to bring it back), a cell being
// edited with Ctrl+U pressed in it, and the line back with Ctrl+R.
void PasosLineasTecleadas() {
  PasosAbrirEscuela();
  Paso("a line typed and left with Down", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsig;
    const int ultima = g->Modelo()->rowCount() - 1;
    if (ultima < 0) return Luego(300);
    // The first line's subject, group, teacher and classroom, typed again
    // on a new line with three hours; Down leaves it.
    const auto celda = [g](const char* campo) {
      return QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(0, campo))).trimmed();
    };
    const QString valores = celda("ASIG") + QLatin1Char('\t') + celda("GRUP") + QLatin1Char('\t') +
                            celda("PROF") + QLatin1Char('\t') + celda("AULA0") + QLatin1Char('\t');
    ClicVisible(g, ultima, "ASIG");
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Down);
    Teclas(valores);
    for (int i = 0; i < 12 && g->CampoSeleccionado() != "NHORAS"; ++i) Teclas(QStringLiteral("\t"));
    Teclas(QStringLiteral("3"));
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Down);
    QApplication::processEvents();
    g->scrollTo(g->Modelo()->index(ultima + 1, g->ColumnaDeCampo("SESI")));
    Foto(QStringLiteral("lineas-tecleada-sesiones"));
    Luego(300);
  });
  Paso("filtered by a teacher, a wrong session", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
    plat::TDBGrid* g = m->DBGridAsig;
    const int filas = g->Modelo()->rowCount();
    if (filas < 2) return Luego(300);
    const QString prof =
        QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(filas - 2, "PROF"))).trimmed();
    if (QLineEdit* caja = m->CBProfFiltro->lineEdit()) {
      QTest::mouseClick(caja, Qt::LeftButton);
      QTest::keyClicks(caja, prof);
    }
    QApplication::processEvents();
    int fila = g->Modelo()->rowCount() - 1;
    while (fila > 0 && std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str()) < 2) --fila;
    if (fila < 0) return Luego(300);
    ClicVisible(g, fila, "SESI");
    Teclas(QStringLiteral("1\n"));
    Foto(QStringLiteral("lineas-filtro-sesion-mal"));
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Coment)).center());
    Luego(1500);
  });
  PasoFoto("the error list", QStringLiteral("lineas-filtro-error"), 300, [] {
    TMarcoDatos* m = Datos();
    if (!m) return;
    plat::TDBGrid* e = m->gridErrores;
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    for (int f = 0; f < e->Modelo()->rowCount(); ++f) {
      e->setCurrentIndex(e->Modelo()->index(f, 0));
      QApplication::processEvents();
      TTable& t = DataMod->TablaErrores;
      if (t.FieldByName("LINEA").AsInteger() < 0) continue;
      QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, e->visualRect(e->currentIndex()).center());
      break;
    }
  });
  PasoFoto("the error's line", QStringLiteral("lineas-filtro-error-salto"), 300);
  Paso("Ctrl+S", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    plat::TDBGrid* g = m->DBGridAsig;
    if (g->Modelo()->rowCount() < 3) return Luego(300);
    ClicVisible(g, 2, "NHORAS");
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    Foto(QStringLiteral("lineas-suprimida"));
    Luego(300);
  });
  Paso("Ctrl+U in a cell being edited", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    plat::TDBGrid* g = m->DBGridAsig;
    ClicVisible(g, 0, "NHORAS");
    Teclas(QStringLiteral("4"));
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_U, Qt::ControlModifier);
    QApplication::processEvents();
    Foto(QStringLiteral("lineas-ctrl-u"));
    Luego(300);
  });
  Paso("Ctrl+R", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    if (FormBuscar) FormBuscar->hide();
    plat::TDBGrid* g = m->DBGridAsig;
    ClicVisible(g, 2, "NHORAS");
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    Foto(QStringLiteral("lineas-recuperada"));
    Luego(300);
  });
}

void PasosTeclasDeLinea();

// The typed walk: a new timetable, a start time the hours grid refuses (its
// message closed with Enter, the value kept for correction and mended), then
// subject names typed into the empty grid from the keyboard, one number
// refused, kept and mended the same way.
void GuionTecleo() {
  tecleo = true;
  PasoFoto("start", QStringLiteral("inicio"), 300);
  PasoMenu("new timetable", "MNuevosDatos", 1500);
  PasoFoto("general parameters", QStringLiteral("tecleo-parametros"), 300);
  Paso("refused start", [] {
    // The message comes up inside the keys: the next step photographs it
    // and closes it with Enter.
    Luego(800);
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    ClicCelda(d->DBGridHorat1, 1, "HORA");
    Teclas(QStringLiteral("8h\n"));
  });
  PasoFoto("refused start kept", QStringLiteral("tecleo-inicio-rechazado"), 300, [] {
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    // Straight to whatever holds the keyboard once the message is gone.
    QWidget* w = QApplication::focusWidget();
    if (!w) std::fprintf(stderr, "capturas: no widget holds the keyboard\n");
    if (w) QTest::keyClick(w, Qt::Key_Backspace);
    if (w) QTest::keyClick(w, Qt::Key_Backspace);
    Teclas(QStringLiteral("0830\n"));
  });
  PasoFoto("start mended", QStringLiteral("tecleo-inicio-corregido"), 1000, [] {
    if (TFormParaGen* d = FormParaGen) QTest::mouseClick(d->BOK, Qt::LeftButton);
  });
  Paso("subject names", [] {
    // The next step is asked for after the picture: the keys' event
    // processing would run it in the middle of the typing.
    TMarcoDatos* m = Datos();
    if (!m) {
      Foto(QStringLiteral("tecleo-nombres-asignaturas"));
      return Luego(300);
    }
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::NomAsg)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridNomAsg;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QApplication::processEvents();
    Teclas(QStringLiteral("LEN\n\nLengua castellana\n"));
    for (const char* a : {"MAT\n\nMatem\u00e1ticas\n", "ING\n\nIngl\u00e9s\n"}) {
      Reactivar();
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Insert);
      Teclas(QString::fromUtf8(a));
    }
    Foto(QStringLiteral("tecleo-nombres-asignaturas"));
    Luego(300);
  });
  // A letter typed in a subject's number: refused, its message closed with
  // Enter, the letter kept in its cell, then mended with the keys.
  static QString numeroNombre;
  Paso("refused subject number", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m || m->DBGridNomAsg->Modelo()->rowCount() < 2) return;
    plat::TDBGrid* g = m->DBGridNomAsg;
    numeroNombre = QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(1, "N"))).trimmed();
    ClicCelda(g, 1, "N");
    Teclas(QStringLiteral("x\n"));
  });
  PasoFoto("refused subject number kept", QStringLiteral("tecleo-nombres-numero-rechazado"), 300, [] {
    // Straight to whatever holds the keyboard once the message is gone.
    QWidget* w = QApplication::focusWidget();
    if (!w) std::fprintf(stderr, "capturas: no widget holds the keyboard\n");
    if (w) QTest::keyClick(w, Qt::Key_Backspace);
    Teclas(numeroNombre + QLatin1Char('\n'));
  });
  PasoFoto("subject number mended", QStringLiteral("tecleo-nombres-numero-corregido"), 300);
  PasosLineasTecleadas();
  PasosTeclasDeLinea();
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The language walk: the sample school opened and generated in "ingles",
// every data tab, the preference panel, the timetables and reports with the
// session panel, a menu and the help window; then back in "castellano" the
// same main windows again, to see nothing stays in the other language.

// Utilidades > Cambio de idioma: `nombre` chosen in its list, then Salir.
void PasosCambioIdioma(const char* nombre) {
  Paso("language editor", [] {
    Luego(1200);
    QAction* a = MainForm->Item("MCambioIdioma");
    if (!a || !a->isVisible() || !a->isEnabled()) a = MainForm->Item("MCambioIdioma0");
    if (a && a->isEnabled()) a->trigger();
  });
  Paso("language chosen", [nombre] {
    auto* f = dynamic_cast<TFormCambioIdioma2*>(QApplication::activeModalWidget());
    if (!f) return Luego(300);
    const int i = f->ComboBoxIdiomas->findText(QString::fromLatin1(nombre));
    if (i >= 0) {
      f->ComboBoxIdiomas->setCurrentIndex(i);
      emit f->ComboBoxIdiomas->activated(i);
    }
    Foto(QStringLiteral("idioma-%1").arg(QString::fromLatin1(nombre)));
    Luego(800);
    f->BSalir->click();
  });
}

void PasosIdiomaDatos(const QString& idiomaFoto) {
  for (int i = 0; i < 12; ++i)
    Paso("data tab", [i, idiomaFoto] {
      TMarcoDatos* m = Datos();
      if (!m || i >= m->PageControl->count() || !m->PageControl->isTabVisible(i)) return Luego(100);
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
      QApplication::processEvents();
      Foto(idiomaFoto + QStringLiteral("-datos-%1-").arg(i) + m->PageControl->currentWidget()->objectName());
      Luego(300);
    });
  Paso("a subject line and its preferences", [idiomaFoto] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(100);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    ClicCelda(m->DBGridAsig, 1, "ASIG");
    Foto(idiomaFoto + QStringLiteral("-preferencias"));
    Luego(300);
  });
}

void PasosIdiomaSoluc(const QString& idiomaFoto) {
  for (int i = 0; i < 10; ++i)
    Paso("solution tab", [i, idiomaFoto] {
      TMarcoSoluc* m = Soluc();
      if (!m || i >= m->PageControl->count()) return Luego(100);
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
      QApplication::processEvents();
      // On a teacher's timetable a lesson is picked, so the panel shows it.
      if (m->PageControl->currentWidget() == m->TabProfe) SesionEn(*m, *m->DrawGridProf, 0, 1);
      Foto(idiomaFoto + QStringLiteral("-soluc-%1-").arg(i) + m->PageControl->currentWidget()->objectName());
      Luego(300);
    });
  Paso("a menu", [] {
    Luego(1200);
    // The menu bar in use (the window's own menuBar() would replace it).
    QMenuBar* barra = MainForm->MenuActual();
    if (!barra) return;
    for (QAction* a : barra->actions())
      if (a->menu() && a->isVisible()) {
        a->menu()->popup(barra->mapToGlobal(barra->actionGeometry(a).bottomLeft()));
        break;
      }
  });
  Paso("a menu shown", [idiomaFoto] {
    Foto(idiomaFoto + QStringLiteral("-menu"));
    Luego(300);
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
  });
  PasoMenu("help", "MContenidos", 1200);
  Paso("help shown", [idiomaFoto] {
    Foto(idiomaFoto + QStringLiteral("-ayuda"));
    Luego(300);
    if (plat::VentanaAyuda()) plat::VentanaAyuda()->close();
  });
}

void GuionIdioma() {
  PasosAbrirEscuela();
  PasosCambioIdioma("ingles");
  PasosIdiomaDatos(QStringLiteral("ingles"));
  PasosGenerar(QStringLiteral("ingles-"), false);
  PasosIdiomaSoluc(QStringLiteral("ingles"));
  PasosCambioIdioma("castellano");
  PasosIdiomaSoluc(QStringLiteral("castellano"));
  PasosIdiomaDatos(QStringLiteral("castellano"));
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--desplazadas": a hand move in the group timetable that displaces a
// lesson, the change viewer's "Poner desplazadas (Generar)", the run that
// places it again, and Deshacer.
TDesplazamiento movimiento;

void GuionDesplazadas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("desplazadas-"), false);
  Paso("group 4ºB", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->indexOf(m->TabGrupo)).center());
    QApplication::processEvents();
    m->SincronizarCon(2, plat::Utf8AWin1252("4ºB"));
    QApplication::processEvents();
    plat::RejillaDibujo& g = *m->DrawGridGrup;
    const auto soc = [](int32_t s) { return plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev) == "SOC"; };
    movimiento = BuscarDesplazamiento(m->EntidadActual(), "MAT", soc, false, [&g](int32_t d, int32_t p) {
      const QPoint c = Celda(g, d, p / 2);
      return c.x() + 20 < g.viewport()->width() && c.y() + 10 < g.viewport()->height();
    });
    Foto(QStringLiteral("desplazadas-antes"));
    Luego(300);
  });
  Paso("drag MAT onto the taken hour", [] {
    TMarcoSoluc* m = Soluc();
    if (!m || movimiento.otra < 0) return Luego(300);
    Luego(1500);
    plat::RejillaDibujo& g = *m->DrawGridGrup;
    QWidget* v = g.viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, Celda(g, movimiento.dia, movimiento.pos / 2));
    QTest::mouseMove(v, Celda(g, movimiento.diaOtra, movimiento.posOtra / 2));
    QTest::mouseRelease(v, Qt::LeftButton, {}, Celda(g, movimiento.diaOtra, movimiento.posOtra / 2));
  });
  Paso("the change viewer", [] {
    if (!FormVerCambios) return Luego(300);
    Foto(QStringLiteral("desplazadas-visor"));
    Luego(1500);
    FormVerCambios->BPonerDesplazadas->click();
  });
  Paso("the generation window", [] {
    if (!FormGenerar) return Luego(300);
    Foto(QStringLiteral("desplazadas-generar"));
    Luego(800);
    FormGenerar->BGenerar->click();
  });
  Paso("wait for the run", [] {
    if (FormGenerar && !FormGenerar->BSalir->isVisible()) {
      --siguiente;
      Luego(500);
      return;
    }
    if (FormGenerar) Foto(QStringLiteral("desplazadas-generado"));
    Luego(1500);
    if (FormGenerar) FormGenerar->BSalir->click();
  });
  PasoFoto("after the run", QStringLiteral("desplazadas-tras-generar"), 800, [] {
    PulsarDeshacer();
  });
  PasoFoto("undone", QStringLiteral("desplazadas-deshecho"), 300);
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The week-change walk: the sample school generated, a few teachers given
// a prohibited window in their preference code on Wednesday, at hours they
// teach on Tuesday (a code as a user types it, "Xx(h,h+1)"); then a day
// inserted before Tuesday through the general parameters and the structure
// dialog: the message, the list of the lessons taken out (those brought onto
// the window) and the timetable on the new week.

void GuionSemana() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("semana-"), false);
  Paso("codes", [] {
    Luego(800);
    const auto ocupado = [](int32_t t, int d, int h) {
      return Ocupacion(&Profes[t])[d * NumHoras * 2 + 2 * h] >= 0;
    };
    int n = 0;
    for (int32_t t = 0; t < NumProfes && n < 3; ++t)
      for (int h = 0; h < NumHoras; ++h)
        if (ocupado(t, 1, h) && !ocupado(t, 2, h)) {
          const std::string texto = "Xx(" + std::to_string(h) + "," + std::to_string(h + 1) + ")";
          TextoAPreferencias(Profes[t].CodPref, std::string_view(texto));
          std::fprintf(stderr, "capturas: %s gets %s\n", std::string(plat::TextoCampo(Profes[t].Abrev)).c_str(),
                       texto.c_str());
          UsarMacrosPref = 1;
          ++n;
          break;
        }
  });
  PasoMenu("general parameters", "MParametrosGenerales", 1500);
  PasoFoto("general parameters shown", QStringLiteral("semana-parametros"), 1500, [] {
    if (FormParaGen && FormParaGen->BEstructHor->isEnabled())
      QTest::mouseClick(FormParaGen->BEstructHor, Qt::LeftButton);
  });
  Paso("a day chosen", [] {
    TFormModifEstructHorario* f = FormModifEstructHorario;
    if (!f) return Luego(300);
    f->CBDia->setFocus();
    QTest::keyClick(f->CBDia, Qt::Key_Down);
    Foto(QStringLiteral("semana-estructura"));
    // The message and the list come up inside the click.
    Luego(1500);
    QTest::mouseClick(f->BInsertarDia, Qt::LeftButton);
  });
  Paso("lessons taken out", [] {
    if (!FormQuitadas) return Luego(300);
    Foto(QStringLiteral("semana-quitadas"));
    Luego(800);
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  Paso("the new week", [] {
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentWidget(m->TabProfe);
      m->FormActivate();
    }
    Foto(QStringLiteral("semana-nueva"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--combinar": the sample school generated, saved beside the pictures and
// merged with itself into the same hours: the warning before the merge, what
// the merge made after it.

// From `ms` on, the next message box on top photographed as `foto`, then
// `despues`, then the box answered with `boton`, else its default button
// (the box is waited for: the work before it may take a while).
void ResponderCaja(const QString& foto, int ms, std::function<void()> despues = {},
                   QMessageBox::StandardButton boton = QMessageBox::NoButton) {
  QTimer::singleShot(ms, qApp, [foto, despues, boton] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caja) return ResponderCaja(foto, 300, despues, boton);
    Foto(foto);
    if (despues) despues();
    if (QAbstractButton* b = boton != QMessageBox::NoButton ? caja->button(boton) : nullptr)
      b->click();
    else if (QAbstractButton* b = caja->defaultButton())
      b->click();
    else
      caja->accept();
  });
}

// The sample school opened, generated and saved under the pictures' folder
// at `copia` (folders made); the merge wizard opened, the copy the answer to
// its file dialogs until both files are chosen.
void PasosAsistenteFundir(const QString& prefijo, const QString& copia) {
  Paso("open the school", [] {
    plat::HookAbrirArchivo = [](const QString&, const QString&) { return escuela; };
    if (QAction* a = MainForm->Item("MAbrirDatos0")) a->trigger();
    plat::HookAbrirArchivo = nullptr;
    Luego(1500);
  });
  PasosGenerar(prefijo, false);
  Paso("merge wizard", [copia] {
    const QString ruta = carpeta + copia;
    QDir().mkpath(QFileInfo(ruta).path());
    SalvarArchivoDatos(ruta.toStdString());
    plat::HookAbrirArchivo = [ruta](const QString&, const QString&) { return ruta; };
    Luego(1500);
    if (QAction* a = MainForm->Item("MAsistenteCombinarHorarios2")) a->trigger();
  });
}

// The wizard's two files chosen; null (and a later look) while it is not up.
TFormAsistenteFundirHorarios* ElegirArchivosFundir() {
  auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
  if (!f) {
    Luego(300);
    return nullptr;
  }
  f->BHorario1->click();
  f->BHorario2->click();
  plat::HookAbrirArchivo = nullptr;
  return f;
}

void GuionCombinar() {
  PasosAsistenteFundir(QStringLiteral("combinar-"), QStringLiteral("/combinar.DAT"));
  Paso("merge: files", [] {
    auto* f = ElegirArchivosFundir();
    if (!f) return;
    Foto(QStringLiteral("combinar-archivos"));
    Luego(1500);
    // The one file twice is asked about: yes.
    ResponderCaja(QStringLiteral("combinar-mismo-archivo"), 800);
    f->BSiguiente->click();
  });
  Paso("merge: the same hours", [] {
    auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
    if (!f) return Luego(300);
    f->EdCom2->setFocus();
    f->EdCom2->selectAll();
    QTest::keyClicks(f->EdCom2, QStringLiteral("1"));
    Foto(QStringLiteral("combinar-mismas-horas"));
    // The warning, answered yes; then what the merge made.
    ResponderCaja(
        QStringLiteral("combinar-aviso-solape"), 1200,
        [] { ResponderCaja(QStringLiteral("combinar-resumen"), 2500, [] { Luego(1500); }); },
        QMessageBox::Yes);
    f->BSiguiente->click();
  });
  PasoFoto("merged", QStringLiteral("combinar-combinado"), 300);
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--rutas": the sample school generated and saved deep in folders with long
// names, then chosen twice in the merge wizard: the files on the first page,
// the whole path in a label's tool tip, the question about the one file
// twice, the second page; the wizard closed. Then a copy under a path
// longer than 255 characters opened, and the Historia menu that lists it.

void GuionRutas() {
  PasosAsistenteFundir(QStringLiteral("rutas-"),
                       QStringLiteral("/horarios del curso 2026-2027/segunda evaluación revisada por la "
                                      "jefatura de estudios/copias de seguridad del equipo directivo/"
                                      "horario-2027.DAT"));
  Paso("merge: long paths", [] {
    auto* f = ElegirArchivosFundir();
    if (!f) return;
    Foto(QStringLiteral("rutas-archivos"));
    QToolTip::showText(f->LHorario11->mapToGlobal(QPoint(20, f->LHorario11->height())),
                       f->LHorario11->toolTip(), f->LHorario11);
    Foto(QStringLiteral("rutas-ayuda"));
    QToolTip::hideText();
    Luego(1500);
    ResponderCaja(QStringLiteral("rutas-mismo-archivo"), 800);
    f->BSiguiente->click();
  });
  Paso("merge: second page", [] {
    auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
    if (!f) return Luego(300);
    Foto(QStringLiteral("rutas-horas"));
    Luego(600);
    f->BCerrar->click();
  });
  // A timetable under a path longer than 255 characters, opened through the
  // open dialog: the Historia menu lists it, cut in its middle.
  Paso("recent files: a longer path opened", [] {
    const QString ruta =
        carpeta + QStringLiteral("/horarios del curso 2026-2027/segunda evaluación revisada por la "
                                 "jefatura de estudios/copias de seguridad del equipo directivo/"
                                 "las versiones guardadas a lo largo del trimestre para compararlas "
                                 "con la que se entregue al claustro/horario-2027-definitivo.DAT");
    std::fprintf(stderr, "capturas: a path of %lld characters\n", static_cast<long long>(ruta.size()));
    QDir().mkpath(QFileInfo(ruta).path());
    SalvarArchivoDatos(ruta.toStdString());
    DatosModificados = 0;
    plat::HookAbrirArchivo = [ruta](const QString&, const QString&) { return ruta; };
    Luego(3000);
    if (QAction* a = MainForm->Item("MAbrirDatos")) a->trigger();
  });
  Paso("recent files: the Historia menu", [] {
    plat::HookAbrirArchivo = nullptr;
    Luego(1500);
    QMenuBar* barra = MainForm->MenuActual();
    auto* menu = barra ? barra->findChild<QMenu*>(QStringLiteral("MArchivos")) : nullptr;
    auto* historia = menu ? menu->findChild<QMenu*>(QStringLiteral("MHistoria")) : nullptr;
    if (!menu || !historia) return;
    menu->popup(barra->mapToGlobal(barra->actionGeometry(menu->menuAction()).bottomLeft()));
    QApplication::processEvents();
    menu->setActiveAction(historia->menuAction());
    QTest::keyClick(menu, Qt::Key_Right);
  });
  Paso("recent files: the menu shown", [] {
    Foto(QStringLiteral("rutas-historia"));
    Luego(300);
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--intercambio": the exchange windows off their main road, on the sample
// school: the merge wizard's second page with a first hour emptied and
// Siguiente pressed, then a first hour past the day and its question
// answered with Enter; the program's own exchange files exported, copied
// into Import and imported back, with the end of the import; the export
// wizard waiting for a converter that takes its time, then Cerrar; the
// cloud store's dialog with its name emptied and OK pressed.

void GuionIntercambio() {
  PasosAbrirEscuela();
  Paso("merge wizard", [] {
    const QString copia = carpeta + QStringLiteral("/copia.DAT");
    SalvarArchivoDatos(copia.toStdString());
    auto n = std::make_shared<int>(0);
    plat::HookAbrirArchivo = [copia, n](const QString&, const QString&) {
      return (*n)++ % 2 == 0 ? escuela : copia;
    };
    Luego(1500);
    if (QAction* a = MainForm->Item("MAsistenteCombinarHorarios2")) a->trigger();
  });
  Paso("merge: a first hour emptied", [] {
    auto* f = ElegirArchivosFundir();
    if (!f) return;
    f->BSiguiente->click();
    f->EdCom2->setFocus();
    f->EdCom2->selectAll();
    QTest::keyClick(f->EdCom2, Qt::Key_Backspace);
    Foto(QStringLiteral("intercambio-hora-vacia"));
    ResponderCaja(QStringLiteral("intercambio-hora-pedida"), 800);
    Luego(1500);
    f->BSiguiente->click();
  });
  Paso("merge: a first hour past the day", [] {
    Foto(QStringLiteral("intercambio-hora-por-escribir"));
    auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
    if (!f) return Luego(300);
    f->EdCom2->setFocus();
    QTest::keyClicks(f->EdCom2, QStringLiteral("18"));
    // The question, answered with Enter: No.
    QTimer::singleShot(800, qApp, [] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja) return;
      Foto(QStringLiteral("intercambio-fuera-del-dia"));
      QWidget* foco = QApplication::focusWidget();
      QTest::keyClick(foco && caja->isAncestorOf(foco) ? foco : caja, Qt::Key_Return);
    });
    Luego(2000);
    f->BSiguiente->click();
  });
  PasoFoto("merge: No keeps the hours", QStringLiteral("intercambio-fuera-del-dia-no"), 800, [] {
    if (auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget()))
      QTest::keyClick(f, Qt::Key_Escape);
  });
  // The program's own exchange files: exported, the export folder copied
  // into Import, read back through the item of 2001 and before.
  Paso("own export", [] {
    ResponderCaja(QStringLiteral("intercambio-exportado"), 800);
    Luego(1500);
    if (QAction* a = MainForm->Item("MExportar"); a && a->isEnabled()) a->trigger();
  });
  Paso("own export: chosen", [] {
    auto* f = FormAsistenteExportar;
    if (!f) return Luego(300);
    f->findChild<QRadioButton*>(QStringLiteral("Item0"))->click();
    Luego(2500);
    f->BSiguiente->click();
  });
  Paso("own export: into Import", [] {
    const std::filesystem::path exp = DirPrograma / "Export", imp = DirPrograma / "Import";
    std::error_code ec;
    std::filesystem::remove_all(imp, ec);
    std::filesystem::create_directories(imp, ec);
    for (const auto& e : std::filesystem::directory_iterator(exp, ec))
      std::filesystem::copy_file(e.path(), imp / e.path().filename(), ec);
    Luego(1500);
    if (QAction* a = MainForm->Item("MImportarDatos"); a && a->isEnabled()) a->trigger();
  });
  Paso("import: the older files chosen", [] {
    auto* f = FormAsistenteImportarDatos;
    if (!f) return Luego(300);
    f->findChild<QRadioButton*>(QStringLiteral("Item1"))->click();
    Foto(QStringLiteral("intercambio-importar"));
    Luego(1500);
    f->BSiguiente->click();
  });
  Paso("import: the parameters", [] {
    TFormParaGen* d = FormParaGen;
    if (!d) return Luego(300);
    Foto(QStringLiteral("intercambio-importar-parametros"));
    ResponderCaja(QStringLiteral("intercambio-importacion-fin"), 800);
    Luego(8000);
    QTest::mouseClick(d->BOK, Qt::LeftButton);
  });
  Paso("import: the music room", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->PageControl->setCurrentIndex(static_cast<int>(TPestana::Aulas));
    QApplication::processEvents();
    // The room whose marks let two classes share it.
    TTable& t = DataMod->TablaAula;
    for (t.First(); !t.Eof() && t.FieldByName("ABREV").AsString() != "MUSICA";) t.Next();
    Luego(1500);
  });
  PasoFoto("import: done", QStringLiteral("intercambio-importado"), 800);
  Paso("export wizard", [] {
    // A converter that never writes its result.
    const std::filesystem::path conv = DirPrograma / "convertidores";
    std::error_code ec;
    std::filesystem::create_directories(conv, ec);
    QFile c(QString::fromStdString((conv / "TransTalvexDelphos.exe").string()));
    if (c.open(QIODevice::WriteOnly)) c.write("#!/bin/sh\nexec sleep 20\n");
    c.close();
    c.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Luego(1500);
    if (QAction* a = MainForm->Item("MExportar"); a && a->isEnabled()) a->trigger();
  });
  Paso("export: a converter chosen", [] {
    auto* f = FormAsistenteExportar;
    if (!f) return Luego(300);
    f->findChild<QRadioButton*>(QStringLiteral("Item3"))->click();
    Foto(QStringLiteral("intercambio-exportar"));
    Luego(1500);
    f->BSiguiente->click();
  });
  PasoFoto("export: waiting", QStringLiteral("intercambio-esperando"), 800, [] {
    if (auto* f = FormAsistenteExportar) f->BCerrar->click();
  });
  Paso("cloud", [] {
    AbrirNubeConServicio();
    Luego(1500);
    if (QAction* a = MainForm->Item("MSalvarhorarioenlanube"); a && a->isEnabled()) a->trigger();
  });
  Paso("cloud: the name emptied", [] {
    auto* f = FormNube;
    if (!f) return Luego(300);
    // The list comes off the window's thread: the walk waits for it.
    if (!f->Listo()) {
      --siguiente;
      return Luego(300);
    }
    f->EdNombre->setFocus();
    f->EdNombre->selectAll();
    QTest::keyClick(f->EdNombre, Qt::Key_Backspace);
    ResponderCaja(QStringLiteral("intercambio-nube-sin-nombre"), 800);
    Luego(1500);
    f->BOK->click();
  });
  PasoFoto("cloud: the dialog kept", QStringLiteral("intercambio-nube-sigue"), 800, CerrarModal);
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The values walk: the sample school opened; every data tab reached with
// Ctrl+Tab, the tab bar shown for each; a start time out of the day and an
// extra period refused in the general parameters; hours beyond the week
// refused on a subject line; a replacement of every match of a classroom,
// first with one that does not exist, then with one that does.

void GuionValores() {
  PasosAbrirEscuela();
  Paso("first tab", [] {
    TMarcoDatos* m = Datos();
    if (m) {
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
      QApplication::processEvents();
    }
    Foto(QStringLiteral("valores-pestanas-0"));
    Luego(300);
  });
  for (int i = 1; i < 12; ++i)
    Paso("next tab", [i] {
      TMarcoDatos* m = Datos();
      if (!m || i >= m->PageControl->count()) return Luego(100);
      Reactivar();
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
      QApplication::processEvents();
      Foto(QStringLiteral("valores-pestanas-%1-").arg(i) + m->PageControl->currentWidget()->objectName());
      Luego(300);
    });
  PasoMenu("general parameters", "MParametrosGenerales", 1500);
  Paso("start out of the day", [] {
    // The refusal's message is photographed by the next step.
    Luego(800);
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    ClicCelda(d->DBGridHorat1, 1, "HORA");
    Teclas(QStringLiteral("25:99\n"));
  });
  PasoFoto("start kept", QStringLiteral("valores-inicio-rechazado"), 800, [] {
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    ClicCelda(d->DBGridHorat1, d->DBGridHorat1->Modelo()->rowCount() - 1, "TEXTO");
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Insert);
  });
  PasoFoto("no extra period", QStringLiteral("valores-sin-periodo-de-mas"), 500, CerrarModal);
  PasoMenu("general parameters again", "MParametrosGenerales", 1500);
  Paso("number emptied", [] {
    // Emptied and left with Tab.
    Luego(800);
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    Reactivar();
    QTest::mouseClick(d->EdMaxHoras->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(d->EdMaxHoras, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d->EdMaxHoras, Qt::Key_Backspace);
    QTest::keyClick(d->EdMaxHoras, Qt::Key_Tab);
  });
  PasoRechazo(QStringLiteral("valores-numero-vacio"));
  Paso("hours beyond the week", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    ClicCelda(m->DBGridAsig, 0, "NHORAS");
    // Left with Tab, as the next column is reached.
    Teclas(QStringLiteral("40\t"));
  });
  PasoFoto("hours kept", QStringLiteral("valores-horas-rechazadas"), 300, [] {
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
  });
  static std::string aulaBuscada, otraAula;
  Paso("find a classroom", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    plat::TDBGrid* g = m->DBGridAsig;
    for (int r = 0; r < g->Modelo()->rowCount(); ++r) {
      const std::string a = g->Modelo()->Texto(r, "AULA0");
      if (a.empty()) continue;
      if (aulaBuscada.empty()) aulaBuscada = a;
      else if (a != aulaBuscada && otraAula.empty()) otraAula = a;
    }
    ClicCelda(g, g->Modelo()->rowCount() / 2, "AULA0");
    if (QToolButton* b = MainForm->Boton("SpeedButtonBusca"); b && b->isEnabled()) b->click();
    QApplication::processEvents();
    auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
    if (!f) return;
    // The find window has the keyboard, as a click in it gives it.
    QApplication::setActiveWindow(f);
    f->TextoBuscar->setFocus();
    Teclas(QString::fromStdString(plat::Win1252AUtf8(aulaBuscada)));
    f->CBPalabraCompleta->setChecked(true);
    f->TextoReemplazar->setFocus();
    Teclas(QStringLiteral("ZZ9"));
    f->BReemplazaTodo->click();
  });
  PasoFoto("replacement refused", QStringLiteral("valores-reemplazo-rechazado"), 800, [] {
    auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
    if (!f) return;
    QApplication::setActiveWindow(f);
    f->TextoReemplazar->setFocus();
    f->TextoReemplazar->selectAll();
    Teclas(QString::fromStdString(plat::Win1252AUtf8(otraAula)));
    f->BReemplazaTodo->click();
  });
  PasoFoto("every match replaced", QStringLiteral("valores-reemplazados"), 300);
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The e-mail walk: the sample school opened and generated, the e-mail
// window's settings pointed at a mail server on this machine that takes
// each message after two seconds, five teachers' timetables sent: the
// window while it sends (whose message goes, how many are left), Cancelar,
// the account, and the window after it with the sent teachers unmarked.

void PasosCorreoEnviando() {
  Paso("e-mail", [] {
    const QString buzon = carpeta + QStringLiteral("/.correo");
    servidorCorreo = std::make_unique<servidores::TServidor>("smtp", buzon.toStdString(), "centro", "secreto",
                                                            std::vector<std::string>{"--lento", "2"});
    Luego(1500);
    if (QAction* a = MainForm->Item("MEnviarEmail"); a && a->isEnabled()) a->trigger();
  });
  Paso("e-mail settings", [] {
    auto* f = FormEnviarEmail;
    if (!f || !servidorCorreo->Listo()) return Luego(300);
    f->PageControl->setCurrentWidget(f->TSConfigEmail);
    f->EdDireccionEmailCentro->setText(QStringLiteral("jefatura@instituto.es"));
    f->EdSMTPEmailCentro->setText(QStringLiteral("127.0.0.1"));
    f->EdPuertoSMTPEmailCentro->setText(QString::number(servidorCorreo->Puerto()));
    f->EdUsuarioEmailCentro->setText(QStringLiteral("centro"));
    f->EdPasswordEmailCentro->setText(QStringLiteral("secreto"));
    Foto(QStringLiteral("correo-configuracion"));
    Luego(300);
  });
  Paso("e-mail to five teachers", [] {
    auto* f = FormEnviarEmail;
    if (!f) return Luego(300);
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BDesmarcaTodos->click();
    for (int fila = 0; fila < 5 && static_cast<std::size_t>(fila) < f->Profes.size(); ++fila) {
      const std::string direccion = "profe" + std::to_string(fila) + "@instituto.es";
      f->Profes[static_cast<std::size_t>(fila)].email = direccion;
      if (QTableWidgetItem* celda = f->wwDBGridProfes->item(fila, 5)) celda->setText(QString::fromStdString(direccion));
      f->wwDBGridProfesClick(fila, 1);
    }
    f->EdTituloEmailProfes->setText(QStringLiteral("Horario — curso 2026"));
    f->MemoTextoEmailProfes->setPlainText(QStringLiteral("Le enviamos su horario del curso.\nUn saludo."));
    // The send runs on; the next step looks at it midway.
    Luego(5000);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  Paso("e-mail sending", [] {
    auto* f = FormEnviarEmail;
    if (!f || !f->Ocupado()) return Luego(300);
    // On a loaded machine the PDFs may still be in the making: the picture
    // waits for the first message to go.
    static int esperas = 0;
    if (!f->LEstado->text().startsWith(QStringLiteral("Enviando")) && ++esperas < 100) {
      --siguiente;
      return Luego(300);
    }
    Foto(QStringLiteral("correo-enviando"));
    Luego(600);
    QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
    Foto(QStringLiteral("correo-cancelando"));
  });
  Paso("e-mail after the cancel", [] {
    auto* f = FormEnviarEmail;
    if (f && f->Ocupado()) {
      --siguiente;
      return Luego(300);
    }
    if (f) Foto(QStringLiteral("correo-tras-cancelar"));
    Luego(600);
    CerrarModal();
  });
}

void GuionCorreo() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("correo-"), false);
  PasosCorreoEnviando();
  PasosExportarVigilarmento();
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--activar": the sample school generated; from a line of the data frame
// the timetable is made the active frame by a click on its current tab; a
// line suppressed with Ctrl+S, Ctrl+R pressed in the timetable (nothing
// comes back) and then in the lines grid, the preferences beside the line.

void TeclaControl(Qt::Key k) {
  Reactivar();
  if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k, Qt::ControlModifier);
  QApplication::processEvents();
}

// A step: the teacher's timetable tab and the lines tab shown, the
// given row of the lines grid clicked.
void PasoLineaDatos(const char* nombre, int fila, const QString& foto) {
  Paso(nombre, [fila, foto] {
    Luego(800);
    TMarcoDatos* m = Datos();
    TMarcoSoluc* s = Soluc();
    if (!m || !s) return;
    s->PageControl->setCurrentWidget(s->TabProfe);
    m->MostrarPestana("TabAsig");
    QApplication::processEvents();
    ClicVisible(m->DBGridAsig, fila, "NHORAS");
    Foto(foto);
  });
}

void GuionActivar() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("activar-"), false);
  PasoLineaDatos("a line of the data frame", 2, QStringLiteral("activar-datos"));
  Paso("the timetable's current tab", [] {
    Luego(800);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    QTabBar* barra = s->PageControl->tabBar();
    Reactivar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(s->PageControl->indexOf(s->TabProfe)).center());
    QApplication::processEvents();
    Foto(QStringLiteral("activar-pestana"));
  });
  Paso("a line suppressed", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsig, 2, "NHORAS");
    TeclaControl(Qt::Key_S);
    Foto(QStringLiteral("activar-suprimida"));
  });
  Paso("Ctrl+R in the timetable", [] {
    Luego(800);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    Reactivar();
    QTest::mouseClick(s->DBTProf, Qt::LeftButton, {}, QPoint(4, s->DBTProf->height() / 2));
    QApplication::processEvents();
    TeclaControl(Qt::Key_R);
    Foto(QStringLiteral("activar-ctrl-r-horario"));
  });
  Paso("Ctrl+R in the lines", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsig, 1, "NHORAS");
    TeclaControl(Qt::Key_R);
    Foto(QStringLiteral("activar-recuperada"));
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--fila": the sample school generated; the seventh subject line picked,
// the timetable entered by a click on a lesson and left by a click on the
// lines tab (the grid and the preferences still on that line); then an
// unknown teacher typed into the line and the timetable clicked: the keys
// stay in the lines grid, the error listed, the timetable as it was.

void GuionFila() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("fila-"), false);
  PasoLineaDatos("the seventh line", 6, QStringLiteral("fila-datos"));
  Paso("a lesson of the timetable", [] {
    Luego(800);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    Reactivar();
    const plat::TRect c = s->DrawGridProf->CellRect(1, 1);
    QTest::mouseClick(s->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
    Foto(QStringLiteral("fila-horario"));
  });
  Paso("the lines tab", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->currentIndex()).center());
    QApplication::processEvents();
    Foto(QStringLiteral("fila-vuelta"));
  });
  Paso("an unknown teacher typed", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsig, 6, "PROF");
    Teclas(QStringLiteral("ZZZ9"));
    Foto(QStringLiteral("fila-tecleado"));
  });
  Paso("the timetable clicked with the error", [] {
    Luego(1500);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    Reactivar();
    const plat::TRect c = s->DrawGridProf->CellRect(1, 1);
    QTest::mouseClick(s->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
  });
  Paso("a question, if any", [] {
    Luego(800);
    if (!QApplication::activeModalWidget()) return;
    Foto(QStringLiteral("fila-pregunta"));
    CerrarModal();
  });
  Paso("the error", [] {
    Luego(800);
    Foto(QStringLiteral("fila-error"));
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--ajustes": hand changes of the generated sample school in a teacher's
// timetable: a lesson cut with Ctrl+X and pasted by keys on a free hour,
// an hour swap that fills the hour it came from, Deshacer of the paste and
// of the cut (refused with its message), the group tab, a lesson fixed
// with Ctrl+F.
struct TAjuste {
  int32_t leccion = -1, desde = -1, hasta = -1, otraHora = -1;
} ajuste;

// The teacher timetable's cell of a slot, scrolled into sight.
QPoint CeldaVisible(plat::RejillaDibujo& g, int32_t slot) {
  const int porDia = PosicionesPorDia();
  const int fila = (slot % porDia - 2 * (Soluc()->Vista.ModeloActual->HoraDesde - 1)) / PasoPosiciones() + 1;
  g.MoveCurrent(slot / porDia + 1, fila);
  QApplication::processEvents();
  const plat::TRect r = g.CellRect(slot / porDia + 1, fila);
  return {r.Left + 5, r.Top + 3};
}

// A lesson of the teacher shown alone in its ring, another of the same
// length on its day that may take its hour, and an hour of another day
// where the first may stand with its group, teacher and classroom free.
TAjuste BuscarAjuste(int32_t prof) {
  const int porDia = PosicionesPorDia();
  const int32_t* o = Ocupacion(&Profes[prof]);
  const auto suelta = [](int32_t s) {
    if (s < 0) return false;
    const TSesion& x = Sesiones[s];
    return x.PosicionLeccion == 0 && x.ColumnaBloque == 0 && x.NCon == NINGUNO && x.AnchoLeccion == 1 &&
           !(x.Flags & SES_FIJA) && UltimaSesionConexion(s) == s && x.Aula != INDETERMINADO &&
           x.Prof >= 0 && x.Prof < NumProfes && x.Posicion >= 0;
  };
  const auto libre = [](int32_t s, int32_t slot, int32_t salvo) {
    const TSesion& x = Sesiones[s];
    const auto vacia = [&](const TEntidad* e, int capas) {
      const int32_t* c = Ocupacion(e);
      for (int k = 0; k < capas; ++k)
        for (int i = 0; i < x.Duracion; ++i) {
          const int32_t y = c[k * PosicionesSemana + slot + i];
          if (y >= 0 && y != salvo) return false;
        }
      return true;
    };
    return vacia(&Profes[x.Prof], 2) && vacia(&Grupos[x.Grupo], 2) &&
           (x.Aula < 0 || x.Aula >= NumAulas || vacia(&Aulas[x.Aula], CapasAula)) && ComprobarCelda(&x, slot) == 1;
  };
  for (int32_t a = 0; a < PosicionesEnUso(); a += 2) {
    if (!suelta(o[a]) || Sesiones[o[a]].Posicion != a) continue;
    for (int32_t b = a / porDia * porDia; b < (a / porDia + 1) * porDia; b += 2) {
      if (b == a || !suelta(o[b]) || Sesiones[o[b]].Posicion != b ||
          Sesiones[o[b]].Duracion != Sesiones[o[a]].Duracion || !libre(o[b], a, o[a]))
        continue;
      for (int32_t t = 0; t < PosicionesEnUso(); t += 2)
        if (t / porDia != a / porDia && libre(o[a], t, -1)) return {o[a], a, t, b};
    }
  }
  return {};
}

void GuionAjustes() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("ajustes-"), false);
  Paso("a teacher's lesson", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    // Back from the generation window a window manager would give the main
    // window its keyboard again; the bare X server does not.
    MainForm->activateWindow();
    QApplication::processEvents();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->indexOf(m->TabProfe)).center());
    QApplication::processEvents();
    for (int f = 0; f < static_cast<int>(m->Filas[0].size()) && ajuste.leccion < 0; ++f) {
      m->IrAFila(1, f);
      QApplication::processEvents();
      ajuste = BuscarAjuste(m->EntidadActual());
    }
    if (ajuste.leccion < 0) return Luego(300);
    plat::RejillaDibujo& g = *m->DrawGridProf;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CeldaVisible(g, ajuste.desde));
    Foto(QStringLiteral("ajustes-leccion"));
    Luego(300);
  });
  Paso("Ctrl+X", [] {
    TeclaControl(Qt::Key_X);
    Foto(QStringLiteral("ajustes-cortada"));
    Luego(300);
  });
  Paso("arrows and Ctrl+V", [] {
    TMarcoSoluc* m = Soluc();
    if (!m || ajuste.leccion < 0) return Luego(300);
    const int porDia = PosicionesPorDia();
    const int dias = ajuste.hasta / porDia - ajuste.desde / porDia;
    const int horas = (ajuste.hasta % porDia - ajuste.desde % porDia) / PasoPosiciones();
    for (int i = 0; i < std::abs(dias); ++i)
      QTest::keyClick(QApplication::focusWidget(), dias > 0 ? Qt::Key_Right : Qt::Key_Left);
    for (int i = 0; i < std::abs(horas); ++i)
      QTest::keyClick(QApplication::focusWidget(), horas > 0 ? Qt::Key_Down : Qt::Key_Up);
    Luego(1500);
    TeclaControl(Qt::Key_V);
  });
  Paso("pasted", [] {
    if (FormVerCambios && FormVerCambios->isVisible()) {
      Foto(QStringLiteral("ajustes-visor-pegar"));
      FormVerCambios->BPoner->click();
      // This step again, once the viewer has gone.
      --siguiente;
      return Luego(800);
    }
    Foto(QStringLiteral("ajustes-pegada"));
    Luego(300);
  });
  Paso("swap dialog", [] {
    TMarcoSoluc* m = Soluc();
    if (!m || ajuste.leccion < 0) return Luego(300);
    plat::RejillaDibujo& g = *m->DrawGridProf;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CeldaVisible(g, ajuste.desde));
    Luego(1500);
    if (QToolButton* b = MainForm->Boton("SpeedButtonIntercambiar")) b->click();
  });
  Paso("the hours to swap", [] {
    if (!FormIntercambiar) return Luego(300);
    const int porDia = PosicionesPorDia();
    FormIntercambiar->EdDia1->setValue(ajuste.desde / porDia + 1);
    FormIntercambiar->EdHora1->setValue(ajuste.desde % porDia / 2 + 1);
    FormIntercambiar->EdDia2->setValue(ajuste.otraHora / porDia + 1);
    FormIntercambiar->EdHora2->setValue(ajuste.otraHora % porDia / 2 + 1);
    Foto(QStringLiteral("ajustes-intercambiar"));
    Luego(1500);
    FormIntercambiar->BOKdh->click();
  });
  Paso("swapped", [] {
    if (FormVerCambios && FormVerCambios->isVisible()) {
      Foto(QStringLiteral("ajustes-visor-intercambiar"));
      FormVerCambios->BPoner->click();
      // This step again, once the viewer has gone.
      --siguiente;
      return Luego(800);
    }
    Foto(QStringLiteral("ajustes-intercambiada"));
    Luego(1500);
    PulsarDeshacer();
  });
  PasoFoto("the paste undone", QStringLiteral("ajustes-deshecha-pegada"), 1500, [] {
    PulsarDeshacer();
  });
  PasoFoto("the cut not undone", QStringLiteral("ajustes-no-deshecha-cortada"), 300);
  Paso("the group tab", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->indexOf(m->TabGrupo)).center());
    if (ajuste.leccion >= 0) m->SincronizarCon(2, std::string(plat::TextoCampo(Grupos[Sesiones[ajuste.leccion].Grupo].Abrev)));
    QApplication::processEvents();
    Foto(QStringLiteral("ajustes-grupo"));
    Luego(300);
  });
  Paso("Ctrl+F", [] {
    TMarcoSoluc* m = Soluc();
    if (!m || ajuste.leccion < 0) return Luego(300);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->indexOf(m->TabProfe)).center());
    QApplication::processEvents();
    plat::RejillaDibujo& g = *m->DrawGridProf;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CeldaVisible(g, ajuste.desde));
    TeclaControl(Qt::Key_F);
    Foto(QStringLiteral("ajustes-fijada"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--generar": the generation window walked as a user: Generar refused
// while the stop time is emptied, then a place-all run started with Enter,
// photographed while it places, stopped, continued with a session skipped,
// to its end, left with Escape; then a move run with a lesson skipped, left
// with Escape while it runs, and a place-all run that shows its changes,
// stopped from the viewer with Tab and Enter on Alto.

void FotoGenerar(const char* nombre) {
  if (FormGenerar) Foto(QStringLiteral("generar-%1").arg(QLatin1String(nombre)));
}

// Polls the run from its own turns of the message loop: a question is
// photographed and answered with its default button; once `hay` holds,
// `f` runs and the polling ends.
void MientrasGenera(std::function<bool()> hay, std::function<void()> f) {
  auto* t = new QTimer(qApp);
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, qApp, [t, hay = std::move(hay), f = std::move(f)] {
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Foto(QStringLiteral("generar-pregunta"));
      if (QAbstractButton* b = caja->defaultButton()) b->click();
      return;
    }
    if (!FormGenerar || !hay()) return;
    t->stop();
    t->deleteLater();
    f();
  });
  t->start();
}

int32_t SesionesPuestas() {
  int32_t n = 0;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s)
    n += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0;
  return n;
}

void TeclaGenerar(Qt::Key k) {
  if (!FormGenerar) return;
  Reactivar();
  QWidget* w = QApplication::focusWidget();
  QTest::keyClick(w && FormGenerar->isAncestorOf(w) ? w : FormGenerar, k);
}

void GuionGenerar() {
  PasosAbrirEscuela();
  PasoMenu("open the generation window", "MPonerTodas", 1500);
  Paso("the stop time emptied, Generar", [] {
    Luego(800);  // the refusal, photographed and answered
    if (!FormGenerar) return;
    Reactivar();
    QSpinBox* caja = FormGenerar->EdTiempoParada;
    QTest::mouseClick(caja->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
  });
  Paso("the stop time kept", [] {
    FotoGenerar("parada-vacia");
    if (FormGenerar) QTest::keyClicks(FormGenerar->EdTiempoParada, QStringLiteral("10"));
    Luego(300);
  });
  Paso("the window, Generar pressed with Enter", [] {
    FotoGenerar("ventana");
    if (!FormGenerar) return Luego(300);
    MientrasGenera([] { return FormGenerar->EnMarcha() && SesionesPuestas() >= 60; },
                   [] {
                     FotoGenerar("en-marcha");
                     TeclaGenerar(Qt::Key_Return);  // on Parar, which took the focus
                   });
    Reactivar();
    FormGenerar->BGenerar->setFocus();
    TeclaGenerar(Qt::Key_Return);
    Luego(300);
  });
  Paso("stopped, continued, a session skipped", [] {
    FotoGenerar("parado");
    if (!FormGenerar) return Luego(300);
    MientrasGenera([] { return FormGenerar->EnMarcha() && SesionesPuestas() >= 300; },
                   [] {
                     QTest::mouseClick(FormGenerar->BSigSes, Qt::LeftButton);
                     FotoGenerar("saltada");
                   });
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    Luego(300);
  });
  Paso("wait for the end", [] {
    if (FormGenerar && FormGenerar->BSalir->isHidden()) {
      --siguiente;
      Luego(500);
      return;
    }
    FotoGenerar("fin");
    Luego(800);
    TeclaGenerar(Qt::Key_Escape);
  });
  PasoFoto("after the window", QStringLiteral("generar-tras"), 500, CerrarModal);
  PasoMenu("a move run", "MMoverNoCondic", 1500);
  Paso("the move window", [] {
    FotoGenerar("mover");
    if (!FormGenerar) return Luego(300);
    MientrasGenera([] { return FormGenerar->EnMarcha(); },
                   [] {
                     FotoGenerar("moviendo");
                     // A lesson skipped: the move run goes on, Parar still there.
                     QTest::mouseClick(FormGenerar->BSigSes, Qt::LeftButton);
                     FotoGenerar("mover-saltada");
                     TeclaGenerar(Qt::Key_Escape);
                   });
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    Luego(800);
  });
  PasoFoto("left while moving", QStringLiteral("generar-mover-tras"), 500, CerrarModal);
  PasoMenu("open it again", "MPonerTodas", 1500);
  Paso("again, with the changes shown", [] {
    FotoGenerar("otra-vez");
    if (!FormGenerar) return Luego(300);
    // "Mostrar Cambios" set to "Si" from the keyboard.
    QTreeWidget* arbol = FormGenerar->TreeCondiciones;
    Reactivar();
    arbol->setFocus();
    QTest::keyClick(arbol, Qt::Key_Home);
    for (int i = 0; i < arbol->topLevelItemCount() && !arbol->currentItem()->text(0).startsWith("Mostrar"); ++i)
      QTest::keyClick(arbol, Qt::Key_Down);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}) QTest::keyClick(arbol, k);
    MientrasGenera([] { return FormVerCambios && FormVerCambios->isVisible(); },
                   [] {
                     Foto(QStringLiteral("generar-cambios"));
                     // Tab from the list of changes to Alto, and Enter.
                     for (int i = 0; i < 60 && QApplication::focusWidget() != FormVerCambios->BAlto; ++i) {
                       Reactivar();
                       QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : FormVerCambios,
                                       Qt::Key_Tab);
                     }
                     Foto(QStringLiteral("generar-cambios-alto"));
                     QTest::keyClick(FormVerCambios->BAlto, Qt::Key_Return);
                   });
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    Luego(500);
  });
  Paso("stopped from the viewer", [] {
    FotoGenerar("tras-cambios");
    Luego(500);
    TeclaGenerar(Qt::Key_Escape);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--impresion": the print road left as a user leaves it, on the generated
// sample school: Imprimir on the teachers' tab with a list that names no
// teacher (the message, the dialog back on the list), a list too long (the
// message, the list kept), C10 (the sheet refused, the dialog back on the
// paper), then every teacher three across A4: the preview, a page on with
// Av Pág, Guardar como PDF into a folder that does not exist (the message),
// Ctrl+P to a PDF file over an older one on a full disk (the print dialog,
// the question, the message), the preview left with Escape.

void GuionImpresion() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("impresion-"), false);
  PasoImprimirProfesor();
  // Each list is typed and sent with Enter; the message that follows is
  // photographed and closed by the walk.
  auto lista = [](const QString& texto, const QString& foto) {
    if (!FormSelecImprimir) return;
    Reactivar();
    FormSelecImprimir->EdAbrevHorarios->setFocus();
    QTest::keyClick(FormSelecImprimir->EdAbrevHorarios, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FormSelecImprimir->EdAbrevHorarios, Qt::Key_Delete);
    Teclas(texto);
    if (!foto.isEmpty()) Foto(foto);
    Teclas(QStringLiteral("\n"));
  };
  Paso("a list of nobody", [lista] {
    Luego(1500);
    lista(QStringLiteral("NADIE"), QStringLiteral("impresion-nadie"));
  });
  Paso("the dialog back on the list", [lista] {
    Luego(1500);
    Foto(QStringLiteral("impresion-vuelta"));
    lista(QString(120, QLatin1Char('A')), QString());
  });
  // The list emptied, then a sheet too small: C10 picked in the paper list
  // with the keys, and OK (the message, the dialog back on the paper); then
  // A4 with three timetables across, printed two across with a notice.
  Paso("the long list kept", [] {
    Luego(2500);
    Foto(QStringLiteral("impresion-larga"));
    if (!FormSelecImprimir) return;
    Reactivar();
    FormSelecImprimir->EdAbrevHorarios->setFocus();
    QTest::keyClick(FormSelecImprimir->EdAbrevHorarios, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FormSelecImprimir->EdAbrevHorarios, Qt::Key_Delete);
    QComboBox* papel = FormSelecImprimir->CBTamPapel;
    papel->setFocus();
    QTest::keyClick(papel, Qt::Key_Home);
    for (int i = 0; i < 35; ++i) QTest::keyClick(papel, Qt::Key_Down);
    Foto(QStringLiteral("impresion-c10"));
    QTest::mouseClick(FormSelecImprimir->BOK, Qt::LeftButton);
  });
  Paso("the sheet refused, the dialog back on the paper", [] {
    Luego(2500);
    Foto(QStringLiteral("impresion-c10-vuelta"));
    if (!FormSelecImprimir) return;
    Reactivar();
    QComboBox* papel = FormSelecImprimir->CBTamPapel;
    papel->setFocus();
    QTest::keyClick(papel, Qt::Key_Home);
    for (int i = 0; i < 7; ++i) QTest::keyClick(papel, Qt::Key_Down);
    QLineEdit* columnas = FormSelecImprimir->EditColumnas;
    columnas->setFocus();
    QTest::keyClick(columnas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(columnas, QStringLiteral("3"));
    Foto(QStringLiteral("impresion-tres-columnas"));
    QTest::mouseClick(FormSelecImprimir->BOK, Qt::LeftButton);
  });
  Paso("the preview", [] {
    Luego(1500);
    Foto(QStringLiteral("impresion-vista"));
    if (QWidget* v = QApplication::activeModalWidget()) QTest::keyClick(v, Qt::Key_PageDown);
    Foto(QStringLiteral("impresion-vista-siguiente"));
    if (auto* v = dynamic_cast<plat::TQRPreview*>(QApplication::activeModalWidget()))
      if (QAction* a = v->findChild<QAction*>(QStringLiteral("BGuardar"))) a->trigger();
  });
  Paso("saved where no folder is", [] {
    Luego(1500);
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nombre->setText(QStringLiteral("/no-existe/horarios.pdf"));
      Foto(QStringLiteral("impresion-guardar"));
      static_cast<QDialog*>(d)->accept();
    }
  });
  // Printed to a PDF file over an older one on a full disk: the print
  // dialog, Yes to replacing the file, the message (photographed and
  // answered by the walk), the older file kept.
  static std::optional<plat::DiscoFallido> disco;
  static const QString pdf = QDir::tempPath() + QStringLiteral("/morbelan-capturas-pdf/horarios.pdf");
  Paso("a full disk: Ctrl+P", [] {
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    plat::EscribirArchivo(pdf.toStdString(), "%PDF-1.4 el horario de ayer\n");
    disco.emplace(QFileInfo(pdf).absolutePath().toStdString(), ENOSPC);
    Luego(2500);
    if (auto* v = dynamic_cast<plat::TQRPreview*>(QApplication::activeModalWidget()))
      QTest::keyClick(v, Qt::Key_P, Qt::ControlModifier);
  });
  Paso("the print dialog to a PDF file", [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* impresoras = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
    auto* nombre = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
    if (!impresoras || !nombre) return Luego(300);
    impresoras->setFocus();
    QTest::keyClick(impresoras, Qt::Key_End);
    nombre->setText(pdf);
    Foto(QStringLiteral("impresion-a-archivo"));
    QTimer::singleShot(1500, qApp, [] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja || !caja->button(QMessageBox::Yes)) return;
      Foto(QStringLiteral("impresion-sobrescribir"));
      caja->button(QMessageBox::Yes)->click();
    });
    Luego(4000);
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Return);
  });
  Paso("the older file kept", [] {
    disco.reset();
    std::string datos;
    plat::LeerArchivo(pdf.toStdString(), datos);
    std::fprintf(stderr, "capturas: the older PDF is %s\n",
                 datos == "%PDF-1.4 el horario de ayer\n" ? "whole" : "LOST");
    Luego(300);
  });
  Paso("the preview left", [] {
    Luego(1500);
    Foto(QStringLiteral("impresion-tras-error"));
    if (QWidget* v = QApplication::activeModalWidget()) QTest::keyClick(v, Qt::Key_Escape);
  });
  Paso("end", [] {
    Foto(QStringLiteral("impresion-fin"));
    QCoreApplication::exit(0);
  });
}

// Conf. celda from the teachers' tab: model `modelo` (1..5) with `lineas`
// lines a cell; `foto` the dialog's picture (empty: none).
void PasosConfCelda(int modelo, int lineas, const QString& foto) {
  Paso("cell layout", [] {
    Luego(1500);
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentIndex(0);
      m->FormActivate();
    }
    if (QToolButton* b = MainForm->Boton("SpeedButtonConfCelda"); b && b->isEnabled()) b->click();
  });
  Paso("its model and lines", [modelo, lineas, foto] {
    auto* d = dynamic_cast<TFormConfCelda*>(QApplication::activeModalWidget());
    if (!d) return OtraVez(500);
    QRadioButton* r = d->RBModelos[static_cast<std::size_t>(modelo - 1)];
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    d->SpinNLin->setFocus();
    d->SpinNLin->selectAll();
    Teclas(QString::number(lineas) + QStringLiteral("\t"));
    if (!foto.isEmpty()) Foto(foto);
    Luego(1500);
    d->BOK->click();
  });
}

// "--celdas": the sample school generated; on the teachers' tab Conf.
// celda, "Modelo 2" (subject, group, room) with five lines; then Imprimir
// upright, across and in colour: each preview photographed on its first
// page and on the religion teacher's (five groups at once), and saved as a
// PDF in the pictures' folder.

void GuionCeldas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("celdas-"), false);
  PasosConfCelda(2, 5, QStringLiteral("celdas-conf-celda"));
  PasoFoto("the teachers' grid", QStringLiteral("celdas-rejilla"), 300);
  struct Caso {
    const char* nombre;
    bool apaisado, color;
  };
  static const Caso casos[] = {{"vertical", false, false}, {"apaisado", true, false}, {"color", false, true}};
  for (const Caso& c : casos) {
    PasoImprimirProfesor();
    Paso("its set-up", [c] {
      auto* d = dynamic_cast<TFormSelecImprimir*>(QApplication::activeModalWidget());
      if (!d) return OtraVez(500);
      QRadioButton* orienta = c.apaisado ? d->RBApaisado : d->RBVertical;
      QTest::mouseClick(orienta, Qt::LeftButton, {}, QPoint(6, orienta->height() / 2));
      if (d->CBColor->isChecked() != c.color)
        QTest::mouseClick(d->CBColor, Qt::LeftButton, {}, QPoint(6, d->CBColor->height() / 2));
      Foto(QStringLiteral("celdas-") + QString::fromLatin1(c.nombre) + QStringLiteral("-dialogo"));
      Luego(3000);
      d->BOK->click();
    });
    Paso("its preview", [c] {
      auto* v = dynamic_cast<plat::TQRPreview*>(QApplication::activeModalWidget());
      if (!v) return OtraVez(500);
      const QString nombre = QStringLiteral("celdas-") + QString::fromLatin1(c.nombre);
      Foto(nombre);
      // The religion teacher's page: the one holding "REL" most often.
      int pagina = 0, mas = 0;
      for (int i = 0; i < v->NumPaginas(); ++i) {
        int n = 0;
        for (const auto* t : v->Documento().Paginas[static_cast<std::size_t>(i)].Textos()) n += t->Texto == "REL";
        if (n > mas) {
          mas = n;
          pagina = i;
        }
      }
      v->IrAPagina(pagina);
      Foto(nombre + QStringLiteral("-religion"));
      v->GuardarPdf(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".pdf"));
      Luego(800);
      v->accept();
    });
  }
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--listas": a school whose lessons a narrow cell cannot all show (two
// hours, rooms two groups share) generated; its teachers printed two to a
// sheet with Conf. celda's "Modelo 2": on A4 and on Octavilla with one
// line, on Letter with three:
// each preview on its first page, on the first page whose list gives a
// class of two hours, on the first sheet with two timetables' lists and on
// the first page with a list that goes on, and saved as a PDF beside the
// pictures. Then the teachers' and the groups' overviews, on screen and
// printed on Octavilla upright (teachers' names of 60 characters, the date
// in the header), and the teachers on A4 with margins of 40 mm (the
// header's date whole).

// A list line that gives a span of more than one period: "LUNES
// 12:10-14:00: ...".
bool TramoLargo(const std::string& t) {
  const std::size_t i = t.find(' ');
  if (i == std::string::npos || t.size() < i + 13 || t[i + 6] != '-' || t[i + 12] != ':') return false;
  auto minutos = [&](std::size_t k) {
    return std::atoi(t.substr(k, 2).c_str()) * 60 + std::atoi(t.substr(k + 3, 2).c_str());
  };
  return minutos(i + 7) - minutos(i + 1) > 60;
}

void GuionListas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("listas-"), false);
  // With a tab, that overview printed in its own cell layout (model 0);
  // with a teacher, his timetable shown on screen in the layout set; with a
  // margin, every margin typed in millimetres.
  struct Caso {
    const char* nombre;
    const char* pestana;
    int papel, columnas, modelo, lineas;
    const char* enPantalla;
    int margen;
  };
  static const Caso casos[] = {{"a4-m2-l1", nullptr, 7, 2, 2, 1, "BYG02", 0},
                               {"octavilla-m2-l1", nullptr, 39, 2, 2, 1, nullptr, 0},
                               {"letter-m2-l3", nullptr, 40, 2, 2, 3, nullptr, 0},
                               {"resumen-profesores-octavilla", "TabProfes", 39, 1, 0, 0, nullptr, 0},
                               {"resumen-grupos-octavilla", "TabGrupos", 39, 1, 0, 0, nullptr, 0},
                               {"a4-m1-l5-margenes40", nullptr, 7, 1, 1, 5, nullptr, 40}};
  for (const Caso& c : casos) {
    if (c.modelo) PasosConfCelda(c.modelo, c.lineas, {});
    if (c.enPantalla) {
      // One line a box on screen: a teacher with two groups at once shows
      // the first and the count ("+1") beside it, the group's code whole.
      Paso("a teacher's timetable on screen", [c] {
        Luego(1500);
        if (TMarcoSoluc* m = Soluc()) {
          m->PageControl->setCurrentIndex(0);
          m->FormActivate();
          m->SincronizarCon(1, c.enPantalla);
        }
        Luego(800);
      });
      PasoFoto("the count beside the group", QStringLiteral("listas-pantalla-profesor"), 300);
    }
    if (c.pestana) {
      // The overview on screen first: a box holding more lessons than its
      // lines shows its count beside its last line's texts.
      Paso("an overview", [c] {
        Luego(1500);
        if (TMarcoSoluc* m = Soluc()) {
          if (QWidget* w = m->findChild<QWidget*>(c.pestana)) m->PageControl->setCurrentWidget(w);
          m->FormActivate();
        }
        Foto(QStringLiteral("listas-pantalla-") + QString::fromLatin1(c.pestana).toLower());
        if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
      });
    } else {
      PasoImprimirProfesor();
    }
    Paso("its paper and columns", [c] {
      auto* d = dynamic_cast<TFormSelecImprimir*>(QApplication::activeModalWidget());
      if (!d) return OtraVez(500);
      QTest::mouseClick(d->RBVertical, Qt::LeftButton, {}, QPoint(6, d->RBVertical->height() / 2));
      d->CBTamPapel->setCurrentIndex(c.papel);
      d->CBTamPapelChange();
      d->EditColumnas->selectAll();
      d->EditColumnas->setFocus();
      Teclas(QString::number(c.columnas) + QStringLiteral("\t"));
      if (c.margen)
        for (QLineEdit* e : {d->EditMargenSup, d->EditMargenInf, d->EditMargenDer, d->EditMargenIzq}) {
          e->selectAll();
          e->setFocus();
          Teclas(QString::number(c.margen) + QStringLiteral("\t"));
        }
      Foto(QStringLiteral("listas-") + QString::fromLatin1(c.nombre) + QStringLiteral("-dialogo"));
      Luego(3000);
      d->BOK->click();
    });
    Paso("its preview", [c] {
      auto* v = dynamic_cast<plat::TQRPreview*>(QApplication::activeModalWidget());
      if (!v) return OtraVez(500);
      const QString nombre = QStringLiteral("listas-") + QString::fromLatin1(c.nombre);
      Foto(nombre);
      // The first page whose list gives a class of two hours, and the first
      // with a list that goes on in a column of its own; and the first
      // sheet where two timetables each have their list, side by side.
      int tramo = -1, sigue = -1, dosListas = -1;
      for (int i = 0; i < v->NumPaginas(); ++i) {
        int listas = 0;
        for (const auto* t : v->Documento().Paginas[static_cast<std::size_t>(i)].Textos()) {
          if (tramo < 0 && TramoLargo(t->Texto)) tramo = i;
          if (sigue < 0 && t->Texto.find("(sigue)") != std::string::npos) sigue = i;
          if (t->Texto.find("no caben en su celda") != std::string::npos) ++listas;
        }
        if (dosListas < 0 && listas >= 2) dosListas = i;
      }
      // The whole page in view: the list under the grid.
      v->AjustarAPagina();
      if (tramo >= 0) {
        v->IrAPagina(tramo);
        Foto(nombre + QStringLiteral("-dos-horas"));
      }
      if (dosListas >= 0) {
        v->IrAPagina(dosListas);
        Foto(nombre + QStringLiteral("-dos-listas"));
      }
      if (sigue >= 0) {
        v->IrAPagina(sigue);
        Foto(nombre + QStringLiteral("-sigue"));
      }
      v->GuardarPdf(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".pdf"));
      Luego(800);
      v->accept();
    });
  }
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The keys of a line on the sample school: a line typed with Enter alone
// (its sessions filled as Enter passes the hours, the next line started at
// the end); Insert given up with Esc, Esc, Enter; Ctrl+S and Ctrl+R on the
// third line; on the subject names Insert, an abbreviation another subject
// has typed and refused, then mended; the find window on the sessions.
void PasosTeclasDeLinea() {
  const auto lineas = [] { return Datos() ? Datos()->DBGridAsig : nullptr; };
  const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k, m);
    QApplication::processEvents();
  };
  Paso("a line typed with Enter", [lineas, tecla] {
    plat::TDBGrid* g = lineas();
    if (!g || g->Modelo()->rowCount() < 1) return Luego(300);
    if (FormBuscar) FormBuscar->hide();
    const auto celda = [g](const char* campo) {
      return QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(0, campo))).trimmed();
    };
    const QString valores = celda("ASIG") + QLatin1Char('\n') + celda("GRUP") + QLatin1Char('\n') +
                            celda("PROF") + QLatin1Char('\n') + celda("AULA0") + QLatin1Char('\n');
    ClicVisible(g, g->Modelo()->rowCount() - 1, "ASIG");
    tecla(Qt::Key_Down);
    Teclas(valores);
    for (int i = 0; i < 12 && g->CampoSeleccionado() != "NHORAS"; ++i) tecla(Qt::Key_Return);
    Teclas(QStringLiteral("3\n"));
    Foto(QStringLiteral("teclas-enter-sesiones"));
    Luego(300);
  });
  Paso("Enter to the end of the line", [lineas, tecla] {
    plat::TDBGrid* g = lineas();
    if (!g) return Luego(300);
    const int fila = g->currentIndex().row();
    for (int i = 0; i < 20 && g->currentIndex().row() == fila; ++i) tecla(Qt::Key_Return);
    Foto(QStringLiteral("teclas-enter-siguiente-linea"));
    Luego(300);
  });
  Paso("Insert given up with Esc, Esc, Enter", [lineas, tecla] {
    plat::TDBGrid* g = lineas();
    if (!g || g->Modelo()->rowCount() < 3) return Luego(300);
    ClicVisible(g, 2, "NHORAS");
    tecla(Qt::Key_Insert);
    Foto(QStringLiteral("teclas-insertar"));
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_Return);
    Foto(QStringLiteral("teclas-insertar-abandonada"));
    Luego(300);
  });
  Paso("Ctrl+S and Ctrl+R on the third line", [lineas, tecla] {
    plat::TDBGrid* g = lineas();
    if (!g || g->Modelo()->rowCount() < 3) return Luego(300);
    ClicVisible(g, 2, "NHORAS");
    tecla(Qt::Key_S, Qt::ControlModifier);
    Foto(QStringLiteral("teclas-ctrl-s"));
    tecla(Qt::Key_R, Qt::ControlModifier);
    Foto(QStringLiteral("teclas-ctrl-r"));
    Luego(300);
  });
  Paso("subject names: Insert and a repeated abbreviation", [tecla] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::NomAsg)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridNomAsg;
    if (g->Modelo()->rowCount() < 3) return Luego(300);
    const QString otra =
        QString::fromStdString(plat::Win1252AUtf8(g->Modelo()->Texto(0, "ABREV"))).trimmed();
    ClicVisible(g, 2, "NOMBRE");
    tecla(Qt::Key_Insert);
    Foto(QStringLiteral("teclas-nombres-insertar"));
    // The refusal comes up inside the keys: the next step photographs it
    // and closes it with Enter.
    Luego(800);
    Teclas(otra + QLatin1Char('\n'));
  });
  Paso("the repeated abbreviation kept", [] {
    Foto(QStringLiteral("teclas-nombres-repetida-guardada"));
    Teclas(QStringLiteral("QZQ\n"));
    Foto(QStringLiteral("teclas-nombres-corregida"));
    Luego(300);
  });
  Paso("find in the sessions", [lineas, tecla] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    Reactivar();
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = lineas();
    if (!g || g->Modelo()->rowCount() < 1) return Luego(300);
    ClicVisible(g, 0, "SESI");
    tecla(Qt::Key_U, Qt::ControlModifier);
    Foto(QStringLiteral("teclas-buscar-sesiones"));
    if (FormBuscar) FormBuscar->hide();
    Luego(300);
  });
}

// "--aldia": automatic reorganisation off, one hour more typed into a line
// of another group, then in group 4ºB's timetable a lesson dragged onto a
// taken hour and "Poner desplazadas (Generar)": the sessions brought up to
// date first (the message and the removed-sessions list), the run, one
// Deshacer, and Salvar.

void GuionAlDia() {
  static TDesplazamiento mov;
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("aldia-"), false);
  Paso("reorganisation off, one hour more", [] {
    if (QAction* a = MainForm->Item("MReorganizarAutomat"); a && ReorganizacionAutomatica) a->trigger();
    TMarcoDatos* d = Datos();
    if (!d) return Luego(300);
    QTabBar* barra = d->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = d->DBGridAsig;
    const auto texto = [g](int f, const char* c) { return g->Modelo()->Texto(f, c).substr(0, g->Modelo()->Texto(f, c).find(' ')); };
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      const int h = std::atoi(texto(f, "NHORAS").c_str());
      if (h < 1 || h > 4 || texto(f, "SESI") != std::string(static_cast<std::size_t>(h), '1') ||
          texto(f, "GRUP") == plat::Utf8AWin1252("4ºB"))
        continue;
      ClicVisible(g, f, "NHORAS");
      Teclas(QString::number(h + 1) + QLatin1Char('\n'));
      ClicVisible(g, f, "SESI");
      Teclas(QString(h + 1, QLatin1Char('1')) + QLatin1Char('\n'));
      ClicVisible(g, f, "NHORAS");
      break;
    }
    Foto(QStringLiteral("aldia-horas"));
    Luego(300);
  });
  Paso("group 4ºB", [] {
    TMarcoSoluc* m = Soluc();
    if (!m) return Luego(300);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(m->PageControl->indexOf(m->TabGrupo)).center());
    QApplication::processEvents();
    m->SincronizarCon(2, plat::Utf8AWin1252("4ºB"));
    QApplication::processEvents();
    plat::RejillaDibujo& g = *m->DrawGridGrup;
    mov = BuscarDesplazamiento(m->EntidadActual(), "MAT", [](int32_t) { return false; }, false,
                               [&g](int32_t d, int32_t p) {
                                 const QPoint c = Celda(g, d, p / 2);
                                 return c.x() + 20 < g.viewport()->width() && c.y() + 10 < g.viewport()->height();
                               });
    Foto(QStringLiteral("aldia-antes"));
    Luego(300);
  });
  Paso("drag MAT onto the taken hour", [] {
    TMarcoSoluc* m = Soluc();
    if (!m || mov.otra < 0) return Luego(300);
    Luego(1500);
    plat::RejillaDibujo& g = *m->DrawGridGrup;
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, Celda(g, mov.dia, mov.pos / 2));
    QTest::mouseMove(g.viewport(), Celda(g, mov.diaOtra, mov.posOtra / 2));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, Celda(g, mov.diaOtra, mov.posOtra / 2));
  });
  Paso("the change viewer", [] {
    if (!FormVerCambios) return Luego(300);
    Foto(QStringLiteral("aldia-visor"));
    Luego(1500);
    FormVerCambios->BPonerDesplazadas->click();
  });
  Paso("the sessions brought up to date", [] {
    if (FormQuitadas && FormQuitadas->isVisible()) {
      Foto(QStringLiteral("aldia-quitadas"));
      Luego(1500);
      FormQuitadas->BCancelar->click();
      return;
    }
    Luego(300);
  });
  Paso("the generation window", [] {
    if (!FormGenerar) return Luego(300);
    Foto(QStringLiteral("aldia-generar"));
    Luego(800);
    FormGenerar->BGenerar->click();
  });
  Paso("wait for the run", [] {
    if (FormGenerar && !FormGenerar->BSalir->isVisible()) {
      --siguiente;
      return Luego(500);
    }
    if (FormGenerar) Foto(QStringLiteral("aldia-generado"));
    Luego(1500);
    if (FormGenerar) FormGenerar->BSalir->click();
  });
  Paso("after the run", [] {
    Foto(QStringLiteral("aldia-tras-generar"));
    Luego(800);
    PulsarDeshacer();
  });
  Paso("undone", [] {
    Foto(QStringLiteral("aldia-deshecho"));
    Luego(800);
    if (QAction* a = MainForm->Item("MSalvarDatos")) a->trigger();
  });
  Paso("saved", [] {
    Foto(QStringLiteral("aldia-salvado"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--vistas": the sample school generated (the window left after the run,
// the lesson outlined and its panel), a lesson clicked in the teacher's
// timetable and the generation window opened and left again (the panel on
// that lesson), the lesson copied and a run there to its end (the red field
// on the outlined lesson); the teachers tab on another teacher's row and on the row of the
// teacher shown (the status bar's figures); the lines grid walked down a
// page (the Nº column, the panel beside the lines and a status bar naming no
// teacher), Down in Nombres de asig; a generation from the teachers tab
// with Sincro ticked and the views after it; an "x" typed under a lesson
// and the timetable clicked, weighed and forbidding; then the first hour
// deleted through the general parameters: the lessons taken out, the dialog
// that stays on the new week, the timetable's hour texts and break after
// it.

void TeclaVistas(Qt::Key k, int veces = 1) {
  for (int i = 0; i < veces; ++i) {
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k);
    QApplication::processEvents();
  }
}

// The teachers tab of the data frame, clicked, on teacher `abrev` (the
// first one when empty) through its navigator.
void ProfesorEnDatos(const std::string& abrev) {
  TMarcoDatos* m = Datos();
  if (!m) return;
  Reactivar();
  QTabBar* barra = m->PageControl->tabBar();
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Profes)).center());
  QApplication::processEvents();
  const auto fila = [] {
    std::string a = DataMod->TablaProf.FieldByName("ABREV").AsString();
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
  };
  QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
  for (int i = 0; i <= NumProfes && !abrev.empty() && fila() != abrev; ++i)
    QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
  QApplication::processEvents();
}

// Sincro ticked on the teachers tab, a generation picked from the menu
// while the data frame has the keyboard, run and left: the views after it
// (the timetable's tool bar, the session panel whole); then the teachers
// walked in the data frame, the timetable below following them.
void PasosVistasTrasGenerarDesdeDatos() {
  Paso("Sincro on the teachers tab", [] {
    TMarcoSoluc* s = Soluc();
    if (!s || !MainForm->CBSincro) return Luego(800);
    s->PageControl->setCurrentWidget(s->TabProfe);
    ProfesorEnDatos({});
    if (!MainForm->CBSincro->isChecked()) QTest::mouseClick(MainForm->CBSincro, Qt::LeftButton);
    Luego(800);
  });
  PasoMenu("a generation from the data", "MPonerNoColocadas");
  Paso("its run", [] {
    Luego(800);
    if (FormGenerar) FormGenerar->BGenerar->click();
  });
  Paso("its end, Salir", [] {
    if (FormGenerar && !FormGenerar->BSalir->isVisible()) {
      --siguiente;
      Luego(500);
      return;
    }
    Luego(1500);
    if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
  });
  Paso("the views after the generation", [] {
    Reactivar();
    Foto(QStringLiteral("vistas-tras-generar-desde-datos"));
    Luego(300);
  });
  Paso("the teachers walked, Sincro", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    ProfesorEnDatos({});
    for (int i = 0; i < 3; ++i)
      QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    Foto(QStringLiteral("vistas-sincro"));
    Luego(300);
  });
}

// An "x" typed on the teacher shown, under one of his placed lessons, in the
// preferences beside the teachers tab, then the timetable's tab clicked.
// Advanced generation (the "x" weighed): the message naming the lesson, then
// the lesson's cell with the "x" drawn. Classic: the lesson taken out and the
// removed-sessions window.
void PasosMarcaBajoLeccion(bool avanzada) {
  const QString nombre = avanzada ? QStringLiteral("vistas-x-ponderada") : QStringLiteral("vistas-x-prohibida");
  Paso("an x typed under a lesson", [avanzada, nombre] {
    TMarcoSoluc* s = Soluc();
    if (!s) return Luego(300);
    ConfGenerar.Prohibiciones = 1;
    ConfGenerar.GeneracionAvanzada = avanzada ? 1 : 0;
    const int32_t e = s->Vista.EntidadActual;
    const int32_t porDia = 2 * NumHoras;
    int32_t leccion = -1;
    for (int32_t x = 0; x <= UltimaSesion && leccion < 0 && e >= 0 && e < NumProfes; ++x) {
      const TSesion& m = Sesiones[x];
      if (m.Linea < 0 || m.Linea >= MaxLineas || m.Posicion < 0 || m.Prof != e || m.NCon != NINGUNO ||
          m.PosicionLeccion != 0 || m.Posicion % 2 || (m.Flags & 1) ||
          MarcaProhibidaBajo(m, m.Posicion, m.Posicion + m.Duracion) || (m.Posicion % porDia) / 2 > 5)
        continue;
      leccion = x;
    }
    if (leccion < 0) return Luego(300);
    const int32_t slot = Sesiones[leccion].Posicion, dia = slot / porDia, pos = slot % porDia;
    ProfesorEnDatos(std::string(plat::TextoCampo(Profes[e].Abrev)));
    TFormPref* f = VentanaPref();
    if (!f || !f->isVisible()) return Luego(300);
    plat::TRejillaMarcas* g = f->gridPrefProf;
    QTest::mouseClick(g, Qt::LeftButton, {}, g->RectCelda(pos / 2, 2 * dia + pos % 2).center());
    QTest::keyClicks(g, QStringLiteral("x"));
    QApplication::processEvents();
    Foto(nombre + QStringLiteral("-tecleada"));
    // The message and the removed lessons come up while the click is
    // handled: the next steps answer them.
    Luego(1200);
    QTabBar* barra = s->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(s->PageControl->indexOf(s->TabProfe)).center());
  });
  Paso("lessons taken out", [nombre] {
    if (!FormQuitadas) return Luego(300);
    Foto(nombre + QStringLiteral("-quitadas"));
    Luego(1500);
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  Paso("the timetable after the x", [nombre] {
    Reactivar();
    Foto(nombre + QStringLiteral("-horario"));
    Luego(300);
  });
}

void GuionVistas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("vistas-"), true);
  Paso("a lesson clicked", [] {
    Luego(800);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    s->PageControl->setCurrentWidget(s->TabProfe);
    QApplication::processEvents();
    Reactivar();
    for (int h = 0; h < NumHoras; ++h)
      if (SesionEn(*s, *s->DrawGridProf, 1, h) >= 0) break;
    Foto(QStringLiteral("vistas-leccion"));
  });
  Paso("the generation window again", [] {
    Luego(1500);
    if (QAction* a = MainForm->Item("MPonerTodas")) a->trigger();
  });
  Paso("left with Salir", [] {
    Luego(1500);
    if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
  });
  Paso("the panel after the window", [] {
    Reactivar();
    Foto(QStringLiteral("vistas-tras-salir"));
    Luego(300);
  });
  // The outlined lesson copied (the red field describes it), then a run to
  // its end in the window, left with Salir: the red field names the lesson
  // outlined, or nothing when the run left that hour free.
  Paso("the outlined lesson copied", [] {
    Reactivar();
    if (QToolButton* b = MainForm->Boton("SpeedButtonCopiar"); b && b->isEnabled())
      QTest::mouseClick(b, Qt::LeftButton);
    Foto(QStringLiteral("vistas-copiada"));
    Luego(800);
  });
  PasoMenu("the generation window for a run", "MPonerTodas");
  Paso("a run", [] {
    Luego(800);
    if (FormGenerar) FormGenerar->BGenerar->click();
  });
  Paso("the run ends, Salir", [] {
    if (FormGenerar && !FormGenerar->BSalir->isVisible()) {
      --siguiente;
      Luego(500);
      return;
    }
    Luego(1500);
    if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
  });
  Paso("the outlined lesson after the run", [] {
    Reactivar();
    Foto(QStringLiteral("vistas-tras-correr"));
    Luego(300);
  });
  // The teachers tab, Sincro off: on another teacher's row the status bar
  // names none; on the row of the teacher shown below, him.
  Paso("another teacher's row", [] {
    TMarcoDatos* m = Datos();
    if (!m || !MainForm->CBSincro) return Luego(800);
    Reactivar();
    if (MainForm->CBSincro->isChecked()) QTest::mouseClick(MainForm->CBSincro, Qt::LeftButton);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Profes)).center());
    QApplication::processEvents();
    QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbLast), Qt::LeftButton);
    Foto(QStringLiteral("vistas-otro-profesor"));
    Luego(800);
  });
  Paso("the row of the teacher shown", [] {
    TMarcoDatos* m = Datos();
    TMarcoSoluc* s = Soluc();
    if (!m || !s || s->Vista.EntidadActual < 0 || s->Vista.EntidadActual >= NumProfes) return Luego(800);
    const std::string abrev(plat::TextoCampo(Profes[s->Vista.EntidadActual].Abrev));
    const auto fila = [] {
      std::string a = DataMod->TablaProf.FieldByName("ABREV").AsString();
      while (!a.empty() && a.back() == ' ') a.pop_back();
      return a;
    };
    QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
    for (int i = 0; i <= NumProfes && fila() != abrev; ++i)
      QTest::mouseClick(m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    Foto(QStringLiteral("vistas-profesor-mostrado"));
    Luego(800);
  });
  Paso("the lines walked down", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(800);
    m->MostrarPestana("TabAsig");
    QApplication::processEvents();
    ClicVisible(m->DBGridAsig, 2, "NHORAS");
    TeclaVistas(Qt::Key_Down, 2);
    TeclaVistas(Qt::Key_PageDown, 2);
    // The next step waits for this picture: a busy machine must not run it
    // while the picture is taken.
    Foto(QStringLiteral("vistas-lineas"));
    Luego(800);
  });
  Paso("Down in the subject names", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->MostrarPestana("TabNomAsg");
    QApplication::processEvents();
    ClicVisible(m->DBGridNomAsg, 0, "ABREV");
    TeclaVistas(Qt::Key_Down, 4);
    Foto(QStringLiteral("vistas-nombres"));
  });
  PasosVistasTrasGenerarDesdeDatos();
  PasosMarcaBajoLeccion(true);
  PasosMarcaBajoLeccion(false);
  Paso("general parameters", [] {
    Luego(1500);
    if (QAction* a = MainForm->Item("MParametrosGenerales")) a->trigger();
  });
  Paso("the structure dialog", [] {
    Luego(1500);
    if (FormParaGen && FormParaGen->BEstructHor->isEnabled())
      QTest::mouseClick(FormParaGen->BEstructHor, Qt::LeftButton);
  });
  Paso("the first hour deleted", [] {
    TFormModifEstructHorario* f = FormModifEstructHorario;
    if (!f) return Luego(300);
    f->CBHora->setFocus();
    QTest::keyClick(f->CBHora, Qt::Key_Home);
    Foto(QStringLiteral("vistas-estructura"));
    Luego(1500);
    QTest::mouseClick(f->BEliminarHora, Qt::LeftButton);
  });
  Paso("lessons taken out", [] {
    if (!FormQuitadas) return Luego(300);
    Foto(QStringLiteral("vistas-quitadas"));
    Luego(1500);
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  Paso("the parameters on the new week", [] {
    Foto(QStringLiteral("vistas-parametros-nueva-semana"));
    Luego(1500);
    if (FormParaGen) QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
  });
  Paso("the new week", [] {
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentWidget(m->TabProfe);
      m->FormActivate();
    }
    Foto(QStringLiteral("vistas-nueva-semana"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--combinado": the sample school merged with itself into the same hours,
// then the merged teacher timetable under "Ver solo Solución", and "Sin
// colocar" on show while the first teacher is deleted in Profesores.

void GuionCombinado() {
  PasosAsistenteFundir(QStringLiteral("combinado-"), QStringLiteral("/combinado.DAT"));
  Paso("merge: files", [] {
    auto* f = ElegirArchivosFundir();
    if (!f) return;
    Luego(1500);
    ResponderCaja(QStringLiteral("combinado-mismo-archivo"), 800);
    f->BSiguiente->click();
  });
  Paso("merge: the same hours", [] {
    auto* f = dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
    if (!f) return Luego(300);
    f->EdCom2->setFocus();
    f->EdCom2->selectAll();
    QTest::keyClicks(f->EdCom2, QStringLiteral("1"));
    ResponderCaja(
        QStringLiteral("combinado-aviso-solape"), 1200,
        [] { ResponderCaja(QStringLiteral("combinado-resumen"), 2500, [] { Luego(1500); }); },
        QMessageBox::Yes);
    f->BSiguiente->click();
  });
  Paso("merged timetable alone", [] {
    auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    if (m) {
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {},
                        barra->tabRect(m->PageControl->indexOf(m->TabProfe)).center());
    }
    if (QToolButton* b = MainForm->Boton("SBLayout3")) QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    Foto(QStringLiteral("combinado-solo-solucion"));
    Luego(300);
  });
  Paso("unplaced on show", [] {
    if (QToolButton* b = MainForm->Boton("SBLayout1")) QTest::mouseClick(b, Qt::LeftButton);
    if (auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0])) {
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {},
                        barra->tabRect(m->PageControl->indexOf(m->TabSinColocar)).center());
    }
    TMarcoDatos* d = Datos();
    if (!d) return Luego(300);
    QTabBar* barra = d->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Profes)).center());
    QApplication::processEvents();
    Foto(QStringLiteral("combinado-sin-colocar-antes"));
    Luego(800);
  });
  Paso("teacher deleted", [] {
    TMarcoDatos* d = Datos();
    if (!d) return Luego(300);
    // The questions answered by default, the lessons taken out closed.
    auto* t = new QTimer(qApp);
    t->setInterval(300);
    QObject::connect(t, &QTimer::timeout, qApp, [t] {
      static bool ocupado = false;
      if (ocupado) return;
      ocupado = true;
      if (FormQuitadas && FormQuitadas->isVisible()) {
        t->stop();
        t->deleteLater();
        Foto(QStringLiteral("combinado-quitadas"));
        FormQuitadas->BCancelar->click();
      } else if (auto* c = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Foto(QStringLiteral("combinado-pregunta"));
        if (QAbstractButton* b = c->defaultButton())
          b->click();
        else
          c->accept();
      }
      ocupado = false;
    });
    t->start();
    d->wwDBNavigator1->Boton(plat::TBotonNavegador::nbDelete)->click();
    Luego(1500);
  });
  Paso("unplaced after", [] {
    Foto(QStringLiteral("combinado-sin-colocar-despues"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--correo-cuenta": the e-mail window and its account twice, against a
// mail server on this machine that answers each message 2 s after taking
// it: a whole send to two teachers, then a send to three more cancelled
// while the server holds the first message and has not answered; then the
// window opened again.

void PasosCorreoCuenta(const char* nombre, int primero, bool cancelar) {
  Paso("e-mail window", [primero, cancelar] {
    // The addresses in the teachers' table, which the window reads when it
    // opens, and again when it is opened again.
    TTable t;
    t.DatabaseName = DirPrograma.string();
    t.TableName = "prof.dbf";
    t.Open();
    int fila = 0;
    for (t.First(); !t.Eof(); t.Next(), ++fila) {
      if (fila < primero || fila >= primero + (cancelar ? 3 : 2)) continue;
      t.Edit();
      t.FieldByName("EMAIL").SetAsString("profe" + std::to_string(fila) + "@instituto.es");
      t.Post();
    }
    t.Close();
    if (!servidorCorreo) {
      const QString buzon = carpeta + QStringLiteral("/.correo-cuenta");
      servidorCorreo = std::make_unique<servidores::TServidor>("smtp", buzon.toStdString(), "centro", "secreto",
                                                              std::vector<std::string>{"--lento", "2"});
    }
    Luego(1500);
    if (QAction* a = MainForm->Item("MEnviarEmail"); a && a->isEnabled()) a->trigger();
  });
  Paso("e-mail account and teachers", [nombre, primero, cancelar] {
    auto* f = FormEnviarEmail;
    if (!f || !servidorCorreo->Listo()) return Luego(300);
    f->PageControl->setCurrentWidget(f->TSConfigEmail);
    f->EdDireccionEmailCentro->setText(QStringLiteral("jefatura@instituto.es"));
    f->EdSMTPEmailCentro->setText(QStringLiteral("127.0.0.1"));
    f->EdPuertoSMTPEmailCentro->setText(QString::number(servidorCorreo->Puerto()));
    f->EdUsuarioEmailCentro->setText(QStringLiteral("centro"));
    f->EdPasswordEmailCentro->setText(QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BDesmarcaTodos->click();
    const int n = cancelar ? 3 : 2;
    for (int fila = primero; fila < primero + n && static_cast<std::size_t>(fila) < f->Profes.size(); ++fila)
      f->wwDBGridProfesClick(fila, 1);
    f->EdTituloEmailProfes->setText(QStringLiteral("Horario — curso 2026"));
    f->MemoTextoEmailProfes->setPlainText(QStringLiteral("Le enviamos su horario del curso.\nUn saludo."));
    Foto(QString::fromUtf8(nombre) + QStringLiteral("-antes"));
    Luego(cancelar ? 300 : 1500);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  if (cancelar)
    Paso("e-mail cancelled while the server answers", [] {
      auto* f = FormEnviarEmail;
      if (!f || !f->Ocupado()) return Luego(300);
      // The first message of this send is whole with the server.
      static int esperas = 0;
      const QString buzon = carpeta + QStringLiteral("/.correo-cuenta");
      if (!QFileInfo::exists(buzon + QStringLiteral("/003.recibido")) && ++esperas < 200) {
        --siguiente;
        return Luego(100);
      }
      Foto(QStringLiteral("correo-cuenta-esperando-respuesta"));
      QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
      Luego(300);
    });
  // The account box is photographed and answered as every box; then the
  // window as it is left.
  Paso("e-mail after", [nombre] {
    auto* f = FormEnviarEmail;
    if (f && f->Ocupado()) {
      --siguiente;
      return Luego(300);
    }
    Foto(QString::fromUtf8(nombre) + QStringLiteral("-despues"));
    Luego(600);
    if (f) CerrarModal();
  });
}

void GuionCorreoCuenta() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("correo-cuenta-"), false);
  PasosCorreoCuenta("correo-cuenta-envio", 0, false);
  PasosCorreoCuenta("correo-cuenta-cancelado", 2, true);
  // The window opened again: the teachers sent, and the one whose message
  // may have gone, are left unmarked, and it says so above the grid. Then
  // Marcar todos and Enviar: they are named before a second copy, and the
  // question's default sends the others only.
  PasoMenu("e-mail opened again", "MEnviarEmail", 1500);
  PasoFoto("e-mail opened again shown", QStringLiteral("correo-cuenta-reabierto"), 800, [] {
    auto* f = FormEnviarEmail;
    if (!f) return;
    QTest::mouseClick(f->BMarcaTodos, Qt::LeftButton);
    Foto(QStringLiteral("correo-cuenta-todos-marcados"));
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  Paso("e-mail after the second copy's question", [] {
    if (FormEnviarEmail) {
      --siguiente;
      return Luego(300);
    }
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--nube": the cloud dialogs against a store on this machine (the tests'
// FTP server and web service): a stored name typed and Enter pressed (the
// question to replace it, No its default), "Borrar archivo" asked with No
// as default, a timetable opened from the store, edited and saved there,
// and the same name opened again: the saved copy kept under another name;
// then a damaged copy of that name put in the store and refused (the
// dialog kept), and an upload to a store that takes it slowly, cancelled.

void GuionNube() {
  static std::unique_ptr<servidores::TServidor> ftp, web;
  static const QString almacen = carpeta + QStringLiteral("/.nube-ftp");
  static const QString reserva = carpeta + QStringLiteral("/.nube-reserva.zip");
  const auto abrirMenu = [](const char* item) {
    if (QAction* a = MainForm->Item(item); a && a->isEnabled()) a->trigger();
  };
  const auto listo = [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); };
  const auto fila = [](const char* nombre) {
    for (int f = 0; f < FormNube->SG->rowCount(); ++f)
      if (QTableWidgetItem* i = FormNube->SG->item(f, 1); i && i->text() == QLatin1String(nombre)) {
        QTest::mouseClick(FormNube->SG->viewport(), Qt::LeftButton, {},
                          FormNube->SG->visualItemRect(i).center());
        return;
      }
  };
  PasosAbrirEscuela();
  Paso("cloud store", [] {
    const QString w = carpeta + QStringLiteral("/.nube-web");
    ftp = std::make_unique<servidores::TServidor>("ftp", almacen.toStdString(), "ftp_user01", "clave_ftp_0001");
    web = std::make_unique<servidores::TServidor>("http", w.toStdString(), "servicio_user1", "servicio_clave",
                                                  std::vector<std::string>{"--ftp", almacen.toStdString()});
    if (!ftp->Listo() || !web->Listo()) {
      std::fprintf(stderr, "capturas: the cloud's servers did not start\n");
      return QCoreApplication::exit(1);
    }
    QFile r(QString::fromStdString((DirPrograma / "registro.ini").string()));
    if (r.open(QIODevice::WriteOnly))
      r.write(("[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\n[Web]\nUrl=" + web->Url("http") +
               "\nUsuario=servicio_user1\nClave=servicio_clave\n[FtpNube]\nUrl=" + ftp->Url("ftp") +
               "\nUsuario=ftp_user01\nClave=clave_ftp_0001\n")
                  .c_str());
    r.close();
    // Two stored timetables, the school under two names.
    for (const char* n : {"horario_2025", "horario_final"}) SalvarEnNube(DirPrograma, DestinoNube(DirPrograma), n);
    QFile::copy(almacen + QStringLiteral("/horario_final.zip"), reserva);
    DatosModificados = 0;
    Luego(1500);
  });
  Paso("save to the cloud", [abrirMenu] {
    Luego(1500);
    abrirMenu("MSalvarhorarioenlanube");
  });
  Paso("a stored name, Enter", [listo] {
    if (!listo()) return OtraVez(300);
    Foto(QStringLiteral("nube-salvar"));
    FormNube->EdNombre->setFocus();
    FormNube->EdNombre->selectAll();
    QTest::keyClicks(FormNube->EdNombre, QStringLiteral("horario_2025"));
    ResponderCaja(QStringLiteral("nube-reemplazar"), 800, [] { Luego(1200); });
    QTest::keyClick(FormNube->EdNombre, Qt::Key_Return);
  });
  Paso("Borrar archivo", [] {
    if (!FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-salvar-sigue"));
    ResponderCaja(QStringLiteral("nube-borrar"), 800, [] { Luego(1200); });
    QTest::mouseClick(FormNube->BBorrar, Qt::LeftButton);
  });
  Paso("nothing deleted", [] {
    if (!FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-nada-borrado"));
    Luego(1200);
    FormNube->reject();
  });
  Paso("open from the cloud", [abrirMenu] {
    Luego(1500);
    abrirMenu("MAbrirhorariodesdelanube");
  });
  Paso("open a stored timetable", [listo, fila] {
    if (!listo()) return OtraVez(300);
    fila("horario_final");
    Foto(QStringLiteral("nube-abrir"));
    ResponderCaja(QStringLiteral("nube-abrir-pregunta"), 800, [] { Luego(3000); });
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
  });
  Paso("opened, edited and back in the store", [abrirMenu] {
    if (FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-abierto"));
    std::snprintf(NotasSolucion, 200, "%s", "cambiado tras abrirlo de la nube");
    DatosModificados = 1;
    QFile::copy(reserva, almacen + QStringLiteral("/horario_final.zip"));
    ResponderCaja(QStringLiteral("nube-salvar-cambios"), 800, [] { Luego(1500); });
    abrirMenu("MAbrirhorariodesdelanube");
  });
  Paso("the same name again", [listo, fila] {
    if (!listo()) return OtraVez(300);
    fila("horario_final");
    Foto(QStringLiteral("nube-abrir-otra-vez"));
    ResponderCaja(QStringLiteral("nube-abrir-pregunta-2"), 800, [] {
      ResponderCaja(QStringLiteral("nube-copia-conservada"), 1500, [] { Luego(3000); });
    });
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
  });
  Paso("a damaged copy in the store", [abrirMenu] {
    if (FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-final"));
    // The store's copy of the name replaced by one whose timetable is cut
    // short: opening it is refused and the folder keeps what it held.
    const std::string nube = (DirPrograma / "nube").string(), piezas = carpeta.toStdString() + "/.nube-danado";
    QDir().mkpath(QString::fromStdString(piezas));
    QFile dat(QString::fromStdString(nube + "/horario_final.dat"));
    QFile corto(QString::fromStdString(piezas + "/horario_final.dat"));
    if (dat.open(QIODevice::ReadOnly) && corto.open(QIODevice::WriteOnly)) corto.write(dat.read(dat.size() / 2));
    corto.close();
    QFile::copy(QString::fromStdString(nube + "/horario_final.cfg"), QString::fromStdString(piezas + "/horario_final.cfg"));
    plat::zip::CrearZip((almacen + QStringLiteral("/horario_final.zip")).toStdString(),
                        {{piezas + "/horario_final.dat", "horario_final.dat"},
                         {piezas + "/horario_final.cfg", "horario_final.cfg"}});
    DatosModificados = 0;
    Luego(1500);
    abrirMenu("MAbrirhorariodesdelanube");
  });
  Paso("open the damaged copy", [listo, fila] {
    if (!listo()) return OtraVez(300);
    fila("horario_final");
    ResponderCaja(QStringLiteral("nube-danada-pregunta"), 800, [] {
      ResponderCaja(QStringLiteral("nube-danada-rechazada"), 1500, [] { Luego(1500); });
    });
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
  });
  Paso("refused, the dialog kept", [] {
    if (!FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-danada-sigue"));
    FormNube->reject();
    // The FTP server now takes 2,000 bytes a second: an upload to cancel.
    ftp = std::make_unique<servidores::TServidor>("ftp", almacen.toStdString(), "ftp_user01", "clave_ftp_0001",
                                                  std::vector<std::string>{"--lento", "2000"});
    QFile r(QString::fromStdString((DirPrograma / "registro.ini").string()));
    if (r.open(QIODevice::WriteOnly))
      r.write(("[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\n[Web]\nUrl=" + web->Url("http") +
               "\nUsuario=servicio_user1\nClave=servicio_clave\n[FtpNube]\nUrl=" + ftp->Url("ftp") +
               "\nUsuario=ftp_user01\nClave=clave_ftp_0001\n")
                  .c_str());
    r.close();
    Luego(1500);
  });
  Paso("save to a slow store", [abrirMenu] {
    Luego(1500);
    abrirMenu("MSalvarhorarioenlanube");
  });
  Paso("the upload under way", [listo] {
    if (!listo()) return OtraVez(300);
    FormNube->EdNombre->setFocus();
    FormNube->EdNombre->selectAll();
    QTest::keyClicks(FormNube->EdNombre, QStringLiteral("horario_lento"));
    QTimer::singleShot(1500, qApp, [] {
      Foto(QStringLiteral("nube-subiendo"));
      ResponderCaja(QStringLiteral("nube-subida-cancelada"), 800, [] { Luego(1500); });
      if (FormNube) QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    });
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
  });
  Paso("end", [] {
    if (FormNube) return OtraVez(300);
    Foto(QStringLiteral("nube-fin"));
    QCoreApplication::exit(0);
  });
}

// "--matriz": the sample school generated; in the Pr/Gr/As matrix the first
// line it can delete is deleted, then a later placed line is dragged to the
// row of a teacher free at all its lessons; the timetable is clicked and
// shows that teacher with the line's lessons on their hours, and the
// teacher it left.
void GuionMatriz() {
  struct Estado {
    int fj = 0, cj = 0, f = 0, c = 0, f2 = 0;
    int32_t antes = NINGUNO, despues = NINGUNO;  // the line's teacher, before and after
  };
  static Estado e;
  static const auto tabla = [] { return Datos() ? Datos()->OvcTablePGA : nullptr; };
  static const auto punto = [](int fila, int columna) {
    plat::TTablaCeldas* t = tabla();
    t->SetLeftCol(std::max(1, columna));
    t->SetTopRow(std::max(1, fila));
    const plat::TRect r = t->CellRect(columna, fila);
    return QPoint((r.Left + r.Right) / 2 - 4, (r.Top + r.Bottom) / 2);
  };
  static const auto clic = [](int fila, int columna) {
    QTest::mouseClick(tabla()->viewport(), Qt::LeftButton, {}, punto(fila, columna));
    QApplication::processEvents();
  };
  // A teacher's timetable in the solution frame, its tab clicked.
  static const auto horario = [](int32_t prof, const QString& foto) {
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    Reactivar();
    QTabBar* barra = s->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(s->PageControl->indexOf(s->TabProfe)).center());
    QApplication::processEvents();
    const std::vector<int32_t>& filas = s->Filas[0];
    for (std::size_t i = 0; i < filas.size(); ++i)
      if (filas[i] == prof) s->IrAFila(1, static_cast<int>(i));
    QApplication::processEvents();
    Foto(foto);
  };
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("matriz-"), false);
  Paso("the matrix", [] {
    Luego(1200);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ReorganizacionAutomatica = 1;
    UsarPrGrAs = 1;
    m->PageControl->setTabVisible(static_cast<int>(TPestana::PGA), true);
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::PGA)).center());
    QApplication::processEvents();
    plat::TTablaCeldas* t = tabla();
    // A placed line alone in its cell, with no connection.
    const auto movible = [m](int x, int y) {
      const int32_t k = m->AsigDeCelda(x, y);
      if (k == NINGUNO || m->CuadroPGA.LineasDeCelda(x, y) != 1) return false;
      const TLineaAsig& l = LineasAsig[k];
      if (l.NCon != NINGUNO || l.NConFlex != NINGUNO || l.Prof[0] == '*') return false;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea == k && Sesiones[s].Posicion >= 0) return true;
      return false;
    };
    int32_t j = NINGUNO;
    for (int x = 1; x < t->Filas(); ++x)
      for (int y = 1; y < t->Columnas(); ++y)
        if (movible(x, y) && m->AsigDeCelda(x, y) < j) {
          j = m->AsigDeCelda(x, y);
          e.fj = x;
          e.cj = y;
        }
    for (int x = 1; x < t->Filas() && !e.f && j != NINGUNO; ++x)
      for (int y = 1; y < t->Columnas() && !e.f; ++y) {
        if (x == e.fj || !movible(x, y) || m->AsigDeCelda(x, y) <= j) continue;
        const int32_t p = ProfesorLibre(m->AsigDeCelda(x, y));
        for (int z = 1; z < t->Filas() && p != NINGUNO && !e.f; ++z)
          if (m->CuadroPGA.EntidadFila(z) == p && m->CuadroPGA.LineasDeCelda(z, y) == 0) {
            e.antes = LineasAsig[m->AsigDeCelda(x, y)].IdProf;
            e.despues = p;
            e.f = x;
            e.c = y;
            e.f2 = z;
          }
      }
    if (!e.f) std::fprintf(stderr, "capturas: no line of the matrix to move\n");
  });
  Paso("the teacher the line leaves, before", [] {
    Luego(1500);
    if (e.f) horario(e.antes, QStringLiteral("matriz-horario-origen-antes"));
  });
  Paso("the teacher it goes to, before", [] {
    Luego(1500);
    if (e.f) horario(e.despues, QStringLiteral("matriz-horario-destino-antes"));
  });
  Paso("the first line deleted", [] {
    Luego(2000);
    TMarcoDatos* m = Datos();
    if (!m || !e.f) return;
    QTabBar* barra = m->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::PGA)).center());
    QApplication::processEvents();
    clic(e.fj, e.cj);
    Foto(QStringLiteral("matriz-antes-de-borrar"));
    if (QAction* a = MainForm->Item("MBorrar"); a && a->isEnabled()) a->trigger();
    QApplication::processEvents();
    Foto(QStringLiteral("matriz-borrada"));
  });
  Paso("the later line dragged", [] {
    Luego(2000);
    if (!e.f) return;
    clic(e.f, e.c);
    Foto(QStringLiteral("matriz-antes-de-arrastrar"));
    QWidget* v = tabla()->viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, punto(e.f, e.c));
    QTest::mouseMove(v, punto(e.f2, e.c));
    QTest::mouseRelease(v, Qt::LeftButton, {}, punto(e.f2, e.c));
    QApplication::processEvents();
    Foto(QStringLiteral("matriz-arrastrada"));
  });
  Paso("the timetable clicked: the teacher it went to", [] {
    Luego(2000);
    if (!e.f) return;
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    s->PageControl->setCurrentWidget(s->TabProfe);
    QWidget* rejilla = s->DrawGridProf->viewport();
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(rejilla->width() / 2, rejilla->height() / 2));
    QApplication::processEvents();
    horario(e.despues, QStringLiteral("matriz-horario-destino"));
  });
  Paso("the teacher it left", [] {
    Luego(1500);
    if (e.f) horario(e.antes, QStringLiteral("matriz-horario-origen"));
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--vista-lineas": a group's lines, one more hour typed into a line of
// the group, then Salvar horario: the grid keeps showing that group's lines
// with the user on the same line and the preferences beside it.
void GuionVistaLineas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("vista-lineas-"), false);
  Paso("a group's line given one more hour", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->MostrarPestana("TabGrupos");
    QApplication::processEvents();
    if (QToolButton* b = m->wwDBNavigator2->Boton(plat::TBotonNavegador::nbNext))
      QTest::mouseClick(b, Qt::LeftButton);
    plat::TDBGrid* g = m->DBGridAsigGrup;
    const int horas = std::atoi(g->Modelo()->Texto(1, "NHORAS").c_str()) + 1;
    ClicVisible(g, 1, "NHORAS");
    Teclas(QString::number(horas) + QStringLiteral("\t"));
    ClicVisible(g, 1, "SESI");
    Teclas(QString(horas, QLatin1Char('1')) + QStringLiteral("\t"));
    ClicVisible(g, 1, "NHORAS");
    Foto(QStringLiteral("vista-lineas-grupo-tecleado"));
  });
  PasoMenu("Salvar horario", "MSalvarDatos", 800);
  Paso("the group's lines after Salvar", [] {
    Luego(800);
    CerrarModal();
    Foto(QStringLiteral("vista-lineas-grupo-tras-salvar"));
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--salvar": saving on the sample school as a user meets it. An unknown
// classroom typed into a line, then Salvar horario: the data are saved as
// typed and the message says so. The school's folder then takes no new
// file: Salvar horario names the folder. Last, the file written meanwhile
// by another program: Salvar horario asks first, and its default, No,
// opens Salvar como, left with Cancelar.
void GuionSalvar() {
  // The school in a folder of its own: the program folder beside it keeps
  // working while the school's folder fails.
  const QFileInfo original(escuela);
  const QString dir = original.absolutePath() + QStringLiteral("/salvar");
  QDir().mkpath(dir);
  QFile::copy(escuela, dir + QStringLiteral("/") + original.fileName());
  escuela = dir + QStringLiteral("/") + original.fileName();
  PasosAbrirEscuela();
  Paso("an unknown classroom typed into a line", [] {
    // The picture before the next step is asked for: Salvar must not come
    // while the typing is still being shown.
    if (TMarcoDatos* m = Datos()) {
      m->MostrarPestana("TabAsig");
      QApplication::processEvents();
      ClicVisible(m->DBGridAsig, 0, "AULA0");
      Teclas(QStringLiteral("ZZZ"));
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Down);
      Foto(QStringLiteral("salvar-aula-desconocida"));
    }
    Luego(800);
  });
  PasoMenu("Salvar horario with the error", "MSalvarDatos", 1500);
  Paso("Salvar horario, the folder taking no new file", [] {
    plat::SimularDiscoFallido(QFileInfo(escuela).absolutePath().toStdString(), EACCES);
    Luego(1500);
    if (QAction* a = MainForm->Item("MSalvarDatos"); a && a->isEnabled()) a->trigger();
    plat::SimularDiscoFallido({}, 0);
  });
  Paso("Salvar horario, the file written by another program", [] {
    QFile f(escuela);
    if (f.open(QIODevice::Append)) f.write("otro programa");
    f.close();
    Luego(1500);
    if (QAction* a = MainForm->Item("MSalvarDatos"); a && a->isEnabled()) a->trigger();
  });
  PasoFoto("Salvar como, left", QStringLiteral("salvar-como-tras-cambio"), 800, CerrarModal);
  PasoFoto("back", QStringLiteral("salvar-fin"), 300);
  Paso("end", [] { QCoreApplication::exit(0); });
}

// The walks besides the sample's main road, chosen by the third argument.
// A new walk: its Guion function above, and its row here.
struct TModo {
  const char* opcion;
  void (*guion)();
  const char* ayuda;
};
// "--rejillas": the data grids' numbers and scrolling. A teacher's lines in
// Profesores: the next teacher, the timetable clicked and the lines again,
// Down past the last line (the new row's number), a cell typed; Down in
// Nombres de asig from Abrev, from a typed Nombre and from the last column;
// Ctrl+End in the subject lines, then their first line with every column.

void TeclaRejillas(Qt::Key k, int veces = 1, Qt::KeyboardModifiers m = Qt::NoModifier) {
  for (int i = 0; i < veces; ++i) {
    Reactivar();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k, m);
    QApplication::processEvents();
  }
}

void GuionRejillas() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("rejillas-"), false);
  Paso("a teacher's lines", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->MostrarPestana("TabProfes");
    QApplication::processEvents();
    if (QToolButton* b = m->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext))
      QTest::mouseClick(b, Qt::LeftButton);
    ClicVisible(m->DBGridAsigProf, 0, "NHORAS");
    Foto(QStringLiteral("rejillas-profesor"));
  });
  Paso("the timetable clicked", [] {
    Luego(800);
    TMarcoSoluc* s = Soluc();
    if (!s) return;
    const plat::TRect c = s->DrawGridProf->CellRect(1, 1);
    QTest::mouseClick(s->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
    Foto(QStringLiteral("rejillas-profesor-tras-horario"));
  });
  Paso("back by another of the teacher's lines", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsigProf, 1, "NHORAS");
    Foto(QStringLiteral("rejillas-profesor-vuelta"));
  });
  Paso("Down past the teacher's last line", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    plat::TDBGrid* g = m->DBGridAsigProf;
    ClicVisible(g, g->Modelo()->rowCount() - 1, "NHORAS");
    TeclaRejillas(Qt::Key_Down);
    Foto(QStringLiteral("rejillas-profesor-fila-nueva"));
  });
  Paso("a cell typed", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsigProf, 1, "NALUM");
    Teclas(QStringLiteral("21\t"));
    Foto(QStringLiteral("rejillas-profesor-tecleado"));
  });
  Paso("Down in the subject names", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->MostrarPestana("TabNomAsg");
    QApplication::processEvents();
    ClicVisible(m->DBGridNomAsg, 0, "ABREV");
    TeclaRejillas(Qt::Key_Down, 6);
    Foto(QStringLiteral("rejillas-nombres-abrev"));
  });
  Paso("Down from a typed name", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridNomAsg, 2, "NOMBRE");
    TeclaRejillas(Qt::Key_End);
    Teclas(QStringLiteral("s"));
    TeclaRejillas(Qt::Key_Down, 3);
    Foto(QStringLiteral("rejillas-nombres-nombre"));
  });
  Paso("Down in the last column", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridNomAsg, 1, "DECURSO");
    TeclaRejillas(Qt::Key_Down, 4);
    Foto(QStringLiteral("rejillas-nombres-ultima"));
  });
  Paso("Ctrl+End in the subject lines", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    m->MostrarPestana("TabAsig");
    QApplication::processEvents();
    ClicVisible(m->DBGridAsig, 0, "ASIG");
    TeclaRejillas(Qt::Key_End, 1, Qt::ControlModifier);
    Foto(QStringLiteral("rejillas-lineas-ctrl-fin"));
  });
  Paso("the subject lines from the first", [] {
    Luego(800);
    TMarcoDatos* m = Datos();
    if (!m) return;
    ClicVisible(m->DBGridAsig, 0, "SESICON");
    Foto(QStringLiteral("rejillas-lineas-columnas"));
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--carpeta": a program folder used before, found at start with parts
// missing and a damaged Morbelan.ini (the one message of what was put
// back); then its disk fills up: the sample school opened (the one notice
// of the working tables kept in memory), the teachers tab full, the
// timetable generated and saved to its own file; last, a second copy
// started on the same folder is told who holds it.
void GuionCarpeta() {
  // Before the start: the folder of an earlier run, damaged since.
  const std::filesystem::path dir = plat::DirProgramaPorDefecto();
  if (plat::PrepararDirPrograma(dir)) {
    TRepuestos hechos;
    CompletarCarpetaPrograma(dir, hechos);
    plat::EscribirArchivo(dir / "Morbelan.ini", "[Path]\nPath=/home\n\x01\x02 ruido\n");
    std::error_code ec;
    std::filesystem::remove(dir / "ingles.IDI", ec);
    std::filesystem::remove(plat::BuscarArchivo(dir, "DBRefer/prof.dbf"), ec);
    std::filesystem::remove_all(plat::BuscarArchivo(dir, "plantillas/general"), ec);
  }
  PasoFoto("what was put back", QStringLiteral("carpeta-repuesta"), 800, CerrarModal);
  Paso("the disk fills up", [] {
    plat::SimularDiscoFallido(DirPrograma, ENOSPC);
    Luego(300);
  });
  PasosAbrirEscuela();
  PasoFoto("the working tables in memory", QStringLiteral("carpeta-aviso"), 800, CerrarModal);
  Paso("the teachers tab", [] {
    // The next step is asked for once the picture is taken: the click and
    // the picture may take longer than its wait on a loaded machine.
    if (TMarcoDatos* m = Datos()) {
      Reactivar();
      QTabBar* barra = m->PageControl->tabBar();
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Profes)).center());
      QApplication::processEvents();
      Foto(QStringLiteral("carpeta-profesores"));
    }
    Luego(800);
  });
  PasosGenerar(QStringLiteral("carpeta-"), true);
  PasoMenu("save", "MSalvarDatos", 1500);
  PasoFoto("saved", QStringLiteral("carpeta-salvado"), 800, CerrarModal);
  // A second copy starting on the same folder: the lock's message, which
  // names this copy (the next step photographs and answers it).
  Paso("a second copy starts", [] {
    Luego(800);
    TArranque segunda;
    PrepararArranque(DirPrograma, segunda);
  });
  Paso("end", [] {
    plat::SimularDiscoFallido({}, 0);
    QCoreApplication::exit(0);
  });
}

// "--teclas": keys that move or find, on the sample school. Ctrl+U on a
// line's teacher, then typed: the find window in front with the text; a
// row of marks typed into a teacher's grid with Enter and Down on its last
// row; a department line typed into the empty planning grid, Down, Esc;
// the subject lines scrolled sideways.
void GuionTeclas() {
  PasosAbrirEscuela();
  Paso("Ctrl+U on a line's teacher, typed", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->MostrarPestana("TabAsig");
    QApplication::processEvents();
    ClicVisible(m->DBGridAsig, 1, "PROF");
    TeclaRejillas(Qt::Key_U, 1, Qt::ControlModifier);
    Teclas(QStringLiteral("CIE"));
    Foto(QStringLiteral("teclas-buscar"));
    Luego(300);
  });
  Paso("Tab in the find window, then Esc", [] {
    TeclaRejillas(Qt::Key_Tab);
    Foto(QStringLiteral("teclas-buscar-tab"));
    Luego(300);
    TeclaRejillas(Qt::Key_Escape);
  });
  Paso("marks typed with Enter and Down", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->MostrarPestana("TabProfes");
    QApplication::processEvents();
    TFormPref* f = VentanaPref();
    if (!f) return Luego(300);
    plat::TRejillaMarcas* r = f->gridPrefProf;
    Reactivar();
    QTest::mouseClick(r, Qt::LeftButton, {}, r->RectCelda(r->Filas() - 1, 0).center());
    QApplication::processEvents();
    Teclas(QStringLiteral("x\np"));
    TeclaRejillas(Qt::Key_Down);
    Teclas(QStringLiteral("z"));
    TeclaRejillas(Qt::Key_Down);
    Foto(QStringLiteral("teclas-marcas"));
    Luego(300);
  });
  Paso("a department line typed into the empty grid", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->MostrarPestana("TabDepart");
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsigDepart;
    Reactivar();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnWidth(0) / 2, 10));
    QApplication::processEvents();
    Teclas(QStringLiteral("MAT\t\t\t3\t"));
    Foto(QStringLiteral("teclas-depart-linea"));
    Luego(300);
  });
  Paso("Down after it", [] {
    TeclaRejillas(Qt::Key_Down);
    Foto(QStringLiteral("teclas-depart-bajar"));
    Luego(300);
  });
  Paso("Esc, Esc", [] {
    TeclaRejillas(Qt::Key_Escape, 2);
    Foto(QStringLiteral("teclas-depart-esc"));
    Luego(300);
  });
  Paso("the subject lines scrolled sideways", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->MostrarPestana("TabAsig");
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridAsig;
    ClicVisible(g, 1, "ASIG");
    QScrollBar* b = g->horizontalScrollBar();
    b->setValue(b->minimum() + 60);
    QApplication::processEvents();
    Foto(QStringLiteral("teclas-lineas-de-lado"));
    Luego(300);
  });
  Paso("the subject names scrolled sideways", [] {
    TMarcoDatos* m = Datos();
    if (!m) return Luego(300);
    m->MostrarPestana("TabNomAsg");
    QApplication::processEvents();
    plat::TDBGrid* g = m->DBGridNomAsg;
    ClicVisible(g, 1, "ABREV");
    QScrollBar* b = g->horizontalScrollBar();
    b->setValue(b->minimum() + 60);
    QApplication::processEvents();
    Foto(QStringLiteral("teclas-nombres-de-lado"));
    Luego(300);
  });
  Paso("end", [] { QCoreApplication::exit(0); });
}

// "--sin-configuracion": timetables whose settings do not fit their week. The
// sample school generated, then written beside itself as a colleague mails
// it: with an hour inserted before its first (five days of seven hours), and
// generated again with half hours, each without its settings file. Each opened through the
// file dialog: the group's timetable from its first hour to its last, and
// its print preview. Then the sample itself, half hours switched on in the
// general parameters: the timetable again.
void PasoAbrirArchivo(const QString& ruta, const QString& foto) {
  PasoMenu("open dialog", "MAbrirDatos", 1500);
  Paso("open the file", [ruta, foto] {
    Luego(2500);
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      const QFileInfo f(ruta);
      d->setDirectory(f.absolutePath());
      if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre->setText(f.fileName());
      Foto(foto);
      static_cast<QDialog*>(d)->accept();
    }
  });
}

void PasosSemanaMostrada(const QString& prefijo) {
  Paso("the group's timetable", [prefijo] {
    if (TMarcoSoluc* m = Soluc()) {
      m->PageControl->setCurrentWidget(m->TabGrupo);
      m->FormActivate();
      m->Rejilla(HORARIO_GRUPO)->setFocus();
    }
    Foto(prefijo + QStringLiteral("grupo"));
    Luego(300);
  });
  Paso("its last hour", [prefijo] {
    if (TMarcoSoluc* m = Soluc()) QTest::keyClick(m->Rejilla(HORARIO_GRUPO), Qt::Key_End, Qt::ControlModifier);
    Foto(prefijo + QStringLiteral("grupo-fin"));
    Luego(1500);
    if (QAction* a = MainForm->Item("MImprimir"); a && a->isEnabled()) a->trigger();
  });
  Paso("only this group", [] {
    Luego(2500);
    if (FormSelecImprimir) {
      FormSelecImprimir->CBHorActual->setChecked(true);
      FormSelecImprimir->BOK->click();
    }
  });
  PasoFoto("the preview", prefijo + QStringLiteral("vista"), 800, CerrarModal);
}

void GuionSinConfiguracion() {
  PasosAbrirEscuela();
  PasosGenerar(QStringLiteral("sincfg-"), false);
  static const QString siete = QFileInfo(escuela).absolutePath() + QStringLiteral("/cinco-por-siete.DAT");
  static const QString medias = QFileInfo(escuela).absolutePath() + QStringLiteral("/medias-horas.DAT");
  Paso("the files a colleague mails", [] {
    Luego(500);
    const std::string resuelto = QFileInfo(escuela).absolutePath().toStdString() + "/resuelto.DAT";
    std::string error;
    if (!EscribirArchivoDatos(resuelto, &error)) std::fprintf(stderr, "capturas: %s\n", error.c_str());
    plat::CopiarArchivoAtomico(RutaConfiguracion(CONFIG_DATOS, {}, escuela.toStdString()),
                               QFileInfo(escuela).absolutePath().toStdString() + "/resuelto.CFG");
    if (CargarArchivoDatos(resuelto)) {
      InsertarHora(0);
      EscribirArchivoDatos(siete.toStdString(), &error);
    }
    // The half-hour school generated as such.
    if (CargarArchivoDatos(escuela.toStdString())) {
      MediasHoras = 1;
      TAnfitrionSinPantalla sin;
      InstalarAnfitrion(&sin);
      GenerarSinVentana("PonerTodas", 1);
      InstalarAnfitrion(nullptr);
      EscribirArchivoDatos(medias.toStdString(), &error);
    }
    // What is in memory now is none of the timetable's: nothing to save.
    DatosModificados = SolucionModificada = 0;
  });
  PasoAbrirArchivo(siete, QStringLiteral("sincfg-abrir-7"));
  PasosSemanaMostrada(QStringLiteral("sincfg-7-"));
  PasoAbrirArchivo(medias, QStringLiteral("sincfg-abrir-medias"));
  PasosSemanaMostrada(QStringLiteral("sincfg-medias-"));
  PasoAbrirArchivo(QFileInfo(escuela).absolutePath() + QStringLiteral("/resuelto.DAT"), QStringLiteral("sincfg-abrir-resuelto"));
  PasoMenu("general parameters", "MParametrosGenerales", 1500);
  PasoFoto("half hours ticked", QStringLiteral("sincfg-parametros"), 1500, [] {
    if (!FormParaGen) return;
    FormParaGen->CBMediasHoras->setFocus();
    QTest::keyClick(FormParaGen->CBMediasHoras, Qt::Key_Space);
    QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
  });
  PasosSemanaMostrada(QStringLiteral("sincfg-crecida-"));
  Paso("end", [] { QCoreApplication::exit(0); });
}

const TModo modos[] = {
    {"--tecleo", GuionTecleo, "the school typed in from nothing instead of the sample's walk"},
    {"--idioma", GuionIdioma, "the walk in another language and back"},
    {"--desplazadas", GuionDesplazadas, "a lesson dragged onto a taken hour, the displaced one placed again"},
    {"--semana", GuionSemana, "a change of the week that takes lessons out"},
    {"--combinar", GuionCombinar, "a merge into the same hours, warned and summed up"},
    {"--rutas", GuionRutas, "the merge wizard with a file deep in long folder names"},
    {"--valores", GuionValores, "values refused where they are typed, every match replaced, every data tab reached"},
    {"--intercambio", GuionIntercambio, "the exchange windows off their main road"},
    {"--correo", GuionCorreo, "the e-mail window sending, cancelled; the teacher export waiting, cancelled"},
    {"--activar", GuionActivar, "the timetable activated from the data frame, Ctrl+S and Ctrl+R"},
    {"--fila", GuionFila, "the lines grid's row kept through the timetable"},
    {"--ajustes", GuionAjustes, "hand changes in a teacher's timetable, swap and undo"},
    {"--generar", GuionGenerar, "the generation window started, stopped, continued, left"},
    {"--impresion", GuionImpresion, "the print road left: selections of nothing, a PDF refused"},
    {"--celdas", GuionCeldas, "the teachers printed with Modelo 2 and five lines: upright, across, in colour"},
    {"--listas", GuionListas, "a school of two-hour classes, its teachers two to a sheet: the lists of full cells"},
    {"--aldia", GuionAlDia, "an hours change brought to the timetable under a hand move, undone"},
    {"--correo-cuenta", GuionCorreoCuenta, "the e-mail account after a whole send and after a cancel; the window opened again"},
    {"--nube", GuionNube, "the cloud dialogs: Enter, a copy kept, a damaged copy refused, an upload cancelled"},
    {"--vistas", GuionVistas, "the views that follow what they describe; an hour deleted"},
    {"--combinado", GuionCombinado, "a merged timetable's rows; a teacher deleted under Sin colocar"},
    {"--rejillas", GuionRejillas, "the data grids' numbers and scrolling: a teacher's lines, Nombres de asig, Ctrl+End"},
    {"--matriz", GuionMatriz, "a line moved in the Pr/Gr/As matrix of a solved timetable keeps its lessons"},
    {"--vista-lineas", GuionVistaLineas, "a group's lines kept in view through Salvar after an hours change"},
    {"--carpeta", GuionCarpeta, "a folder with parts missing, then a full disk: the school opened, generated and saved; a second copy told"},
    {"--salvar", GuionSalvar, "a save with a data error, in a folder that takes no new file, over a file changed on disk"},
    {"--sin-configuracion", GuionSinConfiguracion, "timetables mailed without their settings, and half hours switched on: every hour shown and printed"},
    {"--teclas", GuionTeclas, "keys that move or find: the find window, marks and a department line typed, grids scrolled sideways"},
};
void (*guion)() = Guion;

void Arrancar() {
  guion();
  // Whatever a step leaves open, the walk ends.
  QTimer::singleShot(900000, qApp, [] {
    std::fprintf(stderr, "capturas: the walk did not end in time\n");
    QCoreApplication::exit(2);
  });
  Luego(2500);
}
Q_COREAPP_STARTUP_FUNCTION(Arrancar)

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4) {
    for (const TModo& m : modos)
      if (std::string_view(argv[3]) == m.opcion) guion = m.guion;
    if (guion != Guion) --argc;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER SCHOOL.DAT [MODE]\nWithout MODE, the sample school's main road; MODE is one of:\n",
                 argv[0]);
    for (const TModo& m : modos) std::fprintf(stderr, "  %-14s %s\n", m.opcion, m.ayuda);
    return 2;
  }
  carpeta = QString::fromLocal8Bit(argv[1]);
  escuela = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(carpeta);
  char* programa[] = {argv[0], nullptr};
  return MorbelanMain(1, programa);
}
