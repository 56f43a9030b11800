#pragma once
// The program's help: the pages of <program folder>/Ayuda shown in a window
// of the program, so that help works on a machine without a web browser.
// A window or control names its topic by a help context, a number that
// Ayuda/mapa.ini turns into a page; F1 and the Ayuda buttons open it.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace plat {

// The page of help context `contexto` in <dirPrograma>/Ayuda/mapa.ini
// (lines "1031=parametros.html"); empty when the map does not list it or
// names a page outside the help folder.
std::string PaginaAyuda(const std::filesystem::path& dirPrograma, int contexto);

// The program's part: its folder, the help contexts of its windows and
// controls ("Ventana" or "Ventana/Control", by object name) and what to say
// when the help is missing. Installs F1 for every window of the program.
struct TServicioAyuda {
  std::function<std::filesystem::path()> dirPrograma;
  std::map<std::string, int> contextos;
  std::function<void()> sinAyuda;
};
void InstalarAyuda(TServicioAyuda servicio);
void QuitarAyuda();

// The help context of `w`: its own "helpContext" property, else the table's
// entry for it or for the nearest window or control around it; 0 when none.
int ContextoAyudaDe(const QWidget* w);

// Opens the page of `contexto` in <dirPrograma>/Ayuda (the contents for 0
// or an unmapped context). False when the help is not there: the caller
// tells the user.
bool AbrirAyudaContexto(const std::filesystem::path& dirPrograma, int contexto);
// The same for the help context of `w`.
bool AbrirAyudaDe(const std::filesystem::path& dirPrograma, const QWidget* w);

// Shows the file `pagina` (maybe ending in "#lugar") in the program's help
// window. False when the file is not there.
bool MostrarPaginaAyuda(const QString& pagina);

// The help window's own words in the language in use. The program sets
// them at start and again whenever the language changes; the window open
// then takes them at once.
struct TTextosAyuda {
  QString titulo = QStringLiteral("Ayuda de Morbelan");
  QString contenidos = QStringLiteral("&Contenidos");
  QString atras = QStringLiteral("A&trás");
  QString cerrar = QStringLiteral("C&errar");
};
void PonerTextosAyuda(const TTextosAyuda& textos);

// The help window: a page with links, and buttons to go back and to the
// contents.
class TVentanaAyuda : public QWidget {
  Q_OBJECT
 public:
  explicit TVentanaAyuda(QWidget* padre);
  void Mostrar(const QString& pagina);
  QString Pagina() const;  // the file shown
  void PonerTextos(const TTextosAyuda& textos);

  QTextBrowser* Texto = nullptr;
  QPushButton *BContenidos = nullptr, *BAtras = nullptr, *BCerrar = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;  // Esc closes it
};

// The help window once it has been opened; null before.
TVentanaAyuda* VentanaAyuda();

}  // namespace plat
