// The data frame's life cycle, tab changes, tab show handlers, focus and
// the grid and table events it binds.
#include "dataentry/Datos.h"
#include "dataentry/Celdas.h"
#include "dataentry/Comun.h"
#include "dataentry/Errores.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QCheckBox>
#include <QTabWidget>
#include <QAction>
#include <QScopeGuard>
#include <QTimer>

#include <cstdlib>

#include "checks/Error.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Comandos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "hosting/BarraEstado.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"

using plat::TDBGrid;


TMarcoDatosBase* CrearMarcoDatos(TVentanaAnfitriona& principal) { return new TMarcoDatos(&principal); }

TMarcoDatos::TMarcoDatos(TVentanaAnfitriona* principal, QWidget* padre)
    : TMarcoDatosBase(padre ? padre : principal), principal_(principal) {
  setObjectName(QStringLiteral("MarcoDatos"));
  CrearComponentes();
  EnlazarTablas();
  EnlazarRejillas();

  EnlazarEdicion();
  EnlazarDepart();
  EnlazarFiltroAsig();
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    if (cambiandoPestana_) return;
    if (PageControlChanging(pestanaAnterior_)) PageControlChange();
  });
  // A click on the tabs takes no focus by itself: the filter brings the
  // keyboard back from the timetable.
  PageControl->tabBar()->installEventFilter(this);
  enfoque_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    const bool dentro = ahora && isAncestorOf(ahora);
    const bool estaba = antes && isAncestorOf(antes);
    if (dentro && !estaba) PageControlEnter(this);
    // The find window works on the frame's grid: going there leaves nothing.
    const bool buscar = ahora && FormBuscar && FormBuscar->isAncestorOf(ahora);
    if (estaba && !dentro && !buscar) PageControlExit();
    if (ahora == gridErrores && antes != gridErrores) gridErroresEnter();
  });
  // Whatever check writes the error table (the frame's, the generator's,
  // the general parameters'), the list and the generation commands follow.
  enlaceErrores_ = DataMod->TablaErrores.AnadirEnlace([this](TTable&, plat::dbase::TField*) {
    if (erroresPendientes_) return;
    erroresPendientes_ = true;
    QTimer::singleShot(0, this, [this] {
      erroresPendientes_ = false;
      RepintarErrores();
    });
  });
  // Moving to another connection shows it in the distribution window.
  enlaceConex_ = DataMod->TablaConex.AnadirEnlace([this](TTable&, plat::dbase::TField* f) {
    if (!f) MostrarDistriConex();
  });
  FormCreate();
}

TMarcoDatos::~TMarcoDatos() {
  // The widgets' own destruction moves the focus: this frame must not hear it.
  QObject::disconnect(enfoque_);
  QObject::disconnect(enfoqueEdicion_);
  if (enlaceBandah_ && DataMod) DataMod->TablaGrup.QuitarEnlace(enlaceBandah_);
  if (enlaceConex_ && DataMod) DataMod->TablaConex.QuitarEnlace(enlaceConex_);
  if (enlaceActiv_ && DataMod) DataMod->TablaNomAsg.QuitarEnlace(enlaceActiv_);
  if (huecoAlta_.tabla && DataMod) huecoAlta_.tabla->QuitarEnlace(huecoAlta_.enlace);
  FormDestroy();
}

void TMarcoDatos::EnlazarMarcoGrupo() {
  TTable& t = DataMod->TablaGrup;
  auto mostrar = [this, &t] {
    if (!wwDBComboBandah || wwDBComboBandah->hasFocus()) return;
    const QSignalBlocker b(wwDBComboBandah);
    const bool hay = t.Active() && (!t.IsEmpty() || t.State() == plat::dbase::TDataSetState::dsInsert);
    std::string v = hay ? t.FieldByName("BANDAH").AsString() : std::string();
    wwDBComboBandah->setCurrentIndex(!v.empty() && v[0] == '1' ? 1 : 0);
  };
  enlaceBandah_ = t.AnadirEnlace([mostrar](TTable&, plat::dbase::TField*) { mostrar(); });
  QObject::connect(wwDBComboBandah, &QComboBox::activated, wwDBComboBandah, [this, &t](int i) {
    if (!t.Active() || (t.IsEmpty() && t.State() != plat::dbase::TDataSetState::dsInsert)) return;
    try {
      if (t.State() == plat::dbase::TDataSetState::dsBrowse) t.Edit();
      t.FieldByName("BANDAH").SetAsString(i == 1 ? "1" : "0");
    } catch (const plat::dbase::EDatabaseError& e) {
      Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    }
  });
  mostrar();
  MostrarMarcoGrupo();
}

void TMarcoDatos::MostrarMarcoGrupo() {
  if (!wwDBComboBandah) return;
  wwDBComboBandah->setVisible(UsarMarcos != 0);
  if (auto* l = findChild<QLabel*>(QStringLiteral("LGrupMarco"))) l->setVisible(UsarMarcos != 0);
}

void TMarcoDatos::EnlazarTablas() {
  for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaConcierto, &DataMod->TablaAsig,
                    &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf})
    t->AfterPost = [this](TTable& x) {
      FilaEditada(x);
      RevisarErrores(x);
    };
  for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup,
                    &DataMod->TablaAula, &DataMod->TablaAsig, &DataMod->TablaAsigEstruct,
                    &DataMod->TablaAsigProf, &DataMod->TablaConcierto})
    t->BeforePost = [this](TTable& x) { DataSourcesUpdateData(x); };
  // A subject is named by its abbreviation: a row typed without one is
  // refused, and stays as typed for the user to complete.
  DataMod->TablaNomAsg.BeforePost = [this](TTable& x) {
    if (!EscribiendoTablas() && datos::Texto(x, "ABREV").find_first_not_of(' ') == std::string::npos) {
      Mensaje(Traducir("SNomAsgSinAbrev",
                       "Falta la abreviatura de la asignatura: escríbala para guardar la fila."),
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
      plat::dbase::Abort();
    }
    DataSourcesUpdateData(x);
  };
  // A line gets its sessions when its row is posted, however it is left.
  for (TTable* t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct})
    t->BeforePost = [this](TTable& x) {
      CompletarSesionesAlPostear(x);
      DataSourcesUpdateData(x);
    };
  {
    // The colour window follows the subject name under the cursor.
    auto previo = DataMod->TablaNomAsg.AfterScroll;
    DataMod->TablaNomAsg.AfterScroll = [this, previo](TTable& x) {
      if (previo) previo(x);
      if (creado_ && !EscribiendoTablas() && PestanaActual == TPestana::NomAsg)
        MostrarColoresNomAsig();
    };
  }
  {
    auto previo = DataMod->TablaDepart.BeforePost;
    DataMod->TablaDepart.BeforePost = [this, previo](TTable& x) {
      if (previo) previo(x);
      DataSourceEstructUpdateData();
    };
  }
  // The structure grid follows the current teacher, group or classroom.
  const struct {
    TTable* t;
    TPestana p;
  } entidades[] = {{&DataMod->TablaProf, TPestana::Profes},
                   {&DataMod->TablaGrup, TPestana::Grupos},
                   {&DataMod->TablaAula, TPestana::Aulas}};
  for (const auto& e : entidades) {
    const TPestana p = e.p;
    const auto seguir = [this, p] {
      // The checks walk the table row by row and put it back where it was.
      if (!creado_ || EscribiendoTablas() || DataMod->Comprobando || PestanaActual != p) return;
      FiltrarEstructura(p);
      if (TablaActual && !TablaActual->IsEmpty()) Renumerar();
      if (p == TPestana::Profes) ListarAsigProfDeProfesor();
      SeguirEnSolucion(p);
      // Another row, or one renamed: the status bar names it or nothing.
      if (ActualizarCifrasEstado) ActualizarCifrasEstado();
    };
    e.t->AfterScroll = [seguir](TTable&) { seguir(); };
    // The deletion took its lessons out of the timetable: the timetables,
    // the report on show and the session panel say so at once.
    e.t->AfterDelete = [](TTable&) {
      for (TMarcoSolucBase* m : ListaMarcoSoluc)
        if (m) m->Refrescar();
    };
    // A new row is posted as soon as it is added, and an abbreviation may
    // change: the lines shown follow the row as posted.
    e.t->AfterPost = [this, seguir](TTable& x) {
      FilaEditada(x);
      seguir();
      RevisarErrores(x);
      // The timetables name the one shown as the row reads now.
      for (TMarcoSolucBase* m : ListaMarcoSoluc)
        if (m) m->Refrescar();
    };
  }
  // Hours the week cannot hold are refused where they are typed, with the
  // range, instead of surfacing later as an error of the line.
  for (TTable* t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct})
    t->Presentacion("NHORAS").validar = [](std::string_view v) {
      return v.empty() ? std::string() : plat::Win1252AUtf8(HorasRechazadas(v));
    };
  // A subject's abbreviation another subject has is refused as it is typed,
  // naming that subject's number, rather than only when the tab is left.
  DataMod->TablaNomAsg.Presentacion("ABREV").validar = [](std::string_view v) {
    const long otra = AbrevRepetida(DataMod->TablaNomAsg, v);
    if (otra < 0) return std::string();
    std::string texto = Traducir("SErrAbrevRep", "Abreviatura repetida en nº %d");
    if (const auto p = texto.find("%d"); p != std::string::npos)
      texto.replace(p, 2, std::to_string(otra));
    return plat::Win1252AUtf8(texto);
  };
}

// ------------------------------------------------------------ life cycle

void TMarcoDatos::FormCreate() {
  const bool desdeTablas = principal_ && principal_->Tag != 0;
  if (FormBuscar) FormBuscar = nullptr;
  Crear(desdeTablas);
  AbrirMatIB();
  gridErrores->SetTabla(&DataMod->TablaErrores);
  pestanaAnterior_ = 0;
  {
    const QSignalBlocker b(PageControl);
    PageControl->setCurrentIndex(0);
  }
  GrillaActual = DBGridNomAsg;
  CambiarIdioma();
  creado_ = true;
  TabNomAsgShow();
  if (principal_) principal_->PonerTitulo();
}

// The tables show nothing of the timetable: no tab offers them, so nothing
// typed there can go astray.
void TMarcoDatos::TablasSinHorario() { PageControl->setEnabled(false); }

// The edit menu and printing, which a solution frame may have taken away.
void TMarcoDatos::MostrarMenuEditar() {
  if (auto* editar = principal_->MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"))) {
    editar->menuAction()->setVisible(true);
    editar->menuAction()->setEnabled(true);
  }
  HabilitarComando("SpeedButton9", true);
  HabilitarComando("MImprimir", true);
}

void TMarcoDatos::FormActivate() {
  EntidadMostrada = Profes;
  desactivado_ = false;
  if (!PrimeraActivacion) {
    CambiarIdioma();
    PrimeraActivacion = true;
  }
  if (principal_) {
    // The solution buttons go first: showing a panel lays the main window
    // out at once, and with both bars shown it would grow past the screen.
    principal_->PanelSBSoluc->hide();
    principal_->PanelSBGuardar->show();
    principal_->PanelSBDatos->show();
    MostrarMenuEditar();
  }
  // The status bar no longer speaks of the timetable the user left.
  if (ActualizarCifrasEstado) ActualizarCifrasEstado();
  for (const auto& [n, v] : ComandosActivacion(SolucionCargada != 0)) HabilitarComando(n, v);
  MostrarPestanaActual();
  MostrarPreferencias();
  MostrarColoresNomAsig();
  AjustarPanelesMain();
}

void TMarcoDatos::FormDeactivate() {
  bool flotante = false;
  if (principal_)
    for (int i = 1; i < MaxMarcosSoluc; ++i) flotante |= principal_->MarcoSolucUsado[i] != 0;
  RecordarFilas();
  // The commit's checks append their rows again: the table is emptied
  // first so that no row shows twice.
  if (!flotante) {
    ::VaciarTablaErrores();
    GuardarPestana();
    VolverAFilas();
  }
  EntidadMostrada = nullptr;
  desactivado_ = true;
}

void TMarcoDatos::closeEvent(QCloseEvent* e) {
  ::VaciarTablaErrores();
  GuardarPestana();
  AjustarPanelesMain();
  TMarcoDatosBase::closeEvent(e);
}

void TMarcoDatos::FormDestroy() {
  if (!DataMod) return;
  if (enlaceErrores_ >= 0) DataMod->TablaErrores.QuitarEnlace(enlaceErrores_);
  enlaceErrores_ = -1;
  DesenlazarDepart();
  for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaConcierto, &DataMod->TablaAsig,
                    &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf, &DataMod->TablaProf,
                    &DataMod->TablaGrup, &DataMod->TablaAula}) {
    t->AfterPost = nullptr;
    t->BeforePost = nullptr;
  }
  DataMod->TablaDepart.BeforePost = nullptr;
  DataMod->TablaNomAsg.AfterScroll = nullptr;
  for (TTable* t : {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula,
                    &DataMod->TablaConex})
    t->AfterScroll = nullptr;
  // The grids let go of the tables before the frame's widgets go.
  for (TDBGrid* g : findChildren<TDBGrid*>()) g->SetTabla(nullptr);
  for (plat::TDBLookupCombo* c : findChildren<plat::TDBLookupCombo*>()) c->SetCampo(nullptr, {});
  for (plat::TDBNavigator* n : findChildren<plat::TDBNavigator*>()) n->SetTabla(nullptr);
  if (FormBuscar) {
    delete FormBuscar;
    FormBuscar = nullptr;
  }
  TablaMatIB.reset();
}

void TMarcoDatos::showEvent(QShowEvent* e) {
  TMarcoDatosBase::showEvent(e);
  FormActivate();
}

void TMarcoDatos::resizeEvent(QResizeEvent* e) {
  TMarcoDatosBase::resizeEvent(e);
  FormResize();
}

// ------------------------------------------------------------ tabs

TPestana TMarcoDatos::PestanaVisible() const {
  const int i = PageControl ? PageControl->currentIndex() : -1;
  return i >= 0 && i < NumPestanas ? static_cast<TPestana>(i) : TPestana::Ninguna;
}

bool TMarcoDatos::PostearEdicion() {
  if (!DataMod) return true;
  // The edit box being typed in, then the grids' open editors, then the
  // rows themselves.
  if (auto* c = qobject_cast<plat::TDBLookupCombo*>(QApplication::focusWidget());
      c && isAncestorOf(c) && !c->Confirmar())
    return false;
  for (TDBGrid* g : findChildren<TDBGrid*>())
    if (!g->Post()) return false;
  for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup,
                    &DataMod->TablaAula, &DataMod->TablaConex, &DataMod->TablaAsig,
                    &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf,
                    &DataMod->TablaConcierto, &DataMod->TablaDepart, &DataMod->TablaAsigDepart})
    if (!datos::PostearPendiente(*t)) return false;
  // The notes typed reach the model as a posted row does: a save writes
  // them, and leaving asks about them. Notes only shown are the model's.
  if (LeerNotas()) DatosModificados = 1;
  return true;
}

bool TMarcoDatos::PageControlChanging(int anterior) {
  if (anterior < 0 || anterior >= NumPestanas) return true;
  // A value the table refuses keeps the user on the tab it was typed in.
  if (!PostearEdicion()) {
    const QScopedValueRollback<bool> programa(cambiandoPestana_, true);
    PageControl->setCurrentIndex(anterior);
    return false;
  }
  if (anterior == static_cast<int>(TPestana::PGA)) TabPGAExit();
  HabilitarComando("MImprimir", true);
  for (TTable* t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                    &DataMod->TablaAulaList})
    if (t->Active()) t->Refresh();
  OcultarBuscar();
  ::VaciarTablaErrores();
  GuardarPestana(static_cast<TPestana>(anterior));
  AjustarPanelesMain();
  HabilitarComando("SBLayout3", HayErrores == 0);
  if (anterior == static_cast<int>(TPestana::Conex) && DataMod->TablaConex.Active() &&
      !DataMod->TablaConex.IsEmpty())
    CodigoConexActual = DataMod->TablaConex.FieldByName("ABREV").AsString();
  return true;
}

void TMarcoDatos::PageControlChange() {
  TPestana p = PestanaVisible();
  HabilitarComando("MReplicarLineaProfes", false);
  HabilitarComando("MReplicarLineaGrupos", false);
  if (p == TPestana::AsigProf && NumNomAsig == 0) {
    MostrarPestana("TabNomAsg");
    return;
  }
  if (p == TPestana::AsigProf && NumProfes == 0) {
    MostrarPestana("TabProfes");
    return;
  }
  AsignaClaves();
  pestanaAnterior_ = static_cast<int>(p);
  PestanaActual = p;
  MostrarPestanaActual();
  MostrarPreferencias();
  MostrarColoresNomAsig();
  MostrarDistriConex();
  if (EntidadMostrada == Profes) ListarAsigProfDeProfesor();
  if (DataMod->TablaProfList.Active() && p != TPestana::Depart)
    DataMod->TablaProfList.SetFiltered(false);
  if (principal_) {
    principal_->PonerTitulo();
    principal_->SincronizarDatosSoluc();
  }
  if (ActualizarCifrasEstado) ActualizarCifrasEstado();
}

void TMarcoDatos::MostrarPestanaActual() {
  switch (PestanaActual) {
    case TPestana::NomAsg: TabNomAsgShow(); break;
    case TPestana::Profes: TabProfesShow(); break;
    case TPestana::Grupos: TabGruposShow(); break;
    case TPestana::Aulas: TabAulasShow(); break;
    case TPestana::Asig: TabAsigShow(); break;
    case TPestana::AsigProf: TabAsigProfShow(); break;
    case TPestana::Conex: TabConexShow(); break;
    case TPestana::Coment: TabComentShow(); break;
    case TPestana::Concierto: TabConciertoShow(); break;
    case TPestana::Depart: TabDepartShow(); break;
    case TPestana::ResPref: TabResPrefShow(); break;
    case TPestana::PGA: TabPGAShow(); break;
    default:
      TablaActual = nullptr;
      TablaEntidad = nullptr;
      GrillaActual = nullptr;
      DesactivarComandos();
      break;
  }
}

std::string TMarcoDatos::PestanaActiva() const { return NombrePestana(PestanaVisible()); }

void TMarcoDatos::MostrarPestana(const std::string& nombre) {
  const TPestana p = PestanaDeNombre(nombre);
  if (p == TPestana::Ninguna) return;
  PageControl->setCurrentIndex(static_cast<int>(p));
}

// ------------------------------------------------------------ tab show handlers

void TMarcoDatos::TabNomAsgShow() {
  CrearNivCur(1);
  TablaActual = &DataMod->TablaNomAsg;
  TablaEntidad = nullptr;
  GrillaActual = DBGridNomAsg;
  DesactivarComandos();
  HabilitarComando("MBuscar", true);
  if (!NoNuevosNombres) {
    HabilitarComando("MSuprimirLinea", true);
    HabilitarComando("MInsertar", true);
  }
  TTable& t = DataMod->TablaNomAsg;
  if (!t.Active()) t.Open();
  if (NumNomAsig == 0 && t.IsEmpty()) t.Append();
  try {
    t.SetIndexName(OrdenNomAsg);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (t.State() == plat::dbase::TDataSetState::dsBrowse) Renumerar();
}

void TMarcoDatos::TabNomAsgExit() {
  TTable& t = DataMod->TablaNomAsg;
  if (t.Active() && t.State() != plat::dbase::TDataSetState::dsBrowse) t.Post();
  if (DataMod->TablaNomAsgList.Active()) DataMod->TablaNomAsgList.Refresh();
}


void TMarcoDatos::TabProfesShow() {
  if (GrillaActual == DBGridAsigProf && TablaActual == &DataMod->TablaAsigEstruct) return;
  DesactivarComandos();
  AjustarColumnas();
  TTable& v = DataMod->TablaAsigEstruct;
  if (!v.Active()) v.Open();
  TablaActual = &v;
  TablaEntidad = &DataMod->TablaProf;
  if (!TablaEntidad->Active()) TablaEntidad->Open();
  FiltrarEstructura(TPestana::Profes);
  try {
    v.SetIndexName(OrdenEstructProf);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!v.IsEmpty()) Renumerar();
  GrillaActual = DBGridAsigProf;
  EntidadMostrada = Profes;
  GrillaActual->SetCampoSeleccionado("EDIFICIO");
  ListarAsigProfDeProfesor();
}

void TMarcoDatos::TabGruposShow() {
  MostrarMarcoGrupo();
  if (GrillaActual == DBGridAsigGrup && TablaActual == &DataMod->TablaAsigEstruct) return;
  DesactivarComandos();
  AjustarColumnas();
  TTable& v = DataMod->TablaAsigEstruct;
  if (!v.Active()) v.Open();
  TablaActual = &v;
  TablaEntidad = &DataMod->TablaGrup;
  if (!TablaEntidad->Active()) TablaEntidad->Open();
  FiltrarEstructura(TPestana::Grupos);
  try {
    v.SetIndexName(OrdenEstructGrup);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!v.IsEmpty()) Renumerar();
  GrillaActual = DBGridAsigGrup;
  EntidadMostrada = Grupos;
  GrillaActual->SetCampoSeleccionado("EDIFICIO");
}

void TMarcoDatos::TabAulasShow() {
  if (GrillaActual == DBGridAsigAula && TablaActual == &DataMod->TablaAsigEstruct) return;
  DesactivarComandos();
  AjustarColumnas();
  TTable& v = DataMod->TablaAsigEstruct;
  v.SetFiltered(false);
  if (!v.Active()) v.Open();
  TablaActual = &v;
  TablaEntidad = &DataMod->TablaAula;
  if (!TablaEntidad->Active()) TablaEntidad->Open();
  FiltrarEstructura(TPestana::Aulas);
  try {
    v.SetIndexName(OrdenEstructAula);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!v.IsEmpty()) Renumerar();
  GrillaActual = DBGridAsigAula;
  EntidadMostrada = Aulas;
}

void TMarcoDatos::TabAsigShow() {
  if (GrillaActual == DBGridAsig) return;
  CrearNivCur(1);
  DataMod->TablaAsigEstruct.Close();
  TTable& t = DataMod->TablaAsig;
  t.Close();
  TablaEntidad = nullptr;
  TablaActual = &t;
  t.SetIndexName("N");
  t.Open();
  GrillaActual = DBGridAsig;
  AjustarColumnas();
  DesactivarComandos();
  for (const char* n : {"MBuscar", "MSuprimirLinea", "MInsertar", "MDuplicarLinea",
                        "MReplicarLineaProfes", "MReplicarLineaGrupos"})
    HabilitarComando(n, true);
  // The filter dialog, unless the table is filtered already (its own filter
  // is switched off only through the dialog).
  HabilitarComando("MFiltro", !t.Filtered() || !CondicionesFiltro.empty());
  MostrarBotonFiltro();
  if (NumLineas == 0 && t.IsEmpty()) t.Append();
  // The quick-filter boxes list what the tables hold.
  const struct {
    QComboBox* cb;
    TTable* lista;
  } cajas[] = {{CBAsigFiltro, &DataMod->TablaNomAsgList},
               {CBProfFiltro, &DataMod->TablaProfList},
               {CBGrupFiltro, &DataMod->TablaGrupList},
               {CBAulaFiltro, &DataMod->TablaAulaList}};
  for (const auto& c : cajas) {
    const QString texto = c.cb->currentText();
    const QSignalBlocker b(c.cb);
    c.cb->clear();
    c.cb->addItem(QString());
    if (!c.lista->Active()) c.lista->Open();
    const int campo = c.lista->FindField("ABREV") ? c.lista->FindField("ABREV")->Index() : -1;
    for (int f = 0; campo >= 0 && f < c.lista->RecordCount(); ++f)
      c.cb->addItem(QString::fromStdString(plat::Win1252AUtf8(c.lista->TextoFila(f, campo))));
    c.cb->setEditText(texto);
  }
  RellenarConexFiltro();
  FiltrarAsig();
  if (t.State() == plat::dbase::TDataSetState::dsBrowse) {
    try {
      t.SetIndexName(OrdenAsig);
    } catch (const plat::dbase::EDatabaseError&) {
    }
    Renumerar();
  }
  GrillaActual->SetCampoSeleccionado("EDIFICIO");
}

void TMarcoDatos::TabAsigProfShow() {
  CrearNivCur(2);
  if (GrillaActual == DBGridAsigDeProf) return;
  GrabarAsigProf();
  TablaActual = &DataMod->TablaAsigProf;
  TablaEntidad = nullptr;
  GrillaActual = DBGridAsigDeProf;
  DesactivarComandos();
  for (const char* n : {"MBuscar", "MSuprimirLinea", "MInsertar", "MDuplicarLinea"})
    HabilitarComando(n, true);
  try {
    DataMod->TablaAsigProf.SetIndexName(OrdenAsigProf);
  } catch (const plat::dbase::EDatabaseError&) {
  }
}

void TMarcoDatos::TabConciertoShow() {
  if (!DataMod->TablaConcierto.Active()) DataMod->TablaConcierto.Open();
  TablaActual = &DataMod->TablaConcierto;
  GrillaActual = DBGridConcierto;
  DesactivarComandos();
  HabilitarComando("MSuprimirLinea", true);
  HabilitarComando("MInsertar", true);
  DBGridConcierto->SetCampoSeleccionado("CODCONC");
}

void TMarcoDatos::TabComentShow() {
  TablaActual = nullptr;
  TablaEntidad = nullptr;
  GrillaActual = nullptr;
  DesactivarComandos();
  HabilitarComando("MImprimir", false);
  MostrarNotas();
}

void TMarcoDatos::TabConexShow() {
  if (GrillaActual == DBGridConex) return;
  DesactivarComandos();
  AjustarColumnas();
  TTable& v = DataMod->TablaAsigEstruct;
  if (!v.Active()) v.Open();
  TablaActual = &v;
  TablaEntidad = &DataMod->TablaConex;
  TTable& c = DataMod->TablaConex;
  if (!c.Active()) c.Open();
  GrillaActual = DBGridConex;
  if (c.IsEmpty()) {
    DBGridConex->setEnabled(false);
    v.SetFiltered(false);
    v.SetFilter("NCON='####'");
    v.SetFiltered(true);
    return;
  }
  DBGridConex->setEnabled(true);
  FiltrarConexion();
  try {
    v.SetIndexName(OrdenConex);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!v.IsEmpty()) Renumerar();
  DBGridConex->SetCampoSeleccionado("EDIFICIO");
}

// ------------------------------------------------------------ sorting, grid focus, resize and posting

void TMarcoDatos::BOrdenarProfClick(int tag) {
  static const char* const indices[] = {"N", "ABREV", "NOMBRE", "DEPART"};
  if (tag >= 1 && tag <= 4) OrdenarEntidad(TPestana::Profes, indices[tag - 1]);
}

void TMarcoDatos::BOrdenarGruposClick(int tag) {
  static const char* const indices[] = {"N", "ABREV", "TNCG"};
  if (tag >= 1 && tag <= 3) OrdenarEntidad(TPestana::Grupos, indices[tag - 1]);
}

void TMarcoDatos::BOrdenarAulasClick(int tag) {
  static const char* const indices[] = {"N", "NOMBRE", "ABREV", "EDIFICIO"};
  if (tag >= 1 && tag <= 4) OrdenarEntidad(TPestana::Aulas, indices[tag - 1]);
}

void TMarcoDatos::DBGridAsigEstructEnter() {
  EstructuraConFoco = 1;
  DesactivarComandos();
  if (TablaActual && TablaActual->Active() && TablaActual->IsEmpty() &&
      TablaEntidad && TablaEntidad->Active() && !TablaEntidad->IsEmpty())
    TablaActual->Insert();
  if (GrillaActual) GrillaActual->SetCampoSeleccionado("EDIFICIO");
  for (const char* n : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea"}) HabilitarComando(n, true);
  ActualizarPreferencias();
}

void TMarcoDatos::DBGridAsigEstructExit() {
  EstructuraConFoco = 0;
  if (!GrillaActual) return;
  GrillaActual->UnselectAll();
  GrillaActual->viewport()->update();
  for (const char* n : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
    HabilitarComando(n, false);
}

void TMarcoDatos::gridErroresEnter() {
  TTable& t = DataMod->TablaErrores;
  gridErrores->setEnabled(HayErrores && t.Active() && t.RecordCount() >= 2);
}

void TMarcoDatos::PageControlEnter(QObject*) {
  if (desactivado_) {
    desactivado_ = false;
    EntidadMostrada = Profes;
  }
  // A solution frame left since made the frame forget its grid: the tab is
  // shown afresh, with whatever the solution side changed.
  if (OlvidarRejilla) {
    OlvidarRejilla = false;
    if (!GrillaActual && creado_) MostrarPestanaActual();
  }
  VolverAFilas();
  filasDejadas_.clear();
  if (principal_) {
    // The solution buttons go first: showing a panel lays the main window
    // out at once, and with both bars shown it would grow past the screen.
    principal_->PanelSBSoluc->hide();
    principal_->PanelSBGuardar->show();
    principal_->PanelSBDatos->show();
    MostrarMenuEditar();
  }
  // The status bar no longer speaks of the timetable the user left.
  if (ActualizarCifrasEstado) ActualizarCifrasEstado();
  // The tab's docked window takes its place back from the timetable's
  // session panel, filled for the row under the cursor.
  switch (PestanaVisible()) {
    case TPestana::NomAsg: MostrarColoresNomAsig(); break;
    case TPestana::Conex: MostrarDistriConex(); break;
    case TPestana::Profes:
    case TPestana::Grupos:
    case TPestana::Aulas:
    case TPestana::AsigProf:
    case TPestana::Depart: MostrarPreferencias(); break;
    case TPestana::Asig:
      MostrarPreferencias();
      ActualizarPreferencias();
      break;
    default: break;
  }
  HabilitarGenerar();
  AjustarPanelesMain();
}

void TMarcoDatos::HabilitarGenerar() {
  for (const auto& [n, v] : ComandosGenerar(SolucionCargada != 0, HayErrores != 0))
    HabilitarComando(n, v);
  if (!principal_) return;
  // A generation command greyed by the data errors names them in its hint
  // (status line and tool tip); enabled, it has its own hint back.
  const std::string motivo = HayErrores ? MotivoSinGenerar() : std::string();
  const QString texto = QString::fromStdString(plat::Win1252AUtf8(motivo));
  for (const char* n : {"MPonerTodas", "MAsistenteGenerar", "MPonerAsigMarcadas"}) {
    QAction* a = principal_->Item(n);
    if (!a) continue;
    if (!a->property("hintPropio").isValid()) a->setProperty("hintPropio", a->statusTip());
    a->setStatusTip(motivo.empty() ? a->property("hintPropio").toString() : texto);
    // The menu items have no tool tip of their own.
    a->setToolTip(motivo.empty() ? QString() : texto);
  }
}

void TMarcoDatos::PageControlExit() {
  OcultarBuscar();
  if (DatosSinComprobar || LineasModificadas || DatosModificados) SesionesAlDia = 0;
  if (DatosSinComprobar) ClavesPendientes = 1;
  HabilitarComando("SBLayout3", HayErrores == 0);
}

void TMarcoDatos::FormResize() {
  if (!SplitErrores) return;
  const int p = PosicionSplitErrores();
  const int nueva = ::PosicionSplitErrores(p, height(), HayErrores != 0, false);
  if (nueva != p) MoverSplitErrores(nueva);
}

void TMarcoDatos::DataSourcesUpdateData(TTable& t) {
  if (EscribiendoTablas()) return;
  if (TablaActual && TablaActual->Modified()) {
    DatosModificados = 1;
    DatosSinComprobar = 1;
  }
  if (&t == &DataMod->TablaProf && PestanaActual == TPestana::Profes) {
    const std::string dep = AsegurarDepartamento(t.FieldByName("DEPART").AsString());
    std::string actual = t.FieldByName("DEPART").AsString();
    while (!actual.empty() && actual.back() == ' ') actual.pop_back();
    if (actual.empty()) t.FieldByName("DEPART").SetAsString(dep);
  }
}

void TMarcoDatos::SeguirEnSolucion(TPestana p) {
  if (!principal_ || !MarcoSoluc || DataMod->Sincronizando || !principal_->CBSincro->isChecked())
    return;
  for (int i = 1; i < MaxMarcosSoluc; ++i)
    if (principal_->MarcoSolucUsado[i]) return;
  const int tipo = p == TPestana::Profes ? 1 : p == TPestana::Grupos ? 2 : 3;
  const char* pagina = tipo == 1 ? "TabProfe" : tipo == 2 ? "TabGrupo" : "TabAula";
  if (MarcoSoluc->PestanaActiva() != pagina) return;
  TTable& t = tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
  if (!t.Active() || t.IsEmpty() || t.State() == plat::dbase::TDataSetState::dsInsert) return;
  std::string abrev = t.FieldByName("ABREV").AsString();
  while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
  if (abrev == "*") return;
  DataMod->Sincronizando = 1;
  MarcoSoluc->SincronizarCon(tipo, abrev);
  DataMod->Sincronizando = 0;
}

void TMarcoDatos::ListarAsigProfDeProfesor() {
  if (!LBAsigProf) return;
  LBAsigProf->clear();
  TTable& t = DataMod->TablaProf;
  if (!t.Active() || t.IsEmpty()) return;
  for (const std::string& l : ListaAsigProfDeProfesor(t.FieldByName("ABREV").AsString()))
    LBAsigProf->addItem(QString::fromStdString(plat::Win1252AUtf8(l)));
}

void TMarcoDatos::DesactivarComandos() {
  for (const char* n : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea",
                        "MRecuperarLinea", "MDuplicarLinea", "MReplicarLineaProfes",
                        "MReplicarLineaGrupos", "MFiltro", "MBuscar", "MEnviaraDepart"})
    HabilitarComando(n, false);
}

void TMarcoDatos::HabilitarComando(const std::string& nombre, bool v) {
  // The tool-bar buttons that stand for a command follow it.
  static const std::pair<const char*, const char*> botones[] = {
      {"MCortar", "SpeedButtonCorta"}, {"MCopiar", "SpeedButtonCopia"},
      {"MPegar", "SpeedButtonPega"},   {"MBuscar", "SpeedButtonBusca"},
      {"MFiltro", "SpeedButtonFiltro"}};
  if (principal_) {
    principal_->PonerEstadoItem(nombre, v);
    for (const auto& [item, boton] : botones)
      if (nombre == item) principal_->PonerEstadoItem(boton, v);
  } else if (Comandos) {
    Comandos->Habilitar(nombre, v);
  }
}

// ------------------------------------------------------------ what the main window asks

bool TMarcoDatos::ErroresConFoco() const { return gridErrores && gridErrores->hasFocus(); }

int TMarcoDatos::PosicionSplitErrores() const {
  const QList<int> s = SplitErrores->sizes();
  return s.isEmpty() ? height() : s.first();
}

void TMarcoDatos::MoverSplitErrores(int y) {
  const int total = std::max(height(), 1);
  y = std::clamp(y, 0, total);
  // Without errors the list goes with its bar: a drag there would open an
  // empty list over the data instead of giving the timetable room.
  if (QWidget* lista = SplitErrores->widget(1)) lista->setVisible(y < total || HayErrores);
  SplitErrores->setSizes({y, total - y});
}

void TMarcoDatos::AplicarFuente(const QFont& f) {
  for (TDBGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig,
                     DBGridAsigDeProf, DBGridConex, DBGridConcierto})
    g->setFont(f);
  MemoComent->setFont(f);
}

bool TMarcoDatos::ComprobarErrores() {
  // The checks renumber the lines: the user's row is kept.
  const bool propias = filasDejadas_.empty();
  if (propias) RecordarFilas();
  const bool bien = TNucleoDatos::ComprobarErrores() == 0;
  VolverAFilas();
  if (propias) filasDejadas_.clear();
  return bien;
}

bool TMarcoDatos::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && o == PageControl->tabBar()) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco)) {
      // Entering shows the tab afresh when it was forgotten; its grid then
      // takes the keys.
      PageControl->setFocus(Qt::MouseFocusReason);
      if (GrillaActual && GrillaActual->isVisible() && isAncestorOf(QApplication::focusWidget()))
        GrillaActual->setFocus(Qt::MouseFocusReason);
    }
  }
  return TMarcoDatosBase::eventFilter(o, e);
}

void TMarcoDatos::RecordarFilas() {
  filasDejadas_.clear();
  pestanaDejada_ = PestanaVisible();
  // The entity first: moving it filters the structure grid's view. A row
  // being typed is posted by the commit: its ID names it then.
  for (TTable* t : {TablaEntidad, TablaActual}) {
    if (!t || !t->Active()) continue;
    if (t->IsEmpty() && t->State() != plat::dbase::TDataSetState::dsInsert) continue;
    filasDejadas_.push_back({t, t->GetBookmark(), IdDeFila(*t)});
  }
}

void TMarcoDatos::VolverAFilas() {
  if (PestanaVisible() != pestanaDejada_) return;
  for (const TFilaDejada& f : filasDejadas_) {
    TTable& t = *f.tabla;
    if (!t.Active() || t.State() != plat::dbase::TDataSetState::dsBrowse || t.IsEmpty()) continue;
    if (t.GetBookmark() == f.marca && IdDeFila(t) == f.id) continue;
    // A table opened again has new bookmarks: its ID names the row.
    const plat::dbase::TField* campo = t.FindField("ID");
    const auto idDe = [&](int fila) -> long {
      if (!campo) return -1;
      const std::string texto = t.TextoFila(fila, campo->Index());
      const std::size_t i = texto.find_first_not_of(' ');
      if (i == std::string::npos || texto[i] < '0' || texto[i] > '9') return -1;
      return DigitosIniciales(std::string_view(texto).substr(i));
    };
    int fila = t.BookmarkValid(f.marca) ? t.FilaDeBookmark(f.marca) : -1;
    if (fila >= 0 && f.id >= 0 && idDe(fila) != f.id) fila = -1;
    for (int r = 0; fila < 0 && f.id >= 0 && r < t.RecordCount(); ++r)
      if (idDe(r) == f.id) fila = r;
    if (fila >= 0) t.GotoBookmark(t.BookmarkFila(fila));
  }
}

void TMarcoDatos::OcultarBuscar() {
  if (FormBuscar && FormBuscar->isVisible()) FormBuscar->hide();
}

void TMarcoDatos::AjustarPanelesMain() {
  if (principal_ && MarcoDatos == this) principal_->AjustarPaneles();
}

std::string TMarcoDatos::TextoComentarios() const {
  return MemoComent ? plat::Utf8AWin1252(MemoComent->toPlainText().toStdString()) : std::string();
}

void TMarcoDatos::PonerComentarios(const std::string& t) {
  if (!MemoComent) return;
  const QScopedValueRollback<bool> mostrando(mostrandoNotas_, true);
  MemoComent->setPlainText(QString::fromStdString(plat::Win1252AUtf8(t)));
}

void TMarcoDatos::GeneracionRechazada() { erroresDeGenerar_ = HayErrores != 0; }

bool TMarcoDatos::ErroresDeFila(const TTable& fila) const {
  if (!HayErrores || !gridErrores || !gridErrores->Modelo() || !DataMod) return false;
  // The subject lines only: a line typed wrong hides the timetable until it
  // is mended. The other tabs are checked again on leaving them.
  if (&fila != &DataMod->TablaAsig && &fila != &DataMod->TablaAsigEstruct) return false;
  // A line the user posted, not one the program renumbers as a tab is left
  // or shown or a teacher, group or classroom is scrolled to: the tab
  // chosen stays, and the tabs of the lines check them when left. Nor one
  // the checks post themselves as they run.
  if (EscribiendoTablas() || DataMod->Comprobando) return false;
  const char* tabla = "ASIG";
  const auto recortado = [](std::string v) {
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  };
  for (int f = 0; f < gridErrores->Modelo()->rowCount(); ++f)
    if (recortado(gridErrores->Modelo()->Texto(f, "TABLA")) == tabla &&
        std::atol(gridErrores->Modelo()->Texto(f, "LINEA").c_str()) >= 0)
      return true;
  return false;
}

// With the errors of a refused generation listed, or a line posted while
// lines are in error, the row may be their
// mending: once the edit is over the checks run again, so that the list,
// the generation commands and the timetable's panel follow it without a tab
// change or a save.
void TMarcoDatos::RevisarErrores(const TTable& fila) {
  if (!HayErrores) erroresDeGenerar_ = false;
  if ((!erroresDeGenerar_ && !ErroresDeFila(fila)) || revisionPendiente_) return;
  revisionPendiente_ = true;
  QTimer::singleShot(0, this, [this] {
    revisionPendiente_ = false;
    if (!HayErrores || !creado_ || !DataMod || DataMod->Comprobando || EscribiendoTablas()) return;
    ComprobarErrores();
    if (!HayErrores) erroresDeGenerar_ = false;
  });
}

void TMarcoDatos::PostearCorreccion(TDBGrid& g) {
  TTable* t = g.Tabla();
  if (!t || correccionPendiente_ || (!erroresDeGenerar_ && !ErroresDeFila(*t))) return;
  // A new line waits until it is left: half typed, it is no mending.
  if (t->State() != plat::dbase::TDataSetState::dsEdit) return;
  correccionPendiente_ = true;
  // Once the write that called is over and the cursor has moved on.
  QTimer::singleShot(0, &g, [this, &g, t] {
    correccionPendiente_ = false;
    if (!creado_ || g.Tabla() != t || !t->Active() || t->State() != plat::dbase::TDataSetState::dsEdit ||
        EscribiendoTablas())
      return;
    // The panels beside the lines count the line as it now reads.
    if (g.Post()) ActualizarPreferencias();
  });
}

void TMarcoDatos::RepintarErrores() {
  if (!creado_) return;
  QuitarTitulosVacios();
  if (gridErrores) gridErrores->viewport()->update();
  HabilitarGenerar();
}

// ------------------------------------------------------------ line commands on the current grid

void TMarcoDatos::InsertarLinea() {
  if (!GrillaActual || !TablaActual || !TablaActual->Active()) return;
  TTable& t = *TablaActual;
  TDBGrid* g = GrillaActual;
  // The row being left goes first, with what its open cell holds.
  if (!g->CerrarEditor()) return;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !g->Post()) return;
  CerrarHuecoAlta();
  long n = 0;
  if (!t.IsEmpty() && t.FindField("N")) n = t.FieldByName("N").AsInteger();
  // The new row takes the current row's number, and the rows from there on
  // move one down: no two rows show one number. The number is one of the
  // new row's defaults, not something typed: a row nobody types into is
  // given up whatever leaves it.
  if (n > 0) DesplazarNumeros(t, n, 1);
  bool insertada = false;
  {
    auto previo = t.OnNewRecord;
    t.OnNewRecord = [previo, n](TTable& x) {
      if (previo) previo(x);
      if (n > 0 && x.State() == plat::dbase::TDataSetState::dsInsert)
        x.FieldByName("N").SetAsInteger(n);
    };
    const auto devolver = qScopeGuard([&t, previo] { t.OnNewRecord = previo; });
    insertada = g->InsertarFila(false);
  }
  if (!insertada) {
    if (n > 0) DesplazarNumeros(t, n + 1, -1);
    return;
  }
  if (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct)
    g->SetCampoSeleccionado("EDIFICIO");
  if (n <= 0) return;  // the first row keeps the number its event gave it
  // The table in its order by number: the row stands before the one that
  // was current.
  if (plat::CompararSinMayusculas(t.IndexName(), "N") != 0) t.SetIndexName("N");
  // Given up, the row leaves no gap in the numbers.
  huecoAlta_.tabla = &t;
  huecoAlta_.n = n;
  huecoAlta_.enlace = t.AnadirEnlace([this](TTable&, plat::dbase::TField*) {
    if (huecoAlta_.pendiente) return;
    huecoAlta_.pendiente = true;
    QTimer::singleShot(0, this, [this] {
      huecoAlta_.pendiente = false;
      CerrarHuecoAlta();
    });
  });
}

void TMarcoDatos::CerrarHuecoAlta() {
  if (!huecoAlta_.tabla) return;
  TTable& t = *huecoAlta_.tabla;
  if (t.Active() && t.State() == plat::dbase::TDataSetState::dsInsert) return;  // still typed
  t.QuitarEnlace(huecoAlta_.enlace);
  const long n = huecoAlta_.n;
  huecoAlta_.tabla = nullptr;
  huecoAlta_.enlace = -1;
  if (t.Active() && t.State() == plat::dbase::TDataSetState::dsBrowse && !HayNumero(t, n))
    DesplazarNumeros(t, n + 1, -1);
}
