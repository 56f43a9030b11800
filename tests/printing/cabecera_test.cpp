// A page header's fields laid out in their row: whatever their font, each
// stands apart from the next by a space of that font, so that neither the
// reader nor a PDF reader takes two fields for one word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/InformeComun.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_cabecera {

using namespace plat::informe;

namespace {

// A header row of a timetable: the title, the number, the code, the page,
// at the model's places, all at one font size; `borde` the column's edge.
struct TCaso {
  const char* nombre;
  int puntos;
  double borde;
};

TEST(DisponerCabecera, FieldsStandASpaceOfTheirFontApartAndNeverOverlap) {
  const TCaso casos[] = {
      {"8 points, room to spare", 8, 2000},
      {"24 points, room to spare", 24, 2000},
      {"72 points, room to spare", 72, 4000},
      // The row shrinks its texts to fit: the gap shrinks with them, never
      // under the floor's space nor 4 pixels.
      {"72 points, shrunk", 72, 700},
      {"72 points, at the floor", 72, 160},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.nombre);
    TQuickRep qr;
    TMetricaFija metrica;
    qr.UsarMetrica(&metrica);
    TQRBand* banda = qr.CrearBanda(TQRBandType::rbPageHeader);
    const TFuente fuente{"Arial", k.puntos};
    const std::vector<std::pair<std::string, double>> campos = {
        {"HORARIO - AULA", 5}, {"N\xBA 2", 20}, {"A1A", 28}, {"P.: 1", 40}};
    std::vector<TTextoCabecera> textos;
    for (const auto& [texto, izq] : campos) {
      auto* l = qr.Crear<TQRLabel>(banda);
      l->Caption = texto;
      l->SetFont(fuente);
      l->SetBounds(izq, 10, k.borde - izq, qr.TextHeight(fuente));
      textos.push_back({l, texto, false});
    }
    const TCabeceraDispuesta r = DisponerCabecera(qr, textos, k.borde, true);
    ASSERT_TRUE(r.entera) << r.necesita;
    TFuente suelo = fuente;
    suelo.Tamano = std::min(fuente.Tamano, PuntosLegibles);
    const bool holgada = k.borde >= 2000;
    for (std::size_t i = 0; i + 1 < textos.size(); ++i) {
      const TQRPrintable& a = *textos[i].objeto;
      const TQRPrintable& b = *textos[i + 1].objeto;
      SCOPED_TRACE(textos[i].texto + " | " + textos[i + 1].texto);
      // The box of a text ends before the next begins, the text inside it.
      const double hueco = b.Left - (a.Left + a.Width);
      EXPECT_GE(a.Width + 0.5, qr.TextWidth(suelo, textos[i].texto));
      EXPECT_GE(hueco, 4.0);
      EXPECT_GE(hueco + 0.5, qr.TextWidth(suelo, " "));
      // Unshrunk, a whole space of the font.
      if (holgada) {
        EXPECT_GE(a.Width + 0.5, qr.TextWidth(fuente, textos[i].texto));
        EXPECT_GE(hueco + 0.5, qr.TextWidth(fuente, " "));
      }
    }
  }
}

}  // namespace

}  // namespace prueba_cabecera
