#pragma once
// The table engine the data screens, reports, templates and exchanges work
// on: databases as named folders, tables with cursors, in-memory indexes,
// filters, ranges, bookmarks and the record events of the data module.
//
// Several TTable objects opened on one file share one in-memory copy of it,
// each with its own index, filter, range and cursor, and all see every change
// at once. Changes reach the disk when a table object on the file is closed
// (or destroyed), on FlushBuffers, and at once for CreateTable and
// EmptyTable; the file is rewritten whole through a temporary file, so a
// failed save leaves the previous file intact. Errors are EDatabaseError;
// the silent abort of an event is EAbort (see Dbf.h). In the one folder
// PermitirTablasEnMemoria names, a save that fails keeps the rows in
// memory instead (below).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbase/Dbf.h"
#include "platform/dbase/Filtro.h"

namespace plat::dbase {

class TTable;
struct TAlmacen;

// A named database: a folder given by the parameter "Path=". While it is
// connected, a table whose DatabaseName is this name lives in that folder.
class TDatabase {
 public:
  TDatabase() = default;
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  std::string DatabaseName;
  std::string DriverName = "STANDARD";
  std::vector<std::string> Params;  // "Path=<folder>"

  void Open();
  void Close();
  bool Connected() const { return conectada_; }
  fs::path Path() const;

 private:
  bool conectada_ = false;
  std::string registrada_;
};

// The folder a database name stands for: a connected database's path,
// else the name itself taken as a folder path.
fs::path CarpetaBaseDatos(std::string_view databaseName);
// The .dbf file of a table: the name gets ".dbf" when it has no extension
// and is matched in the folder without regard to case.
fs::path ArchivoTabla(std::string_view databaseName, std::string_view tableName);

// The folder whose tables may live in memory: the program folder's working
// tables are rebuilt from the model at every open and serve the data
// screens only, so when their files cannot be written (a full or read-only
// disk, a folder without write permission) their rows are kept in memory
// for every object that opens them and written by the next save that
// succeeds; saving, creating, emptying or copying onto such a table then
// throws nothing. Anywhere else a save that fails is an error. One folder
// at a time (empty: none); what another folder kept is forgotten.
void PermitirTablasEnMemoria(const fs::path& carpeta);
struct TTablaEnMemoria {
  fs::path archivo;
  std::string causa;  // why its file could not be written
};
// The tables kept in memory now.
std::vector<TTablaEnMemoria> TablasEnMemoria();
// Whether the table file `dbf` is kept in memory now; `causa` gets why.
bool TablaEnMemoria(const fs::path& dbf, std::string* causa = nullptr);
// Called when a table is kept in memory while none was, so the program can
// tell the user once rather than at every table.
extern std::function<void()> AlRetenerTablas;

// A value given to FindKey and SetRange: text or number.
class TValor {
 public:
  TValor(const char* s) : texto_(s), esTexto_(true) {}
  TValor(std::string s) : texto_(std::move(s)), esTexto_(true) {}
  TValor(std::string_view s) : texto_(s), esTexto_(true) {}
  TValor(int n) : numero_(n) {}
  TValor(long n) : numero_(static_cast<double>(n)) {}
  TValor(double n) : numero_(n) {}
  void Poner(const TDefCampo& c, TRegistro& r) const;

 private:
  std::string texto_;
  double numero_ = 0;
  bool esTexto_ = false;
};

// A bookmark: the identity of a record, valid while the record exists.
struct TBookmark {
  std::uint64_t id = 0;
  bool operator==(const TBookmark&) const = default;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// The two lines of a column title: "~" splits it.
std::pair<std::string, std::string> DividirTitulo(std::string_view titulo);

// A field of an open table. Reads see the row being edited in the edit and
// insert states, else the current row; writes need the edit or insert state.
class TField {
 public:
  const std::string& FieldName() const;
  TFieldType DataType() const;
  char TipoDbase() const;
  int Size() const;
  int Index() const { return indice_; }

  std::string AsString() const;
  long AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  bool IsNull() const;
  void SetAsString(std::string_view v);
  void SetAsInteger(long v);
  void SetAsFloat(double v);
  void SetAsBoolean(bool v);
  void Clear();

  // Presentation, kept by the table object across Close and Open.
  std::string DisplayLabel() const;  // the field name when no title is set
  void SetDisplayLabel(std::string_view v);
  int DisplayWidth() const;
  void SetDisplayWidth(int v);
  bool Visible() const;
  void SetVisible(bool v);
  std::string EditMask() const;
  void SetEditMask(std::string_view v);
  // Why a value typed by the user cannot be held (beyond its mask), as the
  // user is told it (UTF-8); empty when it can.
  std::string Rechazo(std::string_view valor) const;

 private:
  friend class TTable;
  TField(TTable* t, int i) : tabla_(t), indice_(i) {}
  const TDefCampo& Def() const;
  TTable* tabla_;
  int indice_;
};

// What a field shows in the grids and what its values must match.
struct TPresentacionCampo {
  std::string titulo;
  int ancho = -1;
  bool visible = true;
  std::string mascara;
  // A value the user types (Windows-1252) is refused where it is typed
  // when this names a reason (UTF-8). Rows the program writes itself are
  // not asked: what is already stored is reported by the data checks.
  std::function<std::string(std::string_view valor)> validar;
};

class TTable {
 public:
  TTable();
  ~TTable();
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  // Where the table lives; set while the table is closed.
  std::string DatabaseName;
  std::string TableName;
  // Definitions for CreateTable; IndexDefs also name the expression tags
  // that SetIndexName can choose (a field name is always a tag of its own).
  std::vector<TFieldDef> FieldDefs;
  std::vector<TIndexDef> IndexDefs;

  // Opening and closing. Open reads the file (or joins the copy already open
  // on it) and goes to the first row; Close drops a pending edit and saves.
  void Open();
  void Close();
  bool Active() const { return almacen_ != nullptr; }
  void SetActive(bool v) { v ? Open() : Close(); }
  fs::path Archivo() const;

  // Fields.
  int FieldCount() const;
  TField& Fields(int i);
  TField& FieldByName(std::string_view nombre);  // throws when absent
  TField* FindField(std::string_view nombre);
  TPresentacionCampo& Presentacion(std::string_view nombre);  // also while closed

  // Index: a tag name, a field name or "" for the physical order.
  void SetIndexName(std::string_view nombre);
  const std::string& IndexName() const { return indice_; }

  // Cursor.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int n);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return vista_.empty(); }
  int RecordCount() const { return static_cast<int>(vista_.size()); }
  // 1-based position of the current row in the current order; 0 when none.
  int RecNo() const;
  void SetRecNo(int n);
  TBookmark GetBookmark() const;
  bool BookmarkValid(const TBookmark& b) const;
  bool GotoBookmark(const TBookmark& b);  // false when the row is gone
  // The record the last Post wrote, in view or not: a row a filter or range
  // no longer passes has left the view by the time AfterPost runs.
  TBookmark UltimoPosteado() const { return {ultimoPosteado_}; }
  void Refresh();

  // Search on the current index: the values go to its fields in order (one
  // text value for an index of several text fields covers all of them).
  bool FindKey(std::initializer_list<TValor> valores);
  bool FindKey(const std::vector<TValor>& valores);
  void FindNearest(const std::vector<TValor>& valores);
  // Only the rows whose key lies between the two, both included.
  void SetRange(const std::vector<TValor>& desde, const std::vector<TValor>& hasta);
  void CancelRange();
  // Neither a range nor a filter: the view holds every row of the file.
  bool VeTodas() const { return !hayRango_ && !filtrada_; }

  // Filters: the expression and OnFilterRecord act while Filtered is on.
  void SetFilter(std::string_view texto);
  const std::string& Filter() const { return filtroTexto_; }
  void SetFiltered(bool v);
  bool Filtered() const { return filtrada_; }
  std::function<bool(TTable&)> OnFilterRecord;

  // Editing. Append and Insert raise BeforeInsert (once the pending row is
  // posted or dropped) and OnNewRecord; they, Post and Delete return false
  // when an event refused them with Abort.
  TDataSetState State() const { return estado_; }
  bool Modified() const { return modificado_; }
  bool Append();
  bool Insert();
  // 0-based place in the view where the pending new row stands: Insert puts
  // it before the current row, Append after the last; -1 when none.
  int FilaAlta() const;
  void Edit();
  bool Post();
  void Cancel();
  bool Delete();

  // Events.
  std::function<void(TTable&)> BeforeInsert, OnNewRecord, BeforePost, AfterPost, BeforeDelete,
      AfterDelete, AfterScroll;
  // Data change: the field that changed, or nullptr when the row changed.
  // Held back while the controls are disabled, raised once when enabled.
  std::function<void(TTable&, TField*)> OnDataChange;
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controles_ > 0; }

  // Data links: the grids and controls that show the table. A link hears
  // what OnDataChange hears, and also edits starting, Close, and rows that
  // other objects on the same file insert, change or delete, without taking
  // OnDataChange from its owner. Held back like it while controls are
  // disabled. The id returned removes the link.
  using TEnlace = std::function<void(TTable&, TField*)>;
  int AnadirEnlace(TEnlace enlace);
  void QuitarEnlace(int id);

  // Rows of the current view read without moving the cursor, for the grids
  // that show many rows at once; `fila` is 0-based in the order shown. Out
  // of range gives "" and an empty bookmark; the row being inserted is not
  // in the view, and the one being edited reads as stored.
  std::string TextoFila(int fila, int campo) const;
  TBookmark BookmarkFila(int fila) const;
  // 0-based place of a row in the view; -1 when it is not there.
  int FilaDeBookmark(const TBookmark& b) const;

  // Table management, on the file DatabaseName/TableName.
  bool Exists() const;
  void CreateTable();   // replaces the file; refused while it is open
  void EmptyTable();    // every row removed, structure kept
  void DeleteTable();   // removes .dbf, .dbt and .mdx; refused while open
  void FlushBuffers();  // writes pending changes now

 private:
  friend class TField;
  friend struct TAlmacen;
  struct Entrada {
    std::string clave;
    std::uint64_t id;
  };

  const TRegistro* Registro() const;
  TRegistro& Buffer();
  const TEstructura& Estructura() const;
  void CampoCambiado(int i);
  void ComprobarActiva() const;
  std::vector<int> ResolverIndice(std::string_view nombre) const;
  std::string Clave(const TRegistro& r) const;
  std::string ClaveBusqueda(const std::vector<TValor>& valores) const;
  bool Pasa(const TRegistro& r, const std::string& clave);
  void Reconstruir();
  void Ordenar();
  void Colocar(long pos, bool bof, bool eof);
  bool ComprobarModoNavegar();
  void Desplazado();
  void AvisarDatos(TField* campo);
  void AvisarEnlaces(TField* campo);
  long Buscar(std::uint64_t id) const;
  void DescartarEdicion();
  bool EmpezarAlta(long fila);
  // Store notifications.
  void AlInsertar(std::uint64_t id, const TRegistro& r, const TTable* origen);
  void AlModificar(std::uint64_t id, const TRegistro& r, const TTable* origen);
  void AlBorrar(std::uint64_t id);

  std::shared_ptr<TAlmacen> almacen_;
  std::vector<std::unique_ptr<TField>> campos_;
  std::map<std::string, TPresentacionCampo> presentacion_;
  std::string indice_;
  std::vector<int> camposIndice_;
  std::string filtroTexto_;
  TFiltro filtro_;
  bool filtrada_ = false;
  bool hayRango_ = false;
  std::string desde_, hasta_;

  std::vector<Entrada> vista_;
  long pos_ = -1;
  bool bof_ = true, eof_ = true;
  bool desordenada_ = false;

  TDataSetState estado_ = TDataSetState::dsInactive;
  TRegistro buffer_;
  std::uint64_t idEdicion_ = 0;
  bool modificado_ = false;
  std::uint64_t ultimoAlta_ = 0;
  std::uint64_t ultimoPosteado_ = 0;
  long filaAlta_ = -1;
  const TRegistro* evaluando_ = nullptr;

  int controles_ = 0;
  bool datosPendientes_ = false;
  bool enlacesPendientes_ = false;
  bool enlacesRetenidos_ = false;  // waiting for TEnlacesRetenidos to end
  friend class TEnlacesRetenidos;
  std::map<int, TEnlace> enlaces_;
  int siguienteEnlace_ = 1;
};

// Copies a table's files (.dbf and .dbt) to another table, saving first the
// pending changes of the source; refused while the destination is open.
void CopiarTabla(std::string_view dbOrigen, std::string_view tablaOrigen,
                 std::string_view dbDestino, std::string_view tablaDestino);

// Scoped DisableControls / EnableControls.
class TControlesDesactivados {
 public:
  explicit TControlesDesactivados(TTable& t) : t_(t) { t_.DisableControls(); }
  ~TControlesDesactivados() { t_.EnableControls(); }
  TControlesDesactivados(const TControlesDesactivados&) = delete;
  TControlesDesactivados& operator=(const TControlesDesactivados&) = delete;

 private:
  TTable& t_;
};

// Holds back the links of every table of this thread while one lives, as
// if each had its controls disabled (OnDataChange is not held): work that
// moves through many rows of tables shown in grids tells each grid once,
// when the last one ends, instead of at every row.
class TEnlacesRetenidos {
 public:
  TEnlacesRetenidos();
  ~TEnlacesRetenidos();
  TEnlacesRetenidos(const TEnlacesRetenidos&) = delete;
  TEnlacesRetenidos& operator=(const TEnlacesRetenidos&) = delete;
};

// Remembers the current row and goes back to it when the scope ends (when
// the row still exists and the table is open and browsing).
class TPosicionGuardada {
 public:
  explicit TPosicionGuardada(TTable& t) : t_(t), b_(t.GetBookmark()) {}
  ~TPosicionGuardada();
  TPosicionGuardada(const TPosicionGuardada&) = delete;
  TPosicionGuardada& operator=(const TPosicionGuardada&) = delete;

 private:
  TTable& t_;
  TBookmark b_;
};

}  // namespace plat::dbase
