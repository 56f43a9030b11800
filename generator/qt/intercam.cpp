/*
 * Builds a two-tab dialog in code and fills its combo boxes from the model's arrays the first time
 * it is shown. Construction only lays out the controls; the first show event runs FormActivate,
 * which reads Tipo and Entidad, so the caller has to set both between construction and showing.
 * Each button ends the dialog with its own result code, and the controls keep the user's choice
 * for whoever reads them next. FormIntercambiar points at the dialog from the end of construction
 * until its destruction.
 */
#include "generator/qt/intercam.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/text/Texto.h"

TFormIntercambiar* FormIntercambiar = nullptr;

namespace {

// Model text is Windows-1252, so it goes through UTF-8 on its way to a QString; comparing or
// showing it unconverted would break accented letters.
QString W(std::string_view win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

// The lookup lists come from the model, which the list tables mirror: the
// abbreviation is the item, the name its tip.
void Llenar(QComboBox* c, const TEntidad* arr, int32_t n, bool grupos, bool asterisco) {
  c->clear();
  if (asterisco) c->addItem(QStringLiteral("*"));
  // A null array leaves just the asterisk, or an empty list when none was asked for.
  for (int32_t i = 0; arr && i < n; ++i) {
    const TEntidad& e = arr[i];
    // Free slots are skipped, so a box index is not a model index: with the asterisk and slots 0
    // and 2 in use, slot 2 becomes item 2 and slot 0 item 1. Look entries up by abbreviation, not
    // by position.
    if (e.Id == NINGUNO || !e.Abrev[0]) continue;
    QString nombre = grupos ? W(plat::TextoCampo(e.G.Turno)) + " " + W(plat::TextoCampo(e.G.Nivel)) +
                                  " " + W(plat::TextoCampo(e.G.Curso)) + " " +
                                  W(plat::TextoCampo(e.G.Grupo))
                            : W(plat::TextoCampo(e.Nombre));
    c->addItem(W(plat::TextoCampo(e.Abrev)));
    // Trimming removes the blanks that empty outer fields of a group's four-part name leave at its
    // ends.
    c->setItemData(c->count() - 1, nombre.trimmed(), Qt::ToolTipRole);
  }
}

void LlenarAsignaturas(QComboBox* c) {
  c->clear();
  for (int32_t i = 0; NomAsig && i < NumNomAsig && i < MaxNomAsig; ++i)
    if (NomAsig[i].Abrev[0]) c->addItem(W(plat::TextoCampo(NomAsig[i].Abrev)));
}

// Matches the whole text, case included. A text not in the list falls back to the first item,
// which is the asterisk in the boxes that have one; an empty list stays without a selection.
void Seleccionar(QComboBox* c, const QString& texto) {
  const int i = c->findText(texto);
  c->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

TFormIntercambiar::TFormIntercambiar(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormIntercambiar");
  setWindowTitle(QStringLiteral("Intercambiar"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  raiz->addWidget(PageControl1);
  auto etiqueta = [](QWidget* padre, const char* nombre, const char* texto) {
    auto* l = new QLabel(plat::QDeUtf8(texto), padre);
    l->setObjectName(nombre);
    return l;
  };
  auto combo = [](QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    return c;
  };
  auto boton = [this](QWidget* padre, const char* nombre, const char* texto, int resultado) {
    auto* b = new QPushButton(plat::QDeUtf8(texto), padre);
    b->setObjectName(nombre);
    // The result code is captured by value because the slot runs long after this helper has
    // returned.
    connect(b, &QPushButton::clicked, this, [this, resultado] {
      // The hours are swapped with what the boxes show, or not at all.
      if (resultado == 1 && !plat::ComprobarGiros(TabDiasHoras)) return;
      // Closing with Escape bypasses this and gives QDialog's own rejected result, 0, so a caller
      // should go on only for 1 or 6 instead of testing for 2.
      done(resultado);
    });
    return b;
  };

  TabDiasHoras = new QWidget(PageControl1);
  TabDiasHoras->setObjectName("TabDiasHoras");
  auto* dh = new QGridLayout(TabDiasHoras);
  // A box emptied or out of range keeps what was typed: Qt's own would put
  // the old value back, and 0 swaps the whole band.
  auto giro = [&](const char* nombre, int maximo) {
    auto* s = new plat::TGiro(TabDiasHoras);
    s->setObjectName(nombre);
    s->setRange(0, maximo);
    return s;
  };
  // These day limits are provisional: FormActivate lowers or raises them to NumDias. The hour
  // limit of 20 stays as set here.
  EdDia1 = giro("EdDia1", 7);
  EdHora1 = giro("EdHora1", 20);
  EdDia2 = giro("EdDia2", 7);
  EdHora2 = giro("EdHora2", 20);
  dh->addWidget(etiqueta(TabDiasHoras, "LDia1", "Día:"), 0, 0);
  dh->addWidget(EdDia1, 0, 1);
  dh->addWidget(etiqueta(TabDiasHoras, "LHora1", "Hora:"), 0, 2);
  dh->addWidget(EdHora1, 0, 3);
  dh->addWidget(etiqueta(TabDiasHoras, "LDia2", "Día:"), 1, 0);
  dh->addWidget(EdDia2, 1, 1);
  dh->addWidget(etiqueta(TabDiasHoras, "LHora2", "Hora:"), 1, 2);
  dh->addWidget(EdHora2, 1, 3);
  auto* nota = etiqueta(TabDiasHoras, "LNota",
                        "Poner 0 en días o en horas para que el cambio afecte a toda la banda");
  nota->setWordWrap(true);
  dh->addWidget(nota, 2, 0, 1, 4);
  wwDBLookupComboDlgProfes = combo(TabDiasHoras, "wwDBLookupComboDlgProfes");
  wwDBLookupComboDlgGrupos = combo(TabDiasHoras, "wwDBLookupComboDlgGrupos");
  wwDBLookupComboDlgAulas = combo(TabDiasHoras, "wwDBLookupComboDlgAulas");
  dh->addWidget(etiqueta(TabDiasHoras, "LProf", "Prof:"), 3, 0);
  dh->addWidget(wwDBLookupComboDlgProfes, 3, 1, 1, 3);
  dh->addWidget(etiqueta(TabDiasHoras, "LGrupo", "Grupo:"), 4, 0);
  dh->addWidget(wwDBLookupComboDlgGrupos, 4, 1, 1, 3);
  dh->addWidget(etiqueta(TabDiasHoras, "LAula", "Aula:"), 5, 0);
  dh->addWidget(wwDBLookupComboDlgAulas, 5, 1, 1, 3);
  BOKdh = boton(TabDiasHoras, "BOKdh", "&OK", 1);
  BCancelardh = boton(TabDiasHoras, "BCancelardh", "&Cancelar", 2);
  auto* b1 = new QHBoxLayout;
  b1->addStretch(1);
  b1->addWidget(BOKdh);
  b1->addWidget(BCancelardh);
  dh->addLayout(b1, 6, 0, 1, 4);
  PageControl1->addTab(TabDiasHoras, plat::QDeUtf8("Días y horas"));

  TabTextoLibre = new QWidget(PageControl1);
  TabTextoLibre->setObjectName("TabTextoLibre");
  auto* tp = new QGridLayout(TabTextoLibre);
  wwDBLookupComboDlgNomAsg1 = combo(TabTextoLibre, "wwDBLookupComboDlgNomAsg1");
  wwDBLookupComboDlgProfes1 = combo(TabTextoLibre, "wwDBLookupComboDlgProfes1");
  wwDBLookupComboDlgGrupos1 = combo(TabTextoLibre, "wwDBLookupComboDlgGrupos1");
  wwDBLookupComboDlgNomAsg2 = combo(TabTextoLibre, "wwDBLookupComboDlgNomAsg2");
  wwDBLookupComboDlgProfes2 = combo(TabTextoLibre, "wwDBLookupComboDlgProfes2");
  wwDBLookupComboDlgGrupos2 = combo(TabTextoLibre, "wwDBLookupComboDlgGrupos2");
  // Row t holds one side of the swap in the same order as textos, so that label k describes box k.
  QComboBox* triple[2][3] = {
      {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgGrupos1},
      {wwDBLookupComboDlgNomAsg2, wwDBLookupComboDlgProfes2, wwDBLookupComboDlgGrupos2}};
  const char* textos[3] = {"Asignatura:", "de profesor:", "Grupo:"};
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 3; ++k) {
      const std::string nombre = std::string("L") + (k == 0 ? "Asig" : k == 1 ? "Prof" : "Grup") +
                                 std::to_string(t + 1);
      // Each triple takes three rows out of a block of four: the first fills rows 0 to 2, the
      // second rows 4 to 6, and row 3 is left for the word between them. The label names follow
      // the same indices, LAsig1 to LGrup2.
      tp->addWidget(etiqueta(TabTextoLibre, nombre.c_str(), textos[k]), t * 4 + k, 0);
      tp->addWidget(triple[t][k], t * 4 + k, 1);
    }
    if (t == 0) tp->addWidget(etiqueta(TabTextoLibre, "LCon", "con"), 3, 0, 1, 2, Qt::AlignCenter);
  }
  BOKProfes = boton(TabTextoLibre, "BOKProfes", "&OK", 6);
  BOKProfes->setDefault(true);
  BCancelarProfes = boton(TabTextoLibre, "BCancelarProfes", "&Cancelar", 2);
  auto* b2 = new QHBoxLayout;
  b2->addStretch(1);
  b2->addWidget(BOKProfes);
  b2->addWidget(BCancelarProfes);
  tp->addLayout(b2, 8, 0, 1, 2);
  PageControl1->addTab(TabTextoLibre, QStringLiteral("Profesores"));

  // Connected after both tabs are added, because adding the first one already emits
  // currentChanged. Index 0 is the day and hour tab only as long as it is added first.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 0) TabDiasHorasEnter();
    else TabTextoLibreEnter();
  });
  FormIntercambiar = this;
}

TFormIntercambiar::~TFormIntercambiar() {
  // The check keeps an older dialog from clearing the pointer when a newer one has taken it over.
  if (FormIntercambiar == this) FormIntercambiar = nullptr;
}

void TFormIntercambiar::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog hidden and shown again gets another show event; without this flag the refill would
  // discard the user's choices. Changing Tipo or Entidad after the first show therefore needs an
  // explicit call to FormActivate.
  if (!activada_) {
    activada_ = true;
    FormActivate();
  }
}

void TFormIntercambiar::FormActivate() {
  // The lists must be filled before anything is selected, since selection searches the items. The
  // first tab's boxes offer the asterisk; those of the triples do not, and start on their first
  // entry.
  Llenar(wwDBLookupComboDlgProfes, Profes, NumProfes, false, true);
  Llenar(wwDBLookupComboDlgGrupos, Grupos, NumGrupos, true, true);
  Llenar(wwDBLookupComboDlgAulas, Aulas, NumAulas, false, true);
  for (QComboBox* c : {wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
    Llenar(c, Profes, NumProfes, false, false);
  for (QComboBox* c : {wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
    Llenar(c, Grupos, NumGrupos, true, false);
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2}) LlenarAsignaturas(c);
  EdDia1->setMaximum(NumDias);
  EdDia2->setMaximum(NumDias);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgGrupos, wwDBLookupComboDlgAulas})
    Seleccionar(c, QStringLiteral("*"));
  // Any kind other than teacher or group is treated as classroom, here and in the two choices
  // below, which must stay in step.
  const TEntidad* arr = Tipo == VISTA_PROF ? Profes : Tipo == VISTA_GRUPO ? Grupos : Aulas;
  QComboBox* suya = Tipo == VISTA_PROF    ? wwDBLookupComboDlgProfes
                    : Tipo == VISTA_GRUPO ? wwDBLookupComboDlgGrupos
                                          : wwDBLookupComboDlgAulas;
  const int capacidad = Tipo == VISTA_PROF ? MaxProfes : Tipo == VISTA_GRUPO ? MaxGrupos : MaxAulas;
  // The default Entidad of -1 leaves all three boxes on the asterisk. With VISTA_GRUPO and 3, the
  // group box shows the abbreviation of Grupos[3] while teacher and classroom keep the asterisk.
  if (arr && Entidad >= 0 && Entidad < capacidad)
    Seleccionar(suya, W(plat::TextoCampo(arr[Entidad].Abrev)));
  Titulos();
}

void TFormIntercambiar::Titulos() {
  // One buffer serves the three lookups, so each text becomes a QString before the next call.
  char b[100];
  const QString asig = W(Traducir("SListaNomAsig", "Lista de nombres de asignaturas", b));
  const QString grup = W(Traducir("SListaGrup", "Lista de grupos", b));
  const QString prof = W(Traducir("SListaProf", "Lista de profesores", b));
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2}) c->setToolTip(asig);
  for (QComboBox* c : {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
    c->setToolTip(grup);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
    c->setToolTip(prof);
}

// Looking the tips up again on each tab change lets them follow a change of language while the
// dialog exists.
void TFormIntercambiar::TabDiasHorasEnter() { Titulos(); }
void TFormIntercambiar::TabTextoLibreEnter() { Titulos(); }
