/*
 * Runs a two-step wizard for exchanging data with school-management programs: the user picks a
 * program, then the exchange is done directly or by an external converter process. The same form
 * serves both directions, switched by importar_. BSiguienteClick runs Preparar, if set, and then
 * Paso2, which either finishes without a converter or waits for one in Convertir. That wait keeps
 * handling events, so the buttons can act in the middle of it; they signal through EsperaCancelada
 * and vuelto_, which the code after the wait must check. For imports, the chosen item leaves the
 * form in Tag.
 */
#include "exchange/qt/Asistentes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <system_error>

#include "exchange/ComandoImportar.h"
#include "exchange/Convertidor.h"
#include "exchange/ExportarTablas.h"
#include "exchange/TablasIntercambio.h"
#include "hosting/Marcos.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Ayuda.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Principal.h"

// Set only while the matching menu handler has its wizard open. The wizards live on the handlers'
// stack, so these pointers own nothing and must be cleared before the handler returns.
TFormAsistenteImportarDatos* FormAsistenteImportarDatos = nullptr;
TFormAsistenteExportar* FormAsistenteExportar = nullptr;

using namespace intercambio;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Takes UTF-8 and converts it for Mensaje, which gets Windows-1252. `titulo` is an unchecked index
// into TitulosMensaje.
void Avisar(const std::string& utf8, int titulo, int flags) {
  Mensaje(plat::Utf8AWin1252(utf8), TitulosMensaje[titulo], flags);
}

}  // namespace

// The widgets exist before MostrarPaso runs, since it shows, hides and enables them.
TFormAsistente::TFormAsistente(QWidget* owner, bool importar)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      importar_(importar) {
  setObjectName(importar ? QStringLiteral("FormAsistenteImportarDatos")
                         : QStringLiteral("FormAsistenteExportar"));
  const QString titulo =
      importar ? Q("Asistente para importar datos") : Q("Asistente para exportar ");
  setWindowTitle(titulo.trimmed());

  LTexto11 = new QLabel(
      importar ? Q("Antes de efectuar este proceso, es necesario que exporte desde su programa "
                   "de gestión.")
               : Q("Después de efectuar este proceso, es necesario que importe desde su "
                   "programa de gestión."),
      this);
  LTexto11->setObjectName(QStringLiteral("LTexto11"));
  LTexto11->setWordWrap(true);
  LTexto11->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));

  RadioGroup1 = new QGroupBox(Q("Seleccione su programa de gestión de centros"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  items_ = new QButtonGroup(this);
  auto* rejilla = new QGridLayout(RadioGroup1);
  const auto& lista = importar ? ItemsImportar() : ItemsExportar();
  // Rounds up so that the items fill two columns from top to bottom: 7 items give 4 rows, and item
  // 5 lands in row 1 of column 1.
  const int filas = static_cast<int>((lista.size() + 1) / 2);
  for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
    auto* b = new QRadioButton(Q(lista[static_cast<std::size_t>(i)].etiqueta), RadioGroup1);
    b->setObjectName(QStringLiteral("Item%1").arg(i));
    // The button id is the item's index in the list, which is what ItemElegido returns and Paso2
    // looks up.
    items_->addButton(b, i);
    rejilla->addWidget(b, i % filas, i / filas);
  }
  // Only the import starts with a choice made; the export leaves "Siguiente" disabled until the
  // user picks a program.
  if (importar) items_->button(0)->setChecked(true);

  LEspera = new QLabel(this);
  LEspera->setObjectName(QStringLiteral("LEspera"));
  LEspera->setWordWrap(true);
  LEspera->setAlignment(Qt::AlignCenter);
  LEspera->hide();

  LTitulo = new QLabel(titulo, this);
  LTitulo->setObjectName(QStringLiteral("LTitulo"));
  LTitulo->setAlignment(Qt::AlignCenter);
  LTitulo->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));

  BAnterior = new QPushButton(Q("&Anterior"), this);
  BAnterior->setObjectName(QStringLiteral("BAnterior"));
  BSiguiente = new QPushButton(Q("&Siguiente"), this);
  BSiguiente->setObjectName(QStringLiteral("BSiguiente"));
  BAyuda = new QPushButton(Q("A&yuda"), this);
  BAyuda->setObjectName(QStringLiteral("BAyuda"));
  connect(BAyuda, &QPushButton::clicked, this, [this] {
    if (!plat::AbrirAyudaDe(DirPrograma, this))
      Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
              plat::MB_OK | plat::MB_ICONINFORMATION);
  });
  BCerrar = new QPushButton(importar ? Q("Cerrar") : Q("&Cerrar"), this);
  BCerrar->setObjectName(QStringLiteral("BCerrar"));
  // Keeps Enter from pressing a button that merely happens to be the dialog's automatic default.
  for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) b->setAutoDefault(false);

  auto* botones = new QHBoxLayout;
  botones->addWidget(BAyuda);
  botones->addStretch();
  for (QPushButton* b : {BAnterior, BSiguiente, BCerrar}) botones->addWidget(b);
  // Without a window border the form draws its own frame.
  auto* marco = new QFrame(this);
  marco->setFrameStyle(QFrame::Box | QFrame::Plain);
  marco->setLineWidth(2);
  auto* fuera = new QVBoxLayout(this);
  fuera->setContentsMargins(0, 0, 0, 0);
  fuera->addWidget(marco);
  auto* v = new QVBoxLayout(marco);
  v->addWidget(LTexto11);
  v->addWidget(RadioGroup1, 1);
  v->addWidget(LEspera, 1);
  v->addLayout(botones);
  v->addWidget(LTitulo);

  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BCerrar, &QPushButton::clicked, this, [this] { reject(); });
  // With no item chosen there is nothing "Siguiente" could run.
  connect(items_, &QButtonGroup::idToggled, this,
          [this] { BSiguiente->setEnabled(ItemElegido() >= 0); });

  Paso = 1;
  EsperaCancelada = false;
  MostrarPaso();
  resize(640, 420);
}

// Stops a converter that is still running, so it does not outlive the wizard.
TFormAsistente::~TFormAsistente() { TerminarConvertidor(); }

void TFormAsistente::Cerrar() { done(QDialog::Rejected); }

// Qt also calls this for Escape, so that key stops the converter and cancels the wait just as the
// close button does.
void TFormAsistente::reject() {
  BCerrarClick();
  Cerrar();
}

// Gives -1 when no item is checked, which the callers test as a negative value.
int TFormAsistente::ItemElegido() const { return items_->checkedId(); }

// Brings the widgets in line with Paso, so it must be called after each change of step. LEspera is
// hidden in both steps because Convertir alone shows it.
void TFormAsistente::MostrarPaso() {
  RadioGroup1->setVisible(Paso == 1);
  LTexto11->setVisible(Paso == 1);
  LEspera->hide();
  BAnterior->setVisible(Paso != 1);
  BSiguiente->setVisible(Paso != 2);
  BSiguiente->setEnabled(ItemElegido() >= 0);
  // A result left by an earlier converter must not end the next wait.
  if (Paso == 1) PonerTransformado(DirPrograma, 0);
}

// Preparar runs while the form is still at step 1: if it returns false, the user stays there and
// can try again.
void TFormAsistente::BSiguienteClick() {
  if (Paso >= 2 || ItemElegido() < 0) return;
  if (Preparar && !Preparar()) return;
  Paso = 2;
  MostrarPaso();
  Paso2();
}

// May run inside the wait of Convertir. The flag tells the code still waiting below that it must
// neither report an error nor close the form.
void TFormAsistente::BAnteriorClick() {
  if (Paso <= 1) return;
  TerminarConvertidor();
  vuelto_ = true;
  Paso = 1;
  MostrarPaso();
}

void TFormAsistente::BCerrarClick() {
  // Closing an import turns the answer into -1, except when Tag is 6, which survives the closing.
  if (importar_ && Tag != 6) Tag = -1;
  TerminarConvertidor();
  EsperaCancelada = true;
}

void TFormAsistente::TerminarConvertidor() {
  if (!ProcesoConvertidor) return;
  QProcess* p = ProcesoConvertidor;
  // The member is cleared before the process is killed, so any code that looks at it meanwhile
  // sees no converter and cannot delete it twice.
  ProcesoConvertidor = nullptr;
  if (p->state() != QProcess::NotRunning) {
    p->kill();
    // The wait is capped at two seconds, so the window is not held up longer by a process that is
    // slow to end.
    p->waitForFinished(2000);
  }
  delete p;
}

// Returns 1 once the process has started, and 0 when the program is not found or does not start
// within five seconds. An earlier converter is ended first, as there is one slot for the process.
int TFormAsistente::LanzarConvertidor(const std::string& programa, bool desdeSuCarpeta) {
  TerminarConvertidor();
  const fs::path ruta = BuscarConvertidor(DirPrograma, programa, qEnvironmentVariable("PATH").toStdString());
  if (ruta.empty()) return 0;
  auto* p = new QProcess(this);
  p->setProgram(QString::fromStdString(ruta.string()));
  QStringList args;
  // The verb is seen from the management program's side: to import here, the converter has to
  // export there.
  for (const std::string& a :
       ArgumentosConvertidor(importar_ ? "exportar" : "importar", static_cast<unsigned long long>(winId())))
    args << QString::fromStdString(a);
  p->setArguments(args);
  if (desdeSuCarpeta) p->setWorkingDirectory(QString::fromStdString(ruta.parent_path().string()));
  // The converter finds the program folder, its INI file and the exchange
  // folder through it.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MORBELAN_HOME"), QString::fromStdString(DirPrograma.string()));
  p->setProcessEnvironment(env);
  p->start();
  if (!p->waitForStarted(5000)) {
    delete p;
    return 0;
  }
  // Stored only after a successful start, so a non-null ProcesoConvertidor means a converter that
  // did get going.
  ProcesoConvertidor = p;
  return 1;
}

// Starts the converter and waits until it leaves a result, ends, is cancelled or reaches the time
// limit. True does not always mean success: it is also returned when the user cancels or goes
// back, as neither is an error to report. Callers tell those cases apart by the flags.
bool TFormAsistente::Convertir(const char* programa, bool desdeSuCarpeta) {
  if (!LanzarConvertidor(programa, desdeSuCarpeta)) {
    Avisar(MensajeSinConvertidor(programa, DirPrograma), 0, plat::MB_ICONSTOP);
    return false;
  }
  // An earlier "Anterior" leaves this set, and the new wait would end at once if it were not
  // cleared.
  vuelto_ = false;
  // The wait may be long: the user sees what for, and that Cerrar ends it.
  LEspera->setText(QString::fromStdString(plat::Win1252AUtf8(plat::Formatear(
      Traducir("SEsperandoConvertidor",
               "Esperando a que termine el programa convertidor %s. Pulse Cerrar para detenerlo."),
      {programa}))));
  LEspera->show();
  TEspera e;
  e.leer = [] { return LeerTransformado(DirPrograma); };
  e.vivo = [this] {
    // The null test is needed because the buttons delete the process while the wait is still going
    // on.
    return ProcesoConvertidor && ProcesoConvertidor->state() != QProcess::NotRunning;
  };
  e.cancelada = [this] { return EsperaCancelada || vuelto_; };
  // The message loop runs between reads, so "Cerrar" and "Anterior" answer.
  e.atender = [] {
    // Handles events for about 50 ms; the timer ends this inner loop, not the dialog's own.
    QEventLoop bucle;
    QTimer::singleShot(50, &bucle, &QEventLoop::quit);
    bucle.exec();
  };
  e.limite = LimiteEsperaConvertidor;
  int valor = 0;
  const TFinEspera fin = EsperarConvertidor(e, &valor);
  TerminarConvertidor();
  LEspera->hide();
  // The form already shows step 1 again, so no message about the stopped converter should appear.
  if (vuelto_ && !EsperaCancelada) return true;
  const std::string aviso = MensajeConvertidor(fin, valor, programa);
  if (!aviso.empty()) Avisar(aviso, 0, plat::MB_ICONSTOP);
  // A result counts as good from 1 upwards; a lower value fails even though the converter did
  // answer.
  return fin == TFinEspera::Cancelada || (fin == TFinEspera::Resultado && valor >= 1);
}

// Runs once per passage to step 2. Every path closes the form except a return to step 1, where
// closing would take the wizard away from a user who wants to choose again.
void TFormAsistente::Paso2() {
  const int item = ItemElegido();
  if (importar_) {
    Tag = -1;
    Tag = item;
    // For any item but 0, the MATIB tables left in the exchange folder are removed before the
    // converter starts, so old ones are not mistaken for its output. The error code keeps a failed
    // removal from throwing.
    if (item != 0) {
      std::error_code ec;
      const fs::path k = plat::DirKtemp(DirPrograma);
      for (const char* f : {"MATIB.DBF", "MATIB.MDX"})
        if (const fs::path p = TablaExistente(k, f); !p.empty()) fs::remove(p, ec);
    }
    if (ImportarSinConvertidor(item)) return Cerrar();
    const TItemGestion& it = ItemsImportar()[static_cast<std::size_t>(item)];
    const bool bien = Convertir(it.programa, it.desdePelduria);
    if (vuelto_ && !EsperaCancelada) return;
    // Marks the import as failed for the caller that reads Tag after the form closes.
    if (!bien) Tag = -1;
    return Cerrar();
  }
  if (ExportarSinConvertidor(item)) {
    // The user is told where to take the tables from.
    const std::string exportadas =
        plat::Utf8AWin1252(plat::BuscarArchivo(DirPrograma, "Export").string());
    const std::string intercambio = plat::Utf8AWin1252(plat::DirKtemp(DirPrograma).string());
    Mensaje(Traducir("SProcesoFin", "Proceso terminado") + "\n" +
                plat::Formatear(Traducir("SProcesoFinCarpetas",
                                         "Las tablas de Morbelan están en %s; la solución y los "
                                         "marcos horarios para los programas de gestión, en %s."),
                                {exportadas, intercambio}),
            TitulosMensaje[2], plat::MB_ICONINFORMATION);
    return Cerrar();
  }
  const TItemGestion& it = ItemsExportar()[static_cast<std::size_t>(item)];
  // The result is not needed: Convertir has already shown any failure, and the form closes either
  // way.
  Convertir(it.programa, it.desdePelduria);
  if (vuelto_ && !EsperaCancelada) return;
  Cerrar();
}

// Runs the export wizard modally and returns 1 however it was closed.
int MExportarClick(TVentanaAnfitriona& m, QObject*) {
  TFormAsistenteExportar f(&m);
  FormAsistenteExportar = &f;
  // The tables are written once the user has said where they go: a wizard
  // closed before that leaves the export and exchange folders as they were.
  f.Preparar = [] {
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Exportar2 runs only if Exportar succeeded, so `error` holds the message of the step that
    // failed.
    const bool bien = Exportar(DirPrograma, &error) && Exportar2(DirPrograma, &error);
    QApplication::restoreOverrideCursor();
    if (!bien) Avisar(error, 0, plat::MB_ICONSTOP);
    return bien;
  };
  m.TraducirFormulario(&f);
  if (QScreen* s = m.screen()) f.move(s->availableGeometry().center() - f.rect().center());
  f.exec();
  FormAsistenteExportar = nullptr;
  return 1;
}

int MImportardatosClick(TVentanaAnfitriona& m, QObject*) {
  // The wizard runs inside the callback, which hands its Tag to ImportarHorarios: the chosen item,
  // or -1 when the wizard was closed or the converter failed.
  return ImportarHorarios(m, [&m] {
    TFormAsistenteImportarDatos f(&m);
    FormAsistenteImportarDatos = &f;
    m.TraducirFormulario(&f);
    f.move(m.geometry().center() - f.rect().center());
    f.exec();
    FormAsistenteImportarDatos = nullptr;
    return f.Tag;
  });
}
