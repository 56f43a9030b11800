#include "platform/qt/CasillasRejilla.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace plat {

namespace {

// The box turns with a click anywhere in its cell, not only on the small
// square, and with Space or Select; every turn goes through the model, so
// the table's itemChanged hears each one. A double click is two clicks.
class TDelegadoCasilla : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool editorEvent(QEvent* e, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                   const QModelIndex& i) override {
    const Qt::ItemFlags f = modelo->flags(i);
    if (!(f & Qt::ItemIsUserCheckable) || !(f & Qt::ItemIsEnabled)) return false;
    // A press moves the current cell as anywhere else; the release turns.
    switch (e->type()) {
      case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !opcion.rect.contains(m->position().toPoint())) return false;
        break;
      }
      case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Space && k != Qt::Key_Select) return false;
        break;
      }
      default:
        return false;
    }
    const bool marcada = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return modelo->setData(i, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }
};

}  // namespace

TCasillasRejilla::TCasillasRejilla(QTableWidget* rejilla, int columna, std::function<bool(int)> marcada,
                                   std::function<void(int, bool)> marcar)
    : QObject(rejilla),
      rejilla_(rejilla),
      columna_(columna),
      marcada_(std::move(marcada)),
      marcar_(std::move(marcar)) {
  rejilla_->setItemDelegateForColumn(columna_, new TDelegadoCasilla(rejilla_));
  connect(rejilla_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!pintando_ && item && item->column() == columna_) Cambiada(item->row());
  });
}

void TCasillasRejilla::Cambiada(int fila) {
  QTableWidgetItem* item = rejilla_->item(fila, columna_);
  if (!item) return;
  marcar_(fila, item->checkState() == Qt::Checked);
  // What the mark took is what shows.
  pintando_ = true;
  item->setCheckState(marcada_(fila) ? Qt::Checked : Qt::Unchecked);
  pintando_ = false;
}

void TCasillasRejilla::Refrescar() {
  pintando_ = true;
  for (int f = 0; f < rejilla_->rowCount(); ++f) {
    QTableWidgetItem* item = rejilla_->item(f, columna_);
    if (!item) {
      item = new QTableWidgetItem;
      rejilla_->setItem(f, columna_, item);
    }
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(marcada_(f) ? Qt::Checked : Qt::Unchecked);
  }
  pintando_ = false;
}

}  // namespace plat
