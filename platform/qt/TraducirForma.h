#pragma once
// One way every form is translated: the main window installs its
// TraducirFormulario here, so the dialogs of libraries below the shell
// translate through it too, and it can list the forms that are open.

#include <functional>

class QWidget;

namespace plat {

// Installed by the main window while it exists; unset, forms keep their
// built-in texts.
extern std::function<void(QWidget* forma)> TraducirFormaInstalada;

// Translates `forma` through the installed function.
void TraducirForma(QWidget* forma);

}  // namespace plat
