#pragma once
// The common dialogs the shell asks: open and save a file, choose a font,
// and the program's help. Each can be replaced by a test through its hook.

#include <filesystem>
#include <functional>

#include <QFont>
#include <QString>

#include "platform/ui/Lienzo.h"

class QWidget;

namespace plat {

// The open dialog (read-only box hidden): the chosen file, empty on cancel.
QString DialogoAbrirArchivo(QWidget* padre, const QString& carpeta, const QString& descripcion,
                            const QString& patron);
// The save dialog: asks before overwriting, requires an existing folder.
QString DialogoSalvarArchivo(QWidget* padre, const QString& carpeta, const QString& descripcion,
                             const QString& patron, const QString& archivo);

// The font dialog starting from `inicial`; the chosen font, or `inicial`
// after a cancel.
TFuente DialogoFuente(QWidget* padre, const TFuente& inicial);

// The Qt font of the display font (screen points) and back.
QFont FuentePantalla(const TFuente& f);
TFuente FuenteDeQt(const QFont& q, TColor color);

// The folder dialog titled `titulo`, starting at `carpeta`; a new folder
// may be made in it. The chosen folder, empty on cancel.
QString DialogoCarpeta(QWidget* padre, const QString& titulo, const QString& carpeta);

// Runs `trabajo` on a thread of its own while the window's events go on
// (repaints, Cancelar, Esc), and returns once it has ended. `trabajo` must
// not touch widgets.
void TrabajarSinBloquear(const std::function<void()>& trabajo);

// Hooks for tests: when set they answer instead of the dialogs.
extern std::function<QString(const QString& carpeta, const QString& descripcion)> HookAbrirArchivo;
extern std::function<QString(const QString& carpeta, const QString& archivo)> HookSalvarArchivo;
extern std::function<TFuente(const TFuente&)> HookFuente;
extern std::function<QString(const QString& titulo, const QString& carpeta)> HookCarpeta;

// The program's help: <dirPrograma>/Ayuda/<pagina> shown in the program's
// help window (platform/qt/Ayuda.h). False when there is no such file.
bool AbrirAyuda(const std::filesystem::path& dirPrograma, const char* pagina);
// Hook for tests: receives the file that would be opened.
extern std::function<void(const QString&)> HookAbrirAyuda;

}  // namespace plat
