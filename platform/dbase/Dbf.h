#pragma once
// dBase III/IV tables on disk: the .dbf file and its .dbt memo file.
//
// The engine keeps every table whole in memory; this layer only turns the
// bytes of a file into fields and records and back. Every read is checked
// against the size of the file: a truncated or damaged table is refused with
// EDatabaseError, never read past its end. Text is stored as it is in the
// file (Windows-1252 bytes).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dbase {

namespace fs = std::filesystem;

// Every error of the engine: damaged files, unknown fields, wrong states,
// values that do not fit or do not match their picture mask.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value refused by a field's picture mask on post.
class EMascaraInvalida : public EDatabaseError {
 public:
  EMascaraInvalida(const std::string& campo, const std::string& mensaje)
      : EDatabaseError(mensaje), campo_(campo) {}
  const std::string& Campo() const { return campo_; }

 private:
  std::string campo_;
};

// The silent abort an event raises to refuse an insert, a delete or a post.
// The table operation that raised the event catches it and returns false.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();

// The types a field is created with, as the data module names them.
enum class TFieldType { ftString, ftSmallint, ftInteger, ftFloat, ftBoolean, ftDate, ftMemo,
                        ftUnknown };

// A field as the file describes it.
struct TDefCampo {
  std::string nombre;       // upper case as stored, at most 10 characters
  char tipo = 'C';          // C N F L D M (other letters are kept as raw text)
  int longitud = 0;         // bytes in the record
  int decimales = 0;
  int desplazamiento = 0;   // offset in the record, after the deletion flag
  int memo = -1;            // slot among the memo fields, -1 when not a memo
  TFieldType Tipo() const;
};

// A field definition for creating a table: type and size the VCL way.
struct TFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftString;
  int Size = 0;        // characters of a string field
  int Precision = 0;   // width of a numeric field; 0 takes the type's default
  int Decimals = -1;   // decimals of a numeric field; -1 takes the type's default
};

// An index tag: a field name or an expression of text fields joined by "+".
struct TIndexDef {
  std::string Name;
  std::string Fields;
};

// The layout of one table: fields and record size.
struct TEstructura {
  std::vector<TDefCampo> campos;
  int longitudRegistro = 1;  // deletion flag included
  unsigned char version = 0x03;
  unsigned char idioma = 0x03;  // language driver byte: 0x03 is Windows-1252
  int numMemos = 0;
  bool MemoDbase4() const { return (version & 0x08) != 0 || version == 0x8B; }
  int BuscarCampo(std::string_view nombre) const;  // -1 when absent
};

// The memo file a table was read from, shared by its records: a memo is
// copied out of it only when a field asks for it, so many records pointing
// at one large memo cost one copy of the file.
struct TArchivoMemos;

// One record: its bytes (deletion flag first) and its memos. A memo is the
// text in `memos`, or, while `bloques` holds its block, the memo stored at
// that block of `origen`.
struct TRegistro {
  std::string datos;
  std::vector<std::string> memos;
  std::vector<std::uint32_t> bloques;
  std::shared_ptr<const TArchivoMemos> origen;
};

// What one table may hold in memory; a larger table is refused.
constexpr std::size_t kLimiteTabla = std::size_t{1} << 30;

// Builds the layout for a new table; throws on a bad definition.
TEstructura EstructuraDe(const std::vector<TFieldDef>& defs);

// An empty record of a layout: blanks, as dBase leaves a new record.
TRegistro RegistroVacio(const TEstructura& e);

// Reads a table. `dbt` is the memo file, used only when the table has memo
// fields (a missing memo file is an error then).
void LeerTabla(const fs::path& dbf, const fs::path& dbt, TEstructura& e,
               std::vector<TRegistro>& registros);
// Parses the bytes of a table and its memo file; `nombre` names the table in
// error messages.
void AnalizarTabla(std::string_view dbf, std::string_view dbt, bool hayDbt,
                   const std::string& nombre, TEstructura& e,
                   std::vector<TRegistro>& registros);
// Writes a table (and its memo file when it has memo fields), each through a
// temporary file renamed over the old one. Throws when a file cannot be
// written; the previous files are then left whole.
void EscribirTabla(const fs::path& dbf, const fs::path& dbt, const TEstructura& e,
                   const std::vector<const TRegistro*>& registros);
// The bytes of a table and of its memo file.
void ComponerTabla(const TEstructura& e, const std::vector<const TRegistro*>& registros,
                   std::string& dbf, std::string& dbt);

// Field values inside a record.
std::string_view BytesCampo(const TDefCampo& c, const TRegistro& r);
// Text of a field: character fields without their trailing blanks, numbers
// and dates without blanks, memos whole, logicals "T"/"F" or "".
std::string TextoCampo(const TDefCampo& c, const TRegistro& r);
// Number of a numeric field; false when blank or not a number.
bool NumeroCampo(const TDefCampo& c, const TRegistro& r, double& valor);
// Writes a field's text into a record; numbers are formatted to the field's
// width and decimals. Throws when the value does not fit or is not valid.
void PonerTexto(const TDefCampo& c, TRegistro& r, std::string_view texto);
void PonerNumero(const TDefCampo& c, TRegistro& r, double valor);
void PonerNulo(const TDefCampo& c, TRegistro& r);

}  // namespace plat::dbase
