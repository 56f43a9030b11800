#pragma once
// The records of the timetable model. Their byte layout is the layout of the
// timetable file, so every size and offset is pinned below. Texts are
// zero-terminated Windows-1252 bytes in fixed-width fields. A pointer slot
// of a stored record is a 32-bit word that means nothing on disk; what it
// pointed to lives beside the array (see Globales.h).

#include <cstddef>
#include <cstdint>

// Sentinels.
constexpr int32_t NINGUNO = 29999;       // none, free, deleted
constexpr int32_t INDETERMINADO = 29998; // undetermined teacher, alternatives, wildcard
constexpr int32_t VACIO = -1;            // empty cell, unplaced, free record
constexpr uint8_t SIN_FILA = 255;        // no connection-matrix row or column

// Capacities.
constexpr int MaxNomAsig = 4000;
constexpr int MaxGrupos = 1000;
constexpr int MaxProfes = 1000;
constexpr int MaxAulas = 1000;
constexpr int MaxLineas = 10000;
constexpr int MaxSesiones = 20000;
constexpr int MaxAsigProf = 1000;
constexpr int MaxLineasDepart = 1000;
constexpr int MaxConciertos = 100;
constexpr int MaxTextosLibres = 3000;
constexpr int MaxConexiones = 1000;
constexpr int MaxComentarios = MaxProfes + MaxGrupos + MaxAulas + 2;
constexpr int ReservaExtra = 5;           // spare records of the "+5" arrays
constexpr int PosicionesSemana = 280;     // 7 days x 20 hours x 2 halves
constexpr int PosicionesDia = 40;         // 20 hours x 2 halves
constexpr int NumMarcos = 2;              // occupancy layers of a group or teacher
constexpr int CapasAula = 10;             // occupancy layers of a classroom
constexpr int MaxDias = 7;
constexpr int MaxHoras = 20;
constexpr int NumCombinacionesStore = 205;
constexpr int MaxMovimientos = 200;
constexpr int MaxPasosDeshacer = 1000;
constexpr int MaxEleccionesDeshacer = 8000;

constexpr unsigned char MEDIA_HORA = 0xBD;  // the half sign in Windows-1252

#pragma pack(push, 4)

struct TNomAsig {
  int32_t Id;
  char Nombre[81];
  char Abrev[11];
  char Abrev8[11];
  uint8_t Pond;
  char DeNivel[6];
  char DeCurso[4];
  uint8_t Pad118[2];
  int32_t ColorFondo;
  int32_t EstiloFondo;
  int32_t ColorFuente;
  int32_t Activ;
};

// A group's name field is split into its parts.
struct TNombreGrupo {
  char Turno[2];
  char Nivel[6];
  char Curso[4];
  char Grupo[2];
  char Tutor[11];
  char NoUsado[56];
};

struct TEntidad {
  int32_t Id;
  int32_t N;
  union {
    char Nombre[81];
    TNombreGrupo G;
  };
  char Abrev[11];
  union {
    int32_t MaxHDia;  // teachers
    int32_t MaxAlum;  // groups and classrooms
  };
  int32_t MinHDia;
  union {
    char Depart[81];    // teachers
    char Descrip[81];   // groups
    char Edificio[81];  // classrooms: the first character is the building code
  };
  char CodPref[41];
  char Marcas[PosicionesSemana];
  uint8_t Pad510[2];
  uint32_t PtrOcupacion;  // meaningless; see Ocupacion()
  int32_t BandaH;         // groups: time framework 0 or 1
  int32_t Reservado;
  char Email[104];
};

struct TLineaAsig {
  int32_t Id;
  char Asig[11];
  char Grup[11];
  char Prof[11];
  char Aula[5][11];
  char Activ[11];
  uint8_t Pad103;
  int32_t IdAsig;
  int32_t IdGrupo;
  int32_t IdProf;
  int32_t IdAula;
  int32_t IdActiv;
  char Edificio;
  char NHoras[4];
  char Sesi[29];
  int16_t NAlum;
  char Tipo;
  uint8_t Pad161;
  int16_t NCon;
  int16_t NConFlex;
  uint8_t Pad166[2];
  int16_t NivelCon;
  char SesiCon[29];
  char CodPref[41];
  char Marcas[PosicionesSemana];
  uint8_t Marca;
  char CConcierto[11];
};

struct TDatosLinea {
  int32_t N;
  int32_t FilaAsigProf;
  int32_t NumSesiones;
  int32_t NumSesionesCon;
  int32_t SesionesAsigGrupo;
  int32_t NumBloquesCon;
  uint8_t Longitudes[15];
  uint8_t EntradasCon[15];
  uint8_t MarcaFlex;
  uint8_t Marco;
};

// Session flags.
constexpr uint8_t SES_FIJA = 0x01;
constexpr uint8_t SES_MARCADA = 0x02;
constexpr uint8_t SES_EN_BUSQUEDA = 0x04;
constexpr uint8_t SES_FLAGS_GUARDADOS = 0x03;

struct TSesion {
  int32_t Linea;
  int32_t Asig;
  int32_t Grupo;
  int32_t Prof;
  int32_t ProfElegido;
  int32_t ProfElegidoPrevio;
  int32_t Aula;
  int32_t AulaElegida;
  int32_t AulaElegidaPrevia;
  int32_t GrupoAsignado;
  int32_t ProfAsignado;
  int32_t AulaAsignada;
  int32_t FilaAsigProf;
  int32_t Siguiente;
  uint8_t Flags;
  uint8_t Pad57[3];
  int32_t Posicion;  // start slot, -1 unplaced
  uint8_t Duracion;  // half hours of the unit
  uint8_t Pad65[3];
  int32_t Alumnos;
  char Tipo;
  uint8_t Pad73;
  int16_t ColumnaBloque;
  int16_t PosicionLeccion;
  int16_t AnchoLeccion;
  int16_t IdBloque;
  char Edificio;
  uint8_t Pad83;
  int16_t NCon;
  int16_t NConFlex;
  int16_t NivelCon;
  uint8_t PuestaAMano;
  uint8_t FilaMatriz;
  uint8_t ColumnaMatriz;
  uint8_t Pad93[3];
  int32_t MarcaRegenera;
  uint8_t Marco;
  uint8_t Pad101[3];
};

struct TAsigProf {
  int32_t Id;
  int32_t IdAsig;
  char Asig[11];
  char Nivel[6];
  char Curso[4];
  uint8_t Pad29[3];
  int32_t IdProf[10];
  char Prof[10][11];
  uint8_t NGr[10];
  uint8_t GruposTomados[10];
  uint8_t Pad202[2];
};

struct TLineaDepart {
  int32_t Id;
  uint8_t Marca;
  char Depart[41];
  uint8_t Pad46[2];
  int32_t IdAsig;
  char Asig[11];
  char Nivel[6];
  char Curso[4];
  char NHoras[4];
  char Sesi[29];
  char Tipo;
  uint8_t Pad107;
  int32_t NGrupos;
  int32_t THoras;
  char Grupos[41];
  uint8_t ProfIndet;
  uint8_t Pad158[2];
  int32_t IdProf[10];
  char Prof[10][11];
  uint8_t Pad310[2];
  int32_t NGr[10];
  char Gr[10][21];
  uint8_t Pad562[2];
};

struct TConcierto {
  int32_t Id;
  char CodConc[11];
  char DescConc[53];
};

// Connection kinds.
constexpr int32_t CONEX_ORDINARIA = 0;
constexpr int32_t CONEX_FLEXIBLE = 1;
constexpr int32_t CONEX_FLEXIBLE_FIJA = 2;

struct TConexion {
  uint32_t PtrMiembros;  // meaningless; see MiembrosDe()
  int32_t ColorFondo;
  int32_t EstiloFondo;
  int32_t ColorFuente;
  int32_t Tipo;
  uint32_t PtrMatriz;  // meaningless; see MatrizDe()
  int32_t Filas;
  int32_t Columnas;
};

struct TCeldaConexion {
  int32_t Linea;
  uint8_t Duracion;  // summary row: block number, 255 none
  uint8_t Pad5;
  int16_t PosLeccion;
  int16_t AnchoLeccion;
  int16_t ColumnaBloque;
  int16_t NCon;
  int16_t IdBloque;
  int32_t Fijada;
  int32_t Reservado;
};

struct TTextoLibre {
  int16_t Posicion;  // -1: record free
  uint8_t Pad2[2];
  int32_t Prof;
  int32_t Grupo;
  int32_t Aula;
  char Lineas[5][26];
  uint8_t Pad146[2];
};

struct TComentario {
  char Tipo;  // 'P' teacher, 'G' group, 'A' classroom
  uint8_t Pad1[3];
  int32_t IdEntidad;
  char Texto[300];
};

struct TFranjaMarco {
  char Etiqueta[4];
  char Texto[21];
  uint8_t LongInicio;
  char Inicio[10];
  uint8_t LongDuracion;
  char Duracion[11];
  int32_t InicioMin;
  int32_t DuracionMin;
};

// Indices of the cost words of a combination.
enum : int {
  COSTE_HUECOS = 0,
  COSTE_NO_PREFERIDAS,
  COSTE_PROHIBIDAS,
  COSTE_DEFICIT_PREF,
  COSTE_MINIMO_SESIONES,
  COSTE_PONDERACION,
  COSTE_ALTERNANCIA,
  NUM_COSTES
};

struct TMovimiento {
  int32_t Sesion;
  int32_t PosNueva;
  int32_t PosAnterior;
};

struct TCombinacion {
  TMovimiento Movimientos[MaxMovimientos];
  int32_t NumMovimientos;
  float Coste[NUM_COSTES];
  float Total;
  int32_t Extra;
};

struct TPasoDeshacer {
  int32_t Paso;
  int32_t TipoHorario;
  int32_t Sesion;
  int32_t TextoLibre;
  int32_t PosNueva;
  int32_t PosAnterior;
};

// The classroom and the teacher chosen for a lesson of several classrooms
// or of an undetermined teacher, and its fixed and marked flags, before and
// after a recorded change that moved it: undo and redo give them back with
// the lesson, whose old cells may hold the new choice's classroom, and
// whose record may have been rebuilt since with no choice.
struct TEleccionDeshacer {
  int32_t Paso;  // -1 free
  int32_t Sesion;
  int32_t AulaAntes, ProfAntes, AulaDespues, ProfDespues;
  int32_t FlagsAntes, FlagsDespues;  // SES_FLAGS_GUARDADOS bits
};

// Changes are numbered from 1; the ones up to Posicion are in force, those
// after it up to SiguientePaso - 1 undone. Entries in use come first.
struct THistoriaDeshacer {
  TPasoDeshacer Pasos[MaxPasosDeshacer + 2];
  int32_t SiguientePaso;  // the number the next change gets
  int32_t Posicion;       // the last change in force, 0 none
  TEleccionDeshacer Elecciones[MaxEleccionesDeshacer];  // in use first
};

struct TIntervalosDia {
  int32_t Num;
  int32_t Limite[10];
};

struct TDatosCorreo {
  char Textos[2][1600];
  char Datos[7][100];
};

#pragma pack(pop)

// Layouts are the stored layouts.
#define MORBELAN_OFFSET(T, f, o) static_assert(offsetof(T, f) == (o), #T "." #f)
static_assert(sizeof(TNomAsig) == 136);
MORBELAN_OFFSET(TNomAsig, Nombre, 4);
MORBELAN_OFFSET(TNomAsig, Abrev, 85);
MORBELAN_OFFSET(TNomAsig, Abrev8, 96);
MORBELAN_OFFSET(TNomAsig, Pond, 107);
MORBELAN_OFFSET(TNomAsig, DeNivel, 108);
MORBELAN_OFFSET(TNomAsig, DeCurso, 114);
MORBELAN_OFFSET(TNomAsig, ColorFondo, 120);
MORBELAN_OFFSET(TNomAsig, EstiloFondo, 124);
MORBELAN_OFFSET(TNomAsig, ColorFuente, 128);
MORBELAN_OFFSET(TNomAsig, Activ, 132);

static_assert(sizeof(TEntidad) == 628);
MORBELAN_OFFSET(TEntidad, N, 4);
MORBELAN_OFFSET(TEntidad, Nombre, 8);
MORBELAN_OFFSET(TEntidad, G, 8);
static_assert(offsetof(TNombreGrupo, Nivel) == 2 && offsetof(TNombreGrupo, Curso) == 8 &&
              offsetof(TNombreGrupo, Grupo) == 12 && offsetof(TNombreGrupo, Tutor) == 14 &&
              sizeof(TNombreGrupo) == 81);
MORBELAN_OFFSET(TEntidad, Abrev, 89);
MORBELAN_OFFSET(TEntidad, MaxHDia, 100);
MORBELAN_OFFSET(TEntidad, MinHDia, 104);
MORBELAN_OFFSET(TEntidad, Depart, 108);
MORBELAN_OFFSET(TEntidad, CodPref, 189);
MORBELAN_OFFSET(TEntidad, Marcas, 230);
MORBELAN_OFFSET(TEntidad, PtrOcupacion, 512);
MORBELAN_OFFSET(TEntidad, BandaH, 516);
MORBELAN_OFFSET(TEntidad, Reservado, 520);
MORBELAN_OFFSET(TEntidad, Email, 524);

static_assert(sizeof(TLineaAsig) == 532);
MORBELAN_OFFSET(TLineaAsig, Asig, 4);
MORBELAN_OFFSET(TLineaAsig, Grup, 15);
MORBELAN_OFFSET(TLineaAsig, Prof, 26);
MORBELAN_OFFSET(TLineaAsig, Aula, 37);
MORBELAN_OFFSET(TLineaAsig, Activ, 92);
MORBELAN_OFFSET(TLineaAsig, IdAsig, 104);
MORBELAN_OFFSET(TLineaAsig, IdGrupo, 108);
MORBELAN_OFFSET(TLineaAsig, IdProf, 112);
MORBELAN_OFFSET(TLineaAsig, IdAula, 116);
MORBELAN_OFFSET(TLineaAsig, IdActiv, 120);
MORBELAN_OFFSET(TLineaAsig, Edificio, 124);
MORBELAN_OFFSET(TLineaAsig, NHoras, 125);
MORBELAN_OFFSET(TLineaAsig, Sesi, 129);
MORBELAN_OFFSET(TLineaAsig, NAlum, 158);
MORBELAN_OFFSET(TLineaAsig, Tipo, 160);
MORBELAN_OFFSET(TLineaAsig, NCon, 162);
MORBELAN_OFFSET(TLineaAsig, NConFlex, 164);
MORBELAN_OFFSET(TLineaAsig, NivelCon, 168);
MORBELAN_OFFSET(TLineaAsig, SesiCon, 170);
MORBELAN_OFFSET(TLineaAsig, CodPref, 199);
MORBELAN_OFFSET(TLineaAsig, Marcas, 240);
MORBELAN_OFFSET(TLineaAsig, Marca, 520);
MORBELAN_OFFSET(TLineaAsig, CConcierto, 521);

static_assert(sizeof(TDatosLinea) == 56);
MORBELAN_OFFSET(TDatosLinea, FilaAsigProf, 4);
MORBELAN_OFFSET(TDatosLinea, NumSesiones, 8);
MORBELAN_OFFSET(TDatosLinea, NumSesionesCon, 12);
MORBELAN_OFFSET(TDatosLinea, SesionesAsigGrupo, 16);
MORBELAN_OFFSET(TDatosLinea, NumBloquesCon, 20);
MORBELAN_OFFSET(TDatosLinea, Longitudes, 24);
MORBELAN_OFFSET(TDatosLinea, EntradasCon, 39);
MORBELAN_OFFSET(TDatosLinea, MarcaFlex, 54);
MORBELAN_OFFSET(TDatosLinea, Marco, 55);

static_assert(sizeof(TSesion) == 104);
MORBELAN_OFFSET(TSesion, Asig, 4);
MORBELAN_OFFSET(TSesion, Grupo, 8);
MORBELAN_OFFSET(TSesion, Prof, 12);
MORBELAN_OFFSET(TSesion, ProfElegido, 16);
MORBELAN_OFFSET(TSesion, ProfElegidoPrevio, 20);
MORBELAN_OFFSET(TSesion, Aula, 24);
MORBELAN_OFFSET(TSesion, AulaElegida, 28);
MORBELAN_OFFSET(TSesion, AulaElegidaPrevia, 32);
MORBELAN_OFFSET(TSesion, GrupoAsignado, 36);
MORBELAN_OFFSET(TSesion, ProfAsignado, 40);
MORBELAN_OFFSET(TSesion, AulaAsignada, 44);
MORBELAN_OFFSET(TSesion, FilaAsigProf, 48);
MORBELAN_OFFSET(TSesion, Siguiente, 52);
MORBELAN_OFFSET(TSesion, Flags, 56);
MORBELAN_OFFSET(TSesion, Posicion, 60);
MORBELAN_OFFSET(TSesion, Duracion, 64);
MORBELAN_OFFSET(TSesion, Alumnos, 68);
MORBELAN_OFFSET(TSesion, Tipo, 72);
MORBELAN_OFFSET(TSesion, ColumnaBloque, 74);
MORBELAN_OFFSET(TSesion, PosicionLeccion, 76);
MORBELAN_OFFSET(TSesion, AnchoLeccion, 78);
MORBELAN_OFFSET(TSesion, IdBloque, 80);
MORBELAN_OFFSET(TSesion, Edificio, 82);
MORBELAN_OFFSET(TSesion, NCon, 84);
MORBELAN_OFFSET(TSesion, NConFlex, 86);
MORBELAN_OFFSET(TSesion, NivelCon, 88);
MORBELAN_OFFSET(TSesion, PuestaAMano, 90);
MORBELAN_OFFSET(TSesion, FilaMatriz, 91);
MORBELAN_OFFSET(TSesion, ColumnaMatriz, 92);
MORBELAN_OFFSET(TSesion, MarcaRegenera, 96);
MORBELAN_OFFSET(TSesion, Marco, 100);

static_assert(sizeof(TAsigProf) == 204);
MORBELAN_OFFSET(TAsigProf, IdAsig, 4);
MORBELAN_OFFSET(TAsigProf, Asig, 8);
MORBELAN_OFFSET(TAsigProf, Nivel, 19);
MORBELAN_OFFSET(TAsigProf, Curso, 25);
MORBELAN_OFFSET(TAsigProf, IdProf, 32);
MORBELAN_OFFSET(TAsigProf, Prof, 72);
MORBELAN_OFFSET(TAsigProf, NGr, 182);
MORBELAN_OFFSET(TAsigProf, GruposTomados, 192);

static_assert(sizeof(TLineaDepart) == 564);
MORBELAN_OFFSET(TLineaDepart, Marca, 4);
MORBELAN_OFFSET(TLineaDepart, Depart, 5);
MORBELAN_OFFSET(TLineaDepart, IdAsig, 48);
MORBELAN_OFFSET(TLineaDepart, Asig, 52);
MORBELAN_OFFSET(TLineaDepart, Nivel, 63);
MORBELAN_OFFSET(TLineaDepart, Curso, 69);
MORBELAN_OFFSET(TLineaDepart, NHoras, 73);
MORBELAN_OFFSET(TLineaDepart, Sesi, 77);
MORBELAN_OFFSET(TLineaDepart, Tipo, 106);
MORBELAN_OFFSET(TLineaDepart, NGrupos, 108);
MORBELAN_OFFSET(TLineaDepart, THoras, 112);
MORBELAN_OFFSET(TLineaDepart, Grupos, 116);
MORBELAN_OFFSET(TLineaDepart, ProfIndet, 157);
MORBELAN_OFFSET(TLineaDepart, IdProf, 160);
MORBELAN_OFFSET(TLineaDepart, Prof, 200);
MORBELAN_OFFSET(TLineaDepart, NGr, 312);
MORBELAN_OFFSET(TLineaDepart, Gr, 352);

static_assert(sizeof(TConcierto) == 68);
MORBELAN_OFFSET(TConcierto, CodConc, 4);
MORBELAN_OFFSET(TConcierto, DescConc, 15);

static_assert(sizeof(TConexion) == 32);
MORBELAN_OFFSET(TConexion, ColorFondo, 4);
MORBELAN_OFFSET(TConexion, EstiloFondo, 8);
MORBELAN_OFFSET(TConexion, ColorFuente, 12);
MORBELAN_OFFSET(TConexion, Tipo, 16);
MORBELAN_OFFSET(TConexion, PtrMatriz, 20);
MORBELAN_OFFSET(TConexion, Filas, 24);
MORBELAN_OFFSET(TConexion, Columnas, 28);

static_assert(sizeof(TCeldaConexion) == 24);
MORBELAN_OFFSET(TCeldaConexion, Duracion, 4);
MORBELAN_OFFSET(TCeldaConexion, PosLeccion, 6);
MORBELAN_OFFSET(TCeldaConexion, AnchoLeccion, 8);
MORBELAN_OFFSET(TCeldaConexion, ColumnaBloque, 10);
MORBELAN_OFFSET(TCeldaConexion, NCon, 12);
MORBELAN_OFFSET(TCeldaConexion, IdBloque, 14);
MORBELAN_OFFSET(TCeldaConexion, Fijada, 16);
MORBELAN_OFFSET(TCeldaConexion, Reservado, 20);

static_assert(sizeof(TTextoLibre) == 148);
MORBELAN_OFFSET(TTextoLibre, Prof, 4);
MORBELAN_OFFSET(TTextoLibre, Grupo, 8);
MORBELAN_OFFSET(TTextoLibre, Aula, 12);
MORBELAN_OFFSET(TTextoLibre, Lineas, 16);

static_assert(sizeof(TComentario) == 308);
MORBELAN_OFFSET(TComentario, IdEntidad, 4);
MORBELAN_OFFSET(TComentario, Texto, 8);

static_assert(sizeof(TFranjaMarco) == 56);
MORBELAN_OFFSET(TFranjaMarco, Texto, 4);
MORBELAN_OFFSET(TFranjaMarco, LongInicio, 25);
MORBELAN_OFFSET(TFranjaMarco, Inicio, 26);
MORBELAN_OFFSET(TFranjaMarco, LongDuracion, 36);
MORBELAN_OFFSET(TFranjaMarco, Duracion, 37);
MORBELAN_OFFSET(TFranjaMarco, InicioMin, 48);
MORBELAN_OFFSET(TFranjaMarco, DuracionMin, 52);

static_assert(sizeof(TCombinacion) == 610 * 4);
MORBELAN_OFFSET(TCombinacion, NumMovimientos, 600 * 4);
MORBELAN_OFFSET(TCombinacion, Coste, 601 * 4);
MORBELAN_OFFSET(TCombinacion, Total, 608 * 4);
static_assert(sizeof(TPasoDeshacer) == 24);
static_assert(sizeof(TDatosCorreo) == 2 * 1600 + 7 * 100);
#undef MORBELAN_OFFSET
