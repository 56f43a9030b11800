#pragma once
// TFormAsistenteEntrarDatos: the small window that walks a user through the
// ten steps of typing a timetable's data, one data tab at a time, while the
// main window shows the data panel only, without menu or tool bar.

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

class TFormAsistenteEntrarDatos : public QWidget {
 public:
  explicit TFormAsistenteEntrarDatos(QWidget* propietario = nullptr);
  ~TFormAsistenteEntrarDatos() override;

  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void Draw3D1MouseDown(QPoint p);
  void Draw3D1MouseUp(QPoint p);
  void PrepararMarcoDatos();
  void RestaurarMarcoDatos();
  void MostrarPaso();

  int Paso = 1;
  QPoint PuntoPulsado;
  QLabel *LTexto, *LTitulo;
  QPushButton *BAnterior, *BSiguiente, *BAyuda, *BCerrar;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool HayMarcoDatos() const;
  bool restaurado_ = false;
  // The data frame's page control and its tab of that name; null when none.
  QTabWidget* Pestanas() const;
  void VerPestana(const char* nombre, bool ver);
};

// The wizard while it is open; null otherwise.
extern TFormAsistenteEntrarDatos* FormAsistenteEntrarDatos;

// "Entrada de datos": a new wizard, translated and shown without waiting.
int AbrirFormAsistenteEntrarDatos(QWidget* propietario);
