/*
 * Shows a dBase table as a Qt table model: the rows are its records plus the one being inserted,
 * the columns its visible fields or a list given by the owner. The table's link reports changes,
 * and Actualizar compares the new state with the cached activa_, filas_ and alta_ to send the
 * views the narrowest notice that fits. Reading goes through Texto and writing through Escribir,
 * which accepts the cursor's row alone. columnas_ and indiceCampo_ run in parallel, one entry per
 * column, and must be rebuilt together.
 */
#include "platform/qt/ModeloTabla.h"

#include <QFont>

#include "platform/dbase/Mascara.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TextoRejilla.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"

namespace plat {

using dbase::TDataSetState;

namespace {

// In both states the cursor's row has to be read from the fields, as its values may not be stored
// yet.
bool Editando(const dbase::TTable& t) {
  return t.State() == TDataSetState::dsEdit || t.State() == TDataSetState::dsInsert;
}

// Engine messages are UTF-8 text around Windows-1252 values.
void Avisar(const std::string& textoUtf8) {
  ui().Mensaje(textoUtf8, Win1252AUtf8(textos().Titulo(0)), MB_ICONSTOP);
}

}  // namespace

TModeloTabla::TModeloTabla(dbase::TTable& tabla, QObject* padre)
    : QAbstractTableModel(padre), tabla_(tabla) {
  // A change without a field may touch anything, so it takes the full comparison in Actualizar.
  enlace_ = tabla_.AnadirEnlace([this](dbase::TTable&, dbase::TField* campo) {
    if (campo) {
      // One field of the cursor's row: only that row is drawn again.
      const int f = FilaActual();
      if (f >= 0 && f < filas_) emit dataChanged(index(f, 0), index(f, columnCount() - 1));
      return;
    }
    Actualizar();
  });
  // This is the starting state that Actualizar compares with at the first notice.
  activa_ = tabla_.Active();
  if (activa_) CamposComoColumnas();
  filas_ = ContarFilas();
  alta_ = tabla_.Active() ? tabla_.FilaAlta() : -1;
}

// The callback holds this, so it has to go before the model does.
TModeloTabla::~TModeloTabla() { tabla_.QuitarEnlace(enlace_); }

void TModeloTabla::CamposComoColumnas() {
  beginResetModel();
  columnas_.clear();
  indiceCampo_.clear();
  if (tabla_.Active()) {
    for (int i = 0; i < tabla_.FieldCount(); ++i) {
      dbase::TField& f = tabla_.Fields(i);
      // Skipping hidden fields makes column and field numbers differ: with field 1 of three
      // hidden, indiceCampo_ is {0, 2} and column 1 shows field 2.
      if (!f.Visible()) continue;
      columnas_.push_back({f.FieldName(), -1, "", false, ""});
      indiceCampo_.push_back(i);
    }
  }
  endResetModel();
}

TColumnaDB ColumnaUtf8(const char* campo, int ancho, const char* titulo, bool soloLectura) {
  TColumnaDB c;
  c.campo = campo;
  c.ancho = ancho;
  // Titles are kept in Windows-1252 like the table's text, so that headers convert both the same
  // way.
  c.titulo = Utf8AWin1252(titulo);
  c.soloLectura = soloLectura;
  return c;
}

void TModeloTabla::SetColumnas(std::vector<TColumnaDB> columnas) {
  // An empty list goes back to the table's own fields, and clearing propias_ makes Actualizar
  // rebuild them whenever the table opens again.
  if (columnas.empty()) {
    propias_ = false;
    CamposComoColumnas();
    filas_ = ContarFilas();
    alta_ = tabla_.Active() ? tabla_.FilaAlta() : -1;
    return;
  }
  beginResetModel();
  propias_ = true;
  columnas_ = std::move(columnas);
  indiceCampo_.clear();
  for (const TColumnaDB& c : columnas_) {
    dbase::TField* f = tabla_.Active() ? tabla_.FindField(c.campo) : nullptr;
    // -1 marks a column without a field: Texto turns to CampoCalculado for it and flags leaves it
    // read-only. With the table closed they all get -1, until Actualizar looks them up on opening.
    indiceCampo_.push_back(f ? f->Index() : -1);
  }
  filas_ = ContarFilas();
  alta_ = tabla_.Active() ? tabla_.FilaAlta() : -1;
  endResetModel();
}

int TModeloTabla::ColumnaDeCampo(std::string_view campo) const {
  for (std::size_t i = 0; i < columnas_.size(); ++i)
    if (CompararSinMayusculas(columnas_[i].campo, campo) == 0) return static_cast<int>(i);
  return -1;
}

int TModeloTabla::CampoDeColumna(int columna) const {
  if (!tabla_.Active() || columna < 0 || columna >= static_cast<int>(indiceCampo_.size())) return -1;
  return indiceCampo_[static_cast<std::size_t>(columna)];
}

// The first of these that exists wins: the column's own title, the field's label, the field name.
// An index out of range gives an empty text.
std::string TModeloTabla::TituloColumna(int i) const {
  if (i < 0 || i >= static_cast<int>(columnas_.size())) return {};
  const TColumnaDB& c = columnas_[static_cast<std::size_t>(i)];
  if (!c.titulo.empty()) return c.titulo;
  const int campo = CampoDeColumna(i);
  if (campo >= 0) return tabla_.Fields(campo).DisplayLabel();
  return c.campo;
}

int TModeloTabla::LineasTitulos() const {
  int lineas = 1;
  // A group takes a line above the title, so a two-line title inside a group counts 3.
  for (int i = 0; i < columnCount(); ++i)
    lineas = std::max(lineas, LineasTitulo(TituloColumna(i)) +
                                  (columnas_[static_cast<std::size_t>(i)].grupo.empty() ? 0 : 1));
  return lineas;
}

int TModeloTabla::ContarFilas() const {
  if (!tabla_.Active()) return 0;
  // The row being inserted is not among the records yet: 10 records show as 11 rows during an
  // insert.
  return tabla_.RecordCount() + (tabla_.State() == TDataSetState::dsInsert ? 1 : 0);
}

int TModeloTabla::FilaActual() const {
  if (!tabla_.Active()) return -1;
  if (tabla_.State() == TDataSetState::dsInsert) return tabla_.FilaAlta();
  // RecNo counts from 1 and the rows from 0.
  return tabla_.RecNo() - 1;
}

bool TModeloTabla::FilaInsertada(int fila) const {
  return tabla_.Active() && tabla_.State() == TDataSetState::dsInsert &&
         fila == tabla_.FilaAlta();
}

// Turns a view row into a record row, stepping over the inserted one. With the insert at row 3,
// rows 0 to 2 stay as they are, row 3 gives -1 for having no record, and row 4 becomes 3.
int TModeloTabla::FilaTabla(int fila) const {
  const int alta = tabla_.Active() ? tabla_.FilaAlta() : -1;
  if (alta < 0 || fila < alta) return fila;
  return fila == alta ? -1 : fila - 1;
}

bool TModeloTabla::EsPosicion(std::string_view campo) const {
  return !campoPosicion_.empty() && CompararSinMayusculas(campo, campoPosicion_) == 0;
}

std::string TModeloTabla::Texto(int fila, int columna) const {
  // The position column comes first: it shows the row number from 1, even if a field has the same
  // name.
  if (columna >= 0 && columna < static_cast<int>(columnas_.size()) &&
      EsPosicion(columnas_[static_cast<std::size_t>(columna)].campo) && fila >= 0 && fila < filas_)
    return std::to_string(fila + 1);
  const int campo = CampoDeColumna(columna);
  if (campo < 0 && CampoCalculado && fila >= 0 && fila < filas_ && tabla_.Active() &&
      columna >= 0 && columna < static_cast<int>(columnas_.size()))
    return CampoCalculado(*this, fila, columnas_[static_cast<std::size_t>(columna)].campo);
  if (campo < 0 || fila < 0 || fila >= filas_ || !tabla_.Active()) return {};
  // This test must come before TextoFila: an edited row would show its stored values, and an
  // inserted one has no record to read.
  if (Editando(tabla_) && fila == FilaActual()) return tabla_.Fields(campo).AsString();
  return tabla_.TextoFila(FilaTabla(fila), campo);
}

// Looks the field up in the table and not in the columns, so it also reads fields that are not
// shown. CampoCalculado is not asked here; an unknown field gives an empty text.
std::string TModeloTabla::Texto(int fila, std::string_view campo) const {
  if (!tabla_.Active()) return {};
  if (EsPosicion(campo) && fila >= 0 && fila < filas_) return std::to_string(fila + 1);
  dbase::TField* f = tabla_.FindField(campo);
  if (!f || fila < 0 || fila >= filas_) return {};
  if (Editando(tabla_) && fila == FilaActual()) return f->AsString();
  return tabla_.TextoFila(FilaTabla(fila), f->Index());
}

dbase::TBookmark TModeloTabla::Bookmark(int fila) const {
  return tabla_.BookmarkFila(FilaTabla(fila));
}

// True means the value is in the field, whether written now or there already. Writing on a
// read-only column or off the cursor's row is refused silently; a value turned down by the mask,
// the field or the table shows a message and adds to rechazos_.
bool TModeloTabla::Escribir(int fila, int columna, const std::string& tecleado) {
  if (soloLectura_ || !tabla_.Active()) return false;
  if (columna < 0 || columna >= columnCount() || columnas_[static_cast<std::size_t>(columna)].soloLectura)
    return false;
  const int campo = CampoDeColumna(columna);
  if (campo < 0 || fila != FilaActual()) return false;
  if (soloAltas_ && tabla_.State() != TDataSetState::dsInsert) return false;
  dbase::TField& f = tabla_.Fields(campo);
  // No control character is stored (a tab or line break pasted in).
  std::string valor = TextoSinControles(tecleado);
  try {
    const std::string mascara = f.EditMask();
    // The value is completed first, so the check and the field both get the completed text.
    if (!mascara.empty()) valor = dbase::CompletarMascara(mascara, valor);
    if (!mascara.empty() && !dbase::CumpleMascara(mascara, valor)) {
      Avisar(TextoCaracterInvalido(TituloColumna(columna)));
      ++rechazos_;
      return false;
    }
    // Asked before Edit(), so that a refused value does not put a browsed table into edit state.
    if (const std::string motivo = f.Rechazo(valor); !motivo.empty()) {
      Avisar(motivo);
      ++rechazos_;
      return false;
    }
    // Leaving a cell unchanged must not start an edit, so this returns before Edit().
    if (f.AsString() == valor && tabla_.State() == TDataSetState::dsBrowse) return true;
    if (tabla_.State() == TDataSetState::dsBrowse) tabla_.Edit();
    if (valor.empty())
      f.Clear();
    else
      f.SetAsString(valor);
  } catch (const dbase::EMascaraInvalida&) {
    ++rechazos_;
    Avisar(TextoCaracterInvalido(TituloColumna(columna)));
    return false;
  } catch (const dbase::EDatabaseError& e) {
    ++rechazos_;
    Avisar(e.what());
    return false;
  }
  // Called outside the try, so an exception from the handler reaches the caller and is not counted
  // as a refusal.
  if (AlCambiarCampo) AlCambiarCampo(f);
  return true;
}

void TModeloTabla::Actualizar() {
  const bool activa = tabla_.Active();
  const int filas = ContarFilas();
  const int alta = activa ? tabla_.FilaAlta() : -1;
  // A row that starts or stops being inserted is one row in or out: the
  // views keep their current cell and their editors.
  if (activa == activa_ && alta >= 0 && alta_ < 0 && filas == filas_ + 1) {
    beginInsertRows(QModelIndex(), alta, alta);
    filas_ = filas;
    alta_ = alta;
    endInsertRows();
    emit headerDataChanged(Qt::Vertical, 0, filas_ - 1);
    emit TablaCambiada();
    return;
  }
  // The insert ended without leaving a record: 11 rows become 10. When the record is kept the
  // count stays at 11, and the plain redraw at the end serves.
  if (activa == activa_ && alta < 0 && alta_ >= 0 && filas == filas_ - 1) {
    beginRemoveRows(QModelIndex(), alta_, alta_);
    filas_ = filas;
    alta_ = -1;
    endRemoveRows();
    if (filas_ > 0 && columnCount() > 0) {
      emit dataChanged(index(0, 0), index(filas_ - 1, columnCount() - 1));
      emit headerDataChanged(Qt::Vertical, 0, filas_ - 1);
    }
    emit TablaCambiada();
    return;
  }
  alta_ = alta;
  if (activa != activa_) {
    activa_ = activa;
    // CamposComoColumnas resets the model by itself, so filas_ has to be right before the call.
    if (activa && !propias_) {
      filas_ = filas;
      CamposComoColumnas();
    } else {
      beginResetModel();
      filas_ = filas;
      indiceCampo_.clear();
      // The columns stay and only their field numbers are looked up again; on closing, each
      // becomes -1.
      for (const TColumnaDB& c : columnas_) {
        dbase::TField* f = activa ? tabla_.FindField(c.campo) : nullptr;
        indiceCampo_.push_back(f ? f->Index() : -1);
      }
      endResetModel();
    }
  } else if (filas != filas_) {
    // Nothing tells which rows came or went, so the views have to start afresh.
    beginResetModel();
    filas_ = filas;
    endResetModel();
  } else if (filas_ > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(filas_ - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, filas_ - 1);
  }
  emit TablaCambiada();
}

// A table has no child rows, so a valid parent gets 0.
int TModeloTabla::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int TModeloTabla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TModeloTabla::data(const QModelIndex& i, int rol) const {
  if (!i.isValid()) return {};
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QDeWin1252(Texto(i.row(), i.column()));
    case Qt::TextAlignmentRole: {
      const int campo = CampoDeColumna(i.column());
      if (campo >= 0) {
        const char tipo = tabla_.Fields(campo).TipoDbase();
        // Numeric fields align right; text, and columns without a field, align left.
        if (tipo == 'N' || tipo == 'F')
          return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      }
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default: return {};
  }
}

bool TModeloTabla::setData(const QModelIndex& i, const QVariant& v, int rol) {
  if (!i.isValid() || rol != Qt::EditRole) return false;
  return Escribir(i.row(), i.column(), Win1252DeQ(v.toString()));
}

Qt::ItemFlags TModeloTabla::flags(const QModelIndex& i) const {
  if (!i.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The cursor's row is not checked here, so a cell may look editable and Escribir still refuse it
  // until the cursor is on its row.
  const bool lectura = soloLectura_ || columnas_[static_cast<std::size_t>(i.column())].soloLectura ||
                       EsPosicion(columnas_[static_cast<std::size_t>(i.column())].campo) ||
                       CampoDeColumna(i.column()) < 0 || (soloAltas_ && !FilaInsertada(i.row()));
  if (!lectura) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TModeloTabla::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o == Qt::Vertical) {
    if (rol != Qt::DisplayRole) return {};
    // Only the cursor's row carries a mark. With the table closed FilaActual is -1, which no
    // section matches, so the state is not consulted.
    if (seccion != FilaActual()) return QString();
    switch (tabla_.State()) {
      case TDataSetState::dsInsert: return QStringLiteral("*");
      case TDataSetState::dsEdit: return QStringLiteral("I");
      default: return QString::fromUtf8("\u25B6");
    }
  }
  if (seccion < 0 || seccion >= columnCount()) return {};
  const TColumnaDB& c = columnas_[static_cast<std::size_t>(seccion)];
  switch (rol) {
    case Qt::DisplayRole: {
      QString t = TituloEnLineas(TituloColumna(seccion));
      // This is the extra line that LineasTitulos counts for a group.
      if (!c.grupo.empty()) t = QDeWin1252(c.grupo) + QLatin1Char('\n') + t;
      return t;
    }
    case Qt::ForegroundRole:
    case Qt::FontRole: {
      TAtributosTitulo a;
      if (AlCalcularTitulo) AlCalcularTitulo(c.campo, a);
      if (rol == Qt::ForegroundRole) return ColorQt(a.colorFuente);
      // With no bold asked for, an empty value leaves the view its own header font.
      if (!a.negrita) return {};
      QFont f;
      f.setBold(true);
      return f;
    }
    default: return {};
  }
}

}  // namespace plat
