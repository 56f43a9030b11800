// The generation settings without a window: the condition tree read into
// the run settings and filled from them, the spin-edit limits, the tree
// files, the wizard's presets and the weight rows of confgen.DBF.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generator/ConfGen.h"
#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "tests/TempDir.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_confgen {

namespace {

namespace C = condicion;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;
using plat::dbase::TTable;

// The settings under test are globals, so SetUp gives them known values and TearDown puts them
// back for whatever runs next. MediasHoras is 1 here because half-hour starts are refused
// otherwise, and the mode is "PonerTodas" because the range read for contiguity depends on it.
class Ajustes : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfGenerar = TConfGenerar{};
    SesionesMitadHora = 0;
    MediasHoras = 1;
    MaxCombinaciones = 20;
    ModoGenerar = "PonerTodas";
    c_.Arbol = LeerArbolCondiciones(ArbolCondicionesPorDefecto(true));
  }
  void TearDown() override {
    ConfGenerar = TConfGenerar{};
    SesionesMitadHora = 0;
    MediasHoras = 0;
    MaxCombinaciones = 20;
    ModoGenerar.clear();
    // The weight-row tests load other weights into this global array, so the defaults are copied
    // back one by one.
    for (int k = 0; k < NUM_PESOS; ++k) PesosConfGen[k] = PesosConfGenPorDefecto[k];
  }
  // Gives a reference into c_.Arbol, so a change made through it is seen by the next
  // ArbolAAjustes; it must not be kept across an erase.
  TNodoCondicion& Nodo(const char* clave) {
    TNodoCondicion* n = NodoCondicion(c_.Arbol, clave);
    EXPECT_NE(n, nullptr) << clave;
    return *n;
  }
  TControlesGenerar c_;
};

// What each choice of each condition sets.
struct CasoHijo {
  const char* clave;
  int hijo;
  // Called after the tree has been read, so it looks at the globals as they are then.
  std::function<bool()> cumple;
  // Serves as the test's name and as its failure message, so it has to differ from row to row.
  const char* que;
};

void PrintTo(const CasoHijo& c, std::ostream* os) { *os << c.que; }

class Hijos : public Ajustes, public ::testing::WithParamInterface<CasoHijo> {};

TEST_P(Hijos, TheCheckedChoiceSetsItsFields) {
  const CasoHijo& k = GetParam();
  // Start from values no choice gives, so each field is seen to be written.
  ConfGenerar.PonderacionDesde = ConfGenerar.PonderacionHasta = 7;
  ConfGenerar.AlternanciaDesde = ConfGenerar.AlternanciaHasta = 7;
  ConfGenerar.ContiguidadDesde = ConfGenerar.ContiguidadHasta = 7;
  ConfGenerar.PreferenciasDesde = ConfGenerar.PreferenciasHasta = 7;
  ConfGenerar.Prohibiciones = ConfGenerar.MostrarCambios = 7;
  ConfGenerar.CambioEdificioSoloCortes = ConfGenerar.MinimoSesionesProf = 7;
  // Not one of the four letters '?', 'P', 'F' and 'A' that the choices give.
  ConfGenerar.PosicionPonderacionAlta = 'x';
  SesionesMitadHora = 7;
  // Only this node is changed; ArbolAAjustes reads the other nodes too, with the choices of the
  // default tree.
  MarcarHijo(Nodo(k.clave), k.hijo);
  ArbolAAjustes(c_.Arbol);
  EXPECT_TRUE(k.cumple()) << k.que;
}

// Returns a reference, not a copy, so the lambdas below see the values written by the test and not
// those present when the table was built.
const TConfGenerar& G() { return ConfGenerar; }

// For the graded conditions, Desde is the level a run starts from and Hasta the level it may be
// relaxed to. "No" gives 0 and 0, "Si" starts high and ends at 0, and an obligatory choice has
// both equal: Ponderacion goes 0/0, 1/0, 1/1. The plain conditions store the index of the choice.
// The "cont si placing" row holds for the mode set in SetUp; a moving mode ends at 1 instead.
INSTANTIATE_TEST_SUITE_P(
    Arbol, Hijos,
    ::testing::Values(
        CasoHijo{C::Ponderacion, 0, [] { return G().PonderacionDesde == 0 && G().PonderacionHasta == 0; }, "pond no"},
        CasoHijo{C::Ponderacion, 1, [] { return G().PonderacionDesde == 1 && G().PonderacionHasta == 0; }, "pond si"},
        CasoHijo{C::Ponderacion, 2, [] { return G().PonderacionDesde == 1 && G().PonderacionHasta == 1; }, "pond obl"},
        CasoHijo{C::Alternancia, 0, [] { return G().AlternanciaDesde == 0 && G().AlternanciaHasta == 0; }, "alt 0"},
        CasoHijo{C::Alternancia, 1, [] { return G().AlternanciaDesde == 2 && G().AlternanciaHasta == 0; }, "alt 1"},
        CasoHijo{C::Alternancia, 2, [] { return G().AlternanciaDesde == 2 && G().AlternanciaHasta == 2; }, "alt 2"},
        CasoHijo{C::Alternancia, 3, [] { return G().AlternanciaDesde == 3 && G().AlternanciaHasta == 3; }, "alt 3"},
        CasoHijo{C::Contiguidad, 0, [] { return G().ContiguidadDesde == 0 && G().ContiguidadHasta == 0; }, "cont no"},
        CasoHijo{C::Contiguidad, 1, [] { return G().ContiguidadDesde == 2 && G().ContiguidadHasta == 0; }, "cont si placing"},
        CasoHijo{C::Contiguidad, 2, [] { return G().ContiguidadDesde == 2 && G().ContiguidadHasta == 2; }, "cont obl"},
        CasoHijo{C::Preferencias, 0, [] { return G().PreferenciasDesde == 0 && G().PreferenciasHasta == 0; }, "pref no"},
        CasoHijo{C::Preferencias, 1, [] { return G().PreferenciasDesde == 1 && G().PreferenciasHasta == 0; }, "pref si"},
        CasoHijo{C::Preferencias, 2, [] { return G().PreferenciasDesde == 1 && G().PreferenciasHasta == 1; }, "pref obl"},
        CasoHijo{C::Prohibiciones, 0, [] { return G().Prohibiciones == 0; }, "prohib no"},
        CasoHijo{C::Prohibiciones, 1, [] { return G().Prohibiciones == 1; }, "prohib si"},
        CasoHijo{C::MostrarCambios, 0, [] { return G().MostrarCambios == 0; }, "mostrar no"},
        CasoHijo{C::MostrarCambios, 1, [] { return G().MostrarCambios == 1; }, "mostrar si"},
        CasoHijo{C::PonderacionAlta, 0, [] { return G().PosicionPonderacionAlta == '?'; }, "alta ?"},
        CasoHijo{C::PonderacionAlta, 1, [] { return G().PosicionPonderacionAlta == 'P'; }, "alta P"},
        CasoHijo{C::PonderacionAlta, 2, [] { return G().PosicionPonderacionAlta == 'F'; }, "alta F"},
        CasoHijo{C::PonderacionAlta, 3, [] { return G().PosicionPonderacionAlta == 'A'; }, "alta A"},
        CasoHijo{C::MitadHora, 0, [] { return SesionesMitadHora == 0; }, "mitad no"},
        CasoHijo{C::MitadHora, 1, [] { return SesionesMitadHora == 1; }, "mitad si"},
        CasoHijo{C::EdificioCortes, 0, [] { return G().CambioEdificioSoloCortes == 0; }, "edif no"},
        CasoHijo{C::EdificioCortes, 1, [] { return G().CambioEdificioSoloCortes == 1; }, "edif si"},
        CasoHijo{C::MinimoSesiones, 0, [] { return G().MinimoSesionesProf == 0; }, "min no"},
        CasoHijo{C::MinimoSesiones, 1, [] { return G().MinimoSesionesProf == 1; }, "min si"}),
    prueba::Nombrar([](const CasoHijo& c) { return std::string(c.que); }));

TEST_F(Ajustes, ANodeWithoutACheckedChoiceOrMissingLeavesItsFields) {
  ConfGenerar.PonderacionDesde = 1;
  ConfGenerar.PonderacionHasta = 1;
  // A Marcado of -1 means that no choice is checked, so there is nothing to write for this
  // condition.
  Nodo(C::Ponderacion).Marcado = -1;
  // Relies on Alternancia being the second node of the default tree.
  c_.Arbol.erase(c_.Arbol.begin() + 1);  // Alternancia
  ConfGenerar.AlternanciaDesde = 3;
  ArbolAAjustes(c_.Arbol);
  EXPECT_EQ(ConfGenerar.PonderacionDesde, 1);
  EXPECT_EQ(ConfGenerar.PonderacionHasta, 1);
  EXPECT_EQ(ConfGenerar.AlternanciaDesde, 3);
}

TEST_F(Ajustes, ContiguityYesGoesDownToOneInMovingModesAndTwoToOneInReviewPassTwo) {
  MarcarHijo(Nodo(C::Contiguidad), 1);
  // The same choice gives 2 down to 0 under "PonerTodas"; when moving, the lower end stops at 1.
  ModoGenerar = "MoverNoCondic";
  ArbolAAjustes(c_.Arbol);
  EXPECT_EQ(ConfGenerar.ContiguidadDesde, 2);
  EXPECT_EQ(ConfGenerar.ContiguidadHasta, 1);
  MarcarHijo(Nodo(C::Contiguidad), 0);
  // The second review pass overrides the checked "No", which would otherwise give 0 and 0.
  ConfGenerar.Repaso = 2;
  ArbolAAjustes(c_.Arbol);
  EXPECT_EQ(ConfGenerar.ContiguidadDesde, 2);
  EXPECT_EQ(ConfGenerar.ContiguidadHasta, 1);
}

TEST_F(Ajustes, WholeHourTimetablesCannotKeepHalfHourStarts) {
  // With whole hours only, reading the tree also corrects it: the node goes back to choice 0, so
  // the controls agree with the setting.
  MediasHoras = 0;
  MarcarHijo(Nodo(C::MitadHora), 1);
  ArbolAAjustes(c_.Arbol);
  EXPECT_EQ(SesionesMitadHora, 0);
  EXPECT_EQ(Nodo(C::MitadHora).Marcado, 0);
}

TEST_F(Ajustes, SettingsToTreeChecksTheMatchingChoicesAndImages) {
  ConfGenerar.PonderacionDesde = 1;
  ConfGenerar.PonderacionHasta = 0;
  ConfGenerar.AlternanciaDesde = 2;
  ConfGenerar.AlternanciaHasta = 2;
  ConfGenerar.ContiguidadDesde = 2;
  ConfGenerar.ContiguidadHasta = 0;
  ConfGenerar.PreferenciasDesde = ConfGenerar.PreferenciasHasta = 1;
  ConfGenerar.Prohibiciones = 0;
  ConfGenerar.PosicionPonderacionAlta = 'F';
  SesionesMitadHora = 1;
  // Each pair of levels is matched to the choice that would produce it: 1/0 is Ponderacion's
  // choice 1, while 2/2 is Alternancia's choice 2. The images follow the choice, so 'F', choice 2
  // of PonderacionAlta, shows image 5.
  AjustesAArbol(c_.Arbol);
  EXPECT_EQ(Nodo(C::Ponderacion).Marcado, 1);
  EXPECT_EQ(Nodo(C::Alternancia).Marcado, 2);
  EXPECT_EQ(Nodo(C::Alternancia).Imagen, 2);
  EXPECT_EQ(Nodo(C::Alternancia).ImagenSel, 4);
  EXPECT_EQ(Nodo(C::Contiguidad).Marcado, 1);
  EXPECT_EQ(Nodo(C::Preferencias).Marcado, 2);
  EXPECT_EQ(Nodo(C::Prohibiciones).Marcado, 0);
  EXPECT_EQ(Nodo(C::PonderacionAlta).Marcado, 2);
  EXPECT_EQ(Nodo(C::PonderacionAlta).Imagen, 5);
  EXPECT_EQ(Nodo(C::MitadHora).Marcado, 1);
  // And back: the same settings.
  const TConfGenerar antes = ConfGenerar;
  // Cleared first, so the values compared below can only have come from the tree.
  ConfGenerar = TConfGenerar{};
  ArbolAAjustes(c_.Arbol);
  EXPECT_EQ(ConfGenerar.PonderacionDesde, antes.PonderacionDesde);
  EXPECT_EQ(ConfGenerar.AlternanciaHasta, antes.AlternanciaHasta);
  EXPECT_EQ(ConfGenerar.ContiguidadDesde, antes.ContiguidadDesde);
  EXPECT_EQ(ConfGenerar.PreferenciasHasta, antes.PreferenciasHasta);
  EXPECT_EQ(ConfGenerar.PosicionPonderacionAlta, 'F');
}

// Contiguity 2/1 is a pair that reading the tree can itself produce, in the moving modes, yet no
// choice stands for it in the mode used here. The node is then left at -1, and a node at -1 leaves
// its fields alone when the tree is read.
TEST_F(Ajustes, ALevelPairNoChoiceGivesChecksNothing) {
  ConfGenerar.ContiguidadDesde = 2;
  ConfGenerar.ContiguidadHasta = 1;
  ConfGenerar.AlternanciaDesde = 1;
  ConfGenerar.AlternanciaHasta = 0;
  AjustesAArbol(c_.Arbol);
  EXPECT_EQ(Nodo(C::Contiguidad).Marcado, -1);
  EXPECT_EQ(Nodo(C::Alternancia).Marcado, -1);
}

TEST_F(Ajustes, ATickedChoiceIsTheOnlyOneAndGivesItsParentItsImage) {
  TNodoCondicion& n = Nodo(C::PonderacionAlta);
  MarcarHijo(n, 1);
  EXPECT_EQ(n.Marcado, 1);
  EXPECT_EQ(n.Imagen, 4);
  EXPECT_EQ(n.ImagenSel, 4);
  // An index beyond the choices is ignored and the earlier mark stays.
  MarcarHijo(n, 9);  // no such choice
  EXPECT_EQ(n.Marcado, 1);
}

struct CasoLimites {
  // What the controls hold before the reading; the next line has what must come out of it.
  int minutos, combinaciones, segundos;
  int minutosLeidos, combinacionesLeidas, segundosLeidos;
};

class Limites : public Ajustes, public ::testing::WithParamInterface<CasoLimites> {};

TEST_P(Limites, SpinEditsAreHeldToTheirRangesAndShowWhatWasRead) {
  const CasoLimites& k = GetParam();
  c_.Minutos = k.minutos;
  c_.Combinaciones = k.combinaciones;
  c_.Segundos = k.segundos;
  // Writes the corrected minutes and combinations back into the controls, which is why both the
  // settings and c_ are checked.
  LeerConfiguracion(c_);
  EXPECT_EQ(ConfGenerar.MinutosPorSesion, k.minutosLeidos);
  EXPECT_EQ(MaxCombinaciones, k.combinacionesLeidas);
  EXPECT_EQ(ConfGenerar.SegundosParada, k.segundosLeidos);
  EXPECT_EQ(c_.Minutos, k.minutosLeidos);
  EXPECT_EQ(c_.Combinaciones, k.combinacionesLeidas);
}

// Out-of-range values are not all treated alike. Minutes are cut to the limit, 75 to 59, and
// negative seconds rise to 0, while 1000 seconds pass unchanged. Combinations above the range are
// not cut to 200: 250 gives 20, the value MaxCombinaciones already has from SetUp. Zero
// combinations are accepted as they are.
INSTANTIATE_TEST_SUITE_P(Arbol, Limites,
                         ::testing::Values(CasoLimites{0, 0, 0, 0, 0, 0},
                                           CasoLimites{75, 250, 10, 59, 20, 10},
                                           CasoLimites{5, 200, -3, 5, 200, 0},
                                           CasoLimites{59, 1, 1000, 59, 1, 1000}),
                         prueba::Nombrar([](const CasoLimites& c) {
                           return std::to_string(c.minutos) + " min " + std::to_string(c.combinaciones) + " comb " +
                                  std::to_string(c.segundos) + " s";
                         }));

TEST_F(Ajustes, ReadingTakesPowerAndModeAndShowingChangesSwitchesToAdvanced) {
  c_.Potencia = 5;
  c_.Avanzada = false;
  LeerConfiguracion(c_);
  EXPECT_EQ(ConfGenerar.Potencia, 5);
  EXPECT_EQ(ConfGenerar.GeneracionAvanzada, 0);
  // Showing the changes needs the advanced generation, so the reading turns on both the control
  // and the setting, although the control was off.
  MarcarHijo(Nodo(C::MostrarCambios), 1);
  LeerConfiguracion(c_);
  EXPECT_TRUE(c_.Avanzada);
  EXPECT_EQ(ConfGenerar.GeneracionAvanzada, 1);
  // In the first review pass the power is 1 whatever the control says; c_.Potencia was set to 5
  // above.
  ConfGenerar.Repaso = 1;
  LeerConfiguracion(c_);
  EXPECT_EQ(ConfGenerar.Potencia, 1);
}

TEST_F(Ajustes, TreeFilesAreReadWithCommentsAndLineEndsAndReplacedWhenMissing) {
  // An indented line, by spaces or a tab, is a choice of the last unindented line. The first line
  // here is indented with no parent yet and is dropped, as are the note and the blank line.
  // Carriage returns and trailing blanks are trimmed, so "  Si  \r" becomes "Si". That leaves two
  // nodes, the second without choices.
  const TArbolCondiciones a =
      LeerArbolCondiciones("  huérfana\r\n# nota\r\nProhibiciones\r\n\tNo\r\n  Si  \r\n\r\nOtra\n");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].Clave, "Prohibiciones");
  ASSERT_EQ(a[0].Hijos.size(), 2u);
  EXPECT_EQ(a[0].Hijos[1], "Si");
  EXPECT_TRUE(a[1].Hijos.empty());

  TempDir dir;
  // The folder is still empty, so the built-in tree with its ten nodes comes back.
  EXPECT_EQ(CargarArbolCondiciones(dir.ruta(), false).size(), 10u);
  // The file is written in UTF-8, but the keys are held in Windows-1252, so the key has to be
  // converted while loading to match.
  ASSERT_TRUE(plat::EscribirArchivo(dir / "NODOS2.TVW", "Contigüidad\n  No\n"));
  const TArbolCondiciones b = CargarArbolCondiciones(dir.ruta(), true);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].Clave, plat::Utf8AWin1252("Contigüidad"));
}

TEST_F(Ajustes, CaptionsComeFromTheKeysWithTheirDefaults) {
  // Captions are filled in apart from the keys, so Nodo still finds each condition by its key
  // afterwards.
  TitularArbol(c_.Arbol);
  EXPECT_EQ(Nodo(C::Ponderacion).Titulo, plat::Utf8AWin1252("Ponderación"));
  EXPECT_EQ(Nodo(C::Ponderacion).Hijos[2], "Obligatoria");
  EXPECT_EQ(Nodo(C::PonderacionAlta).Hijos[0], "Indiferente");
  EXPECT_EQ(Nodo(C::PonderacionAlta).Hijos[3], "Alternas");
}

// ---------------------------------------------------------------- the wizard

TEST_F(Ajustes, WizardPresetsSetTheControls) {
  // All five start at choice 1, so the 0 expected after the preset is a real change.
  for (const char* k : {C::Ponderacion, C::Alternancia, C::Contiguidad, C::Preferencias,
                        C::Prohibiciones})
    MarcarHijo(Nodo(k), 1);
  // This preset leaves the combinations alone, so 50 must survive it, whereas the next one sets
  // them to 0.
  c_.Combinaciones = 50;
  AplicarPresetAsistente(c_, ASIST_PRUEBA, true);
  for (const char* k : {C::Ponderacion, C::Alternancia, C::Contiguidad, C::Preferencias,
                        C::Prohibiciones})
    EXPECT_EQ(Nodo(k).Marcado, 0) << k;
  EXPECT_EQ(Nodo(C::MostrarCambios).Marcado, 1);
  EXPECT_EQ(Nodo(C::MinimoSesiones).Marcado, 1);
  EXPECT_EQ(Nodo(C::PonderacionAlta).Marcado, 0);
  EXPECT_EQ(c_.Minutos, 1);
  EXPECT_EQ(c_.Segundos, 0);
  EXPECT_EQ(c_.Combinaciones, 50);
  EXPECT_EQ(c_.Potencia, 3);
  EXPECT_FALSE(c_.Avanzada);

  // Choice 2 is set by neither call to the preset, so finding it afterwards shows that the node
  // was not touched.
  MarcarHijo(Nodo(C::Ponderacion), 2);
  AplicarPresetAsistente(c_, ASIST_ALTA, false);
  EXPECT_EQ(Nodo(C::Ponderacion).Marcado, 2);  // unchanged
  EXPECT_EQ(Nodo(C::MostrarCambios).Marcado, 0);
  EXPECT_EQ(c_.Minutos, 0);
  EXPECT_EQ(c_.Combinaciones, 0);
  EXPECT_EQ(c_.Potencia, 6);
  EXPECT_TRUE(c_.Avanzada);
  LeerConfiguracion(c_);
  EXPECT_EQ(MaxCombinaciones, 0);  // the preset's "Sin límite"
}

// Adds to the settings a real confgen.DBF, created empty and opened in a temporary folder. The
// tests position the table on a row by its five weights, then load that row into PesosConfGen.
class FilasPesos : public Ajustes {
 protected:
  void SetUp() override {
    Ajustes::SetUp();
    t_.DatabaseName = dir_.ruta().string();
    t_.TableName = "confgen.DBF";
    t_.FieldDefs = {TFieldDef{"DESCRIP", TFieldType::ftString, 160},
                    TFieldDef{"HUECOS", TFieldType::ftFloat}, TFieldDef{"PROHIB", TFieldType::ftFloat},
                    TFieldDef{"PREFER", TFieldType::ftFloat}, TFieldDef{"ALTER", TFieldType::ftFloat},
                    TFieldDef{"PONDER", TFieldType::ftFloat}};
    t_.CreateTable();
    t_.Open();
  }
  TempDir dir_;
  // Declared after dir_ and therefore destroyed before it, so the table object is gone when the
  // folder is removed.
  TTable t_;
};

TEST_F(FilasPesos, ThePresetRowIsFoundOrAppendedOnceAndItsWeightsAreRead) {
  // The first round appends the two rows; the second must find them by their weights, so the count
  // stays at 2.
  for (int vez = 0; vez < 2; ++vez) {
    for (int op : {ASIST_MEDIA2, ASIST_ALTA})
      SituarFilaPesos(t_, PresetAsistente(op).pesos,
                      plat::Utf8AWin1252(PresetAsistente(op).descripcion));
  }
  EXPECT_EQ(t_.RecordCount(), 2);
  // The row exists already, so the description "x" is not stored; the call only moves the table to
  // record 1, whose weights are read next.
  SituarFilaPesos(t_, PresetAsistente(ASIST_MEDIA2).pesos, "x");
  EXPECT_EQ(t_.RecNo(), 1);
  ASSERT_TRUE(LeerPesosFila(t_));
  // Stored (HUECOS, PROHIB, PREFER, ALTER, PONDER) = 100, 80, 50, 100, 50.
  EXPECT_EQ(t_.FieldByName("ALTER").AsInteger(), 100);
  // Weights are reached through the PESO_ indices, which keeps the test apart from the order of
  // the columns in the file.
  EXPECT_EQ(PesosConfGen[PESO_ALTER], 100);
  EXPECT_EQ(PesosConfGen[PESO_PONDER], 50);
  EXPECT_EQ(PesosConfGen[PESO_PROHIB], 80);
  // In Windows-1252 the phrase takes 16 bytes, one for each letter and blank; in UTF-8 the
  // accented letter would take two.
  EXPECT_EQ(t_.FieldByName("DESCRIP").AsString().substr(0, 16),
            plat::Utf8AWin1252("Mínimo de huecos"));
}

TEST_F(FilasPesos, AnEmptyOrClosedTableLeavesTheWeights) {
  // A value set here so that a failed reading which still wrote something would be noticed;
  // TearDown restores the defaults.
  PesosConfGen[PESO_HUECOS] = 77;
  EXPECT_FALSE(LeerPesosFila(t_));
  t_.Close();
  EXPECT_FALSE(LeerPesosFila(t_));
  EXPECT_EQ(PesosConfGen[PESO_HUECOS], 77);
}

TEST_F(FilasPesos, ALongDescriptionIsCutToItsField) {
  const int32_t pesos[NUM_PESOS] = {1, 2, 3, 4, 5};
  // DESCRIP is 160 wide, so 300 letters lose the last 140. The cut does not affect the later
  // search, which goes by weights alone.
  SituarFilaPesos(t_, pesos, std::string(300, 'a'));
  EXPECT_EQ(t_.FieldByName("DESCRIP").AsString(), std::string(160, 'a'));
  EXPECT_TRUE(BuscarFilaPesos(t_, pesos));
  // The same five numbers with the last two exchanged: a row matches only if each weight is equal
  // in its own place.
  const int32_t otros[NUM_PESOS] = {1, 2, 3, 5, 4};
  EXPECT_FALSE(BuscarFilaPesos(t_, otros));
}

}  // namespace

}  // namespace prueba_confgen
