#include "exchange/qt/EnviarEmailQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>

#include "exchange/Convertidor.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/Horario.h"
#include "storage/Principal.h"

TFormEnviarEmail* FormEnviarEmail = nullptr;

namespace fs = std::filesystem;

namespace {

QString Q1252(const std::string& s) { return QString::fromStdU16String(plat::Win1252AUtf16(s)); }

std::string A1252(const QString& s) {
  std::string r;
  for (char16_t c : s.toStdU16String()) r += c < 256 ? static_cast<char>(c) : '?';
  return r;
}

QLineEdit* Edit(QWidget* padre, const char* nombre, int largo) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(QLatin1String(nombre));
  e->setMaxLength(largo);
  return e;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QLatin1String(nombre));
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QLatin1String(nombre));
  return b;
}

QPlainTextEdit* Memo(QWidget* padre, const char* nombre) {
  auto* m = new QPlainTextEdit(padre);
  m->setObjectName(QLatin1String(nombre));
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

// The memo shows the stored text without an empty last line.
QString TextoMemo(const std::string& s) {
  QString t = Q1252(s);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  return t;
}

std::string DeMemo(const QPlainTextEdit* m) {
  std::string s = A1252(m->toPlainText());
  return s.substr(0, MaxTextoCorreo);
}

}  // namespace

TFormEnviarEmail::TFormEnviarEmail(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEnviarEmail"));
  setWindowTitle(QStringLiteral("Enviar emails"));
  resize(900, 640);
  auto* v = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  v->addWidget(PageControl);

  // Teachers.
  TSEmailProfes = new QWidget(PageControl);
  TSEmailProfes->setObjectName(QStringLiteral("TSEmailProfes"));
  PageControl->addTab(TSEmailProfes, QStringLiteral("Email a profesores"));
  auto* vp = new QVBoxLayout(TSEmailProfes);
  auto* marcas = new QHBoxLayout;
  BMarcaTodos = Boton(TSEmailProfes, "BMarcaTodos", "Marcar todos");
  BDesmarcaTodos = Boton(TSEmailProfes, "BDesmarcaTodos", "Desmarcar todos");
  marcas->addWidget(BMarcaTodos);
  marcas->addWidget(BDesmarcaTodos);
  marcas->addStretch();
  vp->addLayout(marcas);
  wwDBGridProfes = new QTableWidget(0, 6, TSEmailProfes);
  wwDBGridProfes->setObjectName(QStringLiteral("wwDBGridProfes"));
  wwDBGridProfes->verticalHeader()->hide();
  wwDBGridProfes->setAlternatingRowColors(true);
  wwDBGridProfes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wwDBGridProfes->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int anchos[] = {45, 50, 80, 300, 180, 220};
  for (int i = 0; i < 6; ++i) wwDBGridProfes->setColumnWidth(i, anchos[i]);
  vp->addWidget(wwDBGridProfes, 3);
  LTituloEmailProfes = Etiqueta(TSEmailProfes, "LTituloEmailProfes", "Asunto:");
  EdTituloEmailProfes = Edit(TSEmailProfes, "EdTituloEmailProfes", 99);
  auto* asunto = new QHBoxLayout;
  asunto->addWidget(LTituloEmailProfes);
  asunto->addWidget(EdTituloEmailProfes, 1);
  vp->addLayout(asunto);
  LTextoEmailProfes = Etiqueta(TSEmailProfes, "LTextoEmailProfes", "Texto");
  vp->addWidget(LTextoEmailProfes);
  MemoTextoEmailProfes = Memo(TSEmailProfes, "MemoTextoEmailProfes");
  vp->addWidget(MemoTextoEmailProfes, 2);
  auto* bp = new QHBoxLayout;
  BEnviarProfes = Boton(TSEmailProfes, "BEnviarProfes", "Enviar");
  BCancelarProfes = Boton(TSEmailProfes, "BCancelarProfes", "Cancelar");
  bp->addStretch();
  bp->addWidget(BEnviarProfes);
  bp->addWidget(BCancelarProfes);
  vp->addLayout(bp);

  // Administration.
  TSEmailAdmin = new QWidget(PageControl);
  TSEmailAdmin->setObjectName(QStringLiteral("TSEmailAdmin"));
  PageControl->addTab(TSEmailAdmin, QStringLiteral("Email a la administración"));
  auto* va = new QVBoxLayout(TSEmailAdmin);
  auto* fa = new QFormLayout;
  LDireccionEmailAdmin = Etiqueta(TSEmailAdmin, "LDireccionEmailAdmin", "Dirección destinatario:");
  EdDireccionEmailAdmin = Edit(TSEmailAdmin, "EdDireccionEmailAdmin", 99);
  LTituloEmailAdmin = Etiqueta(TSEmailAdmin, "LTituloEmailAdmin", "Asunto:");
  EdTituloEmailAdmin = Edit(TSEmailAdmin, "EdTituloEmailAdmin", 99);
  fa->addRow(LDireccionEmailAdmin, EdDireccionEmailAdmin);
  fa->addRow(LTituloEmailAdmin, EdTituloEmailAdmin);
  va->addLayout(fa);
  LTextoEmailAdmin = Etiqueta(TSEmailAdmin, "LTextoEmailAdmin", "Texto:");
  va->addWidget(LTextoEmailAdmin);
  MemoTextoEmailAdmin = Memo(TSEmailAdmin, "MemoTextoEmailAdmin");
  va->addWidget(MemoTextoEmailAdmin, 1);
  auto* ba = new QHBoxLayout;
  BEnviarAdmin = Boton(TSEmailAdmin, "BEnviarAdmin", "Enviar");
  BCancelarAdmin = Boton(TSEmailAdmin, "BCancelarAdmin", "Cancelar");
  ba->addStretch();
  ba->addWidget(BEnviarAdmin);
  ba->addWidget(BCancelarAdmin);
  va->addLayout(ba);

  // Settings.
  TSConfigEmail = new QWidget(PageControl);
  TSConfigEmail->setObjectName(QStringLiteral("TSConfigEmail"));
  PageControl->addTab(TSConfigEmail, QStringLiteral("Configuración"));
  auto* vc = new QVBoxLayout(TSConfigEmail);
  auto* fc = new QFormLayout;
  LDireccionEmailCentro = Etiqueta(TSConfigEmail, "LDireccionEmailCentro", "Dirección remitente:");
  EdDireccionEmailCentro = Edit(TSConfigEmail, "EdDireccionEmailCentro", 99);
  LSMTP = Etiqueta(TSConfigEmail, "LSMTP", "SMTP:");
  EdSMTPEmailCentro = Edit(TSConfigEmail, "EdSMTPEmailCentro", 99);
  LPuertoSMTP = Etiqueta(TSConfigEmail, "LPuertoSMTP", "Puerto SMTP:");
  EdPuertoSMTPEmailCentro = Edit(TSConfigEmail, "EdPuertoSMTPEmailCentro", 8);
  EdPuertoSMTPEmailCentro->setText(QStringLiteral("25"));
  LTextoPuertoSMTP = Etiqueta(TSConfigEmail, "LTextoPuertoSMTP", "(Normalmente 25, 465 o 110)");
  auto* puerto = new QHBoxLayout;
  EdPuertoSMTPEmailCentro->setFixedWidth(80);
  puerto->addWidget(EdPuertoSMTPEmailCentro);
  puerto->addWidget(LTextoPuertoSMTP);
  puerto->addStretch();
  LUsuario = Etiqueta(TSConfigEmail, "LUsuario", "Usuario:");
  EdUsuarioEmailCentro = Edit(TSConfigEmail, "EdUsuarioEmailCentro", 99);
  LPassword = Etiqueta(TSConfigEmail, "LPassword", "Password:");
  EdPasswordEmailCentro = Edit(TSConfigEmail, "EdPasswordEmailCentro", 79);
  EdPasswordEmailCentro->setEchoMode(QLineEdit::Password);
  LGmail = Etiqueta(TSConfigEmail, "LGmail", "Es un servidor Gmail");
  CBGMail = new QCheckBox(TSConfigEmail);
  CBGMail->setObjectName(QStringLiteral("CBGMail"));
  LAutSegura = Etiqueta(TSConfigEmail, "LAutSegura", "El servidor requiere  autentificación segura");
  CBAutSegura = new QCheckBox(TSConfigEmail);
  CBAutSegura->setObjectName(QStringLiteral("CBAutSegura"));
  // A box without text: only its own square takes the click.
  CBGMail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  LGmail->setBuddy(CBGMail);
  LAutSegura->hide();
  CBAutSegura->hide();
  fc->addRow(LDireccionEmailCentro, EdDireccionEmailCentro);
  fc->addRow(LSMTP, EdSMTPEmailCentro);
  fc->addRow(LPuertoSMTP, puerto);
  fc->addRow(LUsuario, EdUsuarioEmailCentro);
  fc->addRow(LPassword, EdPasswordEmailCentro);
  fc->addRow(LGmail, CBGMail);
  vc->addLayout(fc);
  vc->addStretch();

  // From ConfigCorreo.
  const TConfigCorreo c = LeerConfigCorreo();
  EdTituloEmailProfes->setText(Q1252(c.campos[CorreoAsuntoProfes]));
  EdTituloEmailAdmin->setText(Q1252(c.campos[CorreoAsuntoAdmin]));
  EdDireccionEmailAdmin->setText(Q1252(c.campos[CorreoDireccionAdmin]));
  EdDireccionEmailCentro->setText(Q1252(c.campos[CorreoRemitente]));
  EdSMTPEmailCentro->setText(Q1252(c.campos[CorreoSMTP]));
  EdUsuarioEmailCentro->setText(Q1252(c.campos[CorreoUsuario]));
  EdPasswordEmailCentro->setText(Q1252(c.clave));
  if (!c.puerto.empty()) EdPuertoSMTPEmailCentro->setText(Q1252(c.puerto));
  CBGMail->setChecked(c.gmail);
  CBAutSegura->setChecked(c.autSegura);
  MemoTextoEmailProfes->setPlainText(TextoMemo(c.textoProfes));
  MemoTextoEmailAdmin->setPlainText(TextoMemo(c.textoAdmin));

  // FormCreate: the teachers, all marked.
  std::string error;
  if (!LeerFilasProfes(DirPrograma, Profes, &error))
    Mensaje(plat::Utf8AWin1252(error), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  MarcarCorreo(true);
  wwDBGridProfes->setRowCount(static_cast<int>(Profes.size()));
  for (std::size_t i = 0; i < Profes.size(); ++i) {
    const int f = static_cast<int>(i);
    wwDBGridProfes->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
    auto* marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    wwDBGridProfes->setItem(f, 1, marca);
    const std::string* textos[] = {&Profes[i].abrev, &Profes[i].nombre, &Profes[i].depart,
                                   &Profes[i].email};
    for (int k = 0; k < 4; ++k) wwDBGridProfes->setItem(f, k + 2, new QTableWidgetItem(Q1252(*textos[k])));
  }
  Refrescar();
  TraducirColumnas();

  connect(BMarcaTodos, &QPushButton::clicked, this, [this] { BMarcaTodosClick(); });
  connect(BDesmarcaTodos, &QPushButton::clicked, this, [this] { BDesmarcaTodosClick(); });
  connect(wwDBGridProfes, &QTableWidget::cellClicked, this,
          [this](int f, int c) { wwDBGridProfesClick(f, c); });
  connect(BEnviarProfes, &QPushButton::clicked, this, [this] { BEnviarProfesClick(); });
  connect(BEnviarAdmin, &QPushButton::clicked, this, [this] { BEnviarAdminClick(); });
  connect(BCancelarProfes, &QPushButton::clicked, this, &QDialog::reject);
  connect(BCancelarAdmin, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEnviarEmail::TraducirColumnas() {
  wwDBGridProfes->setHorizontalHeaderLabels(
      {Q1252(Traducir("SNum", "NUM")), Q1252(Traducir("SMarca", "Marca")),
       Q1252(Traducir("SAbrev", "Abrev")), Q1252(Traducir("SNombre", "Nombre")),
       Q1252(Traducir("SDepartamento", "Departamento")), Q1252(Traducir("SEmail", "Email"))});
}

void TFormEnviarEmail::Refrescar() {
  for (int f = 0; f < wwDBGridProfes->rowCount(); ++f)
    if (QTableWidgetItem* m = wwDBGridProfes->item(f, 1))
      m->setCheckState(MarcadoCorreo(static_cast<std::size_t>(f)) ? Qt::Checked : Qt::Unchecked);
}

void TFormEnviarEmail::BMarcaTodosClick() {
  MarcarCorreo(true);
  Refrescar();
}

void TFormEnviarEmail::BDesmarcaTodosClick() {
  MarcarCorreo(false);
  Refrescar();
}

void TFormEnviarEmail::wwDBGridProfesClick(int fila, int columna) {
  if (columna != 1 || fila < 0 || static_cast<std::size_t>(fila) >= NumMarcasCorreo) return;
  MarcasCorreo[fila] = MarcasCorreo[fila] ? 0 : 1;
  Refrescar();
}

TConfigCorreo TFormEnviarEmail::Config() const {
  TConfigCorreo c;
  c.textoProfes = DeMemo(MemoTextoEmailProfes);
  c.textoAdmin = DeMemo(MemoTextoEmailAdmin);
  c.campos[CorreoAsuntoProfes] = A1252(EdTituloEmailProfes->text());
  c.campos[CorreoAsuntoAdmin] = A1252(EdTituloEmailAdmin->text());
  c.campos[CorreoDireccionAdmin] = A1252(EdDireccionEmailAdmin->text());
  c.campos[CorreoRemitente] = A1252(EdDireccionEmailCentro->text());
  c.campos[CorreoSMTP] = A1252(EdSMTPEmailCentro->text());
  c.campos[CorreoUsuario] = A1252(EdUsuarioEmailCentro->text());
  c.clave = A1252(EdPasswordEmailCentro->text());
  c.puerto = A1252(EdPuertoSMTPEmailCentro->text());
  c.gmail = CBGMail->isChecked();
  c.autSegura = CBAutSegura->isChecked();
  return c;
}

void TFormEnviarEmail::done(int r) {
  GuardarConfigCorreo(Config());
  QDialog::done(r);
}

bool TFormEnviarEmail::Enviar(bool admin) {
  const TConfigCorreo c = Config();
  if (admin && !EsEmailValido(c.campos[CorreoDireccionAdmin])) {
    // An "Enviar" that does nothing would leave the user guessing.
    Mensaje(plat::Formatear(Traducir("SCorreoAdminNoValida",
                                     "La dirección del destinatario no es válida: %s"),
                            {c.campos[CorreoDireccionAdmin]}),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    EdDireccionEmailAdmin->setFocus();
    return false;
  }
  if (!c.campos[CorreoUsuario].empty() && c.clave.empty()) {
    // The password is never stored: it is typed once in each run.
    Mensaje(Traducir("SFaltaPasswordEmail",
                     "Escriba la contraseña de la cuenta de correo en la pestaña Configuración."),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    PageControl->setCurrentWidget(TSConfigEmail);
    EdPasswordEmailCentro->setFocus();
    return false;
  }
  const fs::path ktemp = plat::DirKtemp(DirPrograma);
  std::error_code ec;
  fs::create_directories(ktemp, ec);
  const TRenderPdf render = [](int tipo, const std::string& lista, const fs::path& pdf) {
    return ExportarHorarioPdf(tipo, lista.c_str(), pdf.string());
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TCorreoPreparado prep = admin ? DestinatariosAdmin(ktemp, c.campos[CorreoDireccionAdmin], render)
                                      : DestinatariosProfes(ktemp, Profes, render);
  QApplication::restoreOverrideCursor();
  if (admin && prep.destinos.empty()) {
    // Without its timetables the message is not worth sending.
    Mensaje(Traducir("SCorreoAdminSinPdf",
                     "No se han podido crear los horarios en PDF; no se ha enviado el correo.") +
                "\n" + InformeCorreo(0, 0, prep.omitidos),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  if (c.gmail) {
    const fs::path trabajo = ktemp / ArchivoTrabajoCorreo;
    std::string error;
    if (!EscribirTrabajoCorreo(trabajo, TrabajoCorreo(c, admin, prep.destinos), &error)) {
      Mensaje(plat::Utf8AWin1252(trabajo.string() + ": " + error), TitulosMensaje[0],
              plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
    if (!LanzaEnviador("DovavaDudur.exe")) {
      fs::remove(trabajo, ec);
      Mensaje(Traducir("SNoEnviador", "No se ha podido iniciar el programa de envío de correo ") +
                  "DovavaDudur",
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
    return true;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoCorreo r =
      EnviarPorSmtp(c, admin, prep.destinos, plat::ServicioRegistro(DirPrograma, "Smtp").archivoCA);
  QApplication::restoreOverrideCursor();
  const int sinEnviar = static_cast<int>(prep.destinos.size()) - r.enviados;
  const std::string cuenta = InformeCorreo(r.enviados, r.ok ? 0 : sinEnviar, prep.omitidos);
  if (!r.ok) {
    // The form stays open: the user mends the account or the address and
    // sends again.
    Mensaje(r.error + "\n\n" + cuenta, "SMTP Error", plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  Mensaje(cuenta, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
  return r.enviados > 0;
}

void TFormEnviarEmail::BEnviarProfesClick() {
  if (Enviar(false)) accept();
}

void TFormEnviarEmail::BEnviarAdminClick() {
  if (Enviar(true)) accept();
}

int TFormEnviarEmail::LanzaEnviador(const std::string& programa) {
  const char* path = std::getenv("PATH");
  const fs::path ruta = intercambio::BuscarConvertidor(DirPrograma, programa, path ? path : "");
  if (ruta.empty()) return 0;
  auto* p = new QProcess(qApp);
  p->setProgram(QString::fromStdString(ruta.string()));
  QStringList args;
  for (const std::string& a : intercambio::ArgumentosConvertidor("importar", static_cast<unsigned long long>(winId())))
    args << QString::fromStdString(a);
  p->setArguments(args);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MORBELAN_HOME"), QString::fromStdString(DirPrograma.string()));
  p->setProcessEnvironment(env);
  const fs::path trabajo = plat::DirKtemp(DirPrograma) / ArchivoTrabajoCorreo;
  // The job file holds the password: it goes when the sender is done.
  const auto fin = [p, trabajo] {
    std::error_code ec;
    fs::remove(trabajo, ec);
    p->deleteLater();
  };
  QObject::connect(p, &QProcess::finished, qApp, fin);
  p->start();
  if (!p->waitForStarted(10000)) {
    delete p;
    return 0;
  }
  return 1;
}

int MEnviarEmailClick(TVentanaAnfitriona& m, QObject*) {
  TFormEnviarEmail f(&m);
  FormEnviarEmail = &f;
  m.TraducirFormulario(&f);
  f.TraducirColumnas();
  f.setWindowTitle(Q1252(Traducir("SEnviarEmail", "Enviar emails")));
  f.exec();
  FormEnviarEmail = nullptr;
  return 1;
}
