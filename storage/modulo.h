#pragma once
// The data module: the three databases, every working-table object of the
// program with its index, titles and masks, the state fields that keep the
// table events and the frames in step, and the record events themselves.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbase/Dbase.h"
#include "storage/EnlaceMarcoDatos.h"
#include "storage/Tablas.h"

using plat::dbase::TDatabase;
using plat::dbase::TTable;

class TDataMod {
 public:
  // Sets up the databases on the program folder (DataModCreate); no table is
  // opened. Sets the global DataMod to this module.
  explicit TDataMod(const fs::path& dirPrograma);
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  void DataModCreate();
  void DataModDestroy();

  // Removes every record of the table's file, keeping its structure.
  // Engine errors (missing file) reach the caller.
  void VaciarTabla(TTable& tabla);

  // Every one of the 42 table objects, and closing them all. A table whose
  // save fails is closed all the same; false with the first error then.
  std::vector<TTable*> Tablas();
  bool CerrarTablas(std::string* error = nullptr);

  // NOMBRE of the template subject of the current row of TablaAsigCurPl,
  // looked up by ABREV in TablaNomAsgPlList ("" when none).
  std::string NombreAsigCurPl();
  // Restricts TablaAsigCurPl to the level and course of the current row of
  // TablaNivCurPl (its master); bound to that table's scrolling.
  void EnlazarAsigCurPl();

  const fs::path& DirPrograma() const { return dirPrograma_; }

  // Databases.
  TDatabase Database;        // Talvex: the program folder
  TDatabase DatabasePlanti;  // TalvexPl: the chosen template folder
  TDatabase DatabaseDepart;  // TalvexDepart: the department exchange folder

  // Tables.
  TTable TablaNomAsg, TablaNomAsgList, TablaProf, TablaProfList, TablaGrup, TablaGrupList,
      TablaAula, TablaAulaList, TablaAsig, TablaAsigEstruct, TablaAsigEditSes, TablaAsigProf,
      TablaConex, TablaDepart, TablaAsigDepart, TablaConcierto, TablaNivCur, TablaErrores,
      TablaTextosCelda, TablaSoluc, TablaSinColocar, TablaColocadas, TablaFijas, TablaMarcadas,
      TablaReasig, TablaNoPref, TablaNoProhib, TablaNoAlter, TablaInfoProf, TablaProfDisp,
      TablaAulasDisp, TablaSTOcup, TablaConfGen, TablaProfTemp, TablaGrupTemp, TablaAulaTemp,
      TablaAsigTemp, TablaNomAsgPl, TablaNomAsgPlList, TablaNivCurPl, TablaNivCurPlList,
      TablaAsigCurPl;

  // State shared with the frames.
  int32_t RellenandoTablas = 0;  // code refills a table: new-record events do nothing
  int32_t AltaEnCurso = -1;      // slot reserved by the running new-record event
  int32_t Comprobando = 0;       // the checks walk the tables
  int32_t Sincronizando = 0;     // a row change is mirrored to a solution frame
  int32_t NuevoN = 0;            // N of the next new row
  int32_t CargandoDepart = 0;    // the department tab is loading or making lines
  // The working tables hold the open timetable's data; cleared when the data
  // frame could not fill them from the model (they hold part of it, or none),
  // set again by the next fill. While clear nothing reads a whole table into
  // the model, which would take their emptiness for the user's data.
  bool TablasConHorario = true;

  // Record events of the working tables.
  void TablaNomAsgNewRecord(TTable& t);
  void TablaNomAsgBeforeDelete(TTable& t);
  void TablaProfNewRecord(TTable& t);
  void TablaProfBeforeDelete(TTable& t);
  void TablaGrupNewRecord(TTable& t);
  void TablaGrupBeforeDelete(TTable& t);
  void TablaAulaNewRecord(TTable& t);
  void TablaAulaBeforeDelete(TTable& t);
  void TablaAsigNewRecord(TTable& t);
  void TablaAsigBeforeDelete(TTable& t);
  void TablaAsigEstructNewRecord(TTable& t);
  void TablaAsigEstructBeforeDelete(TTable& t);
  void TablaAsigProfNewRecord(TTable& t);
  void TablaAsigProfBeforeDelete(TTable& t);
  void TablaAsigDepartBeforeInsert(TTable& t);
  void TablaAsigDepartNewRecord(TTable& t);
  void TablaAsigDepartBeforeDelete(TTable& t);
  void TablaAsigDepartAfterDelete(TTable& t);
  void TablaConciertoNewRecord(TTable& t);
  void TablaNomAsgPlNewRecord(TTable& t);
  void TablaNomAsgPlBeforePost(TTable& t);
  void TablaNivCurPlBeforePost(TTable& t);
  void TablaNivCurPlBeforeDelete(TTable& t);
  void TablaAsigCurPlNewRecord(TTable& t);
  void TablaAsigCurPlBeforePost(TTable& t);
  void TablaGrupListBeforeDelete(TTable& t);

 private:
  void Definir(TTable& t, const char* archivo, const char* baseDatos, const char* indice);
  void Presentar();
  void EnlazarEventos();
  // The shared body of the teacher, group and classroom events.
  enum class TipoEntidad { Prof, Grup, Aula };
  void NuevaEntidad(TTable& t, TipoEntidad tipo);
  void BorrarEntidad(TTable& t, TipoEntidad tipo);
  void NuevaLinea(TTable& t, bool vista);
  void BorrarLinea(TTable& t);

  fs::path dirPrograma_;
};

// The one data module; null while none exists.
extern TDataMod* DataMod;

// DataMod->RellenandoTablas held at 1 for a scope and given back as the
// caller had it, so that a writer called by another writer never clears the
// guard its caller still relies on.
class TEscribiendoTablas {
 public:
  TEscribiendoTablas();
  ~TEscribiendoTablas();
  TEscribiendoTablas(const TEscribiendoTablas&) = delete;
  TEscribiendoTablas& operator=(const TEscribiendoTablas&) = delete;

 private:
  int32_t previo_ = 0;
};
// The guard is held (a table is being rewritten from the model).
bool EscribiendoTablas();
