#include "platform/dbase/Dbf.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

namespace plat::dbase {

void Abort() { throw EAbort(); }

namespace {

constexpr int kBloqueDbt = 512;

unsigned Leer16(std::string_view d, std::size_t p) {
  return static_cast<unsigned char>(d[p]) | (static_cast<unsigned char>(d[p + 1]) << 8);
}
std::uint32_t Leer32(std::string_view d, std::size_t p) {
  return static_cast<std::uint32_t>(Leer16(d, p)) |
         (static_cast<std::uint32_t>(Leer16(d, p + 2)) << 16);
}
void Poner16(std::string& d, std::size_t p, unsigned v) {
  d[p] = static_cast<char>(v & 0xFF);
  d[p + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Poner32(std::string& d, std::size_t p, std::uint32_t v) {
  Poner16(d, p, v & 0xFFFF);
  Poner16(d, p + 2, v >> 16);
}

std::string_view Recortar(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Danado(const std::string& nombre, const std::string& que) {
  throw EDatabaseError("La tabla " + nombre + " está dañada: " + que + ".");
}

// Parses a whole decimal number; false for blanks or any stray character.
bool ANumero(std::string_view texto, double& valor) {
  texto = Recortar(texto);
  if (texto.empty() || texto.size() > 64) return false;
  std::string s(texto);
  for (char& c : s)
    if (c == ',') c = '.';
  double v = 0;
  if (!plat::LeerNumero(s, v) || !std::isfinite(v)) return false;
  valor = v;
  return true;
}

std::string MayusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

TFieldType TDefCampo::Tipo() const {
  switch (tipo) {
    case 'C': return TFieldType::ftString;
    case 'N':
      if (decimales == 0 && longitud <= 6) return TFieldType::ftSmallint;
      if (decimales == 0 && longitud <= 11) return TFieldType::ftInteger;
      return TFieldType::ftFloat;
    case 'F': return TFieldType::ftFloat;
    case 'L': return TFieldType::ftBoolean;
    case 'D': return TFieldType::ftDate;
    case 'M': return TFieldType::ftMemo;
    default: return TFieldType::ftUnknown;
  }
}

int TEstructura::BuscarCampo(std::string_view nombre) const {
  for (std::size_t i = 0; i < campos.size(); ++i)
    if (CompararSinMayusculas(campos[i].nombre, Recortar(nombre)) == 0)
      return static_cast<int>(i);
  return -1;
}

TEstructura EstructuraDe(const std::vector<TFieldDef>& defs) {
  TEstructura e;
  e.version = 0x03;
  if (defs.empty()) throw EDatabaseError("Una tabla necesita al menos un campo.");
  for (const TFieldDef& d : defs) {
    TDefCampo c;
    c.nombre = MayusculasAscii(Recortar(d.Name));
    if (c.nombre.empty() || c.nombre.size() > 10)
      throw EDatabaseError("Nombre de campo no válido: '" + d.Name + "'.");
    if (e.BuscarCampo(c.nombre) >= 0)
      throw EDatabaseError("Campo repetido: " + c.nombre + ".");
    switch (d.DataType) {
      case TFieldType::ftString:
        c.tipo = 'C';
        c.longitud = d.Size;
        if (c.longitud < 1 || c.longitud > 254)
          throw EDatabaseError("Tamaño no válido del campo " + c.nombre + ".");
        break;
      case TFieldType::ftSmallint: c.tipo = 'N'; c.longitud = 6; break;
      case TFieldType::ftInteger: c.tipo = 'N'; c.longitud = 11; break;
      case TFieldType::ftFloat: c.tipo = 'N'; c.longitud = 20; c.decimales = 4; break;
      case TFieldType::ftBoolean: c.tipo = 'L'; c.longitud = 1; break;
      case TFieldType::ftDate: c.tipo = 'D'; c.longitud = 8; break;
      case TFieldType::ftMemo: c.tipo = 'M'; c.longitud = 10; break;
      case TFieldType::ftUnknown:
        throw EDatabaseError("Tipo no válido del campo " + c.nombre + ".");
    }
    if (c.tipo == 'N') {
      if (d.Precision > 0) c.longitud = d.Precision;
      if (d.Decimals >= 0) c.decimales = d.Decimals;
      if (c.longitud > 20 || c.decimales > 15 || (c.decimales > 0 && c.decimales + 2 > c.longitud))
        throw EDatabaseError("Tamaño no válido del campo " + c.nombre + ".");
    }
    if (c.tipo == 'M') {
      c.memo = e.numMemos++;
      e.version = 0x83;
    }
    c.desplazamiento = e.longitudRegistro;
    e.longitudRegistro += c.longitud;
    e.campos.push_back(c);
  }
  if (e.campos.size() > 255 || e.longitudRegistro > 65535)
    throw EDatabaseError("La tabla tiene demasiados campos.");
  return e;
}

TRegistro RegistroVacio(const TEstructura& e) {
  TRegistro r;
  r.datos.assign(static_cast<std::size_t>(e.longitudRegistro), ' ');
  r.memos.assign(static_cast<std::size_t>(e.numMemos), std::string());
  r.bloques.assign(static_cast<std::size_t>(e.numMemos), 0);
  return r;
}

// ---------------------------------------------------------------- reading

struct TArchivoMemos {
  std::string datos;
  std::string nombre;
  bool dbase4 = false;
  std::size_t tamBloque = kBloqueDbt;
  // dBase III: where the first end mark at or after each block lies, so
  // that finding a memo's end never scans the file again.
  std::vector<std::size_t> finales;

  void Preparar() {
    if (dbase4) return;
    finales.assign(datos.size() / kBloqueDbt + 1, std::string::npos);
    std::size_t siguiente = std::string::npos;
    for (std::size_t p = datos.size(); p-- > 0;) {
      if (datos[p] == '\x1A') siguiente = p;
      if (p % kBloqueDbt == 0) finales[p / kBloqueDbt] = siguiente;
    }
  }

  // The memo at a block; throws when it lies outside the file.
  std::string_view Memo(std::size_t bloque) const {
    std::string_view dbt(datos);
    if (bloque == 0 || tamBloque == 0 || bloque > dbt.size() / tamBloque)
      Danado(nombre, "un memo apunta fuera de su archivo");
    const std::size_t inicio = bloque * tamBloque;
    if (inicio >= dbt.size()) Danado(nombre, "un memo apunta fuera de su archivo");
    if (dbase4) {
      if (dbt.size() - inicio < 8 || static_cast<unsigned char>(dbt[inicio]) != 0xFF ||
          static_cast<unsigned char>(dbt[inicio + 1]) != 0xFF)
        Danado(nombre, "bloque de memo no válido");
      const std::uint32_t largo = Leer32(dbt, inicio + 4);
      if (largo < 8 || largo - 8 > dbt.size() - inicio - 8)
        Danado(nombre, "un memo pasa del final de su archivo");
      return dbt.substr(inicio + 8, largo - 8);
    }
    const std::size_t fin = finales[inicio / kBloqueDbt];
    if (fin == std::string::npos) Danado(nombre, "un memo no tiene final");
    return dbt.substr(inicio, fin - inicio);
  }
};

namespace {

std::string TextoMemo(const TRegistro& r, std::size_t m) {
  if (m < r.bloques.size() && r.bloques[m] != 0 && r.origen)
    return std::string(r.origen->Memo(r.bloques[m]));
  return m < r.memos.size() ? r.memos[m] : std::string();
}

// The text of a memo about to change: it no longer comes from the file.
std::string& MemoEditable(TRegistro& r, std::size_t m) {
  if (r.memos.size() <= m) r.memos.resize(m + 1);
  if (r.bloques.size() <= m) r.bloques.resize(m + 1, 0);
  r.bloques[m] = 0;
  return r.memos[m];
}

[[noreturn]] void SinMemoria(const std::string& nombre) {
  throw EDatabaseError("No hay memoria bastante para la tabla " + nombre + ".");
}

void Analizar(std::string_view d, std::string_view dbt, bool hayDbt, const std::string& nombre,
              TEstructura& e, std::vector<TRegistro>& registros);

}  // namespace

void AnalizarTabla(std::string_view d, std::string_view dbt, bool hayDbt,
                   const std::string& nombre, TEstructura& e,
                   std::vector<TRegistro>& registros) {
  try {
    Analizar(d, dbt, hayDbt, nombre, e, registros);
  } catch (const std::bad_alloc&) {
    registros.clear();
    SinMemoria(nombre);
  } catch (const std::length_error&) {
    registros.clear();
    SinMemoria(nombre);
  }
}

namespace {

void Analizar(std::string_view d, std::string_view dbt, bool hayDbt, const std::string& nombre,
              TEstructura& e, std::vector<TRegistro>& registros) {
  e = TEstructura();
  registros.clear();
  if (d.size() < 32) Danado(nombre, "la cabecera está incompleta");
  e.version = static_cast<unsigned char>(d[0]);
  if ((e.version & 0x07) != 3)
    throw EDatabaseError("La tabla " + nombre + " no es de dBase III/IV.");
  const std::uint32_t numRegistros = Leer32(d, 4);
  const std::size_t largoCabecera = Leer16(d, 8);
  const std::size_t largoRegistro = Leer16(d, 10);
  e.idioma = static_cast<unsigned char>(d[29]);
  if (largoCabecera < 33 || largoCabecera > d.size())
    Danado(nombre, "la cabecera pasa del final del archivo");
  std::size_t p = 32;
  e.longitudRegistro = 1;
  while (true) {
    if (p >= largoCabecera) Danado(nombre, "la lista de campos no tiene final");
    if (d[p] == '\x0D') break;
    if (largoCabecera - p < 32) Danado(nombre, "un campo pasa del final de la cabecera");
    TDefCampo c;
    std::string_view n = d.substr(p, 11);
    n = n.substr(0, std::min(n.find('\0'), n.size()));
    c.nombre = std::string(Recortar(n));
    c.tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(d[p + 11])));
    c.longitud = static_cast<unsigned char>(d[p + 16]);
    c.decimales = static_cast<unsigned char>(d[p + 17]);
    if (c.tipo == 'C') {
      // Clipper-style wide text fields keep the high byte in the decimals.
      c.longitud += c.decimales * 256;
      c.decimales = 0;
    }
    if (c.nombre.empty() || c.longitud == 0) Danado(nombre, "un campo no tiene nombre o tamaño");
    if (c.tipo == 'M') {
      if (c.longitud != 10) Danado(nombre, "un campo memo no mide 10");
      c.memo = e.numMemos++;
    }
    // A date is always AAAAMMDD; a shorter field could not hold one.
    if (c.tipo == 'D' && c.longitud != 8) Danado(nombre, "un campo fecha no mide 8");
    c.desplazamiento = e.longitudRegistro;
    e.longitudRegistro += c.longitud;
    e.campos.push_back(c);
    p += 32;
  }
  if (e.campos.empty()) Danado(nombre, "no tiene campos");
  if (static_cast<std::size_t>(e.longitudRegistro) != largoRegistro)
    Danado(nombre, "el tamaño de registro no cuadra con sus campos");
  if (numRegistros > (d.size() - largoCabecera) / largoRegistro)
    Danado(nombre, "tiene menos registros de los que dice su cabecera");

  // What the records will cost, before any is made.
  const std::size_t porRegistro =
      sizeof(TRegistro) + 64 + static_cast<std::size_t>(e.numMemos) * (sizeof(std::string) + 4) +
      (largoRegistro > 15 ? largoRegistro : 0);
  if (d.size() + dbt.size() > kLimiteTabla ||
      numRegistros > (kLimiteTabla - d.size() - dbt.size()) / porRegistro)
    throw EDatabaseError("La tabla " + nombre + " es demasiado grande.");

  std::shared_ptr<TArchivoMemos> memos;
  std::vector<bool> comprobados;
  if (e.numMemos > 0) {
    if (!hayDbt) throw EDatabaseError("Falta el archivo de memos de la tabla " + nombre + ".");
    if (dbt.size() < 24) Danado(nombre, "la cabecera del archivo de memos está incompleta");
    memos = std::make_shared<TArchivoMemos>();
    memos->datos.assign(dbt);
    memos->nombre = nombre;
    memos->dbase4 = e.MemoDbase4();
    if (memos->dbase4) {
      const unsigned t = Leer16(dbt, 20);
      if (t != 0) memos->tamBloque = t;
    }
    memos->Preparar();
    comprobados.assign(dbt.size() / memos->tamBloque + 1, false);
  }

  registros.reserve(numRegistros);
  for (std::uint32_t i = 0; i < numRegistros; ++i) {
    std::string_view bytes = d.substr(largoCabecera + i * largoRegistro, largoRegistro);
    if (bytes[0] == '*') continue;  // deleted records stay behind
    TRegistro r;
    r.datos.assign(bytes);
    r.datos[0] = ' ';
    if (memos) {
      r.memos.assign(static_cast<std::size_t>(e.numMemos), std::string());
      r.bloques.assign(static_cast<std::size_t>(e.numMemos), 0);
      r.origen = memos;
    }
    for (const TDefCampo& c : e.campos) {
      if (c.memo < 0) continue;
      std::string_view ptr = Recortar(BytesCampo(c, r));
      if (ptr.empty()) continue;
      std::size_t bloque = 0;
      for (char ch : ptr) {
        if (ch < '0' || ch > '9' || bloque > 100000000) Danado(nombre, "puntero de memo no válido");
        bloque = bloque * 10 + static_cast<std::size_t>(ch - '0');
      }
      if (bloque == 0) continue;
      // A damaged memo refuses the table now; its text is read when asked for.
      if (bloque >= comprobados.size() || !comprobados[bloque]) {
        memos->Memo(bloque);
        comprobados[bloque] = true;
      }
      r.bloques[static_cast<std::size_t>(c.memo)] = static_cast<std::uint32_t>(bloque);
    }
    registros.push_back(std::move(r));
  }
}

}  // namespace

void LeerTabla(const fs::path& dbf, const fs::path& dbt, TEstructura& e,
               std::vector<TRegistro>& registros) {
  std::string datos, memos, error;
  std::error_code ec;
  const bool hayDbt = !dbt.empty() && fs::is_regular_file(dbt, ec);
  const std::uintmax_t tam = fs::file_size(dbf, ec);
  if (!ec && (tam > kLimiteTabla || (hayDbt && fs::file_size(dbt, ec) > kLimiteTabla - tam)))
    throw EDatabaseError("La tabla " + dbf.filename().string() + " es demasiado grande.");
  if (!LeerArchivo(dbf, datos, &error))
    throw EDatabaseError("No se puede abrir la tabla " + dbf.string() + ": " + error);
  // The memo file is read only when the table needs it.
  if (hayDbt && datos.size() >= 32) {
    unsigned char v = static_cast<unsigned char>(datos[0]);
    if ((v & 0x80) && !LeerArchivo(dbt, memos, &error))
      throw EDatabaseError("No se puede leer " + dbt.string() + ": " + error);
  }
  AnalizarTabla(datos, memos, hayDbt, dbf.filename().string(), e, registros);
}

// ---------------------------------------------------------------- writing

void ComponerTabla(const TEstructura& e, const std::vector<const TRegistro*>& registros,
                   std::string& dbf, std::string& dbt) {
  const std::size_t nc = e.campos.size();
  const std::size_t largoCabecera = 32 + 32 * nc + 1;
  const std::size_t lr = static_cast<std::size_t>(e.longitudRegistro);
  dbf.assign(largoCabecera, '\0');
  unsigned char version = e.version;
  if (e.numMemos > 0 && !(version & 0x80)) version = 0x83;
  if (e.numMemos == 0) version &= 0x7F;
  dbf[0] = static_cast<char>(version);
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  dbf[1] = static_cast<char>(tm.tm_year % 100);
  dbf[2] = static_cast<char>(tm.tm_mon + 1);
  dbf[3] = static_cast<char>(tm.tm_mday);
  Poner32(dbf, 4, static_cast<std::uint32_t>(registros.size()));
  Poner16(dbf, 8, static_cast<unsigned>(largoCabecera));
  Poner16(dbf, 10, static_cast<unsigned>(lr));
  dbf[28] = 0;  // no production index: ours live in memory
  dbf[29] = static_cast<char>(e.idioma);
  for (std::size_t i = 0; i < nc; ++i) {
    const TDefCampo& c = e.campos[i];
    const std::size_t p = 32 + 32 * i;
    std::memcpy(&dbf[p], c.nombre.data(), std::min<std::size_t>(c.nombre.size(), 10));
    dbf[p + 11] = c.tipo;
    if (c.tipo == 'C') {
      dbf[p + 16] = static_cast<char>(c.longitud & 0xFF);
      dbf[p + 17] = static_cast<char>(c.longitud >> 8);
    } else {
      dbf[p + 16] = static_cast<char>(c.longitud);
      dbf[p + 17] = static_cast<char>(c.decimales);
    }
  }
  dbf[largoCabecera - 1] = '\x0D';

  const bool dbase4 = e.MemoDbase4();
  dbt.clear();
  if (e.numMemos > 0) {
    dbt.assign(kBloqueDbt, '\0');
    if (dbase4) Poner16(dbt, 20, kBloqueDbt);
  }
  dbf.reserve(largoCabecera + lr * registros.size() + 1);
  std::string reg;
  // Records that shared a memo in the file they came from share it again.
  std::map<std::pair<const TArchivoMemos*, std::uint32_t>, std::size_t> escritos;
  for (const TRegistro* r : registros) {
    reg = r->datos;
    reg.resize(lr, ' ');
    reg[0] = ' ';
    for (const TDefCampo& c : e.campos) {
      if (c.memo < 0) continue;
      const std::size_t m = static_cast<std::size_t>(c.memo);
      const bool delArchivo = m < r->bloques.size() && r->bloques[m] != 0 && r->origen;
      std::string ptr(10, ' ');
      std::pair<const TArchivoMemos*, std::uint32_t> clave{nullptr, 0};
      if (delArchivo) {
        clave = {r->origen.get(), r->bloques[m]};
        if (auto it = escritos.find(clave); it != escritos.end()) {
          std::snprintf(ptr.data(), 11, "%10zu", it->second);
          std::memcpy(&reg[static_cast<std::size_t>(c.desplazamiento)], ptr.data(), 10);
          continue;
        }
      }
      const std::string texto = TextoMemo(*r, m);
      if (!texto.empty()) {
        const std::size_t bloque = dbt.size() / kBloqueDbt;
        if (delArchivo) escritos.emplace(clave, bloque);
        if (bloque > 999999999) throw EDatabaseError("El archivo de memos es demasiado grande.");
        std::snprintf(ptr.data(), 11, "%10zu", bloque);
        if (dbase4) {
          std::string cab(8, '\0');
          cab[0] = cab[1] = '\xFF';
          cab[2] = '\x08';
          Poner32(cab, 4, static_cast<std::uint32_t>(texto.size() + 8));
          dbt += cab;
          dbt += texto;
        } else {
          dbt += texto;
          dbt += "\x1A\x1A";
        }
        dbt.resize((dbt.size() + kBloqueDbt - 1) / kBloqueDbt * kBloqueDbt, '\0');
        if (dbt.size() > kLimiteTabla)
          throw EDatabaseError("El archivo de memos es demasiado grande.");
      }
      std::memcpy(&reg[static_cast<std::size_t>(c.desplazamiento)], ptr.data(), 10);
    }
    dbf += reg;
  }
  dbf += '\x1A';
  if (e.numMemos > 0) Poner32(dbt, 0, static_cast<std::uint32_t>(dbt.size() / kBloqueDbt));
}

void EscribirTabla(const fs::path& dbf, const fs::path& dbt, const TEstructura& e,
                   const std::vector<const TRegistro*>& registros) {
  std::string datos, memos, error;
  try {
    ComponerTabla(e, registros, datos, memos);
  } catch (const std::bad_alloc&) {
    SinMemoria(dbf.filename().string());
  } catch (const std::length_error&) {
    SinMemoria(dbf.filename().string());
  }
  // The memo file goes first: a table whose save failed still points at
  // memos that exist. The error names the file already.
  if (e.numMemos > 0 && !EscribirArchivo(dbt, memos, &error))
    throw EDatabaseError("No se puede escribir " + error);
  if (!EscribirArchivo(dbf, datos, &error)) throw EDatabaseError("No se puede escribir " + error);
}

// ---------------------------------------------------------------- fields

std::string_view BytesCampo(const TDefCampo& c, const TRegistro& r) {
  const std::size_t p = static_cast<std::size_t>(c.desplazamiento);
  if (p >= r.datos.size()) return {};
  return std::string_view(r.datos).substr(p, static_cast<std::size_t>(c.longitud));
}

std::string TextoCampo(const TDefCampo& c, const TRegistro& r) {
  if (c.memo >= 0) return TextoMemo(r, static_cast<std::size_t>(c.memo));
  std::string_view b = BytesCampo(c, r);
  switch (c.tipo) {
    case 'C': {
      while (!b.empty() && (b.back() == ' ' || b.back() == '\0')) b.remove_suffix(1);
      return std::string(b);
    }
    case 'N':
    case 'F': {
      double v;
      if (!NumeroCampo(c, r, v)) return std::string();
      return plat::NumeroCifras(v, 15);
    }
    case 'L': {
      const char ch = b.empty() ? ' ' : b[0];
      if (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') return "T";
      if (ch == 'F' || ch == 'f' || ch == 'N' || ch == 'n') return "F";
      return std::string();
    }
    default: return std::string(Recortar(b));
  }
}

bool NumeroCampo(const TDefCampo& c, const TRegistro& r, double& valor) {
  valor = 0;
  if (c.tipo == 'L') {
    const std::string t = TextoCampo(c, r);
    if (t.empty()) return false;
    valor = t == "T" ? 1 : 0;
    return true;
  }
  const std::string t = c.memo >= 0 ? TextoCampo(c, r) : std::string(BytesCampo(c, r));
  if (!ANumero(t, valor)) {
    valor = 0;
    return false;
  }
  return true;
}

void PonerNulo(const TDefCampo& c, TRegistro& r) {
  if (c.memo >= 0) {
    MemoEditable(r, static_cast<std::size_t>(c.memo)).clear();
    return;
  }
  std::memset(&r.datos[static_cast<std::size_t>(c.desplazamiento)], ' ',
              static_cast<std::size_t>(c.longitud));
}

void PonerNumero(const TDefCampo& c, TRegistro& r, double valor) {
  if (c.tipo == 'L') {
    r.datos[static_cast<std::size_t>(c.desplazamiento)] = valor != 0 ? 'T' : 'F';
    return;
  }
  if (c.tipo != 'N' && c.tipo != 'F') {
    PonerTexto(c, r, plat::NumeroCifras(valor, 15));
    return;
  }
  if (!std::isfinite(valor))
    throw EDatabaseError("Valor no válido para el campo " + c.nombre + ".");
  std::string s = plat::NumeroDecimales(valor, c.decimales);
  if (s.empty() || s.size() > static_cast<std::size_t>(c.longitud)) {
    throw EDatabaseError("El valor " + (s.empty() ? plat::NumeroCifras(valor, 15) : s) +
                         " no cabe en el campo " + c.nombre + ".");
  }
  // No "-0" in the file.
  if (s.find_first_not_of("-0.") == std::string::npos) s = plat::NumeroDecimales(0.0, c.decimales);
  s.insert(0, static_cast<std::size_t>(c.longitud) - s.size(), ' ');
  std::memcpy(&r.datos[static_cast<std::size_t>(c.desplazamiento)], s.data(), s.size());
}

void PonerTexto(const TDefCampo& c, TRegistro& r, std::string_view texto) {
  if (c.memo >= 0) {
    MemoEditable(r, static_cast<std::size_t>(c.memo)).assign(texto);
    return;
  }
  const std::size_t p = static_cast<std::size_t>(c.desplazamiento);
  const std::size_t ancho = static_cast<std::size_t>(c.longitud);
  switch (c.tipo) {
    case 'N':
    case 'F': {
      if (Recortar(texto).empty()) return PonerNulo(c, r);
      double v;
      if (!ANumero(texto, v))
        throw EMascaraInvalida(c.nombre, "'" + std::string(texto) +
                                             "' no es un número válido para el campo " + c.nombre +
                                             ".");
      return PonerNumero(c, r, v);
    }
    case 'L': {
      const std::string t = MayusculasAscii(Recortar(texto));
      if (t.empty()) return PonerNulo(c, r);
      if (t == "T" || t == "TRUE" || t == "Y" || t == "S" || t == "1") {
        r.datos[p] = 'T';
      } else if (t == "F" || t == "FALSE" || t == "N" || t == "0") {
        r.datos[p] = 'F';
      } else {
        throw EDatabaseError("'" + std::string(texto) + "' no es un valor lógico válido.");
      }
      return;
    }
    case 'D': {
      std::string_view t = Recortar(texto);
      if (t.empty()) return PonerNulo(c, r);
      if (t.size() != 8 || t.size() > ancho ||
          t.find_first_not_of("0123456789") != std::string_view::npos)
        throw EDatabaseError("'" + std::string(texto) + "' no es una fecha AAAAMMDD.");
      std::memcpy(&r.datos[p], t.data(), t.size());
      return;
    }
    default: {
      // Bounded by the field; the rest is padded with blanks.
      const std::size_t n = std::min(texto.size(), ancho);
      std::memcpy(&r.datos[p], texto.data(), n);
      std::memset(&r.datos[p + n], ' ', ancho - n);
    }
  }
}

}  // namespace plat::dbase
