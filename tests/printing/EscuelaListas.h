#pragma once
// The placed school for the list reports: the paper question answered with
// `respuesta` (confirmed while `confirmar`), the paper each question opened
// on kept in `abiertoEn`.

#include <vector>

#include "printing/Listas.h"
#include "tests/printing/EscuelaImpresion.h"

namespace escuela_impresion {

// Each answer of the paper question and the sheet it gives, in millimetres.
struct CasoPapel {
  int papel, orienta;
  double ancho, alto;
};
inline constexpr CasoPapel kCasosPapel[] = {
    {0, 0, 210, 297}, {0, 1, 297, 210}, {1, 0, 297, 420}, {1, 1, 420, 297}};

class EscuelaListas : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    PreguntarPapelLista = [this](TPapelLista& p) {
      abiertoEn.push_back(p);
      p = respuesta;
      return confirmar;
    };
  }
  void TearDown() override {
    PreguntarPapelLista = nullptr;
    EscuelaImpresion::TearDown();
  }

  TPapelLista respuesta;
  bool confirmar = true;
  std::vector<TPapelLista> abiertoEn;
};

}  // namespace escuela_impresion
