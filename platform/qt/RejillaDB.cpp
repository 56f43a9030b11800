#include "platform/qt/RejillaDB.h"
#include "platform/qt/TeclasEditor.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QAction>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QAbstractSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TextoRejilla.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"

namespace plat {

using dbase::TBookmark;
using dbase::TDataSetState;

// ------------------------------------------------------------ editors

TEditorCelda TEditorCelda::Casilla(std::string marcado, std::string vacio) {
  TEditorCelda e;
  e.tipo = Tipo::Casilla;
  e.marcado = std::move(marcado);
  e.vacio = std::move(vacio);
  return e;
}

TEditorCelda TEditorCelda::Lista(std::vector<std::string> elementos, bool soloLista) {
  TEditorCelda e;
  e.tipo = Tipo::Lista;
  e.elementos = std::move(elementos);
  e.soloLista = soloLista;
  return e;
}

TEditorCelda TEditorCelda::Busqueda(TDBLookupCombo* combo) {
  TEditorCelda e;
  e.tipo = Tipo::Busqueda;
  e.busqueda = combo;
  return e;
}

TEditorCelda TEditorCelda::Giro(double minimo, double maximo, double incremento, int decimales) {
  TEditorCelda e;
  e.tipo = Tipo::Giro;
  e.minimo = minimo;
  e.maximo = maximo;
  e.incremento = incremento;
  e.decimales = decimales;
  return e;
}

std::string TCeldaDB::Valor(std::string_view otroCampo) const {
  if (!grid || !grid->Modelo()) return {};
  return grid->Modelo()->Texto(fila, otroCampo);
}

// Draws the cells with the grid's colours and opens the field's editor.
// Drops control characters from what is typed or pasted into a cell: a
// spreadsheet's tabs and line breaks never reach a stored text.
class TSinControles : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& texto, int& pos) const override {
    const QString limpio = TextoSinControles(texto);
    if (limpio != texto) {
      pos = std::min<int>(pos, static_cast<int>(limpio.size()));
      texto = limpio;
    }
    return Acceptable;
  }
};

// The line edit an editor types into; null for none.
QLineEdit* LineaDe(QWidget* editor) {
  QLineEdit* linea = qobject_cast<QLineEdit*>(editor);
  if (!linea)
    if (auto* lista = qobject_cast<QComboBox*>(editor)) linea = lista->lineEdit();
  if (!linea)
    if (auto* giro = qobject_cast<QAbstractSpinBox*>(editor)) linea = giro->findChild<QLineEdit*>();
  return linea;
}

// The whole text selected: the next key typed replaces it.
void SeleccionarTodo(QWidget* editor) {
  if (QLineEdit* linea = LineaDe(editor)) linea->selectAll();
}

// A key that moves the grid's cursor, pressed in an open editor: Up, Down,
// PgUp and PgDn in every one, Home and End in a list that has no text to
// move the caret in.
bool TeclaDeMover(QWidget* editor, const QKeyEvent* k) {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
      auto* lista = qobject_cast<QComboBox*>(editor);
      return lista && !lista->isEditable();
    }
    default: return false;
  }
}

// The caret after the whole text, nothing selected.
void Deseleccionar(QWidget* editor) {
  if (QLineEdit* linea = LineaDe(editor)) {
    linea->deselect();
    linea->end(false);
  }
}

class TDelegadoDB : public QStyledItemDelegate {
 public:
  explicit TDelegadoDB(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  const TEditorCelda* Editor(const QModelIndex& i) const {
    if (!grid_->Modelo() || i.column() < 0 || i.column() >= grid_->Modelo()->columnCount())
      return nullptr;
    return grid_->EditorCampo(grid_->Modelo()->Columnas()[static_cast<std::size_t>(i.column())].campo);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    const TColoresCelda c = grid_->ColoresCelda(i.row(), i.column());
    p->fillRect(opcion.rect, ColorQt(c.fondo));
    const TEditorCelda* e = Editor(i);
    if (e && e->tipo == TEditorCelda::Tipo::Casilla) {
      QStyleOptionButton caja;
      const int lado = 13;
      caja.rect = QRect(opcion.rect.center().x() - lado / 2, opcion.rect.center().y() - lado / 2,
                        lado, lado);
      caja.state = QStyle::State_Enabled |
                   (grid_->Modelo()->Texto(i.row(), i.column()) == e->marcado ? QStyle::State_On
                                                                               : QStyle::State_Off);
      grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caja, p, grid_);
    } else {
      const QString texto = i.data(Qt::DisplayRole).toString();
      const auto alineacion = i.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
      p->setPen(ColorQt(c.fuente));
      const QRect r = opcion.rect.adjusted(3, 0, -3, 0);
      p->drawText(r, static_cast<int>(alineacion),
                  opcion.fontMetrics.elidedText(texto, Qt::ElideRight, r.width()));
    }
    if (i == grid_->currentIndex() && grid_->hasFocus()) {
      QStyleOptionFocusRect foco;
      foco.rect = opcion.rect;
      foco.state = QStyle::State_HasFocus;
      grid_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, p, grid_);
    }
  }

  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const override {
    const TEditorCelda* e = Editor(i);
    QWidget* editor = nullptr;
    if (!e || e->tipo == TEditorCelda::Tipo::Texto) {
      auto* linea = new QLineEdit(padre);
      linea->setFrame(false);
      editor = linea;
    } else if (e->tipo == TEditorCelda::Tipo::Lista) {
      auto* lista = new QComboBox(padre);
      lista->setEditable(!e->soloLista);
      for (const std::string& s : e->elementos) lista->addItem(QDeWin1252(s));
      editor = lista;
    } else if (e->tipo == TEditorCelda::Tipo::Busqueda && e->busqueda) {
      auto* combo = new TDBLookupCombo(*e->busqueda, padre);
      combo->setFrame(false);
      editor = combo;
    } else if (e->tipo == TEditorCelda::Tipo::Giro) {
      if (e->decimales <= 0) {
        auto* giro = new QSpinBox(padre);
        giro->setRange(static_cast<int>(e->minimo), static_cast<int>(e->maximo));
        giro->setSingleStep(std::max(1, static_cast<int>(e->incremento)));
        editor = giro;
      } else {
        auto* giro = new QDoubleSpinBox(padre);
        giro->setDecimals(e->decimales);
        giro->setRange(e->minimo, e->maximo);
        giro->setSingleStep(e->incremento);
        editor = giro;
      }
      editor->setObjectName(QStringLiteral("giro"));
    }
    if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
      // Never more than the field stores, and never a control character
      // (a tab or line break pasted from a spreadsheet).
      const int maximo = LongitudMaxima(e, i);
      if (maximo > 0) linea->setMaxLength(maximo);
      linea->setValidator(new TSinControles(linea));
    }
    if (editor) {
      grid_->editorAbierto_ = editor;
      grid_->indiceEditor_ = i;
    }
    return editor;
  }

  int LongitudMaxima(const TEditorCelda* e, const QModelIndex& i) const {
    if (e && e->longitudMaxima > 0) return e->longitudMaxima;
    dbase::TTable* t = grid_->Tabla();
    const std::string& campo = grid_->Modelo()->Columnas()[static_cast<std::size_t>(i.column())].campo;
    if (t && t->Active())
      if (dbase::TField* f = t->FindField(campo); f && f->TipoDbase() != 'M') return f->Size();
    return 0;
  }

  // What the editor holds, as setModelData writes it.
  static QString Texto(QWidget* editor, const QModelIndex& i) {
    if (auto* linea = qobject_cast<QLineEdit*>(editor)) return linea->text();
    if (auto* lista = qobject_cast<QComboBox*>(editor))
      return lista->isEditable() ? lista->currentText()
                                 : (lista->currentIndex() < 0 ? i.data(Qt::EditRole).toString()
                                                              : lista->currentText());
    if (auto* giro = qobject_cast<QSpinBox*>(editor)) return QString::number(giro->value());
    if (auto* giroD = qobject_cast<QDoubleSpinBox*>(editor))
      return QString::number(giroD->value(), 'f', giroD->decimals());
    return {};
  }

  // The cell's text, wholly selected: a character typed replaces it, as on
  // a cell not being edited; F2 or a double click keeps it.
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    const QString texto = i.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<TDBLookupCombo*>(editor)) {
      combo->setText(texto);
      combo->selectAll();
    } else if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
      linea->setText(texto);
      linea->selectAll();
    } else if (auto* lista = qobject_cast<QComboBox*>(editor)) {
      const int j = lista->findText(texto);
      if (lista->isEditable()) {
        lista->setEditText(texto);
        if (lista->lineEdit()) lista->lineEdit()->selectAll();
      } else {
        lista->setCurrentIndex(j);
      }
    } else if (auto* giro = qobject_cast<QSpinBox*>(editor)) {
      giro->setValue(texto.trimmed().toInt());
      giro->selectAll();
    } else if (auto* giroD = qobject_cast<QDoubleSpinBox*>(editor)) {
      giroD->setValue(texto.trimmed().toDouble());
      giroD->selectAll();
    }
  }

  // The value an editor would write into cell `i`; false when it writes none.
  bool ValorEditor(QWidget* editor, const QModelIndex& i, QString& texto) const {
    if (auto* combo = qobject_cast<TDBLookupCombo*>(editor)) {
      if (!combo->EnLista()) return false;  // a choice from the list only: the old value stays
      texto = combo->text();
    } else if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
      texto = linea->text();
    } else if (auto* lista = qobject_cast<QComboBox*>(editor)) {
      texto = lista->isEditable() ? lista->currentText()
                                  : (lista->currentIndex() < 0 ? i.data(Qt::EditRole).toString()
                                                               : lista->currentText());
    } else if (auto* giro = qobject_cast<QSpinBox*>(editor)) {
      texto = QString::number(giro->value());
    } else if (auto* giroD = qobject_cast<QDoubleSpinBox*>(editor)) {
      texto = QString::number(giroD->value(), 'f', giroD->decimals());
    } else {
      return false;
    }
    return true;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override {
    QString texto;
    if (!ValorEditor(editor, i, texto)) return;
    if (texto == i.data(Qt::EditRole).toString()) return;  // untouched: no edit starts
    modelo->setData(i, texto, Qt::EditRole);
  }

  // Nothing typed into the editor: it would write no change.
  bool Intacto(QWidget* editor, const QModelIndex& i) const {
    QString texto;
    return !ValorEditor(editor, i, texto) || texto == i.data(Qt::EditRole).toString();
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion,
                            const QModelIndex&) const override {
    editor->setGeometry(opcion.rect);
  }

  bool eventFilter(QObject* objeto, QEvent* e) override {
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (e->type() == QEvent::ShortcutOverride && editor &&
        plat::AtajoDelPrograma(editor, static_cast<QKeyEvent*>(e))) {
      e->ignore();
      return true;
    }
    // Enter is the grid's own key (next cell or write the value): handled
    // there at once, not queued behind the grid's move as the item views do.
    if (e->type() == QEvent::KeyPress && editor) {
      auto* k = static_cast<QKeyEvent*>(e);
      auto* combo = qobject_cast<TDBLookupCombo*>(objeto);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          !(combo && combo->ListaAbierta())) {
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(grid_, &copia);
        return true;
      }
      // Esc on a new row nobody typed into gives the row up at once, as on
      // a cell not being edited: there is no edit to take back first.
      if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && !(combo && combo->ListaAbierta()) &&
          grid_->AltaIntacta() && Intacto(editor, grid_->currentIndex())) {
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(grid_, &copia);
        return true;
      }
      // Tab at the end of a row, or Shift+Tab at the start of the first,
      // is the grid's: the item views would go to the next row's first
      // column, or wrap round to the other end.
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(combo && combo->ListaAbierta()) &&
          grid_->TeclaDeBorde(k)) {
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(grid_, &copia);
        return true;
      }
      // F2 edits keeping the text: the caret goes after it.
      if (k->key() == Qt::Key_F2) {
        Deseleccionar(editor);
        return true;
      }
    }
    if (e->type() == QEvent::MouseButtonDblClick && editor) {
      Deseleccionar(editor);
      if (grid_->OnDblClick) grid_->OnDblClick(*grid_);
      return true;
    }
    // The lookup's list takes the focus while it is open: that is no exit.
    if (e->type() == QEvent::FocusOut)
      if (auto* combo = qobject_cast<TDBLookupCombo*>(objeto); combo && combo->ListaAbierta())
        return false;
    if (e->type() == QEvent::KeyPress && editor) {
      auto* k = static_cast<QKeyEvent*>(e);
      // The keys that move between cells move in every editor as on a cell
      // not being edited: they never step a list's item, a spin box's
      // number or a lookup's completion. The value changes by what is
      // typed, Alt+Down's list or the mouse.
      if (TeclaDeMover(editor, k)) {
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers());
        QCoreApplication::sendEvent(grid_, &copia);
        return true;
      }
      // Alt with a letter no shortcut of the window took types nothing: it
      // was meant for a command, not for the cell.
      const auto mods = k->modifiers();
      if ((mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier) &&
          k->text().size() == 1 && k->text().at(0).isPrint())
        return true;
    }
    // The grid's key rule holds inside an open editor too: a character it
    // changes is typed as changed, one it clears is dropped.
    if (e->type() == QEvent::KeyPress && grid_->OnKeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      if (t.size() == 1 && t.at(0).isPrint()) {
        QChar c = t.at(0);
        grid_->OnKeyPress(*grid_, c);
        if (c.isNull()) return true;
        if (c != t.at(0)) {
          QKeyEvent copia(QEvent::KeyPress, 0, k->modifiers(), QString(c));
          QCoreApplication::sendEvent(objeto, &copia);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(objeto, e);
  }

 private:
  TDBGrid* grid_;
};

// ------------------------------------------------------------ grid

TDBGrid::TDBGrid(QWidget* padre) : QTableView(padre) {
  delegado_ = new TDelegadoDB(this);
  setItemDelegate(delegado_);
  setSelectionMode(QAbstractItemView::NoSelection);
  // Nothing is selectable, so the corner's "select all" has no target.
  setCornerButtonEnabled(false);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int seccion) {
    if (!modelo_ || seccion < 0 || seccion >= modelo_->columnCount()) return;
    if (OnTitleButtonClick)
      OnTitleButtonClick(*this, modelo_->Columnas()[static_cast<std::size_t>(seccion)].campo);
  });
  connect(qApp, &QApplication::focusChanged, this, &TDBGrid::AlCambiarFoco);
}

TDBGrid::~TDBGrid() {
  disconnect(qApp, &QApplication::focusChanged, this, &TDBGrid::AlCambiarFoco);
  if (vistaFija_) vistaFija_->setModel(nullptr);
  setModel(nullptr);
}

void TDBGrid::SetTabla(dbase::TTable* tabla) {
  std::vector<TColumnaDB> columnas;
  bool propias = false;
  if (modelo_) {
    propias = modelo_->ColumnasPropias();
    columnas = modelo_->Columnas();
  }
  if (vistaFija_) vistaFija_->setModel(nullptr);
  setModel(nullptr);
  modelo_.reset();
  tabla_ = tabla;
  seleccion_.clear();
  if (!tabla_) return;
  modelo_ = std::make_unique<TModeloTabla>(*tabla_);
  if (propias) modelo_->SetColumnas(columnas);
  // What the grid was told before it had a table holds for the new one.
  modelo_->SetSoloLectura(soloLectura_);
  modelo_->SetSoloAltas(soloAltas_);
  modelo_->SetCampoPosicion(campoPosicion_);
  modelo_->AlCalcularTitulo = [this](const std::string& campo, TAtributosTitulo& a) {
    if (OnCalcTitleAttributes) OnCalcTitleAttributes(*this, campo, a);
  };
  modelo_->AlCambiarCampo = [this](dbase::TField& f) {
    if (OnFieldChanged) OnFieldChanged(*this, f);
  };
  setModel(modelo_.get());
  if (vistaFija_) {
    vistaFija_->setModel(modelo_.get());
    vistaFija_->setSelectionModel(selectionModel());
  }
  connect(modelo_.get(), &QAbstractItemModel::modelReset, this, [this] {
    ++reinicios_;
    AplicarColumnas();
  });
  connect(modelo_.get(), &TModeloTabla::TablaCambiada, this, &TDBGrid::SeguirCursor);
  AplicarColumnas();
  SeguirCursor();
}

void TDBGrid::SetColumnas(std::vector<TColumnaDB> columnas) {
  if (!modelo_) return;
  modelo_->SetColumnas(std::move(columnas));
  AplicarColumnas();
  SeguirCursor();
}

int TDBGrid::ColumnaDeCampo(std::string_view campo) const {
  return modelo_ ? modelo_->ColumnaDeCampo(campo) : -1;
}

void TDBGrid::SetTituloColumna(std::string_view campo, std::string_view titulo) {
  SetTitulosColumnas({{std::string(campo), std::string(titulo)}});
}

void TDBGrid::SetTitulosColumnas(const std::vector<std::pair<std::string, std::string>>& titulos) {
  if (!modelo_) return;
  bool alguno = false;
  for (const auto& [campo, titulo] : titulos)
    if (const int c = ColumnaDeCampo(campo); c >= 0) {
      modelo_->Columna(c).titulo = titulo;
      alguno = true;
    }
  if (!alguno) return;
  emit modelo_->headerDataChanged(Qt::Horizontal, 0, modelo_->columnCount() - 1);
  AplicarColumnas();
}

TDBGrid::TColumnasAplazadas::TColumnasAplazadas(std::vector<TDBGrid*> grids) {
  for (TDBGrid* g : grids)
    if (g && std::find(grids_.begin(), grids_.end(), g) == grids_.end()) {
      ++g->aplazadas_;
      grids_.emplace_back(g);
    }
}

TDBGrid::TColumnasAplazadas::~TColumnasAplazadas() {
  for (const QPointer<TDBGrid>& g : grids_)
    if (g && --g->aplazadas_ == 0 && g->columnasPendientes_) g->AplicarColumnas();
}

void TDBGrid::SetColumnaVisible(std::string_view campo, bool visible) {
  const std::string clave = MayusculasWin1252(campo);
  auto it = std::find_if(ocultas_.begin(), ocultas_.end(),
                         [&](const auto& o) { return o.first == clave; });
  if (it == ocultas_.end())
    ocultas_.emplace_back(clave, !visible);
  else
    it->second = !visible;
  AplicarColumnas();
}

void TDBGrid::SetColumnaSoloLectura(std::string_view campo, bool v) {
  const int c = ColumnaDeCampo(campo);
  if (c >= 0) modelo_->Columna(c).soloLectura = v;
}

void TDBGrid::SetAnchoColumna(std::string_view campo, int caracteres) {
  const int c = ColumnaDeCampo(campo);
  if (c < 0) return;
  modelo_->Columna(c).ancho = caracteres;
  AplicarColumnas();
}

void TDBGrid::AplicarColumnas() {
  if (!modelo_) return;
  if (aplazadas_ > 0) {
    columnasPendientes_ = true;
    return;
  }
  columnasPendientes_ = false;
  const QFontMetrics fm(font());
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    const TColumnaDB& col = modelo_->Columnas()[static_cast<std::size_t>(c)];
    int ancho = col.ancho;
    if (ancho < 0 && tabla_ && tabla_->Active())
      if (dbase::TField* f = tabla_->FindField(col.campo)) ancho = f->DisplayWidth();
    const std::string clave = MayusculasWin1252(col.campo);
    bool oculta = false;
    for (const auto& [campo, o] : ocultas_)
      if (campo == clave) oculta = o;
    setColumnHidden(c, oculta);
    int pixeles = AnchoEnPixeles(std::max(ancho, 1), fm);
    // What the header's style needs for the title's text and margins.
    if (titulosEnteros_ && !oculta) pixeles = std::max(pixeles, horizontalHeader()->sectionSizeHint(c));
    setColumnWidth(c, pixeles);
  }
  const int lineas = lineasTitulo_ > 0 ? lineasTitulo_ : modelo_->LineasTitulos();
  const QFontMetrics fmTitulo(horizontalHeader()->font());
  horizontalHeader()->setFixedHeight(lineas * fmTitulo.lineSpacing() + 8);
  ActualizarFijas();
}

int TDBGrid::AnchoColumnas() const {
  int ancho = 2 * frameWidth() + verticalHeader()->width() + verticalScrollBar()->sizeHint().width();
  if (modelo_)
    for (int c = 0; c < modelo_->columnCount(); ++c)
      if (!isColumnHidden(c)) ancho += columnWidth(c);
  return ancho;
}

void TDBGrid::SetCampoPosicion(std::string campo) {
  campoPosicion_ = std::move(campo);
  if (modelo_) modelo_->SetCampoPosicion(campoPosicion_);
  viewport()->update();
  if (vistaFija_) vistaFija_->viewport()->update();
}

void TDBGrid::SetSoloAltas(bool v) {
  soloAltas_ = v;
  if (modelo_) modelo_->SetSoloAltas(v);
}

void TDBGrid::SetSoloLectura(bool v) {
  soloLectura_ = v;
  if (modelo_) modelo_->SetSoloLectura(v);
  insertar_ = borrar_ = !v;
  setEditTriggers(v ? QAbstractItemView::NoEditTriggers
                    : (editorSiempre_ ? QAbstractItemView::CurrentChanged : QAbstractItemView::NoEditTriggers) |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
}

void TDBGrid::SetEditorSiempre(bool v) {
  editorSiempre_ = v;
  SetSoloLectura(soloLectura_ || (modelo_ && modelo_->SoloLectura()));
}

void TDBGrid::SetLineasTitulo(int n) {
  lineasTitulo_ = n;
  AplicarColumnas();
}

void TDBGrid::SetTitulosEnteros(bool v) {
  titulosEnteros_ = v;
  AplicarColumnas();
}

void TDBGrid::SetAlineacionTitulos(Qt::Alignment a) { horizontalHeader()->setDefaultAlignment(a); }

void TDBGrid::SetColores(TColor fondo, TColor alterno) {
  fondo_ = fondo;
  alterno_ = alterno;
  viewport()->update();
}

void TDBGrid::SetEditorCampo(std::string_view campo, TEditorCelda editor) {
  const std::string clave = MayusculasWin1252(campo);
  for (auto& [c, e] : editores_)
    if (c == clave) {
      e = std::move(editor);
      return;
    }
  editores_.emplace_back(clave, std::move(editor));
}

const TEditorCelda* TDBGrid::EditorCampo(std::string_view campo) const {
  const std::string clave = MayusculasWin1252(campo);
  for (const auto& [c, e] : editores_)
    if (c == clave) return &e;
  return nullptr;
}

// ------------------------------------------------------------ cursor

std::string TDBGrid::CampoSeleccionado() const {
  if (!modelo_ || !currentIndex().isValid()) return {};
  return modelo_->Columnas()[static_cast<std::size_t>(currentIndex().column())].campo;
}

void TDBGrid::SetCampoSeleccionado(std::string_view campo) {
  const int c = ColumnaDeCampo(campo);
  // A hidden column can hold no cursor.
  if (c < 0 || isColumnHidden(c)) return;
  const int fila = std::max(0, modelo_->FilaActual());
  const QScopedValueRollback<bool> aparcando(aparcando_, true);
  if (fila < modelo_->rowCount()) setCurrentIndex(modelo_->index(fila, c));
}

// The grid goes where the table's cursor is.
void TDBGrid::SeguirCursor() {
  if (!modelo_ || sincronizando_) return;
  PurgarSeleccion();
  const int fila = modelo_->FilaActual();
  if (fila >= 0 && fila < modelo_->rowCount()) {
    int col = currentIndex().isValid() ? currentIndex().column() : 0;
    while (col < modelo_->columnCount() - 1 && isColumnHidden(col)) ++col;
    if (currentIndex().row() != fila || !currentIndex().isValid()) {
      sincronizando_ = true;
      setCurrentIndex(modelo_->index(fila, col));
      sincronizando_ = false;
    }
    if (isVisible()) scrollTo(currentIndex());
  }
  viewport()->update();
  if (vistaFija_) vistaFija_->viewport()->update();
}

void TDBGrid::Rechazar(const std::exception& e) {
  std::string texto = e.what();
  // A value its field refuses is named by the column's title.
  if (auto* m = dynamic_cast<const dbase::EMascaraInvalida*>(&e); m && modelo_) {
    const int c = modelo_->ColumnaDeCampo(m->Campo());
    texto = TextoCaracterInvalido(c >= 0 ? modelo_->TituloColumna(c) : m->Campo());
  }
  ui().Mensaje(texto, Win1252AUtf8(textos().Titulo(0)), MB_ICONSTOP);
}

// A row left in editing is posted when modified and dropped when not.
bool TDBGrid::DejarFila() {
  if (!tabla_ || !tabla_->Active()) return true;
  if (tabla_->State() != TDataSetState::dsEdit && tabla_->State() != TDataSetState::dsInsert)
    return true;
  if (!tabla_->Modified()) {
    tabla_->Cancel();
    return true;
  }
  return tabla_->Post();
}

bool TDBGrid::MoverCursorA(int fila, int& filaFinal) {
  filaFinal = modelo_->FilaActual();
  const bool insertada = modelo_->FilaInsertada(fila);
  const TBookmark destino = modelo_->Bookmark(fila);
  sincronizando_ = true;
  bool ok = true;
  try {
    ok = DejarFila();
    if (ok && !insertada && destino.id != 0 && tabla_->GetBookmark() != destino)
      tabla_->GotoBookmark(destino);
  } catch (const dbase::EDatabaseError& e) {
    sincronizando_ = false;
    Rechazar(e);
    filaFinal = modelo_->FilaActual();
    return false;
  }
  sincronizando_ = false;
  filaFinal = modelo_->FilaActual();
  return ok;
}

void TDBGrid::currentChanged(const QModelIndex& actual, const QModelIndex& previo) {
  if (sincronizando_ || !modelo_ || !tabla_ || !actual.isValid()) {
    QTableView::currentChanged(actual, previo);
    return;
  }
  if (editorAbierto_ && indiceEditor_ != actual) {
    QWidget* editor = editorAbierto_;
    // The value goes to the cell being left, whose row the cursor still holds.
    sincronizando_ = true;
    commitData(editor);
    sincronizando_ = false;
    if (Rechazado(editor)) {
      // Refused: the grid stays on the cell, the value in its editor.
      VolverAlEditor();
      return;
    }
    if (actual.row() != modelo_->FilaActual()) {
      sincronizando_ = true;
      closeEditor(editor, QAbstractItemDelegate::NoHint);
      sincronizando_ = false;
    }
  }
  if (actual.row() != modelo_->FilaActual()) {
    const int reinicios = reinicios_;
    int final = -1;
    MoverCursorA(actual.row(), final);
    if (final != actual.row() || reinicios != reinicios_) {
      // Refused, or the rows moved under the click: stay where the cursor is.
      sincronizando_ = true;
      if (final >= 0 && final < modelo_->rowCount())
        setCurrentIndex(modelo_->index(final, std::min(actual.column(), modelo_->columnCount() - 1)));
      sincronizando_ = false;
      viewport()->update();
      if (OnCellChanged) OnCellChanged(*this);
      return;
    }
  }
  QTableView::currentChanged(actual, previo);
  viewport()->update();
  if (vistaFija_) vistaFija_->viewport()->update();
  if (OnCellChanged) OnCellChanged(*this);
}

bool TDBGrid::edit(const QModelIndex& i, EditTrigger t, QEvent* e) {
  if (!modelo_ || !tabla_ || !tabla_->Active() || !i.isValid()) return false;
  if (i.row() != modelo_->FilaActual()) return false;
  // A cursor the program moved (following the table, parked on a column)
  // opens no editor: one opens only where the user asks, and the next key
  // must not overwrite a value the user never chose to edit.
  if (t == CurrentChanged && (sincronizando_ || aparcando_)) return false;
  const TEditorCelda* ed = EditorCampo(modelo_->Columnas()[static_cast<std::size_t>(i.column())].campo);
  if (ed && ed->tipo == TEditorCelda::Tipo::Casilla) return false;
  // A fixed column's editor lives in this view, under the fixed columns'
  // own view: scrolled home, that one steps aside while the editor is open.
  if (vistaFija_ && i.column() < fijas_) horizontalScrollBar()->setValue(0);
  const bool abierto = QTableView::edit(i, t, e);
  ActualizarFijas();
  return abierto;
}

// The open editor's value goes to its cell. While it is written a refusal's
// message may be up, with events running: the editor is neither written
// again nor closed then, and it is never touched once gone. A value
// refused stays in its editor; the same value is not written again (its
// message was shown).
void TDBGrid::commitData(QWidget* editor) {
  if (!editor || editor != editorAbierto_ || escribiendo_ || !modelo_ || !indiceEditor_.isValid())
    return;
  const QString texto = TDelegadoDB::Texto(editor, indiceEditor_);
  if (Rechazado(editor) && texto == textoRechazado_) return;
  const int rechazos = modelo_->Rechazos();
  QPointer<QWidget> vivo(editor);
  escribiendo_ = editor;
  editor->removeEventFilter(delegado_);
  delegado_->setModelData(editor, modelo_.get(), indiceEditor_);
  escribiendo_ = nullptr;
  if (!vivo) return;
  editor->installEventFilter(delegado_);
  if (modelo_->Rechazos() != rechazos) {
    editorRechazado_ = editor;
    textoRechazado_ = texto;
    // What caused this write (a tab change, a click away) is not told the
    // same refusal twice; anything later is.
    rechazoReciente_ = true;
    QTimer::singleShot(0, this, [this] { rechazoReciente_ = false; });
    // Kept for correction as a cell is: whatever closed the message, the
    // next keys replace it.
    if (editor == editorAbierto_) {
      editor->setFocus();
      SeleccionarTodo(editor);
    }
  } else {
    editorRechazado_ = nullptr;
  }
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
  if (!editor || editor != editorAbierto_ || editor == escribiendo_) return;
  // A refused value is kept for correction; Esc drops it.
  if (Rechazado(editor) && pista != QAbstractItemDelegate::RevertModelCache) {
    editor->setFocus();
    return;
  }
  editorAbierto_ = nullptr;
  editorRechazado_ = nullptr;
  ActualizarFijas();
  if (pista == QAbstractItemDelegate::SubmitModelCache && enterSiguiente_)
    pista = QAbstractItemDelegate::EditNextItem;
  if (pista == QAbstractItemDelegate::SubmitModelCache) pista = QAbstractItemDelegate::NoHint;
  QTableView::closeEditor(editor, pista);
}

// Back to the cell of the editor whose value was refused, without a move.
void TDBGrid::VolverAlEditor() {
  if (indiceEditor_.isValid() && currentIndex() != indiceEditor_) {
    const QSignalBlocker bloqueo(selectionModel());
    selectionModel()->setCurrentIndex(indiceEditor_, QItemSelectionModel::NoUpdate);
  }
  viewport()->update();
  if (vistaFija_) vistaFija_->viewport()->update();
  if (editorAbierto_) editorAbierto_->setFocus();
}

bool TDBGrid::CerrarEditor() {
  if (!editorAbierto_ || !modelo_) return true;
  QWidget* editor = editorAbierto_;
  commitData(editor);
  if (Rechazado(editor)) return false;
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

bool TDBGrid::InsertarFila(bool alFinal) {
  if (!tabla_ || !tabla_->Active() || !modelo_ || modelo_->SoloLectura()) return false;
  if (!CerrarEditor()) return false;
  try {
    if (!DejarFila()) return false;
    if (!(alFinal ? tabla_->Append() : tabla_->Insert())) return false;
  } catch (const dbase::EDatabaseError& e) {
    Rechazar(e);
    return false;
  }
  SeguirCursor();
  if (const int c = campoAlta_.empty() ? -1 : ColumnaDeCampo(campoAlta_);
      c >= 0 && !isColumnHidden(c) && currentIndex().isValid() && currentIndex().column() != c)
    setCurrentIndex(modelo_->index(currentIndex().row(), c));
  if (!editorAbierto_ && currentIndex().isValid() && editTriggers() != NoEditTriggers)
    edit(currentIndex());
  return true;
}

bool TDBGrid::Post() {
  if (!tabla_ || !tabla_->Active()) return true;
  // A value the cell refuses stays in its editor and nothing is posted;
  // one refused a moment ago, as it stands, has been said already.
  if (editorAbierto_ && modelo_) {
    QWidget* editor = editorAbierto_;
    // A command after the refusal says it again: the user learns why it
    // does nothing.
    if (Rechazado(editor) && !rechazoReciente_) editorRechazado_ = nullptr;
    commitData(editor);
    if (Rechazado(editor)) return false;
  }
  try {
    if (tabla_->State() != TDataSetState::dsEdit && tabla_->State() != TDataSetState::dsInsert)
      return true;
    // A new row nobody typed into is given up, as when the grid leaves it:
    // a tab change or a command after Down must not store an empty line.
    if (tabla_->State() == TDataSetState::dsInsert && !tabla_->Modified()) {
      tabla_->Cancel();
      return true;
    }
    return tabla_->Post();
  } catch (const dbase::EDatabaseError& e) {
    Rechazar(e);
    return false;
  }
}

// ------------------------------------------------------------ selection

bool TDBGrid::IsSelected(const TBookmark& b) const {
  return b.id != 0 && std::find(seleccion_.begin(), seleccion_.end(), b) != seleccion_.end();
}

bool TDBGrid::FilaSeleccionada(int fila) const {
  return modelo_ && !seleccion_.empty() && IsSelected(modelo_->Bookmark(fila));
}

void TDBGrid::SelectBookmark(const TBookmark& b) {
  if (b.id != 0 && !IsSelected(b)) seleccion_.push_back(b);
  InvalidarSeleccion();
}

void TDBGrid::UnselectBookmark(const TBookmark& b) {
  seleccion_.erase(std::remove(seleccion_.begin(), seleccion_.end(), b), seleccion_.end());
  InvalidarSeleccion();
}

void TDBGrid::SelectRecord() {
  if (tabla_ && tabla_->Active()) SelectBookmark(tabla_->GetBookmark());
}

void TDBGrid::UnselectRecord() {
  if (tabla_ && tabla_->Active()) UnselectBookmark(tabla_->GetBookmark());
}

void TDBGrid::UnselectAll() {
  seleccion_.clear();
  InvalidarSeleccion();
}

void TDBGrid::OrdenarSeleccion() {
  if (!tabla_) return;
  std::stable_sort(seleccion_.begin(), seleccion_.end(), [this](const TBookmark& a, const TBookmark& b) {
    return tabla_->FilaDeBookmark(a) < tabla_->FilaDeBookmark(b);
  });
}

void TDBGrid::InvalidarSeleccion() {
  viewport()->update();
  if (vistaFija_) vistaFija_->viewport()->update();
}

void TDBGrid::PurgarSeleccion() {
  if (!tabla_ || !tabla_->Active()) return;
  seleccion_.erase(std::remove_if(seleccion_.begin(), seleccion_.end(),
                                  [this](const TBookmark& b) { return !tabla_->BookmarkValid(b); }),
                   seleccion_.end());
}

void TDBGrid::ClickSeleccion(int fila, Qt::KeyboardModifiers m) {
  const TBookmark b = modelo_->Bookmark(fila);
  if (b.id == 0) return;
  if (m & Qt::ControlModifier) {
    IsSelected(b) ? UnselectBookmark(b) : SelectBookmark(b);
    ancla_ = b;
  } else if (m & Qt::ShiftModifier) {
    const int desde = tabla_->FilaDeBookmark(ancla_);
    if (desde < 0) {
      SelectBookmark(b);
      ancla_ = b;
      return;
    }
    for (int f = std::min(desde, fila); f <= std::max(desde, fila); ++f)
      if (!IsSelected(modelo_->Bookmark(f))) seleccion_.push_back(modelo_->Bookmark(f));
    InvalidarSeleccion();
  } else {
    seleccion_.clear();
    seleccion_.push_back(b);
    ancla_ = b;
    InvalidarSeleccion();
  }
}

// ------------------------------------------------------------ colours

TColoresCelda TDBGrid::ColoresCelda(int fila, int columna) const {
  TColoresCelda c;
  c.fondo = fila % 2 ? alterno_ : fondo_;
  c.fuente = 0;
  if (!modelo_) return c;
  TCeldaDB celda;
  celda.grid = this;
  celda.fila = fila;
  celda.columna = columna;
  if (columna >= 0 && columna < modelo_->columnCount())
    celda.campo = modelo_->Columnas()[static_cast<std::size_t>(columna)].campo;
  celda.texto = modelo_->Texto(fila, columna);
  celda.seleccionada = FilaSeleccionada(fila);
  celda.enfocada = currentIndex().row() == fila && currentIndex().column() == columna;
  if (OnCalcCellColors) {
    OnCalcCellColors(const_cast<TDBGrid&>(*this), celda, c);
  } else if (celda.seleccionada) {
    c.fondo = ValorWindows(palette().color(QPalette::Highlight));
    c.fuente = ValorWindows(palette().color(QPalette::HighlightedText));
  }
  return c;
}

// ------------------------------------------------------------ keyboard and mouse

void TDBGrid::AlternarCasilla(const QModelIndex& i) {
  if (!modelo_ || !i.isValid() || i.row() != modelo_->FilaActual()) return;
  const TEditorCelda* e = EditorCampo(modelo_->Columnas()[static_cast<std::size_t>(i.column())].campo);
  if (!e || e->tipo != TEditorCelda::Tipo::Casilla) return;
  const bool marcada = modelo_->Texto(i.row(), i.column()) == e->marcado;
  modelo_->Escribir(i.row(), i.column(), marcada ? e->vacio : e->marcado);
}

void TDBGrid::keyPressEvent(QKeyEvent* e) {
  // The key rule judges typed characters only: Enter, Esc or Backspace are
  // the grid's keys, whatever the column.
  if (OnKeyPress && e->text().size() == 1 && e->text().at(0).isPrint()) {
    QChar c = e->text().at(0);
    OnKeyPress(*this, c);
    if (c.isNull()) {
      e->accept();
      return;
    }
  }
  const bool escribible = tabla_ && tabla_->Active() && modelo_ && !modelo_->SoloLectura();
  const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  try {
    // A character typed into an empty grid starts its first row, typed
    // from the cell its typing starts at; on that row, once something is
    // typed in it, it goes into the cell under the cursor: starting another
    // row would store the first without it.
    if (escribible && insertar_ && !editorAbierto_ && tabla_->IsEmpty() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier)) && e->text().size() == 1 &&
        e->text().at(0).isPrint()) {
      if (tabla_->State() == TDataSetState::dsInsert && modelo_->FilaActual() >= 0) {
        QModelIndex i = currentIndex();
        if (AltaIntacta() || !i.isValid() || i.row() != modelo_->FilaActual() ||
            !(modelo_->flags(i) & Qt::ItemIsEditable))
          i = modelo_->index(modelo_->FilaActual(), PrimeraColumnaFila());
        setCurrentIndex(i);
        edit(i);
      } else {
        InsertarFila(true);
      }
      if (editorAbierto_) {
        QKeyEvent copia(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
        QCoreApplication::sendEvent(editorAbierto_, &copia);
      }
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier && escribible && insertar_) {
      InsertarFila(false);
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier && escribible && borrar_ &&
        !tabla_->IsEmpty()) {
      if (ui().Mensaje(confirmarBorrado_, Win1252AUtf8(textos().Titulo(1)),
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        tabla_->Delete();
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Escape && tabla_ && tabla_->Active() &&
        tabla_->State() != TDataSetState::dsBrowse) {
      // Esc takes back only the edit in progress, which its editor took
      // back already: the values of a row written with Enter or Tab stay
      // until the row is left.
      if (tabla_->State() == TDataSetState::dsEdit) {
        e->accept();
        return;
      }
      // A new row with something typed in it is not thrown away unasked.
      if (tabla_->Modified()) {
        if (ui().Mensaje(descartarAlta_, Win1252AUtf8(textos().Titulo(1)),
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
          e->accept();
          return;
        }
      }
      // The row's editor goes with it.
      if (QWidget* editor = editorAbierto_) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
      tabla_->Cancel();
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Space && mods == Qt::NoModifier) {
      const TEditorCelda* ed = modelo_ ? EditorCampo(CampoSeleccionado()) : nullptr;
      if (ed && ed->tipo == TEditorCelda::Tipo::Casilla && escribible) {
        AlternarCasilla(currentIndex());
        e->accept();
        return;
      }
    }
    if (e->key() == Qt::Key_Down && mods == Qt::NoModifier && escribible && insertar_ &&
        currentIndex().row() == modelo_->rowCount() - 1) {
      BajarDesdeUltimaFila();
      e->accept();
      return;
    }
    if (TeclaDeBorde(e)) {
      // Tab at the end of a row goes on to the next row's start, as Enter
      // does; at the end of the last row to a new row, as Enter and Down
      // do, where a grid that can add none keeps the cursor. Shift+Tab at
      // the start of the first row stays. The cursor never wraps round to
      // the other end, where the next key typed would change a row the user
      // is not on.
      const int fila = currentIndex().row();
      if (e->key() == Qt::Key_Tab && fila < modelo_->rowCount() - 1) {
        if (CerrarEditor()) setCurrentIndex(modelo_->index(fila + 1, PrimeraColumnaFila()));
      } else if (e->key() == Qt::Key_Tab && escribible && insertar_) {
        BajarDesdeUltimaFila();
      } else if (editorAbierto_ && CerrarEditor() && currentIndex().isValid()) {
        edit(currentIndex());
      }
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Enter belongs to the grid: it never reaches a dialog's default button.
      if (enterSiguiente_ && escribible && insertar_ && currentIndex().isValid() &&
          currentIndex().column() >= UltimaColumnaVisible()) {
        // The end of the row: the row is written as Down writes it, and the
        // next one is typed from its start.
        const int fila = currentIndex().row();
        if (fila == modelo_->rowCount() - 1)
          BajarDesdeUltimaFila();
        else if (CerrarEditor())
          setCurrentIndex(modelo_->index(fila + 1, PrimeraColumnaFila()));
      } else if (enterSiguiente_) {
        const QModelIndex siguiente = moveCursor(MoveNext, Qt::NoModifier);
        if (siguiente.isValid()) setCurrentIndex(siguiente);
      } else if (editorAbierto_ && CerrarEditor() && currentIndex().isValid()) {
        edit(currentIndex());
      }
      e->accept();
      return;
    }
  } catch (const dbase::EDatabaseError& error) {
    Rechazar(error);
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

// Down on the last row adds a row after it, unless the last row is an
// untouched new one.
void TDBGrid::BajarDesdeUltimaFila() {
  if (!CerrarEditor()) return;
  if (tabla_->State() == TDataSetState::dsInsert && !tabla_->Modified())
    edit(currentIndex());
  else
    InsertarFila(true);
}

bool TDBGrid::AltaIntacta() const {
  return tabla_ && tabla_->Active() && tabla_->State() == dbase::TDataSetState::dsInsert && !tabla_->Modified();
}

bool TDBGrid::TeclaDeBorde(const QKeyEvent* e) const {
  if (!modelo_ || !currentIndex().isValid() || modelo_->rowCount() == 0) return false;
  const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (mods != Qt::NoModifier) return false;
  const QModelIndex i = currentIndex();
  if (e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier))
    return i.column() >= UltimaColumnaVisible();
  if (e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier))) {
    int c = 0;
    while (c < modelo_->columnCount() - 1 && isColumnHidden(c)) ++c;
    return i.row() == 0 && i.column() <= c;
  }
  return false;
}

int TDBGrid::UltimaColumnaVisible() const {
  if (!modelo_) return -1;
  int c = modelo_->columnCount() - 1;
  while (c >= 0 && isColumnHidden(c)) --c;
  return c;
}

// Where a row is typed from: the column of a new row's first value, else
// the first column in sight.
int TDBGrid::PrimeraColumnaFila() const {
  if (const int c = campoAlta_.empty() ? -1 : ColumnaDeCampo(campoAlta_); c >= 0 && !isColumnHidden(c))
    return c;
  int c = 0;
  while (modelo_ && c < modelo_->columnCount() - 1 && isColumnHidden(c)) ++c;
  return c;
}

void TDBGrid::keyReleaseEvent(QKeyEvent* e) {
  QTableView::keyReleaseEvent(e);
  if (OnKeyUp) OnKeyUp(*this, e->key(), e->modifiers());
}

void TDBGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex antes = currentIndex();
  const QModelIndex i = indexAt(e->position().toPoint());
  QTableView::mousePressEvent(e);
  if (i.isValid() && modelo_ && currentIndex().row() == i.row()) {
    if (e->button() == Qt::LeftButton && seleccionMultiple_) ClickSeleccion(i.row(), e->modifiers());
    const TEditorCelda* ed =
        EditorCampo(modelo_->Columnas()[static_cast<std::size_t>(i.column())].campo);
    if (ed && ed->tipo == TEditorCelda::Tipo::Casilla && e->button() == Qt::LeftButton &&
        !modelo_->SoloLectura() && (casillasUnClic_ || antes == i))
      AlternarCasilla(i);
  }
  if (OnMouseDown) OnMouseDown(*this, e->button(), e->modifiers(), e->position().toPoint());
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  if (OnDblClick) OnDblClick(*this);
}

void TDBGrid::contextMenuEvent(QContextMenuEvent* e) {
  if (menu_) {
    menu_->popup(e->globalPos());
    e->accept();
  } else {
    e->ignore();
  }
}

bool TDBGrid::Dentro(QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

// Focus moving between the grid and its cell editors is no entry or exit;
// neither is another window (a lookup's dialog) taking it.
void TDBGrid::AlCambiarFoco(QWidget* antes, QWidget* ahora) {
  // A message box or another window taking the keyboard for a while (the
  // window without a focus meanwhile) is no exit: the keyboard comes back
  // to where it was, a refused value's editor included.
  if (!ahora || ahora->window() != window()) return;
  const bool dentro = Dentro(ahora);
  if (dentro && !dentro_) {
    dentro_ = true;
    if (OnEnter) OnEnter(*this);
  } else if (!dentro && dentro_ && (Dentro(antes) || !antes)) {
    dentro_ = false;
    if (OnExit) OnExit(*this);
  }
}

void TDBGrid::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  viewport()->update();
}

void TDBGrid::focusOutEvent(QFocusEvent* e) {
  QTableView::focusOutEvent(e);
  viewport()->update();
}

// ------------------------------------------------------------ fixed columns

void TDBGrid::SetColumnasFijas(int n) {
  fijas_ = std::max(0, n);
  if (fijas_ > 0 && !vistaFija_) {
    vistaFija_ = new QTableView(this);
    vistaFija_->setObjectName(QStringLiteral("columnasFijas"));
    vistaFija_->setFocusPolicy(Qt::NoFocus);
    vistaFija_->verticalHeader()->hide();
    // A delegate of its own: a shared one would hand the grid's editors to
    // this view too, which never edits.
    vistaFija_->setItemDelegate(new TDelegadoDB(this));
    vistaFija_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vistaFija_->setSelectionMode(QAbstractItemView::NoSelection);
    vistaFija_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vistaFija_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vistaFija_->setVerticalScrollMode(verticalScrollMode());
    vistaFija_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vistaFija_->horizontalHeader()->setSectionsClickable(true);
    vistaFija_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    vistaFija_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Scrolled by whole columns, each column at the left would start under
    // the fixed ones; by pixels a scroll moves only as far as it needs.
    setHorizontalScrollMode(ScrollPerPixel);
    viewport()->stackUnder(vistaFija_);
    connect(vistaFija_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, vistaFija_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A row added grows this view's range after the grid's: its value was
    // cut to the old end and its rows would stand off the grid's.
    connect(vistaFija_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
            [this] { SeguirDesplazamiento(); });
    connect(vistaFija_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
      emit horizontalHeader()->sectionClicked(s);
    });
    if (modelo_) {
      vistaFija_->setModel(modelo_.get());
      vistaFija_->setSelectionModel(selectionModel());
    }
  }
  if (vistaFija_) vistaFija_->setVisible(fijas_ > 0);
  ActualizarFijas();
}

void TDBGrid::ActualizarFijas() {
  if (!vistaFija_ || fijas_ == 0 || !modelo_) return;
  vistaFija_->setVisible(!editorAbierto_ || !indiceEditor_.isValid() ||
                         indiceEditor_.column() >= fijas_);
  int ancho = 0;
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    const bool fija = c < fijas_;
    vistaFija_->setColumnHidden(c, !fija || isColumnHidden(c));
    if (fija) {
      vistaFija_->setColumnWidth(c, columnWidth(c));
      if (!isColumnHidden(c)) ancho += columnWidth(c);
    }
  }
  vistaFija_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  vistaFija_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), ancho,
                          viewport()->height() + horizontalHeader()->height());
  SeguirDesplazamiento();
}

// The fixed columns stand at the grid's own offset: at the end of the rows
// the grid aligns the last row with the bottom, which the same scroll
// value in a view whose range lags would not.
void TDBGrid::SeguirDesplazamiento() {
  if (!vistaFija_ || fijas_ == 0) return;
  vistaFija_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  QHeaderView* propia = vistaFija_->verticalHeader();
  if (propia->offset() != verticalHeader()->offset()) {
    propia->setOffset(verticalHeader()->offset());
    vistaFija_->viewport()->update();
  }
}

void TDBGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (dy != 0) SeguirDesplazamiento();
  // A fixed column's cell is edited in the scrolling view, the fixed ones
  // stepping aside: scrolled sideways, the edit is written and they come
  // back, or the numbers and the value being typed would both scroll away.
  if (dx != 0 && vistaFija_ && editorAbierto_ && indiceEditor_.isValid() &&
      indiceEditor_.column() < fijas_ && horizontalScrollBar()->value() != 0 && !escribiendo_) {
    if (!CerrarEditor()) {
      horizontalScrollBar()->setValue(0);
      return;
    }
    ActualizarFijas();
  }
}

void TDBGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  ActualizarFijas();
}

void TDBGrid::updateGeometries() {
  QTableView::updateGeometries();
  ActualizarFijas();
  if (botonEsquina_) {
    botonEsquina_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                               horizontalHeader()->height());
    botonEsquina_->raise();
  }
}

QToolButton* TDBGrid::BotonEsquina() {
  if (!botonEsquina_) {
    botonEsquina_ = new QToolButton(this);
    botonEsquina_->setAutoRaise(true);
    botonEsquina_->setFocusPolicy(Qt::NoFocus);
    botonEsquina_->hide();
    updateGeometries();
  }
  return botonEsquina_;
}

void TDBGrid::scrollTo(const QModelIndex& indice, ScrollHint pista) {
  QTableView::scrollTo(indice, pista);
  if (!vistaFija_ || fijas_ == 0 || !indice.isValid() || indice.column() < fijas_) return;
  // The fixed columns lie over the first ones that scroll: a cell scrolled
  // to the left edge would sit under them, its text and title hidden.
  int ancho = 0;
  for (int c = 0; c < fijas_ && c < model()->columnCount(); ++c)
    if (!isColumnHidden(c)) ancho += columnWidth(c);
  QScrollBar* barra = horizontalScrollBar();
  while (visualRect(indice).left() < ancho && barra->value() > barra->minimum()) {
    const int antes = barra->value();
    barra->setValue(horizontalScrollMode() == ScrollPerItem
                        ? antes - 1
                        : antes - (ancho - visualRect(indice).left()));
    if (barra->value() == antes) break;
  }
}

QModelIndex TDBGrid::moveCursor(CursorAction accion, Qt::KeyboardModifiers m) {
  // Ctrl+Home and Ctrl+End go to the first and the last row in the column
  // the cursor is in, as the data grids do: the grid does not scroll
  // sideways to a corner cell.
  if ((accion == MoveHome || accion == MoveEnd) && (m & Qt::ControlModifier) && modelo_ &&
      currentIndex().isValid() && modelo_->rowCount() > 0) {
    const int fila = accion == MoveHome ? 0 : modelo_->rowCount() - 1;
    return modelo_->index(fila, currentIndex().column());
  }
  QModelIndex actual = QTableView::moveCursor(accion, m);
  if (!vistaFija_ || fijas_ == 0 || !actual.isValid()) return actual;
  // Keep the current cell out from under the fixed columns.
  int ancho = 0;
  for (int c = 0; c < fijas_ && c < model()->columnCount(); ++c)
    if (!isColumnHidden(c)) ancho += columnWidth(c);
  if (accion == MoveLeft && actual.column() >= fijas_ &&
      visualRect(actual).topLeft().x() < ancho) {
    const int nuevo = horizontalScrollBar()->value() + visualRect(actual).topLeft().x() - ancho;
    horizontalScrollBar()->setValue(nuevo);
  }
  return actual;
}

}  // namespace plat
