#include "exchange/qt/NubeQt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>


#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"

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
  // Titled from the start: the list may take a while to come.
  PonerTitulos();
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
  LEstado = new QLabel(this);
  LEstado->setObjectName(QStringLiteral("LEstado"));
  LEstado->hide();
  v->addWidget(LEstado);
  auto* botones = new QHBoxLayout;
  BBorrar = new QPushButton(QStringLiteral("Borrar archivo"), this);
  BBorrar->setObjectName(QStringLiteral("BBorrar"));
  // Enter saves or opens; deleting is never what Enter does.
  BBorrar->setAutoDefault(false);
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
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
  // The list is asked for once the window shows, so that it can say it is
  // working and be cancelled.
  BOK->setEnabled(false);
  BBorrar->setEnabled(false);
}

void TFormNube::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (listado_) return;
  listado_ = true;
  QTimer::singleShot(0, this, [this] { PedirLista(); });
}

void TFormNube::reject() {
  if (ocupado_) {
    // The call ends at its next turn; the dialog closes then.
    cancelar_ = true;
    cerrar_ = true;
    LEstado->setText(Q1252(Traducir("SCancelando", "Cancelando...")));
    return;
  }
  QDialog::reject();
}

bool TFormNube::Trabajar(const std::function<void()>& trabajo) {
  cancelar_ = false;
  ocupado_ = true;
  Destino.web.cancelar = &cancelar_;
  Destino.ftp.cancelar = &cancelar_;
  BOK->setEnabled(false);
  BBorrar->setEnabled(false);
  SG->setEnabled(false);
  LEstado->setText(Q1252(Traducir("SConectandoNube", "Conectando con la nube...")));
  LEstado->show();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  plat::TrabajarSinBloquear(trabajo);
  QApplication::restoreOverrideCursor();
  LEstado->hide();
  BOK->setEnabled(true);
  BBorrar->setEnabled(true);
  SG->setEnabled(true);
  ocupado_ = false;
  if (cerrar_) {
    QDialog::reject();
    return false;
  }
  return true;
}

void TFormNube::PedirLista() {
  std::vector<TArchivoNube> lista;
  TResultadoNube r;
  if (!Trabajar([&] { r = ListarNube(Destino, lista); })) return;
  Lista = std::move(lista);
  ListarArchivos();
  listaLeida_ = true;
  if (!r.ok) {
    // Only "Cancelar" is left.
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    BOK->hide();
    BBorrar->hide();
  }
}

void TFormNube::PonerTitulos() {
  SG->setHorizontalHeaderLabels({QStringLiteral("Nº"), Q1252(Traducir("SHorario", "Horario")),
                                 Q1252(Traducir("SFecha", "Fecha"))});
}

void TFormNube::ListarArchivos() {
  SG->clearContents();
  PonerTitulos();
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
  if (ocupado_) return;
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
    if (FaltaNombre(n, "SNubeSinNombre", "Escriba el nombre con el que se guardará el horario en la nube."))
      return;
    for (const TArchivoNube& a : Lista)
      if (plat::CompararSinMayusculas(a.nombre, n) == 0) {
        const std::string pregunta = plat::Formatear(
            Traducir("SNubeReemplazar", "Ya hay en la nube un horario llamado %s. ¿Reemplazarlo?"), {n});
        // The stored copy would be lost: a hasty Enter keeps it.
        if (Mensaje(pregunta, TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) !=
            plat::IDYES)
          return;
        break;
      }
    // The model is read here, on the window's thread; only the archive
    // travels on the other.
    TResultadoNube r = PrepararSalvarNube(DirPrograma, n);
    const bool delAbierto = r.delAbierto;
    const bool seguido = !r.ok || Trabajar([&] { r = SubirANube(DirPrograma, Destino, n, delAbierto); });
    // The open timetable's file written by the upload is the program's own write.
    AnotarSubida(DirPrograma, n, r);
    if (!seguido) {
      // Cancelled, and the dialog closed: the user hears what the store
      // holds now, and where a copy of the folder went.
      const std::string& t = r.ok ? r.aviso : r.mensaje;
      if (!t.empty()) Mensaje(t, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
      return;
    }
    if (!r.ok) {
      // Reported, and the dialog stays for another try.
      Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
      return;
    }
    if (!r.aviso.empty()) Mensaje(r.aviso, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
    return accept();
  }
  // The name the dialog starts with is the open file's, which the store
  // may not hold.
  const std::string n = NombreListado();
  if (FaltaNombre(n, "SNubeElegirAbrir", "Elija en la lista el horario que quiere abrir.")) return;
  // Opening takes the timetable out of the store: the user hears it first.
  const std::string pregunta = plat::Formatear(
      Traducir("SNubeAbrirQuita",
               "Al abrir %s, el horario se quita de la nube (queda en la carpeta nube del "
               "programa). ¿Abrirlo?"),
      {n});
  if (Mensaje(pregunta, TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
  auto* m = dynamic_cast<TVentanaAnfitriona*>(parentWidget());
  TResultadoNube r;
  if (!Trabajar([&] { r = BajarDeNube(DirPrograma, Destino, n); })) {
    // Cancelled too late to stop it: what came in goes, nothing is opened.
    DescartarBajada(DirPrograma, n, {});
    return;
  }
  // Checked where it was unpacked before it replaces anything.
  if (r.ok) r = ColocarBajada(DirPrograma, n);
  if (!r.ok) {
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  const TResultadoNube bajada = r;
  // The reader says why a file is refused; the store keeps its copy then,
  // and the user's own copy in the folder comes back to its name.
  if (!m || AbrirHorario(*m, (CarpetaNube(DirPrograma) / (n + ".dat")).string(), false) != 1) {
    DescartarBajada(DirPrograma, n, bajada);
    return;
  }
  if (!bajada.aviso.empty()) Mensaje(bajada.aviso, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
  // The timetable is open whatever comes: a removal that failed or was
  // cancelled is said, the store keeping its copy.
  const bool seguido = Trabajar([&] { r = QuitarDeNube(DirPrograma, Destino, n); });
  if (!r.ok) Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
  if (seguido) accept();
}

bool TFormNube::FaltaNombre(const std::string& nombre, const char* clave, const char* texto) {
  if (!nombre.empty()) return false;
  Mensaje(Traducir(clave, texto), TitulosMensaje[1], plat::MB_OK | plat::MB_ICONWARNING);
  if (EdNombre->isEnabled())
    EdNombre->setFocus();
  else
    SG->setFocus();
  return true;
}

std::string TFormNube::NombreListado() const {
  const std::string n = NombreNube(A1252(EdNombre->text()));
  for (const TArchivoNube& a : Lista)
    if (plat::CompararSinMayusculas(a.nombre, n) == 0) return n;
  return {};
}

void TFormNube::BBorrarClick() {
  if (ocupado_) return;
  const std::string n = NombreListado();
  if (FaltaNombre(n, "SNubeElegirBorrar", "Elija en la lista el horario que quiere borrar.")) return;
  if (Mensaje(plat::Formatear(Traducir("SNubeBorrar", "¿Está usted seguro de borrar %s de la nube?"), {n}),
              TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
    return;
  TResultadoNube r;
  if (!Trabajar([&] { r = BorrarDeNube(DirPrograma, Destino, n); })) return;
  if (!r.ok) {
    Mensaje(r.mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  PedirLista();
}

void MostrarNube(TVentanaAnfitriona& m, int tag) {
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

int AbrirNube(TVentanaAnfitriona& m, QObject* sender) {
  const QString nombre = sender ? sender->objectName() : QString();
  if (nombre == QLatin1String("MSalvarhorarioenlanube")) {
    MostrarNube(m, 1);
    return 1;
  }
  if (nombre == QLatin1String("MAbrirhorariodesdelanube") && HorarioModificado()) {
    const std::string pregunta =
        plat::Formatear(Traducir("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?"),
                        {NombreArchivoActual()});
    const int r = Mensaje(pregunta, TitulosMensaje[1], plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (r == plat::IDCANCEL) return 1;
    if (r == plat::IDYES) {
      // As Archivos > Salvar horario; a save that did not happen (cancelled,
      // refused) keeps the open timetable and opens nothing.
      ::MSalvarDatosClick(m);
      if (HorarioModificado()) return 1;
    }
  }
  MostrarNube(m, 2);
  return 1;
}
