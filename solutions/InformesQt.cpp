// The report tabs and the comments tab of the solution frame: the data
// grids on the data module's report tables, their titles, sorting, popup
// menus and the link from a row to the session panel; the two memos of the
// comments. What they decide lives in solutions/Informes and
// solutions/ComentariosSoluc.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/CacheBusqueda.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Soluc2.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/ComentariosSoluc.h"
#include "solutions/InfoSesion.h"
#include "solutions/Informes.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"

namespace {

// For captions written as UTF-8 literals in this source; texts that come from the model are
// Windows-1252 and go through W instead, or their accented letters would come out wrong.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString W(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }
// The way back from W. It can lose text, because Windows-1252 has no place for many characters
// that a user can type or paste into a Qt field.
std::string DeQ(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

// A TColor keeps blue in the high byte and red in the low one, the reverse of the usual hex
// notation: 245 * 65536 + 255 * 256 + 255 = 16121855.
constexpr plat::TColor ColorInforme = 16121855;   // RGB(255, 255, 245)
constexpr plat::TColor ColorAlterno = 12972798;   // RGB(254, 242, 197)

// Every open solution frame hands its comments to the model before the
// timetable is written or printed.
void VolcarComentarios() {
  // The cast skips solution frames of other classes. Frames whose comments tab was never shown are
  // harmless here, since TabComentExit returns at once while nothing has been loaded.
  for (TMarcoSolucBase* m : ListaMarcoSoluc)
    if (auto* f = dynamic_cast<TMarcoSoluc*>(m)) f->TabComentExit();
}

// A memo that keeps at most `n` characters.
void Limitar(QPlainTextEdit* memo, int n) {
  // The excess is cut after the edit, from the end of the text. With n = 5, typing "X" after the
  // "a" of "abcde" gives "aXbcd" with the cursor still behind the "X". Pasted text takes the same
  // path, which a key filter would miss.
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, n] {
    const QString t = memo->toPlainText();
    if (t.size() <= n) return;
    QTextCursor c = memo->textCursor();
    // Read before setPlainText, which sends the cursor back to the start. It is clamped to n
    // because the old position may lie in the part that is cut, and setPosition needs one inside
    // the new text.
    const int pos = std::min<int>(c.position(), n);
    // Without the block, setPlainText would emit textChanged and enter this handler again from
    // inside itself.
    memo->blockSignals(true);
    memo->setPlainText(t.left(n));
    memo->blockSignals(false);
    c = memo->textCursor();
    c.setPosition(pos);
    memo->setTextCursor(c);
  });
}

}  // namespace

// Builds the report tabs in an order that matters: pages are looked up first, then menus are made,
// then the grids that need both, then the row handlers and tables, which reach the grids through
// RejillaInforme. The outer pages, PageControlOtros and its named pages must exist before the
// call.
void TMarcoSoluc::CrearInformes() {
  // Each frame sets the same function, and that function walks the whole frame list, so it does
  // not matter which frame was created last.
  VolcarEdicionesPendientes = VolcarComentarios;
  auto nuevaRejilla = [this](const char* nombre, QWidget* pagina, QMenu* menu) {
    auto* g = new plat::TDBGrid(pagina);
    g->setObjectName(QString::fromLatin1(nombre));
    g->SetSoloLectura(true);
    g->SetPermitirInsertar(false);
    g->SetPermitirBorrar(false);
    g->SetLineasTitulo(2);
    // A narrow column still shows its whole title ("Sesiones" over 6 characters).
    g->SetTitulosEnteros(true);
    g->SetAlineacionTitulos(Qt::AlignCenter);
    g->SetColores(ColorInforme, ColorAlterno);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setWordWrap(true);
    if (menu) g->SetPopupMenu(menu);
    // A page that already has a layout keeps it and the grid is added below its contents; a bare
    // page gets one without margins, so the grid fills it.
    if (!pagina->layout()) {
      auto* l = new QVBoxLayout(pagina);
      l->setContentsMargins(0, 0, 0, 0);
    }
    pagina->layout()->addWidget(g);
    // The handler gets the field alone and takes the report from InformeActual, so that name must
    // match the visible grid; MostrarInforme sets it before filling.
    g->OnTitleButtonClick = [this](plat::TDBGrid&, const std::string& campo) {
      DBGridSinColocarTitleButtonClick(campo);
    };
    // Runs while titles are painted, so a new sort order shows after a plain repaint. 255 is pure
    // red in a TColor and 0 is black; when InformeActual is no report, the grid's own attributes
    // stay.
    g->OnCalcTitleAttributes = [this](plat::TDBGrid&, const std::string& campo,
                                      plat::TAtributosTitulo& a) {
      if (!EsInforme(InformeActual)) return;
      a.colorFuente = TituloOrdenado(InformeActual, campo) ? 255 : 0;
    };
    g->OnCalcCellColors = [](plat::TDBGrid&, const plat::TCeldaDB&, plat::TColoresCelda& c) {
      c.fuente = 0;
    };
    return g;
  };
  auto buscar = [this](const char* nombre) {
    // Gives null when no child has that object name, and nuevaRejilla dereferences its page, so
    // renaming a page in the form must be matched here.
    return PageControlOtros->findChild<QWidget*>(QString::fromLatin1(nombre));
  };
  TabFijas = buscar("TabFijas");
  TabMarcadas = buscar("TabMarcadas");
  TabLibres = buscar("TabLibres");
  TabNoProhib = buscar("TabNoProhib");
  TabNoPrefer = buscar("TabNoPrefer");
  TabNoAlter = buscar("TabNoAlter");
  TabInfHorProf = buscar("TabInfHorProf");
  TabProfDisp = buscar("TabProfDisp");
  TabAulasDisp = buscar("TabAulasDisp");

  auto menu = [this](const char* nombre) {
    auto* m = new QMenu(this);
    m->setObjectName(QString::fromLatin1(nombre));
    // The enabled state is worked out each time the menu opens, because it depends on the current
    // row, the tab and the editing permission.
    connect(m, &QMenu::aboutToShow, this, [this, m] { PopupMenuInformesPopup(m); });
    return m;
  };
  auto item = [this](QMenu* m, const char* nombre, const char* caption, const char* atajo,
                     std::function<void(QAction*)> f) {
    QAction* a = m->addAction(U(caption));
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcut(QKeySequence(QString::fromLatin1(atajo)));
    // Both menus use the same keys. Confining each shortcut to the widgets that carry its action
    // keeps the two Ctrl+C apart; in a window-wide context Qt would find them ambiguous and
    // trigger neither.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [a, f] { f(a); });
    return a;
  };
  auto asistente = [](QAction* a) {
    if (VentanaAnfitriona()) VentanaAnfitriona()->MAsistenteGenerarClick(a);
  };
  PopupMenuSinColocar = menu("PopupMenuSinColocar");
  MCopiar1 = item(PopupMenuSinColocar, "MCopiar1", "&Copiar", "Ctrl+C",
                  [this](QAction* a) { MCopiar1Click(a); });
  MEditar2 = item(PopupMenuSinColocar, "MEditar2", "&Editar", "Ctrl+E",
                  [this](QAction* a) { MEditar2Click(a); });
  MPonerGenerar = item(PopupMenuSinColocar, "MPonerGenerar", "&Poner (Generar)", "Ctrl+G",
                       [this](QAction* a) { MPonerGenerarClick(a); });
  MAsistentePonerGenerar =
      item(PopupMenuSinColocar, "MAsistentePonerGenerar", "&Asistente (Generar)", "Ctrl+A", asistente);
  PopupMenuOtrosInformes = menu("PopupMenuOtrosInformes");
  MCopiar2 = item(PopupMenuOtrosInformes, "MCopiar2", "&Copiar", "Ctrl+C",
                  [this](QAction* a) { MCopiar1Click(a); });
  MEditar1 = item(PopupMenuOtrosInformes, "MEditar1", "&Editar", "Ctrl+E",
                  [this](QAction* a) { MEditar2Click(a); });
  MMoverGenerar1 = item(PopupMenuOtrosInformes, "MMoverGenerar1", "&Mover (Generar)", "Ctrl+G",
                        [this](QAction* a) { MMoverGenerarClick(a); });
  MAsistenteMoverGenerar = item(PopupMenuOtrosInformes, "MAsistenteMoverGenerar",
                                "&Asistente (Generar)", "Ctrl+A", asistente);

  DBGridSinColocar = nuevaRejilla("DBGridSinColocar", TabSinColocar, PopupMenuSinColocar);
  DBGridColocadas = nuevaRejilla("DBGridColocadas", TabColocadas, PopupMenuOtrosInformes);
  DBGridFijas = nuevaRejilla("DBGridFijas", TabFijas, PopupMenuOtrosInformes);
  DBGridMarcadas = nuevaRejilla("DBGridMarcadas", TabMarcadas, PopupMenuOtrosInformes);
  DBGridReasig = nuevaRejilla("DBGridReasig", TabLibres, PopupMenuOtrosInformes);
  DBGridNoProhib = nuevaRejilla("DBGridNoProhib", TabNoProhib, PopupMenuOtrosInformes);
  DBGridNoPref = nuevaRejilla("DBGridNoPref", TabNoPrefer, PopupMenuOtrosInformes);
  DBGridNoAlter = nuevaRejilla("DBGridNoAlter", TabNoAlter, PopupMenuOtrosInformes);
  DBGridInfoProf = nuevaRejilla("DBGridInfoProf", TabInfHorProf, nullptr);
  // The rows of the two availability grids are not sessions, so SesionFilaActual answers -1 there
  // and the shared menu opens with copy, edit and move disabled.
  DBGridProfDisp = nuevaRejilla("DBGridProfDisp", TabProfDisp, PopupMenuOtrosInformes);
  DBGridAulasDisp = nuevaRejilla("DBGridAulasDisp", TabAulasDisp, PopupMenuOtrosInformes);
  for (const char* n : NombresInformesSesiones) {
    plat::TDBGrid* g = RejillaInforme(n);
    // The main window's Editar and "Sesión actual" follow the row.
    g->OnCellChanged = [this](plat::TDBGrid&) {
      // Filling a table moves its current row; without this test the session panel would be
      // refreshed for rows that are still being written.
      if (LlenandoInforme != 0) return;
      SesionDeInforme();
      if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
    };
    // Entering a grid changes no row, so OnCellChanged alone would leave the panel on whatever
    // session was shown before.
    g->OnEnter = [this](plat::TDBGrid&) {
      SesionDeInforme();
      if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
    };
    g->OnDblClick = [this](plat::TDBGrid&) { MEditar2Click(nullptr); };
  }
  // The session grids take the display font.
  if (DataMod)
    for (const char* n : {"sincolocar", "colocadas", "fijas", "marcadas", "libres", "noprohib",
                          "nopref", "noalter", "infoprof", "profdisp", "aulasdisp"})
      RejillaInforme(n)->SetTabla(TablaInforme(*DataMod, n));
  // The inner pages can change while another outer tab is in front; the first test keeps that from
  // filling a report nobody sees. Buttons are refreshed just for the active frame, as they belong
  // to the tab in front.
  connect(PageControlOtros, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->currentWidget() != TabOtros) return;
    const std::string n = InformePestana();
    if (!n.empty()) MostrarInforme(n);
    // The print item follows the inner page too: each report prints its own list.
    if (MarcoSoluc == this) BotonesPestana();
  });
}

void TMarcoSoluc::CrearComentarios() {
  // TabComent must already have a layout: the scroll area is added to it without a null test.
  auto* raiz = TabComent->layout();
  auto* scroll = new QScrollArea(TabComent);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setWidgetResizable(true);
  raiz->addWidget(scroll);
  auto* fondo = new QWidget;
  fondo->setAutoFillBackground(true);
  QPalette pal = fondo->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 245));
  // Base is the background of text fields. The memos and the edit are children of fondo and
  // inherit its palette, so they take the same cream colour as the page.
  pal.setColor(QPalette::Base, QColor(255, 255, 245));
  fondo->setPalette(pal);
  // Hands fondo over to the scroll area, which owns it from here on; it was created without a
  // parent.
  scroll->setWidget(fondo);
  auto* l = new QVBoxLayout(fondo);
  auto etiqueta = [&](const char* nombre, const char* texto) {
    auto* e = new QLabel(U(texto), fondo);
    e->setObjectName(QString::fromLatin1(nombre));
    QPalette p = e->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    e->setPalette(p);
    return e;
  };
  LComentSoluc = etiqueta("LComentSoluc", "Comentarios privados a toda la solución");
  l->addWidget(LComentSoluc);
  MemoComent = new QPlainTextEdit(fondo);
  MemoComent->setObjectName(QStringLiteral("MemoComent"));
  // Tab writes a tab character into the text, so the keyboard focus does not leave the memo with
  // it.
  MemoComent->setTabChangesFocus(false);
  MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
  Limitar(MemoComent, LargoComentarioSolucion);
  // Stretch 2 against 1 for the individual memo: of 300 spare pixels of height, about 200 go here
  // and 100 there.
  l->addWidget(MemoComent, 2);
  LComentHor = etiqueta("LComentHor",
                        "Comentarios individuales a un horario (pueden aparecer al imprimir)");
  l->addWidget(LComentHor);
  MemoComentIndiv = new QPlainTextEdit(fondo);
  MemoComentIndiv->setObjectName(QStringLiteral("MemoComentIndiv"));
  Limitar(MemoComentIndiv, LargoComentarioIndividual);
  l->addWidget(MemoComentIndiv, 1);
  auto* fila = new QHBoxLayout;
  LAplicar = etiqueta("LAplicar", "Aplicar a:");
  QFont negrita = LAplicar->font();
  negrita.setBold(true);
  LAplicar->setFont(negrita);
  LAplicar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EdAplicar = new QLineEdit(fondo);
  EdAplicar->setObjectName(QStringLiteral("EdAplicar"));
  EdAplicar->setMaxLength(10);
  fila->addWidget(LAplicar);
  fila->addWidget(EdAplicar);
  fila->addStretch(1);
  l->addLayout(fila);
}

// Works from the visible pages and not from InformeActual, which keeps the last report shown. The
// outer tab is asked first, because the inner control still has a current page while TabOtros is
// hidden. Pages without a report give an empty name.
std::string TMarcoSoluc::InformePestana() const {
  QWidget* w = PageControl->currentWidget();
  if (w == TabSinColocar) return "sincolocar";
  if (w == TabColocadas) return "colocadas";
  if (w != TabOtros) return {};
  QWidget* o = PageControlOtros->currentWidget();
  const std::pair<QWidget*, const char*> pares[] = {
      {TabFijas, "fijas"},         {TabMarcadas, "marcadas"},   {TabLibres, "libres"},
      {TabNoProhib, "noprohib"},   {TabNoPrefer, "nopref"},     {TabNoAlter, "noalter"},
      {TabInfHorProf, "infoprof"}, {TabProfDisp, "profdisp"},   {TabAulasDisp, "aulasdisp"}};
  for (const auto& [t, n] : pares)
    if (o == t) return n;
  return {};
}

// The inverse link, from report name to grid. Note that "libres" is shown by DBGridReasig. An
// unknown name gives null, so callers that pass a name from elsewhere must test the result.
plat::TDBGrid* TMarcoSoluc::RejillaInforme(const std::string& informe) const {
  const std::pair<const char*, plat::TDBGrid*> pares[] = {
      {"sincolocar", DBGridSinColocar}, {"colocadas", DBGridColocadas}, {"fijas", DBGridFijas},
      {"marcadas", DBGridMarcadas},     {"libres", DBGridReasig},       {"noprohib", DBGridNoProhib},
      {"nopref", DBGridNoPref},         {"noalter", DBGridNoAlter},     {"infoprof", DBGridInfoProf},
      {"profdisp", DBGridProfDisp},     {"aulasdisp", DBGridAulasDisp}};
  for (const auto& [n, g] : pares)
    if (informe == n) return g;
  return nullptr;
}

// Fills the report and then points the session panel at its current row. Calling it again for the
// same report rebuilds the table. "noprohib" is a session list, yet it also starts with the panels
// hidden.
void TMarcoSoluc::MostrarInforme(const std::string& informe) {
  if (!DataMod || !EsInforme(informe)) return;
  const bool sesiones = EsInformeSesiones(informe);
  // The availability and teacher figures have no session for the panel.
  if (!sesiones || informe == "noprohib")
    for (QWidget* w : {FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref})
      if (w) w->hide();
  {
    // The wait cursor lasts as long as this block, so it is gone before the session panel is
    // brought up.
    plat::CursorEspera reloj;
    InformeActual = informe;
    // Taken before the fill, so the sum stands for the state the rows are built from.
    cambiosInforme_ = cache::CambiosRejillas() + cache::Vaciados();
    try {
      LlenarInforme(*DataMod, informe);
    } catch (const std::exception& e) {
      // An exception can leave the flag set, and then row changes would be ignored in every
      // session grid. The titles and the panel are skipped after a failure.
      LlenandoInforme = 0;
      Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_ICONERROR);
      return;
    }
    TitulosInformes();
  }
  if (sesiones) SesionDeInforme();
}

void TMarcoSoluc::TitulosInformes() {
  // Does nothing until CrearInformes has made the grids; they are created together, so testing the
  // first one covers the RejillaInforme results used below.
  if (!DataMod || !DBGridSinColocar) return;
  // Must come before the loop: it puts titles and visibility on the fields, and the grids then
  // copy them from there.
  TitulosTablasInformes(*DataMod);
  for (const char* n : {"sincolocar", "colocadas", "fijas", "marcadas", "libres", "noprohib",
                        "nopref", "noalter", "infoprof", "profdisp", "aulasdisp"}) {
    plat::TDBGrid* g = RejillaInforme(n);
    // The columns are read again from the fields' titles and visibility.
    if (g->Tabla() && g->Tabla()->Active()) g->SetColumnas({});
    g->AplicarColumnas();
  }
  // The session panel's own list of unplaced lessons is titled with them.
  if (TFormInfoSesion* p = PanelInfoSesion()) p->TraduceTitulos();
}

// Answers -1 whenever there is no usable row. Session 0 is valid, so callers must test for >= 0
// and not for a nonzero value.
int32_t TMarcoSoluc::SesionFilaActual() const {
  const std::string n = InformePestana();
  if (!DataMod || !EsInformeSesiones(n)) return -1;
  plat::dbase::TTable* t = TablaInforme(*DataMod, n);
  if (!t || !t->Active() || t->IsEmpty() || (t->Eof() && t->Bof())) return -1;
  const long s = t->FieldByName("POSICION").AsInteger();
  // The row holds the number written when the list was filled, so it is checked against the model
  // as it is now: with UltimaSesion = 41, a row with 41 is accepted and one with 42 gives -1.
  // MaxSesiones also bounds the index.
  return s >= 0 && s <= UltimaSesion && s < MaxSesiones ? static_cast<int32_t>(s) : -1;
}

bool TMarcoSoluc::PuedeEditar() const {
  if (Vista.PestanaHorario) return HayCeldaElegida();
  // Both hooks are tested before use, so without them editing is simply not offered. The hook
  // takes a non-const frame, hence the cast.
  return EditarSesion != nullptr && SesionFilaInforme && SesionFilaInforme(const_cast<TMarcoSoluc&>(*this)) >= 0;
}

bool TMarcoSoluc::PuedePonerActual() const {
  return PageControl->currentWidget() == TabSinColocar && EdicionPermitida() && SesionFilaInforme &&
         SesionFilaInforme(const_cast<TMarcoSoluc&>(*this)) >= 0;
}

void TMarcoSoluc::SesionDeInforme() {
  // Cleared before the row is looked up, so the hours of the previous session do not stay on the
  // panel when the list is empty.
  if (TFormInfoSesion* p = PanelInfoSesion()) p->labHoras->clear();
  const int32_t s = SesionFilaActual();
  if (s < 0) return;
  MostrarInfoSesion(s, -1);
}

void TMarcoSoluc::DBGridSinColocarTitleButtonClick(const std::string& campo) {
  // A false answer means the order did not change, so nothing needs repainting.
  if (!DataMod || !OrdenarInforme(*DataMod, InformeActual, campo)) return;
  // One sorted column for every report: every title is drawn again.
  for (TMarcoSolucBase* m : ListaMarcoSoluc)
    if (auto* f = dynamic_cast<TMarcoSoluc*>(m))
      for (const char* n : {"sincolocar", "colocadas", "fijas", "marcadas", "libres", "noprohib",
                            "nopref", "noalter", "infoprof", "profdisp", "aulasdisp"})
        if (plat::TDBGrid* g = f->RejillaInforme(n)) g->horizontalHeader()->viewport()->update();
  // Covers this frame even if it is not in ListaMarcoSoluc; when it is, Qt merges the repeated
  // update requests into one repaint.
  if (plat::TDBGrid* g = RejillaInforme(InformeActual)) g->horizontalHeader()->viewport()->update();
}

void TMarcoSoluc::PopupMenuInformesPopup(QMenu* menu) {
  for (QAction* a : menu->actions()) a->setEnabled(true);
  // Read once for both menus: the lines below set the actions of the two, whichever is opening, so
  // neither keeps a state from an earlier row.
  const bool fila = SesionFilaActual() >= 0;
  const bool edicion = EdicionPermitida();
  MAsistentePonerGenerar->setEnabled(Servicios.Instalados().count("AsistenteGenerar") > 0);
  MAsistenteMoverGenerar->setEnabled(MAsistentePonerGenerar->isEnabled());
  // A row command needs the row's session; editing also a solution.
  for (QAction* a : {MCopiar1, MCopiar2}) a->setEnabled(fila);
  for (QAction* a : {MEditar2, MEditar1}) a->setEnabled(fila && edicion && EditarSesion != nullptr);
  // The same conditions as PuedePonerActual, since only a lesson from the unplaced list can be put
  // into the timetable here.
  MPonerGenerar->setEnabled(fila && edicion && PageControl->currentWidget() == TabSinColocar);
  MMoverGenerar1->setEnabled(fila && edicion);
}

void TMarcoSoluc::TabComentShow() {
  for (QWidget* w : {FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref})
    if (w) w->hide();
  const TComentariosPestana c = CargarComentarios(Vista.Entidades, Vista.EntidadActual);
  MemoComent->setPlainText(W(c.Solucion));
  MemoComentIndiv->setPlainText(W(c.Individual));
  EdAplicar->setText(W(c.Aplicar));
  // The snapshot is read back from the fields and not taken from c, because the fields may alter a
  // text. A stored value of 12 characters shows as 10 in EdAplicar; compared with c, it would
  // count as an edit the user never made.
  comentariosMostrados_ = ComentariosEnPestana();
  comentariosCargados_ = true;
}

TComentariosPestana TMarcoSoluc::ComentariosEnPestana() const {
  TComentariosPestana c;
  // Characters outside the 8-bit set become "?".
  c.Solucion = DeQ(MemoComent->toPlainText());
  c.Individual = DeQ(MemoComentIndiv->toPlainText());
  c.Aplicar = DeQ(EdAplicar->text());
  return c;
}

// Writes back what the user changed since TabComentShow. It can run several times for one visit,
// on leaving the tab and through VolcarComentarios. After a write the loaded flag survives only
// while the tab is still in front, so later typing there is picked up by the next call.
void TMarcoSoluc::TabComentExit() {
  if (!comentariosCargados_ || !MemoComent) return;
  const TComentariosPestana c = ComentariosEnPestana();
  const int partes = PartesCambiadas(comentariosMostrados_, c);
  // Moved forward before the write, so a second call finds no difference and does not repeat the
  // message about comments that found no room.
  comentariosMostrados_ = c;
  if (!partes) return;
  // Kept in the timetable file: leaving asks about them.
  DatosModificados = 1;
  std::vector<std::string> sinGuardar;
  GuardarComentarios(Vista.Entidades, c, &sinGuardar, partes);
  if (!sinGuardar.empty()) {
    std::string lista;
    // Joins the names for the single %s of the message: "A1" and "B2" become "A1, B2".
    for (const std::string& a : sinGuardar) lista += (lista.empty() ? "" : ", ") + a;
    Mensaje(plat::Formatear(Traducir("SComentarioSinSitio",
                                     "No hay sitio para guardar el comentario de %s."),
                            {lista}),
            TitulosMensaje[0], plat::MB_ICONERROR);
  }
  // The memos hold the model's texts again: writing twice changes nothing.
  comentariosCargados_ = PageControl->currentWidget() == TabComent;
}
