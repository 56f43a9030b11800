/*
 * Shows the teachers with a mark each and sends the marked export to the server while the window
 * goes on answering. The constructor lays out the controls and ends in FormCreate, which loads the
 * rows and ties the mark column to marks kept outside the dialog. BExportarClick prepares the data
 * on the window's thread, then has Trabajar run the sending on another. The two threads meet in
 * cancelar_, which reject() sets and the transfers read through a pointer, and in queued calls
 * that bring each step's text back to LEstado.
 */
#include "exchange/qt/exportarVigilarmentoQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>


#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/Dialogos.h"
#include "platform/text/Texto.h"
#include "storage/Principal.h"

TFormExportarVigilarmento* FormExportarVigilarmento = nullptr;

namespace {

QString Q1252(const std::string& s) { return QString::fromStdU16String(plat::Win1252AUtf16(s)); }

// The buffer holds 256 bytes; the one caller passes the text of EdCurso, capped at 20 characters.
std::string A1252(const QString& s) {
  char b[256];
  UnicodeAChar(b, s.toStdU16String());
  return b;
}

}  // namespace

TFormExportarVigilarmento::TFormExportarVigilarmento(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormExportarVigilarmento"));
  setWindowTitle(QStringLiteral("Exportar profesores a Vigilarmento"));
  resize(805, 707);
  auto* fuera = new QVBoxLayout(this);
  fuera->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A plain child widget does not paint its own background unless told to, so the colour set below
  // would not show.
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));  // 15790320
  Panel1->setPalette(pal);
  fuera->addWidget(Panel1);
  auto* v = new QVBoxLayout(Panel1);

  auto* botones = new QHBoxLayout;
  BMarcarTodos = new QPushButton(QStringLiteral("Marcar todos"), Panel1);
  BMarcarTodos->setObjectName(QStringLiteral("BMarcarTodos"));
  BDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar todos"), Panel1);
  BDesmarcarTodos->setObjectName(QStringLiteral("BDesmarcarTodos"));
  botones->addWidget(BMarcarTodos);
  botones->addWidget(BDesmarcarTodos);
  botones->addStretch();
  v->addLayout(botones);

  gridProfes = new QTableWidget(0, 5, Panel1);
  gridProfes->setObjectName(QStringLiteral("gridProfes"));
  gridProfes->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Marca"),
                                         QStringLiteral("Abrev"), QStringLiteral("Nombre"),
                                         QStringLiteral("Departamento")});
  gridProfes->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  gridProfes->verticalHeader()->hide();
  gridProfes->setAlternatingRowColors(true);
  // Cells are not edited in place; a mark changes through its box, which writes the marks array.
  gridProfes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridProfes->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int anchos[] = {50, 50, 90, 360, 220};
  for (int i = 0; i < 5; ++i) gridProfes->setColumnWidth(i, anchos[i]);
  // The stretch factor gives the grid the spare height when the dialog grows.
  v->addWidget(gridProfes, 1);

  auto* curso = new QHBoxLayout;
  LabCurso = new QLabel(QStringLiteral("Curso:"), Panel1);
  LabCurso->setObjectName(QStringLiteral("LabCurso"));
  EdCurso = new QLineEdit(QStringLiteral("2018"), Panel1);
  EdCurso->setObjectName(QStringLiteral("EdCurso"));
  EdCurso->setMaxLength(20);
  QFont negrita = LabCurso->font();
  negrita.setBold(true);
  LabCurso->setFont(negrita);
  EdCurso->setFont(negrita);
  EdCurso->setFixedWidth(120);
  CBBorrarAntiguo = new QCheckBox(QStringLiteral("Borrar contenido antigüo"), Panel1);
  CBBorrarAntiguo->setObjectName(QStringLiteral("CBBorrarAntiguo"));
  curso->addWidget(LabCurso);
  curso->addWidget(EdCurso);
  curso->addSpacing(30);
  curso->addWidget(CBBorrarAntiguo);
  curso->addStretch();
  BExportar = new QPushButton(QStringLiteral("Exportar"), Panel1);
  BExportar->setObjectName(QStringLiteral("BExportar"));
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), Panel1);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  curso->addWidget(BExportar);
  curso->addWidget(BCancelar);
  v->addLayout(curso);
  LEstado = new QLabel(Panel1);
  LEstado->setObjectName(QStringLiteral("LEstado"));
  // Its line is kept while hidden: Exportar and Cancelar stay where they
  // are when it shows.
  QSizePolicy reservado = LEstado->sizePolicy();
  reservado.setRetainSizeWhenHidden(true);
  LEstado->setSizePolicy(reservado);
  LEstado->hide();
  v->addWidget(LEstado);

  connect(BMarcarTodos, &QPushButton::clicked, this, [this] { BMarcarTodosClick(); });
  connect(BDesmarcarTodos, &QPushButton::clicked, this, [this] { BDesmarcarTodosClick(); });
  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Last, because it fills gridProfes and hangs the boxes on it.
  FormCreate();
}

void TFormExportarVigilarmento::FormCreate() {
  std::string error;
  // When the teachers cannot be read the subjects are not tried. After the message the dialog
  // still opens, with the rows that were loaded.
  if (!LeerFilasProfes(DirPrograma, Profes, &error) || !LeerFilasAsigs(DirPrograma, Asigs, &error))
    Mensaje(plat::Utf8AWin1252(error), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  // Each opening starts with everyone marked, whatever was marked the time before.
  MarcarProfesExportar(true);
  gridProfes->setRowCount(static_cast<int>(Profes.size()));
  for (std::size_t i = 0; i < Profes.size(); ++i) {
    // Row, entry of Profes and mark share one index, so sorting the grid or the vector alone would
    // mark the wrong teacher. The first column shows the index plus one: row 0 reads "1". Column 1
    // gets no item here, as the boxes fill it.
    const int f = static_cast<int>(i);
    gridProfes->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
    gridProfes->setItem(f, 2, new QTableWidgetItem(Q1252(Profes[i].abrev)));
    gridProfes->setItem(f, 3, new QTableWidgetItem(Q1252(Profes[i].nombre)));
    gridProfes->setItem(f, 4, new QTableWidgetItem(Q1252(Profes[i].depart)));
  }
  // Made once, so calling FormCreate again does not lay a second set of boxes over the column.
  if (!casillas_)
    casillas_ = new plat::TCasillasRejilla(
        gridProfes, 1, [](int f) { return ProfeMarcadoExportar(static_cast<std::size_t>(f)); },
        [](int f, bool si) {
          // A negative row turns into a huge unsigned number and fails this test too, so nothing
          // is written outside the array.
          if (static_cast<std::size_t>(f) < NumMarcasProfExportar) MarcasProfExportar[f] = si ? 1 : 0;
        });
  Refrescar();
}

void TFormExportarVigilarmento::Refrescar() { casillas_->Refrescar(); }

void TFormExportarVigilarmento::BMarcarTodosClick() {
  MarcarProfesExportar(true);
  Refrescar();
}

void TFormExportarVigilarmento::BDesmarcarTodosClick() {
  MarcarProfesExportar(false);
  Refrescar();
}

// Only column 1 holds marks. The flip is made in the marks array, so the boxes have to be
// refreshed to show it.
void TFormExportarVigilarmento::gridProfesClick(int fila, int columna) {
  if (columna != 1 || fila < 0) return;
  CambiarMarcaExportar(static_cast<std::size_t>(fila));
  Refrescar();
}

// BCancelar is left out of the list: it must stay usable to stop a transfer.
void TFormExportarVigilarmento::Habilitar(bool si) {
  for (QWidget* w : std::initializer_list<QWidget*>{BMarcarTodos, BDesmarcarTodos, gridProfes, EdCurso,
                                                    CBBorrarAntiguo, BExportar})
    w->setEnabled(si);
}

// While a transfer runs, BExportarClick is still waiting inside Trabajar, so this only leaves the
// request and BExportarClick closes the dialog afterwards.
void TFormExportarVigilarmento::reject() {
  if (ocupado_) {
    // The transfer ends at its next turn; the dialog closes then.
    cancelar_ = true;
    LEstado->setText(Q1252(Traducir("SCancelando", "Cancelando...")));
    return;
  }
  QDialog::reject();
}

void TFormExportarVigilarmento::Trabajar(const std::function<void()>& trabajo) {
  // Cleared before each try: a cancel asked of an earlier one that ended in an error would
  // otherwise stop this one at once.
  cancelar_ = false;
  // Set before the window's events run again, so that reject() already finds it. Only the window's
  // thread touches it, hence no atomic.
  ocupado_ = true;
  Habilitar(false);
  LEstado->show();
  // Qt stacks override cursors, so this one needs exactly one restore below.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  plat::TrabajarSinBloquear(trabajo);
  QApplication::restoreOverrideCursor();
  LEstado->hide();
  Habilitar(true);
  ocupado_ = false;
}

void TFormExportarVigilarmento::BExportarClick() {
  // Events go on during a transfer, so a second call could arrive before the first has returned.
  if (ocupado_) return;
  TDestinoVigilarmento destino = DestinoVigilarmento(DirPrograma);
  // The controls are read before the other thread starts, since widgets belong to the window's
  // thread.
  const std::string curso = A1252(EdCurso->text());
  const bool borrar = CBBorrarAntiguo->isChecked();
  // The model is read here, on the window's thread; only the file travels
  // on the other.
  TResultadoVigilarmento r = PrepararVigilarmento(DirPrograma, destino, Profes, Asigs, curso);
  // A failed preparation skips the sending and reaches the messages below with its own text.
  if (r.ok) {
    destino.web.cancelar = &cancelar_;
    destino.ftp.cancelar = &cancelar_;
    // Copied out because r is overwritten with the result of the sending.
    const int profesores = r.profesores;
    // Each step is said on the window as it starts.
    const QString subiendo =
        Q1252(Traducir("SEnviandoVigilarmento", "Enviando el archivo a Vigilarmento..."));
    const QString avisando =
        Q1252(Traducir("SAvisandoVigilarmento", "Avisando al servicio web de Vigilarmento..."));
    // Called from the working thread, so it does not touch the label: the queued call sets it on
    // the window's thread. The text is captured by value because this function has returned by
    // then.
    const auto etapa = [this, subiendo, avisando](EtapaVigilarmento e) {
      const QString q = e == EtapaVigilarmento::Subiendo ? subiendo : avisando;
      QMetaObject::invokeMethod(
          this,
          [this, q] {
            // A step queued just before the user cancelled must not replace the "Cancelando..."
            // text.
            if (!cancelar_) LEstado->setText(q);
          },
          Qt::QueuedConnection);
    };
    LEstado->setText(subiendo);
    // Capturing locals by reference holds because Trabajar returns only when the work is over.
    Trabajar([&] { r = EnviarVigilarmento(DirPrograma, destino, curso, borrar, profesores, etapa); });
  }
  // Tested before ok, so that a cancelled export is not shown as an error.
  if (r.cancelado) {
    // The user's own doing: said as it stands, and the dialog closes as
    // Cancelar asked.
    Mensaje(r.mensaje, TitulosMensaje[1], plat::MB_OK | plat::MB_ICONWARNING);
    QDialog::reject();
    return;
  }
  if (!r.ok) {
    // The dialog stays open: the user can fix the settings and try again.
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  Mensaje(r.mensaje, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
  accept();
}

// The dialog lives on this stack, so the global pointer is valid only while exec() runs. The
// headers are set again with translated texts, as the constructor wrote fixed ones. The result is
// 1 whether the user exported or cancelled.
int MExportaraVigilarmentoClick(TVentanaAnfitriona& m, QObject*) {
  TFormExportarVigilarmento f(&m);
  FormExportarVigilarmento = &f;
  m.TraducirFormulario(&f);
  f.gridProfes->setHorizontalHeaderLabels(
      {QStringLiteral("Nº"), Q1252(Traducir("SMarca", "Marca")), Q1252(Traducir("SAbrev", "Abrev")),
       Q1252(Traducir("SNombre", "Nombre")),
       Q1252(TraducirSeccion("SelecImprimir", "BDepartamento", "Departamento", BufferMensaje))});
  f.exec();
  FormExportarVigilarmento = nullptr;
  return 1;
}
