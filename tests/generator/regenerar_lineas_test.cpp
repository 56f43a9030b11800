// Rebuilding the sessions after a teacher or a classroom is replaced in some
// lines of a solved timetable, lines are deleted or new ones take their
// slots, or a line is moved in the Pr/Gr/As matrix: every lesson keeps its
// own start or is taken out and listed, and the lines nobody edited stay as
// they were.

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dataentry/CuadroPGA.h"
#include "model/Anillo.h"
#include "model/MarcasCambiadas.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "tests/MarcasProhibidas.h"
#include "tests/ProfesorLibre.h"
#include "tests/SesionesSinAula.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace gentest::prueba_regenerar_lineas {
namespace {

bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas; }
int Medias(const TSesion& m) { return std::max<int>(m.Duracion, 1); }

// Each line's placed starts (sorted) and placed half hours.
struct PorLinea {
  std::map<int32_t, std::vector<int32_t>> inicios;
  std::map<int32_t, int> medias;
  static PorLinea Tomar() {
    PorLinea f;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& m = Sesiones[s];
      if (!Real(m) || m.Posicion < 0) continue;
      f.inicios[m.Linea].push_back(m.Posicion);
      f.medias[m.Linea] += Medias(m);
    }
    for (auto& [l, v] : f.inicios) std::sort(v.begin(), v.end());
    return f;
  }
  std::vector<int32_t> De(int32_t l) const {
    const auto it = inicios.find(l);
    return it == inicios.end() ? std::vector<int32_t>{} : it->second;
  }
  int MediasDe(int32_t l) const {
    const auto it = medias.find(l);
    return it == medias.end() ? 0 : it->second;
  }
};

// What a change did to the lines, by slot. A deleted slot nobody took is in
// none of them.
struct Cambios {
  std::set<int32_t> editadas;         // edited in place
  std::set<int32_t> nuevas;           // a line new to the timetable stands there
  std::map<int32_t, int32_t> puestas;  // a line put back: its slot now, its slot before
  // Lessons an edited line keeps for sure (nothing clashes with them or
  // forbids them): the line's slot now, the starts.
  std::map<int32_t, std::vector<int32_t>> quedan;
};
Cambios Editadas(std::set<int32_t> editadas, std::set<int32_t> nuevas = {}) {
  Cambios c;
  c.editadas = std::move(editadas);
  c.nuevas = std::move(nuevas);
  return c;
}
Cambios Puestas(std::map<int32_t, int32_t> puestas) {
  Cambios c;
  c.puestas = std::move(puestas);
  return c;
}
// Line `de` moved in the matrix, in slot `en` now, keeping `quedan`.
Cambios Movida(int32_t en, int32_t de, std::vector<int32_t> quedan) {
  Cambios c;
  c.editadas = {en};
  c.puestas = {{en, de}};
  std::sort(quedan.begin(), quedan.end());
  c.quedan = {{en, std::move(quedan)}};
  return c;
}

class RegeneracionTrasEditar : public Generador {
 public:
  void SetUp() override {
    Generador::SetUp();
    VersionArchivo = VersionArchivoActual;
    ReorganizacionAutomatica = 0;
    listadas_.clear();
    SesionesQuitadasRegenerar = [this](const std::vector<int32_t>& p) {
      listadas_.insert(listadas_.end(), p.begin(), p.end());
    };
  }
  void TearDown() override {
    SesionesQuitadasRegenerar = nullptr;
    FuncionNumerar = NumerarSinComprobaciones;
    VersionArchivo = VersionArchivoActual;
    Generador::TearDown();
  }

  // MAT G2 P3 in A1 left unplaced (a line the others' old lessons must not
  // take), MAT G1 P1 in A1 on Monday and Tuesday at the first hour, HIS G2
  // P2 in A2 on Monday at the first hour, LEN G1 P2 in A2 on Wednesday; P2
  // may not teach on Tuesday at the first hour.
  void Pequena() {
    for (const char* a : {"MAT", "LEN", "HIS"}) Asig(a);
    for (const char* g : {"G1", "G2"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3"}) Prof(p);
    for (const char* a : {"A1", "A2"}) Aula(a);
    Linea("MAT", "G2", "P3", {"A1"}, "1", "1");
    Linea("MAT", "G1", "P1", {"A1"}, "2", "11");
    Linea("HIS", "G2", "P2", {"A2"}, "1", "1");
    Linea("LEN", "G1", "P2", {"A2"}, "1", "1");
    Organizar();
    SolucionCargada = 1;
    Profes[1].Marcas[Hora(1, 0)] = Profes[1].Marcas[Hora(1, 0) + 1] = 'x';
    ASSERT_EQ(PonerSesion(SesionDe(1, 0), Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(1, 1), Hora(1, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(2), Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(3), Hora(2, 0)), 1);
    ASSERT_EQ(ComprobarSinChoques(), 0);
  }

  // The sessions rebuilt after a correction: the message that names the
  // lessons breaking a condition has the rows `esperadas` gives in pairs
  // (how a row starts, what it says), and every lesson stays where it was.
  void RegenerarYNombrar(const std::vector<std::string>& esperadas);

  // The solved sample school (the bench's medium school after a place-all
  // run).
  void Ejemplo() { ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO_RESUELTO)); }

  // Replaces, in the first `n` lines naming it, the k-th teacher code (or
  // single classroom code) of those named by at least `n` lines, in order
  // of appearance, by the code the lines name next, as a replace-all in
  // the data leaves them. Returns the lines edited.
  static std::set<int32_t> Reemplazar(bool profesor, int k, int n, int32_t desde = 0) {
    const auto campo = [profesor](TLineaAsig& l) -> char* { return profesor ? l.Prof : l.Aula[0]; };
    const auto codigo = [&](TLineaAsig& l) {
      const std::string c(plat::TextoCampo(campo(l), 11));
      return l.Id == NINGUNO || c == "*" || (!profesor && l.Aula[1][0] != '\0') ? std::string()
                                                                               : c;
    };
    std::vector<std::string> codigos;
    std::map<std::string, int> veces;
    for (int32_t i = desde; i < NumLineas; ++i)
      if (const std::string c = codigo(LineasAsig[i]); !c.empty() && veces[c]++ == 0)
        codigos.push_back(c);
    std::vector<std::size_t> candidatos;
    for (std::size_t j = 0; j < codigos.size(); ++j)
      if (veces[codigos[j]] >= n) candidatos.push_back(j);
    std::set<int32_t> editadas;
    if (codigos.size() < 2 || candidatos.empty()) return editadas;
    const std::size_t j = candidatos[static_cast<std::size_t>(k - 1) % candidatos.size()];
    const std::string viejo = codigos[j], nuevo = codigos[(j + 1) % codigos.size()];
    for (int32_t i = desde; i < NumLineas && static_cast<int>(editadas.size()) < n; ++i)
      if (codigo(LineasAsig[i]) == viejo) {
        plat::CopiarCampo(campo(LineasAsig[i]), 11, nuevo);
        editadas.insert(i);
      }
    SesionesAlDia = 0;
    return editadas;
  }

  // Deletes line k as the lines grid does (Ctrl+S): its slot is freed while
  // the sessions still name it.
  static void Suprimir(int32_t k) {
    LineaSuprimida(k);
    TLineaAsig& l = LineasAsig[k];
    std::memset(&l, 0, sizeof l);
    l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
    l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
    while (NumLineas > 0 && LineasAsig[NumLineas - 1].Id == NINGUNO) --NumLineas;
    SesionesAlDia = 0;
  }

  // A line typed or put back in the lines grid: it takes the first free
  // slot, which is returned.
  static int32_t Insertar(const TLineaAsig& como) {
    int32_t k = 0;
    while (LineasAsig[k].Id != NINGUNO) ++k;
    LineasAsig[k] = como;
    LineasAsig[k].Id = k;
    NumLineas = std::max(NumLineas, k + 1);
    SesionesAlDia = 0;
    return k;
  }

  // A placed line near the middle of the sample school with no connection,
  // one teacher and one classroom.
  static int32_t LineaDelMedio() {
    for (int32_t i = NumLineas / 2; i < NumLineas; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      bool colocada = false;
      for (int32_t s = 0; s <= UltimaSesion && !colocada; ++s)
        colocada = Sesiones[s].Linea == i && Sesiones[s].Posicion >= 0;
      if (colocada && l.Id != NINGUNO && l.NCon == NINGUNO && l.NConFlex == NINGUNO &&
          l.Prof[0] != '*' && l.Aula[1][0] == '\0')
        return i;
    }
    ADD_FAILURE() << "no placed line without a connection past the middle";
    return 0;
  }

  // The teachers x groups matrix over the model as it stands.
  static void Matriz(TCuadroPGA& q) {
    const auto llenar = [](TListaPGA& l, const TEntidad* e, int32_t n) {
      l = {};
      for (int32_t i = 0; i < n; ++i)
        if (e[i].Id != NINGUNO) l.entradas.push_back({i, std::string(plat::TextoCampo(e[i].Abrev))});
    };
    llenar(ListaProfPGA, Profes, NumProfes);
    llenar(ListaGrupPGA, Grupos, NumGrupos);
    ListaAsigPGA = {};
    for (int32_t i = 0; i < NumNomAsig; ++i)
      if (NomAsig[i].Id != NINGUNO)
        ListaAsigPGA.entradas.push_back({i, std::string(plat::TextoCampo(NomAsig[i].Abrev))});
    q.tipoFila = TTipoPGA::Profesor;
    q.tipoColumna = TTipoPGA::Grupo;
    q.Montar();
  }
  static int FilaDe(const TCuadroPGA& q, int32_t prof) {
    for (int f = 1; f < q.filas; ++f)
      if (q.EntidadFila(f) == prof) return f;
    ADD_FAILURE() << "teacher " << prof << " not in the matrix";
    return 0;
  }
  static int ColumnaDe(const TCuadroPGA& q, int32_t grupo) {
    for (int c = 1; c < q.columnas; ++c)
      if (q.EntidadColumna(c) == grupo) return c;
    ADD_FAILURE() << "group " << grupo << " not in the matrix";
    return 0;
  }
  // The cell of line k, showing it as "Otra Asig." would.
  static void CeldaDe(TCuadroPGA& q, int32_t k, int& f, int& c) {
    f = FilaDe(q, LineasAsig[k].IdProf);
    c = ColumnaDe(q, LineasAsig[k].IdGrupo);
    q.PonerAsigEnCelda(k, f, c);
  }
  // Line k dragged in the matrix to the row of teacher `prof` (the line's
  // teacher when NINGUNO) and the column of group `grupo` (its group).
  // Returns the slot the line is in afterwards.
  static int32_t Arrastrar(int32_t k, int32_t prof, int32_t grupo) {
    TCuadroPGA q;
    Matriz(q);
    CeldaDe(q, k, q.filaOrigen, q.columnaOrigen);
    const int f = FilaDe(q, prof == NINGUNO ? LineasAsig[k].IdProf : prof);
    const int c = ColumnaDe(q, grupo == NINGUNO ? LineasAsig[k].IdGrupo : grupo);
    EXPECT_TRUE(q.Soltar(f, c));
    SesionesAlDia = 0;
    return q.AsigDeCelda(f, c);
  }
  // Line k cut in the matrix (Editar > Cortar) and pasted (Pegar) into the
  // cell of teacher `prof` and group `grupo`, its own when NINGUNO.
  static int32_t CortarYPegar(int32_t k, int32_t prof, int32_t grupo) {
    TCuadroPGA q;
    Matriz(q);
    int f0 = 0, c0 = 0;
    CeldaDe(q, k, f0, c0);
    const int f = FilaDe(q, prof == NINGUNO ? LineasAsig[k].IdProf : prof);
    const int c = ColumnaDe(q, grupo == NINGUNO ? LineasAsig[k].IdGrupo : grupo);
    TBufferPGA b;
    EXPECT_TRUE(b.Cortar(q.Celda(f0, c0)).celdaVaciada);
    const TResultadoPGA r = b.Pegar(q.Celda(f, c));
    EXPECT_GE(r.lineaNueva, 0);
    SesionesAlDia = 0;
    return r.lineaNueva;
  }

  // A placed line before line k with no connection, to delete.
  static int32_t LineaAntesDe(int32_t k) {
    for (int32_t i = 0; i < k; ++i)
      if (LineasAsig[i].Id != NINGUNO && LineasAsig[i].NCon == NINGUNO &&
          LineasAsig[i].NConFlex == NINGUNO)
        return i;
    ADD_FAILURE() << "no line without a connection before line " << k;
    return 0;
  }

  // A teacher code other than line k's.
  static std::string OtroProfesor(int32_t k) {
    for (int32_t i = 0; i < NumLineas; ++i)
      if (LineasAsig[i].Id != NINGUNO && LineasAsig[i].Prof[0] != '*' &&
          std::strcmp(LineasAsig[i].Prof, LineasAsig[k].Prof) != 0)
        return LineasAsig[i].Prof;
    ADD_FAILURE() << "a single teacher";
    return "";
  }

  std::vector<int32_t> listadas_;
};

// After the rebuild: no clash, nothing on a mark that forbids it, every
// lesson of a line nobody edited where it was, every lesson of an edited
// line on one of its line's former starts or unplaced, and the list naming
// the lessons that make up exactly the half hours each line lost, each
// lesson once by its first unit, all unplaced.
void ComprobarReconstruccion(const PorLinea& antes, const Cambios& cambios,
                             const std::vector<int32_t>& listadas) {
  const PorLinea despues = PorLinea::Tomar();
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  std::map<int32_t, int> listadasPorLinea;
  std::set<int32_t> vistas;
  for (int32_t s : listadas) {
    ASSERT_TRUE(s >= 0 && s <= UltimaSesion) << s;
    EXPECT_TRUE(vistas.insert(s).second) << "listed twice: " << s;
    EXPECT_TRUE(Real(Sesiones[s])) << s;
    EXPECT_LT(Sesiones[s].Posicion, 0) << "listed but placed: " << s;
    // A lesson is listed once, by its first unit: it stands for all its
    // units (its line's in its ring; an hour in half hours is two).
    EXPECT_EQ(Sesiones[s].PosicionLeccion, 0) << "listed by a unit other than its lesson's first: " << s;
    RecorrerAnillo(s, [&](int32_t x) {
      if (Sesiones[x].Linea == Sesiones[s].Linea) listadasPorLinea[Sesiones[s].Linea] += Medias(Sesiones[x]);
    }, UltimaSesion);
  }
  std::map<int32_t, int> sinColocar;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion < 0) sinColocar[Sesiones[s].Linea] += Medias(Sesiones[s]);
  for (int32_t l = 0; l < MaxLineas; ++l) {
    SCOPED_TRACE("line " + std::to_string(l));
    if (l >= NumLineas || LineasAsig[l].Id == NINGUNO) {
      EXPECT_EQ(despues.De(l), std::vector<int32_t>{}) << "a deleted line still has lessons";
      EXPECT_EQ(listadasPorLinea[l], 0);
      continue;
    }
    // The lessons the line had: none for a new line, those of its former
    // slot for a line put back.
    const auto puesta = cambios.puestas.find(l);
    const int32_t de = puesta != cambios.puestas.end() ? puesta->second : l;
    const bool nueva = cambios.nuevas.count(l) > 0;
    const std::vector<int32_t> a = nueva ? std::vector<int32_t>{} : antes.De(de), d = despues.De(l);
    const int mediasAntes = nueva ? 0 : antes.MediasDe(de);
    if (!cambios.editadas.count(l)) EXPECT_EQ(d, a) << "a line nobody edited moved, lost or gained lessons";
    else EXPECT_TRUE(std::includes(a.begin(), a.end(), d.begin(), d.end()))
        << "an edited line's lesson moved to a start its line never had";
    if (const auto q = cambios.quedan.find(l); q != cambios.quedan.end()) {
      EXPECT_TRUE(std::includes(d.begin(), d.end(), q->second.begin(), q->second.end()))
          << "an edited line lost a lesson nothing stood in the way of";
    }
    // A line left with fewer hours lists what it still has.
    EXPECT_EQ(listadasPorLinea[l],
              std::min(sinColocar[l], std::max(0, mediasAntes - despues.MediasDe(l))));
  }
}

TEST_F(RegeneracionTrasEditar, ATeacherOrClassroomReplacedInSomeLinesMovesNothingElse) {
  struct Caso {
    const char* nombre;
    bool ejemplo;  // the sample school, else the small one
    Cambios (*cambiar)();
    int n;  // lines edited in place
  };
  const Caso casos[] = {
      {"small: P1 by P2, busy on one lesson's hour, forbidden on the other's", false,
       [] { return Editadas(Reemplazar(true, 2, 1)); }, 1},
      {"small: A1 by A2, taken on one lesson's hour", false,
       [] { return Editadas(Reemplazar(false, 1, 2)); }, 2},
      {"sample: a teacher in four lines", true, [] { return Editadas(Reemplazar(true, 1, 4)); }, 4},
      {"sample: another teacher in four lines", true,
       [] { return Editadas(Reemplazar(true, 3, 4)); }, 4},
      {"sample: a classroom in four lines", true, [] { return Editadas(Reemplazar(false, 1, 4)); },
       4},
      {"sample: another classroom in four lines", true,
       [] { return Editadas(Reemplazar(false, 2, 4)); }, 4},
      // Line 1's second old lesson finds no lesson of its own shape: it
      // must not go to line 0's unplaced one, free on its hour.
      {"small: MAT G1 down to one lesson, in A2", false,
       [] {
         plat::CopiarCampo(LineasAsig[1].NHoras, "1");
         plat::CopiarCampo(LineasAsig[1].Sesi, "1");
         plat::CopiarCampo(LineasAsig[1].Aula[0], "A2");
         SesionesAlDia = 0;
         return Editadas({1});
       },
       1},
      // The new line in the freed slot shares the deleted one's subject,
      // group and classroom: it is the deleted line typed again with another
      // teacher, and keeps its hours as a line typed over would.
      {"small: HIS G2 deleted, HIS G2 with P3 typed into its slot, LEN G1's teacher replaced",
       false,
       [] {
         TLineaAsig his = LineasAsig[2];
         Suprimir(2);
         plat::CopiarCampo(his.Prof, "P3");
         const int32_t k = Insertar(his);
         plat::CopiarCampo(LineasAsig[3].Prof, "P1");
         Cambios c = Movida(k, 2, {});
         c.editadas.insert(3);
         return c;
       },
       2},
      // The same line taken out and put back in the slot of another deleted
      // one keeps its hours.
      {"small: MAT G2 deleted, HIS G2 taken out and put back into its slot", false,
       [] {
         const TLineaAsig his = LineasAsig[2];
         Suprimir(0);
         Suprimir(2);
         const int32_t k = Insertar(his);
         return Puestas({{k, 2}});
       },
       0},
      // With no slot free a line typed above the others takes the slot after
      // the last; the lines whose lessons it shares must keep them.
      {"sample: a line of a placed line's subject and group typed above it, a teacher replaced "
       "in four later lines",
       true,
       [] {
         const int32_t k = LineaDelMedio();
         TLineaAsig nueva = LineasAsig[k];
         plat::CopiarCampo(nueva.Prof, 11, OtroProfesor(k));
         const int32_t en = Insertar(nueva);
         return Editadas(Reemplazar(true, 1, 4, k + 1), {en});
       },
       4},
      {"sample: a line in the middle deleted, a teacher replaced in four later lines", true,
       [] {
         const int32_t k = LineaDelMedio();
         Suprimir(k);
         return Editadas(Reemplazar(true, 1, 4, k + 1));
       },
       4},
      {"sample: a line in the middle deleted, one of its subject and group with another teacher "
       "typed into its slot, a teacher replaced in four later lines",
       true,
       [] {
         const int32_t k = LineaDelMedio();
         TLineaAsig nueva = LineasAsig[k];
         plat::CopiarCampo(nueva.Prof, 11, OtroProfesor(k));
         Suprimir(k);
         const int32_t en = Insertar(nueva);
         // The deleted line typed again: it continues in its slot.
         Cambios c = Editadas(Reemplazar(true, 2, 4, k + 1));
         c.editadas.insert(en);
         c.puestas[en] = k;
         return c;
       },
       5},
      // A line moved in the matrix is the same line with another teacher
      // or group, wherever a free slot lies: the lessons nothing stands in
      // the way of stay on their starts. MAT G1 in G2 meets HIS G2 on
      // Monday and yields that lesson; Tuesday is free.
      {"small: MAT G2 deleted, MAT G1 dragged in the matrix to group G2", false,
       [] {
         Suprimir(0);
         return Movida(Arrastrar(1, NINGUNO, 1), 1, {Hora(1, 0)});
       },
       1},
      // P2 teaches HIS G2 on Monday and may not teach on Tuesday: both
      // lessons go, and are listed.
      {"small: MAT G2 deleted, MAT G1 dragged in the matrix to P2, busy on one lesson's hour, "
       "forbidden on the other's",
       false,
       [] {
         Suprimir(0);
         return Movida(Arrastrar(1, 1, NINGUNO), 1, {});
       },
       1},
      {"small: MAT G2 deleted, MAT G1 cut in the matrix and pasted for P3", false,
       [] {
         Suprimir(0);
         return Movida(CortarYPegar(1, 2, NINGUNO), 1, {Hora(0, 0), Hora(1, 0)});
       },
       1},
      {"sample: a line deleted, a later placed one dragged in the matrix to a teacher free at "
       "all its lessons",
       true,
       [] {
         const int32_t k = LineaDelMedio();
         const int32_t p = ProfesorLibre(k);
         EXPECT_NE(p, NINGUNO) << "no teacher free at all of line " << k << "'s lessons";
         const std::vector<int32_t> suyas = PorLinea::Tomar().De(k);
         Suprimir(LineaAntesDe(k));
         return Movida(Arrastrar(k, p, NINGUNO), k, suyas);
       },
       1},
      {"sample: a line deleted, a later placed one cut in the matrix and pasted for a teacher "
       "free at all its lessons",
       true,
       [] {
         const int32_t k = LineaDelMedio();
         const int32_t p = ProfesorLibre(k);
         EXPECT_NE(p, NINGUNO) << "no teacher free at all of line " << k << "'s lessons";
         const std::vector<int32_t> suyas = PorLinea::Tomar().De(k);
         Suprimir(LineaAntesDe(k));
         return Movida(CortarYPegar(k, p, NINGUNO), k, suyas);
       },
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    if (c.ejemplo) Ejemplo();
    else Pequena();
    if (HasFatalFailure()) return;
    const PorLinea antes = PorLinea::Tomar();
    ASSERT_FALSE(antes.inicios.empty());
    const Cambios cambios = c.cambiar();
    if (HasFatalFailure()) return;
    ASSERT_EQ(static_cast<int>(cambios.editadas.size()), c.n);
    ASSERT_EQ(Regenerar(), 1);
    ComprobarReconstruccion(antes, cambios, listadas_);
  }
}

// The small school's teacher change, told lesson by lesson: both lessons of
// the edited line go (one clashes with the new teacher, the other stands
// on his forbidden hour) and are listed; the unplaced line stays unplaced.
TEST_F(RegeneracionTrasEditar, TheChangedLineYieldsAndIsListed) {
  Pequena();
  Reemplazar(true, 2, 1);
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_LT(Sesiones[SesionDe(0)].Posicion, 0);
  EXPECT_LT(Sesiones[SesionDe(1, 0)].Posicion, 0);
  EXPECT_LT(Sesiones[SesionDe(1, 1)].Posicion, 0);
  EXPECT_EQ(Sesiones[SesionDe(2)].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[SesionDe(3)].Posicion, Hora(2, 0));
  std::sort(listadas_.begin(), listadas_.end());
  EXPECT_EQ(listadas_, (std::vector<int32_t>{SesionDe(1, 0), SesionDe(1, 1)}));
}

// Each line's placed starts once every lesson is cut into half-hour units
// at the same starts: what switching half hours on must leave.
PorLinea EnMediasHoras(const PorLinea& horas) {
  PorLinea r;
  for (const auto& [l, v] : horas.inicios) {
    for (int32_t p : v) r.inicios[l].insert(r.inicios[l].end(), {p, p + 1});
    std::sort(r.inicios[l].begin(), r.inicios[l].end());
  }
  r.medias = horas.medias;
  return r;
}

// Every real session record is one unit of the unit in force.
int RegistrosDeOtraUnidad() {
  int n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Duracion != (MediasHoras ? 1 : 2)) ++n;
  return n;
}

// Half hours switched on in a solved timetable (the general parameters'
// OK rebuilds the sessions): every lesson becomes its half-hour units at
// the starts it had, nothing is lost or said; then each kind of line change
// moves only what it touches, as it does in whole hours; and half hours
// switched off again give every lesson back its one-hour records.
TEST_F(RegeneracionTrasEditar, HalfHoursSwitchedOnThenEachKindOfLineChangeMovesOnlyWhatItTouches) {
  struct Caso {
    const char* nombre;
    bool ejemplo;
    Cambios (*cambiar)();
  };
  const Caso casos[] = {
      {"small: nothing else", false, [] { return Editadas({}); }},
      {"sample: nothing else", true, [] { return Editadas({}); }},
      {"small: MAT G1 up from two hours to three", false,
       [] {
         plat::CopiarCampo(LineasAsig[1].NHoras, "3");
         plat::CopiarCampo(LineasAsig[1].Sesi, "111");
         SesionesAlDia = 0;
         return Editadas({1});
       }},
      {"sample: a placed line's hours up by one, one more one-hour lesson", true,
       [] {
         const int32_t k = LineaDelMedio();
         TLineaAsig& l = LineasAsig[k];
         const int horas = std::atoi(l.NHoras) + 1;
         plat::CopiarCampo(l.NHoras, sizeof l.NHoras, std::to_string(horas));
         std::string sesiones(plat::TextoCampo(l.Sesi, sizeof l.Sesi));
         sesiones += "1";
         plat::CopiarCampo(l.Sesi, sizeof l.Sesi, sesiones);
         SesionesAlDia = 0;
         return Editadas({k});
       }},
      {"sample: a teacher replaced in four lines", true,
       [] { return Editadas(Reemplazar(true, 1, 4)); }},
      {"sample: a classroom replaced in four lines", true,
       [] { return Editadas(Reemplazar(false, 1, 4)); }},
      {"sample: a line in the middle deleted", true,
       [] {
         Suprimir(LineaDelMedio());
         return Editadas({});
       }},
      {"sample: a line of a placed line's subject and group typed with another teacher", true,
       [] {
         const int32_t k = LineaDelMedio();
         TLineaAsig nueva = LineasAsig[k];
         plat::CopiarCampo(nueva.Prof, 11, OtroProfesor(k));
         return Editadas({}, {Insertar(nueva)});
       }},
      {"small: MAT G1's two lessons made one of two hours", false,
       [] {
         plat::CopiarCampo(LineasAsig[1].Sesi, "2");
         SesionesAlDia = 0;
         return Editadas({1});
       }},
  };
  int tocadas = 0;  // lessons of lines the change did not touch that moved
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    if (c.ejemplo) Ejemplo();
    else Pequena();
    if (HasFatalFailure()) return;
    const PorLinea horas = PorLinea::Tomar();
    ASSERT_FALSE(horas.inicios.empty());
    ui_.mensajes.clear();
    MediasHoras = 1;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(RegistrosDeOtraUnidad(), 0);
    EXPECT_TRUE(ui_.mensajes.empty()) << ui_.mensajes.front().texto;
    EXPECT_EQ(listadas_, std::vector<int32_t>{});
    const PorLinea antes = PorLinea::Tomar();
    EXPECT_EQ(antes.inicios, EnMediasHoras(horas).inicios);
    EXPECT_EQ(antes.medias, horas.medias);
    EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
    // Nothing to clear up: the frames find the sessions up to date.
    ComprobarReconstruccion(EnMediasHoras(horas), Editadas({}), {});

    const Cambios cambios = c.cambiar();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(RegistrosDeOtraUnidad(), 0);
    EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
    ComprobarReconstruccion(antes, cambios, listadas_);
    const PorLinea despues = PorLinea::Tomar();
    for (const auto& [l, v] : antes.inicios)
      if (!cambios.editadas.count(l) && LineasAsig[l].Id != NINGUNO && despues.De(l) != v) ++tocadas;
    // The lessons a message takes out, it counts.
    for (const auto& m : ui_.mensajes)
      if (m.texto.find("Se han quitado algunas sesiones") != std::string::npos) {
        EXPECT_NE(m.texto.find("Sesiones quitadas: " + std::to_string(listadas_.size()) + "."),
                  std::string::npos)
            << m.texto;
      }

    // Off again where nothing uses half hours: the one-hour lessons back.
    if (c.cambiar != casos[0].cambiar && c.cambiar != casos[1].cambiar) continue;
    MediasHoras = 0;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(RegistrosDeOtraUnidad(), 0);
    EXPECT_EQ(PorLinea::Tomar().inicios, horas.inicios);
    EXPECT_EQ(listadas_, std::vector<int32_t>{});
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
  EXPECT_EQ(tocadas, 0);
}

// A connection whose block leaves a member's cell empty (a two-hour lesson
// beside a one-hour one): half hours switched on and off again keep every
// lesson of it, the empty cell's record included in its ring each time.
TEST_F(RegeneracionTrasEditar, AConnectionWithAnEmptyCellThroughHalfHoursOnAndOff) {
  for (const char* a : {"MAT", "ROB", "DIB"}) Asig(a);
  for (const char* g : {"G1", "G2"}) Grupo(g);
  for (const char* p : {"P1", "P2", "P3"}) Prof(p);
  for (const char* a : {"A1", "A2"}) Aula(a);
  Linea("MAT", "G1", "P1", {"A1"}, "2", "11");
  Linea("ROB", "G1", "P2", {"A2"}, "2", "", 3, "2");
  Linea("DIB", "G2", "P3", {"A1"}, "1", "", 3, "1");
  Organizar();
  SolucionCargada = 1;
  bool vacia = false;
  for (int32_t s = 0; s <= UltimaSesion; ++s) vacia = vacia || Sesiones[s].Linea == NINGUNO;
  ASSERT_TRUE(vacia) << "the block has an empty cell";
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 0)), 1);
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(1, 0)), 1);
  ASSERT_EQ(PonerSesion(SesionDe(0, 1), Hora(2, 0)), 1);
  const auto medias = [] {
    std::map<int32_t, std::vector<int32_t>> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0)
        for (int b = 0; b < Sesiones[s].Duracion; ++b) r[Sesiones[s].Linea].push_back(Sesiones[s].Posicion + b);
    for (auto& [l, v] : r) std::sort(v.begin(), v.end());
    return r;
  };
  const auto antes = medias();
  ASSERT_EQ(antes.size(), 3u);
  for (int medio : {1, 0}) {
    SCOPED_TRACE(medio ? "half hours on" : "off again");
    MediasHoras = medio;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(RegistrosDeOtraUnidad(), 0);
    EXPECT_EQ(medias(), antes);
    EXPECT_EQ(listadas_, std::vector<int32_t>{});
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// The rows of the message that names the lessons a correction made break a
// condition (UTF-8, as the ui receives it); none when it was not shown.
std::vector<std::string> FilasCondiciones(const std::vector<plat::UiSinPantalla::MensajeMostrado>& mensajes) {
  std::vector<std::string> filas;
  for (const auto& m : mensajes) {
    if (m.texto.find("estas sesiones no cumplen alguna condición") == std::string::npos) continue;
    // The heading's line, then a row per lesson (the heading's breaks are
    // a blank and a line feed each).
    std::size_t i = m.texto.find('\n');
    while (i != std::string::npos) {
      const std::size_t j = m.texto.find('\n', i + 1);
      const std::string fila = m.texto.substr(i + 1, j == std::string::npos ? std::string::npos : j - i - 1);
      if (fila.find_first_not_of(' ') != std::string::npos) filas.push_back(fila);
      i = j;
    }
  }
  return filas;
}

void RegeneracionTrasEditar::RegenerarYNombrar(const std::vector<std::string>& esperadas) {
  const PorLinea antes = PorLinea::Tomar();
  ui_.mensajes.clear();
  SesionesAlDia = 0;
  ASSERT_EQ(Regenerar(), 1);
  const std::vector<std::string> filas = FilasCondiciones(ui_.mensajes);
  std::string dichos;
  for (const auto& m : ui_.mensajes) dichos += m.texto + "|";
  EXPECT_EQ(filas.size(), esperadas.size() / 2) << dichos;
  for (std::size_t k = 0; k < filas.size() && 2 * k < esperadas.size(); ++k) {
    EXPECT_EQ(filas[k].rfind(esperadas[2 * k], 0), 0u) << filas[k];
    EXPECT_NE(filas[k].find(esperadas[2 * k + 1]), std::string::npos) << filas[k];
  }
  // The lessons stay: every start as before, no list.
  EXPECT_EQ(PorLinea::Tomar().inicios, antes.inicios);
  EXPECT_EQ(listadas_, std::vector<int32_t>{});
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// A correction that leaves lessons placed but makes them break a condition:
// a teacher given a lesson past his daily maximum, a lesson given a teacher
// who does not want that hour. Each such lesson is named, one row with its
// day and hour and what it breaks, and stays where it is; nothing else is
// said, and data that break nothing new say nothing.
TEST_F(RegeneracionTrasEditar, ACorrectionThatBreaksAConditionNamesEachLesson) {
  struct Caso {
    const char* nombre;
    void (*preparar)();
    std::vector<std::string> filas;  // what each row holds, in order
  };
  const Caso casos[] = {
      {"LEN G1 given P1, whose maximum is one hour a day and who teaches MAT G1 that Monday",
       [] {
         Profes[0].MaxHDia = 1;
         plat::CopiarCampo(LineasAsig[3].Prof, "P1");
       },
       {"LEN        G1         P1         A2", "Lunes 2: el profesor pasa de su máximo de horas diarias"}},
      // A teacher over his maximum before the change is not told again.
      {"P1 over a maximum of one hour with MAT G1 and LEN G1 that Monday, then HIS G2 given P3",
       [] {
         plat::CopiarCampo(LineasAsig[3].Prof, "P1");
         ASSERT_EQ(Regenerar(), 1);
         Profes[0].MaxHDia = 1;
         plat::CopiarCampo(LineasAsig[2].Prof, "P3");
       },
       {}},
      {"LEN G1 given P3, who does not want Monday's second hour",
       [] {
         Profes[2].Marcas[Hora(0, 1)] = Profes[2].Marcas[Hora(0, 1) + 1] = 'p';
         plat::CopiarCampo(LineasAsig[3].Prof, "P3");
       },
       {"LEN        G1         P3         A2", "Lunes 2: hora no deseada"}},
      {"LEN G1 given P3, who does not want the hour, and P3's maximum one hour with MAT G2 that "
       "Monday too: one row",
       [] {
         Profes[2].Marcas[Hora(0, 1)] = Profes[2].Marcas[Hora(0, 1) + 1] = 'p';
         Profes[2].MaxHDia = 1;
         ASSERT_EQ(PonerSesion(SesionDe(0), Hora(0, 2)), 1);
         plat::CopiarCampo(LineasAsig[3].Prof, "P3");
       },
       {"LEN        G1         P3         A2", "Lunes 2: el profesor pasa de su máximo"}},
      {"a teacher replaced where nothing breaks", [] { plat::CopiarCampo(LineasAsig[3].Prof, "P3"); },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Pequena();
    if (HasFatalFailure()) return;
    // LEN G1 on Monday's second hour, beside MAT G1 on the first.
    const int32_t len = SesionDe(3);
    QuitarSesion(len);
    ASSERT_EQ(PonerSesion(len, Hora(0, 1)), 1);
    for (int32_t p = 0; p < 3; ++p) Profes[p].MaxHDia = 5;
    c.preparar();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(RegenerarYNombrar(c.filas));
  }
}

// A connection lets its lines share a teacher, a group or a classroom at
// one hour. A correction that makes a teacher be in two classrooms at once,
// or puts in a classroom more classes than it holds, keeps the lessons
// where they are and names each changed lesson, one row with its day and
// hour and where else the teacher is, or how many classes the room holds.
// A teacher who takes two lines of the block in one classroom teaches them
// together, and a group split between two subjects in two rooms is what an
// option block is: nothing is said of them, nor of what was so before the
// change. A teacher's lessons taught together count once towards his daily
// maximum.
TEST_F(RegeneracionTrasEditar, ACorrectionThatPutsSomeoneInTwoPlacesAtOnceNamesEachLesson) {
  struct Caso {
    const char* nombre;
    void (*preparar)();
    std::vector<std::string> filas;  // what each row holds, in order
  };
  const Caso casos[] = {
      {"DIB G2 given P1, who teaches MAT G1 in A1 in the same block",
       [] { plat::CopiarCampo(LineasAsig[1].Prof, "P1"); },
       {"DIB        G2         P1         A2", "Lunes 1: el profesor está a la vez en el aula A1"}},
      {"DIB G2 given P1 and A1: both lines taught together",
       [] {
         plat::CopiarCampo(LineasAsig[1].Prof, "P1");
         plat::CopiarCampo(LineasAsig[1].Aula[0], "A1");
       },
       {}},
      {"DIB given to G1: the group split between two subjects in two rooms",
       [] { plat::CopiarCampo(LineasAsig[1].Grup, "G1"); }, {}},
      {"DIB G2's room typed A1: two classes in a room for one",
       [] { plat::CopiarCampo(LineasAsig[1].Aula[0], "A1"); },
       {"DIB        G2         P2         A1", "Lunes 1: el aula tiene a la vez 2 clases y le caben 1"}},
      {"the same in a room for two",
       [] {
         std::memset(Aulas[0].Marcas, '2', PosicionesSemana);
         plat::CopiarCampo(LineasAsig[1].Aula[0], "A1");
       },
       {}},
      {"DIB G2 given P1 in A1 while P1's maximum is one hour: taught together, one hour",
       [] {
         Profes[0].MaxHDia = 1;
         plat::CopiarCampo(LineasAsig[1].Prof, "P1");
         plat::CopiarCampo(LineasAsig[1].Aula[0], "A1");
       },
       {}},
      {"P1 in two rooms since an earlier correction, then HIS G2 given P2",
       [] {
         plat::CopiarCampo(LineasAsig[1].Prof, "P1");
         ASSERT_EQ(Regenerar(), 1);
         plat::CopiarCampo(LineasAsig[2].Prof, "P2");
       },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    // MAT G1 P1 A1 and DIB G2 P2 A2 in connection 3, on Monday's first
    // hour; HIS G2 P3 A3 on Tuesday.
    for (const char* a : {"MAT", "DIB", "HIS"}) Asig(a);
    for (const char* g : {"G1", "G2"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3"}) Prof(p);
    for (const char* a : {"A1", "A2", "A3"}) Aula(a);
    Linea("MAT", "G1", "P1", {"A1"}, "1", "1", 3, "1");
    Linea("DIB", "G2", "P2", {"A2"}, "1", "1", 3, "1");
    Linea("HIS", "G2", "P3", {"A3"}, "1", "1");
    Organizar();
    if (HasFatalFailure()) return;
    SolucionCargada = 1;
    for (int32_t p = 0; p < 3; ++p) Profes[p].MaxHDia = 5;
    ASSERT_EQ(PonerSesion(SesionDe(0), Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(2), Hora(1, 0)), 1);
    ASSERT_GE(Sesiones[SesionDe(1)].Posicion, 0);
    c.preparar();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(RegenerarYNombrar(c.filas));
  }
}

// Two lessons of one line under "x" marks set since, in advanced generation
// (the "x" only weighed): both stay, and the message names both, one row
// each with its day and hour.
TEST_F(RegeneracionTrasEditar, TwoWeighedMarksUnderTwoLessonsOfOneLineGiveTwoRows) {
  Pequena();
  ConfGenerar.Prohibiciones = 1;
  ConfGenerar.GeneracionAvanzada = 1;
  AnotarMarcas();
  for (int d : {0, 1}) Profes[0].Marcas[Hora(d, 0)] = Profes[0].Marcas[Hora(d, 0) + 1] = 'x';
  ui_.mensajes.clear();
  EXPECT_TRUE(MarcasAlHorario());
  std::string texto;
  for (const auto& m : ui_.mensajes)
    if (m.texto.find("Hay sesiones colocadas en horas que una marca") != std::string::npos) texto = m.texto;
  ASSERT_FALSE(texto.empty());
  EXPECT_NE(texto.find("MAT        G1         P1         A1"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Lunes 1\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Martes 1\n"), std::string::npos) << texto;
  EXPECT_EQ(Sesiones[SesionDe(1, 0)].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[SesionDe(1, 1)].Posicion, Hora(1, 0));
}

}  // namespace
}  // namespace gentest::prueba_regenerar_lineas
