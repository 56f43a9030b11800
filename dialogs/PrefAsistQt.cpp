/*
 * Shows the modal window in which the user builds a preference text from a kind, an hour range and
 * a choice of days. The widgets are a front for Estado: clicks on the day boxes change it and
 * MostrarDias repaints the boxes from it, while the kind, hour, number and sample fields are read
 * into it when BAnadirClick runs. A caller constructs the dialog, sets the sample with
 * PonerMuestra, runs exec and, on a result of 1, reads Muestra. Texts are Windows-1252 in Estado
 * and are converted on the way to and from Qt.
 */
#include "dialogs/PrefAsistQt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/Mensajes.h"
#include "platform/qt/Nombrado.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

TFormPrefAsist* FormPrefAsist = nullptr;

namespace {

using plat::Nombrado;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TFormPrefAsist::TFormPrefAsist(QWidget* propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormPrefAsist"));
  setWindowTitle(Q("Asistente de preferencias"));
  // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
  // again. Escape still ends the dialog, with the result 0.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  raiz->addLayout(arriba);

  auto* tipo = Nombrado(new QGroupBox(Q("Tipo"), this), "GBTipo");
  auto* vt = new QVBoxLayout(tipo);
  // The six buttons share one parent, which is what makes Qt keep them exclusive without a button
  // group. Under different parents several could be checked at once.
  RBProhibAbs = Nombrado(new QRadioButton(Q("Prohibición absoluta (z)"), tipo), "RBProhibAbs");
  RBProhib = Nombrado(new QRadioButton(Q("Prohibición (x)"), tipo), "RBProhib");
  RBNoUsarSiPosible = Nombrado(new QRadioButton(Q("No usar si es posible"), tipo), "RBNoUsarSiPosible");
  RBPrincipioInterv =
      Nombrado(new QRadioButton(Q("Poner al principio del intervalo"), tipo), "RBPrincipioInterv");
  RBFinInterv = Nombrado(new QRadioButton(Q("Poner al final del intervalo"), tipo), "RBFinInterv");
  RBPonObli = Nombrado(new QRadioButton(Q("Poner sesión obligatoriamente"), tipo), "RBPonObli");
  for (QRadioButton* r : {RBProhibAbs, RBProhib, RBNoUsarSiPosible, RBPrincipioInterv, RBFinInterv,
                          RBPonObli})
    vt->addWidget(r);
  arriba->addWidget(tipo);

  auto* derecha = new QVBoxLayout;
  arriba->addLayout(derecha);
  auto* horas = Nombrado(new QGroupBox(Q("Horas"), this), "GBHoras");
  auto* hh = new QHBoxLayout(horas);
  hh->addWidget(Nombrado(new QLabel(Q("Desde:"), horas), "LDesde"));
  EdDesde = Nombrado(new QLineEdit(horas), "EdDesde");
  hh->addWidget(EdDesde);
  hh->addWidget(Nombrado(new QLabel(Q("Hasta:"), horas), "LHasta"));
  EdHasta = Nombrado(new QLineEdit(horas), "EdHasta");
  hh->addWidget(EdHasta);
  for (QLineEdit* e : {EdDesde, EdHasta}) e->setMaximumWidth(50);
  derecha->addWidget(horas);

  auto* dias = Nombrado(new QGroupBox(Q("Días"), this), "GBDias");
  auto* gd = new QGridLayout(dias);
  CBTodosDias = Nombrado(new QCheckBox(Q("Todos los días"), dias), "CBTodosDias");
  gd->addWidget(CBTodosDias, 0, 0, 1, 2);
  static const char* const nombres[7] = {"CBLunes", "CBMartes", "CBMierc", "CBJueves",
                                         "CBViernes", "CBSabado", "CBDomingo"};
  static const char* const textos[7] = {"Lunes", "Martes", "Miércoles", "Jueves",
                                        "Viernes", "Sábado", "Domingo"};
  for (int d = 0; d < 7; ++d) {
    CBDias[static_cast<std::size_t>(d)] = Nombrado(new QCheckBox(Q(textos[d]), dias), nombres[d]);
    // Monday to Thursday fill rows 1 to 4 of the first column and the rest go to the second: for d
    // = 5 the row is 1 + 5 % 4 = 2 and the column 5 / 4 = 1.
    gd->addWidget(CBDias[static_cast<std::size_t>(d)], 1 + d % 4, d / 4);
  }
  CBNumDias = Nombrado(new QCheckBox(Q("Número de días"), dias), "CBNumDias");
  EdNumDias = Nombrado(new QLineEdit(dias), "EdNumDias");
  EdNumDias->setMaximumWidth(40);
  gd->addWidget(CBNumDias, 5, 0);
  gd->addWidget(EdNumDias, 5, 1);
  derecha->addWidget(dias);

  auto* muestra = new QHBoxLayout;
  EdMuestra = Nombrado(new QLineEdit(this), "EdMuestra");
  EdMuestra->setMinimumWidth(360);
  BAnadir = Nombrado(new QPushButton(Q("Añadir"), this), "BAnadir");
  BBorrar = Nombrado(new QPushButton(Q("Borrar"), this), "BBorrar");
  muestra->addWidget(EdMuestra, 1);
  muestra->addWidget(BAnadir);
  muestra->addWidget(BBorrar);
  raiz->addLayout(muestra);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  BOK = Nombrado(new QPushButton(Q("OK"), this), "BOK");
  BCancelar = Nombrado(new QPushButton(Q("Cancelar"), this), "BCancelar");
  BOK->setDefault(true);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  raiz->addLayout(botones);

  // The user's click raises clicked but setChecked does not, so MostrarDias can set the boxes from
  // inside these handlers without calling them again.
  connect(CBTodosDias, &QCheckBox::clicked, this, [this] { CBTodosDiasClick(); });
  connect(CBNumDias, &QCheckBox::clicked, this, [this] { CBNumDiasClick(); });
  for (int d = 0; d < 7; ++d)
    connect(CBDias[static_cast<std::size_t>(d)], &QCheckBox::clicked, this,
            [this, d] { CBLunesClick(d); });
  connect(BAnadir, &QPushButton::clicked, this, [this] { BAnadirClick(); });
  connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  // TFormPref::BAsistenteClick takes a result other than 1 as a cancel. OK does not run
  // BAnadirClick, so choices not yet added have no effect on the sample.
  connect(BOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
  FormPrefAsist = this;
  // Runs last because it writes to the widgets created above.
  FormCreate();
}

TFormPrefAsist::~TFormPrefAsist() {
  // If a later instance has taken the global over, it keeps it.
  if (FormPrefAsist == this) FormPrefAsist = nullptr;
}

void TFormPrefAsist::FormCreate() {
  Estado = TAsistentePref{};
  // Has to agree with the default Tipo, 'x', of the state just reset. EdMuestra is not touched
  // here.
  RBProhib->setChecked(true);
  EdDesde->setText(QString::fromStdString(Estado.Desde));
  EdHasta->setText(QString::fromStdString(Estado.Hasta));
  EdNumDias->setText(QString::fromStdString(Estado.NumDias));
  for (int d = 0; d < 7; ++d)
    CBDias[static_cast<std::size_t>(d)]->setVisible(TAsistentePref::DiaVisible(d));
  MostrarDias();
}

// Repaints the day controls together, because marking one way of choosing days can clear the
// others in Estado. The number can be typed only while that way is the chosen one.
void TFormPrefAsist::MostrarDias() {
  CBTodosDias->setChecked(Estado.TodosDias);
  CBNumDias->setChecked(Estado.PorNumDias);
  EdNumDias->setEnabled(Estado.PorNumDias);
  for (int d = 0; d < 7; ++d)
    CBDias[static_cast<std::size_t>(d)]->setChecked(Estado.Dias[static_cast<std::size_t>(d)]);
}

void TFormPrefAsist::CBTodosDiasClick() {
  Estado.MarcarTodosDias(CBTodosDias->isChecked());
  MostrarDias();
}

void TFormPrefAsist::CBNumDiasClick() {
  Estado.MarcarNumDias(CBNumDias->isChecked());
  MostrarDias();
}

void TFormPrefAsist::CBLunesClick(int dia) {
  Estado.MarcarDia(dia, CBDias[static_cast<std::size_t>(dia)]->isChecked());
  MostrarDias();
}

std::string TFormPrefAsist::Muestra() const {
  return plat::Utf8AWin1252(EdMuestra->text().toStdString());
}

void TFormPrefAsist::PonerMuestra(const std::string& texto) {
  // The field is one line: a line break between items reads as ",".
  std::string t;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // The pair counts as one break, so the second character is skipped: "ab\r\ncd" becomes
    // "ab,cd". A CR or LF outside such a pair is dropped without a comma.
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
      t += ',';
      ++i;
    } else if (texto[i] != '\r' && texto[i] != '\n') {
      t += texto[i];
    }
  }
  EdMuestra->setText(QString::fromStdString(plat::Win1252AUtf8(t)));
}

void TFormPrefAsist::BAnadirClick() {
  const std::pair<QRadioButton*, char> tipos[] = {{RBProhibAbs, 'z'},      {RBProhib, 'x'},
                                                  {RBNoUsarSiPosible, 'p'}, {RBPrincipioInterv, 'a'},
                                                  {RBFinInterv, 'd'},      {RBPonObli, 'o'}};
  // Cleared first, so that with no button checked the kind stays 0 and not that of the previous
  // addition.
  Estado.Tipo = 0;
  for (const auto& [r, k] : tipos)
    if (r->isChecked()) Estado.Tipo = k;
  Estado.Desde = plat::Utf8AWin1252(EdDesde->text().toStdString());
  Estado.Hasta = plat::Utf8AWin1252(EdHasta->text().toStdString());
  Estado.NumDias = plat::Utf8AWin1252(EdNumDias->text().toStdString());
  // Taken from the field at each addition, since the user can edit the sample by hand between two
  // of them.
  Estado.Muestra = Muestra();
  std::string aviso;
  const TAsistentePref::TCampo campo = Estado.Anadir(&aviso);
  if (campo == TAsistentePref::TCampo::Ninguno) {
    PonerMuestra(Estado.Muestra);
    return;
  }
  // Refused where it was typed, with the sample as it was.
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(aviso, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
  // Ninguno has returned above, so the last branch stands for TCampo::Muestra.
  QLineEdit* caja = campo == TAsistentePref::TCampo::Desde    ? EdDesde
                    : campo == TAsistentePref::TCampo::Hasta  ? EdHasta
                    : campo == TAsistentePref::TCampo::NumDias ? EdNumDias
                                                                : EdMuestra;
  caja->setFocus(Qt::OtherFocusReason);
  caja->selectAll();
}

void TFormPrefAsist::BBorrarClick() { EdMuestra->clear(); }
