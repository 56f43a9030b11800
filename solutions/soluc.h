#pragma once
// The solution frame TMarcoSoluc: a page control with six owner-drawn
// timetable grids (one teacher, group or classroom; all of them), the
// report tabs and the comments tab, the navigators that choose what the
// single grids show, the framework boxes and the grids' popup menu. It
// paints from the model on demand and keeps no copy of the solution; what
// it decides lives in the `soluc` library, on the frame's view `Vista`.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "platform/qt/LienzoQt.h"
#include "platform/qt/RejillaDibujo.h"
#include "hosting/Marcos.h"
#include "solutions/ComentariosSoluc.h"
#include "solutions/Edicion.h"
#include "printing/Horario.h"
#include "solutions/Vista.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace plat {
class TDBGrid;
}

class TMarcoSoluc : public TMarcoSolucBase {
 public:
  explicit TMarcoSoluc(QWidget* propietario = nullptr);
  ~TMarcoSoluc() override;

  // Runs a generator mode ("PonerDesplazadas", "MoverEditada" ...); tests
  // replace it. Default: the generator's entry.
  static std::function<void(const char* modo)> GenerarModo;
  // Brings data changed since the sessions were built to the timetable
  // before the displaced rings are placed again (see GenerarDesplazadas).
  static std::function<bool(std::vector<int32_t>&)> DatosAlHorario;
  // The session editor, shown modally on a session and a free text with
  // the cell's context; tests replace it. Default: TFormEditarSesion1.
  static std::function<void(TMarcoSoluc&, int32_t sesion, int32_t texto, int dia, int pos)>
      EditarSesion;
  // The session of the current row of the report tab shown; -1 none (also
  // while the report grids are not there).
  static std::function<int32_t(TMarcoSoluc&)> SesionFilaInforme;

  // ---- TMarcoSolucBase
  int TipoHorario() const override { return Vista.TipoHorario; }
  bool EnPestanaHorario() const override { return Vista.PestanaHorario; }
  TEntidad* Entidades() const override { return Vista.Entidades; }
  int32_t EntidadActual() const override { return Vista.EntidadActual; }
  std::string PestanaActiva() const override;
  std::string PestanaOtros() const override;
  // The frame in use without the rebuild its entry may do: back from the
  // generation window, which brought the data to the timetable itself.
  void Activar() override;
  void Refrescar() override;
  void AplicarFuente(const QFont& f) override;
  void ConfigurarCelda() override;
  bool SincronizarCon(int tipo, const std::string& abrev) override;
  bool HayCeldaElegida() const override;
  bool PuedePermutar() const override;
  bool PuedeIntercambiar() const override;
  bool PuedeEditar() const override;
  bool PuedePonerActual() const override;
  void MEditarClick(QObject*) override;
  void MEditar2Click(QObject*) override;
  void MCopiarClick(QObject*) override;
  void MCopiar1Click(QObject*) override;
  void MQuitarClick(QObject*) override;
  void MPonerClick(QObject*) override;
  void MFijarClick(QObject*) override;
  void MFijartodoClick(QObject*) override;
  void MFijarhorarioClick(QObject*) override;
  void MMarcarClick(QObject*) override;
  void MMarcartodoClick(QObject*) override;
  void MPonerGenerarClick(QObject*) override;
  void MMoverGenerarClick(QObject*) override;
  void MPermutarClick(QObject*) override;
  void MIntercambiarClick(QObject*) override;
  void TitulosInformes() override;

  // ---- events
  // Entering the frame (the focus coming in, a floating frame activated);
  // while the data have errors the focus is sent back to the data frame
  // and nothing here changes.
  void FormActivate();
  // The focus left the frame (or its floating window was left): repainted,
  // the caption reset and the data frame forgets its current grid, so that
  // coming back to it shows its tab afresh.
  void FormDeactivate();
  void PageControlChange();
  void CBVerMarcoAulaClick();
  void PopupMenuSolPopup();
  void DrawGridDrawCell(plat::RejillaDibujo& g, int col, int fila, const plat::TRect& r);
  void DrawGridMouseDown(int x, int y);
  void DrawGridMouseMove(plat::RejillaDibujo& g, int x, int y);
  void DrawGridMouseUp(int x, int y);
  void DrawGridKeyUp();
  void DrawGridDblClick();
  // The navigator of kind 1..3 moved to row `fila` of its list.
  void IrAFila(int tipo, int fila);
  // The navigator's search: the list of teachers, groups or classrooms; the
  // row chosen becomes the one shown. False when nothing was chosen.
  bool BuscarEntidad(int tipo);
  // The session panel's content: the session and free text shown.
  void MostrarInfoSesion(int32_t sesion, int32_t texto);
  // The frame a refresh shows (see SlotMarcoActivo); this one when it sits
  // in no slot.
  TMarcoSoluc* MarcoActivo();

  // ---- reports
  // The show handler of a report tab: its table rebuilt from the model.
  void MostrarInforme(const std::string& informe);
  // The report of the active tab ("" on the timetables and the comments).
  std::string InformePestana() const;
  // The session of the current row of the active report tab; -1 none.
  int32_t SesionFilaActual() const;
  void SesionDeInforme();
  void DBGridSinColocarTitleButtonClick(const std::string& campo);
  plat::TDBGrid* RejillaInforme(const std::string& informe) const;
  void PopupMenuInformesPopup(QMenu* menu);
  // ---- comments
  void TabComentShow();
  // The memos handed to the model (leaving the tab, saving, printing,
  // closing); nothing while the tab was not loaded.
  void TabComentExit();

  // ---- state
  TVistaHorario Vista;
  TArrastre Arrastre;
  std::string InformeActual;
  // The figures label of the session panel, Windows-1252.
  std::string Cifras;
  // Rows of the teachers, groups and classrooms lists (model indices in
  // the order of the frame's tables) and the current row of each.
  std::array<std::vector<int32_t>, 3> Filas;
  std::array<int, 3> FilaActual{};

  // ---- components
  QTabWidget* PageControl;
  QWidget *TabProfe, *TabGrupo, *TabAula, *TabProfes, *TabGrupos, *TabAulas, *TabSinColocar,
      *TabColocadas, *TabOtros, *TabComent;
  QTabWidget* PageControlOtros;
  QWidget *Panel4, *Panel5, *Panel2;
  plat::RejillaDibujo *DrawGridProf, *DrawGridGrup, *DrawGridAula, *DrawGridProfes,
      *DrawGridGrupos, *DrawGridAulas;
  QLabel *DBTAbrevProf, *DBTProf, *DBTAbrevGrup, *DBTGrupo, *DBTAbrevAula, *DBTAula;
  // The group's name parts beside its abbreviation.
  QWidget* Panel7;
  QLabel *DBTTurno, *DBTNivel, *DBTCurso;
  QLabel *LVerMarcosProfe, *LVerMarcosAula;
  QCheckBox *CBVerMarco0Prof, *CBVerMarco1Prof, *CBVerMarco0Aula, *CBVerMarco1Aula;
  QMenu* PopupMenuSol;
  QWidget *TabFijas, *TabMarcadas, *TabLibres, *TabNoProhib, *TabNoPrefer, *TabNoAlter,
      *TabInfHorProf, *TabProfDisp, *TabAulasDisp;
  plat::TDBGrid *DBGridSinColocar, *DBGridColocadas, *DBGridFijas, *DBGridMarcadas,
      *DBGridReasig, *DBGridNoProhib, *DBGridNoPref, *DBGridNoAlter, *DBGridInfoProf,
      *DBGridProfDisp, *DBGridAulasDisp;
  QMenu *PopupMenuSinColocar, *PopupMenuOtrosInformes;
  QAction *MCopiar1, *MEditar2, *MPonerGenerar, *MAsistentePonerGenerar, *MCopiar2, *MEditar1,
      *MMoverGenerar1, *MAsistenteMoverGenerar;
  QLabel *LComentSoluc, *LComentHor, *LAplicar;
  QPlainTextEdit *MemoComent, *MemoComentIndiv;
  QLineEdit* EdAplicar;
  QAction *MCopiar, *MQuitar, *MPoner, *MEditar, *MFijar, *MFijarTodo, *MFijarHorario, *MMarcar,
      *MMarcarTodo, *MPermutar, *MIntercambiar, *MConfigurarcelda, *MMoverGenerar,
      *MAsistenteMoverGenerar2;

  plat::RejillaDibujo* Rejilla(int tipo) const;

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // Whether o is one of the six timetable grids.
  bool EsRejillaHorario(const QObject* o) const;

 private:
  bool activando_ = false;
  // The grids' change count when the report on show was filled: a refresh
  // after a change (undo, redo) fills it again.
  uint64_t cambiosInforme_ = 0;
  // The index each kind's rows are read in: the one the data frame's table
  // has, so that both step through the same order.
  std::string IndiceFilas(int tipo) const;
  QWidget* Cabecera(int tipo, QColor color);
  void LeerFilas(int tipo);
  void MostrarEntidad(int tipo);
  // The header of kind `tipo` names the entity of its current row as the
  // model holds it; that entity.
  int32_t RotularEntidad(int tipo);
  void ListaResumen(int tipo);
  // The main window's tool bar and menus while this frame is active, and
  // the buttons and print items of the active tab.
  void ActivarVentanaPrincipal();
  // The frame becomes MarcoSoluc with its tool bar, menus and active tab.
  void Entrar();
  // What entering the frame does now (errors, options, sessions up to date).
  TEntradaMarco Entrada() const;
  // The focus back in the data frame, which takes the tool bar and menus.
  void VolverADatos();
  void BotonesPestana();
  // The panel shows the lesson or free text of the cell the tab's grid shows
  // outlined (nothing on a report tab), and the grid's cursor, Quitar and
  // Editar take that same cell.
  void MostrarCeldaMarcada();
  void Comando(const std::function<void()>& f);
  void QuitarMarca(plat::RejillaDibujo& g);
  void CrearInformes();
  void CrearComentarios();
  // The page shown before the last tab change (the comments are committed
  // when it is left).
  QWidget* paginaAnterior_ = nullptr;
  bool comentariosCargados_ = false;
  // What the comment memos showed when the tab was filled (or last written
  // back): only what the user changed since goes to the model.
  TComentariosPestana comentariosMostrados_;
  TComentariosPestana ComentariosEnPestana() const;

  std::array<QToolButton*, 3> marcaNav_{};
  std::array<int, 3> marcador_{{-1, -1, -1}};
  // The navigator buttons |< << < > >> >| M ->M ? of each kind.
  std::array<std::array<QToolButton*, 9>, 3> navegador_{};
  // Where the "*" row of each kind stands in the table's order: the number
  // of rows before it; -1 when there is none.
  std::array<int, 3> filaEstrella_{{-1, -1, -1}};
  void ActualizarNavegador(int tipo);
  QImage fondo_{5, 8, QImage::Format_ARGB32_Premultiplied};
  plat::LienzoQt lienzoFondo_{&fondo_};
  bool marcaVisible_ = false;
  QPoint pulsado_;
  plat::TRect fondoMarca_;
  plat::RejillaDibujo* rejillaMarca_ = nullptr;
};

// Colour of tab i of the frame's page control: each kind keeps the colour
// of its header panel on the single and the overview tab.
QColor ColorPestanaSoluc(int i);

// Creates a solution frame for the main window (Servicios.CrearMarcoSoluc).
TMarcoSolucBase* CrearMarcoSoluc(TVentanaAnfitriona& m);

// What a print asks of the frame: its kind, its active tab's kind (0 for a
// report tab), the abbreviation shown and the framework boxes.
TMarcoImpresion DatosImpresion(const TMarcoSoluc& m);
