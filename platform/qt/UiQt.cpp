#include "platform/qt/UiQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

namespace plat {

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

void UiQt::Conectar(QWidget* ventana, std::vector<QLabel*> paneles, QProgressBar* medidor) {
  ventana_ = ventana;
  paneles_ = std::move(paneles);
  medidor_ = medidor;
}

int UiQt::Mensaje(std::string_view texto, std::string_view titulo, int flags) {
  QMessageBox caja(ventana_);
  caja.setWindowTitle(Q(titulo));
  caja.setText(Q(texto));
  switch (flags & 0xF0) {
    case MB_ICONSTOP: caja.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: caja.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: caja.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: caja.setIcon(QMessageBox::Information); break;
    default: break;
  }
  QMessageBox::StandardButtons botones;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: botones = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: botones = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: botones = QMessageBox::Yes | QMessageBox::No; break;
    default: botones = QMessageBox::Ok; break;
  }
  caja.setStandardButtons(botones);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = caja.exec();
  QApplication::restoreOverrideCursor();
  switch (r) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (flags & 0x0F) == MB_OKCANCEL && r != QMessageBox::Ok ? IDCANCEL : IDOK;
  }
}

void UiQt::TextoEstado(int panel, std::string_view texto) {
  if (panel >= 0 && static_cast<std::size_t>(panel) < paneles_.size() && paneles_[panel])
    paneles_[panel]->setText(Q(texto));
}

void UiQt::Medidor(int posicion, int total) {
  if (!medidor_) return;
  medidor_->setVisible(total > 0);
  medidor_->setRange(0, total > 0 ? total : 1);
  medidor_->setValue(posicion);
}

void UiQt::RelojArena(bool activo) {
  if (activo)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void UiQt::ProcesarMensajes() { QCoreApplication::processEvents(); }

void UiQt::BotonesDeshacer(bool deshacer, bool rehacer) {
  if (botones_) botones_(deshacer, rehacer);
}

}  // namespace plat
