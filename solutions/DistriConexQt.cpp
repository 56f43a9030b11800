/*
 * Builds the Qt controls around one TEstadoDistriConex and turns buttons, mouse and keys into
 * operations on it. The handlers change Estado through free functions and then resize or repaint
 * the grid, whose drawing callback reads Estado back, so a change without an Invalidate may stay
 * unseen. MostrarDistriConexEnDatos creates the widget, keeps it in the global FormDistriConex and
 * loads the current table row; MuestraConexion then picks the connection and sizes the grid. The
 * table, the global connections and the data frame may be absent, so they are tested before use.
 */
#include "platform/ui/Ui.h"
#include "solutions/DistriConexQt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dataentry/Datos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/text/Texto.h"
#include "printing/qt/Color.h"
#include "storage/modulo.h"

namespace {

QString W(std::string_view win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

using plat::Nombrado;

// Sets both roles because a plain widget paints its background from Window and a button from
// Button. Without autoFillBackground a plain child widget would let its parent show through.
void Colorear(QWidget* w, plat::TColor c) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, plat::ColorQt(c));
  p.setColor(QPalette::Button, plat::ColorQt(c));
  w->setPalette(p);
}

// The connection of the connections table's current row; NINGUNO for none.
int32_t ConexionDeTabla() {
  if (!DataMod) return NINGUNO;
  TTable& t = DataMod->TablaConex;
  if (!t.Active() || t.IsEmpty()) return NINGUNO;
  const std::string abrev = t.FieldByName("ABREV").AsString();
  // The number taken from ABREV serves directly as an index into Conexiones, so it must lie in
  // 0..MaxConexiones-1; -1 or MaxConexiones itself give NINGUNO.
  const long n = DigitosIniciales(abrev);
  return n >= 0 && n < MaxConexiones ? static_cast<int32_t>(n) : NINGUNO;
}

}  // namespace

TFormDistriConex::TFormDistriConex(QWidget* propietario) : QWidget(propietario) {
  setObjectName(QStringLiteral("FormDistriConex"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  Panel1 = Nombrado(new QWidget(this), "Panel1");
  Panel1->setFixedHeight(166);
  Colorear(Panel1, plat::RGB(240, 240, 240));
  auto* g = new QGridLayout(Panel1);
  BColorConex = Nombrado(new QPushButton(QStringLiteral("Color"), Panel1), "BColorConex");
  Colorear(BColorConex, plat::RGB(255, 233, 187));
  Panel3 = Nombrado(new QWidget(Panel1), "Panel3");
  auto* h3 = new QHBoxLayout(Panel3);
  h3->setContentsMargins(0, 0, 0, 0);
  ShapeMuestraConex = Nombrado(new TMuestraColor(Panel3), "ShapeMuestraConex");
  ShapeMuestraSolidoConex = Nombrado(new TMuestraColor(Panel3), "ShapeMuestraSolidoConex");
  h3->addWidget(ShapeMuestraConex);
  h3->addWidget(ShapeMuestraSolidoConex);
  h3->addStretch();
  LDistribucion = Nombrado(new QLabel(QStringLiteral("Distribución de las sesiones"), Panel1),
                           "LDistribucion");
  BActDistribSes =
      Nombrado(new QPushButton(QStringLiteral("Actualizar/Primera/Quitar"), Panel1), "BActDistribSes");
  BOtra = Nombrado(new QPushButton(QStringLiteral("Otra combinación"), Panel1), "BOtra");
  BOtra2 = Nombrado(new QPushButton(QStringLiteral("Otra combinación por nivel"), Panel1), "BOtra2");
  CBFijarConex = Nombrado(new QCheckBox(QStringLiteral("Fijar"), Panel1), "CBFijarConex");
  Colorear(CBFijarConex, plat::RGB(216, 206, 255));
  LDiaHora = Nombrado(new QLabel(QStringLiteral("."), Panel1), "LDiaHora");
  {
    // The font and palette are changed as copies, which have no effect on the label until they are
    // set back.
    QFont f = LDiaHora->font();
    f.setBold(true);
    LDiaHora->setFont(f);
    QPalette p = LDiaHora->palette();
    p.setColor(QPalette::WindowText, plat::ColorQt(plat::clMaroon));
    LDiaHora->setPalette(p);
  }
  g->addWidget(BColorConex, 0, 0);
  g->addWidget(Panel3, 0, 1);
  g->addWidget(LDistribucion, 1, 0, 1, 2);
  g->addWidget(BActDistribSes, 2, 0, 1, 2);
  g->addWidget(BOtra, 3, 0);
  g->addWidget(BOtra2, 3, 1);
  g->addWidget(CBFijarConex, 4, 0);
  g->addWidget(LDiaHora, 4, 1);
  raiz->addWidget(Panel1);

  Panel6 = Nombrado(new QWidget(this), "Panel6");
  auto* h6 = new QVBoxLayout(Panel6);
  h6->setContentsMargins(0, 0, 0, 0);
  DGConex = Nombrado(new plat::RejillaDibujo(Panel6), "DGConex");
  DGConex->SetFixedCols(0);
  DGConex->SetFixedRows(0);
  DGConex->SetDefaultColWidth(AnchoColumnaDistri);
  DGConex->SetDefaultRowHeight(AltoFilaDistri);
  DGConex->SetGridLineWidth(LineaRejillaDistri);
  DGConex->SetColor(FondoRejillaDistri);
  DGConex->Font.Name = "Arial";
  DGConex->Font.Height = -9;
  DGConex->Font.Color = plat::clBlack;
  h6->addWidget(DGConex);
  // The stretch of 1 gives the grid all the spare height, while Panel1 keeps its fixed 166 pixels.
  raiz->addWidget(Panel6, 1);

  DGConex->OnDrawCell = [this](plat::RejillaDibujo& s, int c, int r, const plat::TRect& rect,
                               plat::TGridDrawState) {
    PintarCeldaDistri(Estado, s.Canvas(), c, r, rect, s.Col(), s.Row());
  };
  DGConex->OnMouseDown = [this](plat::RejillaDibujo&, plat::TMouseButton, plat::TShiftState, int x,
                                int y) { DGConexMouseDown(x, y); };
  DGConex->OnMouseUp = [this](plat::RejillaDibujo&, plat::TMouseButton, plat::TShiftState, int x,
                              int y) { DGConexMouseUp(x, y); };
  DGConex->OnKeyDown = [this](plat::RejillaDibujo&, int&, plat::TShiftState) { DGConexKeyDown(); };
  DGConex->OnKeyUp = [this](plat::RejillaDibujo&, int&, plat::TShiftState) { DGConexKeyUp(); };

  connect(BActDistribSes, &QPushButton::clicked, this, [this] { BActDistribSesClick(); });
  connect(BOtra, &QPushButton::clicked, this, [this] { BOtraClick(); });
  connect(BOtra2, &QPushButton::clicked, this, [this] { BOtra2Click(); });
  connect(CBFijarConex, &QCheckBox::clicked, this, [this] { CBFijarConexClick(); });
  connect(BColorConex, &QPushButton::clicked, this, [this] { BColorConexClick(); });
  LDiaHora->clear();
}

TFormDistriConex::~TFormDistriConex() {
  // Clears the global only when it points here, so destroying another instance leaves it alone.
  // MostrarDistriConexEnDatos would otherwise cast and use a deleted widget.
  if (FormDistriConex == this) FormDistriConex = nullptr;
}

// Gives null when there is no data frame or the global holds another type; callers must test the
// result.
TMarcoDatos* TFormDistriConex::Marco() const { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }

// Both samples take the same two colours. The second forces a solid fill, so the background can be
// judged without the row's pattern over it.
void TFormDistriConex::PonerMuestras(const TColoresFila& c) {
  ShapeMuestraConex->Poner(c.Fondo, c.Letra, c.Estilo);
  ShapeMuestraSolidoConex->Poner(c.Fondo, c.Letra, plat::bsSolid);
}

// Takes the size from Estado.ConexionActual, so the state must already hold the connection to
// show.
void TFormDistriConex::AjustarRejilla() {
  const int32_t n = Estado.ConexionActual;
  DGConex->SetColCount(ColumnasRejillaDistri(n));
  DGConex->SetRowCount(FilasRejillaDistri(n));
  // Row 1 becomes a thin strip of 3 pixels. The row count is set first because that row must exist
  // before its height can be changed.
  if (DGConex->RowCount() > 1) DGConex->SetRowHeights(1, 3);
  DGConex->Invalidate();
}

void TFormDistriConex::MuestraConexion(int32_t n) {
  ::MuestraConexion(Estado, n);
  // A connection the state rejects leaves the panels as they were. The indexing of Conexiones[n]
  // below relies on this check.
  if (!Estado.ConexionValida()) return;
  const TConexion* cx = ConexionDistri(Estado);
  // Empty means that neither dimension is positive: 0 rows by 3 columns still counts as a matrix.
  // An empty one hides the grid, but the commands stay visible while Conexiones[n] has rows.
  const bool vacia = !cx || (cx->Filas <= 0 && cx->Columnas <= 0);
  Panel1->setVisible(!vacia || (Conexiones && Conexiones[n].Filas > 0));
  DGConex->setVisible(!vacia);
  AjustarRejilla();
  {
    // Loads the box without emitting signals, so showing a connection is not taken as an order to
    // fix it.
    const QSignalBlocker b(CBFijarConex);
    CBFijarConex->setChecked(Conexiones && Conexiones[n].Tipo == CONEX_FLEXIBLE_FIJA);
  }
  LDiaHora->clear();
}

void TFormDistriConex::BActDistribSesClick() {
  if (!DataMod || !DataMod->TablaConex.Active() || DataMod->TablaConex.IsEmpty()) return;
  if (!Estado.ConexionValida()) return;
  // When the placed sessions cannot be taken off, the command ends here, before counters, error
  // table or matrix are touched.
  if (!QuitarColocadasConexion(Estado)) return;
  ReiniciarContadoresDistribucion();
  if (VentanaAnfitriona()) {
    VentanaAnfitriona()->VaciarTablaErrores();
    VentanaAnfitriona()->AjustarPaneles();
  }
  {
    // The inner block ends the life of this object as soon as the rebuild is done, before the grid
    // is shown again.
    plat::CursorEspera espera;
    RehacerPrimeraDistribucion(Estado);
  }
  MuestraConexion(Estado.ConexionActual);
  // The frame's label follows the table's current row, read afresh here, while the rebuild worked
  // on Estado.ConexionActual.
  const int32_t n = ConexionDeTabla();
  TMarcoDatos* marco = Marco();
  // The rebuild may follow a change of options: the member lines show only
  // the columns that are in use.
  if (marco) marco->AjustarColumnas();
  if (marco && n != NINGUNO && Conexiones) {
    char buffer[60];
    if (marco->LFlex && Conexiones[n].Tipo != CONEX_ORDINARIA)
      marco->LFlex->setText(W(Traducir("SFlexible", "Flexible", buffer)));
  }
  if (marco) marco->HabilitarComando("MFiltro", false);
  if (MarcoSoluc) MarcoSoluc->Refrescar();
  Estado.NivelPreparado = 0;
  if (marco) marco->FiltrarMiembrosConex();
}

void TFormDistriConex::BOtraClick() {
  if (OtraCombinacion(Estado)) DGConex->Invalidate();
}

void TFormDistriConex::BOtra2Click() {
  // The selected grid row is handed over as the level, so the result depends on the row last
  // picked.
  if (OtraCombinacionPorNivel(Estado, DGConex->Row())) DGConex->Invalidate();
  DGConex->Invalidate();
}

// The clicked signal comes after the box has changed, so isChecked already gives the wanted state.
void TFormDistriConex::CBFijarConexClick() { FijarConexion(Estado, CBFijarConex->isChecked()); }

void TFormDistriConex::BColorConexClick() {
  if (!DataMod || !DataMod->TablaConex.Active() || DataMod->TablaConex.IsEmpty()) return;
  TTable& t = DataMod->TablaConex;
  char buffer[200];
  const QString titulo =
      W(Traducir("SColorConexHor", "Color de la conexión en el horario", buffer));
  // An empty result leaves the samples with their former colours.
  if (const std::optional<TColoresFila> c = EditarColoresFila(t, this, titulo)) PonerMuestras(*c);
  // The connection takes what the row holds, whatever the answer.
  if (Estado.ConexionValida() && Conexiones && Estado.ConexionActual < MaxConexiones) {
    TColoresFila c;
    std::string mensaje;
    TConexion& cx = Conexiones[Estado.ConexionActual];
    // Starts from the connection's present colours, so a member that the read does not fill keeps
    // its value. If the read fails, nothing is copied back.
    c = TColoresFila{cx.ColorFondo, cx.ColorFuente, cx.EstiloFondo};
    if (LeerColoresFila(t, c, mensaje)) {
      cx.ColorFondo = c.Fondo;
      cx.EstiloFondo = c.Estilo;
      cx.ColorFuente = c.Letra;
    }
  }
  if (TMarcoDatos* marco = Marco(); marco && marco->DBGridConex) marco->DBGridConex->update();
}

void TFormDistriConex::DGConexMouseDown(int x, int y) {
  if (!Estado.ConexionValida()) return;
  int c = -1, r = -1;
  DGConex->MouseToCell(x, y, c, r);
  // Outside the cells there is no row under the mouse, so the selected one is used.
  if (r < 0) r = DGConex->Row();
  // Takes hold of the block at this pixel; DGConexMouseUp lets it go. An ordinary connection gets
  // no drag cursor, and its block is not dropped there either.
  CogerBloque(Estado, r, PosicionEnPixel(*DGConex, x));
  const TConexion* cx = ConexionDistri(Estado);
  if (cx && cx->Tipo != CONEX_ORDINARIA) DGConex->SetCursor(plat::crDrag);
}

void TFormDistriConex::DGConexMouseUp(int x, int y) {
  // Restored before the validity test, so the drag cursor goes away even when the state no longer
  // has a valid connection.
  DGConex->SetCursor(plat::crDefault);
  if (!Estado.ConexionValida()) return;
  int c = -1, r = -1;
  DGConex->MouseToCell(x, y, c, r);
  // The label is worked out before the drop, from the matrix as it stood when the button was
  // released.
  MostrarDiaHora(c, r);
  const TConexion* cx = ConexionDistri(Estado);
  if (cx && cx->Tipo != CONEX_ORDINARIA) {
    SoltarBloque(Estado, PosicionEnPixel(*DGConex, x));
    // The drop may change the matrix, so the grid is measured again from the state.
    AjustarRejilla();
  }
  DGConex->Invalidate();
}

void TFormDistriConex::DGConexKeyDown() { Estado.FilaActual = FilaDeRejilla(Estado, DGConex->Row()); }

void TFormDistriConex::DGConexKeyUp() {
  // The row is read again on release because the key may have moved the selection since
  // DGConexKeyDown. FilaDeRejilla turns the grid row into the row the state uses.
  Estado.FilaActual = FilaDeRejilla(Estado, DGConex->Row());
  MostrarDiaHora(DGConex->Col(), DGConex->Row());
  DGConex->Invalidate();
}

void TFormDistriConex::MostrarDiaHora(int colRejilla, int filaRejilla) {
  // The arguments change order here: TextoDiaHora takes the row before the column. Either can be
  // -1 after a release outside the cells.
  LDiaHora->setText(W(TextoDiaHora(Estado, filaRejilla, colRejilla)));
}

void MostrarDistriConexEnDatos(TMarcoDatos& marco, bool mostrar) {
  auto* f = dynamic_cast<TFormDistriConex*>(FormDistriConex);
  if (!mostrar) {
    // Hiding keeps the widget and its Estado, so the next call finds them again.
    if (f) f->hide();
    return;
  }
  for (QWidget* w : {FormPref, FormColorNomAsg, FormInfoSesion})
    if (w) w->hide();
  if (!f) {
    // Creation happens once, and so does the translation of its captions. Without a host window
    // the widget has no parent.
    f = new TFormDistriConex(VentanaAnfitriona());
    FormDistriConex = f;
    if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(f);
  }
  if (VentanaAnfitriona() && VentanaAnfitriona()->PanelInfo && f->parentWidget() != VentanaAnfitriona()->PanelInfo) {
    // Changing the parent hides a Qt widget, which is why show comes after the docking.
    f->setParent(VentanaAnfitriona()->PanelInfo);
    if (QLayout* l = VentanaAnfitriona()->PanelInfo->layout()) l->addWidget(f);
  }
  f->show();
  if (marco.LFlex) marco.LFlex->clear();
  const int32_t n = ConexionDeTabla();
  // With no current connection the window stays open with its former contents, and LFlex is
  // already blank.
  if (n == NINGUNO || !Conexiones) return;
  // Shown first because MuestraConexion, called below, has the last word and may hide it again.
  f->Panel1->show();
  char buffer[60];
  if (marco.LFlex && Conexiones[n].Tipo != CONEX_ORDINARIA)
    marco.LFlex->setText(W(Traducir("SFlexible", "Flexible", buffer)));
  TColoresFila c;
  std::string mensaje;
  // DataMod needs no test here: ConexionDeTabla returns a number other than NINGUNO only after
  // checking it.
  if (LeerColoresFila(DataMod->TablaConex, c, mensaje)) f->PonerMuestras(c);
  f->MuestraConexion(n);
  f->DGConex->Invalidate();
}
