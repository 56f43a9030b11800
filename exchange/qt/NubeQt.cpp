#include "exchange/qt/NubeQt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/Globales.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "shell/Archivo.h"
#include "shell/ComandosArchivo.h"
#include "shell/Main.h"
#include "shell/Principal.h"

TFormNube* FormNube = nullptr;

namespace {

QString Q1252(const std::string& s) { return QString::fromStdU16String(plat::Win1252AUtf16(s)); }

std::string A1252(const QString& s) {
  char b[300];
  UnicodeAChar(b, s.toStdU16String());
  return b;
}

}  // namespace

TFormNube::TFormNube(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormNube"));
  setWindowTitle(QStringLiteral("Salvar el la nube"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(620, 383);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));  // 15790320
  setPalette(pal);
  auto* v = new QVBoxLayout(this);
  SG = new QTableWidget(MaxArchivosNube, 3, this);
  SG->setObjectName(QStringLiteral("SG"));
  SG->verticalHeader()->hide();
  SG->verticalHeader()->setDefaultSectionSize(20);
  SG->setColumnWidth(0, 27);
  SG->setColumnWidth(1, 398);
  SG->setColumnWidth(2, 138);
  SG->horizontalHeader()->setStretchLastSection(true);
  SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG->setSelectionMode(QAbstractItemView::SingleSelection);
  v->addWidget(SG, 1);
  auto* nombre = new QHBoxLayout;
  LNombre = new QLabel(QStringLiteral("Nombre:"), this);
  LNombre->setObjectName(QStringLiteral("LNombre"));
  QFont negrita = LNombre->font();
  negrita.setBold(true);
  LNombre->setFont(negrita);
  EdNombre = new QLineEdit(this);
  EdNombre->setObjectName(QStringLiteral("EdNombre"));
  EdNombre->setMaxLength(99);
  nombre->addWidget(LNombre);
  nombre->addWidget(EdNombre, 1);
  v->addLayout(nombre);
  auto* botones = new QHBoxLayout;
  BBorrar = new QPushButton(QStringLiteral("Borrar archivo"), this);
  BBorrar->setObjectName(QStringLiteral("BBorrar"));
  BBorrar->setDefault(true);
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancel->setObjectName(QStringLiteral("BCancel"));
  botones->addWidget(BBorrar);
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancel);
  v->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  connect(SG, &QTableWidget::cellClicked, this, [this](int f, int) { SGClick(f); });

  Destino = DestinoNube(DirPrograma);
  EdNombre->setText(Q1252(plat::NombreSinExtension(plat::Utf8AWin1252(ArchivoDatos))));
  PedirLista();
}

void TFormNube::PedirLista() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoNube r = ListarNube(Destino, Lista);
  QApplication::restoreOverrideCursor();
  ListarArchivos();
  if (!r.ok) {
    // Only "Cancelar" is left.
    setWindowTitle(Q1252(Traducir("SNoConectaNube", "No se puede conectar con la nube")));
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    BOK->hide();
    BBorrar->hide();
  }
}

void TFormNube::ListarArchivos() {
  SG->clearContents();
  SG->setHorizontalHeaderLabels({QStringLiteral("Nº"), Q1252(Traducir("SHorario", "Horario")),
                                 Q1252(Traducir("SFecha", "Fecha"))});
  for (std::size_t i = 0; i < Lista.size(); ++i) {
    const int f = static_cast<int>(i);
    SG->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
    SG->setItem(f, 1, new QTableWidgetItem(Q1252(Lista[i].nombre)));
    SG->setItem(f, 2, new QTableWidgetItem(Q1252(Lista[i].fecha)));
  }
  BOK->setVisible(true);
}

void TFormNube::SGClick(int fila) {
  if (fila >= 0 && static_cast<std::size_t>(fila) < Lista.size())
    EdNombre->setText(Q1252(Lista[static_cast<std::size_t>(fila)].nombre));
}

void TFormNube::BOKClick() {
  QApplication::processEvents();
  if (Tag == 1) {
    if (NumArchivosNube >= MaxArchivosNube) {
      const std::string t = Traducir("SMaxArchivosNube", "El número máximo de archivos es 20.");
      setWindowTitle(Q1252(t));
      Mensaje(t, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
      BOK->hide();
      return;
    }
    EdNombre->setText(Q1252(QuitarAcentos(A1252(EdNombre->text()))));
    const std::string n = NombreNube(A1252(EdNombre->text()));
    if (n.empty()) return accept();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TResultadoNube r = SalvarEnNube(DirPrograma, Destino, n);
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
      // Reported, and the dialog stays for another try.
      Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
      return;
    }
    return accept();
  }
  const std::string n = NombreNube(A1252(EdNombre->text()));
  if (n.empty()) return accept();
  auto* m = dynamic_cast<TMainForm*>(parentWidget());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoNube r = AbrirDeNube(DirPrograma, Destino, n, [m](const std::filesystem::path& dat) {
    QApplication::restoreOverrideCursor();
    const bool leido = m && AbrirHorario(*m, dat.string(), false) == 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return leido;
  });
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    if (!r.mensaje.empty()) Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  accept();
}

void TFormNube::BBorrarClick() {
  const std::string n = NombreNube(A1252(EdNombre->text()));
  if (n.empty()) return;
  if (Mensaje(Traducir("SEstaSeguro", "¿Esta usted seguro?."), TitulosMensaje[1],
              plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoNube r = BorrarDeNube(Destino, n);
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  PedirLista();
}

void MostrarNube(TMainForm& m, int tag) {
  TFormNube f(&m);
  FormNube = &f;
  f.Tag = tag;
  f.EdNombre->setEnabled(tag == 1);
  m.TraducirFormulario(&f);
  f.setWindowTitle(Q1252(tag == 1 ? Traducir("SSalvarEnNube", "Salvar horario en la nube")
                                  : Traducir("SAbrirDesdeNube", "Abrir horario desde la nube")));
  f.exec();
  FormNube = nullptr;
}

int AbrirNube(TMainForm& m, QObject* sender) {
  const QString nombre = sender ? sender->objectName() : QString();
  if (nombre == QLatin1String("MSalvarhorarioenlanube")) {
    MostrarNube(m, 1);
    return 1;
  }
  if (nombre == QLatin1String("MAbrirhorariodesdelanube") && DatosModificados) {
    const std::string pregunta =
        plat::Formatear(Traducir("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?"),
                        {NombreArchivoActual()});
    const int r = Mensaje(pregunta, TitulosMensaje[1], plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (r == plat::IDCANCEL) return 1;
    if (r == plat::IDYES) MostrarNube(m, 1);
  }
  MostrarNube(m, 2);
  return 1;
}
