/*
 * Implements tables whose records are held whole in memory, with cursors, indexes, ranges, filters
 * and editing on top. Table objects open on the same file share one TAlmacen; each has its own
 * sorted view of record ids and a cursor into it. An edit works on a private buffer until Post
 * hands it to the store, which updates the views of its tables and then tells the links of the
 * other objects. Changes reach the file on Close or FlushBuffers; if writing fails in the
 * permitted folder, the store is retained in memory and a later save tries again.
 */
#include "platform/dbase/Tabla.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/dbase/Mascara.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

namespace plat::dbase {

// ------------------------------------------------------------ the shared store

// One table file in memory, shared by every table object open on it. Records
// are kept by an identity that grows with each append, so the identity order
// is the physical order.
struct TAlmacen {
  fs::path dbf, dbt;
  std::string clave;
  TEstructura e;
  std::map<std::uint64_t, TRegistro> registros;
  // Starts at 1 because an id of 0 means "no record" in bookmarks, idEdicion_ and ultimoAlta_.
  std::uint64_t siguiente = 1;
  // True while memory holds changes the file lacks; it stays true for a store that is retained
  // after a failed save.
  bool sucio = false;
  // Plain pointers that own nothing: Open adds the table and Close, which the destructor also
  // calls, takes it out.
  std::vector<TTable*> tablas;
  // Why the last save failed, while the rows are kept in memory only.
  std::string causa;

  void Guardar() {
    std::vector<const TRegistro*> lista;
    lista.reserve(registros.size());
    for (const auto& [id, r] : registros) lista.push_back(&r);
    EscribirTabla(dbf, dbt, e, lista);
    // Reached only when EscribirTabla did not throw, so a failed save leaves the store marked for
    // the next attempt.
    sucio = false;
  }
  // Every view is updated before a link runs, so a link that looks at another table of this store
  // finds its view current. The links of `origen` are left to Post, which tells them once its own
  // work is done.
  std::uint64_t Insertar(const TRegistro& r, const TTable* origen) {
    const std::uint64_t id = siguiente++;
    const TRegistro& guardado = registros.emplace(id, r).first->second;
    sucio = true;
    for (TTable* t : tablas) t->AlInsertar(id, guardado, origen);
    AvisarOtros(origen);
    return id;
  }
  void Modificar(std::uint64_t id, const TRegistro& r, const TTable* origen) {
    // Throws for an unknown id; Post checks that the record still exists before it calls this.
    TRegistro& guardado = registros.at(id);
    guardado = r;
    sucio = true;
    for (TTable* t : tablas) t->AlModificar(id, guardado, origen);
    AvisarOtros(origen);
  }
  void Borrar(std::uint64_t id, const TTable* origen) {
    registros.erase(id);
    sucio = true;
    for (TTable* t : tablas) t->AlBorrar(id);
    AvisarOtros(origen);
  }
  // The views of the other objects changed under them: their grids must
  // follow. A link may open or close tables, so the list is copied first.
  void AvisarOtros(const TTable* origen) {
    // A table that an earlier link closed is missing from `tablas`; its copied pointer is then
    // only compared, not followed.
    const std::vector<TTable*> copia = tablas;
    for (TTable* t : copia)
      if (t != origen && std::find(tablas.begin(), tablas.end(), t) != tablas.end())
        t->AvisarEnlaces(nullptr);
  }
};

namespace {

std::string Mayusculas(std::string_view s) { return MayusculasWin1252(s); }

std::string_view Recortar(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Weak pointers, so the registry does not keep a store alive: it goes with its last table unless
// Memoria retains it. An expired entry may stay behind, and Open replaces it.
std::map<std::string, std::weak_ptr<TAlmacen>>& Almacenes() {
  static std::map<std::string, std::weak_ptr<TAlmacen>> m;
  return m;
}
// Expression tags given to CreateTable, for the other objects on the file.
std::map<std::string, std::vector<TIndexDef>>& IndicesRegistrados() {
  static std::map<std::string, std::vector<TIndexDef>> m;
  return m;
}
std::map<std::string, fs::path>& BasesDatos() {
  static std::map<std::string, fs::path> m;
  return m;
}

// Different spellings of one path must give one key, or two tables on the same file would get
// separate stores and overwrite each other. The weak form also accepts a file that does not exist
// yet; if it fails, the path is used as given.
std::string ClaveArchivo(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return (ec ? p : c).string();
}

// Unlike AlmacenVivo, this ignores a store that is only retained in memory with no table open on
// it, so such a table can still be created again or deleted.
std::shared_ptr<TAlmacen> AlmacenAbierto(const fs::path& dbf) {
  auto it = Almacenes().find(ClaveArchivo(dbf));
  if (it == Almacenes().end()) return nullptr;
  auto a = it->second.lock();
  return a && !a->tablas.empty() ? a : nullptr;
}

fs::path ArchivoHermano(const fs::path& dbf, const char* ext) {
  // The extension follows the case of the table's own: DATOS.DBF looks for DATOS.DBT, datos.dbf
  // for datos.dbt.
  const bool mayus = dbf.extension().string() == ".DBF";
  std::string nombre = dbf.stem().string() + "." + (mayus ? Mayusculas(ext) : std::string(ext));
  return BuscarArchivo(dbf.parent_path(), nombre);
}

// Sortable bytes of a field's value.
void AnadirClave(const TDefCampo& c, const TRegistro& r, std::string& k) {
  switch (c.tipo) {
    case 'N':
    case 'F': {
      double v;
      if (!NumeroCampo(c, r, v)) {
        // A blank number is nine zero bytes, as long as a real one, so the next field of the key
        // stays aligned. The leading 0 sorts it before the numbers, which start with 1.
        k.append(9, '\0');
        return;
      }
      if (v == 0) v = 0;  // -0 sorts with 0
      std::uint64_t b = std::bit_cast<std::uint64_t>(v);
      // Makes the IEEE 754 bits sort as unsigned integers: negatives are inverted, the others get
      // the sign bit set. So -2 turns from C000... into 3FFF..., -1 from BFF0... into 400F..., and
      // 1 from 3FF0... into BFF0..., in rising order.
      b = (b & 0x8000000000000000ULL) ? ~b : (b | 0x8000000000000000ULL);
      k += '\x01';
      // The highest byte goes first, because keys are compared as strings from the left.
      for (int i = 7; i >= 0; --i) k += static_cast<char>((b >> (8 * i)) & 0xFF);
      return;
    }
    case 'L': {
      const std::string t = TextoCampo(c, r);
      // Blank sorts before false, and false before true.
      k += t.empty() ? '\0' : (t == "T" ? '\x02' : '\x01');
      return;
    }
    // Other fields go in at full width with their trailing blanks, so each field of a joined key
    // starts at a fixed place.
    default: k.append(BytesCampo(c, r));
  }
}

// The store of a file that is open, or kept in memory because its file
// could not be written.
std::shared_ptr<TAlmacen> AlmacenVivo(const fs::path& dbf) {
  auto it = Almacenes().find(ClaveArchivo(dbf));
  return it == Almacenes().end() ? nullptr : it->second.lock();
}

// ------------------------------------------------------------ tables kept in memory

struct TMemoria {
  std::string carpeta;  // ClaveArchivo of the folder; empty: none
  // These strong pointers are what keeps a store alive while no table has it open.
  std::map<std::string, std::shared_ptr<TAlmacen>> retenidos;
};
TMemoria& Memoria() {
  static TMemoria m;
  return m;
}

bool MemoriaPermitida(const fs::path& dbf) {
  // Only files directly in the folder qualify, not those in its subfolders. An empty `carpeta`
  // turns the fallback off.
  const std::string& c = Memoria().carpeta;
  return !c.empty() && ClaveArchivo(dbf.parent_path()) == c;
}

// The rows of `a` stay in memory, for every object that opens its file,
// until a save of them succeeds.
void Retener(const std::shared_ptr<TAlmacen>& a, std::string causa) {
  auto& retenidos = Memoria().retenidos;
  // AlRetenerTablas is called only when the list goes from empty to holding its first table, not
  // for each further one.
  const bool primera = retenidos.empty();
  a->causa = std::move(causa);
  a->sucio = true;
  retenidos[a->clave] = a;
  // A store from NuevoAlmacen is not registered yet; without this line Open would read the file
  // instead of these rows.
  Almacenes()[a->clave] = a;
  if (primera && AlRetenerTablas) AlRetenerTablas();
}

void Soltar(const std::string& clave) { Memoria().retenidos.erase(clave); }

// Saves the store to its file. Where the folder allows, a save that fails
// keeps the rows in memory instead of losing them; elsewhere it throws.
void GuardarAlmacen(const std::shared_ptr<TAlmacen>& a) {
  try {
    a->Guardar();
  } catch (const EDatabaseError& e) {
    if (!MemoriaPermitida(a->dbf)) throw;
    Retener(a, e.what());
    return;
  }
  // The file is current again, so the store no longer needs retaining. The caller's own pointer
  // keeps it alive here.
  Soltar(a->clave);
}

// A store for `dbf` that no file holds.
std::shared_ptr<TAlmacen> NuevoAlmacen(const fs::path& dbf, TEstructura e) {
  // The store is neither registered nor marked for saving; Retener does both.
  auto a = std::make_shared<TAlmacen>();
  a->dbf = dbf;
  a->dbt = ArchivoHermano(dbf, "dbt");
  a->clave = ClaveArchivo(dbf);
  a->e = std::move(e);
  return a;
}

}  // namespace

std::function<void()> AlRetenerTablas;

void PermitirTablasEnMemoria(const fs::path& carpeta) {
  TMemoria& m = Memoria();
  // An empty folder must stay empty and not go through ClaveArchivo, since MemoriaPermitida reads
  // empty as "none".
  m.carpeta = carpeta.empty() ? std::string() : ClaveArchivo(carpeta);
  // What another folder kept goes with the program that used it.
  for (auto it = m.retenidos.begin(); it != m.retenidos.end();)
    it = MemoriaPermitida(it->second->dbf) ? std::next(it) : m.retenidos.erase(it);
}

std::vector<TTablaEnMemoria> TablasEnMemoria() {
  std::vector<TTablaEnMemoria> r;
  for (const auto& [clave, a] : Memoria().retenidos) r.push_back({a->dbf, a->causa});
  return r;
}

bool TablaEnMemoria(const fs::path& dbf, std::string* causa) {
  const auto& retenidos = Memoria().retenidos;
  auto it = retenidos.find(ClaveArchivo(dbf));
  if (it == retenidos.end()) return false;
  // `causa` is written only when the result is true.
  if (causa) *causa = it->second->causa;
  return true;
}

// ------------------------------------------------------------ databases

TDatabase::~TDatabase() { Close(); }

fs::path TDatabase::Path() const {
  // The first PATH entry wins, and case and blanks around the name do not matter: " path =
  // C:\DATOS" gives C:\DATOS. Without one the path is empty.
  for (const std::string& p : Params) {
    const std::size_t igual = p.find('=');
    if (igual != std::string::npos && Mayusculas(Recortar(p.substr(0, igual))) == "PATH")
      return fs::path(std::string(Recortar(p.substr(igual + 1))));
  }
  return {};
}

void TDatabase::Open() {
  if (conectada_) return;
  if (Recortar(DatabaseName).empty()) throw EDatabaseError("La base de datos no tiene nombre.");
  // The name is remembered as registered, so Close removes the right entry even if DatabaseName
  // changed meanwhile.
  registrada_ = Mayusculas(Recortar(DatabaseName));
  BasesDatos()[registrada_] = Path();
  conectada_ = true;
}

void TDatabase::Close() {
  if (!conectada_) return;
  BasesDatos().erase(registrada_);
  conectada_ = false;
}

// A registered database name comes first. An empty name means the current folder, and a name that
// is not registered is taken as a folder path itself.
fs::path CarpetaBaseDatos(std::string_view nombre) {
  auto it = BasesDatos().find(Mayusculas(Recortar(nombre)));
  if (it != BasesDatos().end()) return it->second;
  if (Recortar(nombre).empty()) return fs::current_path();
  return fs::path(std::string(nombre));
}

fs::path ArchivoTabla(std::string_view db, std::string_view tabla) {
  std::string nombre(Recortar(tabla));
  if (nombre.empty()) throw EDatabaseError("La tabla no tiene nombre.");
  // CLIENTES becomes CLIENTES.dbf; a name that already has an extension is kept.
  if (ExtensionDe(nombre).empty()) nombre += ".dbf";
  return BuscarArchivo(CarpetaBaseDatos(db), nombre);
}

// Splits at the first '~' only: "Fecha~Alta" gives "Fecha" and "Alta". Without one, the second
// part is empty.
std::pair<std::string, std::string> DividirTitulo(std::string_view titulo) {
  const std::size_t p = titulo.find('~');
  if (p == std::string_view::npos) return {std::string(titulo), std::string()};
  return {std::string(titulo.substr(0, p)), std::string(titulo.substr(p + 1))};
}

void TValor::Poner(const TDefCampo& c, TRegistro& r) const {
  if (esTexto_)
    PonerTexto(c, r, texto_);
  else
    PonerNumero(c, r, numero_);
}

// ------------------------------------------------------------ fields

const TDefCampo& TField::Def() const {
  // The definition is looked up on each call through the open table, so a closed table throws
  // here.
  return tabla_->Estructura().campos[static_cast<std::size_t>(indice_)];
}
const std::string& TField::FieldName() const { return Def().nombre; }
TFieldType TField::DataType() const { return Def().Tipo(); }
char TField::TipoDbase() const { return Def().tipo; }
int TField::Size() const { return Def().longitud; }

// Registro decides which row this is: the one under filter test, the edit buffer or the cursor
// row. With no row the text is empty.
std::string TField::AsString() const {
  const TRegistro* r = tabla_->Registro();
  return r ? TextoCampo(Def(), *r) : std::string();
}
double TField::AsFloat() const {
  const TRegistro* r = tabla_->Registro();
  double v = 0;
  if (!r) return 0;
  // A value that is not a number splits in two below: blank counts as 0, other text is an error.
  if (NumeroCampo(Def(), *r, v)) return v;
  const std::string t = TextoCampo(Def(), *r);
  if (!Recortar(t).empty())
    throw EDatabaseError("'" + t + "' no es un número válido (campo " + FieldName() + ").");
  return 0;
}
namespace {
// Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
long AsEntero(double v) { return static_cast<long>(std::llround(v)); }
}  // namespace
long TField::AsInteger() const { return AsEntero(AsFloat()); }
bool TField::AsBoolean() const {
  const std::string t = Mayusculas(Recortar(AsString()));
  return t == "T" || t == "TRUE" || t == "1" || t == "Y" || t == "S";
}
bool TField::IsNull() const {
  const TRegistro* r = tabla_->Registro();
  if (!r) return true;
  double v;
  // A numeric field also counts as null when its bytes do not form a number.
  if (Def().tipo == 'N' || Def().tipo == 'F') return !NumeroCampo(Def(), *r, v);
  return TextoCampo(Def(), *r).empty();
}
// Buffer throws unless the table is in the edit or insert state. PonerTexto may refuse the value;
// CampoCambiado is then not reached, so the row is not marked as modified by it.
void TField::SetAsString(std::string_view v) {
  PonerTexto(Def(), tabla_->Buffer(), v);
  tabla_->CampoCambiado(indice_);
}
void TField::SetAsFloat(double v) {
  PonerNumero(Def(), tabla_->Buffer(), v);
  tabla_->CampoCambiado(indice_);
}
void TField::SetAsInteger(long v) { SetAsFloat(static_cast<double>(v)); }
void TField::SetAsBoolean(bool v) {
  if (Def().tipo == 'N' || Def().tipo == 'F')
    SetAsFloat(v ? 1 : 0);
  else
    SetAsString(v ? "T" : "F");
}
void TField::Clear() {
  PonerNulo(Def(), tabla_->Buffer());
  tabla_->CampoCambiado(indice_);
}

// Looks up with find, so reading a label does not create an entry. The settings belong to the
// table and not to the field object, so they survive closing and opening again.
std::string TField::DisplayLabel() const {
  auto it = tabla_->presentacion_.find(Mayusculas(FieldName()));
  if (it == tabla_->presentacion_.end() || it->second.titulo.empty()) return FieldName();
  return it->second.titulo;
}
void TField::SetDisplayLabel(std::string_view v) { tabla_->Presentacion(FieldName()).titulo = v; }
int TField::DisplayWidth() const {
  auto it = tabla_->presentacion_.find(Mayusculas(FieldName()));
  // A negative width means none was set, and the width then comes from the field's type.
  if (it != tabla_->presentacion_.end() && it->second.ancho >= 0) return it->second.ancho;
  switch (Def().tipo) {
    case 'L': return 5;
    case 'D':
    case 'M': return 10;
    default: return Def().longitud;
  }
}
void TField::SetDisplayWidth(int v) { tabla_->Presentacion(FieldName()).ancho = v; }
bool TField::Visible() const {
  auto it = tabla_->presentacion_.find(Mayusculas(FieldName()));
  return it == tabla_->presentacion_.end() || it->second.visible;
}
void TField::SetVisible(bool v) { tabla_->Presentacion(FieldName()).visible = v; }
std::string TField::EditMask() const {
  auto it = tabla_->presentacion_.find(Mayusculas(FieldName()));
  return it == tabla_->presentacion_.end() ? std::string() : it->second.mascara;
}
void TField::SetEditMask(std::string_view v) {
  CumpleMascara(v, "");  // a malformed mask is refused here, not at the first post
  tabla_->Presentacion(FieldName()).mascara = v;
}
// Empty when the field has no `validar`. Post checks masks but does not call this.
std::string TField::Rechazo(std::string_view valor) const {
  auto it = tabla_->presentacion_.find(Mayusculas(FieldName()));
  if (it == tabla_->presentacion_.end() || !it->second.validar) return {};
  return it->second.validar(valor);
}

// ------------------------------------------------------------ table: basics

TTable::TTable() = default;

namespace {

// The tables whose links wait for the last TEnlacesRetenidos of the thread.
thread_local int retencionEnlaces = 0;
thread_local std::vector<TTable*> tablasRetenidas;

void OlvidarRetenida(TTable* t) {
  auto& v = tablasRetenidas;
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

}  // namespace

TTable::~TTable() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; FlushBuffers or Close report save errors.
  }
  // Tested after Close, whose own notice may have put this table on the waiting list; left there,
  // it would be a dangling pointer.
  if (enlacesRetenidos_) OlvidarRetenida(this);
}

TEnlacesRetenidos::TEnlacesRetenidos() { ++retencionEnlaces; }

TEnlacesRetenidos::~TEnlacesRetenidos() {
  // Holds may be nested; only the end of the outermost one on the thread delivers the notices.
  if (--retencionEnlaces > 0) return;
  // A link may close or destroy other tables of the list: each is taken off
  // before it is told.
  while (!tablasRetenidas.empty()) {
    TTable* t = tablasRetenidas.front();
    tablasRetenidas.erase(tablasRetenidas.begin());
    t->enlacesRetenidos_ = false;
    try {
      t->AvisarEnlaces(nullptr);
    } catch (...) {
      // A destructor cannot report; the grid is told again at its next change.
    }
  }
}

fs::path TTable::Archivo() const { return ArchivoTabla(DatabaseName, TableName); }

void TTable::ComprobarActiva() const {
  if (!almacen_) throw EDatabaseError("La tabla " + TableName + " no está abierta.");
}

const TEstructura& TTable::Estructura() const {
  ComprobarActiva();
  return almacen_->e;
}

const TRegistro* TTable::Registro() const {
  // While OnFilterRecord runs, the fields must show the row under test and not the cursor's row,
  // so this comes before the edit buffer.
  if (evaluando_) return evaluando_;
  if (!almacen_) throw EDatabaseError("La tabla " + TableName + " no está abierta.");
  if (estado_ == TDataSetState::dsEdit || estado_ == TDataSetState::dsInsert) return &buffer_;
  if (pos_ < 0 || pos_ >= static_cast<long>(vista_.size())) return nullptr;
  auto it = almacen_->registros.find(vista_[static_cast<std::size_t>(pos_)].id);
  return it == almacen_->registros.end() ? nullptr : &it->second;
}

TRegistro& TTable::Buffer() {
  ComprobarActiva();
  if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert)
    throw EDatabaseError("La tabla " + TableName + " no está en edición.");
  return buffer_;
}

void TTable::CampoCambiado(int i) {
  modificado_ = true;
  AvisarDatos(campos_[static_cast<std::size_t>(i)].get());
}

int TTable::FieldCount() const { return static_cast<int>(campos_.size()); }

TField& TTable::Fields(int i) {
  ComprobarActiva();
  if (i < 0 || i >= FieldCount())
    throw EDatabaseError("No hay campo " + std::to_string(i) + " en la tabla " + TableName + ".");
  return *campos_[static_cast<std::size_t>(i)];
}

TField* TTable::FindField(std::string_view nombre) {
  // A closed table gives null here, while FieldByName throws for it.
  if (!almacen_) return nullptr;
  const int i = almacen_->e.BuscarCampo(nombre);
  return i < 0 ? nullptr : campos_[static_cast<std::size_t>(i)].get();
}

TField& TTable::FieldByName(std::string_view nombre) {
  ComprobarActiva();
  TField* f = FindField(nombre);
  if (!f)
    throw EDatabaseError("La tabla " + TableName + " no tiene el campo " + std::string(nombre) +
                         ".");
  return *f;
}

TPresentacionCampo& TTable::Presentacion(std::string_view nombre) {
  // Creates the entry on first use and does not need the table to be open, so captions and masks
  // can be set in advance.
  return presentacion_[Mayusculas(Recortar(nombre))];
}

// ------------------------------------------------------------ open and close

void TTable::Open() {
  if (almacen_) return;
  const fs::path dbf = Archivo();
  const std::string clave = ClaveArchivo(dbf);
  std::shared_ptr<TAlmacen> a;
  // A live store is joined without reading the file, so this table sees rows that are unsaved or
  // kept only in memory.
  if (auto it = Almacenes().find(clave); it != Almacenes().end()) a = it->second.lock();
  if (!a) {
    a = std::make_shared<TAlmacen>();
    a->dbf = dbf;
    a->dbt = ArchivoHermano(dbf, "dbt");
    a->clave = clave;
    std::vector<TRegistro> lista;
    LeerTabla(a->dbf, a->dbt, a->e, lista);
    // Ids are given in file order, which makes id order the physical order.
    for (TRegistro& r : lista) a->registros.emplace(a->siguiente++, std::move(r));
  }
  // Everything that can fail is checked before the table joins the store.
  TFiltro filtro(filtroTexto_, a->e);
  // Set before the table has really joined because ResolverIndice reads the layout through
  // almacen_. If that throws, the pointer is reset and the table stays closed.
  almacen_ = a;
  try {
    camposIndice_ = ResolverIndice(indice_);
  } catch (...) {
    almacen_.reset();
    throw;
  }
  Almacenes()[clave] = a;
  filtro_ = filtro;
  campos_.clear();
  for (std::size_t i = 0; i < a->e.campos.size(); ++i)
    campos_.emplace_back(new TField(this, static_cast<int>(i)));
  // From here on the store reports each change to this table, so the layout, filter and index must
  // already be in place.
  a->tablas.push_back(this);
  estado_ = TDataSetState::dsBrowse;
  hayRango_ = false;
  pos_ = -1;
  Reconstruir();
  Colocar(vista_.empty() ? -1 : 0, true, vista_.empty());
  Desplazado();
}

void TTable::Close() {
  if (!almacen_) return;
  // A pending edit is dropped here, not posted.
  DescartarEdicion();
  // The local pointer keeps the store alive until it has been saved, also when this was its last
  // table.
  std::shared_ptr<TAlmacen> a = std::move(almacen_);
  almacen_.reset();
  a->tablas.erase(std::remove(a->tablas.begin(), a->tablas.end(), this), a->tablas.end());
  estado_ = TDataSetState::dsInactive;
  vista_.clear();
  // The field objects end here; pointers obtained from FindField or Fields are not valid after
  // Close.
  campos_.clear();
  pos_ = -1;
  bof_ = eof_ = true;
  hayRango_ = false;
  AvisarEnlaces(nullptr);
  // Saved on each close with changes, even if other tables still have the store open. A save error
  // is thrown when this table is already closed.
  if (a->sucio) GuardarAlmacen(a);
}

// ------------------------------------------------------------ index and view

std::vector<int> TTable::ResolverIndice(std::string_view nombre) const {
  std::vector<int> r;
  if (Recortar(nombre).empty()) return r;
  // A name found neither in IndexDefs nor among the tags registered by CreateTable is itself read
  // as the expression, so a plain field name works as an index.
  std::string expresion(nombre);
  auto buscar = [&](const std::vector<TIndexDef>& defs) {
    for (const TIndexDef& d : defs)
      if (CompararSinMayusculas(Recortar(d.Name), Recortar(nombre)) == 0) {
        expresion = d.Fields;
        return true;
      }
    return false;
  };
  if (!buscar(IndexDefs)) {
    auto it = IndicesRegistrados().find(almacen_->clave);
    if (it != IndicesRegistrados().end()) buscar(it->second);
  }
  std::size_t p = 0;
  // NOMBRE+CIUDAD gives two pieces: p=0 to the '+' at 6, then p=7 to the end at 13; p=14 ends the
  // loop. Memo fields are refused as keys.
  while (p <= expresion.size()) {
    std::size_t q = expresion.find('+', p);
    if (q == std::string::npos) q = expresion.size();
    const int i = almacen_->e.BuscarCampo(expresion.substr(p, q - p));
    if (i < 0 || almacen_->e.campos[static_cast<std::size_t>(i)].memo >= 0)
      throw EDatabaseError("La tabla " + TableName + " no tiene el índice " +
                           std::string(nombre) + ".");
    r.push_back(i);
    p = q + 1;
  }
  return r;
}

// Joins the sortable bytes of the index fields in order. Without an index the key is empty and
// Menor falls back on the id.
std::string TTable::Clave(const TRegistro& r) const {
  std::string k;
  for (int i : camposIndice_) AnadirClave(almacen_->e.campos[static_cast<std::size_t>(i)], r, k);
  return k;
}

bool TTable::Pasa(const TRegistro& r, const std::string& clave) {
  // Each bound is compared over its own length only, so a bound shorter than the keys also takes
  // in the keys that begin with it. The range holds even while filtering is off.
  if (hayRango_ && (clave.compare(0, desde_.size(), desde_) < 0 ||
                    clave.compare(0, hasta_.size(), hasta_) > 0))
    return false;
  if (!filtrada_) return true;
  if (!filtro_.Cumple(almacen_->e, r)) return false;
  if (OnFilterRecord) {
    // Clears evaluando_ even when the handler throws; otherwise the fields would go on showing the
    // tested row.
    struct Evaluando {
      const TRegistro*& p;
      Evaluando(const TRegistro*& q, const TRegistro& r) : p(q) { p = &r; }
      ~Evaluando() { p = nullptr; }
    } guardia(evaluando_, r);
    return OnFilterRecord(*this);
  }
  return true;
}

namespace {
// Equal keys follow the id, so they keep physical order. As no two rows then compare equal,
// lower_bound finds one exact place for each.
bool Menor(const std::string& ka, std::uint64_t ia, const std::string& kb, std::uint64_t ib) {
  const int c = ka.compare(kb);
  return c < 0 || (c == 0 && ia < ib);
}
}  // namespace

long TTable::Buscar(std::uint64_t id) const {
  // A linear search, because the view is sorted by key and not by id.
  for (std::size_t i = 0; i < vista_.size(); ++i)
    if (vista_[i].id == id) return static_cast<long>(i);
  return -1;
}

void TTable::Reconstruir() {
  // The cursor is remembered by id, since positions change when the view is filled again. No
  // notice is given here; that is left to the callers.
  const std::uint64_t actual =
      pos_ >= 0 && pos_ < static_cast<long>(vista_.size()) ? vista_[static_cast<std::size_t>(pos_)].id : 0;
  vista_.clear();
  vista_.reserve(almacen_->registros.size());
  for (const auto& [id, r] : almacen_->registros) {
    std::string k = Clave(r);
    if (Pasa(r, k)) vista_.push_back({std::move(k), id});
  }
  // The view was filled in id order, so the flag is raised to make Ordenar really sort.
  desordenada_ = true;
  Ordenar();
  // If the cursor's row is gone, the old position is kept within the view: position 9 with 4 rows
  // left becomes 3.
  const long i = actual ? Buscar(actual) : -1;
  if (i >= 0)
    pos_ = i;
  else if (vista_.empty())
    pos_ = -1;
  else
    pos_ = std::clamp(pos_, 0L, static_cast<long>(vista_.size()) - 1);
  if (vista_.empty()) bof_ = eof_ = true;
}

// Rows that this object rewrote keep their place until the next absolute
// move, so a walk that rewrites the key of its own index neither loses nor
// repeats rows; here the view gets its true order back.
void TTable::Ordenar() {
  if (!desordenada_) return;
  desordenada_ = false;
  if (camposIndice_.empty()) return;  // physical order: never out of order
  const std::uint64_t actual =
      pos_ >= 0 && pos_ < static_cast<long>(vista_.size()) ? vista_[static_cast<std::size_t>(pos_)].id : 0;
  std::sort(vista_.begin(), vista_.end(),
            [](const Entrada& a, const Entrada& b) { return Menor(a.clave, a.id, b.clave, b.id); });
  if (actual) pos_ = Buscar(actual);
}

void TTable::AlInsertar(std::uint64_t id, const TRegistro& r, const TTable* origen) {
  std::string k = Clave(r);
  // A row outside the filter or range does not enter the view, and the cursor stays where it was,
  // even for the table that inserted it.
  if (!Pasa(r, k)) return;
  auto it = std::lower_bound(vista_.begin(), vista_.end(), Entrada{k, id},
                             [](const Entrada& a, const Entrada& b) {
                               return Menor(a.clave, a.id, b.clave, b.id);
                             });
  const long i = it - vista_.begin();
  vista_.insert(it, {std::move(k), id});
  // The inserting table moves to its new row. Another one stays on its row: with the cursor at 3,
  // an insertion at 1 moves it to 4. A view that was empty gets the new row as its current one.
  if (origen == this) {
    pos_ = i;
    bof_ = eof_ = false;
  } else if (pos_ < 0) {
    pos_ = 0;
    eof_ = false;
  } else if (pos_ >= i) {
    ++pos_;
  }
}

void TTable::AlModificar(std::uint64_t id, const TRegistro& r, const TTable* origen) {
  std::string k = Clave(r);
  const bool pasa = Pasa(r, k);
  // Only the table that made the change, with its cursor on that row, leaves the row in place; for
  // the others it moves at once to where its key belongs.
  const bool propio = origen == this && pos_ >= 0 &&
                      pos_ < static_cast<long>(vista_.size()) &&
                      vista_[static_cast<std::size_t>(pos_)].id == id;
  if (propio) {
    if (pasa) {
      // The key is updated but the row is not moved; Ordenar puts it right at the next absolute
      // move.
      if (vista_[static_cast<std::size_t>(pos_)].clave != k) desordenada_ = true;
      vista_[static_cast<std::size_t>(pos_)].clave = std::move(k);
    } else {
      // Out of the filter or range: the cursor goes to the row that followed.
      vista_.erase(vista_.begin() + pos_);
      if (vista_.empty()) {
        pos_ = -1;
        bof_ = eof_ = true;
      } else if (pos_ >= static_cast<long>(vista_.size())) {
        pos_ = static_cast<long>(vista_.size()) - 1;
        eof_ = true;
      }
    }
    return;
  }
  const std::uint64_t actual =
      pos_ >= 0 && pos_ < static_cast<long>(vista_.size()) ? vista_[static_cast<std::size_t>(pos_)].id : 0;
  // The row is taken out and put back at its sorted place, which also covers rows that enter or
  // leave the filter through this change.
  const long i = Buscar(id);
  if (i >= 0) vista_.erase(vista_.begin() + i);
  if (pasa) {
    auto it = std::lower_bound(vista_.begin(), vista_.end(), Entrada{k, id},
                               [](const Entrada& a, const Entrada& b) {
                                 return Menor(a.clave, a.id, b.clave, b.id);
                               });
    vista_.insert(it, {std::move(k), id});
  }
  // The cursor follows its row by id. If that row left the view, it stays near the old position.
  const long j = actual ? Buscar(actual) : -1;
  if (j >= 0) {
    pos_ = j;
  } else if (vista_.empty()) {
    pos_ = -1;
    bof_ = eof_ = true;
  } else {
    pos_ = std::clamp(pos_ < 0 ? 0L : pos_, 0L, static_cast<long>(vista_.size()) - 1);
  }
}

void TTable::AlBorrar(std::uint64_t id) {
  const long i = Buscar(id);
  if (i < 0) return;
  vista_.erase(vista_.begin() + i);
  if (vista_.empty()) {
    pos_ = -1;
    bof_ = eof_ = true;
    return;
  }
  // A row deleted before the cursor shifts it back by one. If the cursor's own row went, the same
  // position now holds the next row; with 5 rows and the cursor at 4, it becomes 3 and eof_ is
  // set.
  if (pos_ > i) --pos_;
  if (pos_ >= static_cast<long>(vista_.size())) {
    pos_ = static_cast<long>(vista_.size()) - 1;
    eof_ = true;
  }
}

void TTable::SetIndexName(std::string_view nombre) {
  if (!almacen_) {
    // A closed table has no layout to check against; Open resolves the name.
    indice_ = nombre;
    return;
  }
  if (!ComprobarModoNavegar()) return;
  // Resolved before indice_ changes, so an unknown index throws and leaves the old one in force.
  std::vector<int> campos = ResolverIndice(nombre);
  indice_ = nombre;
  camposIndice_ = std::move(campos);
  // The bounds are key bytes of the old index and mean nothing under the new one.
  hayRango_ = false;
  Reconstruir();
  AvisarDatos(nullptr);
}

// ------------------------------------------------------------ cursor

void TTable::Colocar(long pos, bool bof, bool eof) {
  pos_ = vista_.empty() ? -1 : pos;
  bof_ = vista_.empty() || bof;
  eof_ = vista_.empty() || eof;
}

void TTable::AvisarDatos(TField* campo) {
  // While controls are disabled only the need for a notice is recorded, so many changes end in a
  // single one from EnableControls.
  if (controles_ > 0) {
    datosPendientes_ = true;
    enlacesPendientes_ = true;
    return;
  }
  if (OnDataChange) OnDataChange(*this, campo);
  AvisarEnlaces(campo);
}

void TTable::AvisarEnlaces(TField* campo) {
  if (controles_ > 0) {
    enlacesPendientes_ = true;
    return;
  }
  if (enlaces_.empty()) return;
  // Under a TEnlacesRetenidos the table is listed once, however often it changes; the field that
  // changed is not kept.
  if (retencionEnlaces > 0) {
    if (!enlacesRetenidos_) tablasRetenidas.push_back(this);
    enlacesRetenidos_ = true;
    return;
  }
  // A link may remove itself or others while it runs.
  std::vector<int> ids;
  // The ids are copied and each is looked up again before its call, so a link removed by an
  // earlier one is skipped.
  for (const auto& [id, f] : enlaces_) ids.push_back(id);
  for (int id : ids) {
    auto it = enlaces_.find(id);
    if (it == enlaces_.end()) continue;
    // Called through a copy, since a link that removes itself would otherwise destroy the function
    // while it runs.
    TEnlace f = it->second;
    f(*this, campo);
  }
}

int TTable::AnadirEnlace(TEnlace enlace) {
  const int id = siguienteEnlace_++;
  enlaces_.emplace(id, std::move(enlace));
  return id;
}

void TTable::QuitarEnlace(int id) { enlaces_.erase(id); }

std::string TTable::TextoFila(int fila, int campo) const {
  if (!almacen_ || fila < 0 || fila >= static_cast<int>(vista_.size()) || campo < 0 ||
      campo >= static_cast<int>(almacen_->e.campos.size()))
    return {};
  // Reads the stored row and not the edit buffer, so a row being edited shows its last posted
  // values here.
  auto it = almacen_->registros.find(vista_[static_cast<std::size_t>(fila)].id);
  if (it == almacen_->registros.end()) return {};
  return TextoCampo(almacen_->e.campos[static_cast<std::size_t>(campo)], it->second);
}

TBookmark TTable::BookmarkFila(int fila) const {
  if (!almacen_ || fila < 0 || fila >= static_cast<int>(vista_.size())) return {};
  // A bookmark holds the record's id and not its position, so it stays good when the view is
  // sorted or filtered again.
  return {vista_[static_cast<std::size_t>(fila)].id};
}

int TTable::FilaDeBookmark(const TBookmark& b) const {
  if (!almacen_ || b.id == 0) return -1;
  return static_cast<int>(Buscar(b.id));
}

void TTable::Desplazado() {
  // AfterScroll runs before the data notice, so what it changes is already in place when links
  // read the table.
  if (AfterScroll) AfterScroll(*this);
  AvisarDatos(nullptr);
}

void TTable::DescartarEdicion() {
  if (estado_ == TDataSetState::dsEdit || estado_ == TDataSetState::dsInsert)
    estado_ = TDataSetState::dsBrowse;
  buffer_ = TRegistro();
  modificado_ = false;
  idEdicion_ = 0;
}

// A move from the edit or insert state posts a modified row and drops an
// untouched one; false when the post was refused.
bool TTable::ComprobarModoNavegar() {
  ComprobarActiva();
  if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert) return true;
  if (modificado_) return Post();
  Cancel();
  return true;
}

void TTable::First() {
  if (!ComprobarModoNavegar()) return;
  // Absolute moves are where rows whose key changed under the cursor go back to their sorted
  // places.
  Ordenar();
  Colocar(0, true, false);
  Desplazado();
}

void TTable::Last() {
  if (!ComprobarModoNavegar()) return;
  Ordenar();
  Colocar(static_cast<long>(vista_.size()) - 1, false, true);
  Desplazado();
}

int TTable::MoveBy(int n) {
  if (!ComprobarModoNavegar()) return 0;
  // At an end that was already reported there is nothing to do, so neither AfterScroll nor the
  // links run again.
  if (vista_.empty() || n == 0 || (n > 0 && eof_) || (n < 0 && bof_)) return 0;
  const long destino = pos_ + n;
  const long ultimo = static_cast<long>(vista_.size()) - 1;
  const long nuevo = std::clamp(destino, 0L, ultimo);
  const int movidas = static_cast<int>(nuevo - pos_);
  pos_ = nuevo;
  // With 10 rows and the cursor at 7, MoveBy(5) aims at 12, stops at 9, returns 2 and sets eof_.
  // Landing exactly on the last row does not set it, so a loop that runs until the end still
  // visits that row.
  bof_ = destino < 0;
  eof_ = destino > ultimo;
  Desplazado();
  return movidas;
}

void TTable::Next() { MoveBy(1); }
void TTable::Prior() { MoveBy(-1); }

int TTable::RecNo() const {
  // Counts from 1 within the current view, not in the file; 0 stands for a new row or an empty
  // view.
  if (estado_ == TDataSetState::dsInsert || pos_ < 0) return 0;
  return static_cast<int>(pos_) + 1;
}

void TTable::SetRecNo(int n) {
  if (!ComprobarModoNavegar() || vista_.empty()) return;
  const long ultimo = static_cast<long>(vista_.size()) - 1;
  Colocar(std::clamp(static_cast<long>(n) - 1, 0L, ultimo), false, false);
  Desplazado();
}

TBookmark TTable::GetBookmark() const {
  if (!almacen_ || estado_ == TDataSetState::dsInsert || pos_ < 0 ||
      pos_ >= static_cast<long>(vista_.size()))
    return {};
  return {vista_[static_cast<std::size_t>(pos_)].id};
}

bool TTable::BookmarkValid(const TBookmark& b) const {
  return almacen_ && b.id != 0 && Buscar(b.id) >= 0;
}

bool TTable::GotoBookmark(const TBookmark& b) {
  if (!ComprobarModoNavegar()) return false;
  // Sorted before the search, because sorting changes the position that Buscar returns.
  Ordenar();
  const long i = b.id ? Buscar(b.id) : -1;
  // A row that is deleted or filtered out leaves the cursor where it is.
  if (i < 0) return false;
  Colocar(i, false, false);
  Desplazado();
  return true;
}

void TTable::Refresh() {
  if (!ComprobarModoNavegar()) return;
  // Rebuilds the view from the rows in memory; the file is not read again.
  Reconstruir();
  AvisarDatos(nullptr);
}

TPosicionGuardada::~TPosicionGuardada() {
  try {
    // Goes back only from the browse state, since GotoBookmark would post or drop a pending edit.
    if (t_.Active() && t_.State() == TDataSetState::dsBrowse && t_.BookmarkValid(b_))
      t_.GotoBookmark(b_);
  } catch (...) {
    // Going back is a courtesy; a failure here must not escape a destructor.
  }
}

// ------------------------------------------------------------ search and range

std::string TTable::ClaveBusqueda(const std::vector<TValor>& valores) const {
  ComprobarActiva();
  if (camposIndice_.empty())
    throw EDatabaseError("La tabla " + TableName + " no tiene índice activo.");
  if (valores.size() > camposIndice_.size())
    throw EDatabaseError("Demasiados valores para el índice " + indice_ + ".");
  const TEstructura& e = almacen_->e;
  TRegistro r = RegistroVacio(e);
  // The single-text form applies only to an index of two or more fields, all of them character
  // fields.
  bool todoTexto = camposIndice_.size() > 1;
  for (int i : camposIndice_) todoTexto = todoTexto && e.campos[static_cast<std::size_t>(i)].tipo == 'C';
  std::string k;
  if (valores.size() == 1 && todoTexto) {
    // One text for an expression of text fields: spread it over them.
    TRegistro aux = RegistroVacio(e);
    const TDefCampo& primero = e.campos[static_cast<std::size_t>(camposIndice_[0])];
    TDefCampo ancho = primero;
    ancho.longitud = 0;
    // With fields of 6 and 4 characters the text covers 10 bytes: MADRIDSUR puts MADRID in the
    // first field and SUR with a blank in the second, as a record's own key would have them.
    for (int i : camposIndice_) ancho.longitud += e.campos[static_cast<std::size_t>(i)].longitud;
    ancho.desplazamiento = 0;
    aux.datos.assign(static_cast<std::size_t>(ancho.longitud), ' ');
    valores[0].Poner(ancho, aux);
    return aux.datos;
  }
  // Fewer values than index fields give a shorter key, which FindKey and the range compare as a
  // prefix.
  for (std::size_t j = 0; j < valores.size(); ++j) {
    const TDefCampo& c = e.campos[static_cast<std::size_t>(camposIndice_[j])];
    valores[j].Poner(c, r);
    AnadirClave(c, r, k);
  }
  return k;
}

bool TTable::FindKey(std::initializer_list<TValor> valores) {
  return FindKey(std::vector<TValor>(valores));
}

bool TTable::FindKey(const std::vector<TValor>& valores) {
  // The key is built before a pending edit is posted, so a value that does not fit throws without
  // touching the edit.
  const std::string k = ClaveBusqueda(valores);
  if (!ComprobarModoNavegar()) return false;
  Ordenar();
  auto it = std::lower_bound(vista_.begin(), vista_.end(), k,
                             [](const Entrada& a, const std::string& b) { return a.clave < b; });
  // lower_bound gives the first key not below `k`, and only the first k.size() bytes have to
  // match. With keys AB, AC, AC a search for AC stops at the second row. When nothing matches, the
  // cursor does not move.
  if (it == vista_.end() || it->clave.compare(0, k.size(), k) != 0) return false;
  Colocar(it - vista_.begin(), false, false);
  Desplazado();
  return true;
}

void TTable::FindNearest(const std::vector<TValor>& valores) {
  const std::string k = ClaveBusqueda(valores);
  if (!ComprobarModoNavegar()) return;
  Ordenar();
  auto it = std::lower_bound(vista_.begin(), vista_.end(), k,
                             [](const Entrada& a, const std::string& b) { return a.clave < b; });
  // Past the last key the cursor goes to the last row with eof_ set. In an empty view this gives
  // -1, which Colocar accepts.
  const long i = std::min<long>(it - vista_.begin(), static_cast<long>(vista_.size()) - 1);
  Colocar(i, false, it == vista_.end());
  Desplazado();
}

void TTable::SetRange(const std::vector<TValor>& desde, const std::vector<TValor>& hasta) {
  // Both keys are built before anything changes, so a bad bound leaves the previous range in
  // force.
  std::string d = ClaveBusqueda(desde), h = ClaveBusqueda(hasta);
  if (!ComprobarModoNavegar()) return;
  desde_ = std::move(d);
  hasta_ = std::move(h);
  hayRango_ = true;
  Reconstruir();
  // Reconstruir tries to keep the old row; a new range starts at its first row instead.
  Colocar(0, true, false);
  Desplazado();
}

void TTable::CancelRange() {
  if (!almacen_) return;
  if (!ComprobarModoNavegar()) return;
  hayRango_ = false;
  Reconstruir();
  Colocar(0, true, false);
  Desplazado();
}

// ------------------------------------------------------------ filters

void TTable::SetFilter(std::string_view texto) {
  if (almacen_) {
    TFiltro f(texto, almacen_->e);  // a bad expression leaves the old one in force
    // With filtering on, a refused post stops here, before either the old expression or its text
    // has been replaced.
    if (filtrada_ && !ComprobarModoNavegar()) return;
    filtro_ = f;
  }
  // For a closed table only the text is kept, and Open parses it against the layout.
  filtroTexto_ = texto;
  if (almacen_ && filtrada_) {
    Reconstruir();
    Colocar(0, true, false);
    Desplazado();
  }
}

void TTable::SetFiltered(bool v) {
  if (!almacen_) {
    // Open applies the flag when it builds the view.
    filtrada_ = v;
    return;
  }
  if (!ComprobarModoNavegar()) return;
  filtrada_ = v;
  Reconstruir();
  Colocar(0, true, false);
  Desplazado();
}

// ------------------------------------------------------------ editing

bool TTable::EmpezarAlta(long fila) {
  // A negative `fila` adds at the end of the view, another value at the cursor's row. It only
  // decides where the new row is shown; Insertar gives it the next id in either case.
  if (!ComprobarModoNavegar()) return false;
  try {
    if (BeforeInsert) BeforeInsert(*this);
  } catch (const EAbort&) {
    return false;
  }
  // The place is taken after the pending row was posted or dropped.
  filaAlta_ = fila < 0 ? static_cast<long>(vista_.size())
                       : std::clamp(pos_, 0L, static_cast<long>(vista_.size()));
  buffer_ = RegistroVacio(almacen_->e);
  // The insert state is entered before OnNewRecord, so the handler can write default values
  // through the fields.
  estado_ = TDataSetState::dsInsert;
  modificado_ = false;
  idEdicion_ = 0;
  // Cleared so that a value other than 0 after OnNewRecord shows that the handler posted the row
  // itself.
  ultimoAlta_ = 0;
  try {
    if (OnNewRecord) OnNewRecord(*this);
  } catch (const EAbort&) {
    // The handler may have left the insert state before it aborted; then there is no new row to
    // drop.
    if (estado_ == TDataSetState::dsInsert || estado_ == TDataSetState::dsEdit) {
      DescartarEdicion();
      AvisarDatos(nullptr);
    }
    return false;
  }
  if (estado_ != TDataSetState::dsInsert) {
    // The handler posted the row itself, or dropped it by moving away.
    return ultimoAlta_ != 0;
  }
  modificado_ = false;  // defaults are not edits: a move drops the row
  Desplazado();
  return true;
}

bool TTable::Append() {
  ComprobarActiva();
  return EmpezarAlta(-1);
}

bool TTable::Insert() {
  ComprobarActiva();
  return EmpezarAlta(0);
}

int TTable::FilaAlta() const {
  if (estado_ != TDataSetState::dsInsert) return -1;
  // Clamped again on each call, because other tables on the store can shrink the view while the
  // insert is pending.
  return static_cast<int>(std::clamp(filaAlta_, 0L, static_cast<long>(vista_.size())));
}

void TTable::Edit() {
  ComprobarActiva();
  if (estado_ != TDataSetState::dsBrowse) return;
  // With no row to edit, Edit begins a new one.
  if (vista_.empty() || pos_ < 0) {
    Append();
    return;
  }
  const std::uint64_t id = vista_[static_cast<std::size_t>(pos_)].id;
  // A copy: the store and the other tables see nothing of the edit until Post, and Cancel only has
  // to throw it away.
  buffer_ = almacen_->registros.at(id);
  idEdicion_ = id;
  estado_ = TDataSetState::dsEdit;
  modificado_ = false;
  AvisarEnlaces(nullptr);
}

bool TTable::Post() {
  ComprobarActiva();
  if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert) return true;
  try {
    if (BeforePost) BeforePost(*this);
  } catch (const EAbort&) {
    return false;
  }
  // BeforePost may have posted or cancelled the row itself; nothing is left to do then.
  if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert) return true;
  const TEstructura& e = almacen_->e;
  for (std::size_t i = 0; i < e.campos.size(); ++i) {
    auto it = presentacion_.find(Mayusculas(e.campos[i].nombre));
    if (it == presentacion_.end() || it->second.mascara.empty()) continue;
    // Masks are checked before anything is changed, so a refusal leaves the table in edit with its
    // buffer whole and the user can correct the value.
    const std::string v = TextoCampo(e.campos[i], buffer_);
    if (!CumpleMascara(it->second.mascara, v))
      throw EMascaraInvalida(e.campos[i].nombre, "El valor '" + v + "' del campo " +
                                                     e.campos[i].nombre +
                                                     " no cumple su máscara " +
                                                     it->second.mascara + ".");
  }
  // Moved out first, because DescartarEdicion clears the buffer and the id.
  TRegistro fila = std::move(buffer_);
  const bool alta = estado_ == TDataSetState::dsInsert;
  const std::uint64_t id = idEdicion_;
  // Another table on the store may have deleted the row meanwhile. The buffer is put back before
  // throwing, so the edit is not lost.
  if (!alta && !almacen_->registros.count(id)) {
    buffer_ = std::move(fila);
    throw EDatabaseError("El registro que se editaba en " + TableName + " ya no existe.");
  }
  // The table returns to browse before the store changes; otherwise the links and events that
  // follow would read the emptied buffer through Registro.
  DescartarEdicion();
  if (alta)
    ultimoAlta_ = almacen_->Insertar(fila, this);
  else
    almacen_->Modificar(id, fila, this);
  ultimoPosteado_ = alta ? ultimoAlta_ : id;
  if (AfterPost) AfterPost(*this);
  AvisarDatos(nullptr);
  return true;
}

void TTable::Cancel() {
  ComprobarActiva();
  if (estado_ == TDataSetState::dsBrowse) return;
  // The stored row was not touched by the edit, so dropping the buffer is the whole undo.
  DescartarEdicion();
  AvisarDatos(nullptr);
}

bool TTable::Delete() {
  ComprobarActiva();
  // A new row is not in the store yet, so deleting it only cancels the insert, and the result is
  // false.
  if (estado_ == TDataSetState::dsInsert) {
    Cancel();
    return false;
  }
  if (vista_.empty() || pos_ < 0)
    throw EDatabaseError("No se puede borrar: la tabla " + TableName + " está vacía.");
  // Taken before the event, so the row that was current is deleted even if BeforeDelete moves the
  // cursor.
  const std::uint64_t id = vista_[static_cast<std::size_t>(pos_)].id;
  try {
    if (BeforeDelete) BeforeDelete(*this);
  } catch (const EAbort&) {
    return false;
  }
  // BeforeDelete may have closed the table or, checked below, deleted the row itself.
  if (!almacen_) return false;
  DescartarEdicion();
  if (!almacen_->registros.count(id)) return false;
  almacen_->Borrar(id, this);
  if (AfterDelete) AfterDelete(*this);
  Desplazado();
  return true;
}

void TTable::DisableControls() { ++controles_; }

void TTable::EnableControls() {
  // Calls may be nested, and one without a matching DisableControls does nothing here.
  if (controles_ > 0) --controles_;
  if (controles_ == 0 && datosPendientes_) {
    // Cleared before the call, so a change made by the handler can be recorded anew.
    datosPendientes_ = false;
    if (OnDataChange) OnDataChange(*this, nullptr);
  }
  if (controles_ == 0 && enlacesPendientes_) {
    enlacesPendientes_ = false;
    AvisarEnlaces(nullptr);
  }
}

// ------------------------------------------------------------ management

bool TTable::Exists() const {
  const fs::path dbf = Archivo();
  // A table kept in memory counts as existing even when it has no file.
  if (AlmacenVivo(dbf)) return true;
  std::error_code ec;
  return fs::is_regular_file(dbf, ec);
}

void TTable::FlushBuffers() {
  // A retained store is still marked as changed, so each call tries its file again.
  if (almacen_ && almacen_->sucio) GuardarAlmacen(almacen_);
}

void TTable::CreateTable() {
  const fs::path dbf = Archivo();
  if (AlmacenAbierto(dbf))
    throw EDatabaseError("No se puede crear la tabla " + TableName + ": está abierta.");
  // Bad field definitions throw here, before an existing file is replaced.
  TEstructura e = EstructuraDe(FieldDefs);
  // Check the tags against the new fields before anything is written.
  for (const TIndexDef& d : IndexDefs) {
    std::size_t p = 0;
    while (p <= d.Fields.size()) {
      std::size_t q = d.Fields.find('+', p);
      if (q == std::string::npos) q = d.Fields.size();
      const int i = e.BuscarCampo(d.Fields.substr(p, q - p));
      if (i < 0 || e.campos[static_cast<std::size_t>(i)].memo >= 0)
        throw EDatabaseError("Índice " + d.Name + " no válido en la tabla " + TableName + ".");
      p = q + 1;
    }
  }
  const std::string clave = ClaveArchivo(dbf);
  try {
    EscribirTabla(dbf, ArchivoHermano(dbf, "dbt"), e, {});
    // The new file replaces what memory kept of the old one.
    Soltar(clave);
  } catch (const EDatabaseError& x) {
    if (!MemoriaPermitida(dbf)) throw;
    Retener(NuevoAlmacen(dbf, std::move(e)), x.what());
  }
  // Also recorded when the table lives only in memory, so that other objects can open it by these
  // tag names.
  IndicesRegistrados()[clave] = IndexDefs;
}

void TTable::EmptyTable() {
  const fs::path dbf = Archivo();
  // With a live store the rows must be cleared there; rewriting only the file would let the next
  // save bring them back.
  if (std::shared_ptr<TAlmacen> a = AlmacenVivo(dbf)) {
    for (TTable* t : a->tablas)
      if (t->estado_ != TDataSetState::dsBrowse) t->Cancel();
    a->registros.clear();
    a->sucio = true;
    GuardarAlmacen(a);
    for (TTable* t : a->tablas) {
      // Clearing the map told no view, so each one is rebuilt here and still holds ids of rows
      // that are gone until then.
      t->Reconstruir();
      t->Colocar(-1, true, true);
      t->AvisarDatos(nullptr);
    }
    return;
  }
  // With no live store the file is read only for its layout, which is then written back without
  // rows.
  TEstructura e;
  std::vector<TRegistro> lista;
  LeerTabla(dbf, ArchivoHermano(dbf, "dbt"), e, lista);
  try {
    EscribirTabla(dbf, ArchivoHermano(dbf, "dbt"), e, {});
  } catch (const EDatabaseError& x) {
    if (!MemoriaPermitida(dbf)) throw;
    Retener(NuevoAlmacen(dbf, std::move(e)), x.what());
  }
}

void TTable::DeleteTable() {
  const fs::path dbf = Archivo();
  if (AlmacenAbierto(dbf))
    throw EDatabaseError("No se puede borrar la tabla " + TableName + ": está abierta.");
  // What memory kept of it goes with it.
  Soltar(ClaveArchivo(dbf));
  std::error_code ec;
  if (!fs::is_regular_file(dbf, ec))
    throw EDatabaseError("No existe la tabla " + dbf.string() + ".");
  const fs::path dbt = ArchivoHermano(dbf, "dbt"), mdx = ArchivoHermano(dbf, "mdx");
  if (!fs::remove(dbf, ec) || ec)
    throw EDatabaseError("No se puede borrar " + dbf.string() + ": " + CausaSistema(ec));
  // The results are not looked at: a table may have no memo or index file.
  fs::remove(dbt, ec);
  fs::remove(mdx, ec);
  IndicesRegistrados().erase(ClaveArchivo(dbf));
}

void CopiarTabla(std::string_view dbOrigen, std::string_view tablaOrigen,
                 std::string_view dbDestino, std::string_view tablaDestino) {
  const fs::path origen = ArchivoTabla(dbOrigen, tablaOrigen);
  const fs::path destino = ArchivoTabla(dbDestino, tablaDestino);
  // Source and destination are one file, perhaps spelled differently; there is nothing to copy.
  if (ClaveArchivo(origen) == ClaveArchivo(destino)) return;
  if (AlmacenAbierto(destino))
    throw EDatabaseError("No se puede copiar sobre la tabla " + destino.string() +
                         ": está abierta.");
  std::shared_ptr<TAlmacen> a = AlmacenVivo(origen);
  // Pending changes are saved first, so that the copy made from the file includes them.
  if (a && a->sucio) GuardarAlmacen(a);
  const std::string clave = ClaveArchivo(destino);
  // A source kept in memory is copied from there: its file is stale.
  if (a && a->sucio) {
    std::vector<const TRegistro*> lista;
    for (const auto& [id, r] : a->registros) lista.push_back(&r);
    try {
      EscribirTabla(destino, ArchivoHermano(destino, "dbt"), a->e, lista);
      Soltar(clave);
    } catch (const EDatabaseError& x) {
      if (!MemoriaPermitida(destino)) throw;
      auto copia = NuevoAlmacen(destino, a->e);
      // The rows are numbered again from 1 in id order, which keeps their physical order.
      for (const auto& [id, r] : a->registros) copia->registros.emplace(copia->siguiente++, r);
      Retener(copia, x.what());
    }
    return;
  }
  std::string error;
  const fs::path dbtOrigen = ArchivoHermano(origen, "dbt");
  std::error_code ec;
  try {
    // The memo file is copied before the table, so if it fails the destination's .dbf is still
    // untouched. A source without a memo file goes straight on.
    if (fs::is_regular_file(dbtOrigen, ec) &&
        !CopiarArchivoAtomico(dbtOrigen, ArchivoHermano(destino, "dbt"), &error))
      throw EDatabaseError("No se puede copiar " + dbtOrigen.string() + ": " + error);
    if (!CopiarArchivoAtomico(origen, destino, &error))
      throw EDatabaseError("No se puede copiar " + origen.string() + ": " + error);
    Soltar(clave);
  } catch (const EDatabaseError& x) {
    // Where the copy may live in memory, the source's rows are read there;
    // a source that cannot be read is the error it was.
    if (!MemoriaPermitida(destino) || !fs::is_regular_file(origen, ec)) throw;
    TEstructura e;
    std::vector<TRegistro> lista;
    LeerTabla(origen, dbtOrigen, e, lista);
    auto copia = NuevoAlmacen(destino, std::move(e));
    for (TRegistro& r : lista) copia->registros.emplace(copia->siguiente++, std::move(r));
    // From here the copy exists in memory only, with the failed write as its cause, until a later
    // save succeeds.
    Retener(copia, x.what());
  }
}

}  // namespace plat::dbase
