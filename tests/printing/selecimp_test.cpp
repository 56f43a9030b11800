// The paper table and the page-header editor's grid rules.
#include <gtest/gtest.h>

#include <cstring>

#include "printing/SelecImp.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_selecimp {

TEST(TamPapel, RowsAndOrientation) {
  struct Caso {
    int fila, orientacion;
    double ancho, alto;
  } casos[] = {{7, 0, 210, 297}, {7, 1, 297, 210}, {40, 0, 279, 216}, {40, 1, 216, 279},
               {0, 0, 210, 210}, {35, 0, 28, 40},  {42, 0, 432, 279}};
  for (const Caso& c : casos) {
    double a = -1, h = -1;
    ASSERT_TRUE(MedidasPapel(c.fila, c.orientacion, a, h)) << c.fila;
    EXPECT_EQ(a, c.ancho) << c.fila;
    EXPECT_EQ(h, c.alto) << c.fila;
  }
  double a = 1, h = 2;
  EXPECT_FALSE(MedidasPapel(-1, 0, a, h));
  EXPECT_FALSE(MedidasPapel(NumTamPapel, 0, a, h));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(TamPapel[NumTamPapel].Ancho, 0);
  EXPECT_STREQ(TamPapel[7].Nombre, "A4 210 \xD7 297");
  EXPECT_STREQ(TamPapel[38].Nombre, "Cuartilla  160 \xD7 220");
}

TEST(RejillaCabecera, MovesSnapInTheDirectionOfTheLastArrow) {
  struct Caso {
    TCajaElemento entrada;
    bool moviendo;
    int rejilla, tecla;
    TCajaElemento salida;
  } casos[] = {
      {{12, 7, 40, 18}, true, 5, TECLA_DERECHA, {15, 7, 40, 18}},
      {{12, 7, 40, 18}, true, 5, TECLA_IZQUIERDA, {10, 7, 40, 18}},
      {{15, 7, 40, 18}, true, 5, TECLA_DERECHA, {15, 7, 40, 18}},
      {{12, 7, 40, 18}, true, 5, TECLA_ABAJO, {12, 10, 40, 18}},
      {{12, 7, 40, 18}, true, 5, TECLA_ARRIBA, {12, 5, 40, 18}},
      {{12, 7, 40, 18}, true, 5, 65, {12, 7, 40, 18}},
      // Sizing moves the right and bottom edges.
      {{10, 10, 41, 18}, false, 5, TECLA_DERECHA, {10, 10, 45, 18}},
      {{10, 10, 41, 18}, false, 5, TECLA_IZQUIERDA, {10, 10, 40, 18}},
      {{10, 10, 40, 17}, false, 5, TECLA_ABAJO, {10, 10, 40, 20}},
      // Pushed back inside the page area; an edge pushed from below 0 stays.
      {{-3, 7, 40, 18}, true, 5, TECLA_DERECHA, {0, 7, 40, 18}},
      {{680, 70, 40, 18}, true, 5, TECLA_DERECHA, {660, 62, 40, 18}},
      // Snapping off: the box stays where it was dropped, even outside.
      {{-3, 7, 40, 18}, true, 1, TECLA_DERECHA, {-3, 7, 40, 18}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AjustarElemento(c.entrada, c.moviendo, c.rejilla, c.tecla, 700, 80), c.salida)
        << c.entrada.Izquierda << "," << c.entrada.Arriba;
}

}  // namespace prueba_selecimp
