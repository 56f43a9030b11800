// The cell layout dialog on the layout models: zoom, narrow bands, snapping,
// placing and erasing elements, the model switch and the defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

#include "platform/qt/ControlTamano.h"
#include "printing/SelecImp.h"
#include "printing/qt/ConfCelda.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_confcelda_qt {

using namespace escuela_impresion;

namespace {

class ConfCelda : public EscuelaImpresion {
 protected:
  std::unique_ptr<TFormConfCelda> Dialogo(int tipo) {
    modelo_ = ModeloEnUso(tipo);
    return std::make_unique<TFormConfCelda>(tipo, &modelo_, false);
  }
  static TEtiquetaElemento* Elemento(TFormConfCelda& d, int numero) {
    for (auto* l : d.ElementosCelda)
      if (l && !l->isHidden() && l->Numero == numero) return l;
    return nullptr;
  }
  TModeloCelda* modelo_ = nullptr;
};

}  // namespace

TEST_F(ConfCelda, ZoomDoublesOnScreenAndStoresHalfTruncated) {
  auto d = Dialogo(HORARIO_PROF);
  const TModeloCelda antes = *modelo_;
  d->BZoomClick();
  EXPECT_EQ(d->FactorZoom, 2);
  EXPECT_EQ(d->PanelCelda->width(), 2 * antes.AnchoLinea);
  TEtiquetaElemento* asig = Elemento(*d, 2);  // "As4"
  ASSERT_NE(asig, nullptr);
  EXPECT_EQ(asig->x(), 2 * antes.RectCelda[0].Izquierda);
  asig->move(7, 9);
  d->GuardarModeloCelda();
  EXPECT_EQ(modelo_->RectCelda[0].Izquierda, 3);
  EXPECT_EQ(modelo_->RectCelda[0].Arriba, 4);
  EXPECT_EQ(modelo_->AnchoLinea, antes.AnchoLinea);
  d->BZoomClick();
  EXPECT_EQ(d->FactorZoom, 1);
  EXPECT_EQ(Elemento(*d, 2)->x(), 3);
}

TEST_F(ConfCelda, ANarrowBandShowsAtItsLeastAndSavesWhatItShows) {
  modelo_ = ModeloEnUso(HORARIO_GRUPO);
  modelo_->AnchoLinea = 5;
  modelo_->AltoLinea = 3;
  auto d = Dialogo(HORARIO_GRUPO);
  EXPECT_EQ(d->PanelCelda->width(), 150);
  EXPECT_EQ(d->PanelCelda->height(), 25);
  d->GuardarModeloCelda();
  EXPECT_EQ(modelo_->AnchoLinea, 150);
  EXPECT_EQ(modelo_->AltoLinea, 25);
}

TEST_F(ConfCelda, SnappingPushesAnElementBackInsideTheBand) {
  auto d = Dialogo(HORARIO_PROF);
  TEtiquetaElemento* l = Elemento(*d, 2);
  ASSERT_NE(l, nullptr);
  d->NumeroElementoActual = 2;
  d->SizeCtrl1TargetChange();
  l->move(d->PanelCelda->width() - 3, -4);
  d->SizeCtrl1->SetGridSize(5);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(l->x(), d->PanelCelda->width() - l->width());
  EXPECT_EQ(l->y(), 0);
  // Without snapping it stays where it was dropped.
  l->move(d->PanelCelda->width() - 3, -4);
  d->SizeCtrl1->SetGridSize(1);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(l->x(), d->PanelCelda->width() - 3);
}

TEST_F(ConfCelda, ElementsArePlacedByAClickAndErasedFromTheModel) {
  auto d = Dialogo(HORARIO_PROF);
  // Ten elements fill every slot; a further button only ends the placing.
  for (int k = 0; k < RanurasCelda; ++k) {
    d->BElementoClick(19);  // "NAI"
    if (d->ElementoPendiente < 0) break;
    d->SizeCtrl1MouseDown(d->PanelCelda, QPoint(4 * k, 2));
  }
  d->BElementoClick(19);
  EXPECT_EQ(d->ElementoPendiente, -1);
  EXPECT_FALSE(d->BotonesElemento[18]->isChecked());
  d->GuardarModeloCelda();
  for (int k = 0; k < RanurasCelda; ++k) EXPECT_GE(NumeroElementoCelda(modelo_->CodigosCelda[k]), 1);
  // Two elements of a kind: the erase takes the lower slot, at once.
  d->NumeroElementoActual = 19;
  d->SizeCtrl1TargetChange();
  const int slot = d->IndiceElementoActual;
  d->BBorrarClick();
  EXPECT_STREQ(modelo_->CodigosCelda[slot], ".");
  EXPECT_TRUE(d->ElementosCelda[slot]->isHidden());
  // The freed slot takes the next element.
  d->BElementoClick(1);
  EXPECT_EQ(d->ElementoPendiente, slot);
}

TEST_F(ConfCelda, AModelSwitchKeepsTheEditsOfThePreviousModel) {
  auto d = Dialogo(HORARIO_GRUPO);
  TModeloCelda* primero = modelo_;
  d->SpinNLin->setValue(5);
  d->RBModelos[2]->click();
  EXPECT_EQ(primero->LineasCelda, 5);
  EXPECT_EQ(ModeloElegido[HORARIO_GRUPO - 1], 2);
  EXPECT_EQ(modelo_, ModeloCelda(HORARIO_GRUPO, 2));
  EXPECT_EQ(d->SpinNLin->value(), modelo_->LineasCelda);
  // A first period after the last is stored as entered.
  d->SpinDesde->setValue(4);
  d->SpinHasta->setValue(2);
  d->GuardarModeloCelda();
  EXPECT_EQ(modelo_->HoraDesde, 4);
  EXPECT_EQ(modelo_->HoraHasta, 2);
}

TEST_F(ConfCelda, TheSmallDefaultsOfGroupModelFourLeaveOneLongSubject) {
  ModeloElegido[HORARIO_GRUPO - 1] = 4;  // "Modelo 5", number 4
  auto d = Dialogo(HORARIO_GRUPO);
  modelo_->Orientacion = 0;
  d->BZoomClick();
  d->BDefectoClick();
  EXPECT_EQ(d->FactorZoom, 1);
  int usados = 0;
  for (auto* l : d->ElementosCelda) usados += l && !l->isHidden();
  EXPECT_EQ(usados, 1);
  EXPECT_NE(Elemento(*d, 4), nullptr);  // "As40"
  EXPECT_EQ(d->PanelCelda->width(), 136);
  EXPECT_EQ(modelo_->Orientacion, 1);
}

}  // namespace prueba_confcelda_qt
