#pragma once
// Translation of a form from the language file: its caption by its full
// name, and the texts of its labels, buttons, check boxes, radio buttons,
// group boxes, tab pages and menu items by component name, each with its
// current text as default. Tool buttons, edit boxes, grids and combo boxes
// keep theirs; hints are not translated. A component that is itself a form
// (property "formulario") is translated when it is created, not with its
// host; a component with property "historia" shows a path and is skipped.

#include <filesystem>

class QWidget;

void TraducirFormularioQt(QWidget* forma, const std::filesystem::path& archivoIdioma);
