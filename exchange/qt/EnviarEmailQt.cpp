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

#include <signal.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "exchange/Convertidor.h"
#include "exchange/MensajesRed.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "platform/qt/Dialogos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/Horario.h"
#include "storage/Principal.h"

TFormEnviarEmail* FormEnviarEmail = nullptr;

namespace fs = std::filesystem;

namespace {

QString Q1252(const std::string& s) { return QString::fromStdU16String(plat::Win1252AUtf16(s)); }

// The settings keep Windows-1252: what it holds (the dash, the euro sign,
// the ellipsis) goes through; what it does not becomes "?", and the user
// is told before sending (SeguirSinCaracteres).
std::string A1252(const QString& s) { return plat::Utf8AWin1252(s.toStdString()); }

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

QWidget* Pestana(QTabWidget* pestanas, const char* nombre, const char* titulo) {
  auto* p = new QWidget(pestanas);
  p->setObjectName(QLatin1String(nombre));
  pestanas->addTab(p, QString::fromUtf8(titulo));
  return p;
}

// The foot of both message tabs: the text under its label, then Enviar and
// Cancelar on the right. `quien` ends the object names.
std::tuple<QLabel*, QPlainTextEdit*, QPushButton*, QPushButton*> PieMensaje(
    QWidget* pestana, QVBoxLayout* v, const std::string& quien, const char* titulo, int alto) {
  QLabel* etiqueta = Etiqueta(pestana, ("LTextoEmail" + quien).c_str(), titulo);
  v->addWidget(etiqueta);
  QPlainTextEdit* memo = Memo(pestana, ("MemoTextoEmail" + quien).c_str());
  v->addWidget(memo, alto);
  auto* botones = new QHBoxLayout;
  QPushButton* enviar = Boton(pestana, ("BEnviar" + quien).c_str(), "Enviar");
  QPushButton* cancelar = Boton(pestana, ("BCancelar" + quien).c_str(), "Cancelar");
  botones->addStretch();
  botones->addWidget(enviar);
  botones->addWidget(cancelar);
  v->addLayout(botones);
  return {etiqueta, memo, enviar, cancelar};
}

// Every text of the settings, in one order for every copy.
std::array<std::string*, 10> TextosCorreo(TConfigCorreo& c) {
  return {&c.textoProfes, &c.textoAdmin, &c.clave,     &c.puerto,    &c.campos[0],
          &c.campos[1],   &c.campos[2],  &c.campos[3], &c.campos[4], &c.campos[5]};
}

// Which box of the form holds which text field of the settings.
std::array<std::pair<QLineEdit*, CampoCorreo>, 6> CamposDelFormulario(const TFormEnviarEmail& f) {
  return {{{f.EdTituloEmailProfes, CorreoAsuntoProfes},
           {f.EdTituloEmailAdmin, CorreoAsuntoAdmin},
           {f.EdDireccionEmailAdmin, CorreoDireccionAdmin},
           {f.EdDireccionEmailCentro, CorreoRemitente},
           {f.EdSMTPEmailCentro, CorreoSMTP},
           {f.EdUsuarioEmailCentro, CorreoUsuario}}};
}

// SIGTERM (a logout, a shutdown) while a send is under way: the sending
// stops as Cancelar stops it, so that what became of the message under way
// is written and the PDFs go; then the program ends as SIGTERM ends it.
class TFinPedido {
 public:
  explicit TFinPedido(std::atomic<bool>* cancelar) {
    cancelar_ = cancelar;
    recibida_ = 0;
    // A program told to ignore it goes on ignoring it.
    if (::sigaction(SIGTERM, nullptr, &antes_) != 0 || antes_.sa_handler == SIG_IGN) return;
    struct sigaction a {};
    a.sa_handler = &TFinPedido::Senal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    instalada_ = ::sigaction(SIGTERM, &a, &antes_) == 0;
  }
  ~TFinPedido() { Restaurar(); }
  TFinPedido(const TFinPedido&) = delete;
  TFinPedido& operator=(const TFinPedido&) = delete;
  bool Recibida() const { return recibida_ != 0; }
  // The send is over: SIGTERM does again what it did before; one that came
  // meanwhile ends the program now.
  void Soltar() {
    if (Recibida()) Terminar();
    Restaurar();
  }
  // What SIGTERM would have done had it come now.
  [[noreturn]] void Terminar() {
    Restaurar();
    ::raise(SIGTERM);
    // A handler of the program's own that returned: the program still ends.
    std::_Exit(128 + SIGTERM);
  }

 private:
  static void Senal(int) {
    recibida_ = 1;
    if (std::atomic<bool>* c = cancelar_.load()) c->store(true);
  }
  void Restaurar() {
    if (instalada_) ::sigaction(SIGTERM, &antes_, nullptr);
    instalada_ = false;
    cancelar_ = nullptr;
  }
  static_assert(std::atomic<bool>::is_always_lock_free &&
                    std::atomic<std::atomic<bool>*>::is_always_lock_free,
                "read and set from a signal handler");
  static inline std::atomic<std::atomic<bool>*> cancelar_{nullptr};
  static inline volatile std::sig_atomic_t recibida_ = 0;
  struct sigaction antes_ {};
  bool instalada_ = false;
};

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
  TSEmailProfes = Pestana(PageControl, "TSEmailProfes", "Email a profesores");
  auto* vp = new QVBoxLayout(TSEmailProfes);
  auto* marcas = new QHBoxLayout;
  BMarcaTodos = Boton(TSEmailProfes, "BMarcaTodos", "Marcar todos");
  BDesmarcaTodos = Boton(TSEmailProfes, "BDesmarcaTodos", "Desmarcar todos");
  marcas->addWidget(BMarcaTodos);
  marcas->addWidget(BDesmarcaTodos);
  marcas->addStretch();
  vp->addLayout(marcas);
  LYaEnviados = new QLabel(TSEmailProfes);
  LYaEnviados->setObjectName(QStringLiteral("LYaEnviados"));
  LYaEnviados->setWordWrap(true);
  LYaEnviados->hide();
  vp->addWidget(LYaEnviados);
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
  std::tie(LTextoEmailProfes, MemoTextoEmailProfes, BEnviarProfes, BCancelarProfes) =
      PieMensaje(TSEmailProfes, vp, "Profes", "Texto", 2);

  // Administration.
  TSEmailAdmin = Pestana(PageControl, "TSEmailAdmin", "Email a la administración");
  auto* va = new QVBoxLayout(TSEmailAdmin);
  auto* fa = new QFormLayout;
  LDireccionEmailAdmin = Etiqueta(TSEmailAdmin, "LDireccionEmailAdmin", "Dirección destinatario:");
  EdDireccionEmailAdmin = Edit(TSEmailAdmin, "EdDireccionEmailAdmin", 99);
  LTituloEmailAdmin = Etiqueta(TSEmailAdmin, "LTituloEmailAdmin", "Asunto:");
  EdTituloEmailAdmin = Edit(TSEmailAdmin, "EdTituloEmailAdmin", 99);
  fa->addRow(LDireccionEmailAdmin, EdDireccionEmailAdmin);
  fa->addRow(LTituloEmailAdmin, EdTituloEmailAdmin);
  va->addLayout(fa);
  std::tie(LTextoEmailAdmin, MemoTextoEmailAdmin, BEnviarAdmin, BCancelarAdmin) =
      PieMensaje(TSEmailAdmin, va, "Admin", "Texto:", 1);

  // Settings.
  TSConfigEmail = Pestana(PageControl, "TSConfigEmail", "Configuración");
  auto* vc = new QVBoxLayout(TSConfigEmail);
  auto* fc = new QFormLayout;
  LDireccionEmailCentro = Etiqueta(TSConfigEmail, "LDireccionEmailCentro", "Dirección remitente:");
  EdDireccionEmailCentro = Edit(TSConfigEmail, "EdDireccionEmailCentro", 99);
  LSMTP = Etiqueta(TSConfigEmail, "LSMTP", "SMTP:");
  EdSMTPEmailCentro = Edit(TSConfigEmail, "EdSMTPEmailCentro", 99);
  LPuertoSMTP = Etiqueta(TSConfigEmail, "LPuertoSMTP", "Puerto SMTP:");
  EdPuertoSMTPEmailCentro = Edit(TSConfigEmail, "EdPuertoSMTPEmailCentro", 8);
  EdPuertoSMTPEmailCentro->setText(QStringLiteral("25"));
  LTextoPuertoSMTP = Etiqueta(TSConfigEmail, "LTextoPuertoSMTP", "(Normalmente 25, 465 o 587)");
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
  LEstado = new QLabel(this);
  LEstado->setObjectName(QStringLiteral("LEstado"));
  // Its line is kept while hidden: the buttons above stay where they are
  // when it shows.
  QSizePolicy reservado = LEstado->sizePolicy();
  reservado.setRetainSizeWhenHidden(true);
  LEstado->setSizePolicy(reservado);
  LEstado->hide();
  v->addWidget(LEstado);

  // From ConfigCorreo.
  const TConfigCorreo c = LeerConfigCorreo();
  for (const auto& [edit, campo] : CamposDelFormulario(*this)) edit->setText(Q1252(c.campos[campo]));
  EdPasswordEmailCentro->setText(Q1252(c.clave));
  if (!c.puerto.empty()) EdPuertoSMTPEmailCentro->setText(Q1252(c.puerto));
  CBGMail->setChecked(c.gmail);
  CBAutSegura->setChecked(c.autSegura);
  MemoTextoEmailProfes->setPlainText(TextoMemo(c.textoProfes));
  MemoTextoEmailAdmin->setPlainText(TextoMemo(c.textoAdmin));
  guardada_ = c;
  mostrada_ = Config();

  // FormCreate: the teachers, all marked but those whose message went, or
  // may have gone, from this timetable before, in this run or another.
  std::string error;
  if (!LeerFilasProfes(DirPrograma, Profes, &error))
    Mensaje(plat::Utf8AWin1252(error), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  std::string aviso;
  Envios = TEnviosCorreo::Leer(DirPrograma, &aviso);
  if (!aviso.empty()) Mensaje(aviso, TitulosMensaje[1], plat::MB_OK | plat::MB_ICONWARNING);
  Huellas = HuellasProfes(Profes);
  MarcarCorreoNoEnviados(Huellas, Envios);
  wwDBGridProfes->setRowCount(static_cast<int>(Profes.size()));
  for (std::size_t i = 0; i < Profes.size(); ++i) {
    const int f = static_cast<int>(i);
    wwDBGridProfes->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
    const std::string* textos[] = {&Profes[i].abrev, &Profes[i].nombre, &Profes[i].depart,
                                   &Profes[i].email};
    for (int k = 0; k < 4; ++k) wwDBGridProfes->setItem(f, k + 2, new QTableWidgetItem(Q1252(*textos[k])));
  }
  casillas_ = new plat::TCasillasRejilla(
      wwDBGridProfes, 1, [](int f) { return MarcadoCorreo(static_cast<std::size_t>(f)); },
      [](int f, bool si) {
        if (static_cast<std::size_t>(f) < NumMarcasCorreo) MarcasCorreo[f] = si ? 1 : 0;
      });
  Refrescar();
  TraducirColumnas();

  connect(BMarcaTodos, &QPushButton::clicked, this, [this] { BMarcaTodosClick(); });
  connect(BDesmarcaTodos, &QPushButton::clicked, this, [this] { BDesmarcaTodosClick(); });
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
  casillas_->Refrescar();
  const std::string ya = AvisoYaEnviados(Profes, Huellas, Envios);
  LYaEnviados->setText(Q1252(ya));
  LYaEnviados->setVisible(!ya.empty());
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
  for (const auto& [edit, campo] : CamposDelFormulario(*this)) c.campos[campo] = A1252(edit->text());
  c.clave = A1252(EdPasswordEmailCentro->text());
  c.puerto = A1252(EdPuertoSMTPEmailCentro->text());
  c.gmail = CBGMail->isChecked();
  c.autSegura = CBAutSegura->isChecked();
  return c;
}

void TFormEnviarEmail::done(int r) {
  // What the boxes show of a stored text is not always the text (a last
  // line break, CR LF, a port left empty showing 25): only what the user
  // changed replaces it.
  TConfigCorreo c = Config();
  const auto ahora = TextosCorreo(c), visto = TextosCorreo(mostrada_), antes = TextosCorreo(guardada_);
  for (std::size_t i = 0; i < ahora.size(); ++i)
    if (*ahora[i] == *visto[i]) *ahora[i] = *antes[i];
  GuardarConfigCorreo(c);
  QDialog::done(r);
}

void TFormEnviarEmail::Habilitar(bool si) {
  // Cancelar stays: it stops the sending.
  for (QWidget* w : std::initializer_list<QWidget*>{
           BMarcaTodos, BDesmarcaTodos, wwDBGridProfes, EdTituloEmailProfes, MemoTextoEmailProfes,
           BEnviarProfes, EdDireccionEmailAdmin, EdTituloEmailAdmin, MemoTextoEmailAdmin, BEnviarAdmin,
           TSConfigEmail, PageControl->tabBar()})
    w->setEnabled(si);
}

void TFormEnviarEmail::reject() {
  if (ocupado_) {
    // The message under way ends at its next turn; the account follows.
    cancelar_ = true;
    LEstado->setText(Q1252(Traducir("SCancelando", "Cancelando...")));
    return;
  }
  QDialog::reject();
}

bool TFormEnviarEmail::SeguirSinCaracteres(bool admin) {
  QString todo;
  for (const QLineEdit* e : {admin ? EdTituloEmailAdmin : EdTituloEmailProfes, EdDireccionEmailCentro,
                             EdSMTPEmailCentro, EdUsuarioEmailCentro, EdPasswordEmailCentro})
    todo += e->text();
  if (admin) todo += EdDireccionEmailAdmin->text();
  todo += (admin ? MemoTextoEmailAdmin : MemoTextoEmailProfes)->toPlainText();
  const std::string perdidos = SinWin1252(todo.toStdString());
  if (perdidos.empty()) return true;
  // Shown one by one, as they are: the box speaks UTF-8 here.
  QString lista;
  for (const char32_t c : QString::fromStdString(perdidos).toUcs4()) {
    if (!lista.isEmpty()) lista += QLatin1Char(' ');
    lista += QString::fromUcs4(&c, 1);
  }
  const std::string texto =
      plat::Win1252AUtf8(Traducir("SCorreoCaracteres",
                                  "Estos caracteres no se pueden guardar ni enviar y se cambiarán por \"?\":")) +
      " " + lista.toStdString() + "\n" +
      plat::Win1252AUtf8(Traducir("SCorreoEnviarIgual", "¿Enviar de todos modos?"));
  return plat::ui().Mensaje(texto, plat::Win1252AUtf8(TitulosMensaje[1]), plat::MB_YESNO | plat::MB_ICONQUESTION) ==
         plat::IDYES;
}

bool TFormEnviarEmail::SeguirConDireccionesCompartidas() {
  // A mailbox that had a teacher's timetable from this timetable counts:
  // another's would reach it now.
  std::vector<bool> enviados(Profes.size());
  for (std::size_t i = 0; i < Profes.size() && i < Huellas.size(); ++i)
    enviados[i] = Envios.Estado(Huellas[i]) != EstadoCorreo::SinEnviar;
  const std::vector<TDireccionCompartida> compartidas = DireccionesCompartidas(Profes, enviados);
  if (compartidas.empty()) return true;
  // Another's timetable in a mailbox is not sent unasked: No is the default.
  return Mensaje(PreguntaDireccionesCompartidas(compartidas), TitulosMensaje[1],
                 plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) == plat::IDYES;
}

bool TFormEnviarEmail::SeguirConYaEnviados() {
  const std::vector<std::size_t> filas = FilasYaEnviadas(Profes, Huellas, Envios);
  if (filas.empty()) return true;
  // A second copy goes only when the user says so: No, the default, sends
  // the others only.
  const int r = Mensaje(PreguntaOtraCopia(Profes, Huellas, Envios, filas), TitulosMensaje[1],
                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
  if (r == plat::IDYES) return true;
  if (r != plat::IDNO) return false;
  for (const std::size_t i : filas)
    if (i < NumMarcasCorreo) MarcasCorreo[i] = 0;
  Refrescar();
  return true;
}

bool TFormEnviarEmail::Enviar(bool admin) {
  if (ocupado_) return false;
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
  if (!SeguirSinCaracteres(admin)) return false;
  if (!admin && !(SeguirConYaEnviados() && SeguirConDireccionesCompartidas())) return false;
  // A second copy is sent only when the user says so: No is the default.
  if (admin) {
    const EstadoCorreo antes = Envios.Estado(HuellaCorreoAdmin(c.campos[CorreoDireccionAdmin]));
    if (antes != EstadoCorreo::SinEnviar &&
        Mensaje(PreguntaOtraCopiaAdmin(c.campos[CorreoDireccionAdmin], antes), TitulosMensaje[1],
                plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
      return false;
  }
  const fs::path ktemp = plat::DirKtemp(DirPrograma);
  std::error_code ec;
  fs::create_directories(ktemp, ec);
  const TRenderPdf render = [](int tipo, const std::string& lista, const fs::path& pdf) {
    return ExportarHorarioPdf(tipo, lista.c_str(), pdf.string());
  };
  // From here to the end Cancelar stops the sending, not the form; so does
  // a request to end the program.
  TFinPedido terminar(&cancelar_);
  ocupado_ = true;
  cancelar_ = false;
  Habilitar(false);
  LEstado->setText(Q1252(Traducir("SPreparandoCorreo", "Preparando los horarios en PDF...")));
  LEstado->show();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const auto fin = [this] {
    QApplication::restoreOverrideCursor();
    LEstado->hide();
    Habilitar(true);
    ocupado_ = false;
  };
  // The model is read here, on the window's thread, between turns of its
  // events: each teacher's PDFs are said, and Cancelar stops them; only the
  // messages travel on the other thread.
  const auto avance = [this](std::size_t fila, std::size_t hechos, std::size_t total) {
    LEstado->setText(Q1252(plat::Formatear(
        Traducir("SPreparandoCorreoProfe", "Preparando el horario de %s en PDF (%s de %s)..."),
        {Profes[fila].abrev, std::to_string(hechos + 1), std::to_string(total)})));
    QApplication::processEvents();
    return !cancelar_;
  };
  const auto avanceAdmin = [this](std::size_t, std::size_t hechos, std::size_t total) {
    LEstado->setText(Q1252(plat::Formatear(Traducir("SPreparandoCorreoAdmin", "Preparando %s (%s de %s)..."),
                                           {PdfsAdmin[hechos], std::to_string(hechos + 1), std::to_string(total)})));
    QApplication::processEvents();
    return !cancelar_;
  };
  const TCorreoPreparado prep = admin ? DestinatariosAdmin(ktemp, c.campos[CorreoDireccionAdmin], render, avanceAdmin)
                                      : DestinatariosProfes(ktemp, Profes, render, avance);
  if (terminar.Recibida()) {
    BorrarPdfsCorreo(prep);
    terminar.Terminar();
  }
  // Nothing more to stop but the messages over SMTP.
  if (prep.cancelado || (admin && prep.destinos.empty()) || c.gmail) terminar.Soltar();
  if (prep.cancelado) {
    BorrarPdfsCorreo(prep);
    fin();
    Mensaje(Traducir("SCorreoCancelado", "Se ha cancelado el envío.") + "\n\n" +
                TextoRed("SCorreoNingunoEnviado", "No se ha enviado ningún correo."),
            TitulosMensaje[1], plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  if (admin && prep.destinos.empty()) {
    BorrarPdfsCorreo(prep);
    fin();
    // Without its timetables the message is not worth sending.
    Mensaje(Traducir("SCorreoAdminSinPdf",
                     "No se han podido crear los horarios en PDF; no se ha enviado el correo.") +
                "\n" + InformeCorreo({}, {}, prep.omitidos),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  if (c.gmail) {
    fin();
    const fs::path trabajo = ktemp / ArchivoTrabajoCorreo;
    std::string error;
    if (!EscribirTrabajoCorreo(trabajo, TrabajoCorreo(c, admin, prep.destinos), &error)) {
      BorrarPdfsCorreo(prep);
      Mensaje(plat::Utf8AWin1252(trabajo.string() + ": " + error), TitulosMensaje[0],
              plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
    // The sender reads them; they go when it ends.
    pdfsEnviador_ = prep.pdfs;
    if (!LanzaEnviador("DovavaDudur.exe")) {
      fs::remove(trabajo, ec);
      BorrarPdfsCorreo(prep);
      Mensaje(Traducir("SNoEnviador", "No se ha podido iniciar el programa de envío de correo ") +
                  "DovavaDudur",
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
    return true;
  }
  // What the window says as each message starts, made here: the sending
  // thread only names the message.
  std::vector<QString> estados;
  for (std::size_t i = 0; i < prep.destinos.size(); ++i) {
    const TDestinatarioCorreo& d = prep.destinos[i];
    const std::string quedan = std::to_string(prep.destinos.size() - i - 1);
    if (d.fila < 0) {
      estados.push_back(Q1252(plat::Formatear(Traducir("SEnviandoCorreoAdmin", "Enviando los horarios a %s..."),
                                              {d.email})));
      continue;
    }
    const TFilaProfe& p = Profes[static_cast<std::size_t>(d.fila)];
    const std::string quien = p.nombre.empty() ? p.abrev : p.nombre + " (" + p.abrev + ")";
    estados.push_back(Q1252(plat::Formatear(
        Traducir("SEnviandoCorreoProfe", "Enviando el horario de %s a %s; quedan %s más."),
        {quien, d.email, quedan})));
  }
  const auto aviso = [this, &estados](std::size_t i) {
    const QString q = estados[i];
    QMetaObject::invokeMethod(
        this,
        [this, q] {
          if (!cancelar_) LEstado->setText(q);
        },
        Qt::QueuedConnection);
  };
  if (!estados.empty()) LEstado->setText(estados.front());
  const std::string archivoCA = plat::ServicioRegistro(DirPrograma, "Smtp").archivoCA;
  // Each message is kept in the program folder as it goes, on the sending
  // thread (the window leaves Envios alone meanwhile): may have gone before
  // it starts, then what became of it; an end of the program in the middle
  // of the send forgets none that may have reached its teacher. The first
  // failure to write it is said at the end.
  std::string sinRegistro;
  const auto anotar = [this, &prep, &sinRegistro](std::size_t i, bool empieza, EstadoCorreo estado) {
    std::string error;
    const bool bien = empieza ? Envios.Empezar(prep.destinos[i], &error)
                              : Envios.Terminar(prep.destinos[i], estado, &error);
    if (!bien && sinRegistro.empty()) sinRegistro = error;
  };
  TResultadoCorreo r;
  plat::TrabajarSinBloquear(
      [&] { r = EnviarPorSmtp(c, admin, prep.destinos, archivoCA, &cancelar_, aviso, anotar); });
  // The timetables leave the exchange folder with the sending.
  BorrarPdfsCorreo(prep);
  fin();
  // Asked to end while sending: what went is on disk, the PDFs are gone.
  terminar.Soltar();
  // Who got his message is unmarked: the next Enviar sends the rest. So is
  // who may have got it: a second copy goes only if the user says so. Both
  // are kept in the program folder, for this timetable whenever it is open.
  bool dudosos = false;
  for (std::size_t i = 0; i < prep.destinos.size(); ++i) {
    const bool quiza = r.estados[i] == EstadoCorreo::SinConfirmar;
    dudosos = dudosos || quiza;
    if ((r.estados[i] == EstadoCorreo::Enviado || quiza) && prep.destinos[i].fila >= 0 &&
        static_cast<std::size_t>(prep.destinos[i].fila) < NumMarcasCorreo)
      MarcasCorreo[prep.destinos[i].fila] = 0;
  }
  Refrescar();
  std::string cuenta = InformeCorreo(prep.destinos, r, prep.omitidos);
  if (dudosos)
    cuenta += "\n" + (admin ? Traducir("SCorreoQuizaAdmin",
                                        "Antes de enviarlo otra vez se le preguntará.")
                             : Traducir("SCorreoQuizaDesmarcados",
                                        "Se han desmarcado: márquelos de nuevo solo si está seguro de que no lo han recibido."));
  if (!sinRegistro.empty()) cuenta += "\n\n" + sinRegistro;
  if (r.cancelado) {
    Mensaje(Traducir("SCorreoCancelado", "Se ha cancelado el envío.") + "\n\n" + cuenta, TitulosMensaje[1],
            plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  if (!r.ok) {
    // The form stays open: the user mends the account or the address and
    // sends again; those already sent are unmarked.
    Mensaje(r.error.empty() ? cuenta : r.error + "\n\n" + cuenta, TitulosMensaje[0],
            plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // A timetable that could not be made is a fault to mend, not news.
  bool sinPdf = false;
  for (const TOmitidoCorreo& o : prep.omitidos)
    sinPdf = sinPdf || o.motivo == MotivoOmitido::SinPdf || o.motivo == MotivoOmitido::SinPdfGrupo;
  // So is a record of the sending that will not outlast the program.
  const bool advertir = sinPdf || !sinRegistro.empty();
  Mensaje(cuenta, TitulosMensaje[advertir ? 1 : 2],
          plat::MB_OK | (advertir ? plat::MB_ICONWARNING : plat::MB_ICONINFORMATION));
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
  // The job file holds the password, the PDFs people's timetables: they go
  // when the sender is done.
  const auto fin = [p, trabajo, pdfs = pdfsEnviador_] {
    std::error_code ec;
    fs::remove(trabajo, ec);
    for (const fs::path& f : pdfs) fs::remove(f, ec);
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
