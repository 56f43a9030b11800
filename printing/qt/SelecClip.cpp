/*
 * Asks which timetables to copy and with which headings, then puts them on the clipboard as text.
 * Both public functions go through Copiar, which runs the dialog, reads its fields into a
 * TOpcionesClip, works out the order of the entities with OrdenTabla and hands all of it to
 * TextoPortapapeles. The tab number decides the caption, whether the department field shows and
 * which table gives the order. The fields are read before the dialog is deleted, and the clipboard
 * is touched only after an accepted dialog.
 */
#include "printing/qt/SelecClip.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "printing/Horarios.h"
#include "printing/InformeComun.h"
#include "printing/TextoCelda.h"
#include "printing/qt/DialogosComun.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

TFormSelecClip* FormSelecClip = nullptr;
std::function<void(TFormSelecClip&)> AlMostrarSelecClip;

using dialogos_impresion::AWin;
using dialogos_impresion::DeWin;
using dialogos_impresion::DigitosIniciales;

TFormSelecClip::TFormSelecClip(int pestana, QWidget* owner) : QDialog(owner) {
  FormSelecClip = this;
  setObjectName("FormSelecClip");
  setWindowTitle(QString::fromUtf8("Selección"));
  auto* raiz = new QVBoxLayout(this);
  // The object name given here is also the key under which the translation loop further down looks
  // up the text, so renaming a control loses its translation.
  auto caja = [&](const char* nombre, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), this);
    c->setObjectName(nombre);
    return c;
  };
  CBHorActual = caja("CBHorActual", "Solo horario actual");
  raiz->addWidget(CBHorActual);
  auto* rango = new QHBoxLayout;
  auto etiqueta = [&](const char* nombre, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  EdDesde = new QLineEdit(this);
  EdDesde->setObjectName("EdDesde");
  EdHasta = new QLineEdit(this);
  EdHasta->setObjectName("EdHasta");
  rango->addWidget(etiqueta("LDesde", "Desde horario nº"));
  rango->addWidget(EdDesde);
  rango->addWidget(etiqueta("LHasta", "hasta horario nº"));
  rango->addWidget(EdHasta);
  raiz->addLayout(rango);
  raiz->addWidget(etiqueta("LAbrev", "Solo los siguientes horarios (abreviaturas separadas por comas)"));
  EdAbrevHorarios = new QLineEdit(this);
  EdAbrevHorarios->setObjectName("EdAbrevHorarios");
  raiz->addWidget(EdAbrevHorarios);
  auto* depart = new QHBoxLayout;
  LDepart = etiqueta("LDepart", "Departamento:");
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName("EdDepart");
  EdDepart->setEditable(true);
  depart->addWidget(LDepart);
  depart->addWidget(EdDepart, 1);
  raiz->addLayout(depart);
  CBMarcas = caja("CBMarcas", "Añadir marcas de principio y fin de horario (macro KHorarios)");
  CBMarcas->setChecked(true);
  CBIdent = caja("CBIdent", "Incluir identificador de cada horario");
  CBDias = caja("CBDias", "Poner encabezamiento de días");
  CBHoras = caja("CBHoras", "Poner encabezamiento de horas");
  for (QCheckBox* c : {CBMarcas, CBIdent, CBDias, CBHoras}) raiz->addWidget(c);
  LTexto = etiqueta("LTexto",
                    "Se copiarán los horarios en el portapapeles. Para convertir en tabla, pegar en "
                    "un documento. Las celdas se separan mediante tabuladores.");
  LTexto->setWordWrap(true);
  raiz->addWidget(LTexto);
  auto* botones = new QHBoxLayout;
  BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BCancelar = new QPushButton("Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  raiz->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, &TFormSelecClip::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the four boxes exist, since the handler reaches the other three.
  connect(CBMarcas, &QCheckBox::toggled, this, [this] { CBMarcasClick(); });

  // Translated, then captioned by the tab.
  for (QObject* o : findChildren<QObject*>()) {
    // Children without a name, such as layouts, have no key to be looked up by.
    if (o->objectName().isEmpty()) continue;
    const std::string n = o->objectName().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
      b->setText(plat::TextoForm("FormSelecClip", n.c_str(), b->text().toUtf8().constData()));
    else if (auto* l = qobject_cast<QLabel*>(o))
      l->setText(plat::TextoForm("FormSelecClip", n.c_str(), l->text().toUtf8().constData()));
  }
  // The caption is translated before the suffix is added, because the lookup is for the bare
  // caption alone.
  setWindowTitle(plat::TextoForm("FormSelecClip", "Caption", windowTitle().toUtf8().constData()));
  static const char* const sufijos[] = {" de profesores", " de grupos", " de horarios de aulas",
                                        " de horarios de profesores", " de horarios de grupos",
                                        " de horarios de aulas"};
  // The range check keeps the index inside the six suffixes: tab 1 takes the first, tab 6 the
  // last.
  if (pestana >= HORARIO_PROF && pestana <= HORARIO_AULAS)
    setWindowTitle(windowTitle() + QString::fromUtf8(sufijos[pestana - 1]));
  const bool profes = pestana == HORARIO_PROF || pestana == HORARIO_PROFES;
  LDepart->setVisible(profes);
  EdDepart->setVisible(profes);
  if (profes && DataMod) {
    dialogos_impresion::AnadirDepartamentos(EdDepart);
    // Adding the first item to an empty combo selects it. Clearing the text keeps that department
    // from being taken as the user's choice.
    EdDepart->setEditText(QString());
  }
}

TFormSelecClip::~TFormSelecClip() {
  if (FormSelecClip == this) FormSelecClip = nullptr;
}

// A list or department refused keeps the dialog open on it, to be mended.
void TFormSelecClip::BOKClick() {
  if (QWidget* malo = dialogos_impresion::SeleccionDemasiadoLarga(EdAbrevHorarios, EdDepart)) {
    dialogos_impresion::VolverAlCampo(malo);
    return;
  }
  accept();
}

void TFormSelecClip::CBMarcasClick() {
  // Works one way only: ticking the marks clears the identifier and both headings, but unticking
  // them brings nothing back, and a heading ticked afterwards leaves the marks on.
  if (!CBMarcas->isChecked()) return;
  for (QCheckBox* c : {CBIdent, CBDias, CBHoras}) c->setChecked(false);
}

// Repeats the length check of BOKClick because the dialog can also be accepted without passing
// through it. On false the options are only partly filled and must not be used.
bool TFormSelecClip::LeerOpciones(TOpcionesClip& o) const {
  o.SoloActual = CBHorActual->isChecked();
  o.Desde = DigitosIniciales(EdDesde->text());
  o.Hasta = DigitosIniciales(EdHasta->text());
  // The list and the department hold what the print selection holds: a
  // longer one is refused.
  if (dialogos_impresion::SeleccionDemasiadoLarga(EdAbrevHorarios, EdDepart)) return false;
  o.Lista = ListaEntreComas(AWin(EdAbrevHorarios->text()));
  o.Depart.clear();
  // A hidden department field counts as no department, whatever text it holds.
  if (!EdDepart->isHidden()) o.Depart = SinBlancosFinal(AWin(EdDepart->currentText()));
  // Hidden boxes count as unticked. This matters for the marks, which start ticked and are hidden
  // for the overview copy.
  o.Marcas = CBMarcas->isChecked() && !CBMarcas->isHidden();
  o.Ident = CBIdent->isChecked() && !CBIdent->isHidden();
  o.Dias = CBDias->isChecked();
  o.Horas = CBHoras->isChecked();
  return true;
}

namespace {

// The entities of the kind in the order of the data grid (the data
// module's table and index), else in the model's order.
std::vector<int32_t> OrdenTabla(int tipo, bool resumen) {
  // Holds positions in the model's array, not IDs.
  std::vector<int32_t> r;
  TEntidad* arr = EntidadesTipo(tipo);
  const int n = NumEntidades(arr);
  if (DataMod) {
    plat::dbase::TTable* modulo = tipo == HORARIO_PROF || tipo == HORARIO_PROFES ? &DataMod->TablaProf
                                  : tipo == HORARIO_GRUPO || tipo == HORARIO_GRUPOS ? &DataMod->TablaGrup
                                                                                    : &DataMod->TablaAula;
    try {
      // A second table object on the same file, with the same definitions, does the walk, so the
      // record the grid stands on does not move.
      plat::dbase::TTable t;
      t.DatabaseName = "Talvex";
      t.TableName = modulo->TableName;
      t.FieldDefs = modulo->FieldDefs;
      t.IndexDefs = modulo->IndexDefs;
      t.Open();
      // The index gives the sort order the user sees; without a name the records come in the
      // table's own order.
      if (!modulo->IndexName().empty()) t.SetIndexName(modulo->IndexName());
      for (t.First(); !t.Eof(); t.Next()) {
        const int32_t id = static_cast<int32_t>(t.FieldByName("ID").AsInteger());
        if (resumen && id == INDETERMINADO) continue;
        // Turns the record's ID into its position in the array. A record whose ID is not in the
        // model is left out.
        for (int32_t e = 0; e < n; ++e)
          if (arr[e].Id == id) {
            r.push_back(e);
            break;
          }
      }
      t.Close();
    } catch (const std::exception&) {
      // Drops a half-read order, so that the fallback below lists every entity instead of only
      // those read before the failure.
      r.clear();
    }
  }
  // Reached without a data module, after a failed read, or when no record matched.
  if (r.empty())
    for (int32_t e = 0; e < n; ++e) r.push_back(e);
  return r;
}

void Copiar(const TMarcoImpresion& marco, QWidget* owner, bool resumen) {
  const int tipo = marco.Pestana;
  // Created on the heap and deleted right after its options are read; each path below works only
  // on the copy in `o`.
  auto* d = new TFormSelecClip(tipo, owner);
  if (resumen) {
    d->CBMarcas->hide();
    d->CBIdent->hide();
  }
  if (AlMostrarSelecClip)
    QTimer::singleShot(0, d, [d] {
      if (AlMostrarSelecClip) AlMostrarSelecClip(*d);
    });
  TOpcionesClip o;
  // The options are read only after an accepted dialog, and a refused list ends the copy just as
  // Cancel does.
  const bool ok = d->exec() == QDialog::Accepted && d->LeerOpciones(o);
  delete d;
  if (!ok) return;
  QClipboard* clip = QGuiApplication::clipboard();
  // Emptied before the checks that follow, so an accepted copy that yields no text leaves an empty
  // clipboard rather than the previous content.
  clip->clear();
  const TModeloCelda* m = ModeloEnUso(tipo);
  if (!m || tipo < HORARIO_PROF || tipo > HORARIO_AULAS) return;
  // The kind of copy has to match the tab: tabs from HORARIO_PROFES on are overviews, those before
  // it are single timetables. A mismatch copies nothing.
  if (resumen != (tipo >= HORARIO_PROFES)) return;
  o.AbrevActual = marco.AbrevActual;
  const std::string texto = TextoPortapapeles(tipo, OrdenTabla(tipo, resumen), *m, o);
  if (!texto.empty()) clip->setText(DeWin(texto));
}

}  // namespace

// The flag false keeps the marks and identifier boxes on view and accepts the single timetable
// tabs only.
void CopiarHorarioPortapapeles(const TMarcoImpresion& marco, QWidget* owner) {
  Copiar(marco, owner, false);
}

// The flag true hides the marks and identifier boxes, leaves out the undetermined entity when the
// table gives the order, and accepts the overview tabs only.
void CopiarHorariosPortapapeles(const TMarcoImpresion& marco, QWidget* owner) {
  Copiar(marco, owner, true);
}
