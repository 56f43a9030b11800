// Fitting a cell's texts: fields widened and heightened for their longest
// text with their neighbours moved along, the cell's share of the page, a
// cut text marked and told apart, and the lines a cell shows of what it
// holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Texto.h"
#include "printing/AjusteCelda.h"
#include "storage/Celda.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ajuste {

using namespace plat::informe;

namespace {

TModeloCelda Modelo(std::initializer_list<std::pair<const char*, TRectangulo>> ranuras, int ancho,
                    int alto) {
  TModeloCelda m{};
  for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
  int k = 0;
  for (const auto& [codigo, r] : ranuras) {
    plat::CopiarCampo(m.CodigosCelda[k], codigo);
    m.RectCelda[k++] = r;
  }
  m.AnchoLinea = ancho;
  m.AltoLinea = alto;
  return m;
}

}  // namespace

// A field grows to its text; a field right of it on the same height moves
// by that much, one under it does not; a taller text pushes the fields
// under it down; the line grows by what its fields grew.
TEST(AjusteCelda, FieldsGrowForTheirTextsAndMoveTheirNeighbours) {
  const TModeloCelda m = Modelo({{"As40", {4, 4, 164, 20}},
                                 {"Gr", {4, 22, 44, 38}},
                                 {"Au4", {48, 22, 88, 38}},
                                 {"Pref", {168, 4, 180, 20}}},
                                184, 40);
  TMedidaRanuras medida;
  medida.Ancho[0] = 199;  // a long subject name
  medida.Ancho[1] = 10;
  medida.Ancho[2] = 60;   // a long room code
  medida.Ancho[3] = 5;
  for (double& h : medida.Alto) h = 15;
  medida.Alto[1] = 19;    // a larger font
  const TLineaAjustada l = AjustarLineaCelda(m, medida);
  EXPECT_EQ(l.Rect[0], (TRectangulo{4, 4, 204, 20}));
  EXPECT_EQ(l.Rect[3], (TRectangulo{208, 4, 220, 20}));  // moved right by 40
  EXPECT_EQ(l.Rect[1], (TRectangulo{4, 22, 44, 41}));    // taller, not moved
  EXPECT_EQ(l.Rect[2], (TRectangulo{48, 22, 109, 38}));  // not under the name's growth
  EXPECT_EQ(l.Ancho, 184 + 40);
  EXPECT_EQ(l.Derecha, 220);
  EXPECT_EQ(l.Alto, 40 + 3);
  // Texts that fit change nothing.
  TMedidaRanuras cabe;
  const TLineaAjustada igual = AjustarLineaCelda(m, cabe);
  for (int k = 0; k < RanurasCelda; ++k) EXPECT_EQ(igual.Rect[k], m.RectCelda[k]) << k;
  EXPECT_EQ(igual.Ancho, 184);
  EXPECT_EQ(igual.Alto, 40);
}

// A cell with room widens its fields with it; one a little narrower only
// loses its empty end; one narrower than its fields squeezes them and its
// fonts, never below the legible floor.
TEST(AjusteCelda, TheCellTakesItsShareOfThePage) {
  TModeloCelda m = Modelo({{"As4", {4, 4, 44, 20}}, {"Gr", {48, 4, 88, 20}}}, 120, 24);
  TLineaAjustada l;
  l.Ancho = 120;
  l.Derecha = 88;
  struct Caso {
    double sitio, campos, letra;
  } casos[] = {{248, 2, 1}, {124, 1, 1}, {100, 1, 1}, {92, 1, 1}, {46, 0.5, 0.6}, {9.2, 0.1, 0.6}};
  for (const Caso& c : casos) {
    const TEscalaAncho e = EscalaAnchoCelda(m, l, c.sitio);
    EXPECT_DOUBLE_EQ(e.Campos, c.campos) << c.sitio;
    EXPECT_DOUBLE_EQ(e.Letra, c.letra) << c.sitio;
  }
  EXPECT_EQ(FuenteEscalada(TFuente{"Arial", 10}, 0.79).Tamano, 7);
  EXPECT_EQ(FuenteEscalada(TFuente{"Arial", 10}, 0.2).Tamano, PuntosLegibles);
  EXPECT_EQ(FuenteEscalada(TFuente{"Arial", 5}, 0.5).Tamano, 5);  // the user's own small print
  EXPECT_EQ(FuenteEscalada(TFuente{"Arial", 12}, 1).Tamano, 12);
}

// A text that fits is left whole; a cut one ends in "…"; a code keeps its
// last character and the digits before it, so codes of one family stay
// apart; a name is cut at its end.
TEST(AjusteCelda, ACutTextIsMarkedAndCodesStayApart) {
  TQuickRep qr;
  TMetricaFija metrica;
  qr.UsarMetrica(&metrica);
  const TFuente f{"Arial", 6};  // 4.4 pixels a character
  const std::string p(1, PuntosSuspensivos);
  struct Caso {
    const char* texto;
    double ancho;
    std::string esperado;
  } casos[] = {{"MAT01", 30, "MAT01"},
               {"TALLER1", 23, "TAL" + p + "1"},
               {"TALLER2", 23, "TAL" + p + "2"},
               {"MAT11", 18, "M" + p + "11"},
               {"MAT01", 18, "M" + p + "01"},
               {"1\xBA" "A", 9, p + "A"},
               {"Lengua castellana", 40, "Lengua c" + p},
               {"", 1, ""},
               {"MUSICA", 2, p}};
  for (const Caso& c : casos) {
    const std::string r = TextoQueCabe(qr, f, c.texto, c.ancho);
    EXPECT_EQ(r, c.esperado) << c.texto;
    if (r.size() > 1) {
      EXPECT_LE(qr.TextWidth(f, r), c.ancho) << c.texto;
    }
  }
}

// With the school's codes known, a cut keeps what tells a code from the
// others: the start, then as much of the end as no other shares; a text
// first shrinks to the legible floor and only then is cut; the narrowest a
// code may print and still read as itself.
TEST(AjusteCelda, ACutKeepsWhatTellsTheSchoolsCodesApart) {
  TQuickRep qr;
  TMetricaFija metrica;
  qr.UsarMetrica(&metrica);
  const TFuente f{"Arial", 6};  // 4.4 pixels a character
  const std::string p(1, PuntosSuspensivos);
  const std::vector<std::string> grupos = {"4ESOA2", "4ESOB2", "4ESOC1", "4ESOC2", "4ESOC3", "3ESOC2"};
  const std::vector<std::string> talleres = {"TALLER1", "TALLER2", "TALLER3", "TALLADO"};
  struct Caso {
    std::string texto;
    double ancho;
    const std::vector<std::string>* familia;
    std::string esperado;
  } casos[] = {{"4ESOC2", 27, &grupos, "4ESOC2"},
               {"4ESOC2", 23, &grupos, "4E" + p + "C2"},
               {"4ESOC2", 19, &grupos, "4" + p + "C2"},
               {"TALLER1", 23, &talleres, "TAL" + p + "1"},
               {"TALLADO", 23, &talleres, "TAL" + p + "O"},
               // Nothing that tells it apart fits: the plain cut.
               {"4ESOC2", 9, &grupos, p + "2"}};
  for (const Caso& c : casos) {
    const std::string r = TextoQueCabe(qr, f, c.texto, c.ancho, *c.familia);
    EXPECT_EQ(r, c.esperado) << c.texto << " " << c.ancho;
    EXPECT_LE(qr.TextWidth(f, r), c.ancho) << c.texto;
    if (r != c.texto && c.ancho >= 19) {
      // It reads as its own code alone.
      const std::size_t i = r.find(PuntosSuspensivos);
      const std::string cabeza = r.substr(0, i), cola = r.substr(i + 1);
      int n = 0;
      for (const std::string& x : *c.familia)
        n += x.size() >= cabeza.size() + cola.size() && x.rfind(cabeza, 0) == 0 &&
             x.compare(x.size() - cola.size(), cola.size(), cola) == 0;
      EXPECT_EQ(n, 1) << r;
    }
  }
  EXPECT_DOUBLE_EQ(AnchoMinimoDistinto(qr, f, "4ESOC2", grupos), qr.TextWidth(f, "4" + p + "C2"));
  EXPECT_DOUBLE_EQ(AnchoMinimoDistinto(qr, f, "4ESOC2", {}), qr.TextWidth(f, p));

  // Shrinks before it is cut: 10 points do not fit 24 pixels, 6 do.
  const TTextoAjustado a = AjustarTexto(qr, TFuente{"Arial", 10}, "1ESOA", 24, grupos);
  EXPECT_EQ(a.Texto, "1ESOA");
  EXPECT_LT(a.Fuente.Tamano, 10);
  EXPECT_GE(a.Fuente.Tamano, PuntosLegibles);
  const TTextoAjustado b = AjustarTexto(qr, TFuente{"Arial", 10}, "4ESOC2", 23, grupos);
  EXPECT_EQ(b.Fuente.Tamano, PuntosLegibles);
  EXPECT_EQ(b.Texto, "4E" + p + "C2");
}

// A cell shows all it holds while it has the lines; when it has fewer, one
// line less, the last telling how many are left out.
TEST(AjusteCelda, ACellShowsWhatFitsAndCountsTheRest) {
  TContenidoCelda c;
  c.Sesiones = {1, 2, 3};
  c.LineasTexto = 2;
  EXPECT_EQ(c.Lineas(), 5);
  EXPECT_EQ(LineasVisibles(c, 5), 5);
  EXPECT_EQ(LineasVisibles(c, 9), 5);
  EXPECT_EQ(LineasVisibles(c, 4), 3);
  EXPECT_EQ(LineasVisibles(c, 1), 0);
  EXPECT_EQ(LineasVisibles(c, 0), 0);
  EXPECT_EQ(TextoMasLecciones(3), "+3");
  TTextoLibre t{};
  EXPECT_EQ(LineasTextoLibre(t), 0);
  plat::CopiarCampo(t.Lineas[2], "Patio");
  EXPECT_EQ(LineasTextoLibre(t), 3);  // an empty line before it takes its line
}

}  // namespace prueba_ajuste
