/*
 * Builds and runs the modal form that edits the timetable's general parameters: the size of the
 * week, cuts, daily limits, options and the clock times of two time frames. The form works on a
 * copy, entrada_: MostrarEntrada puts it into the boxes, LeerControles takes it back, and four
 * grids edit the frames through the tables in tablas_. Construction makes the widgets and tables,
 * the first show fills the tables, and OK stores the grid rows, gathers everything and passes it
 * to AceptarParametros. MostrarParametrosGenerales repeats the form while its result asks for
 * another round.
 */
#include "dialogs/paragenQt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/AjusteSemana.h"
#include "storage/modulo.h"

TFormParaGen* FormParaGen = nullptr;
std::function<int(QWidget*)> MostrarEstructuraHorario;

namespace {

constexpr const char* Seccion = "ParaGen";

// A framework grid that reports a typed value its field's mask refused.
// Its rows are the periods of the day: none is added or deleted here.
class TRejillaMarco : public plat::TDBGrid {
 public:
  explicit TRejillaMarco(QWidget* padre) : plat::TDBGrid(padre) {
    SetPermitirInsertar(false);
    SetPermitirBorrar(false);
  }
  std::function<void(plat::TDBGrid&)> OnCheckValue;

 protected:
  // The base class does the storing and gives no verdict here, so a refusal is recognised by the
  // model's count of refusals changing across the call. A grid without a model counts as 0 and
  // reports nothing.
  void commitData(QWidget* editor) override {
    const int antes = Modelo() ? Modelo()->Rechazos() : 0;
    plat::TDBGrid::commitData(editor);
    if (Modelo() && Modelo()->Rechazos() != antes && OnCheckValue) OnCheckValue(*this);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Only Ctrl, Shift and Alt are compared, so Insert on the numeric keypad, which carries a
    // modifier of its own, is caught too. Plain Delete is not caught and goes on to the base grid.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if ((e->key() == Qt::Key_Insert && mods == Qt::NoModifier) ||
        (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier)) {
      // Said, not silently ignored: the periods follow the hours of the day.
      if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
      Mensaje(Traducir("SFilasMarco",
                       "Las filas son los periodos del día: se cambian con «Número de horas» (1..20)."),
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
      e->accept();
      return;
    }
    plat::TDBGrid::keyPressEvent(e);
  }
};

// Falls back to the current directory when there is no data module, so the form can also be opened
// without one.
std::filesystem::path CarpetaTablas() {
  return DataMod ? DataMod->DirPrograma() : std::filesystem::current_path();
}

void AvisarError(const std::exception& e) {
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

// A grid column titled by its field's display label.
plat::TColumnaDB Columna(const char* campo, int ancho, bool soloLectura = false) {
  plat::TColumnaDB c;
  c.campo = campo;
  c.ancho = ancho;
  c.soloLectura = soloLectura;
  return c;
}

QSpinBox* Giro(QWidget* padre, const char* nombre, int minimo, int maximo) {
  auto* s = new plat::TGiro(padre);
  s->setObjectName(nombre);
  s->setRange(minimo, maximo);  // digits only
  return s;
}

}  // namespace

// The order matters: entrada_ must be filled before FormCreate shows it, and the widgets must
// exist before TraducirForma goes through the form. The pending entry is copied, so the caller may
// replace it while the form lives.
TFormParaGen::TFormParaGen(QWidget* propietario, const TEntradaParaGen* pendiente)
    : QDialog(propietario) {
  setObjectName("FormParaGen");
  entrada_ = pendiente ? *pendiente : EntradaDelModelo();
  Construir();
  plat::TraducirForma(this);
  FormCreate();
  FormParaGen = this;
}

TFormParaGen::~TFormParaGen() {
  // The grids, children of the form, outlive its table members.
  for (plat::TDBGrid* g : {DBGridHorat1, DBGridHorat2, DBGridDiasHoras1, DBGridDiasHoras2})
    g->SetTabla(nullptr);
  tablas_.Cerrar();
  // The global is cleared only if it still points here, so that destroying this form does not hide
  // another one opened after it.
  if (FormParaGen == this) FormParaGen = nullptr;
}

// Only creates, places and connects the widgets; their values arrive later through MostrarEntrada.
// The parameters form the left column and the frame pages take the rest of the width.
void TFormParaGen::Construir() {
  setWindowTitle(plat::QDeUtf8("Parámetros generales"));
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  raiz->addLayout(izquierda);

  auto* semana = new QGridLayout;
  izquierda->addLayout(semana);
  auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(plat::QDeUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  LDias = etiqueta("LDias", "Número de &dias (1..7):");
  // The label writes its limits out as text while the spin box takes them from the constant, so
  // the two must be changed together. The same holds for the hours, the cuts and the daily limits
  // below.
  EdDias = Giro(this, "EdDias", 1, MaxDias);
  LHoras = etiqueta("LHoras", "Número de &horas (1..20):");
  EdHoras = Giro(this, "EdHoras", 1, MaxHoras);
  LDias->setBuddy(EdDias);
  LHoras->setBuddy(EdHoras);
  semana->addWidget(LDias, 0, 0);
  semana->addWidget(EdDias, 0, 1);
  semana->addWidget(LHoras, 1, 0);
  semana->addWidget(EdHoras, 1, 1);
  LExplicaCEH = etiqueta("LExplicaCEH",
                         "Si ya existe una solución, cambie el nº de días o de horas pulsando este "
                         "botón. También puede insertar horas o días manteniendo la solución.");
  LExplicaCEH->setWordWrap(true);
  izquierda->addWidget(LExplicaCEH);
  BEstructHor = new QPushButton(plat::QDeUtf8("Cambiar la estructura del horario"), this);
  BEstructHor->setObjectName("BEstructHor");
  izquierda->addWidget(BEstructHor);

  auto* cortes = new QHBoxLayout;
  LCortes = etiqueta("LCortes", "Co&rtes (0..20):");
  cortes->addWidget(LCortes);
  // The boxes are named EdCorte1 to EdCorte6 while the array runs from 0 to 5. Unlike the days and
  // hours, a cut may be 0.
  for (int k = 0; k < 6; ++k) {
    const std::string nombre = "EdCorte" + std::to_string(k + 1);
    EdCorte[k] = Giro(this, nombre.c_str(), 0, MaxHoras);
    cortes->addWidget(EdCorte[k]);
  }
  LCortes->setBuddy(EdCorte[0]);
  izquierda->addLayout(cortes);

  auto* limites = new QGridLayout;
  LMaxHorasProf = etiqueta("LMaxHorasProf", "Número &máximo de horas por profesor y día (0..20):");
  EdMaxHoras = Giro(this, "EdMaxHoras", 0, MaxHoras);
  // In spite of its name, this label belongs to the minimum number of hours, not of days.
  LMinDiasprof = etiqueta("LMinDiasprof", "Número mí&nimo de horas por profesor y día (0..20):");
  EdMinHoras = Giro(this, "EdMinHoras", 0, MaxHoras);
  LMaxHorasProf->setBuddy(EdMaxHoras);
  LMinDiasprof->setBuddy(EdMinHoras);
  limites->addWidget(LMaxHorasProf, 0, 0);
  limites->addWidget(EdMaxHoras, 0, 1);
  limites->addWidget(LMinDiasprof, 1, 0);
  limites->addWidget(EdMinHoras, 1, 1);
  izquierda->addLayout(limites);

  auto* panel = new QGroupBox(this);
  Panel1 = panel;
  Panel1->setObjectName("Panel1");
  auto* opciones = new QVBoxLayout(panel);
  LTalvexFacil = new QLabel(QStringLiteral("TALVEX facil"), panel);
  LTalvexFacil->setObjectName("LTalvexFacil");
  opciones->addWidget(LTalvexFacil);
  auto casilla = [&](const char* nombre, const char* texto) {
    auto* c = new QCheckBox(plat::QDeUtf8(texto), panel);
    c->setObjectName(nombre);
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    opciones->addWidget(c);
    return c;
  };
  CBMediasHoras = casilla("CBMediasHoras", "Usar medias horas");
  CBPrGrAs = casilla("CBPrGrAs", "Usar Vista Pr/Gr/As");
  CBProfIndet = casilla("CBProfIndet", "Usar profesor indeterminado");
  CBAulaIndet = casilla("CBAulaIndet", "Usar aula indeterminada");
  CBAulasAlter = casilla("CBAulasAlter", "Usar aulas alternativas ");
  CBConexFlex = casilla("CBConexFlex", "Usar Conexiones flexibles");
  CBMacrosPref = casilla("CBMacrosPref", "Usar macros para definir preferencias");
  CBUsarBandas = casilla("CBUsarBandas", "Usar dos marcos horarios");
  CBUsarNombresAsig =
      casilla("CBUsarNombresAsig", "Usar nombres completos de asignaturas en Datos.");
  CBUsarConcierto = casilla("CBUsarConcierto", "Usar tipos de concierto.");
  CBNoNuevosNomasgProfGrupAula = casilla(
      "CBNoNuevosNomasgProfGrupAula", "Impedir cambiar nombres de asigs, profes, grupos y aulas.");
  izquierda->addWidget(Panel1);

  auto* botones = new QHBoxLayout;
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BCancelar->setObjectName("BCancelar");
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  izquierda->addLayout(botones);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TRejillaMarco* rejillas[4];
  // Each pass makes one page with two grids and leaves them at 2*f and 2*f+1: frame 0 fills places
  // 0 and 1, frame 1 fills 2 and 3. The assignments after the loop rely on that order, and the
  // array has room for two frames and no more.
  for (int f = 0; f < NumMarcos; ++f) {
    auto* pagina = new QWidget(PageControl1);
    pagina->setObjectName(f == 0 ? "TSMarco0" : "TSMarco1");
    auto* capas = new QVBoxLayout(pagina);
    auto* horat = new TRejillaMarco(pagina);
    horat->setObjectName(f == 0 ? "DBGridHorat1" : "DBGridHorat2");
    // The grid receives the address of a table inside tablas_, which FormCreate prepares only
    // afterwards. This is why the destructor has to detach the grids.
    horat->SetTabla(&tablas_.Horat[f]);
    // N is the period's label: shown, never read back.
    horat->SetColumnas(
        {Columna("N", 4, true), Columna("TEXTO", 20), Columna("HORA", 8), Columna("DURA", 8)});
    auto* dias = new TRejillaMarco(pagina);
    dias->setObjectName(f == 0 ? "DBGridDiasHoras1" : "DBGridDiasHoras2");
    dias->SetTabla(&tablas_.DiasHoras[f]);
    std::vector<plat::TColumnaDB> columnas{Columna("N", 4, true)};
    for (const char* d : CamposDias) columnas.push_back(Columna(d, 12));
    dias->SetColumnas(columnas);
    // The hours grid shows its four columns whole: a scroll bar there hid
    // the start and the duration.
    horat->setMinimumWidth(horat->AnchoColumnas());
    // The frame number is captured by value: the handler runs long after the loop variable is
    // gone, and HoraCambiada needs it to pick the right table.
    horat->OnFieldChanged = [this, f](plat::TDBGrid& g, plat::dbase::TField& campo) {
      HoraCambiada(g, f, campo);
    };
    capas->addWidget(horat);
    capas->addWidget(dias);
    PageControl1->addTab(pagina, f == 0 ? QStringLiteral("Marco 0") : QStringLiteral("Marco 1"));
    rejillas[2 * f] = horat;
    rejillas[2 * f + 1] = dias;
  }
  TSMarco0 = PageControl1->widget(0);
  TSMarco1 = PageControl1->widget(1);
  DBGridHorat1 = rejillas[0];
  DBGridDiasHoras1 = rejillas[1];
  DBGridHorat2 = rejillas[2];
  DBGridDiasHoras2 = rejillas[3];
  for (TRejillaMarco* r : rejillas) {
    r->OnCheckValue = [this](plat::TDBGrid& g) { DBGridCheckValue(g); };
    // Enter goes on to the next cell, as in the data grids.
    r->SetEnterSiguienteCelda(true);
  }
  raiz->addWidget(PageControl1, 1);

  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancelar, &QPushButton::clicked, this, [this] { BCancelarClick(); });
  connect(BEstructHor, &QPushButton::clicked, this, [this] { BEstructHorClick(); });
  // Connected to clicked and not to toggled: setChecked does not emit clicked, so filling the
  // boxes from entrada_, or putting the tick back in the handler, does not set off a change of the
  // model.
  connect(CBUsarBandas, &QCheckBox::clicked, this, [this] { CBUsarBandasClick(); });
}

void TFormParaGen::FormCreate() {
  // With a solution the week changes only through the structure dialog.
  EdDias->setEnabled(!SolucionCargada);
  EdHoras->setEnabled(!SolucionCargada);
  BEstructHor->setEnabled(static_cast<bool>(MostrarEstructuraHorario));
  MostrarEntrada();
  // If the tables cannot be made, the error is shown and tablasListas_ stays false. The form still
  // opens; loading, saving and shifting of times are then skipped, and OK works with the frames
  // already in entrada_.
  try {
    CrearTablasMarcos(CarpetaTablas());
    tablas_.Preparar(CarpetaTablas());
    tablasListas_ = true;
  } catch (const std::exception& e) {
    AvisarError(e);
  }
}

// The counterpart of LeerControles: an option added to one must be added to the other, or it is
// lost on the way. A spin box clamps what it is given to its range, so a value outside it would be
// read back changed.
void TFormParaGen::MostrarEntrada() {
  EdDias->setValue(entrada_.Dias);
  EdHoras->setValue(entrada_.Horas);
  for (int k = 0; k < 6; ++k) EdCorte[k]->setValue(entrada_.Cortes[k]);
  EdMaxHoras->setValue(entrada_.MaxHoras);
  EdMinHoras->setValue(entrada_.MinHoras);
  CBMediasHoras->setChecked(entrada_.MediasHoras);
  CBPrGrAs->setChecked(entrada_.PrGrAs);
  CBProfIndet->setChecked(entrada_.ProfIndet);
  CBAulaIndet->setChecked(entrada_.AulaIndet);
  CBAulasAlter->setChecked(entrada_.AulasAlter);
  CBConexFlex->setChecked(entrada_.ConexFlex);
  CBMacrosPref->setChecked(entrada_.MacrosPref);
  CBUsarBandas->setChecked(entrada_.DosMarcos);
  CBUsarNombresAsig->setChecked(entrada_.NombresAsig);
  CBUsarConcierto->setChecked(entrada_.Concierto);
  CBNoNuevosNomasgProfGrupAula->setChecked(entrada_.NoNuevosNombres);
  MostrarMarco1();
}

// Leaves entrada_.Marcos alone: the frames are edited in the tables and come back through
// GuardarTablasMarcos.
void TFormParaGen::LeerControles() {
  entrada_.Dias = EdDias->value();
  entrada_.Horas = EdHoras->value();
  for (int k = 0; k < 6; ++k) entrada_.Cortes[k] = EdCorte[k]->value();
  entrada_.MaxHoras = EdMaxHoras->value();
  entrada_.MinHoras = EdMinHoras->value();
  entrada_.MediasHoras = CBMediasHoras->isChecked();
  entrada_.PrGrAs = CBPrGrAs->isChecked();
  entrada_.ProfIndet = CBProfIndet->isChecked();
  entrada_.AulaIndet = CBAulaIndet->isChecked();
  entrada_.AulasAlter = CBAulasAlter->isChecked();
  entrada_.ConexFlex = CBConexFlex->isChecked();
  entrada_.MacrosPref = CBMacrosPref->isChecked();
  entrada_.DosMarcos = CBUsarBandas->isChecked();
  entrada_.NombresAsig = CBUsarNombresAsig->isChecked();
  entrada_.Concierto = CBUsarConcierto->isChecked();
  entrada_.NoNuevosNombres = CBNoNuevosNomasgProfGrupAula->isChecked();
}

// Hiding the tab does not remove its page: the grids of the second frame keep their tables and are
// still loaded, and posted on OK.
void TFormParaGen::MostrarMarco1() {
  PageControl1->setTabVisible(1, CBUsarBandas->isChecked());
}

void TFormParaGen::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can be shown more than once in its life. Only the first show loads the tables, since
  // loading again would overwrite what was typed in the grids.
  if (!activada_) {
    activada_ = true;
    FormActivate();
  }
}

void TFormParaGen::FormActivate() { CargarTablasMarcos(); }

void TFormParaGen::CargarTablasMarcos() {
  // The global function called below has the same name as this method, which hides it, hence the
  // leading colons.
  if (!tablasListas_) return;
  try {
    // The grids list the positions of the day in force.
    ::CargarTablasMarcos(tablas_, entrada_.Marcos, NumHoras, MediasHoras);
    for (plat::TDBGrid* g : {DBGridHorat1, DBGridHorat2, DBGridDiasHoras1, DBGridDiasHoras2})
      g->AplicarColumnas();
  } catch (const std::exception& e) {
    AvisarError(e);
  }
}

void TFormParaGen::closeEvent(QCloseEvent* e) {
  tablas_.Cerrar();
  // For a visible dialog the base handler calls reject(), which leads to BCancelarClick. The
  // tables are therefore closed more than once on the way out, and Cerrar has to bear that.
  QDialog::closeEvent(e);
}

// Nothing reaches AceptarParametros until the spin boxes are checked and each grid has stored the
// row being edited; otherwise the last cell typed would be missing from the tables. Each early
// return leaves the form open with its contents.
void TFormParaGen::BOKClick() {
  if (!plat::ComprobarGiros(this)) return;
  for (plat::TDBGrid* g : {DBGridHorat1, DBGridHorat2, DBGridDiasHoras1, DBGridDiasHoras2})
    if (!g->Post()) return;  // a refused row stays in editing
  LeerControles();
  if (tablasListas_) {
    try {
      // Uses the hours of the model, as the loading did, and not the number just typed: the rows
      // in the tables were laid out for the day in force.
      GuardarTablasMarcos(tablas_, entrada_.Marcos, NumHoras, MediasHoras);
    } catch (const std::exception& e) {
      AvisarError(e);
      return;
    }
  }
  resultado_ = AceptarParametros(entrada_);
  // AceptarParametros may have changed options in entrada_, so the boxes are brought into line
  // with it before the form closes.
  MostrarEntrada();
  tablas_.Cerrar();
  done(resultado_.resultado);
}

void TFormParaGen::BCancelarClick() {
  tablas_.Cerrar();
  // A week already changed by the structure dialog is not taken back.
  done(estructuraCambiada_ ? PARAGEN_ACEPTADO : PARAGEN_CANCELADO);
}

// Escape and the window's close button arrive here through QDialog, so they close the tables and
// give the same result as the Cancel button.
void TFormParaGen::reject() { BCancelarClick(); }

void TFormParaGen::BEstructHorClick() {
  if (!MostrarEstructuraHorario) return;
  // Taken before the structure dialog runs, because that dialog may change NumHoras. If the day
  // grows from 6 to 7 hours, AjustarConfiguracionASemana receives 6 and finds 7 in the model.
  const int32_t horasAntes = NumHoras;
  int r;
  do r = MostrarEstructuraHorario(this);
  while (r == PARAGEN_REPETIR);
  // A new last hour gets clock times after the day's last one, and the
  // layout models that showed the whole day show the new one.
  if (r == PARAGEN_ACEPTADO) AjustarConfiguracionASemana(horasAntes, true);
  // The grids show the model again: what was typed there is dropped.
  TEntradaParaGen e = EntradaDelModelo();
  entrada_.Marcos = e.Marcos;
  if (r == PARAGEN_ACEPTADO) {
    // The dialog stays open on the new week (its list of the lessons taken
    // out closed it too): the days, the hours and the cuts it moved are
    // shown; the other boxes keep what was typed.
    estructuraCambiada_ = true;
    // The boxes are read first and the new week is laid over them afterwards. In the opposite
    // order the old days, hours and cuts still in the boxes would overwrite the new ones; without
    // the reading, MostrarEntrada would wipe out the options typed.
    LeerControles();
    entrada_.Dias = e.Dias;
    entrada_.Horas = e.Horas;
    std::copy(std::begin(e.Cortes), std::end(e.Cortes), std::begin(entrada_.Cortes));
    MostrarEntrada();
  }
  // Runs whatever the result was, and after entrada_.Marcos is replaced, so the grids show the
  // model's frames at its present number of hours.
  CargarTablasMarcos();
}

void TFormParaGen::CBUsarBandasClick() {
  // The question is asked only when the box is being unticked. If the second frame cannot be given
  // up, the tick goes back and the lines below see the option as still on.
  if (!CBUsarBandas->isChecked() && !PuedeQuitarseDosMarcos()) CBUsarBandas->setChecked(true);
  entrada_.DosMarcos = CBUsarBandas->isChecked();
  // The option takes effect at the click, so Cancel does not take it back.
  if (UsarMarcos != entrada_.DosMarcos) {
    UsarMarcos = entrada_.DosMarcos;
    DatosModificados = 1;
  }
  MostrarMarco1();
}

// A start time typed over moves the later ones by as much, once the row
// is stored (after the grid has finished with the cell).
void TFormParaGen::HoraCambiada(plat::TDBGrid& g, int marco, plat::dbase::TField& campo) {
  // Changes in the other columns move nothing. The state test below limits the shift to an
  // existing row being edited.
  if (plat::CompararSinMayusculas(campo.FieldName(), "HORA") != 0) return;
  plat::dbase::TTable& t = tablas_.Horat[marco];
  if (!t.Active() || t.State() != plat::dbase::TDataSetState::dsEdit) return;
  // Record numbers start at 1 and rows at 0, so record 3 is row 2. The row's text is taken now,
  // before the Post in the timer stores the new time, because the shift is worked out from the old
  // one.
  const int fila = t.RecNo() - 1;
  const std::string antes = t.TextoFila(fila, campo.Index());
  QPointer<QWidget> grid(&g);
  // A delay of 0 runs this on the next turn of the event loop. Everything is captured by value
  // because the arguments will be gone; the timer is dropped if the form is destroyed, and the
  // guarded pointer turns null if the grid is. A refused Post leaves the later times as they were.
  QTimer::singleShot(0, this, [this, grid, marco, fila, antes] {
    auto* r = static_cast<plat::TDBGrid*>(grid.data());
    if (!r || !tablasListas_ || !r->Post()) return;
    try {
      DesplazarHorasSiguientes(tablas_.Horat[marco], fila, antes);
    } catch (const std::exception& e) {
      AvisarError(e);
    }
  });
}

// Called when a grid has refused a typed value: both colours passed to it are yellow, to mark
// where the refusal took place.
void TFormParaGen::DBGridCheckValue(plat::TDBGrid& grid) { grid.SetColores(plat::clYellow, plat::clYellow); }

int MostrarParametrosGenerales(QWidget* propietario) {
  std::unique_ptr<TEntradaParaGen> pendiente;
  int r;
  do {
    TFormParaGen f(propietario, pendiente.get());
    r = f.exec();
    // The form is destroyed at the end of each pass, so its contents are copied out first. The
    // first pass has no pending entry and starts from the model.
    pendiente = std::make_unique<TEntradaParaGen>(f.Entrada());
  } while (r == PARAGEN_REPETIR);
  return r;
}
