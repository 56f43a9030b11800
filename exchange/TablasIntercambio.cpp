/*
 * Finds or creates the exchange folder, locates table files in it and checks the fields of an
 * opened table. A caller looks a file up, opens it with AbrirTabla, then obtains fields through
 * Exigir or Opcional, which both apply the same class and width tests. No state is kept between
 * calls: all of it lives in the TTable the caller passes in.
 */
#include "exchange/TablasIntercambio.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/files/Archivos.h"

namespace intercambio {

using plat::dbase::TField;
using plat::dbase::TFieldType;

// A folder that already exists is returned with its mode untouched; just a newly created one is
// narrowed to its owner.
fs::path CarpetaKtemp(const fs::path& dirPrograma) {
  const fs::path k = plat::DirKtemp(dirPrograma);
  std::error_code ec;
  if (fs::is_directory(k, ec)) return k;
  fs::create_directories(k, ec);
  if (ec) throw EDatabaseError("No se puede crear la carpeta de intercambio " + k.string() + ": " +
                               plat::CausaSistema(ec));
  // Converters of other users have no business in it.
  ::chmod(k.c_str(), 0700);
  return k;
}

fs::path TablaExistente(const fs::path& carpeta, std::string_view archivo) {
  const fs::path p = plat::BuscarArchivo(carpeta, archivo);
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p : fs::path();
}

// Three outcomes: a regular file gives its path, a missing one an empty path, and anything else
// under that name throws.
fs::path TablaALeer(const fs::path& carpeta, std::string_view archivo) {
  const fs::path p = plat::BuscarArchivo(carpeta, archivo);
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (fs::is_regular_file(st)) return p;
  if (fs::exists(st))
    throw EDatabaseError("No se puede abrir la tabla " + p.string() + ": no es un archivo.");
  return {};
}

void AbrirTabla(TTable& t, const fs::path& carpeta, std::string_view archivo) {
  t.Close();
  t.DatabaseName = carpeta.string();
  t.TableName = std::string(archivo);
  // Clearing the index matters when `t` is reused: one left from an earlier table would change the
  // row order.
  t.SetIndexName("");
  t.Open();
}

namespace {

bool EsDeClase(const TField& f, TClase clase) {
  switch (clase) {
    case TClase::Texto:
      return f.DataType() == TFieldType::ftString;
    case TClase::Numero:
      return f.TipoDbase() == 'N' || f.TipoDbase() == 'F';
    case TClase::Logico:
      return f.TipoDbase() == 'L';
    case TClase::Cualquiera:
      return true;
  }
  return true;
}

const char* NombreClase(TClase clase) {
  switch (clase) {
    case TClase::Texto:
      return "de texto";
    case TClase::Numero:
      return "numérico";
    case TClase::Logico:
      return "lógico";
    case TClase::Cualquiera:
      break;
  }
  return "";
}

}  // namespace

// Absence is the one tolerated case; a field that exists with the wrong class still throws. With
// `ancho` 10, a text field of 8 characters is refused and one of 12 passes.
TField* Opcional(TTable& t, std::string_view campo, TClase clase, int ancho) {
  TField* f = t.FindField(campo);
  if (!f) return nullptr;
  const std::string donde =
      "El campo " + std::string(campo) + " de la tabla " + t.TableName;
  if (!EsDeClase(*f, clase)) throw EDatabaseError(donde + " no es " + NombreClase(clase) + ".");
  if (ancho > 0 && clase == TClase::Texto && f->Size() < ancho)
    throw EDatabaseError(donde + " tiene " + std::to_string(f->Size()) +
                         " caracteres; necesita " + std::to_string(ancho) + ".");
  return f;
}

TField& Exigir(TTable& t, std::string_view campo, TClase clase, int ancho) {
  TField* f = Opcional(t, campo, clase, ancho);
  if (!f)
    throw EDatabaseError("Falta el campo " + std::string(campo) + " en la tabla " + t.TableName +
                         ".");
  return *f;
}

// Only the padding at the end goes: " AB  " becomes " AB".
std::string Texto(TTable& t, std::string_view campo) {
  std::string s = t.FieldByName(campo).AsString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace intercambio
