#pragma once
// The connection-distribution window: the matrix of one connection as a
// small owner-drawn grid, with the commands that rebuild it from its first
// distribution, step through its distributions, fix it and colour it. The
// data frame docks it beside its connections tab.

#include <cstdint>

#include <QWidget>

#include "printing/Color.h"
#include "solutions/DistriConex.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TMarcoDatos;
class TMuestraColor;

namespace plat {
class RejillaDibujo;
}

class TFormDistriConex : public QWidget {
 public:
  explicit TFormDistriConex(QWidget* propietario = nullptr);
  ~TFormDistriConex() override;

  void MuestraConexion(int32_t n);
  void PonerMuestras(const TColoresFila& c);

  void BActDistribSesClick();
  void BOtraClick();
  void BOtra2Click();
  void CBFijarConexClick();
  void BColorConexClick();
  void DGConexMouseDown(int x, int y);
  void DGConexMouseUp(int x, int y);
  void DGConexKeyDown();
  void DGConexKeyUp();
  void MostrarDiaHora(int colRejilla, int filaRejilla);

  TEstadoDistriConex Estado;

  QWidget *Panel1, *Panel3, *Panel6;
  QPushButton *BColorConex, *BActDistribSes, *BOtra, *BOtra2;
  TMuestraColor *ShapeMuestraConex, *ShapeMuestraSolidoConex;
  QLabel *LDistribucion, *LDiaHora;
  QCheckBox* CBFijarConex;
  plat::RejillaDibujo* DGConex;

 private:
  void AjustarRejilla();
  TMarcoDatos* Marco() const;
};

// The data frame's connections tab shows the window (creating and docking
// it on first use) for its current connection, or hides it.
void MostrarDistriConexEnDatos(TMarcoDatos& marco, bool mostrar);
