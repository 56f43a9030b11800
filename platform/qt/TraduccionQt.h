#pragma once
// Qt's own texts in Spanish: the standard buttons ("Sí", "Cancelar"), the
// file, font and print dialogs. Debian ships them in qt6-translations-l10n.

class QCoreApplication;
class QTranslator;

namespace plat {

// Installs qtbase's Spanish translation in `app`; the translator belongs to
// `app`. Null when the translation is not installed (Qt then speaks English).
QTranslator* CargarTraduccionesQt(QCoreApplication& app);

}  // namespace plat
