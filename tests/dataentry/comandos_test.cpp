// The line commands over the working tables and the model, headless: cut,
// copy, paste, erase, suppress, recover, duplicate and replicate through
// deposito.dbf; the Pr/Gr/As buffer; the filter notices and conditions; the
// sort keys, title clicks, Shift range and cell colours; the generation
// commands' state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "dataentry/Comandos.h"
#include "dataentry/Comun.h"
#include "dataentry/Orden.h"
#include "model/Regenerar.h"
#include "platform/dbase/Dbase.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_datos_comandos {

using namespace dtest;
using plat::dbase::TBookmark;

namespace {

// The frame as the commands see it: a selection the test sets, and the
// commands' enabled state recorded.
class Vista : public TVistaComandos {
 public:
  bool HayRejilla() const override { return rejilla; }
  std::vector<TBookmark> Seleccion() const override { return seleccion; }
  void VaciarSeleccion() override { seleccion.clear(); }
  void Habilitar(const std::string& c, bool v) override { estado[c] = v; }
  void DesactivarComandos() override {
    ++desactivadas;
    for (auto& [c, v] : estado) v = false;
  }
  void SinHueco() override { ++sinHueco; }
  void FilaRechazada(const std::string& motivo) override { rechazos.push_back(motivo); }
  bool Habilitado(const std::string& c) const {
    const auto it = estado.find(c);
    return it != estado.end() && it->second;
  }

  bool rejilla = true;
  std::vector<TBookmark> seleccion;
  std::map<std::string, bool> estado;
  int desactivadas = 0;
  int sinHueco = 0;
  std::vector<std::string> rechazos;
};

int LineasEnUso() {
  int c = 0;
  for (int i = 0; i < MaxLineas; ++i) c += LineasAsig[i].Id != NINGUNO;
  return c;
}

// Every row's ID names a model line of its own that holds the row's data.
void IdsPropios(TTable& t) {
  std::set<long> ids;
  for (t.First(); !t.Eof(); t.Next()) {
    const long id = t.FieldByName("ID").AsInteger();
    EXPECT_TRUE(ids.insert(id).second) << "ID repetido " << id;
    ASSERT_GE(id, 0);
    ASSERT_LT(id, MaxLineas);
    EXPECT_EQ(LineasAsig[id].Id, id);
    EXPECT_EQ(Campo(t, "ASIG"), plat::TextoCampo(LineasAsig[id].Asig));
    EXPECT_EQ(Campo(t, "GRUP"), plat::TextoCampo(LineasAsig[id].Grup));
    EXPECT_EQ(Campo(t, "PROF"), plat::TextoCampo(LineasAsig[id].Prof));
  }
}

class ComandosDatos : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    Escuela();
    n->Crear(false);
    n->TablaActual = &dm.TablaAsig;
    dm.TablaAsig.SetIndexName("N");
    c = std::make_unique<TComandosLinea>(*n, vista);
  }
  void TearDown() override {
    c.reset();
    NoNuevosNombres = 0;
    Datos::TearDown();
  }
  // Selects the rows of `t` whose `campo` is `valor`.
  void Elegir(TTable& t, const char* campo, const std::string& valor) {
    for (t.First(); !t.Eof(); t.Next())
      if (Campo(t, campo) == valor) vista.seleccion.push_back(t.GetBookmark());
  }

  Vista vista;
  std::unique_ptr<TComandosLinea> c;
};

}  // namespace

// The line-command cases, one row each: the command run on the subject
// lines of the small school (four lines), then the rows, the model lines in
// use, the deposit's rows and the commands' state.
TEST_F(ComandosDatos, CasosDeLasOrdenesDeLinea) {
  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
    int filas;
    int lineas;
    int deposito;
    std::vector<std::pair<const char*, bool>> estado;
  };
  const std::vector<Caso> casos = {
      {"cortar tres y pegar",
       [this] {
         Elegir(dm.TablaAsig, "ASIG", "MAT");
         Elegir(dm.TablaAsig, "ASIG", "LEN");
         c->Cortar();
         EXPECT_EQ(dm.TablaAsig.RecordCount(), 1);
         EXPECT_EQ(LineasEnUso(), 1);
         EXPECT_TRUE(vista.seleccion.empty());
         EXPECT_FALSE(vista.Habilitado("MCortar"));
         EXPECT_FALSE(vista.Habilitado("MCopiar"));
         c->Pegar();
       },
       4, 4, 3, {{"MPegar", true}, {"MCortar", false}, {"MRecuperarLinea", false}}},
      {"copiar y pegar",
       [this] {
         Elegir(dm.TablaAsig, "GRUP", "1B");
         c->Copiar();
         EXPECT_EQ(vista.seleccion.size(), 2u);  // the selection stays
         c->Pegar();
       },
       6, 6, 2, {{"MPegar", true}, {"MRecuperarLinea", false}}},
      {"duplicar y recuperar",
       [this] {
         ASSERT_TRUE(Ir(dm.TablaAsig, "ASIG", "EF"));
         c->DuplicarLinea();
         EXPECT_EQ(dm.TablaAsig.RecordCount(), 5);
         c->RecuperarLinea();
       },
       6, 6, 1, {{"MRecuperarLinea", true}}},
      {"suprimir y recuperar",
       [this] {
         ASSERT_TRUE(Ir(dm.TablaAsig, "ASIG", "LEN"));
         c->SuprimirLinea(true);
         EXPECT_EQ(LineasEnUso(), 3);
         EXPECT_EQ(DatosSinComprobar, 1);
         c->RecuperarLinea();
       },
       4, 4, 1, {{"MRecuperarLinea", true}}},
      {"borrar la selección",
       [this] {
         Elegir(dm.TablaAsig, "PROF", "ANA");
         c->Borrar();
         EXPECT_TRUE(vista.seleccion.empty());
       },
       2, 2, -1, {{"MPegar", false}, {"MCortar", false}, {"MRecuperarLinea", false}}},
      {"replicar en todos los profesores",
       [this] {
         ASSERT_TRUE(Ir(dm.TablaAsig, "ASIG", "EF"));
         c->ReplicarLinea(1);
         std::multiset<std::string> profes;
         for (dm.TablaAsig.First(); !dm.TablaAsig.Eof(); dm.TablaAsig.Next())
           if (Campo(dm.TablaAsig, "ASIG") == "EF") profes.insert(Campo(dm.TablaAsig, "PROF"));
         EXPECT_EQ(profes, (std::multiset<std::string>{"ANA", "BEA", "CAR"}));
         EXPECT_EQ(Campo(dm.TablaAsig, "ASIG"), "EF");  // back on the line replicated
       },
       6, 6, 1, {}},
      {"pegar sin depósito no hace nada",
       [this] {
         c->Pegar();
         c->RecuperarLinea();
       },
       4, 4, -1, {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    caso.hacer();
    TTable& t = dm.TablaAsig;
    EXPECT_EQ(t.RecordCount(), caso.filas);
    EXPECT_EQ(LineasEnUso(), caso.lineas);
    if (caso.deposito < 0) {
      EXPECT_EQ(c->Deposito(), nullptr);
    } else {
      ASSERT_NE(c->Deposito(), nullptr);
      EXPECT_EQ(c->Deposito()->RecordCount(), caso.deposito);
      EXPECT_TRUE(fs::exists(dir.ruta() / "Deposito.dbf"));
    }
    for (const auto& [comando, v] : caso.estado) EXPECT_EQ(vista.Habilitado(comando), v) << comando;
    IdsPropios(t);
    EXPECT_FALSE(EscribiendoTablas());
    EXPECT_FALSE(t.ControlsDisabled());
  }
}

// A line deleted by any command is remembered until the sessions are built
// again: the rebuild must not hand its lessons to a line given its slot.
TEST_F(ComandosDatos, UnaLineaSuprimidaQuedaApuntadaHastaRehacerLasSesiones) {
  const auto celda = [](int32_t linea) {
    TCeldaPGA c;
    c.fila = c.columna = 1;
    c.linea = linea;
    return c;
  };
  struct Caso {
    const char* nombre;
    std::function<int32_t()> suprimir;  // the line's slot
  };
  const std::vector<Caso> casos = {
      {"suprimir (Ctrl+S)",
       [this] {
         EXPECT_TRUE(Ir(dm.TablaAsig, "ASIG", "LEN"));
         const int32_t id = IdDeFila(dm.TablaAsig);
         c->SuprimirLinea(true);
         return id;
       }},
      {"cortar",
       [this] {
         Elegir(dm.TablaAsig, "ASIG", "EF");
         EXPECT_TRUE(Ir(dm.TablaAsig, "ASIG", "EF"));
         const int32_t id = IdDeFila(dm.TablaAsig);
         c->Cortar();
         return id;
       }},
      {"borrar la selección",
       [this] {
         Elegir(dm.TablaAsig, "ASIG", "LEN");
         EXPECT_TRUE(Ir(dm.TablaAsig, "ASIG", "LEN"));
         const int32_t id = IdDeFila(dm.TablaAsig);
         c->Borrar();
         return id;
       }},
      {"borrar en la matriz",
       [&] {
         TBufferPGA b;
         b.Borrar(celda(2));
         return 2;
       }},
      {"cortar en la matriz",
       [&] {
         TBufferPGA b;
         b.Cortar(celda(1));
         return 1;
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    OlvidarLineasSuprimidas();
    const int32_t id = caso.suprimir();
    ASSERT_TRUE(id >= 0 && id < MaxLineas);
    EXPECT_EQ(LineasAsig[id].Id, NINGUNO);
    for (int32_t k = 0; k < NumLineas + 1; ++k)
      EXPECT_EQ(LineaSuprimidaPendiente(k), k == id) << k;
    InicializarSolucion(0);
    EXPECT_FALSE(LineaSuprimidaPendiente(id)) << "no session names the line any more";
  }
}

TEST_F(ComandosDatos, ReplicarEnTodosLosGruposDaUnaLineaPorGrupo) {
  c.reset();
  n.reset();
  dm.CerrarTablas();
  for (int g = 0; g < 18; ++g) Grupo("2" + std::string(1, static_cast<char>('A' + g)), "2", "A");
  Resolver();
  ASSERT_EQ(NumGrupos, 20);
  n = std::make_unique<TNucleoDatos>();
  n->Crear(false);
  n->TablaActual = &dm.TablaAsig;
  c = std::make_unique<TComandosLinea>(*n, vista);
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "ASIG", "LEN"));  // LEN 1A BEA, 3 hours
  c->ReplicarLinea(2);
  EXPECT_EQ(t.RecordCount(), 4 + 19);
  std::set<std::string> grupos;
  for (t.First(); !t.Eof(); t.Next()) {
    if (Campo(t, "ASIG") != "LEN") continue;
    grupos.insert(Campo(t, "GRUP"));
    EXPECT_EQ(Campo(t, "PROF"), "BEA");
    EXPECT_EQ(Campo(t, "NHORAS"), "3");
  }
  EXPECT_EQ(grupos.size(), 20u);
  IdsPropios(t);
}

// Paste, recover, duplicate and replicate need a model line per row: with
// none left nothing is inserted and the user is told.
TEST_F(ComandosDatos, SinHuecoLibreNoSeInsertaYSeAvisa) {
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "ASIG", "EF"));
  vista.seleccion.push_back(t.GetBookmark());
  c->Copiar();
  ASSERT_TRUE(Ir(t, "ASIG", "LEN"));
  c->SuprimirLinea(false);  // the deposit holds LEN now
  ASSERT_TRUE(Ir(t, "ASIG", "EF"));
  vista.seleccion = {t.GetBookmark()};
  c->Copiar();  // and EF again
  ASSERT_EQ(c->Deposito()->RecordCount(), 1);
  for (int k = 0; k < MaxLineas; ++k)
    if (LineasAsig[k].Id == NINGUNO) LineasAsig[k].Id = k;
  const int filas = t.RecordCount();
  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
  };
  const Caso casos[] = {{"pegar", [&] { c->Pegar(); }},
                        {"recuperar", [&] { c->RecuperarLinea(); }},
                        {"duplicar", [&] { c->DuplicarLinea(); }},
                        {"replicar", [&] { c->ReplicarLinea(2); }}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const int avisos = vista.sinHueco;
    caso.hacer();
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(vista.sinHueco, avisos + 1);
    EXPECT_FALSE(EscribiendoTablas());
  }
}

// A row the table refuses while a command inserts it is said, its model
// record is free again, and the command stops there: nothing is reported
// done that was not, and no "no room" notice hides the cause.
TEST_F(ComandosDatos, UnaFilaRechazadaAlInsertarSeDiceYElComandoSePara) {
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "ASIG", "EF"));
  vista.seleccion.push_back(t.GetBookmark());
  c->Copiar();
  ASSERT_EQ(c->Deposito()->RecordCount(), 1);
  const int filas = t.RecordCount();
  const int enUso = LineasEnUso();
  struct Caso {
    const char* nombre;
    std::function<void(TTable&)> rechazo;
    std::function<void()> hacer;
    const char* motivo;
  };
  const auto fallo = [](TTable&) { throw plat::dbase::EDatabaseError("disco lleno"); };
  const auto aborto = [](TTable&) { throw plat::dbase::EAbort(); };
  const Caso casos[] = {{"pegar, error del motor", fallo, [&] { c->Pegar(); }, "disco lleno"},
                        {"pegar, evento que rehúsa", aborto, [&] { c->Pegar(); }, ""},
                        {"recuperar", fallo, [&] { c->RecuperarLinea(); }, "disco lleno"},
                        {"replicar", fallo, [&] { c->ReplicarLinea(2); }, "disco lleno"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    vista.rechazos.clear();
    ASSERT_TRUE(Ir(t, "ASIG", "EF"));
    const auto previo = t.BeforePost;
    t.BeforePost = caso.rechazo;
    EXPECT_NO_THROW(caso.hacer());
    t.BeforePost = previo;
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(LineasEnUso(), enUso);
    ASSERT_EQ(vista.rechazos.size(), 1u);
    EXPECT_EQ(vista.rechazos[0], caso.motivo);
    EXPECT_EQ(vista.sinHueco, 0);
    EXPECT_FALSE(EscribiendoTablas());
    EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsBrowse);
  }
}

// A typed value the table refuses on posting is said and kept in the row;
// the tab is not committed and the commands that would move the table stop.
TEST_F(ComandosDatos, UnValorRechazadoAlPostearSeDiceSeConservaYNadaSigue) {
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "ASIG", "EF"));
  const long id = t.FieldByName("ID").AsInteger();
  const int16_t alumnos = LineasAsig[id].NAlum;
  struct Caso {
    const char* nombre;
    std::function<bool()> hacer;
  };
  const Caso casos[] = {
      {"postear", [&] { return datos::PostearPendiente(t); }},
      {"guardar la pestaña", [&] { return n->GuardarPestana(TPestana::Asig); }},
      {"cortar", [&] {
         vista.seleccion = {t.GetBookmark()};
         c->Cortar();
         return c->Deposito() != nullptr;
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    ui.mensajes.clear();
    if (t.State() == plat::dbase::TDataSetState::dsBrowse) t.Edit();
    // Four digits pass the key filter; the mask takes three.
    t.FieldByName("NALUM").SetAsString("1234");
    EXPECT_FALSE(caso.hacer());
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_NE(ui.mensajes[0].texto.find("NALUM"), std::string::npos) << ui.mensajes[0].texto;
    EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsEdit);
    EXPECT_EQ(Campo(t, "NALUM"), "1234");
    EXPECT_EQ(Campo(t, "ASIG"), "EF");
    EXPECT_EQ(LineasAsig[id].NAlum, alumnos);
  }
  // Corrected, it goes through.
  t.FieldByName("NALUM").SetAsString("23");
  ui.mensajes.clear();
  EXPECT_TRUE(datos::PostearPendiente(t));
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsBrowse);
}

// A deletion the data module refuses leaves the row and the model, and
// the guard and the display as they were.
TEST_F(ComandosDatos, UnBorradoRechazadoLevantaLasGuardas) {
  TTable& t = dm.TablaNomAsg;
  t.Open();
  n->TablaActual = &t;
  NoNuevosNombres = 1;
  ASSERT_TRUE(Ir(t, "ABREV", "EF"));
  c->SuprimirLinea(false);
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_FALSE(vista.Habilitado("MRecuperarLinea"));
  EXPECT_FALSE(EscribiendoTablas());
  EXPECT_FALSE(t.ControlsDisabled());
  vista.seleccion = {t.GetBookmark()};
  c->Cortar();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(c->Deposito()->RecordCount(), 0);  // what stayed is not in the deposit
  EXPECT_FALSE(EscribiendoTablas());
  EXPECT_FALSE(t.ControlsDisabled());
  NoNuevosNombres = 0;
  // An engine error in the middle of a deletion also lifts them.
  TTable& l = dm.TablaAsig;
  n->TablaActual = &l;
  l.BeforeDelete = [](TTable&) { throw plat::dbase::EDatabaseError("disco lleno"); };
  ASSERT_TRUE(Ir(l, "ASIG", "EF"));
  vista.seleccion = {l.GetBookmark()};
  EXPECT_THROW(c->Cortar(), plat::dbase::EDatabaseError);
  EXPECT_FALSE(EscribiendoTablas());
  EXPECT_FALSE(l.ControlsDisabled());
  EXPECT_THROW(c->SuprimirLinea(true), plat::dbase::EDatabaseError);
  EXPECT_FALSE(EscribiendoTablas());
  EXPECT_FALSE(l.ControlsDisabled());
}

TEST_F(ComandosDatos, SuprimirUnNombrePreguntaSoloSiSeUsa) {
  TTable& t = dm.TablaNomAsg;
  t.Open();
  n->TablaActual = &t;
  // TUT is the activity of one line only; ING is used nowhere.
  const int32_t tut = Asig("TUT");
  Asig("ING");
  n->GrabarNomAsig();
  t.Open();
  LineasAsig[0].IdActiv = tut;
  struct Caso {
    const char* nombre;
    const char* respuesta;
    bool pregunta;
    bool borrada;
  };
  for (const Caso& caso : {Caso{"TUT", "No", true, false}, Caso{"TUT", "Sí", true, true},
                           Caso{"ING", "", false, true}}) {
    SCOPED_TRACE(std::string(caso.nombre) + " " + caso.respuesta);
    ASSERT_TRUE(Ir(t, "ABREV", caso.nombre));
    const std::size_t mensajes = ui.mensajes.size();
    if (caso.pregunta) ui.respuestas.push_back(std::string(caso.respuesta) == "Sí" ? plat::IDYES : plat::IDNO);
    const int filas = t.RecordCount();
    c->SuprimirLinea(true);
    EXPECT_EQ(ui.mensajes.size(), mensajes + (caso.pregunta ? 1 : 0));
    if (caso.pregunta) {
      EXPECT_EQ(ui.mensajes.back().titulo, "Atención");
      EXPECT_EQ(ui.mensajes.back().flags, 36);
    }
    EXPECT_EQ(t.RecordCount(), filas - (caso.borrada ? 1 : 0));
    EXPECT_FALSE(vista.Habilitado("MRecuperarLinea"));  // never on the names
  }
  EXPECT_EQ(LineasAsig[0].IdActiv, NINGUNO);
}

TEST_F(ComandosDatos, EstructurasDistintasNoSePegan) {
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "ASIG", "EF"));
  vista.seleccion = {t.GetBookmark()};
  c->Copiar();
  EXPECT_FALSE(c->EstructuraDistinta());
  // The structure view of the same file takes them.
  TTable& e = dm.TablaAsigEstruct;
  e.Open();
  n->TablaActual = &e;
  EXPECT_FALSE(c->EstructuraDistinta());
  TTable& a = dm.TablaAsigProf;
  a.Open();
  n->TablaActual = &a;
  EXPECT_TRUE(c->EstructuraDistinta());
  const int filas = a.RecordCount();
  c->Pegar();
  c->RecuperarLinea();
  EXPECT_EQ(a.RecordCount(), filas);
  // A copy there builds the deposit again with that table's structure.
  TTable& nombres = dm.TablaNomAsg;
  nombres.Open();
  n->TablaActual = &nombres;
  vista.seleccion = {nombres.GetBookmark()};
  c->Copiar();
  EXPECT_FALSE(c->EstructuraDistinta());
  EXPECT_EQ(c->Deposito()->FieldCount(), nombres.FieldCount());
  c->Pegar();
  EXPECT_EQ(nombres.RecordCount(), 4);
  EXPECT_EQ(NumNomAsig, 4);
}

TEST_F(ComandosDatos, SinRejillaNadaCambia) {
  vista.rejilla = false;
  Elegir(dm.TablaAsig, "ASIG", "MAT");
  for (auto f : {&TComandosLinea::Cortar, &TComandosLinea::Copiar, &TComandosLinea::Pegar,
                 &TComandosLinea::Borrar, &TComandosLinea::RecuperarLinea,
                 &TComandosLinea::DuplicarLinea})
    ((*c).*f)();
  c->ReplicarLinea(1);
  c->SuprimirLinea(true);
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 4);
  EXPECT_EQ(c->Deposito(), nullptr);
}

// ------------------------------------------------------------ the matrix buffer

TEST_F(ComandosDatos, BufferDeLaMatriz) {
  TBufferPGA b;
  const auto celda = [](int fila, int columna, int32_t linea, const char* prof, const char* grup) {
    TCeldaPGA c;
    c.fila = fila;
    c.columna = columna;
    c.linea = linea;
    c.tipoFila = TTipoPGA::Profesor;
    c.abrevFila = prof;
    c.tipoColumna = TTipoPGA::Grupo;
    c.abrevColumna = grup;
    return c;
  };
  // Copy of an empty cell: paste pastes nothing but marks the data.
  TResultadoPGA r = b.Copiar(celda(1, 1, NINGUNO, "ANA", "1A"));
  EXPECT_TRUE(b.Vacio());
  r = b.Pegar(celda(2, 2, NINGUNO, "BEA", "1B"));
  EXPECT_EQ(r.lineaNueva, -1);
  EXPECT_TRUE(r.modificados);
  EXPECT_EQ(LineasEnUso(), 4);
  // No cell: nothing.
  r = b.Copiar(celda(0, 1, 0, "ANA", "1A"));
  EXPECT_FALSE(r.habilitarPegar);
  EXPECT_TRUE(b.Vacio());
  // Copy of line 0 (MAT 1A ANA), then erase of another cell: paste pastes nothing.
  r = b.Copiar(celda(1, 1, 0, "ANA", "1A"));
  EXPECT_TRUE(r.habilitarPegar);
  EXPECT_FALSE(r.modificados);
  EXPECT_EQ(LineasAsig[0].Id, 0);
  r = b.Borrar(celda(3, 2, 3, "CAR", "1B"));
  EXPECT_TRUE(r.celdaVaciada);
  EXPECT_EQ(LineasAsig[3].Id, NINGUNO);
  EXPECT_EQ(LineasAsig[3].NCon, static_cast<int16_t>(NINGUNO));
  r = b.Pegar(celda(2, 2, NINGUNO, "BEA", "1B"));
  EXPECT_EQ(r.lineaNueva, -1);
  EXPECT_EQ(LineasEnUso(), 3);
  // Paste into another teacher and group: their names, the copy's subject,
  // hours, sessions and connection.
  LineasAsig[0].NCon = 7;
  b.Copiar(celda(1, 1, 0, "ANA", "1A"));
  r = b.Pegar(celda(2, 2, NINGUNO, "BEA", "1B"));
  ASSERT_GE(r.lineaNueva, 0);
  const TLineaAsig& l = LineasAsig[r.lineaNueva];
  EXPECT_EQ(l.Id, r.lineaNueva);
  EXPECT_STREQ(l.Prof, "BEA");
  EXPECT_STREQ(l.Grup, "1B");
  EXPECT_STREQ(l.Asig, "MAT");
  EXPECT_STREQ(l.NHoras, "4");
  EXPECT_STREQ(l.Sesi, "1111");
  EXPECT_EQ(l.NCon, 7);
  // Cut: the line is freed and the buffer holds it.
  r = b.Cortar(celda(1, 1, 0, "ANA", "1A"));
  EXPECT_TRUE(r.celdaVaciada);
  EXPECT_TRUE(r.habilitarPegar);
  EXPECT_TRUE(r.modificados);
  EXPECT_EQ(LineasAsig[0].Id, NINGUNO);
  EXPECT_STREQ(b.LineaCopiada.Asig, "MAT");
  // Erase empties the buffer even on an empty cell.
  b.Borrar(celda(1, 1, NINGUNO, "ANA", "1A"));
  EXPECT_TRUE(b.Vacio());
  // With every line taken a paste does nothing and marks nothing.
  b.Copiar(celda(1, 1, 1, "ANA", "1B"));
  for (int k = 0; k < MaxLineas; ++k)
    if (LineasAsig[k].Id == NINGUNO) LineasAsig[k].Id = k;
  r = b.Pegar(celda(2, 2, NINGUNO, "BEA", "1A"));
  EXPECT_TRUE(r.sinHueco);
  EXPECT_FALSE(r.modificados);
}

// A line cut in the matrix and pasted is the same line moved: it goes back
// to its slot while that is free, so that the timetable's sessions naming
// the slot stay its lessons; any other paste is a new line.
TEST_F(ComandosDatos, UnaLineaCortadaEnLaMatrizVuelveASuHuecoAlPegarla) {
  const auto celda = [](int32_t linea, const char* prof, const char* grup) {
    TCeldaPGA c;
    c.fila = c.columna = 1;
    c.linea = linea;
    c.abrevFila = prof;
    c.abrevColumna = grup;
    return c;
  };
  struct Caso {
    const char* nombre;
    std::function<void()> antes;  // before the cut of line 2
    std::function<void(TBufferPGA&)> entre;  // between the cut and the paste
    int32_t hueco;                 // where the paste lands
    bool pendiente;                // slot 2 still counts as deleted
  };
  const std::vector<Caso> casos = {
      {"pasted at once", [] {}, [](TBufferPGA&) {}, 2, false},
      {"another line copied meanwhile: a new line", [] {},
       [&](TBufferPGA& b) { b.Copiar(celda(1, "ANA", "1B")); }, 0, true},
      {"its slot taken meanwhile: a new line", [] {},
       [](TBufferPGA&) {
         LineasAsig[2] = LineasAsig[1];
         LineasAsig[2].Id = 2;
       },
       0, true},
      {"its slot freed before the cut: the sessions are another line's", [] { LineaSuprimida(2); },
       [](TBufferPGA&) {}, 2, true},
      {"the sessions rebuilt meanwhile", [] {}, [](TBufferPGA&) { InicializarSolucion(0); }, 2,
       false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    OlvidarLineasSuprimidas();
    LiberarLineaModelo(LineasAsig[0]);
    caso.antes();
    TBufferPGA b;
    ASSERT_TRUE(b.Cortar(celda(2, "BEA", "1A")).celdaVaciada);
    EXPECT_TRUE(LineaSuprimidaPendiente(2));
    caso.entre(b);
    const TResultadoPGA r = b.Pegar(celda(NINGUNO, "CAR", "1A"));
    EXPECT_EQ(r.lineaNueva, caso.hueco);
    ASSERT_GE(r.lineaNueva, 0);
    EXPECT_STREQ(LineasAsig[r.lineaNueva].Prof, "CAR");
    EXPECT_EQ(LineasAsig[r.lineaNueva].Id, r.lineaNueva);
    EXPECT_EQ(LineaSuprimidaPendiente(2), caso.pendiente);
    // A second paste is a copy: a new line, the slot as it was.
    const TResultadoPGA otra = b.Pegar(celda(NINGUNO, "ANA", "1A"));
    EXPECT_GE(otra.lineaNueva, 0);
    EXPECT_NE(otra.lineaNueva, r.lineaNueva);
    EXPECT_EQ(LineaSuprimidaPendiente(2), caso.pendiente);
  }
}

// ------------------------------------------------------------ filter

TEST_F(ComandosDatos, AvisosDelFiltro) {
  const TAvisoFiltro sin = AvisoFiltro(0);
  EXPECT_EQ(sin.texto, "Filtro desactivado");
  EXPECT_FALSE(sin.botonActivo);
  EXPECT_TRUE(sin.barraVisible);
  const TAvisoFiltro con = AvisoFiltro(2);
  EXPECT_EQ(con.texto, "Filtro activado");
  EXPECT_TRUE(con.botonActivo);
  EXPECT_FALSE(con.barraVisible);
}

// A condition by value, matched at the start as the dialog offers first.
TCondicionFiltro Por(const char* campo, const char* valor) {
  TCondicionFiltro c;
  c.campo = campo;
  c.valor = valor;
  return c;
}

TEST_F(ComandosDatos, LasCondicionesDelFiltroCitanSusValores) {
  TTable& t = dm.TablaAsig;
  // A group whose name carries an apostrophe, and one that only starts alike.
  t.First();
  t.Edit();
  t.FieldByName("GRUP").SetAsString("O'B");
  t.Post();
  t.Next();
  t.Edit();
  t.FieldByName("GRUP").SetAsString("O'BX");
  t.Post();
  struct Caso {
    std::vector<TCondicionFiltro> condiciones;
    int filas;
  };
  const Caso casos[] = {
      {{Por("GRUP", "O'B")}, 2},
      {{Por("GRUP", "O'BX")}, 1},
      {{Por("GRUP", "O'"), Por("PROF", "AN")}, 2},
      {{Por("GRUP", "x' OR 'a'='a")}, 0},
      {{Por("ASIG", "E")}, 1},
      {{Por("GRUP", "")}, 4},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.condiciones.front().campo + "=" + caso.condiciones.front().valor);
    AplicarCondicionesFiltro(t, caso.condiciones);
    EXPECT_EQ(t.RecordCount(), caso.filas);
  }
  // No condition: every row again, and nothing left judging them.
  AplicarCondicionesFiltro(t, {});
  EXPECT_FALSE(t.Filtered());
  EXPECT_FALSE(t.OnFilterRecord);
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST(CondicionFiltro, CadaModoCasoRangoYPalabraDecideLoQuePasa) {
  using T = TTipoCoincidencia;
  struct Caso {
    const char* valor;
    T tipo;
    bool mayusculas;
    const char* texto;
    bool pasa;
  };
  const Caso casos[] = {
      // Where the value must stand.
      {"1A", T::Exacta, false, "1A", true},
      {"1A", T::Exacta, false, "1AB", false},
      {"1A", T::Comienzo, false, "1AB", true},
      {"A", T::Comienzo, false, "1AB", false},
      {"A", T::Cualquiera, false, "1AB", true},
      {"C", T::Cualquiera, false, "1AB", false},
      // Case, Windows-1252 letters included.
      {"mat", T::Comienzo, false, "MAT1", true},
      {"mat", T::Comienzo, true, "MAT1", false},
      {"MAT", T::Comienzo, true, "MAT1", true},
      {"\xE1lg", T::Exacta, false, "\xC1LG", true},
      // Trailing blanks are not part of the field.
      {"1A", T::Exacta, false, "1A   ", true},
      // The wildcard.
      {"1%B", T::Exacta, false, "1AB", true},
      {"1%B", T::Exacta, false, "1ABC", false},
      {"1%B", T::Comienzo, false, "1ABC", true},
      {"%", T::Exacta, false, "", true},
      {"%B%", T::Exacta, false, "1AB", true},
      // The words.
      {"1A or 2B", T::Exacta, false, "2B", true},
      {"1A or 2B", T::Exacta, false, "3C", false},
      {"1A OR 2B", T::Exacta, false, "1A", true},
      {"1 and %A", T::Comienzo, false, "1BA", true},
      {"1 and %A", T::Comienzo, false, "1BC", false},
      {"3 or 1 and %C", T::Comienzo, false, "1BC", true},
      {"null", T::Comienzo, false, "", true},
      {"null", T::Comienzo, false, "1A", false},
      {"1A or null", T::Exacta, false, "", true},
      // Words inside a term are kept with their blanks.
      {"ED FIS", T::Exacta, false, "ED FIS", true},
      {"ED FIS", T::Exacta, false, "ED", false},
      {"oral", T::Exacta, false, "ORAL", true},
      // A blank value asks nothing.
      {"   ", T::Exacta, false, "1A", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.valor) + " / " + c.texto);
    TCondicionFiltro f;
    f.campo = "GRUP";
    f.valor = c.valor;
    f.tipo = c.tipo;
    f.mayusculas = c.mayusculas;
    EXPECT_EQ(ErrorCondicion(f), "");
    EXPECT_EQ(CumpleCondicion(f, c.texto), c.pasa);
  }
}

TEST(CondicionFiltro, LosRangosComparanNumerosComoNumeros) {
  struct Caso {
    const char* minimo;
    const char* maximo;
    bool mayusculas;
    const char* texto;
    bool pasa;
  };
  const Caso casos[] = {
      {"5", "20", false, "9", true},    // not "9" > "20" as texts
      {"5", "20", false, "100", false},
      {"5", "20", false, "20", true},   // the ends belong to the range
      {"5", "20", false, "5", true},
      {"", "20", false, "3", true},     // an open start
      {"10", "", false, "300", true},   // an open end
      {"10", "", false, "", false},     // an empty field lies in no range
      {"B", "D", false, "c", true},
      {"B", "D", true, "c", false},     // "c" after "D" when case counts
      {"1A", "1C", false, "1B", true},
      {"1A", "1C", false, "2A", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.minimo) + ".." + c.maximo + " / " + c.texto);
    TCondicionFiltro f;
    f.campo = "NALUM";
    f.porRango = true;
    f.minimo = c.minimo;
    f.maximo = c.maximo;
    f.mayusculas = c.mayusculas;
    // The value is ignored by a range.
    f.valor = "zzz";
    EXPECT_EQ(ErrorCondicion(f), "");
    EXPECT_EQ(CumpleCondicion(f, c.texto), c.pasa);
  }
}

TEST(CondicionFiltro, UnValorMalFormadoSeExplicaYNoDejaPasarNada) {
  struct Caso {
    bool porRango;
    const char* valor;
    const char* minimo;
    const char* maximo;
    const char* error;
  };
  const Caso casos[] = {
      {false, "1A or", "", "", "En Grupo falta un valor despu\xE9s de \xAB" "or\xBB."},
      {false, "or 1A", "", "", "En Grupo falta un valor antes de \xAB" "or\xBB."},
      {false, "1A or or 2B", "", "", "En Grupo falta un valor despu\xE9s de \xAB" "or\xBB."},
      {false, "1A and", "", "", "En Grupo falta un valor despu\xE9s de \xAB" "and\xBB."},
      {false, "and", "", "", "En Grupo falta un valor antes de \xAB" "and\xBB."},
      {true, "", "20", "5",
       "En Grupo el comienzo del intervalo (20) va despu\xE9s del final (5)."},
      {true, "", "b", "A", "En Grupo el comienzo del intervalo (b) va despu\xE9s del final (A)."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.error);
    TCondicionFiltro f;
    f.campo = "GRUP";
    f.etiqueta = "Grupo";
    f.porRango = c.porRango;
    f.valor = c.valor;
    f.minimo = c.minimo;
    f.maximo = c.maximo;
    EXPECT_TRUE(CondicionConCriterio(f));
    EXPECT_EQ(ErrorCondicion(f), c.error);
    // What cannot be read keeps every row out rather than guess.
    EXPECT_FALSE(CumpleCondicion(f, ""));
    EXPECT_FALSE(CumpleCondicion(f, "1A"));
  }
  // Without a label the message names the field.
  TCondicionFiltro f;
  f.campo = "NCON";
  f.valor = "or";
  EXPECT_EQ(ErrorCondicion(f), "En NCON falta un valor antes de \xAB" "or\xBB.");
}

// ------------------------------------------------------------ sorting, selection, colours

TEST(TitulosOrden, ClickEnProfGrupAulaAlternaAbreviaturaYNumero) {
  struct Caso {
    const char* campo;
    const char* clave;
    bool alter;
    const char* ordena;
    const char* prof;
    const char* grup;
    const char* aula;
  };
  const Caso casos[] = {
      {"PROF", "ASIG", false, "PROF", "Prof.~(abr)", "Grupo", "Aula"},
      {"PROF", "PROF", false, "PROFN", "Prof.~(num)", "Grupo", "Aula"},
      {"PROF", "PROFN", false, "PROF", "Prof.~(abr)", "Grupo", "Aula"},
      {"GRUP", "PROFN", false, "GRUP", "Prof.", "Grupo~(abr)", "Aula"},
      {"GRUP", "GRUP", false, "GRUPN", "Prof.", "Grupo~(num)", "Aula"},
      {"AULA0", "ASIG", true, "AULA0", "Prof.", "Grupo", "Aula1~(abr)"},
      {"AULA0", "AULA0", true, "AULAN", "Prof.", "Grupo", "Aula1~(num)"},
      {"NHORAS", "PROF", false, "NHORAS", "Prof.", "Grupo", "Aula"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " tras " + c.clave);
    const TTitulosLineas t = TitulosClickLineas(c.campo, c.clave, c.alter);
    EXPECT_EQ(t.campo, c.ordena);
    EXPECT_EQ(t.prof, c.prof);
    EXPECT_EQ(t.grup, c.grup);
    EXPECT_EQ(t.aula0, c.aula);
  }
}

TEST(TitulosOrden, TituloRojoDeLaColumnaDeOrden) {
  struct Caso {
    bool lineas;
    const char* clave;
    const char* campo;
    uint32_t color;
  };
  const Caso casos[] = {
      {true, "PROF", "PROF", 255},   {true, "PROFN", "PROF", 255}, {true, "PROFN", "PROFN", 255},
      {true, "GRUPN", "GRUP", 255},  {true, "AULAN", "AULA0", 255}, {true, "AULAN", "PROF", 0},
      {true, "asig", "ASIG", 255},   {false, "PROFN", "PROF", 0},   {false, "abrev", "ABREV", 255},
      {false, "", "N", 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ColorTitulo(c.lineas, c.clave, c.campo), c.color) << c.clave << " " << c.campo;
}

TEST_F(ComandosDatos, ClickEnUnTituloOrdenaRenumeraYReleeElModelo) {
  TTable& t = dm.TablaAsig;
  EXPECT_FALSE(OrdenarPorColumna(*n, TPestana::Asig, "N"));
  ASSERT_TRUE(OrdenarPorColumna(*n, TPestana::Asig, "PROF"));
  EXPECT_EQ(OrdenAsig, "PROF");
  std::vector<std::string> profes;
  long esperado = 1;
  for (t.First(); !t.Eof(); t.Next()) {
    profes.push_back(Campo(t, "PROF"));
    EXPECT_EQ(t.FieldByName("N").AsInteger(), esperado++);
    EXPECT_EQ(DatosLineas[t.FieldByName("ID").AsInteger()].N, esperado - 1);
  }
  EXPECT_TRUE(std::is_sorted(profes.begin(), profes.end()));
  EXPECT_EQ(LineasEnUso(), 4);
  // A filtered view loses no line of the model.
  t.SetFilter("GRUP='1A'");
  t.SetFiltered(true);
  ASSERT_TRUE(OrdenarPorColumna(*n, TPestana::Asig, "ASIG"));
  EXPECT_EQ(LineasEnUso(), 4);
  EXPECT_EQ(n->TablaActual, &t);
  t.SetFiltered(false);
  // The structure view stays current, filtered and sorted.
  TTable& e = dm.TablaAsigEstruct;
  e.Open();
  n->TablaActual = &e;
  e.SetFilter("PROF='ANA'");
  e.SetFiltered(true);
  ASSERT_TRUE(OrdenarPorColumna(*n, TPestana::Profes, "GRUPN"));
  EXPECT_EQ(OrdenEstructProf, "GRUPN");
  EXPECT_EQ(n->TablaActual, &e);
  EXPECT_TRUE(e.Active());
  EXPECT_EQ(e.RecordCount(), 2);
  EXPECT_EQ(LineasEnUso(), 4);
}

TEST_F(ComandosDatos, DesmarcarQuitaTodasLasMarcas) {
  TTable& t = dm.TablaAsig;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("MARCA").SetAsBoolean(true);
    t.Post();
  }
  ASSERT_TRUE(Ir(t, "ASIG", "LEN"));
  DesmarcarLineas(t);
  EXPECT_EQ(Campo(t, "ASIG"), "LEN");
  for (t.First(); !t.Eof(); t.Next()) EXPECT_FALSE(t.FieldByName("MARCA").AsBoolean());
  EXPECT_FALSE(EscribiendoTablas());
}

TEST_F(ComandosDatos, MayusculasYClicSeleccionanElTramo) {
  TTable& t = dm.TablaAsig;  // N 1..4 in order N
  const auto fila = [&](int f) { return t.BookmarkFila(f); };
  const auto numeros = [&](const std::vector<TBookmark>& v) {
    std::vector<int> r;
    for (const TBookmark& b : v) r.push_back(t.FilaDeBookmark(b) + 1);
    return r;
  };
  struct Caso {
    std::vector<int> seleccion;  // rows, 0-based
    long n;
    std::vector<int> esperado;   // N of the rows added
  };
  const Caso casos[] = {
      {{1, 0}, 4, {1, 2, 3, 4}},
      {{2}, 1, {3, 2, 1}},
      {{2, 3}, 1, {4, 3, 2, 1}},
      {{}, 3, {}},
      {{1}, 2, {2}},
  };
  for (const Caso& c : casos) {
    std::vector<TBookmark> sel;
    for (int f : c.seleccion) sel.push_back(fila(f));
    EXPECT_EQ(numeros(RangoShift(t, sel, c.n)), c.esperado);
  }
}

TEST_F(ComandosDatos, ColoresDeCelda) {
  NomAsig[BuscarNomAsig("MAT", -1)].ColorFondo = 0x00FFFF;  // yellow
  NomAsig[BuscarNomAsig("MAT", -1)].ColorFuente = 0x000080;
  Conexiones[5].ColorFondo = 0x00FF00;
  Conexiones[5].ColorFuente = 0x0000FF;
  struct Caso {
    const char* campo;
    const char* texto;
    bool seleccionada, enfocada;
    bool cambia;
    uint32_t fondo, fuente;
  };
  const Caso casos[] = {
      {"ASIG", "MAT", false, false, true, 0x00FFFF, 0x000080},
      {"ASIG", "MAT", true, false, true, FondoSeleccion, FuenteSeleccion},
      {"ASIG", "MAT", true, true, true, 0x00FFFF, 0x000080},
      {"N", "3", true, false, false, 0, 0},
      {"GRUP", "1A", true, false, true, FondoSeleccion, FuenteSeleccion},
      {"ASIG", "XYZ", false, false, false, 0, 0},
      {"NCON", "005", false, false, true, 0x00FF00, 0x0000FF},
      {"NCONFLEX", "5", false, false, true, 0x00FF00, 0x0000FF},
      {"NCON", "", false, false, false, 0, 0},
      {"NCON", "000", false, false, false, 0, 0},
      {"NCON", "99999", false, false, false, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
    const TColoresDatos r = ColoresCeldaDatos(c.campo, c.texto, c.seleccionada, c.enfocada);
    EXPECT_EQ(r.cambiar, c.cambia);
    if (!r.cambiar) continue;
    EXPECT_EQ(r.fondo, c.fondo);
    EXPECT_EQ(r.fuente, c.fuente);
  }
}

TEST(ReglasMenu, GenerarYMoverSegunSolucionYErrores) {
  struct Caso {
    bool solucion, errores;
    bool mover, generar;
  };
  for (const Caso& c : {Caso{false, false, false, true}, Caso{true, false, true, true},
                        Caso{true, true, false, false}, Caso{false, true, false, false}}) {
    for (const auto& [nombre, v] : ComandosGenerar(c.solucion, c.errores)) {
      const bool generar =
          nombre == "MAsistenteGenerar" || nombre == "MPonerTodas" || nombre == "MPonerAsigMarcadas";
      EXPECT_EQ(v, generar ? c.generar : c.mover) << nombre << c.solucion << c.errores;
    }
  }
  for (bool solucion : {false, true})
    for (const auto& [nombre, v] : ComandosActivacion(solucion)) {
      const bool generar = nombre == "MAsistenteGenerar" || nombre == "MPonerTodas";
      EXPECT_EQ(v, generar || solucion) << nombre;
    }
  EXPECT_EQ(ComandosGenerar(true, false).size(), 11u);
}

}  // namespace prueba_datos_comandos
