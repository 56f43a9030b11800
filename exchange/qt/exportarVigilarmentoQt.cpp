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

#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/text/Texto.h"
#include "shell/Main.h"
#include "shell/Principal.h"

TFormExportarVigilarmento* FormExportarVigilarmento = nullptr;

namespace {

QString Q1252(const std::string& s) { return QString::fromStdU16String(plat::Win1252AUtf16(s)); }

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
  gridProfes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridProfes->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int anchos[] = {50, 50, 90, 360, 220};
  for (int i = 0; i < 5; ++i) gridProfes->setColumnWidth(i, anchos[i]);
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

  connect(BMarcarTodos, &QPushButton::clicked, this, [this] { BMarcarTodosClick(); });
  connect(BDesmarcarTodos, &QPushButton::clicked, this, [this] { BDesmarcarTodosClick(); });
  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(gridProfes, &QTableWidget::cellClicked, this,
          [this](int f, int c) { gridProfesClick(f, c); });
  FormCreate();
}

void TFormExportarVigilarmento::FormCreate() {
  std::string error;
  if (!LeerFilasProfes(DirPrograma, Profes, &error) || !LeerFilasAsigs(DirPrograma, Asigs, &error))
    Mensaje(plat::Utf8AWin1252(error), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  MarcarProfesExportar(true);
  gridProfes->setRowCount(static_cast<int>(Profes.size()));
  for (std::size_t i = 0; i < Profes.size(); ++i) {
    const int f = static_cast<int>(i);
    gridProfes->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
    auto* marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    gridProfes->setItem(f, 1, marca);
    gridProfes->setItem(f, 2, new QTableWidgetItem(Q1252(Profes[i].abrev)));
    gridProfes->setItem(f, 3, new QTableWidgetItem(Q1252(Profes[i].nombre)));
    gridProfes->setItem(f, 4, new QTableWidgetItem(Q1252(Profes[i].depart)));
  }
  Refrescar();
}

void TFormExportarVigilarmento::Refrescar() {
  for (int f = 0; f < gridProfes->rowCount(); ++f)
    if (QTableWidgetItem* m = gridProfes->item(f, 1))
      m->setCheckState(ProfeMarcadoExportar(static_cast<std::size_t>(f)) ? Qt::Checked : Qt::Unchecked);
}

void TFormExportarVigilarmento::BMarcarTodosClick() {
  MarcarProfesExportar(true);
  Refrescar();
}

void TFormExportarVigilarmento::BDesmarcarTodosClick() {
  MarcarProfesExportar(false);
  Refrescar();
}

void TFormExportarVigilarmento::gridProfesClick(int fila, int columna) {
  if (columna != 1 || fila < 0) return;
  CambiarMarcaExportar(static_cast<std::size_t>(fila));
  Refrescar();
}

void TFormExportarVigilarmento::BExportarClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoVigilarmento r =
      ExportarVigilarmento(DirPrograma, DestinoVigilarmento(DirPrograma), Profes, Asigs,
                           A1252(EdCurso->text()), CBBorrarAntiguo->isChecked());
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    // The dialog stays open: the user can fix the settings and try again.
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  Mensaje(r.mensaje, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
  accept();
}

int MExportaraVigilarmentoClick(TMainForm& m, QObject*) {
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
