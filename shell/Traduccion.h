#pragma once
// Translation of a form from the language file: its caption by its full
// name, and the texts of its labels, buttons, check boxes, radio buttons,
// group boxes, tab pages and menu items by component name, each with its
// current text as default. Tool buttons, edit boxes, grids and combo boxes
// keep theirs; hints are not translated. A component that is itself a form
// (property "formulario") is translated when it is created, not with its
// host; a component with property "historia" shows a path and is skipped.

#include <filesystem>
#include <functional>
#include <string>

class QString;
class QWidget;

void TraducirFormularioQt(QWidget* forma, const std::filesystem::path& archivoIdioma);

// Hears every lookup with the text it falls back on (section, key, current
// text): the collector of the language files' keys. Unset in the program.
extern std::function<void(const std::string& seccion, const std::string& clave, const QString& actual)>
    AlBuscarTextoFormulario;
