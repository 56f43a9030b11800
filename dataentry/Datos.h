#pragma once
// The data frame: the tabbed editor of the school's data inside the main
// window's data panel. Its work on the tables and the model is the Qt-free
// TNucleoDatos; this class adds the widgets, binds them to the data
// module's tables and runs the tab, focus and grid events.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "dataentry/Comandos.h"
#include "dataentry/FiltroAsig.h"
#include "dataentry/CuadroPGA.h"
#include "dataentry/Nucleo.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/TablaCeldas.h"
#include "hosting/Marcos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TVentanaAnfitriona;

namespace plat {
class TComandos;
class TDBGrid;
class TDBLookupCombo;
class TDBNavigator;
}  // namespace plat

// The tab colours, by the fixed index of the tab (Windows colour values).
uint32_t ColorPestana(int indice);
// The fixed index of the tab shown at `visible` when the Pr/Gr/As view
// (UsarPrGrAs) or the undetermined teachers (UsarProfIndet) are off.
int IndicePestanaCorregido(int visible);

class TMarcoDatos : public TMarcoDatosBase, public TNucleoDatos {
 public:
  // `principal` is the owner; null for a frame on its own (tests).
  explicit TMarcoDatos(TVentanaAnfitriona* principal, QWidget* padre = nullptr);
  ~TMarcoDatos() override;

  // ---- life cycle
  void FormCreate();
  void FormActivate();
  void MostrarMenuEditar();
  void FormDeactivate() override;
  void FormDestroy();
  // Leaving the tab `anterior`; false when a refused value kept the user on it.
  bool PageControlChanging(int anterior);
  void PageControlChange();
  void PageControlEnter(QObject* sender) override;
  void PageControlExit();

  // ---- tab show handlers
  void TabNomAsgShow();
  void TabNomAsgExit();
  void TabProfesShow();
  void TabGruposShow();
  void TabAulasShow();
  void TabAsigShow();
  void TabAsigProfShow();
  void TabConciertoShow();
  void TabComentShow();
  void TabConexShow();
  // The connection-distribution window beside the connections tab: shown
  // for the current connection there, hidden on every other tab.
  void MostrarDistriConex();
  // The member lines of the current connection in DBGridConex, in the
  // grid's order, numbered 1, 2, ...
  void FiltrarMiembrosConex();

  // ---- the Pr/Gr/As matrix (CuadroPGAQt.cpp)
  void CrearPestanaPGA();
  void TabPGAShow();
  // The panel control that has the focus commits before the tab is left.
  void TabPGAExit();
  void MontarCuadroPGA();
  void LlenarCeldasPGA() { CuadroPGA.LlenarCeldasPGA(); }
  int32_t AsigDeCelda(int fila, int columna) const { return CuadroPGA.AsigDeCelda(fila, columna); }
  void PonerAsigEnCelda(int32_t linea, int fila, int columna) {
    CuadroPGA.PonerAsigEnCelda(linea, fila, columna);
  }
  void OtraAsigCelda(int fila, int columna);
  void OvcTablePGAActiveCellChanged(int fila, int columna);
  void OvcTablePGADoneEdit(int fila, int columna);
  void OvcTablePGAMouseDown(int boton, int x, int y);
  void OvcTablePGAMouseUp(int x, int y);
  void BFilasPGAClick(int tag);
  void BColumPGAClick(int tag);
  void BOtraAsigClick();
  void BNuevaAsigClick();
  void EditValoresPGAEnter(QWidget* control);
  void EditValoresPGAExit(QWidget* control);
  void wwDBLookupComboDlgPGAExit(QWidget* control);
  // The line commands on the matrix's cell.
  void CortarPGA();
  void CopiarPGA();
  void PegarPGA();
  void BorrarPGA();
  TCuadroPGA CuadroPGA;
  TBufferPGA BufferPGA;
  QPushButton *BOtraAsig = nullptr, *BNuevaAsig = nullptr, *BProfFilas = nullptr,
              *BGrupFilas = nullptr, *BAsigFilas = nullptr, *BProfColum = nullptr,
              *BGrupColum = nullptr, *BAsigColum = nullptr;
  plat::TDBLookupCombo *wwDBLookupComboDlgAsig2 = nullptr, *wwDBLookupComboDlgProf2 = nullptr,
                       *wwDBLookupComboDlgGrup2 = nullptr, *wwDBLookupComboDlgAulas2 = nullptr,
                       *wwDBLookupComboDlgNomActiv2 = nullptr;
  QLineEdit *EdNAlum = nullptr, *EdEdificio = nullptr, *EdNHoras = nullptr, *EdSesion = nullptr,
            *EdNCon = nullptr, *EdNConFlex = nullptr, *EdSesicon = nullptr;
  QComboBox *wwDBComboTipoHora2 = nullptr, *wwDBComboBoxNivelCon2 = nullptr;
  // ---- the find window over the current grid (BuscarMarco.cpp)
  void MBuscarClick(QObject* sender) override;
  void ActualizarTituloBuscar();

  // Shown when the data hold more than the matrix can.
  QLabel* LLimitePGA = nullptr;
  // The text of the panel control when it took the focus.
  std::string TextoAlEntrarPGA;

  // ---- sorting, grid focus, resize and posting
  void BOrdenarProfClick(int tag);
  void BOrdenarGruposClick(int tag);
  void BOrdenarAulasClick(int tag);
  void DBGridAsigEstructEnter();
  void DBGridAsigEstructExit();
  void gridErroresEnter();
  void FormResize();
  void DataSourcesUpdateData(TTable& t);
  void ListarAsigProfDeProfesor();
  // With "Sincro" ticked, a solution frame showing this kind's timetable
  // moves to the row now current in the data frame.
  void SeguirEnSolucion(TPestana p);
  void DesactivarComandos();
  // The generation and move commands as the error table stands.
  void HabilitarGenerar();
  void HabilitarComando(const std::string& nombre, bool v);

  // ---- editing events: cells, connections, error list, navigators
  void EnlazarEdicion();
  // A tab the program brings forward (an error row, the checks): its show
  // handling runs; the commit of the tab left, which empties the error
  // list, is the user's own tab change.
  void MostrarPestanaPrograma(TPestana p);
  void DBGridAsigCellChanged();
  void DBGridAsigEstructCellChanged();
  void DBGridAsigDeProfCellChanged();
  void DBGridAsigDepartCellChanged();
  // The structure view on the connection under the navigator.
  void FiltrarConexion();
  void DataSourceConexDataChange();
  void gridErroresDblClick();
  void SplitErroresResize();
  // The teacher's or classroom's edits: disabled on the "*" row, the
  // abbreviation only while names may change.
  void HabilitarEdicionesEntidad(TPestana p);
  void wwDBNavigatorClick(TPestana p);
  void wwDBNavigator1InsertClick();
  void wwNavButton7Click();
  void wwNavButton21Click();
  void BuscarEntidadNavegador(TPestana p);
  // The search dialog over `lista`, its caption the text of `clave` (none:
  // `titulo` as it stands); on OK `tabla` goes to the row chosen (the same
  // row, or the one of the same ABREV). False when none.
  bool BuscarEnTabla(TTable& tabla, TTable& lista, std::vector<plat::TColumnaDB> columnas,
                     const char* clave, const char* titulo);
  void TabAsigProfEnter();
  // CBConexFiltro: the connections with members.
  void RellenarConexFiltro();
  std::string TextoFiltro(TFiltroMarco f) const override;
  std::string TextoLFlex() const override;
  void MostrarPanelFiltro(bool v) override;
  void HabilitarFiltros(bool v) override;
  void VaciarCajasFiltro() override;
  void ReiniciarDialogoFiltro() override;
  void MostrarPestanaAsig() override;
  void MostrarPestanaAsigProf() override;
  void TablasSinHorario() override;

  // ---- the departments tab
  void TabDepartShow();
  // The lines and the teacher list on the current department, renumbered,
  // with their totals.
  void FiltrarDepart();
  void DataSourceDepartDataChange();
  void DataSourceAsigDepartDataChange();
  void DBGridAsigDepartEnter();
  void DBGridAsigDepartExit();
  void TotalesDepart() override;
  // The department the tab shows (LDepartDepart2).
  std::string DepartMostrado() const;
  void BCrearAsignaturasClick();
  void BReconstruirDepartClick();
  void MEnviaraDepartClick(QObject* sender) override;
  void BExportarDepartClick();
  void BImportarDepartClick();
  void BMarcarDepartClick();
  void BDesmarcarDepartClick();
  // ---- docked side windows and the preference summary
  // The preferences window on the teachers, groups, classrooms, subject
  // lines and Pr/Gr/As tabs, hidden elsewhere.
  void MostrarPreferencias() override;
  // Reloads the docked preferences window for the record under the cursor.
  void ActualizarPreferencias() override;
  // The window's record state from the current rows.
  void PrepararPreferencias();
  void CargarPreferenciasLinea();
  // The subject-colour window on the subject-names tab, hidden elsewhere.
  void MostrarColoresNomAsig();
  void TabResPrefShow();
  // The four summary buttons, by Tag: 1 subject lines, 2 groups, 3
  // teachers, 4 classrooms.
  void BResPrefClick(int tag);
  // The departments list's rows: a row written marks the data changed.
  void DataSourceEstructUpdateData();
  plat::TDBLookupCombo *wwDBLookupComboDlgNomAsg1 = nullptr, *wwDBLookupComboDlgProfes1 = nullptr,
                       *wwDBLookupComboDlgGrupos1 = nullptr, *wwDBLookupComboDlgAulas1 = nullptr;

  // ---- what the main window asks (TMarcoDatosBase)
  std::string PestanaActiva() const override;
  void MostrarPestana(const std::string& nombre) override;
  bool ErroresConFoco() const override;
  int PosicionSplitErrores() const override;
  void MoverSplitErrores(int y) override;
  bool TieneRejillas() const override { return true; }
  void AplicarFuente(const QFont& f) override;
  bool ComprobarErrores() override;
  void GeneracionRechazada() override;
  // The matrix edits the model's lines: they reach the table before it is read.
  bool PostearEdicion() override;
  void TablasAMemoria() override {
    if (PestanaActual == TPestana::PGA) TNucleoDatos::GrabarAsig();
    TNucleoDatos::TablasAMemoria();
  }
  void GrabarAsig() override { TNucleoDatos::GrabarAsig(); }
  void Renumerar() override { TNucleoDatos::Renumerar(); }
  void OcultarBuscar() override;
  void InsertarLinea() override;
  void SuprimirLinea(int preguntar) override;
  void MDuplicarLineaClick(QObject* sender) override;
  void Cortar() override;
  void Copiar() override;
  void Pegar() override;
  void Borrar() override;
  void RecuperarLinea() override;
  void ReplicarLinea(int modo) override;
  int32_t ReponerLinea(const std::vector<std::string>& campos, const TLineaAsig& registro) override;
  bool QuitarLinea(int32_t linea, std::vector<std::string>* campos) override;
  void CambiarFiltro() override;
  // The grid's filter button as the filter dialog's conditions stand: shown
  // and enabled, captioned "Filtro activado", while there are any.
  void MostrarBotonFiltro();

  // ---- the grids' shared events: titles, selection, colours
  void DBGridTitleButtonClick(const std::string& campo);
  void DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers m);
  // Cut, copy, erase and send to departments follow the selection.
  void HabilitarSeleccion();
  // The line commands over the current grid (made on first use).
  TComandosLinea& Lineas();
  // The conditions the subject-line filter dialog holds.
  std::vector<TCondicionFiltro> CondicionesFiltro;

  // ---- captions and the options' layout
  void CambiarIdioma() override;
  // The optional subject-line columns exactly as the options ask.
  void AjustarColumnas();
  // Names may not be added, deleted or changed (on), or may again (off).
  void AplicarBloqueoNombres(bool bloqueo);
  // The five grids of subject lines.
  std::vector<plat::TDBGrid*> RejillasLineas() const;

  // ---- the quick filter and the subject-name lookups
  void EnlazarFiltroAsig();
  // MatIB.dbf of the exchange folder, when there is one.
  void AbrirMatIB();
  bool HayArchivoMatIB() const;
  void FiltrarAsig() override;
  void CBFiltroChange();
  void wwDBLookupComboDlgNomAsgEnter(plat::TDBLookupCombo& c);
  void wwDBLookupComboDlgNomAsg2Enter(plat::TDBLookupCombo& c);
  // A used activity keeps its mark.
  void DBGridNomAsgFieldChanged(TTable& t);
  std::unique_ptr<TTable> TablaMatIB;
  TEstadoNomAsg EstadoNomAsg;

  // ---- TNucleoDatos hooks
  void AjustarPanelesMain() override;
  std::string TextoComentarios() const override;
  void PonerComentarios(const std::string& t) override;
  void RepintarErrores() override;
  void ConexionRehecha(int32_t n) override;

  // ---- components
  QSplitter* SplitErrores = nullptr;
  QTabWidget* PageControl = nullptr;
  std::array<QWidget*, NumPestanas> Tabs{};
  plat::TDBGrid* gridErrores = nullptr;
  plat::TDBGrid *DBGridNomAsg = nullptr, *DBGridAsigProf = nullptr, *DBGridAsigGrup = nullptr,
                *DBGridAsigAula = nullptr, *DBGridAsigDepart = nullptr,
                *DBGridProfesDepart = nullptr, *DBGridAsig = nullptr,
                *DBGridAsigDeProf = nullptr, *DBGridConex = nullptr, *DBGridConcierto = nullptr;
  QToolButton* DBGridAsigIButton = nullptr;
  plat::TDBGrid* GrillaActual = nullptr;
  // Set with GrillaActual cleared by a solution frame that was left: the
  // next entry shows the tab again.
  bool OlvidarRejilla = false;
  // Teachers, groups, classrooms panels.
  QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
          *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr;
  plat::TDBLookupCombo *wwDBEditNumProf = nullptr, *wwDBEditAbrevProf = nullptr,
                       *wwDBEditNomProf = nullptr, *wwDBEditemailProf = nullptr,
                       *wwDBLookupDepartProf = nullptr, *wwDBEditMinHProf = nullptr,
                       *wwDBEditMaxHProf = nullptr;
  plat::TDBLookupCombo *wwDBEditAbrevGrup = nullptr, *wwDBEditNumGrup = nullptr,
                       *wwDBEditNumAlumGrup = nullptr, *wwDBLookupComboDlgProfes4 = nullptr,
                       *wwDBEditTurnoGrup = nullptr, *wwDBEditNivelGrup = nullptr,
                       *wwDBEditCursoGrup = nullptr, *wwDBEditGrupoGrup = nullptr,
                       *wwDBEditDescripGrup = nullptr;
  QComboBox* wwDBComboBandah = nullptr;
  plat::TDBLookupCombo *wwDBEditAbrevAula = nullptr, *wwDBEditNumAula = nullptr,
                       *wwDBEditNomAula = nullptr, *wwDBEditMaxAAula = nullptr,
                       *wwDBEditEdif = nullptr;
  QListWidget* LBAsigProf = nullptr;
  plat::TDBNavigator *wwDBNavigator1 = nullptr, *wwDBNavigator2 = nullptr,
                     *wwDBNavigator3 = nullptr, *wwDBNavigator4 = nullptr,
                     *wwDBNavigatorConex = nullptr;
  QPushButton *BAnadirProfes = nullptr, *BAnadirGrupo = nullptr, *BAnadirAulas = nullptr;
  // Subject-line filter bar.
  QComboBox *CBAsigFiltro = nullptr, *CBGrupFiltro = nullptr, *CBProfFiltro = nullptr,
            *CBAulaFiltro = nullptr, *CBConexFiltro = nullptr;
  QLabel* LFlex = nullptr;
  plat::TTablaCeldas* OvcTablePGA = nullptr;
  QTableWidget* SGResPref = nullptr;
  QPlainTextEdit* MemoComent = nullptr;
  // In-cell editors and lookups.
  plat::TDBLookupCombo *wwDBLookupComboDlgNomAsg = nullptr, *wwDBLookupComboDlgGrupos = nullptr,
                       *wwDBLookupComboDlgProfes = nullptr, *wwDBLookupComboDlgNomActiv = nullptr,
                       *wwDBLookupComboDlgConcierto = nullptr,
                       *wwDBLookupComboDlgNivCurNiv = nullptr,
                       *wwDBLookupComboDlgNivCurCur = nullptr,
                       *wwDBLookupComboDlgNivCurNiv2 = nullptr,
                       *wwDBLookupComboDlgNivCurCur2 = nullptr,
                       *wwDBLookupComboDlgProfes2 = nullptr,
                       *wwDBLookupComboDlgNomAsg2 = nullptr, *wwDBLookupComboDlgProfes3 = nullptr;
  std::array<plat::TDBLookupCombo*, 5> wwDBLookupComboDlgAulas{};
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  // The commands the popup menus share with the main window's menu.
  plat::TComandos* Comandos = nullptr;

  bool PrimeraActivacion = false;
  int EstructuraConFoco = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CrearComponentes();
  void CrearPestanaEntidad(TPestana p);
  // The tab's "Añadir ... (desde plantilla)" button: live when its window is installed.
  void EnlazarAnadir(TPestana p, QPushButton* boton);
  void CrearEditores();
  void DefinirRejillaLineas(plat::TDBGrid* g, bool asig);
  void EnlazarTablas();
  void EnlazarRejillas();
  // Runs a line command after the open cell editor is closed; an engine
  // error is shown, not thrown.
  void EjecutarComando(const std::function<void()>& orden);
  void MostrarPestanaActual();
  TPestana PestanaVisible() const;
  // The group's framework box: bound to BANDAH, shown with two frameworks.
  void EnlazarDepart();
  void DesenlazarDepart();
  int enlaceAsigDepart_ = 0;
  void EnlazarMarcoGrupo();
  void MostrarMarcoGrupo();

  // The rows the user left the tab's tables on for a timetable: the tab's
  // commit, the checks and the tab shown afresh on his return go back to
  // them, so that he finds his place and what follows it as he left them.
  struct TFilaDejada {
    TTable* tabla = nullptr;
    plat::dbase::TBookmark marca;
    int32_t id = -1;
  };
  std::vector<TFilaDejada> filasDejadas_;
  TPestana pestanaDejada_ = TPestana::Ninguna;
  void RecordarFilas();
  void VolverAFilas();

  TVentanaAnfitriona* principal_ = nullptr;
  int pestanaAnterior_ = -1;
  bool cambiandoPestana_ = false;
  // The memo is being filled from the model, not typed in.
  bool mostrandoNotas_ = false;
  bool creado_ = false;
  // Left for a solution frame: coming back activates the frame again.
  bool desactivado_ = false;
  // The error table changed and the list is to be tidied once control
  // returns to the event loop.
  bool erroresPendientes_ = false;
  // A row was changed while the errors of a refused generation are listed:
  // the checks run again once the edit is over.
  bool erroresDeGenerar_ = false;
  bool revisionPendiente_ = false;
  void RevisarErrores(const TTable& fila);
  // A value written into a line while lines are in error may be their
  // mending: the line is posted at once, not when the row is left, so that
  // the checks, the list and the timetable's panel follow it.
  void PostearCorreccion(plat::TDBGrid& g);
  bool correccionPendiente_ = false;
  // `fila` is a subject line and errors of the lines are listed.
  bool ErroresDeFila(const TTable& fila) const;
  // The number the insert-line command made room for while its row is
  // typed; the link that hears the row end.
  struct {
    TTable* tabla = nullptr;
    long n = 0;
    int enlace = -1;
    bool pendiente = false;
  } huecoAlta_;
  // The row made room for was given up: the rows after it close the gap.
  void CerrarHuecoAlta();
  // The row of the line grids' last cell change: a new row's placeholder
  // subject becomes "-" only when a cell of that row is left, not as the
  // cursor comes into it (Down on the last line, Insert), so that a new
  // row nobody typed into is dropped when it is left.
  struct TCeldaVista {
    const plat::TDBGrid* rejilla = nullptr;
    int32_t id = -1;
    bool alta = false;
  };
  TCeldaVista ultimaCelda_;
  // True when the cursor of `g` has just come into the current row of `t`.
  bool EntradaEnFila(const plat::TDBGrid* g, TTable& t);
  int enlaceErrores_ = -1;
  QMetaObject::Connection enfoque_;
  QMetaObject::Connection enfoqueEdicion_;
  int enlaceBandah_ = 0;
  class TVistaMarco;
  std::unique_ptr<TVistaComandos> vistaComandos_;
  std::unique_ptr<TComandosLinea> lineas_;
  int enlaceConex_ = 0;
  int enlaceActiv_ = 0;
  bool revisandoActividad_ = false;
};

// Shows (true) or hides the connection-distribution window for the frame;
// installed with the program's windows, none until then.
extern std::function<void(TMarcoDatos&, bool mostrar)> VentanaDistriConex;
// The windows behind the add-from-template buttons (installed by the
// program; a frame made without them keeps the buttons disabled).
extern std::function<int(QWidget* propietario)> VentanaAnadirProfes, VentanaAnadirGrupo,
    VentanaAnadirAulas;

// The factory the main window's services take.
TMarcoDatosBase* CrearMarcoDatos(TVentanaAnfitriona& principal);
