#include "shell/Main.h"

#include <algorithm>
#include <ctime>
#include <cstring>
#include <set>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dataentry/Errores.h"
#include "hosting/BarraEstado.h"
#include "dataentry/Nucleo.h"
#include "generator/ConfGen.h"
#include "hosting/AlDia.h"
#include "model/SupresionDeshacer.h"
#include "generator/Modos.h"
#include "checks/Error.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Regenerar.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/TeclasEditor.h"
#include "platform/qt/TraducirForma.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/qt/Foco.h"
#include "platform/qt/Separador.h"
#include "platform/text/Texto.h"
#include "storage/Celda.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "shell/AsistenteGenerar.h"
#include "shell/ComandosDeshacer.h"
#include "storage/Configuracion.h"
#include "shell/ContextosAyuda.h"
#include "storage/Historia.h"
#include "storage/Reinicio.h"
#include "storage/Principal.h"
#include "shell/Traduccion.h"
#include "storage/modulo.h"
#include "shell/Estados.h"
#include "storage/EstadosGuardados.h"
#include "shell/respaldo.h"
#include "shell/TeclasAcercade.h"

TMainForm* MainForm = nullptr;

namespace {

// The red status panel describes the stored session, the one the next paste
// places; too narrow for the description, it gives it whole in its tool tip
// under the session panel's own title for it.
void TituloSesionAlmacenada(QLabel* panel) {
  const plat::TIniFile idioma(
      plat::BuscarArchivo(DirPrograma, std::string(plat::TextoCampo(NombreIdioma)) + ".IDI"), false);
  panel->setProperty("titulo", plat::QDeUtf8(plat::Win1252AUtf8(
                                   idioma.ReadString("InfoSesion", "LTitSesEditada", "Sesi\xF3n almacenada"))));
}

QString Q(std::string_view utf8) { return plat::QDeUtf8(utf8); }

// The help window's words in the language in use.
void TraducirVentanaAyuda() {
  const auto t = [](const char* clave, const char* defecto) {
    return Q(plat::Win1252AUtf8(Traducir(clave, defecto)));
  };
  plat::PonerTextosAyuda({t("SAyudaTitulo", "Ayuda de Morbelan"), t("SAyudaContenidos", "&Contenidos"),
                          t("SAyudaAtras", "A&trás"), t("SAyudaCerrar", "C&errar")});
}

// A path shown as a menu caption: "&" would be taken for an accelerator,
// and a long path is cut in its middle so that the menu stays on the
// screen (the item keeps the whole path to open).
QString CaptionRuta(const std::string& ruta) {
  constexpr qsizetype kMaximo = 90;
  QString t = Q(ruta);
  if (t.size() > kMaximo) t = t.left(kMaximo / 2 - 1) + QChar(0x2026) + t.right(kMaximo / 2);
  return t.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Pictures of the tool buttons: the freedesktop name asked of the desktop's
// icon theme, and our own drawing for a theme that lacks it (the program's
// own commands have no standard name and always show our drawing).
struct IconoBoton {
  const char* nombre;
  const char* tema;
  const char* propio;
};
constexpr IconoBoton kIconos[] = {
    {"SpeedButton4", "document-new", "nuevo"},
    {"SpeedButton8", "document-open", "abrir"},
    {"SpeedButton3", "document-save", "guardar"},
    {"SpeedButton5", "", "solucion-nueva"},
    {"SpeedButton9", "document-print", "imprimir"},
    {"SBLayout1", "", "vista-ambos"},
    {"SBLayout2", "", "vista-datos"},
    {"SBLayout3", "", "vista-solucion"},
    {"SpeedButtonCorta", "edit-cut", "cortar"},
    {"SpeedButtonCopia", "edit-copy", "copiar"},
    {"SpeedButtonPega", "edit-paste", "pegar"},
    {"SpeedButtonBusca", "edit-find-replace", "buscar"},
    {"SpeedButtonFiltro", "view-filter", "filtro"},
    {"SpeedButtonCopiar", "edit-copy", "copiar"},
    {"SpeedButtonQuitar", "edit-cut", "cortar"},
    {"SpeedButtonPoner", "edit-paste", "pegar"},
    {"SpeedButtonConfCelda", "", "configurar-celda"},
    {"SpeedButtonUndo", "edit-undo", "deshacer"},
    {"SpeedButtonRedo", "edit-redo", "rehacer"},
    {"SpeedButtonEditar", "", "editar-sesion"},
    {"SpeedButtonFijar", "changes-prevent", "fijar"},
    {"SpeedButtonfijartodo", "", "fijar-todo"},
    {"SpeedButtonFijarhorario", "", "fijar-horario"},
    {"SpeedButtonMarcar", "", "marcar"},
    {"SpeedButtonMarcartodo", "", "marcar-todo"},
    {"SpeedButtonPermutar", "", "permutar"},
    {"SpeedButtonIntercambiar", "", "intercambiar"},
    {"SpeedButtonCopiaClip", "", "portapapeles"},
};

QIcon IconoDeBoton(const IconoBoton& i) {
  static const bool tema = [] {
    // On a bare X server or a window manager without a desktop Qt knows no
    // icon theme; the one the program's packages bring fills the gaps.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    return true;
  }();
  (void)tema;
  const QIcon propio(QStringLiteral(":/iconos/") + QLatin1String(i.propio) + QStringLiteral(".svg"));
  if (!i.tema[0]) return propio;
  return QIcon::fromTheme(QLatin1String(i.tema), propio);
}

const char* const kTamanos[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                "20", "22", "24", "26", "28", "36", "48", "72"};

template <std::size_t N>
void Poner(char (&campo)[N], std::string_view texto) {
  std::memset(campo, 0, N);
  plat::CopiarCampo(campo, texto);
}

}  // namespace

// ---------------------------------------------------------------- construction

TMainForm::TMainForm(plat::UiQt* ui) : ui_(ui) {
  MainForm = this;
  InstalarVentanaAnfitriona(this);
  plat::TraducirFormaInstalada = [this](QWidget* forma) { TraducirFormulario(forma); };
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Morbelan"));
  resize(1280, 800);
  Ahora = [] { return static_cast<int64_t>(std::time(nullptr)); };
  CrearComponentes();
  if (ui_) {
    ui_->Conectar(this, {PanelesEstado[0], PanelesEstado[1], PanelesEstado[2]}, OvcMeter1);
    ui_->ConectarDeshacer([this](bool deshacer, bool rehacer) {
      estadoPropio_["SpeedButtonUndo"] = deshacer;
      estadoPropio_["SpeedButtonRedo"] = rehacer;
      HabilitarComandos();
    });
  }
  // A save writes what the user sees: the data brought to the timetable
  // when they can reach it, else as they stand with the timetable as it was.
  DatosAlHorarioAntesDeSalvar = [] { return DatosAlHorarioParaSalvar(); };
  ReconstruirMenusHistoria = [this] {
    const std::vector<std::string> entradas = EntradasHistoria();
    for (int k = 0; k < 5; ++k) {
      for (QAction* a : {Item("MHist0" + std::to_string(k + 1)), Item("MHist" + std::to_string(k + 1))}) {
        if (!a) continue;
        const bool hay = k < static_cast<int>(entradas.size());
        a->setVisible(hay);
        a->setText(hay ? CaptionRuta(entradas[k]) : QString::number(k + 1));
        a->setData(hay ? Q(entradas[k]) : QString());
        a->setStatusTip(hay ? Q(entradas[k]) : QString());
      }
    }
  };

  // No timetable yet.
  ArchivoDatos.clear();
  DatosCargados = 0;
  MarcoDatos = nullptr;
  std::fill(std::begin(ListaMarcoSoluc), std::end(ListaMarcoSoluc), nullptr);
  MarcoSolucUsado.fill(0);
  MarcoSoluc = nullptr;
  FormBuscar = FormPref = FormColorNomAsg = FormDistriConex = FormInfoSesion = nullptr;
  SolucionModificada = 0;
  DatosModificados = 0;
  MarcoDatosListo = 1;
  ClavesPendientes = 1;
  SesionActual = -1;
  AsistenteGenerarAbierto = 0;
  // The model's editing commands work on what the current frame shows.
  VistaMarcoSoluc = [] {
    TVistaSoluc v;
    if (MarcoSoluc) v = {MarcoSoluc->TipoHorario(), MarcoSoluc->Entidades(),
                         MarcoSoluc->EntidadActual()};
    return v;
  };
  // No desktop line-editing key erases a field; the program's keys act
  // wherever the keyboard is.
  plat::ProtegerEditores();
  // F1 in any window opens its page of the help.
  plat::InstalarAyuda({[] { return DirPrograma; }, ContextosAyuda(), [] {
                         Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."),
                                 TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
                       }});
  FormCreate();
}

TMainForm::~TMainForm() {
  plat::dbase::AlRetenerTablas = nullptr;
  plat::QuitarAyuda();
  plat::TraducirFormaInstalada = nullptr;
  QObject::disconnect(ocioso_);
  // The focus leaves the children while QWidget destroys them: this window
  // is no TMainForm by then and must not hear it.
  QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // A frame closed but not deleted yet goes with the children after this
  // destructor, when this window is no TMainForm: it must not report here.
  // (The frame classes have no meta-object of their own: findChildren would
  // take every widget for one, the data frame too.)
  for (QWidget* w : findChildren<QWidget*>())
    if (dynamic_cast<TMarcoSolucBase*>(w)) QObject::disconnect(w, &QObject::destroyed, this, nullptr);
  // The frames go first, while the window they report to is whole.
  delete MarcoDatos;
  for (TMarcoSolucBase*& m : ListaMarcoSoluc) {
    delete m;
    m = nullptr;
  }
  MarcoSoluc = nullptr;
  VistaMarcoSoluc = nullptr;
  if (creado_) FormDestroy();
  ReconstruirMenusHistoria = nullptr;
  DatosAlHorarioAntesDeSalvar = nullptr;
  if (MainForm == this) MainForm = nullptr;
  if (VentanaAnfitriona() == this) InstalarVentanaAnfitriona(nullptr);
}

void TMainForm::CrearComponentes() {
  Comandos = new plat::TComandos(this);
  Comandos->setObjectName(QStringLiteral("Comandos"));
  DefinirManejadores();

  Menus = new QStackedWidget(this);
  MenuInicio = new QMenuBar(Menus);
  MenuInicio->setObjectName(QStringLiteral("MenuInicio"));
  MenuDatos = new QMenuBar(Menus);
  MenuDatos->setObjectName(QStringLiteral("MenuDatos"));
  CrearMenu(MenuInicio, ItemsMenuInicio());
  CrearMenu(MenuDatos, ItemsMenuDatos());
  Menus->addWidget(MenuInicio);
  Menus->addWidget(MenuDatos);
  Menus->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMenuWidget(Menus);
  MostrarMenu(MenuInicio);

  auto* central = new QWidget(this);
  auto* columna = new QVBoxLayout(central);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  CrearBarra();
  columna->addWidget(SpeedBarInicio);

  SplitVert = new plat::TSeparador(Qt::Horizontal, central);
  SplitVert->setObjectName(QStringLiteral("SplitVert"));
  Panel1 = new QWidget(SplitVert);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* l1 = new QVBoxLayout(Panel1);
  l1->setContentsMargins(0, 0, 0, 0);
  SplitHor = new plat::TSeparador(Qt::Vertical, Panel1);
  SplitHor->setObjectName(QStringLiteral("SplitHor"));
  l1->addWidget(SplitHor);
  PanelDat = new QWidget(SplitHor);
  PanelDat->setObjectName(QStringLiteral("PanelDat"));
  PanelSol = new QWidget(SplitHor);
  PanelSol->setObjectName(QStringLiteral("PanelSol"));
  for (QWidget* p : {PanelDat, PanelSol}) {
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
  }
  SplitHor->addWidget(PanelDat);
  SplitHor->addWidget(PanelSol);
  PanelInfo = new QWidget(SplitVert);
  PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
  new QVBoxLayout(PanelInfo);
  SplitVert->addWidget(Panel1);
  SplitVert->addWidget(PanelInfo);
  SplitVert->setStretchFactor(0, 1);
  // The data and the timetables keep the room their controls need; the
  // side panel gives it up.
  SplitVert->setCollapsible(0, false);
  SplitHor->setStretchFactor(0, 1);
  // "Ver solo Solución" leaves the data a strip of 80 pixels; the data
  // frame's own minimum must not hold the timetable back.
  PanelDat->setMinimumHeight(1);
  columna->addWidget(SplitVert, 1);
  setCentralWidget(central);
  connect(SplitHor, &QSplitter::splitterMoved, this, [this] { SplitHorMoved(); });
  connect(SplitVert, &QSplitter::splitterMoved, this, [this] { SplitVertMoved(); });
  // Only the user's own moves into the solution panel run the checks; when
  // the program put the focus there, the user's first click inside does.
  plat::VigilarFoco();
  enfoque_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (!ahora || !PanelSol->isAncestorOf(ahora)) {
      solEntradoPorUsuario_ = false;
      return;
    }
    const bool estaba = antes && PanelSol->isAncestorOf(antes);
    if (!estaba && plat::FocoCedidoPorOculto(antes, ahora) && MarcoDatos &&
        MarcoDatos->isAncestorOf(antes)) {
      // A widget of the data frame hidden by a refresh handed its focus on:
      // it stays in the data frame, where the user was working.
      QWidget* w = antes->parentWidget();
      while (w && w != MarcoDatos && (!w->isVisible() || w->focusPolicy() == Qt::NoFocus))
        w = w->parentWidget();
      (w ? w : MarcoDatos)->setFocus(Qt::OtherFocusReason);
      return;
    }
    if ((estaba && solEntradoPorUsuario_) || !plat::FocoDelUsuario(antes, ahora)) return;
    solEntradoPorUsuario_ = true;
    PanelSolEnter();
  });

  StatusLine = new QStatusBar(this);
  StatusLine->setObjectName(QStringLiteral("StatusLine"));
  StatusLine->setSizeGripEnabled(false);
  // Long hints and figures are cut, never widen the window.
  PanelesEstado[0] = new plat::EtiquetaRecortada(StatusLine);
  PanelesEstado[0]->setMinimumWidth(250);
  OvcMeter1 = new QProgressBar(StatusLine);
  OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
  OvcMeter1->setFixedWidth(100);
  OvcMeter1->setVisible(false);
  PanelesEstado[1] = new QLabel(StatusLine);  // the meter's panel
  PanelesEstado[1]->setVisible(false);
  // The stored lesson's description: cut at 50 pixels it read "Asig: M"
  // and nothing more; it takes a share of the free room, and its tip says
  // what it is and gives the whole text.
  PanelesEstado[2] = new plat::EtiquetaRecortada(StatusLine);
  PanelesEstado[2]->setObjectName(QStringLiteral("PanelSesion"));
  PanelesEstado[2]->setMinimumWidth(50);
  TituloSesionAlmacenada(PanelesEstado[2]);
  PanelesEstado[2]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  StatusLine->addWidget(PanelesEstado[0], 1);
  StatusLine->addWidget(OvcMeter1);
  StatusLine->addWidget(PanelesEstado[2], 1);
  PanelCifras = new plat::EtiquetaRecortada(StatusLine);
  PanelCifras->setObjectName(QStringLiteral("PanelCifras"));
  StatusLine->addPermanentWidget(PanelCifras);
  setStatusBar(StatusLine);
  HabilitarComandos();
}

void TMainForm::CrearMenu(QMenuBar* barra, const std::vector<TItemMenu>& items) {
  QMenu* titulo = nullptr;
  QMenu* sub = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TItemMenu& it = items[i];
    const bool tieneHijos = i + 1 < items.size() && items[i + 1].nivel > it.nivel;
    if (it.nivel == 0) {
      titulo = barra->addMenu(Q(it.texto));
      titulo->setObjectName(it.nombre);
      // A greyed command's tool tip says why.
      titulo->setToolTipsVisible(true);
      sub = nullptr;
      continue;
    }
    QMenu* destino = it.nivel == 2 && sub ? sub : titulo;
    if (!destino) continue;
    if (it.nivel == 1) sub = nullptr;
    if (std::strcmp(it.texto, "-") == 0) {
      QAction* sep = destino->addSeparator();
      sep->setObjectName(it.nombre);
      continue;
    }
    if (tieneHijos) {
      sub = destino->addMenu(Q(it.texto));
      sub->setObjectName(it.nombre);
      sub->setToolTipsVisible(true);
      if (it.hint[0]) sub->menuAction()->setStatusTip(Q(it.hint));
      continue;
    }
    const std::string nombre = it.nombre;
    const std::string manejador = it.manejador;
    QAction* a = Comandos->Definir(nombre, Q(it.texto), QKeySequence(Q(it.atajo)),
                                   [this, nombre, manejador] {
                                     Ejecutar(manejador, Comandos->Accion(nombre));
                                   });
    a->setStatusTip(Q(it.hint));
    if (it.ayuda) a->setProperty("ContextoAyuda", it.ayuda);
    // Qt's shortcut context: the shown menu bar's items only. Ctrl+S removes
    // a line and its lessons: the key belongs to the data frame's line grids,
    // which take the action as their own; from the menu the item acts anywhere.
    a->setShortcutContext(nombre == "MSuprimirLinea" ? Qt::WidgetWithChildrenShortcut
                                                     : Qt::WindowShortcut);
    if (nombre.rfind("MHist", 0) == 0) {
      a->setProperty("historia", true);
      a->setVisible(false);
    }
    if (nombre == "MReorganizarAutomat") a->setCheckable(true);
    destino->addAction(a);
    servicioDe_[nombre] = it.servicio;
    if (NecesitaBarraDatos(manejador)) deBarraDatos_.insert(nombre);
    estadoPropio_[nombre] = it.habilitado;
  }
}

void TMainForm::CrearBarra() {
  SpeedBarInicio = new QWidget(this);
  SpeedBarInicio->setObjectName(QStringLiteral("SpeedBarInicio"));
  SpeedBarInicio->setFixedHeight(38);
  auto* fila = new QHBoxLayout(SpeedBarInicio);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);
  const auto panel = [&](QWidget*& p, const char* nombre) {
    p = new QWidget(SpeedBarInicio);
    p->setObjectName(nombre);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(1);
    fila->addWidget(p);
  };
  panel(PanelSBAbrir, "PanelSBAbrir");
  panel(PanelSBDatos, "PanelSBDatos");
  panel(PanelSBGuardar, "PanelSBGuardar");
  panel(PanelSBSoluc, "PanelSBSoluc");
  fila->addStretch(1);
  const std::map<std::string, QWidget*> paneles = {{"PanelSBAbrir", PanelSBAbrir},
                                                   {"PanelSBDatos", PanelSBDatos},
                                                   {"PanelSBGuardar", PanelSBGuardar},
                                                   {"PanelSBSoluc", PanelSBSoluc}};
  for (const TBotonBarra& b : BotonesBarra()) {
    QWidget* p = paneles.at(b.panel);
    auto* boton = new QToolButton(p);
    boton->setObjectName(b.nombre);
    boton->setAutoRaise(true);
    boton->setFixedSize(35, 35);
    const TPartesHint h = PartesHint(b.hint);
    boton->setToolTip(Q(h.tooltip));
    boton->setStatusTip(Q(h.estado));
    for (const IconoBoton& i : kIconos)
      if (std::strcmp(i.nombre, b.nombre) == 0) {
        boton->setIcon(IconoDeBoton(i));
        boton->setIconSize(QSize(24, 24));
      }
    const std::string manejador = b.manejador;
    connect(boton, &QToolButton::clicked, this, [this, manejador, boton] {
      Ejecutar(manejador, boton);
    });
    p->layout()->addWidget(boton);
    Botones[b.nombre] = boton;
    servicioDe_[b.nombre] = b.servicio;
    if (NecesitaBarraDatos(b.manejador)) deBarraDatos_.insert(b.nombre);
    // Nothing to undo or redo before the first change.
    estadoPropio_[b.nombre] = std::strcmp(b.nombre, "SpeedButtonUndo") != 0 &&
                              std::strcmp(b.nombre, "SpeedButtonRedo") != 0;
    // Inside PanelSBAbrir the style box follows the two buttons.
  }

  auto* cajaEstilos = new QWidget(PanelSBAbrir);
  auto* ce = new QVBoxLayout(cajaEstilos);
  ce->setContentsMargins(4, 0, 0, 0);
  ce->setSpacing(0);
  LEstilos = new QLabel(QStringLiteral("Estilos"), cajaEstilos);
  LEstilos->setObjectName(QStringLiteral("LEstilos"));
  QFont negrita = LEstilos->font();
  negrita.setBold(true);
  LEstilos->setFont(negrita);
  CBEstilos = new QComboBox(cajaEstilos);
  CBEstilos->setObjectName(QStringLiteral("CBEstilos"));
  CBEstilos->setMinimumWidth(140);
  ce->addWidget(LEstilos);
  ce->addWidget(CBEstilos);
  PanelSBAbrir->layout()->addWidget(cajaEstilos);
  connect(CBEstilos, &QComboBox::activated, this, [this] { CBEstilosChange(CBEstilos); });

  CBSincro = new QCheckBox(QStringLiteral("Sincro"), PanelSBDatos);
  CBSincro->setObjectName(QStringLiteral("CBSincro"));
  connect(CBSincro, &QCheckBox::clicked, this, [this] { CBSincroClick(CBSincro); });
  // The settings files store the box as it stands.
  connect(CBSincro, &QCheckBox::toggled, this, [](bool v) { EstadoSincro = v ? 1 : 0; });
  OvcFontComboBox = new QFontComboBox(PanelSBDatos);
  OvcFontComboBox->setObjectName(QStringLiteral("OvcFontComboBox"));
  OvcFontComboBox->setEditable(false);
  OvcFontComboBox->setToolTip(QStringLiteral("Fuentes"));
  OvcFontComboBox->setStatusTip(QStringLiteral("Seleccionar fuente"));
  connect(OvcFontComboBox, &QFontComboBox::currentFontChanged, this,
          [this] { OvcFontComboBoxChange(OvcFontComboBox); });
  OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
  OvcComboSizeFontBox->setObjectName(QStringLiteral("OvcComboSizeFontBox"));
  OvcComboSizeFontBox->setEditable(true);
  for (const char* t : kTamanos) OvcComboSizeFontBox->addItem(QString::fromLatin1(t));
  OvcComboSizeFontBox->setToolTip(QStringLiteral("Tamaño"));
  OvcComboSizeFontBox->setStatusTip(QStringLiteral("Seleccionar tamaño de fuente"));
  connect(OvcComboSizeFontBox, &QComboBox::textActivated, this,
          [this] { OvcComboSizeFontBoxChange(OvcComboSizeFontBox); });
  for (QWidget* w : {static_cast<QWidget*>(CBSincro), static_cast<QWidget*>(OvcFontComboBox),
                     static_cast<QWidget*>(OvcComboSizeFontBox)})
    PanelSBDatos->layout()->addWidget(w);

  PanelSBDatos->hide();
  PanelSBGuardar->hide();
  PanelSBSoluc->hide();
  // The data frame's commands follow its panel (eventFilter).
  PanelSBDatos->installEventFilter(this);
}

void TMainForm::DefinirManejadores() {
  using M = void (TMainForm::*)(QObject*);
  const std::pair<const char*, M> propios[] = {
      {"FileNew", &TMainForm::FileNew},
      {"FileOpen", &TMainForm::FileOpen},
      {"MHistClick", &TMainForm::MHistClick},
      {"MSalvarDatosClick", &TMainForm::MSalvarDatosClick},
      {"MSalvarDatosComoClick", &TMainForm::MSalvarDatosComoClick},
      {"NuevaSolucClick", &TMainForm::NuevaSolucClick},
      {"MSalvarestadoactualClick", &TMainForm::MSalvarestadoactualClick},
      {"MRecuperarEstadosAnterioresClick", &TMainForm::MRecuperarEstadosAnterioresClick},
      {"MCopiaSeguridadClick", &TMainForm::MCopiaSeguridadClick},
      {"MParametrosGeneralesClick", &TMainForm::MParametrosGeneralesClick},
      {"FileExit", &TMainForm::FileExit},
      {"FilePrint", &TMainForm::FilePrint},
      {"MFuenteClick", &TMainForm::MFuenteClick},
      {"OvcFontComboBoxChange", &TMainForm::OvcFontComboBoxChange},
      {"OvcComboSizeFontBoxChange", &TMainForm::OvcComboSizeFontBoxChange},
      {"MMarcoDatosClick", &TMainForm::MMarcoDatosClick},
      {"MReorganizarSistemaClick", &TMainForm::MReorganizarSistemaClick},
      {"MReorganizarAutomatClick", &TMainForm::MReorganizarAutomatClick},
      {"HelpContents", &TMainForm::HelpContents},
      {"HelpHowToUse", &TMainForm::HelpHowToUse},
      {"LayoutClick", &TMainForm::LayoutClick},
      {"CBSincroClick", &TMainForm::CBSincroClick},
      {"CBEstilosChange", &TMainForm::CBEstilosChange},
      {"MAsistenteGenerarClick", &TMainForm::MAsistenteGenerarClick},
  };
  for (const auto& [nombre, m] : propios) manejadores_[nombre] = [this, m](QObject* s) { (this->*m)(s); };

  auto& h = manejadores_;
  // Launchers of other parts' dialogs and commands.
  const std::pair<const char*, const char*> lanzadores[] = {
      {"MAbrirhorariodesdelanube0Click", "Nube"},
      {"MAbrirhorariodesdelanubeClick", "Nube"},
      {"MSalvarhorarioenlanubeClick", "Nube"},
      {"MImportardatosClick", "Importar"},
      {"MExportarClick", "Exportar"},
      {"MCambioIdiomaClick", "CambioIdioma"},
      {"MConfigurarplantillas0Click", "Plantillas"},
      {"HelpAbout", "AcercaDe"},
      {"MHorarioAsignatClick", "HorarioAsignat"},
      {"MExportaraVigilarmentoClick", "Vigilarmento"},
      {"MEnviarEmailClick", "EnviarEmail"},
  };
  // Those that write, send or show the timetable take it with the data as
  // edited.
  const std::set<std::string> leenHorario = {"MSalvarhorarioenlanubeClick", "MExportarClick",
                                             "MExportaraVigilarmentoClick", "MEnviarEmailClick",
                                             "MHorarioAsignatClick"};
  for (const auto& [nombre, servicio] : lanzadores) {
    const char* s = servicio;
    const bool alDia = leenHorario.count(nombre) > 0;
    h[nombre] = [this, s, alDia](QObject* sender) {
      if (!alDia || LlevarDatosAlHorario()) Lanzar(s, sender);
    };
  }
  h["MCambioTextosImpHorariosClick"] = [this](QObject* s) {
    Lanzar("CambioTextos", s);
    AplicarFuente();
  };
  // A new timetable given up ends the command: the wizard has nothing to fill.
  h["MAsistenteEntrarDatos1Click"] = [this](QObject* s) {
    if (::FileNew(*this)) AbrirAsistenteEntrarDatos(s);
  };
  h["MAsistenteEntrarDatos2Click"] = [this](QObject* s) {
    if (!MarcoDatos && !::FileNew(*this)) return;
    AbrirAsistenteEntrarDatos(s);
  };
  h["MAsistenteCombinarHorarios1Click"] = [this](QObject* s) { AbrirAsistenteFundir(s); };
  h["MAsistenteCombinarHorarios2Click"] = [this](QObject* s) {
    // The merge replaces the open timetable: Cancelar keeps it, and a save
    // that did not happen merges nothing.
    if (DatosModificados) {
      const int r = Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
      if (r == plat::IDCANCEL) return;
      if (r == plat::IDYES && SalvarDatos() != 1) return;
    }
    AbrirAsistenteFundir(s);
  };

  // The generator.
  const std::pair<const char*, const char*> modos[] = {
      {"MPonerTodasClick", "PonerTodas"},
      {"MPonerNoColocadasClick", "PonerNoColocadas"},
      {"MPonerEditadaClick", "PonerEditada"},
      {"MPonerAsigMarcadasClick", "PonerAsigMarcadas"},
      {"MMoverNoCondicClick", "MoverNoCondic"},
      {"MMoverMarcadasClick", "MoverMarcadas"},
      {"MMoverEditadaClick", "MoverEditada"},
  };
  for (const auto& [nombre, modo] : modos) {
    const char* m = modo;
    h[nombre] = [this, m](QObject*) { Generar(m); };
  }
  h["MGenerarClick"] = [](QObject*) {};
  h["MPonerActualClick"] = [](QObject* s) {
    if (MarcoSoluc) MarcoSoluc->MPonerGenerarClick(s);
  };
  h["MMoverActualClick"] = [](QObject* s) {
    if (MarcoSoluc) MarcoSoluc->MMoverGenerarClick(s);
  };
  h["MMarcoSolucionesClick"] = [this](QObject*) {
    if (Comandos->Habilitado("MMarcoSoluciones")) NuevoMarcoSoluciones();
  };

  // The data frame; Ejecutar runs these only while its tool bar is shown.
  const auto datos = [](void (TMarcoDatosBase::*m)()) {
    return [m](QObject*) {
      if (MarcoDatos) (MarcoDatos->*m)();
    };
  };
  h["EditCut"] = datos(&TMarcoDatosBase::Cortar);
  h["EditCopy"] = datos(&TMarcoDatosBase::Copiar);
  h["EditPaste"] = datos(&TMarcoDatosBase::Pegar);
  h["MBorrarClick"] = datos(&TMarcoDatosBase::Borrar);
  h["MInsertarClick"] = datos(&TMarcoDatosBase::InsertarLinea);
  h["MRecuperarLineaClick"] = datos(&TMarcoDatosBase::RecuperarLinea);
  h["MFiltroClick"] = datos(&TMarcoDatosBase::CambiarFiltro);
  h["MSuprimirLineaClick"] = [](QObject*) {
    if (MarcoDatos) MarcoDatos->SuprimirLinea(1);
  };
  h["MBuscarClick"] = [](QObject* s) {
    if (MarcoDatos) MarcoDatos->MBuscarClick(s);
  };
  h["MEnviaraDepartClick"] = [](QObject* s) {
    if (MarcoDatos) MarcoDatos->MEnviaraDepartClick(s);
  };
  h["MDuplicarLineaClick"] = [](QObject* s) {
    if (MarcoDatos) MarcoDatos->MDuplicarLineaClick(s);
  };
  h["MReplicarLineaProfesClick"] = [](QObject*) {
    if (MarcoDatos) MarcoDatos->ReplicarLinea(1);
  };
  h["MReplicarLineaGruposClick"] = [](QObject*) {
    if (MarcoDatos) MarcoDatos->ReplicarLinea(2);
  };

  // The current solution frame.
  const auto soluc = [](void (TMarcoSolucBase::*m)(QObject*)) {
    return [m](QObject* s) {
      if (MarcoSoluc) (MarcoSoluc->*m)(s);
    };
  };
  // Copy and edit take the chosen cell on a timetable tab, the row's
  // session on a report tab.
  const auto esHorario = [] { return MarcoSoluc->EnPestanaHorario(); };
  h["SpeedButtonCopiarClick"] = [esHorario](QObject* s) {
    if (!MarcoSoluc) return;
    if (esHorario())
      MarcoSoluc->MCopiarClick(s);
    else
      MarcoSoluc->MCopiar1Click(s);
  };
  h["SpeedButtonEditarClick"] = [esHorario](QObject* s) {
    if (!MarcoSoluc) return;
    if (esHorario())
      MarcoSoluc->MEditarClick(s);
    else
      MarcoSoluc->MEditar2Click(s);
  };
  h["SpeedButtonQuitarClick"] = soluc(&TMarcoSolucBase::MQuitarClick);
  h["SpeedButtonPonerClick"] = soluc(&TMarcoSolucBase::MPonerClick);
  h["SpeedButtonFijarClick"] = soluc(&TMarcoSolucBase::MFijarClick);
  h["SpeedButtonfijartodoClick"] = soluc(&TMarcoSolucBase::MFijartodoClick);
  h["SpeedButtonFijarhorarioClick"] = soluc(&TMarcoSolucBase::MFijarhorarioClick);
  h["SpeedButtonMarcarClick"] = soluc(&TMarcoSolucBase::MMarcarClick);
  h["SpeedButtonMarcartodoClick"] = soluc(&TMarcoSolucBase::MMarcartodoClick);
  h["SpeedButtonPermutarClick"] = soluc(&TMarcoSolucBase::MPermutarClick);
  h["SpeedButtonIntercambiarClick"] = soluc(&TMarcoSolucBase::MIntercambiarClick);
  const auto refrescar = [] {
    if (MarcoSoluc) MarcoSoluc->Refrescar();
  };
  // A generation undone or redone gives back a timetable built from the
  // data of its time: the data typed since reach it (a rebuild lists what
  // they no longer hold), and so do the marks that forbid its lessons now.
  const auto alDia = [] {
    LlevarDatosAlHorario();
    for (TMarcoSolucBase* m : ListaMarcoSoluc)
      if (m) m->Refrescar();
  };
  // A suppressed line's step puts its row back, or takes it out again,
  // through the data frame, and the timetable follows.
  LineasDeshacer.reponer = [](const std::vector<std::string>& campos, const TLineaAsig& registro) {
    return MarcoDatos ? MarcoDatos->ReponerLinea(campos, registro) : -1;
  };
  LineasDeshacer.quitar = [](int32_t linea, std::vector<std::string>* campos) {
    return MarcoDatos && MarcoDatos->QuitarLinea(linea, campos);
  };
  LineasDeshacer.alHorario = [] { return LlevarDatosAlHorario(); };
  h["SpeedButtonUndoClick"] = [refrescar, alDia](QObject*) { SpeedButtonUndo(refrescar, alDia); };
  h["SpeedButtonRedoClick"] = [refrescar, alDia](QObject*) { SpeedButtonRedo(refrescar, alDia); };
  h["ConfigurarceldaClick"] = [this](QObject*) {
    if (!MarcoSoluc) return;
    MarcoSoluc->ConfigurarCelda();
    AplicarFuente();
    SalvarConfiguracionDelHorario();
  };
  h["SpeedButtonCopiaClipClick"] = [this](QObject* s) {
    if (MarcoSoluc && MarcoSoluc->TipoHorario() >= 1 && MarcoSoluc->TipoHorario() <= 6)
      Lanzar("Portapapeles", s);
  };
}

static bool LeeOEscribeDatos(const std::string& manejador) {
  // The commands that read the data, write them or leave them: each takes
  // what is being typed in the data frame first.
  static const std::set<std::string> comandos = {
      "FileNew", "FileOpen", "MHistClick", "MSalvarDatosClick", "MSalvarDatosComoClick",
      "NuevaSolucClick", "MSalvarestadoactualClick", "MRecuperarEstadosAnterioresClick",
      "MParametrosGeneralesClick", "FilePrint", "MReorganizarSistemaClick",
      "MAsistenteGenerarClick", "MAbrirhorariodesdelanube0Click", "MAbrirhorariodesdelanubeClick",
      "MSalvarhorarioenlanubeClick", "MImportardatosClick", "MExportarClick",
      "MHorarioAsignatClick", "MExportaraVigilarmentoClick", "MEnviarEmailClick",
      "MAsistenteEntrarDatos1Click", "MAsistenteCombinarHorarios1Click",
      "MAsistenteCombinarHorarios2Click", "MPonerTodasClick", "MPonerNoColocadasClick",
      "MPonerEditadaClick", "MPonerAsigMarcadasClick", "MMoverNoCondicClick",
      "MMoverMarcadasClick", "MMoverEditadaClick", "MPonerActualClick", "MMoverActualClick",
      "MMarcoSolucionesClick", "SpeedButtonCopiaClipClick"};
  return comandos.count(manejador) != 0;
}

void TMainForm::Ejecutar(const std::string& manejador, QObject* sender) {
  const auto it = manejadores_.find(manejador);
  if (it == manejadores_.end()) return;
  if (NecesitaBarraDatos(manejador) && !BarraDatosVisible()) return;
  if (MarcoDatos && LeeOEscribeDatos(manejador) && !MarcoDatos->PostearEdicion()) return;
  // A table that fails is told; nothing is thrown out of the event loop,
  // which would end the program with the user's work.
  try {
    it->second(sender);
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
}

QAction* TMainForm::Item(const std::string& nombre) const { return Comandos->Accion(nombre); }

QToolButton* TMainForm::Boton(const std::string& nombre) const {
  const auto it = Botones.find(nombre);
  return it == Botones.end() ? nullptr : it->second;
}

QMenuBar* TMainForm::MenuActual() const {
  return qobject_cast<QMenuBar*>(Menus->currentWidget());
}

void TMainForm::MostrarMenu(QMenuBar* menu) {
  // Null: no menu at all (the data-entry wizard guides the user then).
  Menus->setVisible(menu != nullptr);
  if (menu) Menus->setCurrentWidget(menu);
  // Only the shown bar's items answer their shortcuts.
  for (QMenuBar* b : {MenuInicio, MenuDatos}) b->setEnabled(b == menu);
}

bool TMainForm::EstadoEfectivo(const std::string& nombre, bool v,
                               const std::set<std::string>& instalados) const {
  const auto s = servicioDe_.find(nombre);
  if (s == servicioDe_.end() || !v || !ServicioDisponible(s->second, instalados)) return false;
  // The Editar commands act on the data frame only while its panel is
  // shown: with a timetable in front their keys (Ctrl+F, Ctrl+U ...) would
  // fire from the hidden menu and do nothing.
  if (deBarraDatos_.count(nombre) && !BarraDatosVisible()) return false;
  // The print items offer only what the dispatch can print from here.
  if (s->second == servicio::Imprimir) return ImpresionPosible();
  // The commands of the current solution frame need one; pasting needs
  // a session or a free text copied or cut.
  if (s->second == servicio::MarcoSoluc && nombre != "MMarcoSoluciones" && !MarcoSoluc) return false;
  // The cell commands act on the session or free text of the chosen cell;
  // copying an empty cell still empties what was copied.
  const bool copiado = SesionEditada >= 0 || TextoLibreEditado.Posicion >= 0;
  static const std::set<std::string> deCelda = {
      "SpeedButtonQuitar", "SpeedButtonFijar", "SpeedButtonfijartodo",
      "SpeedButtonFijarhorario", "SpeedButtonMarcar", "SpeedButtonMarcartodo", "MMoverActual"};
  const bool celda = MarcoSoluc && MarcoSoluc->HayCeldaElegida();
  if (deCelda.count(nombre) && !celda) return false;
  if (nombre == "SpeedButtonCopiar") return celda || copiado;
  if (nombre == "SpeedButtonPermutar") return MarcoSoluc && MarcoSoluc->PuedePermutar();
  if (nombre == "SpeedButtonIntercambiar") return MarcoSoluc && MarcoSoluc->PuedeIntercambiar();
  if (nombre == "SpeedButtonPoner") return copiado;
  if (nombre == "SpeedButtonEditar") return MarcoSoluc && MarcoSoluc->PuedeEditar();
  if (nombre == "MPonerActual") return MarcoSoluc && MarcoSoluc->PuedePonerActual();
  return true;
}

void TMainForm::HabilitarComandos() {
  const std::set<std::string> instalados = Servicios.Instalados();
  for (const auto& [nombre, servicio] : servicioDe_) {
    const bool v = EstadoEfectivo(nombre, estadoPropio_[nombre], instalados);
    if (QAction* a = Item(nombre)) a->setEnabled(v);
    if (QToolButton* b = Boton(nombre)) b->setEnabled(v);
  }
}

void TMainForm::PonerEstadoItem(const std::string& nombre, bool v) {
  if (servicioDe_.find(nombre) == servicioDe_.end()) return;
  estadoPropio_[nombre] = v;
  const bool e = EstadoEfectivo(nombre, v, Servicios.Instalados());
  if (QAction* a = Item(nombre)) a->setEnabled(e);
  if (QToolButton* b = Boton(nombre)) b->setEnabled(e);
}

// ---------------------------------------------------------------- life cycle

void TMainForm::FormCreate() {
  if (!ReservarMemoria()) return;
  if (DirPrograma.empty()) DirPrograma = plat::DirProgramaPorDefecto();
  // Runs and regeneration number the lines with the data checks.
  FuncionNumerar = [] { return static_cast<int>(Numerar()); };
  LeerConfiguracion(CONFIG_GLOBAL, RutaConfiguracion(CONFIG_GLOBAL, DirPrograma, {}));
  LeerNombreCentro(DirPrograma);
  AbrirIdioma(plat::BuscarArchivo(DirPrograma,
                                  std::string(plat::TextoCampo(NombreIdioma)) + ".IDI"));
  // Messages before the first activation have their captions too.
  CargarTitulosMensaje();
  ActualizarHistoria();
  ConfiguracionLeida();
  // Nearly closed until a timetable is opened; the stored sizes wait for it.
  PonerAltoPanelSol(5);
  PonerAnchoPanelInfo(5);
  {
    const QSignalBlocker b1(OvcFontComboBox), b2(OvcComboSizeFontBox);
    OvcFontComboBox->setCurrentFont(plat::FuentePantalla(FuenteGlobal));
    OvcComboSizeFontBox->setEditText(QString::number(FuenteGlobal.Tamano));
  }
  // Whichever table finds the program folder unwritable, the user hears it
  // once, at the next turn of the event loop.
  plat::dbase::AlRetenerTablas = [this] {
    QTimer::singleShot(0, this, [this] { AvisarTablasEnMemoria(); });
  };
  ReiniciarTablas();
  RelojRespaldo = &reloj_;
  IniciarReloj(reloj_, Ahora());
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    ocioso_ = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AppIdle(); });
  estilos_.Cargar(plat::BuscarArchivo(DirPrograma, "Estilos"));
  {
    const QSignalBlocker b(CBEstilos);
    CBEstilos->clear();
    CBEstilos->addItems(estilos_.Nombres());
    if (EstiloElegido >= 0 && EstiloElegido < CBEstilos->count()) {
      CBEstilos->setCurrentIndex(EstiloElegido);
      estilos_.Aplicar(EstiloElegido);
    }
  }
  creado_ = true;
}

void TMainForm::CrearMarcoDatosInicial() {
  if (MarcoDatos || !creado_) return;
  MarcoDatos = Servicios.CrearMarcoDatos ? Servicios.CrearMarcoDatos(*this)
                                         : new TMarcoDatosBase(this);
  if (MarcoDatos->objectName().isEmpty()) MarcoDatos->setObjectName(QStringLiteral("MarcoDatos"));
  MarcoDatos->hide();
  TMarcoDatosBase* m = MarcoDatos;
  connect(m, &QObject::destroyed, this, [m] {
    if (MarcoDatos == m) MarcoDatos = nullptr;
  });
}

void TMainForm::FormActivate() {
  if (!creado_) return;
  TraducirFormulario(this);
  CargarTitulosMensaje();
  const char* claves[MaxDias] = {"SLunes",   "SMartes", "SMiercoles", "SJueves",
                                 "SViernes", "SSabado", "SDomingo"};
  const char* dias[MaxDias] = {"Lunes",   "Martes", "Miercoles", "Jueves",
                               "Viernes", "Sabado", "Domingo"};
  for (int d = 0; d < MaxDias; ++d) Traducir(claves[d], dias[d], NombresDias[d]);
  PonerTitulo();
  TraducirVentanaAyuda();
}

void TMainForm::FormDestroy() {
  if (destruido_) return;
  destruido_ = true;
  QObject::disconnect(ocioso_);
  RelojRespaldo = nullptr;
  SalvarConfiguracion(CONFIG_GLOBAL, RutaConfiguracion(CONFIG_GLOBAL, DirPrograma, {}));
  LiberarMemoria();
  CerrarIdioma();
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // A refused value being typed keeps the program open on it.
  if (creado_ && MarcoDatos && !MarcoDatos->PostearEdicion()) {
    e->ignore();
    return;
  }
  if (!creado_ || PuedeCerrarVentana(*this)) {
    e->accept();
  } else {
    e->ignore();
  }
}

void TMainForm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(e);
}

bool TMainForm::eventFilter(QObject* o, QEvent* e) {
  if (o == PanelSBDatos && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
    HabilitarComandos();
  return TVentanaAnfitriona::eventFilter(o, e);
}

bool TMainForm::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TMainForm::ShowHint(const QString& hint) {
  if (PanelesEstado[0]) PanelesEstado[0]->setText(hint);
}

void TMainForm::AppIdle() {
  if (!RelojRespaldo) return;
  // Every event loop blocks, a dialog's and a message box's too: the copy
  // waits for the program's own idle time, with no dialog or menu open,
  // and comes on the first idle tick after it closes.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
      QThread::currentThread()->loopLevel() > 1)
    return;
  AutoSalvar(*RelojRespaldo, Ahora(), Servicios.GeneradorAbierto && Servicios.GeneradorAbierto());
}

void TMainForm::CBEstilosChange(QObject*) {
  if (MarcoDatos) {
    const std::string t = MarcoDatos->PestanaActiva();
    if (t == "TabConex" || t == "TabPGA") MarcoDatos->MostrarPestana("TabNomAsg");
  }
  const int i = CBEstilos->currentIndex();
  if (estilos_.Aplicar(i)) EstiloElegido = i;
}

void TMainForm::MemoriaInsuficiente(const char* lugar) { ::MemoriaInsuficiente(lugar); }

// ---------------------------------------------------------------- frames and layout

int TMainForm::AltoBarra() const { return SpeedBarInicio->height(); }

void TMainForm::PonerAltoPanelSol(int alto) {
  int total = SplitHor->height();
  if (total <= 0) total = std::max(0, height() - AltoBarra() - 60);
  alto = std::clamp(alto, 0, total);
  SplitHor->setSizes({total - alto, alto});
  PanelSol->update();
  MarcarLayout();
}

void TMainForm::MarcarLayout() {
  // The layout button whose height is in force shows pressed, as a choice
  // of three: pressing it again would change nothing.
  const int total = SplitHor->height();
  const QList<int> tamanos = SplitHor->sizes();
  const int actual = tamanos.size() > 1 ? tamanos[1] : 0;
  const std::pair<const char*, BotonLayout> botones[] = {{"SBLayout1", BotonLayout::DatosYSolucion},
                                                         {"SBLayout2", BotonLayout::SoloDatos},
                                                         {"SBLayout3", BotonLayout::SoloSolucion}};
  for (const auto& [nombre, tipo] : botones) {
    QToolButton* b = Boton(nombre);
    if (!b) continue;
    const std::optional<int> alto = AltoLayout(tipo, height(), AltoBarra(), HayErrores != 0);
    const bool enVigor = total > 0 && alto && std::clamp(*alto, 0, total) == actual;
    b->setCheckable(true);
    b->setAutoExclusive(false);
    b->setChecked(enVigor);
    b->setAutoExclusive(true);
  }
}

void TMainForm::PonerAnchoPanelInfo(int ancho) {
  int total = SplitVert->width();
  if (total <= 0) total = width();
  ancho = std::clamp(ancho, 0, total);
  SplitVert->setSizes({total - ancho, ancho});
  PanelInfo->update();
}

bool TMainForm::BarraDatosVisible() const { return !PanelSBDatos->isHidden(); }
bool TMainForm::BarraSolucVisible() const { return !PanelSBSoluc->isHidden(); }

void TMainForm::AbrirMarcoDatos(int a) {
  if (MarcoDatos && MarcoDatos->parentWidget() == PanelDat) {
    AjustarPaneles();
    MarcoDatos->show();
    MarcoDatos->raise();
    return;
  }
  PanelSBGuardar->show();
  MostrarMenu(MenuDatos);
  const int32_t errores = HayErrores;
  if (a == 0) AsignaClaves();
  Tag = a;
  // The hidden frame of start-up is replaced by a docked one.
  delete MarcoDatos;
  TMarcoDatosBase* m = Servicios.CrearMarcoDatos ? Servicios.CrearMarcoDatos(*this)
                                                 : new TMarcoDatosBase(this);
  if (m->objectName().isEmpty()) m->setObjectName(QStringLiteral("MarcoDatos"));
  MarcoDatos = m;
  connect(m, &QObject::destroyed, this, [m] {
    if (MarcoDatos == m) MarcoDatos = nullptr;
  });
  TraducirFormulario(m);
  m->setParent(PanelDat);
  PanelDat->layout()->addWidget(m);
  HayErrores = errores;
  AjustarPaneles();
  m->show();
  m->setFocus();
  HabilitarComandos();
}

void TMainForm::NuevoMarcoSoluciones() {
  if (!MarcoDatos || MarcoDatos->parentWidget() != PanelDat) AbrirMarcoDatos(0);
  estadoPropio_["MMarcoSoluciones"] = true;
  estadoPropio_["MExportar"] = true;
  HabilitarComandos();
  int i = 0;
  while (i < MaxMarcosSoluc && MarcoSolucUsado[i]) ++i;
  if (i == MaxMarcosSoluc) return;
  TMarcoSolucBase* m = Servicios.CrearMarcoSoluc ? Servicios.CrearMarcoSoluc(*this)
                                                 : new TMarcoSolucBase(this);
  QString nombre = m->objectName().isEmpty() ? QStringLiteral("MarcoSoluc") : m->objectName();
  if (i > 0) nombre += QStringLiteral("_%1").arg(i);
  m->setObjectName(nombre);
  ListaMarcoSoluc[i] = m;
  connect(m, &QObject::destroyed, this, [this, m] { MarcoSolucCerrado(m); });
  if (i == 0) {
    m->setParent(PanelSol);
    PanelSol->layout()->addWidget(m);
  }
  TraducirFormulario(m);
  m->Tag = i;
  MarcoSolucUsado[i] = 1;
  MarcoSoluc = m;
  if (i > 0) {
    m->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    m->resize(800, 500);
  }
  m->show();
  m->Refrescar();
}

void TMainForm::MarcoSolucCerrado(TMarcoSolucBase* marco) {
  for (int i = 0; i < MaxMarcosSoluc; ++i)
    if (ListaMarcoSoluc[i] == marco) {
      ListaMarcoSoluc[i] = nullptr;
      MarcoSolucUsado[i] = 0;
    }
  if (MarcoSoluc == marco) MarcoSoluc = nullptr;
}

void TMainForm::AjustarPaneles() {
  if (!MarcoDatos) return;
  for (int i = 1; i < MaxMarcosSoluc; ++i)
    if (MarcoSolucUsado[i]) return;
  if (HayErrores) {
    AltoPanelSol = 0;
    PonerAltoPanelSol(0);
  } else {
    AltoPanelSol = AltoPanelSolGuardado;
    PonerAltoPanelSol(AltoPanelSol);
  }
  const int actual = MarcoDatos->PosicionSplitErrores();
  const int nueva =
      ::PosicionSplitErrores(actual, MarcoDatos->height(), HayErrores != 0, false);
  if (nueva != actual) MarcoDatos->MoverSplitErrores(nueva);
}

void TMainForm::VaciarTablaErrores() { ::VaciarTablaErrores(); }

void TMainForm::OcultarBuscar() {
  if (MarcoDatos) MarcoDatos->OcultarBuscar();
}

void TMainForm::RepintarHorarios() {
  for (TMarcoSolucBase* m : ListaMarcoSoluc)
    if (m) m->Refrescar();
}

void TMainForm::SincronizarDatosSoluc() {
  if (!CBSincro->isChecked() || !MarcoDatos || !MarcoSoluc || HayErrores || !DataMod) return;
  struct Par {
    const char* datos;
    const char* soluc;
    int tipo;
    TTable* tabla;
  };
  const Par pares[] = {{"TabProfes", "TabProfe", 1, &DataMod->TablaProf},
                       {"TabGrupos", "TabGrupo", 2, &DataMod->TablaGrup},
                       {"TabAulas", "TabAula", 3, &DataMod->TablaAula}};
  const std::string pd = MarcoDatos->PestanaActiva();
  const std::string ps = MarcoSoluc->PestanaActiva();
  for (const Par& p : pares) {
    if (pd != p.datos || ps != p.soluc) continue;
    if (!p.tabla->Active()) return;
    DataMod->Sincronizando = 1;
    MarcoSoluc->SincronizarCon(p.tipo, p.tabla->FieldByName("ABREV").AsString());
    DataMod->Sincronizando = 0;
    return;
  }
}

void TMainForm::LayoutClick(QObject* sender) {
  const QString n = sender ? sender->objectName() : QString();
  BotonLayout b;
  if (n == QLatin1String("SBLayout1"))
    b = BotonLayout::DatosYSolucion;
  else if (n == QLatin1String("SBLayout2"))
    b = BotonLayout::SoloDatos;
  else if (n == QLatin1String("SBLayout3"))
    b = BotonLayout::SoloSolucion;
  else
    return;
  const std::optional<int> alto = AltoLayout(b, height(), AltoBarra(), HayErrores != 0);
  if (!alto) {
    MarcarLayout();
    return;
  }
  AltoPanelSol = AltoPanelSolGuardado = *alto;
  PonerAltoPanelSol(*alto);
  if (MarcoDatos) MarcoDatos->Renumerar();
}

void TMainForm::SplitHorMoved() {
  MarcarLayout();
  AltoPanelSol = PanelSol->height();
  if (!HayErrores) AltoPanelSolGuardado = AltoPanelSol;
  if (MarcoDatos) MarcoDatos->Renumerar();
}

void TMainForm::SplitVertMoved() { AnchoPanelInfo = PanelInfo->width(); }

void TMainForm::PanelSolEnter() {
  // The checks move table cursors, which may move the focus again.
  static bool enCurso = false;
  if (!MarcoDatos || enCurso) return;
  enCurso = true;
  MarcoDatos->FormDeactivate();
  MarcoDatos->ComprobarErrores();
  enCurso = false;
}

void TMainForm::CBSincroClick(QObject*) { SincronizarDatosSoluc(); }

void TMainForm::CerrarVentanas() {
  for (QWidget** v : {&FormPref, &FormInfoSesion, &FormColorNomAsg, &FormDistriConex}) {
    if (!*v) continue;
    QWidget* w = *v;
    *v = nullptr;
    w->close();
    delete w;
  }
  if (MarcoDatos) {
    TMarcoDatosBase* m = MarcoDatos;
    MarcoDatos = nullptr;
    m->close();
    delete m;
  }
  CerrarMarcosSoluc();
}

void TMainForm::CerrarMarcosSoluc() {
  for (int i = 0; i < MaxMarcosSoluc; ++i) {
    TMarcoSolucBase* m = ListaMarcoSoluc[i];
    if (!m || !MarcoSolucUsado[i]) continue;
    m->close();
    delete m;  // its slot is cleared as it goes
  }
  MarcoSoluc = nullptr;
  HabilitarComandos();
}

void TMainForm::PanelesNuevoHorario() {
  AnchoPanelInfo = width() - 500;
  PonerAnchoPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolGuardado = static_cast<int>((height() - AltoBarra()) / 2);
  PonerAltoPanelSol(AltoPanelSol);
}

QSize TMainForm::TamanoVentana() const {
  if (isVisible() || !screen()) return size();
  return screen()->availableGeometry().size();
}

void TMainForm::ConfiguracionLeida() {
  const QSize s = TamanoVentana();
  AjustarPanelesConfiguracion(s.width(), s.height());
  // A stored height under a quarter of the window (the nearly closed
  // default, or a frame once squeezed) would leave the timetable one row
  // high; 0 is the user's own "Ver solo Datos" and stays.
  const int altoMinimoPanelSol = std::max(100, s.height() / 4);
  if (AltoPanelSolGuardado > 0 && AltoPanelSolGuardado < altoMinimoPanelSol)
    AltoPanelSol = AltoPanelSolGuardado = s.height() / 2;
  PonerAnchoPanelInfo(AnchoPanelInfo);
  PonerAltoPanelSol(HayErrores ? 0 : AltoPanelSolGuardado);
  CBSincro->setChecked(EstadoSincro != 0);
  if (QAction* a = Item("MReorganizarAutomat")) a->setChecked(ReorganizacionAutomatica != 0);
}

void TMainForm::EnfocarMarcoDatos() {
  if (MarcoDatos) MarcoDatos->setFocus();
}

void TMainForm::DeshabilitarDeshacer() {
  estadoPropio_["SpeedButtonUndo"] = false;
  estadoPropio_["SpeedButtonRedo"] = false;
  HabilitarComandos();
}

// ---------------------------------------------------------------- translation

void TMainForm::TraducirFormulario(QWidget* forma) {
  TraducirFormularioQt(forma, plat::BuscarArchivo(
                                  DirPrograma, std::string(plat::TextoCampo(NombreIdioma)) + ".IDI"));
  if (!forma || forma == this) return;
  std::erase_if(traducidos_, [](const QPointer<QWidget>& p) { return p.isNull(); });
  for (const QPointer<QWidget>& p : traducidos_)
    if (p == forma) return;
  traducidos_.emplace_back(forma);
}

void TMainForm::TraducirVentanasAbiertas() {
  TraducirFormulario(this);
  TituloSesionAlmacenada(PanelesEstado[2]);
  PonerTitulo();
  TraducirVentanaAyuda();
  std::vector<QWidget*> hechos;
  if (MarcoDatos) {
    TraducirFormulario(MarcoDatos);
    MarcoDatos->CambiarIdioma();
    hechos.push_back(MarcoDatos);
  }
  if (SolucionCargada && MarcoSoluc) {
    TraducirFormulario(MarcoSoluc);
    MarcoSoluc->TitulosInformes();
    hechos.push_back(MarcoSoluc);
  }
  // Every other form still open: the other solution frames, the floating
  // windows and the dialogs under the one that changed the language.
  const std::vector<QPointer<QWidget>> abiertos = traducidos_;
  for (const QPointer<QWidget>& p : abiertos) {
    if (p.isNull() || std::find(hechos.begin(), hechos.end(), p.data()) != hechos.end()) continue;
    TraducirFormulario(p.data());
    if (auto* m = dynamic_cast<TMarcoSolucBase*>(p.data())) m->TitulosInformes();
  }
  // Texts built from the language's words, not from a form's captions: the
  // figures in the status bar and the timetables' day names are drawn
  // again, and the preference panel counts again.
  if (SolucionCargada)
    for (TMarcoSolucBase* m : ListaMarcoSoluc)
      if (m) m->Refrescar();
  if (auto* n = dynamic_cast<TNucleoDatos*>(MarcoDatos); n && FormPref && FormPref->isVisible())
    n->ActualizarPreferencias();
}

// ---------------------------------------------------------------- caption, fonts, printing

void TMainForm::PonerTitulo() { setWindowTitle(Q(TextoTitulo(ArchivoDatos))); }

void TMainForm::AplicarFuente() {
  const QFont f = plat::FuentePantalla(FuenteGlobal);
  if (MarcoDatos) {
    if (!MarcoDatos->TieneRejillas()) return;
    MarcoDatos->AplicarFuente(f);
  }
  if (MarcoSoluc) MarcoSoluc->AplicarFuente(f);
}

void TMainForm::MFuenteClick(QObject*) {
  FuenteGlobal = plat::DialogoFuente(this, FuenteGlobal);
  {
    const QSignalBlocker b1(OvcFontComboBox), b2(OvcComboSizeFontBox);
    OvcFontComboBox->setCurrentFont(plat::FuentePantalla(FuenteGlobal));
    OvcComboSizeFontBox->setEditText(QString::number(FuenteGlobal.Tamano));
  }
  AplicarFuente();
}

void TMainForm::OvcFontComboBoxChange(QObject*) {
  FuenteGlobal.Nombre = OvcFontComboBox->currentFont().family().toStdString();
  AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange(QObject*) {
  const int n = TamanoDeTexto(OvcComboSizeFontBox->currentText().toStdString());
  if (n > 0) FuenteGlobal.Tamano = n;
  AplicarFuente();
}

TContextoImpresion TMainForm::ContextoImpresion() const {
  TContextoImpresion c;
  c.incidenciasActiva = FormIncidencias && FormIncidencias->isActiveWindow();
  c.barraDatos = BarraDatosVisible() && MarcoDatos;
  c.barraSoluc = BarraSolucVisible() && MarcoSoluc;
  if (MarcoDatos) {
    c.erroresConFoco = MarcoDatos->ErroresConFoco();
    c.pestanaDatos = MarcoDatos->PestanaActiva();
  }
  if (MarcoSoluc) {
    c.pestanaSoluc = MarcoSoluc->PestanaActiva();
    c.pestanaOtros = MarcoSoluc->PestanaOtros();
  }
  return c;
}

bool TMainForm::ImpresionPosible() const {
  if (!Servicios.Imprimir) return false;
  const TEleccionImpresion e = ElegirImpresion(ContextoImpresion());
  if (e.informe == TInforme::Ninguno) return false;
  if (!Servicios.ImprimeInforme) return true;
  // The tabs that ask first may end in either of two reports.
  if (e.preguntarAsignaturas)
    return Servicios.ImprimeInforme(static_cast<int>(TInforme::EstructPr)) &&
           Servicios.ImprimeInforme(static_cast<int>(e.informe));
  return Servicios.ImprimeInforme(static_cast<int>(e.informe));
}

void TMainForm::FilePrint(QObject*) {
  TEleccionImpresion e = ElegirImpresion(ContextoImpresion());
  // What prints the timetable takes it with the data as edited; a list of
  // the data reads no session and rebuilds nothing.
  const bool leeHorario = e.informe == TInforme::Horario || e.informe == TInforme::Horarios ||
                          e.informe == TInforme::Listasd || e.informe == TInforme::ListasE;
  if (leeHorario && !LlevarDatosAlHorario()) return;
  // A printed timetable shows the comments being typed.
  if (VolcarEdicionesPendientes) VolcarEdicionesPendientes();
  if (e.preguntarAsignaturas &&
      Mensaje(Traducir("SIncluirListAsig", "¿Incluir lista de asignaturas?"), TitulosMensaje[0],
              plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
    e.informe = TInforme::EstructPr;
  if (e.informe != TInforme::Ninguno && Servicios.Imprimir)
    Servicios.Imprimir(*this, static_cast<int>(e.informe));
  if (e.refrescarPreferencias && MarcoDatos) MarcoDatos->MostrarPreferencias();
}

void TMainForm::MMarcoDatosClick(QObject*) {
  AnchoPanelInfo = width() - 500;
  PonerAnchoPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolGuardado = 0;
  PonerAltoPanelSol(0);
}

void TMainForm::MReorganizarSistemaClick(QObject*) {
  SesionesAlDia = 0;
  if (!MarcoDatos) return;
  MarcoDatos->TablasAMemoria();
  // The timetable shown names the sessions just rebuilt.
  if (MarcoDatos->ComprobarErrores() && Reorganizar() && MarcoSoluc) MarcoSoluc->Refrescar();
  MarcoDatos->MostrarPestana("TabNomAsg");
  AbrirMarcoDatos(0);
}

void TMainForm::MReorganizarAutomatClick(QObject*) {
  ReorganizacionAutomatica = ReorganizacionAutomatica ? 0 : 1;
  if (QAction* a = Item("MReorganizarAutomat")) a->setChecked(ReorganizacionAutomatica != 0);
}

// ---------------------------------------------------------------- file commands

void TMainForm::FileNew(QObject*) { ::FileNew(*this); }
void TMainForm::FileOpen(QObject*) { ::FileOpen(*this); }

void TMainForm::MHistClick(QObject* sender) {
  const auto* a = qobject_cast<QAction*>(sender);
  if (!a) return;
  ::MHistClick(*this, a->data().toString().toStdString());
}

// With errors on the list, the data are checked again before a save: a
// finding mended since stays listed no longer.
bool TMainForm::ErroresAlDiaParaSalvar() {
  if (!HayErrores || !MarcoDatos) return true;
  if (!MarcoDatos->PostearEdicion()) return false;
  MarcoDatos->ComprobarErrores();
  AjustarPaneles();
  return true;
}

// A save brings the data being edited to the timetable first, and writes
// them even when errors keep them from it (SalvarHorarioDelUsuario).
void TMainForm::MSalvarDatosClick(QObject*) {
  if (ErroresAlDiaParaSalvar()) ::MSalvarDatosClick(*this);
}
void TMainForm::MSalvarDatosComoClick(QObject*) {
  if (ErroresAlDiaParaSalvar()) ::MSalvarDatosComoClick(*this);
}

void TMainForm::MSalvarestadoactualClick(QObject*) {
  if (LlevarDatosAlHorario()) SalvarEstadoActual();
}

void TMainForm::MRecuperarEstadosAnterioresClick(QObject*) {
  TFormEstados f(this);
  TraducirFormulario(&f);
  if (f.exec() != QDialog::Accepted || f.EstadoElegido() <= 0) return;
  RecuperarEstado(*this, f.EstadoElegido());
}

void TMainForm::MCopiaSeguridadClick(QObject*) {
  TFormRespaldo f(this);
  TraducirFormulario(&f);
  f.Rellenar();
  f.exec();
}

void TMainForm::NuevaSolucClick(QObject*) {
  // Organising checks the working tables, which only the data frame fills.
  if (!Servicios.CrearMarcoDatos) return;
  ::NuevaSolucClick(*this);
}

void TMainForm::MParametrosGeneralesClick(QObject*) {
  // Accepted, the parameters build the windows anew, which take the marks
  // as they stand: one set under a placed lesson since the timetable was
  // last looked at is judged first, its lesson taken out and listed.
  MarcasAlDia();
  ::MParametrosGeneralesClick(*this);
}

void TMainForm::FileExit(QObject*) { close(); }

void TMainForm::ActualizarHistoria() { ActualizarHistoriaArchivos(ArchivoDatos); }

int TMainForm::SalvarDatos(const std::string& ruta) { return SalvarHorarioDelUsuario(*this, ruta); }

void TMainForm::ReiniciarTablas() {
  if (!DataMod) return;
  std::string error;
  if (::ReiniciarTablas(*DataMod, DirPrograma, &error)) {
    avisoTablas_.clear();
    return;
  }
  // Tables kept in memory have their own notice; another failure is told
  // once, not at every open.
  if (!plat::dbase::TablasEnMemoria().empty() || error == avisoTablas_) return;
  avisoTablas_ = error;
  Mensaje(Traducir("SErrorReiniciarTablas", "No se han podido reiniciar las tablas de trabajo: ") +
              plat::Utf8AWin1252(error),
          TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

void TMainForm::AvisarTablasEnMemoria() {
  const std::string texto = TextoTablasEnMemoria(DirPrograma);
  if (texto.empty()) return;  // written meanwhile
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

std::optional<int> TMainForm::MostrarParaGen() {
  if (!Servicios.ParaGen) return std::nullopt;
  return Servicios.ParaGen(*this);
}

void TMainForm::AbrirSolucionSeparada() { MAbrirSolClick(*this); }

std::string TMainForm::DialogoAbrir(const std::string& carpeta, const std::string& descripcion,
                                    const std::string& patron) {
  return plat::DialogoAbrirArchivo(this, Q(carpeta), Q(descripcion), Q(patron)).toStdString();
}

std::string TMainForm::DialogoSalvar(const std::string& carpeta, const std::string& descripcion,
                                     const std::string& patron, const std::string& archivo) {
  return plat::DialogoSalvarArchivo(this, Q(carpeta), Q(descripcion), Q(patron), Q(archivo))
      .toStdString();
}

// ---------------------------------------------------------------- help

void TMainForm::HelpContents(QObject*) {
  if (!plat::AbrirAyuda(DirPrograma, "index.html"))
    Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
            plat::MB_OK | plat::MB_ICONINFORMATION);
}

void TMainForm::HelpHowToUse(QObject*) {
  if (!plat::AbrirAyuda(DirPrograma, "uso.html") && !plat::AbrirAyuda(DirPrograma, "index.html"))
    Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
            plat::MB_OK | plat::MB_ICONINFORMATION);
}

// ---------------------------------------------------------------- launchers

void TMainForm::Lanzar(const char* servicio, QObject* sender) {
  const auto it = Servicios.Lanzadores.find(servicio);
  if (it != Servicios.Lanzadores.end() && it->second) it->second(*this, sender);
}

void TMainForm::Generar(const char* modo) {
  const bool panelSesion = FormInfoSesion && FormInfoSesion->isVisible();
  const TTextosSesionEditada descrita = TextosSesionEditada;
  if (Servicios.Generar) Servicios.Generar(modo);
  if (SeguirLeccionMarcada) SeguirLeccionMarcada(descrita);
  // The checks before the run dock the data frame's own window beside it:
  // the session panel that was shown comes back, on the outlined lesson.
  if (panelSesion && FormInfoSesion && MarcoSoluc) {
    for (QWidget* w : {FormDistriConex, FormColorNomAsg, FormPref})
      if (w) w->hide();
    FormInfoSesion->show();
    MarcoSoluc->Refrescar();
  }
}

void TMainForm::AbrirAsistenteEntrarDatos(QObject* sender) { Lanzar("AsistenteEntrarDatos", sender); }

void TMainForm::MAsistenteGenerarClick(QObject* sender) {
  TagAsistenteGenerar =
      TagDeAsistenteGenerar(sender ? sender->objectName().toStdString() : std::string());
  AsistenteGenerarAbierto = 1;
  Lanzar("AsistenteGenerar", sender);
  AsistenteGenerarAbierto = 0;
}

bool TMainForm::TomarEleccionAsistente(int& opcion, bool& mostrarCambios) {
  if (!AsistenteGenerarAbierto || !FormAsistenteGenerar) return false;
  const TFormAsistenteGenerar& a = *FormAsistenteGenerar;
  opcion = a.RBPrueba->isChecked()   ? ASIST_PRUEBA
           : a.RBMedia2->isChecked() ? ASIST_MEDIA2
           : a.RBAlta->isChecked()   ? ASIST_ALTA
                                     : ASIST_MEDIA1;
  mostrarCambios = a.CBMostrarCambios->isChecked();
  FormAsistenteGenerar->hide();
  return true;
}

void TMainForm::AbrirAsistenteFundir(QObject* sender) {
  const auto it = Servicios.Lanzadores.find("AsistenteFundir");
  if (it == Servicios.Lanzadores.end() || !it->second) return;
  // The wizard closes the windows and resets the tables itself, once both
  // files have passed its checks: a refused merge keeps the open timetable.
  // No autosave while it runs: the model may be half merged.
  int r = 0;
  {
    const TReiniciando reiniciando;
    r = it->second(*this, sender);
  }
  if (r < 0) {
    // Given up after the reset: nothing is loaded any more.
    CerrarYReiniciar(*this);
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    PanelSBGuardar->hide();
    PanelSBDatos->hide();
    PanelSBSoluc->hide();
    MostrarMenu(MenuInicio);
    return;
  }
  if (r == 0) return;
  DatosCargados = SolucionCargada = SolucionModificada = 1;
  SesionesAlDia = 0;
  DatosModificados = 1;
  ClavesPendientes = 1;
  // The cell keeps its lines: one line a cell halved the rows of the
  // merged timetable, its grid left half its room empty.
  for (int tipo = 1; tipo <= NumTiposHorario; ++tipo)
    if (TModeloCelda* m = ModeloCelda(tipo, 0)) {
      m->HoraDesde = 1;
      m->HoraHasta = NumHoras;
    }
  // The clock times are the merged files' own: the merge laid them.
  NuevoMarcoSoluciones();
  const std::string carpeta = plat::TextoCampo(DirDatos).empty()
                                  ? DirPrograma.string()
                                  : std::string(plat::TextoCampo(DirDatos));
  ArchivoDatos = (std::filesystem::path(carpeta) / "anonimo.dat").string();
  ArchivoSalvado.clear();
  if (plat::TextoCampo(DirDatos).empty()) Poner(DirDatos, carpeta);
  PonerTitulo();
  EnfocarMarcoDatos();
  if (QAction* a = Item("MReorganizarAutomat")) a->setChecked(ReorganizacionAutomatica != 0);
  // What the merge made, over the merged timetable: a lesson it could not
  // place again is not left unsaid.
  int32_t colocadas = 0, sinColocar = 0;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
    if (Sesiones[i].Linea >= 0 && Sesiones[i].Linea < MaxLineas)
      ++(Sesiones[i].Posicion >= 0 ? colocadas : sinColocar);
  std::string resumen =
      plat::Formatear(Traducir("SResumenFundir",
                               "Horarios combinados: %s líneas y %s sesiones, %s colocadas y %s sin colocar."),
                      {std::to_string(NumLineas), std::to_string(colocadas + sinColocar),
                       std::to_string(colocadas), std::to_string(sinColocar)});
  // Hours whose clock times could not be their own are said with it.
  if (const std::string reloj = TextoRelojFundido(RelojFundido); !reloj.empty()) resumen += "\n" + reloj;
  // Lessons their file had placed and the merge could not: said with the
  // rest, and listed as every command that takes lessons out lists them.
  const std::vector<int32_t> quitadas = SesionesQuitadasFundir;
  if (!quitadas.empty()) resumen += "\n\n" + TextoQuitadas(quitadas.size(), TMotivoQuitadas::Fundir);
  Mensaje(resumen, TitulosMensaje[quitadas.empty() ? 2 : 0],
          plat::MB_OK | (quitadas.empty() ? plat::MB_ICONINFORMATION : plat::MB_ICONWARNING));
  if (!quitadas.empty() && SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(quitadas);
}
