/*
 * Builds the two modal dialogs that edit the scratch list of classrooms or teachers. The base
 * class makes the block panel, the grid, the navigator and the buttons, and each derived class
 * adds its own inputs and columns. The constructors need DataMod and leave handlers on the list
 * table, which outlives the dialog, so the destructors remove them. Adding a block or pressing OK
 * first posts the row being typed, which passes through the check set in BeforePost. The two
 * opening functions turn the result into 1 for OK and 2 for anything else.
 */
#include "dialogs/AnadirBloquesQt.h"

#include <cstdio>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Mensajes.h"
#include "platform/dbase/Dbf.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

// These point to the open dialog only while it runs modally; before and after they are null, and
// also during its construction.
TFormAnadirAulas* FormAnadirAulas = nullptr;
TFormAnadirProfes* FormAnadirProfes = nullptr;

namespace {

using plat::TColumnaDB;
using plat::dbase::TTable;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// Table and message texts are Windows-1252, so they go through UTF-8 on their way to Qt; WQ makes
// the return trip for what the user typed.
QString QW(const std::string& w) { return plat::QDeUtf8(plat::Win1252AUtf8(w)); }
std::string WQ(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

using plat::Nombrado;

TColumnaDB Col(const char* campo, int ancho, const char* titulo, bool soloLectura = false) {
  return plat::ColumnaUtf8(campo, ancho, titulo, soloLectura);
}

void Avisar(const std::string& texto) {
  // An empty first title means the titles have not been loaded yet.
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

}  // namespace

TFormAnadirBloque::TFormAnadirBloque(TTipoBloque tipo, QWidget* propietario)
    : QDialog(propietario), tipo_(tipo) {
  const bool aulas = tipo == TTipoBloque::Aulas;
  setWindowTitle(aulas ? Q("Añadir aulas") : Q("Añadir profesores"));
  TDataMod& dm = *DataMod;
  // The list is filled before the grid is bound and before BeforePost is set. The copied rows
  // therefore skip the check for repeated abbreviations, and a real table that already holds one
  // twice can still be opened.
  PrepararListaBloques(dm, tipo);
  TTable& lista = TablaListaBloques(dm, tipo);

  auto* raiz = new QHBoxLayout(this);
  panel_ = Nombrado(new QWidget(this), "Panel1");
  auto* izq = new QVBoxLayout(panel_);
  formulario_ = new QFormLayout;
  izq->addLayout(formulario_);
  LNombreEmpieza = Nombrado(new QLabel(Q("Nombre empieza con:"), panel_), "LNombreEmpieza");
  LAbrevEmpieza = Nombrado(new QLabel(Q("Abreviatura empieza con:"), panel_), "LAbrevEmpieza");
  LNumProf = Nombrado(new QLabel(aulas ? Q("Número de aulas:") : Q("Número de profesores:"), panel_),
                      "LNumProf");
  EdNombreEmpieza = Nombrado(new QLineEdit(panel_), "EdNombreEmpieza");
  EdAbrevEmpieza = Nombrado(new QLineEdit(panel_), "EdAbrevEmpieza");
  EdNumProf = Nombrado(new plat::TGiro(panel_), "EdNumProf");
  // Up to 99 rows, so a block that starts at 01 with no number taken stays within two digits. Zero
  // can be chosen, and then BAnadirBloqueClick adds nothing.
  EdNumProf->setRange(0, 99);
  EdNumProf->setValue(5);
  EdNombreEmpieza->setText(aulas ? QW(Traducir("SAula", "Aula")) : QW(Traducir("SProfe", "Profesor")));
  EdAbrevEmpieza->setText(aulas ? Q("Au") : Q("Pr"));
  formulario_->addRow(LNombreEmpieza, EdNombreEmpieza);
  formulario_->addRow(LAbrevEmpieza, EdAbrevEmpieza);
  formulario_->addRow(LNumProf, EdNumProf);
  BAnadirBloque = Nombrado(new QPushButton(Q("Añadir este bloque"), panel_), "BAnadirBloque");
  LExplica = Nombrado(
      new QLabel(aulas ? Q("Se pueden añadir bloques de aulas utilizando el esquema de la izquierda "
                           "o escribir las aulas una a una.")
                       : Q("Se pueden añadir bloques de profesores utilizando el esquema de la "
                           "izquierda o escribir los profesores uno a uno."),
                 panel_),
      "LExplica");
  LExplica->setWordWrap(true);
  izq->addWidget(BAnadirBloque);
  izq->addWidget(LExplica);
  izq->addStretch(1);
  auto* botones = new QHBoxLayout;
  BOK = Nombrado(new QPushButton(Q("&OK"), panel_), "BOK");
  BCancelar = Nombrado(new QPushButton(Q("&Cancelar"), panel_), "BCancelar");
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  izq->addLayout(botones);
  panel_->setFixedWidth(330);
  raiz->addWidget(panel_);

  auto* der = new QVBoxLayout;
  Rejilla = new plat::TDBGrid(this);
  Rejilla->SetTabla(&lista);
  Rejilla->SetPermitirInsertar(true);
  Rejilla->SetPermitirBorrar(true);
  Rejilla->SetLineasTitulo(2);
  Rejilla->SetColores(0xF0F0F0, plat::clWhite);
  Rejilla->OnCalcCellColors = [](plat::TDBGrid&, const plat::TCeldaDB&, plat::TColoresCelda& c) {
    c.fuente = plat::clBlack;
  };
  der->addWidget(Rejilla, 1);
  wwDBNavigator1 = Nombrado(new plat::TDBNavigator(this), "wwDBNavigator1");
  using B = plat::TBotonNavegador;
  // There is no post or cancel button here; the block and OK buttons post the pending row
  // themselves.
  wwDBNavigator1->SetBotones({B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete});
  wwDBNavigator1->SetTabla(&lista);
  der->addWidget(wwDBNavigator1);
  raiz->addLayout(der, 1);

  // A row typed in the list is checked before it is kept.
  lista.BeforePost = [](TTable& t) {
    const std::string e = ErrorFilaBloques(t);
    if (e.empty()) return;
    Avisar(e);
    // Aborting stops the post once the message has been shown, so the row stays open for
    // correction.
    plat::dbase::Abort();
  };
  connect(BAnadirBloque, &QPushButton::clicked, this, [this] { BAnadirBloqueClick(); });
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  // Cancel writes nothing to the real table; the rows left in the list are cleared the next time
  // it is prepared.
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
  resize(980, 600);
}

TFormAnadirBloque::~TFormAnadirBloque() {
  // Without the data module there is no table left to detach from.
  if (!DataMod) return;
  TTable& lista = TablaListaBloques(*DataMod, tipo_);
  // Grid and navigator let go of the table first, so they do not follow the cancel below. A row
  // still being typed is dropped, not posted.
  Rejilla->SetTabla(nullptr);
  wwDBNavigator1->SetTabla(nullptr);
  if (lista.Active() && lista.State() != plat::dbase::TDataSetState::dsBrowse) lista.Cancel();
  lista.BeforePost = nullptr;
}

TBloque TFormAnadirBloque::Bloque() const {
  TBloque b;
  b.nombre = WQ(EdNombreEmpieza->text());
  b.abrev = WQ(EdAbrevEmpieza->text());
  b.numero = EdNumProf->value();
  // The derived class fills in the fields of its own kind; those of the other kind keep the
  // defaults of TBloque.
  Completar(b);
  return b;
}

void TFormAnadirBloque::BAnadirBloqueClick() {
  if (!plat::ComprobarGiros(panel_)) return;
  if (EdNumProf->value() < 1) return;
  const TBloque b = Bloque();
  // A prefix too long for its field is refused where it was typed: the
  // rows would be cut short, their numbers lost.
  int maximo = 0;
  // Checked before anything is posted or added, so a refused prefix leaves the list as it was.
  if (const TPrefijoBloque p = PrefijoQueNoCabe(*DataMod, tipo_, b, &maximo);
      p != TPrefijoBloque::Ninguno) {
    Avisar(Traducir("SValorLargo", "No cabe en el campo; caracteres como mucho:") + " " +
           std::to_string(maximo));
    QLineEdit* caja = p == TPrefijoBloque::Abrev ? EdAbrevEmpieza : EdNombreEmpieza;
    caja->setFocus(Qt::OtherFocusReason);
    caja->selectAll();
    return;
  }
  // Posting through the grid runs the row check; if the row is refused, the block is not added and
  // the user can correct it.
  if (!Rejilla->Post()) return;
  const int anadidas = AnadirBloque(*DataMod, tipo_, b);
  if (anadidas < b.numero) {
    char texto[256];
    // A translation has to keep both %d in this order, rows added and then rows asked for. A
    // longer text is cut to the buffer.
    std::snprintf(texto, sizeof texto,
                  Traducir("SBloqueCorto",
                           "Se han añadido %d de %d: no quedan más números que quepan con ese comienzo de abreviatura.")
                      .c_str(),
                  anadidas, b.numero);
    Avisar(texto);
  }
}

void TFormAnadirBloque::BOKClick() {
  // A refused row keeps the dialog open, with nothing written to the real table.
  if (!Rejilla->Post()) return;
  std::string aviso;
  bool bien = false;
  {
    // The inner block ends the wait cursor before a warning can appear.
    plat::CursorEspera espera;
    try {
      bien = AceptarBloques(*DataMod, tipo_, &aviso);
    } catch (const std::exception& e) {
      // bien is still false here, so the text of the exception is shown below like the message of
      // a full table.
      aviso = e.what();
    }
  }
  if (!bien && !aviso.empty()) Avisar(aviso);
  // The dialog closes even after a warning, and the rows written before the stop remain in the
  // real table.
  done(1);
}

// Only the classroom dialog uses these titles: its constructor sets them, and
// MostrarFormAnadirAulas sets them again after the translation.
void TFormAnadirBloque::TitulosColumnas() {
  Rejilla->SetTituloColumna("ABREV", Traducir("SAbrev", "Abrev"));
  Rejilla->SetTituloColumna("NOMBRE", Traducir("SNombre", "Nombre"));
  Rejilla->SetTituloColumna("MAXALUM", Traducir("SNalum", "Nº~Alum"));
  Rejilla->SetTituloColumna("EDIFICIO", Traducir("SEdif", "Edif"));
}

TFormAnadirAulas::TFormAnadirAulas(QWidget* propietario)
    : TFormAnadirBloque(TTipoBloque::Aulas, propietario) {
  setObjectName(QStringLiteral("FormAnadirAulas"));
  // Another name for the grid of the base class, not a second grid.
  DBGridAulas = Nombrado(Rejilla, "DBGridAulas");
  DBGridAulas->SetColumnas({Col("ABREV", 10, "Abrev."), Col("NOMBRE", 60, "Nombre"),
                            Col("MAXALUM", 10, "Max~Alumnos"), Col("EDIFICIO", 4, "Edif")});
  LEdificio = Nombrado(new QLabel(Q("Edificio:"), panel_), "LEdificio");
  LMaxAlumAula = Nombrado(new QLabel(Q("Máximo de alumnos por aula: "), panel_), "LMaxAlumAula");
  EdEdificio = Nombrado(new QLineEdit(panel_), "EdEdificio");
  EdEdificio->setMaxLength(1);
  EdMaxAlumAula = Nombrado(new plat::TGiro(panel_), "EdMaxAlumAula");
  EdMaxAlumAula->setRange(0, 500);
  EdMaxAlumAula->setValue(40);
  formulario_->addRow(LEdificio, EdEdificio);
  formulario_->addRow(LMaxAlumAula, EdMaxAlumAula);
  TitulosColumnas();
}

void TFormAnadirAulas::Completar(TBloque& b) const {
  b.edificio = WQ(EdEdificio->text());
  b.maxAlum = EdMaxAlumAula->value();
}

TFormAnadirProfes::TFormAnadirProfes(QWidget* propietario)
    : TFormAnadirBloque(TTipoBloque::Profes, propietario) {
  setObjectName(QStringLiteral("FormAnadirProfes"));
  TDataMod& dm = *DataMod;
  // Opened before the two lookups below are bound to it.
  if (!dm.TablaDepart.Active()) dm.TablaDepart.Open();
  DBGridProfes = Nombrado(Rejilla, "DBGridProfes");
  DBGridProfes->SetColumnas({Col("ABREV", 10, "Abrev."), Col("NOMBRE", 60, "Nombre"),
                             Col("DEPART", 40, "Departamento"), Col("MAXHDIA", 8, "Max~Horas Día"),
                             Col("MINHDIA", 8, "Min~Horas Día")});
  LDepart = Nombrado(new QLabel(Q("Departamento:"), panel_), "LDepart");
  wwDBLookupDepartProf = Nombrado(new plat::TDBLookupCombo(panel_), "wwDBLookupDepartProf");
  wwDBLookupDepartProf->SetListaTabla(&dm.TablaDepart);
  wwDBLookupDepartProf->campoClave = "DEP";
  wwDBLookupDepartProf->setMaxLength(40);
  // Placed above the name and abbreviation because choosing a department rewrites both.
  formulario_->insertRow(0, LDepart, wwDBLookupDepartProf);
  // This second lookup is the cell editor of the DEPART column and stays hidden until the grid
  // needs it; the first one belongs to the panel.
  wwDBLookupDepartProf2 = Nombrado(new plat::TDBLookupCombo(this), "wwDBLookupDepartProf2");
  wwDBLookupDepartProf2->SetListaTabla(&dm.TablaDepart);
  wwDBLookupDepartProf2->campoClave = "DEP";
  wwDBLookupDepartProf2->hide();
  DBGridProfes->SetEditorCampo("DEPART", plat::TEditorCelda::Busqueda(wwDBLookupDepartProf2));
  // Typing arrives through textChanged and a choice from the list through OnCloseUp. The handler
  // rebuilds both boxes from the current text, so running it twice does no harm.
  connect(wwDBLookupDepartProf, &QLineEdit::textChanged, this,
          [this] { wwDBLookupDepartProfChange(); });
  wwDBLookupDepartProf->OnCloseUp = [this](plat::TDBLookupCombo&, TTable&, bool) {
    wwDBLookupDepartProfChange();
  };
  // Set after the base constructor has filled the list, so the copied rows do not record a
  // department.
  TablaListaBloques(dm, tipo_).AfterPost = [this](TTable&) { DataSourceProfTempUpdateData(); };
}

TFormAnadirProfes::~TFormAnadirProfes() {
  // The handler holds this dialog's pointer, so it must go before the object does; a later post on
  // the table would otherwise call into a destroyed dialog.
  if (DataMod) TablaListaBloques(*DataMod, tipo_).AfterPost = nullptr;
}

// Every row kept in the list, typed or of a block, records the panel's
// department in the departments table.
void TFormAnadirProfes::DataSourceProfTempUpdateData() {
  // The row is already posted at this point, so a failure to record the department is only
  // reported and the row is kept.
  try {
    AnotarDepartamento(*DataMod, wwDBLookupDepartProf->Texto());
  } catch (const std::exception& e) {
    Avisar(plat::Utf8AWin1252(e.what()));
  }
}

void TFormAnadirProfes::wwDBLookupDepartProfChange() {
  const std::string dep = wwDBLookupDepartProf->Texto();
  // The text has one byte per character, so two bytes are two letters: Matemáticas gives the
  // prefix Ma and the name Profesor Matemáticas. Whatever was typed in either box is replaced.
  EdAbrevEmpieza->setText(QW(dep.substr(0, 2)));
  EdNombreEmpieza->setText(QW(Traducir("SProfe", "Profesor") + " " + dep));
}

void TFormAnadirProfes::Completar(TBloque& b) const { b.depart = wwDBLookupDepartProf->Texto(); }

int MostrarFormAnadirAulas(QWidget* propietario) {
  if (!DataMod) return 2;
  TFormAnadirAulas f(propietario);
  FormAnadirAulas = &f;
  plat::TraducirForma(&f);
  // Repeated after TraducirForma so that these column titles are the ones that remain.
  f.TitulosColumnas();
  const int r = f.exec();
  FormAnadirAulas = nullptr;
  // Closing the window or pressing Escape gives Qt's own rejected value, 0, which is reported as
  // 2.
  return r == 1 ? 1 : 2;
}

int MostrarFormAnadirProfes(QWidget* propietario) {
  // With no data module the dialog is not built, and the caller sees a cancel.
  if (!DataMod) return 2;
  TFormAnadirProfes f(propietario);
  FormAnadirProfes = &f;
  plat::TraducirForma(&f);
  const int r = f.exec();
  FormAnadirProfes = nullptr;
  return r == 1 ? 1 : 2;
}
