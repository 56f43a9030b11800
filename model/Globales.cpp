/*
 * Holds the storage behind the model's global arrays, counts and options, with the values they
 * have before anything is loaded. The member list and matrix of a connection are not in its
 * record: their pointers sit in side tables, found from the record's address. MiembrosDe and
 * MatrizDe hand out those slots by reference, and LiberarConexion empties them through the same
 * lookup.
 */
#include "model/Globales.h"

#include <cstdlib>

TNomAsig* NomAsig = nullptr;
TEntidad* Grupos = nullptr;
TEntidad* Profes = nullptr;
TEntidad* Aulas = nullptr;
TLineaAsig* LineasAsig = nullptr;
TDatosLinea* DatosLineas = nullptr;
TSesion* Sesiones = nullptr;
TAsigProf* FilasAsigProf = nullptr;
TLineaDepart* LineasDepart = nullptr;
TConcierto* Conciertos = nullptr;
TConexion* Conexiones = nullptr;
TConexion* ConexionesPrevias = nullptr;
TTextoLibre* TextosLibres = nullptr;
TComentario* Comentarios = nullptr;
TEntidad* EntidadAuxiliar = nullptr;
char* NotasDatos = nullptr;
char* NotasSolucion = nullptr;
char* BufferComentario = nullptr;
TDatosCorreo* DatosCorreo = nullptr;
TCombinacion* Combinaciones = nullptr;
THistoriaDeshacer* HistoriaDeshacer = nullptr;
TFranjaMarco FranjasMarco[NumMarcos][PosicionesDia] = {};
int8_t MiembrosConexion[MaxConexiones] = {};
int32_t MarcoHorarioEnUso[NumMarcos] = {};
TIntervalosDia IntervalosDia = {};
uint8_t SolapeMarcos[NumMarcos][NumMarcos][PosicionesDia][PosicionesDia] = {};

int32_t* OcupacionProfes = nullptr;
int32_t* OcupacionGrupos = nullptr;
int32_t* OcupacionAulas = nullptr;

int32_t NumNomAsig = 0, NumGrupos = 0, NumProfes = 0, NumAulas = 0, NumLineas = 0,
        NumAsigProf = 0, NumLineasDepart = 0, NumConciertos = 0, NumTextosLibres = 0,
        UltimaSesion = 0, NumCombinaciones = 0;

char VersionArchivo = VersionArchivoActual;
// Five days of six hours, which makes 12 positions a day and 60 in the week.
int32_t NumDias = 5, NumHoras = 6, Cortes[6] = {}, MaxHorasDia = 5, MinHorasDia = 2;
int32_t MediasHoras = 0, SesionesEnMitad = 0, UsarPrGrAs = 0, UsarProfIndet = 0,
        UsarAulaIndet = 0, UsarAulasAlter = 0, UsarConexFlex = 0, UsarMacrosPref = 0,
        UsarMarcos = 0, UsarNombresAsig = 0, UsarConcierto = 0, NoNuevosNombres = 0;

int32_t DatosCargados = 0, SolucionCargada = 0, DatosModificados = 0, SolucionModificada = 0,
        HayErrores = 0;
int32_t ClavesPendientes = 0, SesionesAlDia = 0, MarcoDatosListo = 0,
        PreguntarComprobaciones = 0, ErroresAsig = 0, ReorganizacionAutomatica = 0,
        ConexionARehacer = NINGUNO;
int32_t SesionActual = -1, TextoActual = -1, SesionEditada = -1, TextoEditado = -1,
        SesionAColocar = -1;
TTextoLibre TextoLibreEditado = {-1, {0, 0}, NINGUNO, NINGUNO, NINGUNO, {}, {0, 0}};

namespace {
// The pointer slots of the connection records, beside their arrays.
int32_t* g_miembros[2][MaxConexiones + 2] = {};
// First index 0 serves Conexiones and 1 ConexionesPrevias; the second is the record's index, with
// the same two extra entries that ArrayConexion accepts.
TCeldaConexion* g_matrices[2][MaxConexiones + 2] = {};
int32_t* g_miembroNulo = nullptr;
TCeldaConexion* g_matrizNula = nullptr;

// Which array a connection record belongs to, and its index; -1 when none.
int ArrayConexion(const TConexion& c, int& i) {
  // The address alone decides, so copying a record to another place does not take its list or
  // matrix along.
  const TConexion* p = &c;
  for (int k = 0; k < 2; ++k) {
    const TConexion* base = k == 0 ? Conexiones : ConexionesPrevias;
    if (base && p >= base && p < base + MaxConexiones + 2) {
      i = static_cast<int>(p - base);
      return k;
    }
  }
  return -1;
}
}  // namespace

// Without a grid the answer is 0, so the range test below only has to tell classrooms from groups
// and teachers.
int CapasOcupacion(const TEntidad* e) {
  if (!Ocupacion(e)) return 0;
  return (Aulas && e >= Aulas && e < Aulas + MaxAulas) ? CapasAula : NumMarcos;
}

// The reference lets callers replace the pointer itself. A record outside both arrays gets a
// shared slot that is set to null on each call, so nothing stored there lasts.
int32_t*& MiembrosDe(TConexion& c) {
  int i = 0;
  const int k = ArrayConexion(c, i);
  if (k < 0) {
    g_miembroNulo = nullptr;
    return g_miembroNulo;
  }
  return g_miembros[k][i];
}

TCeldaConexion*& MatrizDe(TConexion& c) {
  int i = 0;
  const int k = ArrayConexion(c, i);
  if (k < 0) {
    g_matrizNula = nullptr;
    return g_matrizNula;
  }
  return g_matrices[k][i];
}

void LiberarConexion(TConexion& c) {
  int32_t*& m = MiembrosDe(c);
  std::free(m);
  // Clearing the slot makes a second call harmless, since free accepts null.
  m = nullptr;
  TCeldaConexion*& x = MatrizDe(c);
  std::free(x);
  x = nullptr;
}

void CalcularIntervalosDia() {
  for (int32_t& l : IntervalosDia.Limite) l = -1;
  IntervalosDia.Num = 1;
  IntervalosDia.Limite[0] = 0;
  for (int k = 1; k <= 6; ++k) {
    if (Cortes[k - 1] > 0) {
      ++IntervalosDia.Num;
      IntervalosDia.Limite[k] = Cortes[k - 1] * 2;
      // The day's end is written behind each cut and the next cut overwrites it. Cuts 2 and 4 in a
      // six-hour day give limits 0, 4, 8, 12 and Num = 3. A sixth cut writes Limite[7].
      IntervalosDia.Limite[k + 1] = NumHoras * 2;
    }
  }
}
