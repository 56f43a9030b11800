/*
 * Runs the modal file, folder and font dialogs, opens help pages and carries long work beside a
 * live event loop. Each dialog function first looks at its global hook and, when one is set,
 * returns its answer without building a widget. Otherwise it runs the Qt dialog, and unless the
 * user accepts it gives back an empty string or the initial font. Fonts cross between TFuente and
 * QFont through two converters that share the 8-point fallback.
 */
#include "platform/qt/Dialogos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QEventLoop>
#include <QUrl>

#include <thread>

#include "platform/files/Archivos.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/ConversionQt.h"

namespace plat {

// An empty std::function tests false, so a hook left unset lets the real dialog run.
std::function<QString(const QString&, const QString&)> HookAbrirArchivo;
std::function<QString(const QString&, const QString&)> HookSalvarArchivo;
std::function<TFuente(const TFuente&)> HookFuente;
std::function<void(const QString&)> HookAbrirAyuda;
std::function<QString(const QString&, const QString&)> HookCarpeta;

namespace {
// Qt reads the patterns from the parentheses: "Datos" and "*.dat" give "Datos (*.dat)".
QString Filtro(const QString& descripcion, const QString& patron) {
  return QStringLiteral("%1 (%2)").arg(descripcion, patron);
}
}  // namespace

QString DialogoAbrirArchivo(QWidget* padre, const QString& carpeta, const QString& descripcion,
                            const QString& patron) {
  if (HookAbrirArchivo) return HookAbrirArchivo(carpeta, descripcion);
  QFileDialog d(padre, QString(), carpeta, Filtro(descripcion, patron));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::ReadOnly, false);
  d.setDefaultSuffix(QStringLiteral("dat"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

QString DialogoSalvarArchivo(QWidget* padre, const QString& carpeta, const QString& descripcion,
                             const QString& patron, const QString& archivo) {
  if (HookSalvarArchivo) return HookSalvarArchivo(carpeta, archivo);
  QFileDialog d(padre, QString(), carpeta, Filtro(descripcion, patron));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setDefaultSuffix(QStringLiteral("dat"));
  // Only the name part is proposed, so a path inside `archivo` cannot move the dialog away from
  // `carpeta`.
  if (!archivo.isEmpty()) d.selectFile(QFileInfo(archivo).fileName());
  // QFileDialog asks before overwriting and refuses a folder that does not exist.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

QString DialogoCarpeta(QWidget* padre, const QString& titulo, const QString& carpeta) {
  if (HookCarpeta) return HookCarpeta(titulo, carpeta);
  QFileDialog d(padre, titulo, carpeta);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly, true);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

QFont FuentePantalla(const TFuente& f) {
  QFont q(FamiliaQt(f.Nombre));
  q.setPointSize(f.Tamano > 0 ? f.Tamano : 8);
  EstiloQt(q, f.Estilo);
  return q;
}

TFuente FuenteDeQt(const QFont& q, TColor color) {
  TFuente f;
  f.Nombre = q.family().toStdString();
  // pointSize() is -1 for a font sized in pixels; such a font becomes 8 points.
  f.Tamano = q.pointSize() > 0 ? q.pointSize() : 8;
  // The bits add up: a bold, underlined font gives 1 + 4 = 5.
  f.Estilo = static_cast<std::uint8_t>((q.bold() ? 1 : 0) | (q.italic() ? 2 : 0) |
                                       (q.underline() ? 4 : 0) | (q.strikeOut() ? 8 : 0));
  f.Color = color;
  return f;
}

TFuente DialogoFuente(QWidget* padre, const TFuente& inicial) {
  if (HookFuente) return HookFuente(inicial);
  QFontDialog d(FuentePantalla(inicial), padre);
  // What the dialog makes of the font it was given (the family it found,
  // the size it rounded): a font chosen as it was shown is no change.
  const QFont mostrada = d.currentFont();
  if (d.exec() != QDialog::Accepted || d.selectedFont() == mostrada) return inicial;
  // The colour is carried over from `inicial`, since a QFont holds none.
  return FuenteDeQt(d.selectedFont(), inicial.Color);
}

bool AbrirAyuda(const std::filesystem::path& dirPrograma, const char* pagina) {
  // "pagina.html#lugar": the file, and the place the window scrolls to.
  const std::string nombre(pagina);
  const auto almohadilla = nombre.find('#');
  // Without a '#', find gives npos and substr takes the whole name. "guia.html#uso" looks for
  // "guia.html" and gets "#uso" back further down.
  const std::filesystem::path ruta =
      BuscarArchivo(dirPrograma / "Ayuda", nombre.substr(0, almohadilla));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ruta, ec)) return false;
  QString archivo = QString::fromStdString(ruta.string());
  if (almohadilla != std::string::npos) archivo += QString::fromStdString(nombre.substr(almohadilla));
  if (HookAbrirAyuda) {
    HookAbrirAyuda(archivo);
    return true;
  }
  // A window of the program: the desktop's opener may report success on a
  // machine with no browser to show the page.
  return MostrarPaginaAyuda(archivo);
}

// The quit is queued, so it runs in the loop's own thread, and if the work ends before exec()
// starts it waits there to be handled. The join comes before `bucle` and `trabajo`, captured by
// reference, can go away. `trabajo` must let no exception out: one leaving a thread's function
// ends the program.
void TrabajarSinBloquear(const std::function<void()>& trabajo) {
  QEventLoop bucle;
  std::thread hilo([&] {
    trabajo();
    QMetaObject::invokeMethod(&bucle, &QEventLoop::quit, Qt::QueuedConnection);
  });
  bucle.exec();
  hilo.join();
}

}  // namespace plat
