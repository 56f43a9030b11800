// The Pr/Gr/As tab: the panel that shows and edits the line of the
// remembered cell, the kind buttons and the cell table; the frame's side of
// dataentry/CuadroPGA.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "dataentry/Datos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/TablaCeldas.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using plat::TDBLookupCombo;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// Plain Qt widgets take QString while the model's texts are Windows-1252, so values pass through
// DeWin on the way in and AWin on the way out.
QString DeWin(const std::string& s) { return QString::fromStdString(plat::Win1252AUtf8(s)); }
std::string AWin(const QString& s) { return plat::Utf8AWin1252(s.toStdString()); }

using plat::Nombrado;

// Enter and leave of the panel's plain edits and combos.
class TFocoPanel : public QObject {
 public:
  TFocoPanel(QObject* padre, std::function<void(QWidget*)> entrar,
             std::function<void(QWidget*)> salir)
      : QObject(padre), entrar_(std::move(entrar)), salir_(std::move(salir)) {}

 protected:
  // Returning false lets the widget handle the event as usual; the callbacks only run beside it.
  bool eventFilter(QObject* o, QEvent* e) override {
    // A frame being destroyed moves the focus too: it hears nothing then.
    if (!dynamic_cast<TMarcoDatos*>(parent())) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (w && e->type() == QEvent::FocusIn) entrar_(w);
    if (w && e->type() == QEvent::FocusOut) salir_(w);
    return false;
  }

 private:
  std::function<void(QWidget*)> entrar_, salir_;
};

TTipoPGA TipoDeTag(int tag) {
  return tag == 1 ? TTipoPGA::Profesor : tag == 2 ? TTipoPGA::Grupo : TTipoPGA::Asignatura;
}

// A control of another type gives an empty text. EditValoresPGAEnter and EditValoresPGAExit both
// read through here, so the comparison that detects an edit is like for like.
std::string TextoDe(QWidget* w) {
  if (auto* c = dynamic_cast<TDBLookupCombo*>(w)) return c->Texto();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return AWin(e->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) return AWin(c->currentText());
  return {};
}

}  // namespace

// Needs DataMod and the tab's layout to exist already. Builds the panel, its callbacks and the
// table, but loads no lists and lays out no lines; TabPGAShow does that.
void TMarcoDatos::CrearPestanaPGA() {
  QWidget* tab = Tabs[5];
  Panel5 = Nombrado(new QWidget(tab), "Panel5");
  Panel5->setAutoFillBackground(true);
  {
    const uint32_t c = ColorPestana(5);
    QPalette pal = Panel5->palette();
    pal.setColor(QPalette::Window, QColor(static_cast<int>(c & 0xFF),
                                          static_cast<int>((c >> 8) & 0xFF),
                                          static_cast<int>((c >> 16) & 0xFF)));
    Panel5->setPalette(pal);
  }
  Panel5->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(Panel5);
  h->setContentsMargins(4, 2, 4, 2);

  auto* otra = new QVBoxLayout;
  h->addLayout(otra);
  BOtraAsig = Nombrado(new QPushButton(Q("&Otra Asig."), Panel5), "BOtraAsig");
  BOtraAsig->setToolTip(Q("Editar otra asignatura de la misma celda."));
  BNuevaAsig = Nombrado(new QPushButton(Q("&Nueva Asig."), Panel5), "BNuevaAsig");
  BNuevaAsig->setToolTip(Q("Editar nueva asignatura en la misma celda."));
  otra->addWidget(BOtraAsig);
  otra->addWidget(BNuevaAsig);
  connect(BOtraAsig, &QPushButton::clicked, this, [this] { BOtraAsigClick(); });
  connect(BNuevaAsig, &QPushButton::clicked, this, [this] { BNuevaAsigClick(); });

  // The two groups of kind buttons.
  auto grupo = [&](const char* etiqueta, const char* nombreEtiqueta, const char* nombreGrupo,
                   std::array<QPushButton**, 3> botones, std::array<const char*, 3> nombres,
                   int pulsado, bool filas) {
    // Builds one labelled row of three buttons, stores each pointer in the frame's member through
    // botones, and routes clicks to the row or column handler depending on filas.
    auto* v = new QVBoxLayout;
    v->setSpacing(1);
    v->addWidget(Nombrado(new QLabel(Q(etiqueta), Panel5), nombreEtiqueta));
    auto* fila = new QHBoxLayout;
    v->addLayout(fila);
    auto* g = new QButtonGroup(Panel5);
    g->setObjectName(QString::fromLatin1(nombreGrupo));
    // Exclusive makes Qt keep one button down within each group. Rows and columns are separate
    // groups, so a clash between them is settled by BFilasPGAClick and BColumPGAClick.
    g->setExclusive(true);
    const char* textos[] = {"Profes.", "Grupos", "Asig."};
    for (int k = 0; k < 3; ++k) {
      auto* b = Nombrado(new QPushButton(Q(textos[k]), Panel5), nombres[static_cast<std::size_t>(k)]);
      b->setCheckable(true);
      b->setChecked(k + 1 == pulsado);
      g->addButton(b, k + 1);
      fila->addWidget(b);
      *botones[static_cast<std::size_t>(k)] = b;
      const int tag = k + 1;
      connect(b, &QPushButton::clicked, this,
              [this, tag, filas] { filas ? BFilasPGAClick(tag) : BColumPGAClick(tag); });
    }
    h->addLayout(v);
  };
  // The pressed buttons, 1 for rows and 2 for columns, match the starting kinds of TCuadroPGA:
  // teachers by groups.
  grupo("En Filas", "LEnFilasPGA", "fcButtonGroup4", {&BProfFilas, &BGrupFilas, &BAsigFilas},
        {"BProfFilas", "BGrupFilas", "BAsigFilas"}, 1, true);
  grupo("En Columnas", "LEnColumPGA", "fcButtonGroup5", {&BProfColum, &BGrupColum, &BAsigColum},
        {"BProfColum", "BGrupColum", "BAsigColum"}, 2, false);

  // The line's fields, each under its label.
  auto* campos = new QGridLayout;
  campos->setHorizontalSpacing(4);
  campos->setVerticalSpacing(1);
  h->addLayout(campos);
  // The names of the line in the upper pair of rows, its numbers below.
  int columna[2] = {0, 0};
  // banda chooses a pair of grid rows: 0 puts labels in row 0 and fields in row 1, 1 puts them in
  // rows 2 and 3. Each band counts its own columns.
  int banda = 0;
  auto poner = [&](QWidget* w, const char* etiqueta, const char* nombreEtiqueta, int ancho) {
    campos->addWidget(Nombrado(new QLabel(Q(etiqueta), Panel5), nombreEtiqueta), 2 * banda,
                      columna[banda]);
    campos->addWidget(w, 2 * banda + 1, columna[banda]);
    w->setMinimumWidth(ancho);
    ++columna[banda];
  };
  // Builds a lookup keyed by ABREV that also lists NOMBRE. OnExit is left to the caller, since the
  // classroom lookup ends differently from the rest.
  auto busqueda = [&](const char* nombre, TTable* lista, const char* titulo) {
    auto* c = Nombrado(new TDBLookupCombo(Panel5), nombre);
    c->SetListaTabla(lista);
    c->campoClave = "ABREV";
    c->columnas = {plat::TColumnaDB{"ABREV", 10, "Abrev.", false, {}},
                   plat::TColumnaDB{"NOMBRE", 40, "Nombre", false, {}}};
    c->titulo = titulo;
    c->dialogo = true;
    c->setMaxLength(10);
    c->OnEnter = [this](TDBLookupCombo& x) { EditValoresPGAEnter(&x); };
    return c;
  };
  wwDBLookupComboDlgAsig2 =
      busqueda("wwDBLookupComboDlgAsig2", &DataMod->TablaNomAsgList, "Nombres de asignaturas");
  wwDBLookupComboDlgProf2 = busqueda("wwDBLookupComboDlgProf2", &DataMod->TablaProfList, "Profesores");
  wwDBLookupComboDlgGrup2 = busqueda("wwDBLookupComboDlgGrup2", &DataMod->TablaGrupList, "Grupos");
  wwDBLookupComboDlgGrup2->columnas = {plat::TColumnaDB{"ABREV", 10, "Abrev.", false, {}},
                                       plat::TColumnaDB{"DESCRIP", 40, "Descrip.", false, {}}};
  wwDBLookupComboDlgAulas2 = busqueda("wwDBLookupComboDlgAulas2", &DataMod->TablaAulaList, "Aulas");
  // Shares TablaNomAsgList with the subject lookup, so the activity filter that
  // EditValoresPGAEnter sets on it must be taken off again when this field is left.
  wwDBLookupComboDlgNomActiv2 =
      busqueda("wwDBLookupComboDlgNomActiv2", &DataMod->TablaNomAsgList, "Actividades");
  for (TDBLookupCombo* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                            wwDBLookupComboDlgNomActiv2})
    c->OnExit = [this](TDBLookupCombo& x) { wwDBLookupComboDlgPGAExit(&x); };
  // A classroom plays no part in the row, column or third entity, so it leaves through the same
  // path as the plain edits.
  wwDBLookupComboDlgAulas2->OnExit = [this](TDBLookupCombo& x) { EditValoresPGAExit(&x); };

  // The filter's parent must be this frame, because eventFilter tests the parent before it reports
  // anything.
  auto* foco = new TFocoPanel(
      this, [this](QWidget* w) { EditValoresPGAEnter(w); }, [this](QWidget* w) { EditValoresPGAExit(w); });
  auto edicion = [&](const char* nombre, int largo, bool digitos) {
    auto* e = Nombrado(new QLineEdit(Panel5), nombre);
    e->setMaxLength(largo);
    if (digitos) e->setValidator(new QIntValidator(0, 29997, e));
    e->installEventFilter(foco);
    return e;
  };
  auto combo = [&](const char* nombre, QStringList items) {
    auto* c = Nombrado(new QComboBox(Panel5), nombre);
    c->setEditable(true);
    c->addItems(items);
    // The items are suggestions, since the box is editable; text is limited to two characters, and
    // for the type only the first is stored by ConfirmarPanel.
    c->lineEdit()->setMaxLength(2);
    c->installEventFilter(foco);
    return c;
  };
  EdNAlum = edicion("EdNAlum", 5, true);
  EdEdificio = edicion("EdEdificio", 1, false);
  EdNHoras = edicion("EdNHoras", 3, false);
  EdSesion = edicion("EdSesion", 14, false);
  EdNCon = edicion("EdNCon", 3, true);
  EdNConFlex = edicion("EdNConFlex", 3, true);
  EdSesicon = edicion("EdSesicon", 14, false);
  wwDBComboTipoHora2 = combo("wwDBComboTipoHora2", {Q(" "), Q("G"), Q("B")});
  wwDBComboBoxNivelCon2 = combo("wwDBComboBoxNivelCon2",
                                {Q(" "), Q("1"), Q("2"), Q("3"), Q("4"), Q("5"), Q("6"), Q("7"),
                                 Q("8"), Q("9")});
  // Typing a double quote in the hours or sessions enters the half sign.
  for (QLineEdit* e : {EdNHoras, EdSesion, EdSesicon})
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      // textEdited fires for typing and not for setText, so the replacement below does not call
      // this again.
      if (!t.contains(QLatin1Char('"'))) return;
      // setText moves the cursor to the end. One character replaces one, so the old position is
      // still right afterwards.
      const int p = e->cursorPosition();
      e->setText(QString(t).replace(QLatin1Char('"'), QChar(0x00BD)));
      e->setCursorPosition(p);
    });

  poner(wwDBLookupComboDlgAsig2, "Asignatura:", "LAsigPGA", 60);
  poner(wwDBLookupComboDlgProf2, "Profesor:", "LProfPGA", 60);
  poner(wwDBLookupComboDlgGrup2, "Grupo:", "LGrupPGA", 60);
  poner(wwDBLookupComboDlgAulas2, "Aula:", "LAulaPGA", 60);
  poner(wwDBLookupComboDlgNomActiv2, "Actividad", "LActivPGA", 60);
  banda = 1;
  poner(EdNAlum, "Nº Al.", "LNAlPGA", 36);
  poner(EdEdificio, "Edif.", "Label34", 24);
  poner(EdNHoras, "Nº Horas", "LNHorasPGA", 36);
  poner(EdSesion, "Sesiones", "LSesionesPGA", 70);
  poner(wwDBComboTipoHora2, "Tipo", "LTipoPGA", 40);
  poner(EdNCon, "N. Con.", "LNConPGA", 36);
  poner(EdNConFlex, "N ConFlex", "LNConFlexPGA", 36);
  poner(wwDBComboBoxNivelCon2, "Nivel Con", "LNivelConPGA", 40);
  poner(EdSesicon, "Sesiones conectadas", "LSesionesConPGA", 70);
  h->addStretch(1);

  LLimitePGA = Nombrado(new QLabel(tab), "LLimitePGA");
  LLimitePGA->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
  LLimitePGA->setWordWrap(true);
  LLimitePGA->hide();

  OvcTablePGA = Nombrado(new plat::TTablaCeldas(tab), "OvcTablePGA");
  OvcTablePGA->SetColor(0xF5FFFF);  // RGB(255,255,245)
  OvcTablePGA->SetDimensiones(1, 1);
  OvcTablePGA->OnGetCellData = [this](int f, int c) { return CuadroPGA.TextoCelda(f, c); };
  OvcTablePGA->OnGetCellAttributes = [this](int f, int c, plat::TColor& fondo, plat::TColor& fuente) {
    if (f == 0 || c == 0) return;
    const TColoresPGA col = CuadroPGA.ColoresCelda(f, c, OvcTablePGA->FilaActiva(),
                                                   OvcTablePGA->ColumnaActiva());
    // An empty cell keeps the table's own colour (the active one shows).
    if (col.fondo == 0xF5FFFFu && col.fuente == 0) return;
    fondo = static_cast<plat::TColor>(col.fondo);
    fuente = static_cast<plat::TColor>(col.fuente);
  };
  OvcTablePGA->OnMouseDown = [this](plat::RejillaDibujo&, plat::TMouseButton b, plat::TShiftState s,
                                    int x, int y) {
    // A press flagged as a double click is ignored, so it neither selects again nor starts a drag.
    if (s & plat::ssDouble) return;
    OvcTablePGAMouseDown(b == plat::mbLeft ? 1 : 2, x, y);
  };
  OvcTablePGA->OnMouseUp = [this](plat::RejillaDibujo&, plat::TMouseButton b, plat::TShiftState,
                                  int x, int y) {
    if (b == plat::mbLeft) OvcTablePGAMouseUp(x, y);
  };
  // The panel's fields in a row are wider than the frame beside a docked
  // window: they scroll sideways instead of widening the main window.
  auto* desliza = Nombrado(new QScrollArea(tab), "ScrollPanel5");
  desliza->setWidget(Panel5);
  desliza->setWidgetResizable(true);
  desliza->setFrameShape(QFrame::NoFrame);
  desliza->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for the horizontal scroll bar is added to the fixed height; otherwise the bar would take
  // space from the lower fields, as vertical scrolling is off.
  desliza->setFixedHeight(Panel5->sizeHint().height() +
                          desliza->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  tab->layout()->addWidget(desliza);
  tab->layout()->addWidget(LLimitePGA);
  tab->layout()->addWidget(OvcTablePGA);
}

// ------------------------------------------------------------ showing and building

void TMarcoDatos::TabPGAShow() {
  GrillaActual = nullptr;
  TablaActual = nullptr;
  TablaEntidad = nullptr;
  EntidadMostrada = nullptr;
  DesactivarComandos();
  // Showing the tab goes back to teachers by groups. setChecked emits no clicked signal, so the
  // button handlers do not run and the matrix is built once, at the end.
  CuadroPGA.tipoFila = TTipoPGA::Profesor;
  CuadroPGA.tipoColumna = TTipoPGA::Grupo;
  BProfFilas->setChecked(true);
  BGrupColum->setChecked(true);
  // The lists in their tables' order, the cursors left alone.
  for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup})
    if (!t->Active()) t->Open();
  // Each list has two limits: ids must fit the model's array, and the count must fit the list.
  // Montar reads these lists, so they are filled before MontarCuadroPGA.
  LeerListaPGA(DataMod->TablaNomAsg, ListaAsigPGA, MaxNomAsig, MaxListaAsigPGA);
  LeerListaPGA(DataMod->TablaProf, ListaProfPGA, MaxProfes, MaxListaEntidadPGA);
  LeerListaPGA(DataMod->TablaGrup, ListaGrupPGA, MaxGrupos, MaxListaEntidadPGA);
  CuadroPGA.filaRecordada = CuadroPGA.columnaRecordada = 1;
  MontarCuadroPGA();
  // The click that showed the tab ends on the tab bar, never on the matrix:
  // nothing is to be swallowed.
  CuadroPGA.guardaClic = false;
}

// Commits the field being edited when the tab is left, by running the exit handler its focus loss
// would run. Without focus inside Panel5 it does nothing.
void TMarcoDatos::TabPGAExit() {
  QWidget* w = QApplication::focusWidget();
  if (!w || !Panel5 || !Panel5->isAncestorOf(w)) return;
  // The focused widget may be an inner part of a control, so the walk climbs its parents up to
  // Panel5 and stops at the first field it knows.
  for (QWidget* x = w; x && x != Panel5; x = x->parentWidget()) {
    if (dynamic_cast<TDBLookupCombo*>(x) && x != wwDBLookupComboDlgAulas2) {
      wwDBLookupComboDlgPGAExit(x);
      return;
    }
    if (qobject_cast<QLineEdit*>(x) || qobject_cast<QComboBox*>(x)) {
      EditValoresPGAExit(x);
      return;
    }
  }
}

// Rebuilds the matrix from the lists and the model, then brings the notice, table size, font and
// panel in line with it. The remembered cell is kept if it still lies inside.
void TMarcoDatos::MontarCuadroPGA() {
  plat::CursorEspera espera;
  OvcTablePGA->hide();
  // All three are enabled first because the previous kinds may have disabled another pair. Only
  // the third entity stays editable: with groups in rows and subjects in columns that is the
  // teacher.
  for (TDBLookupCombo* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2})
    c->setEnabled(true);
  auto busqueda = [this](TTipoPGA t) {
    return t == TTipoPGA::Profesor ? wwDBLookupComboDlgProf2
           : t == TTipoPGA::Grupo  ? wwDBLookupComboDlgGrup2
                                   : wwDBLookupComboDlgAsig2;
  };
  busqueda(CuadroPGA.tipoColumna)->setEnabled(false);
  busqueda(CuadroPGA.tipoFila)->setEnabled(false);
  // Must come before the lines below, which read aviso, filas, columnas and the remembered cell it
  // may have reset.
  CuadroPGA.Montar();
  LLimitePGA->setText(DeWin(CuadroPGA.aviso));
  LLimitePGA->setVisible(!CuadroPGA.aviso.empty());
  OvcTablePGA->Font.Name = FuenteGlobal.Nombre.empty() ? std::string("Liberation Sans")
                                                       : FuenteGlobal.Nombre;
  OvcTablePGA->Font.SetSize(FuenteGlobal.Tamano > 0 ? FuenteGlobal.Tamano : 8);
  OvcTablePGA->SetDimensiones(CuadroPGA.filas, CuadroPGA.columnas);
  // The width is measured with the canvas font, so the font has to be set before TextWidth; the
  // default column width is that of eight capital O's.
  OvcTablePGA->Canvas().Font = OvcTablePGA->Font;
  const int ancho = OvcTablePGA->Canvas().TextWidth("OOOOOOOO");
  OvcTablePGA->SetDefaultColWidth(ancho);
  OvcTablePGA->show();
  for (TTable* t : {&DataMod->TablaAulaList})
    if (!t->Active()) t->Open();
  OvcTablePGA->SetCeldaActiva(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
  OvcTablePGA->Invalidate();
  OvcTablePGAActiveCellChanged(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
}

void TMarcoDatos::OtraAsigCelda(int fila, int columna) {
  CuadroPGA.OtraAsigCelda(fila, columna);
  OvcTablePGAActiveCellChanged(fila, columna);
}

// ------------------------------------------------------------ the panel

void TMarcoDatos::OvcTablePGAActiveCellChanged(int fila, int columna) {
  // Text left uncommitted in the fields is replaced by the cell's values, so an edit has to be
  // committed before this runs.
  const TPanelPGA p = CuadroPGA.Panel(fila, columna);
  wwDBLookupComboDlgAsig2->SetTexto(p.asig);
  wwDBLookupComboDlgProf2->SetTexto(p.prof);
  wwDBLookupComboDlgGrup2->SetTexto(p.grup);
  wwDBLookupComboDlgAulas2->SetTexto(p.aula);
  wwDBLookupComboDlgNomActiv2->SetTexto(p.activ);
  EdNAlum->setText(DeWin(p.nalum));
  EdEdificio->setText(DeWin(p.edificio));
  EdNHoras->setText(DeWin(p.nhoras));
  EdSesion->setText(DeWin(p.sesi));
  wwDBComboTipoHora2->setEditText(DeWin(p.tipo));
  EdNCon->setText(DeWin(p.ncon));
  EdNConFlex->setText(DeWin(p.nconflex));
  wwDBComboBoxNivelCon2->setEditText(DeWin(p.nivelcon));
  EdSesicon->setText(DeWin(p.sesicon));
  for (const char* c : {"MCortar", "MCopiar", "MBorrar"}) HabilitarComando(c, !p.vacia);
  ActualizarPreferencias();
  // The active cell comes from the remembered position and not from the arguments, so callers set
  // filaRecordada and columnaRecordada first.
  OvcTablePGA->SetCeldaActiva(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
  OvcTablePGA->Invalidate();
}

// Copies the panel's fields into the cell's line, creating one if needed. The three entity texts
// are left out because ConfirmarPanel ignores them; wwDBLookupComboDlgPGAExit stores the third
// entity beforehand.
void TMarcoDatos::OvcTablePGADoneEdit(int fila, int columna) {
  TPanelPGA p;
  p.aula = wwDBLookupComboDlgAulas2->Texto();
  p.activ = wwDBLookupComboDlgNomActiv2->Texto();
  p.nalum = AWin(EdNAlum->text());
  p.nhoras = AWin(EdNHoras->text());
  p.sesi = AWin(EdSesion->text());
  p.tipo = AWin(wwDBComboTipoHora2->currentText());
  p.edificio = AWin(EdEdificio->text());
  p.ncon = AWin(EdNCon->text());
  p.nconflex = AWin(EdNConFlex->text());
  p.nivelcon = AWin(wwDBComboBoxNivelCon2->currentText());
  p.sesicon = AWin(EdSesicon->text());
  // Read before the commit, which may fill the cell; afterwards a new line could not be told from
  // an old one.
  const bool nueva = CuadroPGA.AsigDeCelda(fila, columna) == NINGUNO;
  if (!CuadroPGA.ConfirmarPanel(fila, columna, p)) {
    // The typed line has nowhere to go: say so rather than lose it silently.
    Mensaje(TextoSinHueco(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  // Connection numbers of 0 or none read back empty.
  if (CuadroPGA.AsigDeCelda(fila, columna) != NINGUNO) {
    const TPanelPGA v = CuadroPGA.Panel(fila, columna);
    EdNCon->setText(DeWin(v.ncon));
    EdNConFlex->setText(DeWin(v.nconflex));
    wwDBComboBoxNivelCon2->setEditText(DeWin(v.nivelcon));
  }
  // An empty cell confirmed without a third entity stays empty, and then no flag or command
  // changes here.
  if (nueva && CuadroPGA.AsigDeCelda(fila, columna) != NINGUNO) {
    DatosModificados = 1;
    HabilitarComando("MCortar", true);
    HabilitarComando("MCopiar", true);
    HabilitarComando("MBorrar", true);
  }
  OvcTablePGA->Invalidate();
}

// Raises guardaClic so that the matrix click that ends this edit is swallowed, and remembers the
// text that the exit handlers compare against.
void TMarcoDatos::EditValoresPGAEnter(QWidget* control) {
  CuadroPGA.guardaClic = true;
  TextoAlEntrarPGA = TextoDe(control);
  if (control == wwDBLookupComboDlgNomActiv2) {
    TTable& t = DataMod->TablaNomAsgList;
    t.SetFilter("ACTIV='1'");
    t.SetFiltered(true);
  } else if (control == wwDBLookupComboDlgAsig2) {
    DataMod->TablaNomAsgList.SetFiltered(false);
  }
}

void TMarcoDatos::EditValoresPGAExit(QWidget* control) {
  // Only a click on the matrix is to be swallowed: focus gone elsewhere
  // leaves the next click alone.
  if (QApplication::focusWidget() != OvcTablePGA) CuadroPGA.guardaClic = false;
  if (TextoDe(control) != TextoAlEntrarPGA) {
    DatosSinComprobar = 1;
    LineasModificadas = 1;
    DatosModificados = 1;
  }
  OvcTablePGADoneEdit(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
}

// Ends an edit of the subject, teacher, group or activity lookup. It settles the third entity
// first, in the buffer for an empty cell or in the line itself, because OvcTablePGADoneEdit
// creates a line only from that buffer.
void TMarcoDatos::wwDBLookupComboDlgPGAExit(QWidget* control) {
  auto* combo = dynamic_cast<TDBLookupCombo*>(control);
  if (!combo) return;
  if (QApplication::focusWidget() != OvcTablePGA) CuadroPGA.guardaClic = false;
  if (combo == wwDBLookupComboDlgNomActiv2) DataMod->TablaNomAsgList.SetFiltered(false);
  if (combo->Texto() != TextoAlEntrarPGA) {
    DatosSinComprobar = 1;
    LineasModificadas = 1;
    DatosModificados = 1;
  }
  // The third entity's field is read whichever lookup was left, so leaving the activity field also
  // saves it.
  const TTipoPGA t = CuadroPGA.Tercera();
  TDBLookupCombo* tercera = t == TTipoPGA::Profesor ? wwDBLookupComboDlgProf2
                            : t == TTipoPGA::Grupo  ? wwDBLookupComboDlgGrup2
                                                    : wwDBLookupComboDlgAsig2;
  std::string abrev = tercera->Texto();
  while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
  const int f = CuadroPGA.filaRecordada, c = CuadroPGA.columnaRecordada;
  const int32_t linea = CuadroPGA.AsigDeCelda(f, c);
  if (linea == NINGUNO) {
    // What the lookup shows is the entity chosen, typed or picked.
    CuadroPGA.terceraEntidad = abrev;
  } else if (LineasAsig[linea].Id != NINGUNO) {
    TLineaAsig& l = LineasAsig[linea];
    char* campo = t == TTipoPGA::Profesor ? l.Prof : t == TTipoPGA::Grupo ? l.Grup : l.Asig;
    // The limit is the size of Prof for all three fields, so Grup and Asig must not be shorter.
    plat::CopiarCampo(campo, sizeof l.Prof, abrev);
    const int32_t id = BuscarPorTipo(t, abrev);
    (t == TTipoPGA::Profesor ? l.IdProf : t == TTipoPGA::Grupo ? l.IdGrupo : l.IdAsig) = id;
  }
  OvcTablePGADoneEdit(f, c);
}

// ------------------------------------------------------------ buttons

void TMarcoDatos::BOtraAsigClick() {
  OtraAsigCelda(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
}

// NuevaAsig returns false for a cell already empty; the panel is then left as it is, with whatever
// was typed.
void TMarcoDatos::BNuevaAsigClick() {
  if (CuadroPGA.NuevaAsig())
    OvcTablePGAActiveCellChanged(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
}

// The button group has already checked the pressed button. If ElegirFilas refused it, checking the
// button of tipoFila puts the group back: with groups in the columns, pressing Grupos here returns
// to the previous kind.
void TMarcoDatos::BFilasPGAClick(int tag) {
  CuadroPGA.ElegirFilas(TipoDeTag(tag));
  QPushButton* b[] = {BProfFilas, BGrupFilas, BAsigFilas};
  b[static_cast<int>(CuadroPGA.tipoFila == TTipoPGA::Profesor ? 0
                     : CuadroPGA.tipoFila == TTipoPGA::Grupo  ? 1
                                                              : 2)]
      ->setChecked(true);
  MontarCuadroPGA();
}

// Works like BFilasPGAClick; a kind already in the rows is refused and the earlier column button
// comes back.
void TMarcoDatos::BColumPGAClick(int tag) {
  CuadroPGA.ElegirColumnas(TipoDeTag(tag));
  QPushButton* b[] = {BProfColum, BGrupColum, BAsigColum};
  b[static_cast<int>(CuadroPGA.tipoColumna == TTipoPGA::Profesor ? 0
                     : CuadroPGA.tipoColumna == TTipoPGA::Grupo  ? 1
                                                                 : 2)]
      ->setChecked(true);
  MontarCuadroPGA();
}

// ------------------------------------------------------------ clicks and dragging

void TMarcoDatos::OvcTablePGAMouseDown(int boton, int x, int y) {
  // While guardaClic is set the press only ends a field edit: no cell is selected, and the release
  // clears the mark.
  if (CuadroPGA.guardaClic) return;
  int f = -1, c = -1;
  OvcTablePGA->CeldaEn(x, y, f, c);
  // A heading is no cell of a line: it is not remembered.
  if (f < 1 || c < 1) return;
  CuadroPGA.filaRecordada = CuadroPGA.filaOrigen = f;
  CuadroPGA.columnaRecordada = CuadroPGA.columnaOrigen = c;
  CuadroPGA.arrastrando = false;
  OvcTablePGAActiveCellChanged(f, c);
  if (boton != 1) return;
  // A drag starts only if a full column width and row height still fit to the right of and below
  // the pointer. With a column 64 wide and a client width of 600, a press at x = 540 selects but
  // does not drag, as 604 exceeds 600.
  if (x + OvcTablePGA->ColWidths(c) > OvcTablePGA->ClientWidth() ||
      y + OvcTablePGA->RowHeights(f) > OvcTablePGA->ClientHeight())
    return;
  if (CuadroPGA.AsigDeCelda(f, c) != NINGUNO) {
    CuadroPGA.arrastrando = true;
    OvcTablePGA->SetCursor(plat::crDrag);
  }
}

// Ends either a swallowed click or a drag. guardaClic is tested before arrastrando, and clearing
// it lets the next click reach the matrix.
void TMarcoDatos::OvcTablePGAMouseUp(int x, int y) {
  DatosSinComprobar = 1;
  if (CuadroPGA.guardaClic) {
    CuadroPGA.guardaClic = false;
    return;
  }
  if (!CuadroPGA.arrastrando) return;
  // Reset before the tests below, so a release on a heading or outside the cells also ends the
  // drag and restores the cursor.
  CuadroPGA.arrastrando = false;
  OvcTablePGA->SetCursor(plat::crDefault);
  int f = -1, c = -1;
  OvcTablePGA->CeldaEn(x, y, f, c);
  if (f < 1 || c < 1) return;
  if (f == CuadroPGA.filaOrigen && c == CuadroPGA.columnaOrigen) return;
  if (!CuadroPGA.Soltar(f, c)) return;
  // The selection follows the moved line, and must do so before the panel is reloaded.
  CuadroPGA.filaRecordada = f;
  CuadroPGA.columnaRecordada = c;
  OvcTablePGAActiveCellChanged(f, c);
  DatosModificados = 1;
}

// ------------------------------------------------------------ line commands

void TMarcoDatos::CortarPGA() {
  const int f = CuadroPGA.filaRecordada, c = CuadroPGA.columnaRecordada;
  const TResultadoPGA r = BufferPGA.Cortar(CuadroPGA.Celda(f, c));
  if (r.celdaVaciada) {
    // The result says whether the cell lost its line; updating the map is done here. Emptying
    // comes first, so that OtraAsigCelda searches by the headings' abbreviations and from the
    // first line.
    CuadroPGA.PonerAsigEnCelda(NINGUNO, f, c);
    OtraAsigCelda(f, c);
  }
  if (r.habilitarPegar) HabilitarComando("MPegar", true);
  if (r.modificados) DatosModificados = 1;
}

void TMarcoDatos::CopiarPGA() {
  const TResultadoPGA r =
      BufferPGA.Copiar(CuadroPGA.Celda(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada));
  if (r.habilitarPegar) HabilitarComando("MPegar", true);
}

// The new line is tied to the cell's row and column, while its third entity is kept and resolved
// from its own abbreviation.
void TMarcoDatos::PegarPGA() {
  const int f = CuadroPGA.filaRecordada, c = CuadroPGA.columnaRecordada;
  const TResultadoPGA r = BufferPGA.Pegar(CuadroPGA.Celda(f, c));
  if (r.sinHueco) {
    Mensaje(TextoSinHueco(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (r.lineaNueva >= 0) {
    // The pasted line stands in its cell also when the matrix is rebuilt
    // before the names are resolved again.
    CuadroPGA.ColocarEnCelda(r.lineaNueva, f, c);
    const TTipoPGA t = CuadroPGA.Tercera();
    TLineaAsig& l = LineasAsig[r.lineaNueva];
    const int32_t id = BuscarPorTipo(t, AbrevLinea(l, t));
    (t == TTipoPGA::Profesor ? l.IdProf : t == TTipoPGA::Grupo ? l.IdGrupo : l.IdAsig) = id;
    // Without this entry the panel loaded next would still show what the cell held before the
    // paste.
    CuadroPGA.PonerAsigEnCelda(r.lineaNueva, f, c);
    OvcTablePGAActiveCellChanged(f, c);
  }
  if (r.modificados) DatosModificados = 1;
}

void TMarcoDatos::BorrarPGA() {
  const int f = CuadroPGA.filaRecordada, c = CuadroPGA.columnaRecordada;
  const TResultadoPGA r = BufferPGA.Borrar(CuadroPGA.Celda(f, c));
  if (r.celdaVaciada) {
    CuadroPGA.PonerAsigEnCelda(NINGUNO, f, c);
    // After a deletion the cell is shown empty, while a cut moves on to another line of the same
    // two entities.
    OvcTablePGAActiveCellChanged(f, c);
  }
  if (r.modificados) DatosModificados = 1;
}
