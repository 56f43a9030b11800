/*
 * Builds the find and replace window and turns its buttons into table commands. Each command goes
 * through Preparar, which asks the callbacks for the current grid and table and settles any
 * pending edit; then the functions of dialogs/Buscar.h do the work, and Mostrar puts the searched
 * column back in view. Replacements are checked before the table is touched, and those that
 * succeed raise the global flags DatosModificados and CambiosSinValidar. Widget texts are UTF-8 on
 * the Qt side and Windows-1252 on the table side, so they are converted at this border.
 */
#include "dialogs/BuscarQt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/EnlaceMarcoDatos.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string AWin(const QString& s) { return plat::Utf8AWin1252(s.toStdString()); }
}  // namespace

TFormBuscar::TFormBuscar(QWidget* propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormBuscar"));
  setWindowTitle(Q("Buscar"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  // Not modal, so the user can go on working in the grid and change column or row between two
  // searches.
  setModal(false);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  LBuscar = new QLabel(Q("Buscar:"), this);
  LBuscar->setObjectName(QStringLiteral("LBuscar"));
  TextoBuscar = new QLineEdit(this);
  TextoBuscar->setObjectName(QStringLiteral("TextoBuscar"));
  LBuscar->setBuddy(TextoBuscar);
  LReemplazar = new QLabel(Q("Reemplazar:"), this);
  LReemplazar->setObjectName(QStringLiteral("LReemplazar"));
  TextoReemplazar = new QLineEdit(this);
  TextoReemplazar->setObjectName(QStringLiteral("TextoReemplazar"));
  LReemplazar->setBuddy(TextoReemplazar);
  g->addWidget(LBuscar, 0, 0);
  g->addWidget(TextoBuscar, 0, 1);
  g->addWidget(LReemplazar, 1, 0);
  g->addWidget(TextoReemplazar, 1, 1);
  LColumna = new QLabel(this);
  LColumna->setObjectName(QStringLiteral("LColumna"));
  g->addWidget(LColumna, 2, 0, 1, 2);
  TextoBuscar->setMinimumWidth(200);

  auto* medio = new QHBoxLayout;
  raiz->addLayout(medio);
  auto* opciones = new QVBoxLayout;
  medio->addLayout(opciones);
  CBMayoMin = new QCheckBox(Q("Mayúsculas o minúsculas"), this);
  CBMayoMin->setObjectName(QStringLiteral("CBMayoMin"));
  CBMayoMin->setChecked(true);
  CBPalabraCompleta = new QCheckBox(Q("Palabra completa"), this);
  CBPalabraCompleta->setObjectName(QStringLiteral("CBPalabraCompleta"));
  opciones->addWidget(CBMayoMin);
  opciones->addWidget(CBPalabraCompleta);
  RBDireccion = new QGroupBox(Q("Dirección"), this);
  RBDireccion->setObjectName(QStringLiteral("RBDireccion"));
  // Adding the radio buttons to this layout makes the group box their parent. Qt keeps radio
  // buttons with the same parent exclusive, so choosing one direction clears the other.
  auto* dir = new QHBoxLayout(RBDireccion);
  // The two directions are told apart by their pictures: down and up.
  fcImageBtn1 = new QRadioButton(this);
  fcImageBtn1->setObjectName(QStringLiteral("fcImageBtn1"));
  fcImageBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  fcImageBtn1->setToolTip(Q("Hacia el final"));
  fcImageBtn1->setChecked(true);
  fcImageBtn2 = new QRadioButton(this);
  fcImageBtn2->setObjectName(QStringLiteral("fcImageBtn2"));
  fcImageBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  fcImageBtn2->setToolTip(Q("Hacia el principio"));
  dir->addWidget(fcImageBtn1);
  dir->addWidget(fcImageBtn2);
  medio->addWidget(RBDireccion);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BBusca = new QPushButton(Q("&Buscar"), this);
  BBusca->setObjectName(QStringLiteral("BBusca"));
  BBusca->setDefault(true);
  BReemplazar = new QPushButton(Q("&Reemplazar"), this);
  BReemplazar->setObjectName(QStringLiteral("BReemplazar"));
  BReemplazaTodo = new QPushButton(Q("Reemplazar &todo"), this);
  BReemplazaTodo->setObjectName(QStringLiteral("BReemplazaTodo"));
  for (QPushButton* b : {BBusca, BReemplazar, BReemplazaTodo}) botones->addWidget(b);
  connect(BBusca, &QPushButton::clicked, this, [this] { BBuscaClick(); });
  connect(BReemplazar, &QPushButton::clicked, this, [this] { BReemplazarClick(); });
  connect(BReemplazaTodo, &QPushButton::clicked, this, [this] { ReemplazaTodo0Click(); });
  // The global pointer names the window built last; the destructor clears it only while it still
  // names this one.
  FormBuscar = this;
}

TFormBuscar::~TFormBuscar() {
  QObject::disconnect(seguir_);
  if (FormBuscar == this) FormBuscar = nullptr;
}

void TFormBuscar::closeEvent(QCloseEvent* e) {
  // The ignored event stops Qt from closing the window, so the object lives on with its contents
  // and hide() only takes it off the screen.
  e->ignore();
  hide();
}

void TFormBuscar::Abrir() {
  // A window already on screen is only brought to the front and given the keyboard.
  if (!isVisible()) show();
  raise();
  activateWindow();
  TextoBuscar->setFocus(Qt::ActiveWindowFocusReason);
  TextoBuscar->selectAll();
}

TOpcionesBuscar TFormBuscar::Opciones() const {
  TOpcionesBuscar o;
  // The cells are compared as Windows-1252 bytes, so the typed text has to be in the same
  // encoding.
  o.texto = AWin(TextoBuscar->text());
  o.mayoMin = CBMayoMin->isChecked();
  o.palabraCompleta = CBPalabraCompleta->isChecked();
  // The two directions exclude each other, so reading the upward button is enough.
  o.haciaAtras = fcImageBtn2->isChecked();
  return o;
}

bool TFormBuscar::Coincide(const std::string& valor, const std::string& texto) const {
  // The leading :: picks the free function; the member of the same name would hide it. The
  // direction plays no part in judging one cell.
  return ::Coincide(valor, texto, CBMayoMin->isChecked(), CBPalabraCompleta->isChecked());
}

void TFormBuscar::ActualizarTitulo() {
  // While the window is hidden nothing is done, not even following the grid, so a call made before
  // showing it has no effect.
  if (!isVisible()) return;
  plat::TDBGrid* g = Rejilla ? Rejilla() : nullptr;
  std::string titulo = Traducir("SBuscar", "Buscar");
  std::string columna;
  if (g && g->Modelo()) {
    // A selected field without a column in the grid gives a negative index, and the title then
    // carries no column name.
    const int c = g->ColumnaDeCampo(g->CampoSeleccionado());
    columna = c >= 0 ? g->Modelo()->TituloColumna(c) : std::string();
    for (char& ch : columna)
      if (ch == '~') ch = ' ';
    titulo += " " + columna;
    // The old connection is dropped first. Otherwise each call would add one more, and since the
    // slot calls this method again they would multiply; it also lets go of a grid that is no
    // longer current.
    QObject::disconnect(seguir_);
    if (QItemSelectionModel* s = g->selectionModel())
      seguir_ = connect(s, &QItemSelectionModel::currentColumnChanged, this,
                        [this] { ActualizarTitulo(); });
  }
  const QString caption = QString::fromStdString(plat::Win1252AUtf8(titulo));
  setWindowTitle(caption);
  LColumna->setText(QString::fromStdString(plat::Win1252AUtf8(
      Traducir("SBuscarEnColumna", "Busca en la columna:") + " " + columna)));
  // Wide enough for the whole caption beside the title bar's buttons.
  const int ancho = fontMetrics().horizontalAdvance(caption) * 5 / 4 + 120;
  if (width() < ancho) resize(ancho, height());
}

bool TFormBuscar::Preparar(plat::TDBGrid*& g, plat::dbase::TTable*& t, std::string& campo) {
  // The callbacks may be unset or answer null; both cases end in false below.
  g = Rejilla ? Rejilla() : nullptr;
  t = Tabla ? Tabla() : nullptr;
  if (!g || !t || !t->Active() || t->IsEmpty()) return false;
  campo = g->CampoSeleccionado();
  if (campo.empty() || !t->FindField(campo)) return false;
  // The cell editor is closed before the table's state is read, so that an edit it leaves pending
  // in the row is posted as well. A refusal at either step stops the command with the user's row
  // as it was being edited.
  if (!g->CerrarEditor()) return false;
  if (t->State() != plat::dbase::TDataSetState::dsBrowse && !g->Post()) return false;
  return true;
}

void TFormBuscar::Mostrar(plat::TDBGrid* g, const std::string& campo) {
  // The search moves the table by rows only; the column is selected again here so that the next
  // command works on the same field.
  g->SetCampoSeleccionado(campo);
  g->viewport()->update();
}

bool TFormBuscar::BuscarSiguiente() {
  plat::TDBGrid* g = nullptr;
  plat::dbase::TTable* t = nullptr;
  std::string campo;
  if (!Preparar(g, t, campo)) return false;
  bool hallado = false;
  {
    // The guard lasts only for this block: the cursor's move happens inside it, and it has ended
    // when Mostrar updates the grid.
    plat::dbase::TControlesDesactivados controles(*t);
    hallado = ::BuscarSiguiente(*t, campo, Opciones());
  }
  // Done without a match too, because the cursor has then moved to the last row, or to the first
  // when searching backwards.
  Mostrar(g, campo);
  return hallado;
}

void TFormBuscar::BBuscaClick() {
  // BuscarSiguiente only answers true or false; the message belongs to the button, so other
  // callers can search silently.
  if (!BuscarSiguiente())
    Mensaje(Traducir("SFinalLista", "Se ha llegado al final de la lista"), TitulosMensaje[0],
            plat::MB_OK);
}

bool TFormBuscar::ReemplazoValido(plat::dbase::TTable& t, const std::string& campo,
                                  const std::string& valor) {
  // A ValorRechazado set by the owner takes the place of the standard checks and is not added to
  // them. Either way an empty reason means the value is accepted.
  const std::string motivo =
      ValorRechazado ? ValorRechazado(t, campo, valor) : RechazoValor(t, campo, valor);
  if (motivo.empty()) return true;
  Mensaje(motivo, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  TextoReemplazar->setFocus();
  TextoReemplazar->selectAll();
  return false;
}

void TFormBuscar::BReemplazarClick() {
  plat::TDBGrid* g = nullptr;
  plat::dbase::TTable* t = nullptr;
  std::string campo;
  if (!Preparar(g, t, campo)) return;
  const std::string valor = AWin(TextoReemplazar->text());
  // Checked before Edit, so a value that is refused here leaves the row and the flags untouched.
  if (!ReemplazoValido(*t, campo, valor)) return;
  try {
    // The flags are raised only when the row was really posted.
    if (::Reemplazar(*t, campo, valor)) {
      DatosModificados = 1;
      CambiosSinValidar = 1;
    }
  } catch (const plat::dbase::EDatabaseError& e) {
    // The error may come with the row already in edit state; cancelling returns the table to
    // browsing before the message is shown.
    if (t->State() != plat::dbase::TDataSetState::dsBrowse) t->Cancel();
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  Mostrar(g, campo);
}

void TFormBuscar::ReemplazaTodo0Click() {
  plat::TDBGrid* g = nullptr;
  plat::dbase::TTable* t = nullptr;
  std::string campo;
  if (!Preparar(g, t, campo)) return;
  const std::string valor = AWin(TextoReemplazar->text());
  if (!ReemplazoValido(*t, campo, valor)) return;
  int n = 0;
  // Filled when a row raises an error. If the thirteenth match does so, n is 12, and the message
  // gives the reason first and then the count 12, with the stop icon.
  std::string error;
  {
    // The block ends the wait cursor before any message opens.
    plat::CursorEspera espera;
    n = ::ReemplazarTodo(*t, campo, Opciones(), valor, &error);
  }
  // The rows replaced before one the table refused stay replaced.
  if (!error.empty()) error = plat::Utf8AWin1252(error) + "\n";
  // Looks at the count and not at the error: rows posted before a refusal are changes as well.
  if (n > 0) {
    DatosModificados = 1;
    CambiosSinValidar = 1;
  }
  Mostrar(g, campo);
  // Said every time, none included: the user sees what the command did.
  Mensaje(error + Traducir("SReemplazados", "Valores reemplazados:") + " " + std::to_string(n),
          TitulosMensaje[error.empty() ? 2 : 0],
          plat::MB_OK | (error.empty() ? plat::MB_ICONINFORMATION : plat::MB_ICONSTOP));
}
