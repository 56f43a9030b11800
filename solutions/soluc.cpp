#include "solutions/soluc.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <optional>

#include "dataentry/Datos.h"
#include "hosting/AlDia.h"
#include "generator/qt/generar.h"
#include "model/CacheBusqueda.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "model/Soluc2.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Foco.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"
#include "hosting/BarraEstado.h"
#include "hosting/Marcos.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"
#include "printing/qt/ConfCelda.h"
#include "solutions/EditarSesion.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/Informes.h"
#include "solutions/Pintar.h"
#include "solutions/PonerEditada.h"

std::function<void(const char*)> TMarcoSoluc::GenerarModo = [](const char* modo) {
  const TTextosSesionEditada descrita = TextosSesionEditada;
  Generar(modo);
  if (SeguirLeccionMarcada) SeguirLeccionMarcada(descrita);
};
std::function<bool(std::vector<int32_t>&)> TMarcoSoluc::DatosAlHorario =
    [](std::vector<int32_t>& nuevaDe) { return LlevarDatosAlHorario(&nuevaDe); };
std::function<void(TMarcoSoluc&, int32_t, int32_t, int, int)> TMarcoSoluc::EditarSesion =
    EditarSesionModal;
std::function<int32_t(TMarcoSoluc&)> TMarcoSoluc::SesionFilaInforme = [](TMarcoSoluc& m) {
  return m.SesionFilaActual();
};

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The figures in the main window's status bar, on one line; the whole text
// in its tip.
void MostrarCifras(const std::string& cifras) {
  if (!VentanaAnfitriona() || !VentanaAnfitriona()->PanelCifras) return;
  const QString t = plat::QDeUtf8(plat::Win1252AUtf8(cifras)).trimmed();
  QString linea = t;
  linea.replace(QLatin1Char('\n'), QStringLiteral("   "));
  VentanaAnfitriona()->PanelCifras->setText(linea);
  VentanaAnfitriona()->PanelCifras->setToolTip(t);
}

// Whether the status bar shows these figures (a frame's, not another's).
bool MuestraCifras(const std::string& cifras) {
  return !cifras.empty() && VentanaAnfitriona() && VentanaAnfitriona()->PanelCifras &&
         VentanaAnfitriona()->PanelCifras->toolTip() == plat::QDeUtf8(plat::Win1252AUtf8(cifras)).trimmed();
}

TEntidad* ArrayDe(int tipo) {
  switch (tipo) {
    case 1: return Profes;
    case 2: return Grupos;
    default: return Aulas;
  }
}

int NumDe(int tipo) { return tipo == 1 ? NumProfes : tipo == 2 ? NumGrupos : NumAulas; }

// The user works in the data frame: the keyboard is there.
bool EnLosDatos() {
  QWidget* foco = QApplication::focusWidget();
  return MarcoDatos && foco && MarcoDatos->isAncestorOf(foco);
}

// Whether the user is on entity `e` of kind `clase` (1 teacher, 2 group, 3
// classroom): a deleted one never; while he works in the data frame, only on
// its row in the teachers, groups or classrooms tab, or on one of its subject
// lines (the timetable shown below is not where he is); anywhere else always.
bool UsuarioEn(int clase, const TEntidad* arr, int32_t e) {
  if (clase < 1 || clase > 3 || !arr || e < 0 || e >= NumDe(clase) || arr[e].Id == NINGUNO) return false;
  if (!EnLosDatos()) return true;
  if (!DataMod) return false;
  const std::string pestana = MarcoDatos->PestanaActiva();
  const bool lineas = pestana == "TabAsig";
  if (!lineas && pestana != (clase == 1 ? "TabProfes" : clase == 2 ? "TabGrupos" : "TabAulas")) return false;
  plat::dbase::TTable& t = lineas       ? DataMod->TablaAsig
                           : clase == 1 ? DataMod->TablaProf
                           : clase == 2 ? DataMod->TablaGrup
                                        : DataMod->TablaAula;
  if (!t.Active() || t.IsEmpty() || t.State() == plat::dbase::TDataSetState::dsInsert) return false;
  const std::string_view abrev = plat::TextoCampo(arr[e].Abrev);
  const auto es = [&t, abrev](const char* campo) {
    plat::dbase::TField* f = t.FindField(campo);
    if (!f) return false;
    std::string v = f->AsString();
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return !v.empty() && v == abrev;
  };
  if (!lineas) return es("ABREV");
  if (clase == 1) return es("PROF");
  if (clase == 2) return es("GRUP");
  return es("AULA0") || es("AULA1") || es("AULA2") || es("AULA3") || es("AULA4");
}

void ActualizarCifras() {
  auto* m = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  TMarcoSoluc* a = m ? m->MarcoActivo() : nullptr;
  if (!a) return;
  const int tipo = a->Vista.TipoHorario, clase = tipo > 3 ? tipo - 3 : tipo;
  if (tipo == 0 || a->Vista.Entidades != ArrayDe(clase) || NumEntidades(a->Vista.Entidades) <= 0)
    return;
  const bool en = UsuarioEn(clase, a->Vista.Entidades, a->Vista.EntidadActual);
  // A report tab shows the figures of the timetable shown last, if any.
  if (!a->Vista.PestanaHorario && a->Cifras.empty()) return;
  a->Cifras = TextoCifras(tipo, a->Vista.Entidades, a->Vista.EntidadActual);
  MostrarCifras(en ? a->Cifras : std::string());
}

// After the generation window, given the description the red status panel
// showed before it: the stored lesson is described again where it stands;
// when a run rebuilt the lessons (the stored one is gone) or moved it, the
// field follows the outlined lesson of the timetable on show, and names none
// for an empty cell. A field that described nothing stays empty.
void GuardarLeccionMarcada(const TTextosSesionEditada& antes) {
  if (antes.Asig[0] == 0) return;
  const auto igual = [&antes] {
    const TTextosSesionEditada& d = TextosSesionEditada;
    const auto mismo = [](const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n) == 0; };
    return mismo(d.Asig, antes.Asig, sizeof d.Asig) && mismo(d.Prof, antes.Prof, sizeof d.Prof) &&
           mismo(d.Grupo, antes.Grupo, sizeof d.Grupo) && mismo(d.Aula, antes.Aula, sizeof d.Aula) &&
           mismo(d.Duracion, antes.Duracion, sizeof d.Duracion) && d.Tipo[0] == antes.Tipo[0] &&
           d.Inicio == antes.Inicio;
  };
  if (SesionEditada >= 0) {
    ElegirSesionEditada(SesionEditada);
    if (igual()) return;
  }
  auto* m = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  TMarcoSoluc* a = m ? m->MarcoActivo() : nullptr;
  int32_t d, p, e;
  if (a && a->Vista.PestanaHorario && a->Vista.TipoHorario <= 3 && CeldaActual(a->Vista, d, p, e)) {
    const int32_t s = SesionEnCeldaActual(a->Vista, d, p, e);
    SesionEditada = s;
    ElegirSesionEditada(s);
  } else if (SesionEditada < 0) {
    ElegirSesionEditada(-1);
  }
}

const char* TablaDe(int tipo) {
  return tipo == 1 ? "prof.dbf" : tipo == 2 ? "grup.DBF" : "aula.DBF";
}

plat::RejillaDibujo* NuevaRejilla(const char* nombre) {
  auto* g = new plat::RejillaDibujo;
  g->setObjectName(QString::fromLatin1(nombre));
  g->SetColor(ColorFondoRejilla);
  g->SetFixedColor(ColorFondoRejilla);
  g->SetDefaultRowHeight(24);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

// The page control's tabs, each a rounded rectangle of its own colour.
class TBarraPestanas : public QTabBar {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count(); ++i) {
      const QRect r = tabRect(i).translated(0, 3);
      const QColor c = ColorPestanaSoluc(i);
      p.setPen(c);
      p.setBrush(c);
      p.drawRoundedRect(r, 2, 2);
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, tabText(i));
    }
  }
};

class TPageControl : public QTabWidget {
 public:
  explicit TPageControl(QWidget* padre) : QTabWidget(padre) { setTabBar(new TBarraPestanas); }
};

// An item or button of the main window, or one of its submenus.
void HabilitarItem(TVentanaAnfitriona& m, const char* nombre, bool v) {
  if (m.Item(nombre) || m.Boton(nombre)) {
    m.PonerEstadoItem(nombre, v);
    return;
  }
  if (auto* sub = m.MenuDatos->findChild<QMenu*>(QString::fromLatin1(nombre)))
    sub->menuAction()->setEnabled(v);
}

}  // namespace

TMarcoSoluc::TMarcoSoluc(QWidget* propietario) : TMarcoSolucBase(propietario) {
  // A docked frame is no window of its own: it is activated when the focus
  // comes into it from outside, as a floating one is when its window is.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (isWindow() || !ahora || !isAncestorOf(ahora)) return;
    if (antes && (antes == this || isAncestorOf(antes))) return;
    // The activation itself moves the focus (and the checks it may start
    // move it again): it does not activate the frame a second time.
    if (activando_) return;
    if (!plat::FocoDelUsuario(antes, ahora)) return;
    FormActivate();
  });
  // Leaving a docked frame for another part of the main window is its
  // deactivation.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (isWindow() || !antes || (antes != this && !isAncestorOf(antes))) return;
    if (!ahora || ahora == this || isAncestorOf(ahora)) return;
    // A dialog of the frame's own (the search list, the editor) is no
    // leaving.
    if (ahora->window() != window()) return;
    if (activando_) return;
    FormDeactivate();
  });
  ActualizarCifrasEstado = ActualizarCifras;
  SeguirLeccionMarcada = GuardarLeccionMarcada;
  // The status bar's figures follow the user into the data frame and back.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    const auto enDatos = [](QWidget* w) { return w && MarcoDatos && MarcoDatos->isAncestorOf(w); };
    if (ahora && MarcoSoluc == this && (!antes || enDatos(antes) != enDatos(ahora))) ActualizarCifras();
  });
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  raiz->addWidget(Panel1);
  auto* l1 = new QVBoxLayout(Panel1);
  l1->setContentsMargins(0, 0, 0, 0);
  PageControl = new TPageControl(Panel1);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  l1->addWidget(PageControl);

  DrawGridProf = NuevaRejilla("DrawGridProf");
  DrawGridGrup = NuevaRejilla("DrawGridGrup");
  DrawGridAula = NuevaRejilla("DrawGridAula");
  DrawGridProfes = NuevaRejilla("DrawGridProfes");
  DrawGridGrupos = NuevaRejilla("DrawGridGrupos");
  DrawGridAulas = NuevaRejilla("DrawGridAulas");

  auto pagina = [&](const char* nombre, const char* caption, QWidget* cabecera, QWidget* rejilla) {
    auto* t = new QWidget;
    t->setObjectName(QString::fromLatin1(nombre));
    auto* l = new QVBoxLayout(t);
    l->setContentsMargins(0, 0, 0, 0);
    if (cabecera) l->addWidget(cabecera);
    if (rejilla) l->addWidget(rejilla, 1);
    PageControl->addTab(t, U(caption));
    return t;
  };
  TabProfe = pagina("TabProfe", "Prof.", Cabecera(1, QColor(200, 255, 200)), DrawGridProf);
  TabGrupo = pagina("TabGrupo", "Grupo", Cabecera(2, QColor(200, 255, 255)), DrawGridGrup);
  TabAula = pagina("TabAula", "Aula", Cabecera(3, QColor(230, 200, 255)), DrawGridAula);
  TabProfes = pagina("TabProfes", "Profes.", nullptr, DrawGridProfes);
  TabGrupos = pagina("TabGrupos", "Grupos", nullptr, DrawGridGrupos);
  TabAulas = pagina("TabAulas", "Aulas", nullptr, DrawGridAulas);
  TabSinColocar = pagina("TabSinColocar", "Sin colocar", nullptr, nullptr);
  TabColocadas = pagina("TabColocadas", "Colocadas", nullptr, nullptr);
  PageControlOtros = new QTabWidget;
  PageControlOtros->setObjectName(QStringLiteral("PageControlOtros"));
  for (auto [n, c] : {std::pair{"TabFijas", "Fijas"}, {"TabMarcadas", "Marcadas"},
                      {"TabLibres", "Reasignadas"}, {"TabNoProhib", "No cumplen prohib."},
                      {"TabNoPrefer", "No cumplen prefer."}, {"TabNoAlter", "No cumplen alter."},
                      {"TabInfHorProf", "Info. prof"}, {"TabProfDisp", "Prof. disp"},
                      {"TabAulasDisp", "Aulas disp."}}) {
    auto* t = new QWidget;
    t->setObjectName(QString::fromLatin1(n));
    PageControlOtros->addTab(t, U(c));
  }
  TabOtros = pagina("TabOtros", "Otros informes", nullptr, PageControlOtros);
  TabComent = pagina("TabComent", "Comentarios", nullptr, nullptr);
  CrearInformes();
  CrearComentarios();
  // The popup menu of the grids.
  PopupMenuSol = new QMenu(this);
  PopupMenuSol->setObjectName(QStringLiteral("PopupMenuSol"));
  auto item = [&](const char* nombre, const char* caption, const char* atajo,
                  std::function<void()> f) {
    QAction* a = PopupMenuSol->addAction(U(caption));
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcut(QKeySequence(QString::fromLatin1(atajo)));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [f] { f(); });
    return a;
  };
  MCopiar = item("MCopiar", "C&opiar", "Ctrl+C", [this] { MCopiarClick(MCopiar); });
  MQuitar = item("MQuitar", "&Cortar (Quitar)", "Ctrl+X", [this] { MQuitarClick(MQuitar); });
  MPoner = item("MPoner", "&Pegar (Poner)", "Ctrl+V", [this] { MPonerClick(MPoner); });
  MEditar = item("MEditar", "&Editar", "Ctrl+E", [this] { MEditarClick(MEditar); });
  MFijar = item("MFijar", "&Fijar", "Ctrl+F", [this] { MFijarClick(MFijar); });
  MFijarTodo = item("MFijarTodo", "Fijar &todo", "Ctrl+T", [this] { MFijartodoClick(MFijarTodo); });
  MFijarHorario =
      item("MFijarHorario", "Fijar &horario", "Ctrl+H", [this] { MFijarhorarioClick(MFijarHorario); });
  MMarcar = item("MMarcar", "&Marcar", "Ctrl+M", [this] { MMarcarClick(MMarcar); });
  MMarcarTodo =
      item("MMarcarTodo", "Marcar t&odo", "Ctrl+O", [this] { MMarcartodoClick(MMarcarTodo); });
  MPermutar = item("MPermutar", "Perm&utar", "Ctrl+U", [this] { MPermutarClick(MPermutar); });
  MIntercambiar =
      item("MIntercambiar", "&Intercambiar", "Ctrl+I", [this] { MIntercambiarClick(MIntercambiar); });
  MConfigurarcelda = item("MConfigurarcelda", "Conf. &celda", "Ctrl+D", [this] { ConfigurarCelda(); });
  MMoverGenerar =
      item("MMoverGenerar", "Mover (&Generar)", "Ctrl+G", [this] { MMoverGenerarClick(MMoverGenerar); });
  MAsistenteMoverGenerar2 = item("MAsistenteMoverGenerar2", "&Asistente (Generar)", "Ctrl+A", [this] {
    if (VentanaAnfitriona()) VentanaAnfitriona()->MAsistenteGenerarClick(MAsistenteMoverGenerar2);
  });
  MEditar->setEnabled(EditarSesion != nullptr);
  connect(PopupMenuSol, &QMenu::aboutToShow, this, [this] { PopupMenuSolPopup(); });

  for (plat::RejillaDibujo* g : {DrawGridProf, DrawGridGrup, DrawGridAula, DrawGridProfes,
                                 DrawGridGrupos, DrawGridAulas}) {
    g->OnDrawCell = [this](plat::RejillaDibujo& s, int c, int r, const plat::TRect& rect,
                           plat::TGridDrawState) { DrawGridDrawCell(s, c, r, rect); };
    g->OnMouseDown = [this](plat::RejillaDibujo&, plat::TMouseButton, plat::TShiftState, int x,
                            int y) { DrawGridMouseDown(x, y); };
    g->OnMouseUp = [this](plat::RejillaDibujo&, plat::TMouseButton, plat::TShiftState, int x,
                          int y) { DrawGridMouseUp(x, y); };
    g->OnMouseMove = [this](plat::RejillaDibujo& s, plat::TShiftState, int x, int y) {
      DrawGridMouseMove(s, x, y);
    };
    g->OnKeyUp = [this](plat::RejillaDibujo&, int&, plat::TShiftState) { DrawGridKeyUp(); };
    g->OnDblClick = [this](plat::RejillaDibujo&) { DrawGridDblClick(); };
    // The whole column is drawn from its top cell: scrolling repaints all.
    g->OnTopLeftChanged = [](plat::RejillaDibujo& s) { s.Invalidate(); };
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenuSol->popup(g->viewport()->mapToGlobal(p)); });
    g->installEventFilter(this);
  }
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  // A click on the tabs, or on a label or the bare header of a timetable's
  // page, takes nothing by itself: the filter gives the frame the focus.
  PageControl->tabBar()->installEventFilter(this);
  for (QWidget* pagina : {TabProfe, TabGrupo, TabAula, TabProfes, TabGrupos, TabAulas}) {
    pagina->installEventFilter(this);
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
      bool enRejilla = false;
      for (QWidget* x = w; x && x != pagina && !enRejilla; x = x->parentWidget())
        enRejilla = dynamic_cast<plat::RejillaDibujo*>(x) != nullptr;
      if (!enRejilla) w->installEventFilter(this);
    }
  }
  connect(PageControlOtros, &QTabWidget::currentChanged, this, [] {
    for (QWidget* w : {FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref})
      if (w) w->hide();
  });

  // Creation.
  for (int tipo = 1; tipo <= 3; ++tipo) LeerFilas(tipo);
  for (int tipo = 1; tipo <= 3; ++tipo) ActualizarNavegador(tipo);
  for (int tipo : {2, 3, 1}) {
    TVistaHorario v;
    v.TipoHorario = tipo;
    v.Entidades = ArrayDe(tipo);
    plat::RejillaDibujo* g = Rejilla(tipo);
    CalcularRejilla(v, *g, *ModeloEnUso(tipo), g->Canvas());
    g->Font = FuenteRejilla(*ModeloEnUso(tipo));
  }
  Vista.TipoHorario = HORARIO_PROF;
  Vista.ModeloActual = ModeloEnUso(HORARIO_PROF);
  Vista.RejillaActual = DrawGridProf;
  Vista.Entidades = Profes;
  for (int& x : ListaPermutar) x = -1;
  SesionAColocar = SesionActual = SesionEditada = -1;
  ElegirSesionEditada(-1);
  PosRaton = 0;
  MarcoCeldaActual = 0;
  const bool dos = UsarMarcos != 0;
  for (QWidget* w : {static_cast<QWidget*>(LVerMarcosProfe), static_cast<QWidget*>(CBVerMarco0Prof),
                     static_cast<QWidget*>(CBVerMarco1Prof), static_cast<QWidget*>(LVerMarcosAula),
                     static_cast<QWidget*>(CBVerMarco0Aula), static_cast<QWidget*>(CBVerMarco1Aula)})
    w->setVisible(dos);
  fondo_.fill(Qt::transparent);
  if (DataMod) DataMod->TablaTextosCelda.Open();
  resize(800, 500);
}

TMarcoSoluc::~TMarcoSoluc() {
  // The focus leaves the children while QWidget destroys them: this frame
  // is no TMarcoSoluc by then and must not hear it.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // The comments being typed reach the model before the frame goes.
  TabComentExit();
  if (DataMod && DataMod->TablaTextosCelda.Active()) DataMod->TablaTextosCelda.Close();
  if (MuestraCifras(Cifras)) MostrarCifras({});
  if (MarcoSoluc == this) MarcoSoluc = nullptr;
}

QWidget* TMarcoSoluc::Cabecera(int tipo, QColor color) {
  auto* p = new QWidget;
  p->setObjectName(tipo == 1 ? QStringLiteral("Panel4")
                             : tipo == 2 ? QStringLiteral("Panel5") : QStringLiteral("Panel2"));
  (tipo == 1 ? Panel4 : tipo == 2 ? Panel5 : Panel2) = p;
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, color);
  p->setPalette(pal);
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(4, 2, 4, 2);
  const char* nombres[3][9] = {
      {"Primer profesor", "Retroceder 10 profesores", "Profesor anterior", "Profesor siguiente",
       "Avanzar 10 profesores", "Último profesor", "Marcar profesor", "Ir a profesor marcado",
       "Buscar profesor"},
      {"Primer grupo", "Retroceder 10 grupos", "Grupo anterior", "Grupos siguiente",
       "Avanzar 10 grupos", "Último grupo", "Marcar grupo", "Ir a grupo marcado", "Buscar grupo"},
      {"Primer aula", "Retroceder 10 aulas", "Aula anterior", "Aula siguiente", "Avanzar 10 aulas",
       "Úlatima aula", "Marcar aula", "Ir a aula marcada", "Buscar aula"}};
  static const char* simbolos[] = {"|<", "<<", "<", ">", ">>", ">|", "M", "->M", "?"};
  const int k = tipo - 1;
  for (int b = 0; b < 9; ++b) {
    auto* t = new QToolButton(p);
    navegador_[k][b] = t;
    t->setText(QString::fromLatin1(simbolos[b]));
    t->setToolTip(U(nombres[k][b]));
    l->addWidget(t);
    connect(t, &QToolButton::clicked, this, [this, tipo, b] {
      const int k = tipo - 1;
      const int n = static_cast<int>(Filas[k].size());
      int f = FilaActual[k];
      switch (b) {
        case 0: f = 0; break;
        case 1: f -= 10; break;
        case 2: --f; break;
        case 3: ++f; break;
        case 4: f += 10; break;
        case 5: f = n - 1; break;
        case 6:
          marcador_[k] = f;
          ActualizarNavegador(tipo);
          return;
        case 7: if (marcador_[k] >= 0) f = marcador_[k]; break;
        case 8: BuscarEntidad(tipo); return;
      }
      IrAFila(tipo, std::clamp(f, 0, std::max(n - 1, 0)));
    });
  }
  // A group shows its name's parts in a panel of their own.
  QWidget* textos = p;
  QHBoxLayout* lt = l;
  if (tipo == 2) {
    Panel7 = new QWidget(p);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    lt = new QHBoxLayout(Panel7);
    lt->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Panel7);
    textos = Panel7;
  }
  auto* abrev = new QLabel(textos);
  std::vector<QLabel*> etiquetas{abrev};
  if (tipo == 2)
    for (QLabel** x : {&DBTTurno, &DBTNivel, &DBTCurso}) {
      *x = new QLabel(textos);
      etiquetas.push_back(*x);
    }
  auto* nombre = new QLabel(textos);
  etiquetas.push_back(nombre);
  QFont negrita = abrev->font();
  negrita.setBold(true);
  // Blue through the palette, not a sheet of the label's own: a window
  // style's sheet then recolours it together with the panel behind it.
  QPalette azul = abrev->palette();
  azul.setColor(QPalette::WindowText, Qt::blue);
  for (QLabel* x : etiquetas) {
    x->setFont(negrita);
    x->setPalette(azul);
    lt->addWidget(x);
  }
  l->addStretch(1);
  if (tipo == 1) {
    DBTAbrevProf = abrev, DBTProf = nombre;
    abrev->setObjectName(QStringLiteral("DBTAbrevProf"));
    nombre->setObjectName(QStringLiteral("DBTProf"));
  } else if (tipo == 2) {
    DBTAbrevGrup = abrev, DBTGrupo = nombre;
    abrev->setObjectName(QStringLiteral("DBTAbrevGrup"));
    DBTTurno->setObjectName(QStringLiteral("DBTTurno"));
    DBTNivel->setObjectName(QStringLiteral("DBTNivel"));
    DBTCurso->setObjectName(QStringLiteral("DBTCurso"));
    nombre->setObjectName(QStringLiteral("DBTGrupo"));
  } else {
    DBTAbrevAula = abrev, DBTAula = nombre;
    abrev->setObjectName(QStringLiteral("DBTAbrevAula"));
    nombre->setObjectName(QStringLiteral("DBTAula"));
  }
  if (tipo != 2) {
    auto* lab = new QLabel(U("Ver Marcos:"), p);
    auto* c0 = new QCheckBox(QStringLiteral("0"), p);
    auto* c1 = new QCheckBox(QStringLiteral("1"), p);
    c0->setChecked(true);
    c1->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(lab), static_cast<QWidget*>(c0), static_cast<QWidget*>(c1)})
      l->addWidget(w);
    for (QCheckBox* c : {c0, c1})
      connect(c, &QCheckBox::toggled, this, [this] { CBVerMarcoAulaClick(); });
    if (tipo == 1) {
      LVerMarcosProfe = lab, CBVerMarco0Prof = c0, CBVerMarco1Prof = c1;
      lab->setObjectName(QStringLiteral("LVerMarcosProfe"));
      c0->setObjectName(QStringLiteral("CBVerMarco0Prof"));
      c1->setObjectName(QStringLiteral("CBVerMarco1Prof"));
    } else {
      LVerMarcosAula = lab, CBVerMarco0Aula = c0, CBVerMarco1Aula = c1;
      lab->setObjectName(QStringLiteral("LVerMarcosAula"));
      c0->setObjectName(QStringLiteral("CBVerMarco0Aula"));
      c1->setObjectName(QStringLiteral("CBVerMarco1Aula"));
    }
  }
  return p;
}

plat::RejillaDibujo* TMarcoSoluc::Rejilla(int tipo) const {
  switch (tipo) {
    case 1: return DrawGridProf;
    case 2: return DrawGridGrup;
    case 3: return DrawGridAula;
    case 4: return DrawGridProfes;
    case 5: return DrawGridGrupos;
    case 6: return DrawGridAulas;
    default: return nullptr;
  }
}

// The rows of a kind in the order of the frame's table (its ID column),
// else in model order; the "*" rows of teachers and classrooms left out.
void TMarcoSoluc::LeerFilas(int tipo) {
  std::vector<int32_t>& f = Filas[tipo - 1];
  f.clear();
  const int n = NumDe(tipo);
  TEntidad* arr = ArrayDe(tipo);
  int& estrella = filaEstrella_[tipo - 1];
  estrella = -1;
  auto admitir = [&](int32_t id) {
    if (id < 0 || id >= n || id >= MaxListaEntidades) return;
    if (tipo != 2 && plat::TextoCampo(arr[id].Abrev) == "*") {
      if (estrella < 0) estrella = static_cast<int>(f.size());
      return;
    }
    f.push_back(id);
  };
  bool leida = false;
  if (DataMod) {
    try {
      plat::dbase::TTable t;
      t.DatabaseName = "Talvex";
      t.TableName = TablaDe(tipo);
      if (const TDefTabla* d = DefinicionTabla(TablaDe(tipo))) {
        t.FieldDefs = d->campos;
        t.IndexDefs = d->indices;
      }
      t.Open();
      t.SetIndexName(IndiceFilas(tipo));
      for (t.First(); !t.Eof(); t.Next()) admitir(static_cast<int32_t>(t.FieldByName("ID").AsInteger()));
      leida = !f.empty();
      t.Close();
    } catch (...) {
      f.clear();
    }
  }
  if (!leida) {
    estrella = -1;
    for (int32_t i = 0; i < n; ++i)
      if (arr[i].Id != NINGUNO) admitir(i);
  }
  FilaActual[tipo - 1] = std::clamp(FilaActual[tipo - 1], 0, std::max<int>(f.size() - 1, 0));
}

std::string TMarcoSoluc::IndiceFilas(int tipo) const {
  if (DataMod) {
    const plat::dbase::TTable& t =
        tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
    if (!t.IndexName().empty()) return t.IndexName();
  }
  return "N";
}

bool TMarcoSoluc::BuscarEntidad(int tipo) {
  if (!DataMod || tipo < 1 || tipo > 3) return false;
  plat::dbase::TTable& lista = tipo == 1   ? DataMod->TablaProfList
                               : tipo == 2 ? DataMod->TablaGrupList
                                           : DataMod->TablaAulaList;
  try {
    if (!lista.Active()) lista.Open();
    else lista.Refresh();
  } catch (const plat::dbase::EDatabaseError&) {
    return false;
  }
  std::vector<plat::TColumnaDB> columnas;
  if (tipo == 2)
    columnas = {{"ABREV", 10, "", false, ""}, {"TURNO", 1, "", false, ""},
                {"NIVEL", 5, "", false, ""},  {"CURSO", 3, "", false, ""},
                {"GRUPO", 1, "", false, ""},  {"DESCRIP", 40, "", false, ""}};
  else
    columnas = {{"ABREV", 10, "", false, ""}, {"NOMBRE", 40, "", false, ""}};
  plat::TDBLookupDialog d(lista, std::move(columnas), this);
  d.setObjectName(QString::fromLatin1(tipo == 1   ? "wwSearchDialogProf"
                                      : tipo == 2 ? "wwSearchDialogGrup"
                                                  : "wwSearchDialogAula"));
  const std::string titulo =
      tipo == 1   ? Traducir("SListaProf", "Lista de profesores")
      : tipo == 2 ? Traducir("SListaGrup", "Lista de grupos")
                  : Traducir("SListaAulas", "Lista de aulas");
  d.setWindowTitle(plat::QDeUtf8(plat::Win1252AUtf8(titulo)));
  // The list opens on the row shown.
  const int k = tipo - 1;
  if (!Filas[k].empty()) {
    const std::string actual(plat::TextoCampo(ArrayDe(tipo)[Filas[k][FilaActual[k]]].Abrev));
    for (lista.First(); !lista.Eof(); lista.Next()) {
      std::string a = lista.FieldByName("ABREV").AsString();
      while (!a.empty() && a.back() == ' ') a.pop_back();
      if (a == actual) break;
    }
    if (lista.Eof()) lista.First();
  }
  if (d.exec() != QDialog::Accepted || !lista.GotoBookmark(d.Elegida())) return false;
  std::string abrev = lista.FieldByName("ABREV").AsString();
  while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
  const int n = static_cast<int>(Filas[k].size());
  if (n == 0) return false;
  // The undetermined row is never shown: the one after it (or before it,
  // at the end) is.
  if (tipo != 2 && abrev == "*") {
    IrAFila(tipo, std::clamp(filaEstrella_[k] < 0 ? 0 : filaEstrella_[k], 0, n - 1));
    return true;
  }
  return SincronizarCon(tipo, abrev);
}

void TMarcoSoluc::IrAFila(int tipo, int fila) {
  FilaActual[tipo - 1] = fila;
  MostrarEntidad(tipo);
  ActualizarNavegador(tipo);
}

void TMarcoSoluc::ActualizarNavegador(int tipo) {
  // Only the moves that lead somewhere are offered.
  const int k = tipo - 1;
  const int n = static_cast<int>(Filas[k].size());
  const int f = FilaActual[k];
  const bool principio = f <= 0, fin = f >= n - 1;
  const bool activo[9] = {!principio, !principio, !principio, !fin, !fin, !fin,
                          n > 0 && marcador_[k] != f, marcador_[k] >= 0 && marcador_[k] != f,
                          n > 0};
  for (int b = 0; b < 9; ++b)
    if (navegador_[k][b]) navegador_[k][b]->setEnabled(activo[b]);
}

// The navigator's data change: the entity of the current row is shown.
void TMarcoSoluc::MostrarEntidad(int tipo) {
  const int32_t e = RotularEntidad(tipo);
  const int n = NumDe(tipo);
  const int tipoVista = Vista.TipoHorario > 3 ? Vista.TipoHorario - 3 : Vista.TipoHorario;
  if (tipoVista == tipo) {
    Vista.Entidades = ArrayDe(tipo);
    Vista.EntidadActual = e < n ? e : 0;
  }
  Refrescar();
}

int32_t TMarcoSoluc::RotularEntidad(int tipo) {
  const int k = tipo - 1;
  const std::vector<int32_t>& f = Filas[k];
  const int32_t e = f.empty() ? 0 : f[std::clamp(FilaActual[k], 0, static_cast<int>(f.size()) - 1)];
  TEntidad* arr = ArrayDe(tipo);
  const int n = NumDe(tipo);
  QLabel* abrev = tipo == 1 ? DBTAbrevProf : tipo == 2 ? DBTAbrevGrup : DBTAbrevAula;
  QLabel* nombre = tipo == 1 ? DBTProf : tipo == 2 ? DBTGrupo : DBTAula;
  if (!abrev || !nombre) return e;
  if (e < n) {
    abrev->setText(QString::fromStdString(plat::Win1252AUtf8(plat::TextoCampo(arr[e].Abrev))));
    auto texto = [](std::string_view v) {
      return QString::fromStdString(plat::Win1252AUtf8(std::string(v)));
    };
    if (tipo == 2) {
      const TNombreGrupo& g = arr[e].G;
      DBTTurno->setText(texto(plat::TextoCampo(g.Turno)));
      DBTNivel->setText(texto(plat::TextoCampo(g.Nivel)));
      DBTCurso->setText(texto(plat::TextoCampo(g.Curso)));
      nombre->setText(texto(plat::TextoCampo(g.Grupo)));
    } else {
      nombre->setText(texto(plat::TextoCampo(arr[e].Nombre)));
    }
  } else {
    abrev->clear();
    nombre->clear();
    if (tipo == 2)
      for (QLabel* x : {DBTTurno, DBTNivel, DBTCurso}) x->clear();
  }
  return e;
}

bool TMarcoSoluc::SincronizarCon(int tipo, const std::string& abrev) {
  if (tipo < 1 || tipo > 3) return false;
  TEntidad* arr = ArrayDe(tipo);
  const std::vector<int32_t>& f = Filas[tipo - 1];
  for (std::size_t i = 0; i < f.size(); ++i)
    if (plat::TextoCampo(arr[f[i]].Abrev) == abrev) {
      IrAFila(tipo, static_cast<int>(i));
      return true;
    }
  return false;
}

std::string TMarcoSoluc::PestanaActiva() const {
  QWidget* w = PageControl->currentWidget();
  return w ? w->objectName().toStdString() : std::string();
}

std::string TMarcoSoluc::PestanaOtros() const {
  QWidget* w = PageControlOtros->currentWidget();
  return w ? w->objectName().toStdString() : std::string();
}

TEntradaMarco TMarcoSoluc::Entrada() const {
  return EntradaMarco(HayErrores != 0, MarcoDatos && MarcoDatos->isVisible(),
                      ReorganizacionAutomatica != 0, SesionesAlDia != 0);
}

void TMarcoSoluc::FormActivate() {
  const QScopedValueRollback<bool> activando(activando_, true);
  const TEntradaMarco entrada = Entrada();
  if (entrada == TEntradaMarco::VolverADatos) {
    VolverADatos();
    return;
  }
  if (entrada == TEntradaMarco::RegenerarYActivar) {
    // The sessions are rebuilt; the subject lines keep their row and show
    // only the columns whose options are on.
    std::optional<plat::dbase::TControlesDesactivados> controles;
    std::optional<plat::dbase::TPosicionGuardada> fila;
    if (DataMod && DataMod->TablaAsig.Active()) {
      controles.emplace(DataMod->TablaAsig);
      fila.emplace(DataMod->TablaAsig);
    }
    Regenerar();
    if (MarcoDatos) MarcoDatos->Renumerar();
    if (auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos)) datos->AjustarColumnas();
  } else {
    // A mark set under a placed lesson since the timetable was last shown.
    MarcasAlDia();
  }
  Entrar();
}

void TMarcoSoluc::Activar() {
  const QScopedValueRollback<bool> activando(activando_, true);
  if (Entrada() == TEntradaMarco::VolverADatos) return;
  Entrar();
}

void TMarcoSoluc::Entrar() {
  MarcoSoluc = this;
  ActivarVentanaPrincipal();
  Arrastre.Estado = 0;
  PageControlChange();
}

void TMarcoSoluc::FormDeactivate() {
  update();
  if (auto* g = Rejilla(Vista.TipoHorario)) g->Invalidate();
  if (VentanaAnfitriona()) VentanaAnfitriona()->PonerTitulo();
  // Going straight into the data frame, it has already taken the focus
  // with its grid, as it would after forgetting it; anywhere else it forgets
  // the grid and shows its tab again when it is entered.
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  QWidget* foco = QApplication::focusWidget();
  if (datos && !(foco && datos->isAncestorOf(foco))) {
    datos->GrillaActual = nullptr;
    datos->OlvidarRejilla = true;
  }
}

void TMarcoSoluc::VolverADatos() {
  // The user goes on where he was in the data frame, else on the frame.
  // The checks close the cell editor: its grid takes the keys then.
  QWidget* destino = MarcoDatos->focusWidget();
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  if ((!destino || !MarcoDatos->isAncestorOf(destino) || !destino->isVisible()) && datos &&
      datos->GrillaActual && datos->GrillaActual->isVisible())
    destino = datos->GrillaActual;
  if (!destino || !MarcoDatos->isAncestorOf(destino) || !destino->isVisible()) destino = MarcoDatos;
  // A floating frame hands the keyboard back to the main window.
  if (isWindow() && VentanaAnfitriona()) VentanaAnfitriona()->activateWindow();
  destino->setFocus(Qt::OtherFocusReason);
  MarcoDatos->PageControlEnter(VentanaAnfitriona());
}

void TMarcoSoluc::ActivarVentanaPrincipal() {
  if (!VentanaAnfitriona()) return;
  TVentanaAnfitriona& m = *VentanaAnfitriona();
  // The data buttons go first: showing a panel lays the main window out
  // at once, and with both bars shown it would grow past the screen.
  m.PanelSBDatos->hide();
  m.PanelSBGuardar->show();
  m.PanelSBSoluc->show();
  m.MostrarMenu(m.MenuDatos);
  // The data-entry edit menu has nothing to act on here; greyed, not
  // hidden, so that the menus after it stay where the user knows them.
  if (auto* editar = m.MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"))) {
    editar->menuAction()->setVisible(true);
    editar->menuAction()->setEnabled(false);
  }
  for (const char* n : {"MAsistenteGenerar", "MPonerTodas", "MMover", "MPonerNoColocadas",
                        "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas", "MMoverEditada",
                        "MReorganizarSistema", "MPonerActual"})
    HabilitarItem(m, n, true);
  // The commands of the current frame have one again.
  m.HabilitarComandos();
  m.OcultarBuscar();
}

void TMarcoSoluc::BotonesPestana() {
  if (!VentanaAnfitriona()) return;
  TVentanaAnfitriona& m = *VentanaAnfitriona();
  const bool horario = Vista.PestanaHorario;
  const bool comentarios = PageControl->currentWidget() == TabComent;
  for (const char* n : {"SpeedButtonQuitar", "SpeedButtonPoner", "SpeedButtonFijar",
                        "SpeedButtonfijartodo", "SpeedButtonFijarhorario", "SpeedButtonMarcar",
                        "SpeedButtonMarcartodo", "SpeedButtonPermutar", "SpeedButtonIntercambiar",
                        "SpeedButtonConfCelda", "SpeedButtonCopiaClip"})
    if (QToolButton* b = m.Boton(n)) b->setVisible(horario);
  for (const char* n : {"SpeedButtonEditar", "SpeedButtonCopiar"})
    if (QToolButton* b = m.Boton(n)) b->setVisible(!comentarios);
  // The session reports copy their row's session.
  m.PonerEstadoItem("SpeedButtonCopiar", horario || EsInformeSesiones(InformePestana()));
  m.PonerEstadoItem("SpeedButton9", !comentarios);
  m.PonerEstadoItem("MImprimir", !comentarios);
  m.HabilitarComandos();
}

void TMarcoSoluc::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isWindow()) {
    if (isActiveWindow())
      FormActivate();
    else
      FormDeactivate();
  }
  TMarcoSolucBase::changeEvent(e);
}

void TMarcoSoluc::showEvent(QShowEvent* e) {
  TMarcoSolucBase::showEvent(e);
  PageControlChange();
}

bool TMarcoSoluc::EsRejillaHorario(const QObject* o) const {
  for (int t = 1; t <= 6; ++t)
    if (o == Rejilla(t)) return true;
  return false;
}

bool TMarcoSoluc::eventFilter(QObject* o, QEvent* e) {
  // The grids' own shortcuts come first: the main window's menu uses some
  // of the same keys (Ctrl+F, Ctrl+U for the data frame), and two enabled
  // actions on one key would both be ignored as ambiguous. They act as the
  // menu would at the cell now, not as it was when last opened.
  if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && PopupMenuSol &&
      EsRejillaHorario(o)) {
    const QKeySequence tecla(static_cast<QKeyEvent*>(e)->keyCombination());
    for (QAction* a : PopupMenuSol->actions()) {
      if (a->shortcut().isEmpty() || a->shortcut() != tecla) continue;
      e->accept();
      if (e->type() == QEvent::KeyPress) {
        PopupMenuSolPopup();
        if (a->isEnabled()) a->trigger();
      }
      return true;
    }
  }
  // A click on the frame's page from elsewhere in the main window activates
  // the frame as a click in its grid does.
  if (e->type() == QEvent::MouseButtonPress && !isWindow() && o->isWidgetType()) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || (foco != this && !isAncestorOf(foco))) {
      QWidget* rejilla = Vista.PestanaHorario ? Rejilla(Vista.TipoHorario) : nullptr;
      QWidget* destino = rejilla && rejilla->isVisible() ? rejilla : PageControl;
      destino->setFocus(Qt::MouseFocusReason);
    } else if (!activando_ && VentanaAnfitriona() && VentanaAnfitriona()->PanelSBSoluc->isHidden()) {
      // The keyboard was handed to the timetable (back from the generation
      // window) while the data frame's tool bar and Editar menu stayed in
      // front: the user's click enters the frame.
      FormActivate();
    }
    // Refused while the data have errors, the click changes nothing here.
    if (Entrada() == TEntradaMarco::VolverADatos) return true;
  }
  // A docked frame becomes the current one when its grid is entered.
  if (e->type() == QEvent::FocusIn && MarcoSoluc != this &&
      Entrada() != TEntradaMarco::VolverADatos) {
    MarcoSoluc = this;
    Arrastre.Estado = 0;
  }
  return TMarcoSolucBase::eventFilter(o, e);
}

void TMarcoSoluc::ListaResumen(int tipo) {
  for (int i = 0; i < MaxListaEntidades; ++i) ListaEntidades[i] = -1;
  NumListaEntidades = 0;
  LeerFilas(tipo);
  for (int32_t id : Filas[tipo - 1])
    if (NumListaEntidades < MaxListaEntidades) ListaEntidades[NumListaEntidades++] = id;
}

void TMarcoSoluc::PageControlChange() {
  QWidget* anterior = paginaAnterior_;
  paginaAnterior_ = PageControl->currentWidget();
  if (anterior == TabComent && paginaAnterior_ != TabComent) TabComentExit();
  PageControl->setFocus();
  if (VentanaAnfitriona()) {
    VentanaAnfitriona()->OcultarBuscar();
    VentanaAnfitriona()->PonerTitulo();
  }
  QWidget* w = PageControl->currentWidget();
  int tipo = 0;
  for (int t = 1; t <= 6; ++t)
    if (w == (t == 1 ? TabProfe : t == 2 ? TabGrupo : t == 3 ? TabAula : t == 4 ? TabProfes
                                                                        : t == 5 ? TabGrupos
                                                                                 : TabAulas))
      tipo = t;
  Vista.PestanaHorario = tipo != 0;
  if (tipo >= 1 && tipo <= 3) {
    Vista.TipoHorario = tipo;
    Vista.ModeloActual = ModeloEnUso(tipo);
    Vista.RejillaActual = Rejilla(tipo);
    Vista.Entidades = ArrayDe(tipo);
    CalcularRejilla(Vista, *Rejilla(tipo), *Vista.ModeloActual, Rejilla(tipo)->Canvas());
    Rejilla(tipo)->Font = FuenteRejilla(*Vista.ModeloActual);
    LeerFilas(tipo);
  } else if (tipo >= 4) {
    ListaResumen(tipo - 3);
    Vista.Entidades = ArrayDe(tipo - 3);
    if (Vista.EntidadActual >= NumDe(tipo - 3)) Vista.EntidadActual = 0;
    Vista.TipoHorario = tipo;
    Vista.ModeloActual = ModeloEnUso(tipo);
    Vista.RejillaActual = Rejilla(tipo);
    CalcularRejilla(Vista, *Rejilla(tipo), *Vista.ModeloActual, Rejilla(tipo)->Canvas());
    Rejilla(tipo)->Font = FuenteRejilla(*Vista.ModeloActual);
    w->setFocus();
  }
  if (tipo >= 1 && tipo <= 3) {
    MostrarEntidad(tipo);
    ActualizarNavegador(tipo);
  }
  MostrarCeldaMarcada();
  BotonesPestana();
  const bool dos = UsarMarcos != 0;
  for (QWidget* x : {static_cast<QWidget*>(LVerMarcosProfe), static_cast<QWidget*>(CBVerMarco0Prof),
                     static_cast<QWidget*>(CBVerMarco1Prof)})
    x->setVisible(dos && w == TabProfe);
  for (QWidget* x : {static_cast<QWidget*>(LVerMarcosAula), static_cast<QWidget*>(CBVerMarco0Aula),
                     static_cast<QWidget*>(CBVerMarco1Aula)})
    x->setVisible(dos && w == TabAula);
  if (tipo == 0 || tipo >= 4) Refrescar();
  // The report and comment tabs are filled each time they are shown.
  if (w == TabComent) TabComentShow();
  const std::string informe = InformePestana();
  if (!informe.empty()) MostrarInforme(informe);
}

void TMarcoSoluc::CBVerMarcoAulaClick() {
  Vista.VerMarco0Prof = CBVerMarco0Prof->isChecked();
  Vista.VerMarco1Prof = CBVerMarco1Prof->isChecked();
  Vista.VerMarco0Aula = CBVerMarco0Aula->isChecked();
  Vista.VerMarco1Aula = CBVerMarco1Aula->isChecked();
  Refrescar();
}

TMarcoSoluc* TMarcoSoluc::MarcoActivo() {
  bool usado[MaxMarcosSoluc], activa[MaxMarcosSoluc];
  bool enSlot = false;
  for (int i = 0; i < MaxMarcosSoluc; ++i) {
    TMarcoSolucBase* m = ListaMarcoSoluc[i];
    usado[i] = m && (!VentanaAnfitriona() || VentanaAnfitriona()->MarcoSolucUsado[i]);
    activa[i] = m && m->isActiveWindow();
    enSlot |= m == this;
  }
  if (!enSlot) return this;
  const int a = SlotMarcoActivo(usado, activa, MaxMarcosSoluc);
  return a < 0 ? nullptr : dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[a]);
}

void TMarcoSoluc::Refrescar() {
  // The headers name the teacher, group and classroom as they read now (a
  // name edited in the data frame included).
  for (int tipo = 1; tipo <= 3; ++tipo) RotularEntidad(tipo);
  TMarcoSoluc* a = MarcoActivo();
  // This frame's own grid shows the change too, whichever frame is active.
  if (auto* g = Rejilla(Vista.TipoHorario)) g->Invalidate();
  if (!a) return;
  const int tipo = a->Vista.PestanaHorario ? a->Vista.TipoHorario : 0;
  const int clase = tipo > 3 ? tipo - 3 : tipo;
  const bool valido =
      tipo != 0 && Vista.Entidades == ArrayDe(clase) && NumEntidades(Vista.Entidades) > 0;
  if (!valido) {
    // A report tab leaves the last timetable's figures in the status bar:
    // they are written again, with the data and the language of now.
    const int ultimo = a->Vista.TipoHorario, c = ultimo > 3 ? ultimo - 3 : ultimo;
    if (ultimo != 0 && a->Vista.Entidades == ArrayDe(c) && NumEntidades(a->Vista.Entidades) > 0 &&
        MuestraCifras(a->Cifras)) {
      a->Cifras = TextoCifras(ultimo, a->Vista.Entidades, a->Vista.EntidadActual);
      MostrarCifras(UsuarioEn(c, a->Vista.Entidades, a->Vista.EntidadActual) ? a->Cifras : std::string());
    }
    // A report on show lists the timetable as it is now.
    const std::string informe = a->InformePestana();
    if (!informe.empty() && a->cambiosInforme_ != cache::CambiosRejillas() + cache::Vaciados())
      a->MostrarInforme(informe);
    RefrescarPanelSesion(*a, false);
    return;
  }
  if (auto* g = a->Rejilla(tipo)) g->Invalidate();
  const int32_t e = a->Vista.EntidadActual;
  Cifras = TextoCifras(tipo, Vista.Entidades, e);
  a->Cifras = Cifras;
  MostrarCifras(UsuarioEn(clase, Vista.Entidades, e) ? Cifras : std::string());
  // The panel shows the lesson under the grid's cursor, the one that
  // Quitar, Editar and the generation wizard then take: never another lesson
  // of the same teacher, group or classroom. An empty cell shows none.
  int32_t dia, pos, ent;
  if (tipo <= 3 && CeldaActual(a->Vista, dia, pos, ent))
    SesionActual = SesionEnCeldaActual(a->Vista, dia, pos, ent);
  RefrescarPanelSesion(*a, true);
}

void TMarcoSoluc::AplicarFuente(const QFont& f) { PageControl->setFont(f); }

void TMarcoSoluc::ConfigurarCelda() {
  if (!Vista.PestanaHorario || !Vista.ModeloActual) return;
  ConfigurarCeldaDialogo(Vista.TipoHorario, &Vista.ModeloActual, Vista.EsResumen(), this,
                         [this] { Refrescar(); });
  // The model may have changed, or another one be chosen: the grid is laid
  // out again.
  plat::RejillaDibujo* g = Rejilla(Vista.TipoHorario);
  if (!g || !Vista.ModeloActual) return;
  CalcularRejilla(Vista, *g, *Vista.ModeloActual, g->Canvas());
  g->Invalidate();
}

void TMarcoSoluc::PopupMenuSolPopup() {
  for (QAction* a : PopupMenuSol->actions()) a->setEnabled(true);
  // Without the session editor, Editar has nothing to open; without the
  // generation wizard, its item; and Pegar needs a session or a free text
  // copied or cut.
  MEditar->setEnabled(EditarSesion != nullptr);
  MAsistenteMoverGenerar2->setEnabled(Servicios.Instalados().count("AsistenteGenerar") > 0);
  MPoner->setEnabled(SesionEditada >= 0 || TextoLibreEditado.Posicion >= 0);
  // The cell commands act on the session or free text of the chosen cell;
  // copying an empty cell still empties what was copied.
  if (!HayCeldaElegida()) {
    for (QAction* a : {MQuitar, MEditar, MFijar, MFijarTodo, MFijarHorario, MMarcar, MMarcarTodo,
                       MMoverGenerar})
      a->setEnabled(false);
    if (SesionEditada < 0 && TextoLibreEditado.Posicion < 0) MCopiar->setEnabled(false);
  }
  MPermutar->setEnabled(PuedePermutar());
  MIntercambiar->setEnabled(PuedeIntercambiar());
  if (EdicionPermitida()) return;
  for (QAction* a : {MQuitar, MPoner, MEditar, MFijar, MFijarTodo, MFijarHorario, MMarcar,
                     MMarcarTodo, MPermutar, MIntercambiar, MConfigurarcelda, MMoverGenerar})
    a->setEnabled(false);
}

void TMarcoSoluc::DrawGridDrawCell(plat::RejillaDibujo& g, int col, int fila,
                                   const plat::TRect& r) {
  if (&g != Vista.RejillaActual) return;
  g.Canvas().Font = g.Font;
  if (Vista.TipoHorario >= 1 && Vista.TipoHorario <= 3)
    PintarCelda(Vista, g.Canvas(), col, fila, r);
  else if (Vista.TipoHorario >= 4 && Vista.TipoHorario <= 6)
    PintarCeldaTodos(Vista, g.Canvas(), col, fila, r);
}

void TMarcoSoluc::MostrarCeldaMarcada() {
  int32_t s = -1, t = -1;
  TModeloCelda* m = Vista.ModeloActual;
  plat::RejillaDibujo* g = Rejilla(Vista.TipoHorario);
  // The outline stays on each kind's own cell while other tabs are shown;
  // the position and framework of the last press are another tab's.
  if (Vista.PestanaHorario && !Vista.EsResumen() && m && g && g == Vista.RejillaActual) {
    PosRaton = m->SelPosicion;
    MarcoCeldaActual = m->SelMarco;
    g->MoveCurrent(m->SelDia + 1, (m->SelPosicion - 2 * (m->HoraDesde - 1)) / PasoPosiciones() + 1);
    int32_t d, p, e;
    if (CeldaActual(Vista, d, p, e)) {
      s = SesionEnCeldaActual(Vista, d, p, e);
      t = BuscarTextoLibre(d, p, Vista.Entidades, e);
    }
  }
  MostrarInfoSesion(s, t);
}

void TMarcoSoluc::MostrarInfoSesion(int32_t sesion, int32_t texto) {
  MostrarPanelSesion(*this, sesion, texto);
}

bool TMarcoSoluc::HayCeldaElegida() const {
  int32_t d, p, e;
  if (!Vista.PestanaHorario || !CeldaActual(Vista, d, p, e)) return false;
  return SesionEnCeldaActual(Vista, d, p, e) >= 0 || BuscarTextoLibre(d, p, Vista.Entidades, e) >= 0;
}

void TMarcoSoluc::DrawGridMouseDown(int x, int y) {
  // The click that found the data in error took the user back to them: it
  // picks, drags and shows nothing here.
  if (Entrada() == TEntradaMarco::VolverADatos) return;
  // The keyboard was handed to the timetable (back from the generation
  // window) under the data frame's tool bar and menus: a lesson clicked
  // enters the frame, as a click on its tabs does.
  if (!activando_ && VentanaAnfitriona() && VentanaAnfitriona()->PanelSBSoluc->isHidden()) FormActivate();
  MarcoSoluc = this;
  pulsado_ = QPoint(x, y);
  const bool arrastre = PulsarRejilla(Vista, Arrastre, x, y);
  // The cell commands follow the choice of a cell.
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
  if (!arrastre) return;
  Refrescar();
  if (auto* g = Rejilla(Vista.TipoHorario)) g->SetCursor(plat::crDrag);
  MostrarInfoSesion(Arrastre.SesionArrastrada, Arrastre.TextoArrastrado);
}

void TMarcoSoluc::QuitarMarca(plat::RejillaDibujo& g) {
  if (!marcaVisible_) return;
  if (rejillaMarca_ == &g) g.Canvas().CopyRect(fondoMarca_, lienzoFondo_, {0, 0, 5, 8});
  marcaVisible_ = false;
}

void TMarcoSoluc::DrawGridMouseMove(plat::RejillaDibujo& g, int x, int y) {
  if (&g != Vista.RejillaActual || !Vista.ModeloActual) return;
  // A copy, so the hits of the last press stay.
  TModeloCelda copia = *Vista.ModeloActual;
  const int32_t pos = PosRaton;
  int marco = MarcoCeldaActual;
  if (Vista.EsGrupo() && Vista.EntidadActual >= 0 && Vista.EntidadActual < NumGrupos)
    marco = Grupos[Vista.EntidadActual].BandaH == 1 ? 1 : 0;
  const int paso = PasoPosiciones();
  if (!Vista.EsResumen()) {
    const int i = std::clamp(2 * (copia.HoraDesde - 1) + (g.TopRow() - 1) * paso, 0, PosicionesDia - 1);
    OrigenPixel = PosPixel[0][i];
  } else {
    OrigenPixel = PosPixel[0][std::clamp((g.LeftCol() - 1) * paso, 0, PosicionesSemana - 1)];
  }
  QuitarMarca(g);
  const bool hit = PosicionRaton(Vista, g, copia, marco, y, x);
  PosRaton = pos;
  if (!hit || Vista.EntidadActual < 0) return;
  const int32_t s = SesionCeldaMarco(Vista.Entidades, Vista.EntidadActual, copia.SelDia,
                                     copia.SelPosicion, copia.SelMarco);
  int f = copia.SelMarco;
  if (s >= 0) f = Sesiones[s].Marco;
  if (copia.SelMarco != f) return;
  if (Vista.EsResumen() && s >= 0 && Sesiones[s].PosicionLeccion != 0) return;
  if (f < 0 || f >= NumMarcos) return;
  int izq, arriba;
  if (!Vista.EsResumen()) {
    const int ancho = copia.AnchoLinea + 20 ? copia.AnchoLinea + 20 : 100;
    izq = g.ColWidths(0) + (copia.SelDia - g.LeftCol() + 1) * ancho + 6;
    arriba = g.RowHeights(0) + PosPixel[f][copia.SelPosicion] - OrigenPixel + 5;
  } else {
    const int i = copia.SelDia * 2 * Vista.HorasVisibles + copia.SelPosicion - 2 * (copia.HoraDesde - 1);
    if (i < 0 || i >= PosicionesSemana) return;
    int fila = 0;
    for (int k = 0; k < NumListaEntidades; ++k)
      if (ListaEntidades[k] == Vista.EntidadActual) fila = k;
    izq = g.ColWidths(0) + PosPixel[f][i] - OrigenPixel + 6;
    arriba = g.RowHeights(0) + (fila - g.TopRow() + 1) * copia.LineasCelda * copia.AltoLinea + 5;
  }
  // The marker's corner must stand in the same framework as its cell.
  {
    TModeloCelda esquina = copia;
    TVistaHorario vista = Vista;
    const int32_t marcoActual = MarcoCeldaActual;
    const bool dentro = PosicionRaton(vista, g, esquina, marco, arriba, izq);
    PosRaton = pos;
    MarcoCeldaActual = marcoActual;
    if (!dentro || esquina.SelMarco != f) return;
  }
  if (g.RowHeights(0) >= arriba) return;
  fondoMarca_ = {izq - 1, arriba - 1, izq + 4, arriba + 7};
  // Only the pixels under the marker are kept: the grid is painted again
  // only when something made it stale, not on every pointer move.
  QImage imagen = g.Imagen();
  fondo_ = imagen.copy(fondoMarca_.Left, fondoMarca_.Top, 5, 8).convertToFormat(
      QImage::Format_ARGB32_Premultiplied);
  lienzoFondo_.SetDispositivo(&fondo_);
  lienzoFondo_.Terminar();
  plat::Lienzo& c = g.Canvas();
  c.Pen.Color = plat::clBlack;
  c.Pen.Width = 3;
  c.Brush.Style = plat::bsClear;
  c.Rectangle(izq, arriba, izq + 3, arriba + 6);
  c.Brush.Style = plat::bsSolid;
  c.Pen.Width = 1;
  rejillaMarca_ = &g;
  marcaVisible_ = true;
  g.update();
}

void TMarcoSoluc::DrawGridMouseUp(int x, int y) {
  if (auto* g = Rejilla(Vista.TipoHorario)) g->SetCursor(plat::crDefault);
  if (Arrastre.Estado != 1) {
    Arrastre.Estado = Arrastre.Estado == -1 ? -1 : 0;
    return;
  }
  // A click is no drag: the session panel docking on the first click may
  // move the cells under a pointer that never moved.
  if ((QPoint(x, y) - pulsado_).manhattanLength() < QApplication::startDragDistance()) {
    Arrastre.Estado = 0;
    return;
  }
  const int r = SoltarRejilla(Vista, Arrastre, x, y);
  if (r == 6) GenerarDesplazadas(GenerarModo, DatosAlHorario);
  if (r >= 0) Refrescar();
  Arrastre.Estado = 0;
}

void TMarcoSoluc::DrawGridKeyUp() {
  int32_t dia, pos, e;
  if (!CursorTeclado(Vista, dia, pos, e)) return;
  const int32_t s = SesionEnCeldaActual(Vista, dia, pos, e);
  Refrescar();
  MostrarInfoSesion(s, BuscarTextoLibre(dia, pos, Vista.Entidades, e));
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}

void TMarcoSoluc::DrawGridDblClick() {
  if (Entrada() == TEntradaMarco::VolverADatos) return;
  MEditarClick(nullptr);
  if (auto* g = Rejilla(Vista.TipoHorario)) g->SetCursor(plat::crDefault);
  Arrastre.Estado = -1;
}

void TMarcoSoluc::Comando(const std::function<void()>& f) {
  f();
  Refrescar();
  // Copy and cut leave something to paste.
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}

void TMarcoSoluc::MCopiarClick(QObject*) { Comando([this] { ComandoCopiar(Vista); }); }

void TMarcoSoluc::MQuitarClick(QObject*) {
  Comando([this] { ComandoCortar(Vista); });
  // The panel shows what was cut, not what the refresh picked.
  SesionActual = SesionEditada;
  if (TFormInfoSesion* p = PanelInfoSesion()) p->Actualiza();
}

void TMarcoSoluc::MPonerClick(QObject*) {
  const int r = ComandoPegar(Vista);
  if (r == 2) return;
  if (r == 6) GenerarDesplazadas(GenerarModo, DatosAlHorario);
  Refrescar();
  SesionActual = SesionEditada;
  if (TFormInfoSesion* p = PanelInfoSesion()) p->Actualiza();
}

void TMarcoSoluc::MFijarClick(QObject*) {
  Comando([this] { ComandoEstado(Vista, TComandoEstado::Fijar); });
}
void TMarcoSoluc::MFijartodoClick(QObject*) {
  Comando([this] { ComandoEstado(Vista, TComandoEstado::FijarTodo); });
}
void TMarcoSoluc::MFijarhorarioClick(QObject*) {
  Comando([this] { ComandoEstado(Vista, TComandoEstado::FijarHorario); });
}
void TMarcoSoluc::MMarcarClick(QObject*) {
  Comando([this] { ComandoEstado(Vista, TComandoEstado::Marcar); });
}
void TMarcoSoluc::MMarcartodoClick(QObject*) {
  Comando([this] { ComandoEstado(Vista, TComandoEstado::MarcarTodo); });
}

void TMarcoSoluc::MEditarClick(QObject*) {
  int32_t s, t, d, p;
  if (!SesionAEditar(Vista, s, t, d, p)) return;
  SesionEditada = s;
  TextoEditado = t;
  if (t >= 0) TextoLibreEditado = TextosLibres[t];
  if (EditarSesion) {
    setEnabled(false);
    EditarSesion(*this, s, t, d, p);
    setEnabled(true);
  }
  Refrescar();
}

void TMarcoSoluc::MCopiar1Click(QObject*) {
  const int32_t s = SesionFilaInforme ? SesionFilaInforme(*this) : -1;
  if (s < 0) return;
  SesionEditada = s;
  TextoEditado = -1;
  ElegirSesionEditada(s);
  if (TFormInfoSesion* p = PanelInfoSesion()) p->Actualiza();
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}

void TMarcoSoluc::MEditar2Click(QObject* sender) {
  const int32_t s = SesionFilaInforme ? SesionFilaInforme(*this) : -1;
  if (s < 0) return;
  SesionEditada = s;
  TextoEditado = -1;
  if (EditarSesion) {
    setEnabled(false);
    EditarSesion(*this, s, -1, 0, 0);
    setEnabled(true);
  }
  MCopiar1Click(sender);
}

void TMarcoSoluc::MPonerGenerarClick(QObject*) {
  if (PageControl->currentWidget() != TabSinColocar) return;
  const int32_t s = SesionFilaInforme ? SesionFilaInforme(*this) : -1;
  if (s < 0) return;
  SesionEditada = s;
  ElegirSesionEditada(s);
  if (GenerarModo) GenerarModo("PonerEditada");
  Refrescar();
}

void TMarcoSoluc::MMoverGenerarClick(QObject*) {
  int32_t s = -1;
  // On the placed sessions and the six lists of other reports, the row's.
  const std::string informe = InformePestana();
  const bool fila = informe != "sincolocar" && EsInformeSesiones(informe);
  if (fila) s = SesionFilaActual();
  if (s >= 0) {
    SesionEditada = s;
    ElegirSesionEditada(s);
  } else if (!ComandoMover(Vista, s)) {
    return;
  }
  if (s >= 0 && GenerarModo) GenerarModo("MoverEditada");
  if (fila) Refrescar();
}

QColor ColorPestanaSoluc(int i) {
  switch (i) {
    case 0: case 3: return {200, 255, 200};
    case 1: case 4: return {200, 255, 255};
    case 2: case 5: return {230, 200, 255};
    case 6: return {255, 230, 200};
    case 7: return {200, 230, 255};
    case 8: return {200, 255, 230};
    default: return {200, 200, 255};
  }
}

TMarcoSolucBase* CrearMarcoSoluc(TVentanaAnfitriona& m) { return new TMarcoSoluc(&m); }

TMarcoImpresion DatosImpresion(const TMarcoSoluc& m) {
  TMarcoImpresion r;
  r.TipoHorario = m.Vista.TipoHorario;
  r.Pestana = m.Vista.PestanaHorario ? m.Vista.TipoHorario : 0;
  const TVistaHorario& v = m.Vista;
  if (v.Entidades && v.EntidadActual >= 0 && v.EntidadActual < NumEntidades(v.Entidades))
    r.AbrevActual = std::string(plat::TextoCampo(v.Entidades[v.EntidadActual].Abrev));
  r.VerMarco0Prof = v.VerMarco0Prof;
  r.VerMarco1Prof = v.VerMarco1Prof;
  r.VerMarco0Aula = v.VerMarco0Aula;
  r.VerMarco1Aula = v.VerMarco1Aula;
  // An overview prints its rows in the order it shows them.
  if (r.Pestana >= HORARIO_PROFES && r.Pestana <= HORARIO_AULAS)
    for (int i = 0; i < NumListaEntidades && i < MaxListaEntidades; ++i)
      if (ListaEntidades[i] >= 0) r.Filas.push_back(ListaEntidades[i]);
  return r;
}
