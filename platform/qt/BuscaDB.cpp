/*
 * Gives a database table two faces: a list in a dialog, and a line edit that drops that list down,
 * takes the key of the row picked and can be bound to a field. The list moves the cursor of the
 * very table it is given, so the row current at closing is the choice. The edit keeps the text it
 * had on gaining focus, puts it back on leaving if the new text is not accepted, then writes the
 * field; a link on the field's table brings changes back. While abierta_ is set, focus changes
 * caused by the list skip all this.
 */
#include "platform/qt/BuscaDB.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/RejillaDB.h"
#include "platform/qt/TextoRejilla.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"

namespace plat {

using dbase::TBookmark;
using dbase::TDataSetState;

// ------------------------------------------------------------ dialog

namespace {
TTextosBusqueda& TextosBusquedaActuales() {
  static TTextosBusqueda t;
  return t;
}
QString TextoBusquedaQ(const std::string& t) {
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
}  // namespace

// An open dialog keeps the labels it was built with; noCoinciden alone is read afresh, at each
// search.
void EstablecerTextosBusqueda(const TTextosBusqueda& t) { TextosBusquedaActuales() = t; }
const TTextosBusqueda& TextosBusqueda() { return TextosBusquedaActuales(); }

TDBLookupDialog::TDBLookupDialog(dbase::TTable& lista, std::vector<TColumnaDB> columnas,
                                 QWidget* padre)
    : QDialog(padre), lista_(lista) {
  auto* vertical = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  const TTextosBusqueda& textos = TextosBusqueda();
  busqueda_ = new QLineEdit(this);
  busqueda_->setObjectName(QStringLiteral("busqueda"));
  lBusqueda_ = new QLabel(TextoBusquedaQ(textos.buscarCar), this);
  lBusqueda_->setObjectName(QStringLiteral("etiquetaBusqueda"));
  lBusqueda_->setBuddy(busqueda_);
  buscarPor_ = new QComboBox(this);
  buscarPor_->setObjectName(QStringLiteral("buscarPor"));
  buscarPor_->hide();
  lBuscarPor_ = new QLabel(TextoBusquedaQ(textos.buscarPor), this);
  lBuscarPor_->setObjectName(QStringLiteral("etiquetaBuscarPor"));
  lBuscarPor_->setBuddy(buscarPor_);
  lBuscarPor_->hide();
  arriba->addWidget(lBusqueda_);
  arriba->addWidget(busqueda_, 1);
  arriba->addWidget(lBuscarPor_);
  arriba->addWidget(buscarPor_);
  vertical->addLayout(arriba);
  aviso_ = new QLabel(this);
  aviso_->setObjectName(QStringLiteral("aviso"));
  vertical->addWidget(aviso_);

  grid_ = new TDBGrid(this);
  grid_->setObjectName(QStringLiteral("lista"));
  grid_->SetTabla(&lista_);
  grid_->SetColumnas(columnas);
  grid_->SetSoloLectura(true);
  grid_->OnDblClick = [this](TDBGrid&) { accept(); };
  vertical->addWidget(grid_, 1);
  for (int c = 0; c < grid_->Modelo()->columnCount(); ++c)
    buscarPor_->addItem(grid_->Modelo()->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                            .toString()
                            .replace(QLatin1Char('\n'), QLatin1Char(' ')));

  auto* abajo = new QHBoxLayout;
  for (int n = 0; n < 2; ++n) {
    usuario_[n] = new QPushButton(this);
    usuario_[n]->setObjectName(QStringLiteral("usuario%1").arg(n + 1));
    usuario_[n]->hide();
    // In a QDialog a button is auto-default, so with the focus on it Enter would press it instead
    // of accepting the row.
    usuario_[n]->setAutoDefault(false);
    abajo->addWidget(usuario_[n]);
    connect(usuario_[n], &QPushButton::clicked, this, [this, n] {
      if (alPulsar_[n]) alPulsar_[n](lista_);
    });
  }
  abajo->addStretch(1);
  ok_ = new QPushButton(TextoBusquedaQ(textos.ok), this);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setDefault(true);
  cancelar_ = new QPushButton(TextoBusquedaQ(textos.cancelar), this);
  cancelar_->setObjectName(QStringLiteral("cancelar"));
  abajo->addWidget(ok_);
  abajo->addWidget(cancelar_);
  vertical->addLayout(abajo);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited fires for typing, not for setText. Each keystroke searches again; an emptied box
  // matches the first row, so the list goes back to the top.
  connect(busqueda_, &QLineEdit::textEdited, this, [this](const QString& t) {
    const bool hay = Buscar(Win1252DeQ(t));
    aviso_->setText(hay || t.isEmpty() ? QString() : TextoBusquedaQ(TextosBusqueda().noCoinciden));
  });
  connect(buscarPor_, &QComboBox::currentIndexChanged, this,
          [this](int c) { columnaBusqueda_ = std::max(0, c); });
  int ancho = 0;
  for (int c = 0; c < grid_->Modelo()->columnCount(); ++c) ancho += grid_->columnWidth(c);
  resize(std::min(ancho + 60, 900), 400);
}

void TDBLookupDialog::SetDesplegable(bool v) {
  busqueda_->setVisible(!v);
  lBusqueda_->setVisible(!v);
  aviso_->setVisible(!v);
  ok_->setVisible(!v);
  cancelar_->setVisible(!v);
  // setWindowFlags hides the window, so call this before showing the dialog. As a popup it closes
  // on a click outside.
  if (v) setWindowFlags(Qt::Popup);
}

void TDBLookupDialog::SetBuscarPor(bool v) {
  buscarPor_->setVisible(v);
  lBuscarPor_->setVisible(v);
}

void TDBLookupDialog::SetBotonUsuario(int n, const QString& titulo,
                                      std::function<void(dbase::TTable&)> alPulsar) {
  if (n < 1 || n > 2) return;
  usuario_[n - 1]->setText(titulo);
  usuario_[n - 1]->setVisible(!titulo.isEmpty());
  alPulsar_[n - 1] = std::move(alPulsar);
}

void TDBLookupDialog::SetColumnaBusqueda(int columna) {
  if (columna >= 0 && columna < grid_->Modelo()->columnCount()) {
    columnaBusqueda_ = columna;
    buscarPor_->setCurrentIndex(columna);
  }
}

bool TDBLookupDialog::Buscar(const std::string& texto) {
  if (!lista_.Active()) return false;
  const std::string buscado = MayusculasWin1252(texto);
  TModeloTabla& m = *grid_->Modelo();
  // Takes the first row from the top whose text starts with what was typed, in capitals on both
  // sides: "gar" becomes "GAR" and finds "Garza". A value shorter than the text never matches. No
  // match leaves the current row alone.
  for (int f = 0; f < lista_.RecordCount(); ++f) {
    const std::string valor = MayusculasWin1252(m.Texto(f, columnaBusqueda_));
    if (valor.compare(0, buscado.size(), buscado) == 0) {
      lista_.GotoBookmark(lista_.BookmarkFila(f));
      return true;
    }
  }
  return false;
}

int TDBLookupDialog::Filas() const { return lista_.Active() ? lista_.RecordCount() : 0; }

void TDBLookupDialog::SetFilaElegida(int fila) {
  if (fila >= 0 && fila < Filas()) lista_.GotoBookmark(lista_.BookmarkFila(fila));
}

// RecNo counts from 1 and rows here from 0: record 1 is row 0. A closed table gives -1.
int TDBLookupDialog::FilaElegida() const { return lista_.Active() ? lista_.RecNo() - 1 : -1; }

TBookmark TDBLookupDialog::Elegida() const { return lista_.Active() ? lista_.GetBookmark() : TBookmark{}; }

void TDBLookupDialog::keyPressEvent(QKeyEvent* e) {
  // Enter accepts without going through the ok button, which is hidden in the drop-down form.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ------------------------------------------------------------ combo

TDBLookupCombo::TDBLookupCombo(QWidget* padre) : QLineEdit(padre) { Preparar(); }

// Keeps a pointer to `definicion`, not a copy of its settings; the maximum length alone is copied,
// so later changes to it do not follow.
TDBLookupCombo::TDBLookupCombo(TDBLookupCombo& definicion, QWidget* padre)
    : QLineEdit(padre), definicion_(&definicion) {
  setMaxLength(definicion.maxLength());
  Preparar();
}

TDBLookupCombo::~TDBLookupCombo() {
  // The link's function captures `this`, so it must be gone before the edit is.
  if (tablaCampo_) tablaCampo_->QuitarEnlace(enlace_);
}

namespace {

// The drop-down arrow of a style, made once while that style lives: a
// standard icon reads its image files, and a data frame makes dozens of
// combos each time a timetable is opened.
QIcon FlechaDesplegar(QStyle* estilo) {
  static QPointer<QStyle> de;
  static QIcon* icono = nullptr;  // never freed: no pixmap may outlive the application
  if (!icono || de != estilo) {
    delete icono;
    icono = new QIcon(estilo->standardIcon(QStyle::SP_ArrowDown));
    de = estilo;
  }
  return *icono;
}

}  // namespace

void TDBLookupCombo::Preparar() {
  QAction* boton = addAction(FlechaDesplegar(style()), QLineEdit::TrailingPosition);
  boton->setObjectName(QStringLiteral("desplegar"));
  connect(boton, &QAction::triggered, this, [this] { DropDown(); });
  // A plain field edit has no list to drop down: no arrow.
  boton->setVisible(ListaTabla() != nullptr);
}

void TDBLookupCombo::SetListaTabla(dbase::TTable* lista) {
  lista_ = lista;
  if (auto* boton = findChild<QAction*>(QStringLiteral("desplegar"))) boton->setVisible(lista != nullptr);
}

std::string TDBLookupCombo::Texto() const { return Win1252DeQ(text()); }

void TDBLookupCombo::SetTexto(std::string_view texto) { setText(QDeWin1252(texto)); }

// Row of the first key equal to `clave` letter case aside; -1 stands alike for no list, a closed
// one, no key field and no match, so callers treat them the same.
int TDBLookupCombo::FilaDeClave(const std::string& clave) const {
  dbase::TTable* lista = ListaTabla();
  if (!lista || !lista->Active()) return -1;
  dbase::TField* f = lista->FindField(Def().campoClave);
  if (!f) return -1;
  for (int fila = 0; fila < lista->RecordCount(); ++fila)
    if (CompararSinMayusculas(lista->TextoFila(fila, f->Index()), clave) == 0) return fila;
  return -1;
}

bool TDBLookupCombo::EnLista() const {
  if (text().isEmpty()) return true;
  // Blanks name nothing: a space typed over a name is no choice, and the
  // old name stays (Delete empties the field on purpose).
  if (ListaTabla() && text().trimmed().isEmpty()) return false;
  if (!Def().soloLista) return true;
  return FilaDeClave(Texto()) >= 0;
}

bool TDBLookupCombo::Localizar() {
  const int fila = FilaDeClave(Texto());
  if (fila < 0) return false;
  return ListaTabla()->GotoBookmark(ListaTabla()->BookmarkFila(fila));
}

bool TDBLookupCombo::DropDown() {
  dbase::TTable* lista = ListaTabla();
  if (!lista || !lista->Active() || abierta_) return false;
  const TDBLookupCombo& d = Def();
  std::vector<TColumnaDB> columnas = d.columnas;
  if (columnas.empty()) columnas.push_back({d.campoClave, -1, "", false, ""});
  // Searching and browsing move the table's own cursor, so the place is kept to go back to on
  // cancel.
  const TBookmark antes = lista->GetBookmark();
  bool elegido = false;
  // Raised before the dialog takes the focus; otherwise focusOutEvent would write the field and
  // call OnExit while the choice is still open.
  abierta_ = true;
  try {
    if (lista->State() != TDataSetState::dsBrowse) lista->Cancel();
    Localizar();
    TDBLookupDialog dialogo(*lista, columnas, window());
    dialogo.setWindowTitle(QString::fromUtf8(d.titulo.data(), static_cast<qsizetype>(d.titulo.size())));
    dialogo.SetDesplegable(!d.dialogo);
    dialogo.SetBuscarPor(d.buscarPor);
    TDBLookupCombo& def = Def();
    if (!d.botonUsuario1.empty())
      dialogo.SetBotonUsuario(1, QString::fromStdString(d.botonUsuario1), [&def](dbase::TTable& t) {
        if (def.OnUserButton1Click) def.OnUserButton1Click(def, t);
      });
    if (!d.botonUsuario2.empty())
      dialogo.SetBotonUsuario(2, QString::fromStdString(d.botonUsuario2), [&def](dbase::TTable& t) {
        if (def.OnUserButton2Click) def.OnUserButton2Click(def, t);
      });
    if (!d.dialogo) dialogo.move(mapToGlobal(rect().bottomLeft()));
    // Accepting is not enough: Enter also works on an empty list, and a user button may have
    // closed or emptied the table.
    elegido = dialogo.exec() == QDialog::Accepted && lista->Active() && !lista->IsEmpty() &&
              lista->GetBookmark().id != 0;
    if (elegido) {
      const std::string clave = lista->FieldByName(d.campoClave).AsString();
      SetTexto(clave);
      // setText does not emit textEdited, so it is sent by hand and listeners take a pick as if
      // typed.
      emit textEdited(text());
    } else if (lista->Active() && lista->BookmarkValid(antes)) {
      lista->GotoBookmark(antes);
    }
  } catch (const dbase::EDatabaseError& e) {
    abierta_ = false;
    ui().Mensaje(e.what(), Win1252AUtf8(textos().Titulo(0)), MB_ICONSTOP);
    return false;
  }
  // Lowered before setFocus so that focus gained there counts as an entry and alEntrar_ becomes
  // the text picked. OnCloseUp also runs on cancel, with elegido false, but not after a database
  // error.
  abierta_ = false;
  setFocus();
  if (Def().OnCloseUp && lista->Active()) Def().OnCloseUp(Def(), *lista, elegido);
  return elegido;
}

void TDBLookupCombo::ActualizarCompletar() {
  dbase::TTable* lista = ListaTabla();
  if (!Def().completar || !lista || !lista->Active()) {
    setCompleter(nullptr);
    return;
  }
  // The keys are a snapshot; focusInEvent rebuilds it, so rows added since then appear on the next
  // entry.
  QStringList claves;
  if (dbase::TField* f = lista->FindField(Def().campoClave))
    for (int fila = 0; fila < lista->RecordCount(); ++fila)
      claves << QDeWin1252(lista->TextoFila(fila, f->Index()));
  auto* c = new QCompleter(claves, this);
  c->setCaseSensitivity(Qt::CaseInsensitive);
  c->setCompletionMode(QCompleter::InlineCompletion);
  setCompleter(c);
}

void TDBLookupCombo::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (abierta_) return;
  // Taken before OnEnter, so a text set by that handler is not what an invalid entry returns to.
  // The completer comes after it, so the handler may open or refill the list.
  alEntrar_ = Texto();
  if (Def().OnEnter) Def().OnEnter(Def());
  ActualizarCompletar();
}

void TDBLookupCombo::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (abierta_) return;
  // Order matters: an unaccepted text is replaced before the field is written, and OnExit runs
  // after the writing.
  if (!EnLista()) SetTexto(alEntrar_);
  EscribirCampo();
  setCursorPosition(0);
  if (Def().OnExit) Def().OnExit(Def());
}

void TDBLookupCombo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F4 ||
      (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
    DropDown();
    e->accept();
    return;
  }
  // Alt with a letter no shortcut of the window took types nothing: it was
  // meant for a command, not for the field.
  const auto mods = e->modifiers();
  // AltGr arrives on Windows as Ctrl+Alt and types characters such as '@', so with Ctrl the key
  // goes through; Alt+X alone is ignored and passes to the parent.
  if ((mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier) &&
      e->text().size() == 1 && e->text().at(0).isPrint()) {
    e->ignore();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

// ------------------------------------------------------------ binding

void TDBLookupCombo::SetCampo(dbase::TTable* tabla, std::string campo) {
  if (tablaCampo_) tablaCampo_->QuitarEnlace(enlace_);
  tablaCampo_ = tabla;
  campo_ = std::move(campo);
  if (!tablaCampo_) return;
  enlace_ = tablaCampo_->AnadirEnlace([this](dbase::TTable&, dbase::TField* f) {
    // A call without a field goes on, as does one for this field; a change to another field of the
    // row does not touch the edit.
    if (f && f->FieldName() != campo_) return;
    if (hasFocus()) {
      // The row changed under an edit the user has not typed in (the
      // navigator's insert gives it the focus first): it shows the new
      // row's value, or leaving it would write the old one over it.
      if (!abierta_ && !isModified()) {
        MostrarValor();
        // Without this, an invalid text would be replaced on leaving by the previous row's value.
        alEntrar_ = Texto();
        selectAll();
      }
      return;
    }
    MostrarCampo();
  });
  MostrarCampo();
}

void TDBLookupCombo::MostrarValor() {
  // Unbound, closed or without that field, it shows empty. A memo ('M') gets no length limit from
  // its field.
  dbase::TField* f = tablaCampo_ && tablaCampo_->Active() ? tablaCampo_->FindField(campo_) : nullptr;
  // It takes no more than its field keeps: what shows is what is saved.
  if (f && f->TipoDbase() != 'M' && f->Size() > 0) setMaxLength(f->Size());
  SetTexto(f ? f->AsString() : std::string());
}

void TDBLookupCombo::MostrarCampo() {
  // The focus marks text being edited, which a refresh must not overwrite.
  if (!tablaCampo_ || hasFocus()) return;
  MostrarValor();
  // A text longer than the edit shows its start, as a name is read.
  setCursorPosition(0);
}

bool TDBLookupCombo::Confirmar() {
  // For saving while the cursor is still in the edit; without the focus, focusOutEvent has already
  // done the writing. False means the field refused the value.
  if (!hasFocus() || abierta_) return true;
  if (!EnLista()) SetTexto(alEntrar_);
  return EscribirCampo();
}

bool TDBLookupCombo::EscribirCampo() {
  if (!tablaCampo_ || !tablaCampo_->Active()) return true;
  dbase::TField* f = tablaCampo_->FindField(campo_);
  if (!f) return true;
  const std::string valor = Texto();
  // An equal value returns before Edit, so passing through the edit does not put the table in edit
  // state.
  if (f->AsString() == valor) return true;
  try {
    if (tablaCampo_->State() == TDataSetState::dsBrowse) tablaCampo_->Edit();
    if (valor.empty())
      f->Clear();
    else
      f->SetAsString(valor);
  } catch (const dbase::EDatabaseError& e) {
    std::string texto = e.what();
    if (dynamic_cast<const dbase::EMascaraInvalida*>(&e)) {
      // Named as the user sees it: by the label of the edit.
      std::string titulo = f->DisplayLabel();
      // A label tied to this edit by setBuddy gives the name; with none, the field's DisplayLabel
      // stays.
      if (parentWidget())
        for (QLabel* l : parentWidget()->findChildren<QLabel*>())
          if (l->buddy() == this) titulo = Win1252DeQ(l->text());
      texto = TextoCaracterInvalido(titulo);
    }
    ui().Mensaje(texto, Win1252AUtf8(textos().Titulo(0)), MB_ICONSTOP);
    // MostrarCampo does nothing while the edit has the focus, so after Confirmar the refused text
    // stays to be corrected; on leaving, the field's value comes back.
    MostrarCampo();
    return false;
  }
  return true;
}

}  // namespace plat
