#pragma once
// What the print dialogs share: texts between Windows-1252 and Qt, a
// layout model's fonts on widgets, typed numbers, the departments offered
// for teachers and the grid and font controls of the layout editors.

#include <string>
#include <string_view>

#include <QFont>
#include <QString>

#include "platform/ui/Lienzo.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace dialogos_impresion {

QString DeWin(std::string_view t);
std::string AWin(const QString& t);

// The Qt font of a model's font; 8 points when it has no size.
QFont FuenteQt(const plat::TFuente& f);
// Shows a widget's text in a model's font and colour.
void PonerFuente(QWidget* w, const plat::TFuente& f);

// The number a typed text starts with (0 none); the reading stops once the
// value passes `tope`, so that no text overflows it.
int DigitosIniciales(const QString& t, int tope = 100000000);
// The font size a typed text starts with, or -1 when it starts with none
// the stored layouts can read back: the element then keeps its size.
int TamanoFuenteTecleado(const QString& t);

// The messages of a typed list or department too long for the selection.
void AvisarListaLarga();
void AvisarDepartamentoLargo();
// The field of a typed list or department (unless hidden) too long for the
// selection, after its message; null when both fit.
QWidget* SeleccionDemasiadoLarga(const QLineEdit* lista, const QComboBox* depart);
// Takes the user back to a refused field: the cursor in it, its text
// selected to be typed over.
void VolverAlCampo(QWidget* campo);

// Adds the departments of the data module's table to the list, the table
// left open or closed as it was; without the table the field is typed.
void AnadirDepartamentos(QComboBox* lista);

// The grid controls of a layout editor: snapping on, a grid of 5 (2..100).
struct TControlesRejilla {
  QCheckBox* ajustar;
  QLabel* etiqueta;
  QSpinBox* tamano;
};
TControlesRejilla CrearControlesRejilla(QWidget* padre);
// The font name and the editable size list of a layout editor.
struct TControlesFuente {
  QFontComboBox* nombre;
  QComboBox* tamano;
};
TControlesFuente CrearControlesFuente(QWidget* padre);
// Snaps an element of a layout editor to the grid and into its panel once
// it has been moved (or resized), as AjustarElemento places it.
void AjustarALaRejilla(QWidget* elemento, bool moviendo, int rejilla, int ultimaTecla,
                       const QWidget* panel);

// Shows a font in those controls without raising their change signals.
void MostrarFuente(QFontComboBox* nombre, QComboBox* tamano, const plat::TFuente& f);

}  // namespace dialogos_impresion
