#pragma once
// What the readers and writers of the data frame share: field access that
// never throws on a bad value, and the small table chores.

#include <map>
#include <string>
#include <string_view>

#include "platform/dbase/Tabla.h"

namespace datos {

using plat::dbase::TTable;

// A field's text without trailing blanks ("" when the table has no such field).
std::string Texto(TTable& t, const char* campo);
// A field's integer value; a text that is no number gives its leading
// digits (0 for none).
long Numero(TTable& t, const char* campo);
// Writers that skip a field the table does not have.
void Poner(TTable& t, const char* campo, std::string_view valor);
void PonerNumero(TTable& t, const char* campo, long valor);
// Posts a pending edit (a new subject line nobody typed into is given up
// instead). One the table refuses is kept as typed and the user is told;
// false then, and the caller must not move the table.
bool PostearPendiente(TTable& t);
void Abrir(TTable& t);
// The index, or N when the table has no such index.
void Indice(TTable& t, const std::string& indice);
// Closes the table and empties its file.
void Vaciar(TTable& t);
// Whether the working tables may be read into the model: they hold the open
// timetable. After a reset they hold none until the frame has filled them;
// read then, their emptiness would replace the user's data.
bool TablasLegibles();

// The table's picture masks set aside while the model is written into it:
// the model is the truth, and a text it holds that a mask would refuse (an
// imported file, an older version) must not cost the row.
class TMascarasApartadas {
 public:
  explicit TMascarasApartadas(TTable& t);
  ~TMascarasApartadas();
  TMascarasApartadas(const TMascarasApartadas&) = delete;
  TMascarasApartadas& operator=(const TMascarasApartadas&) = delete;

 private:
  TTable& t_;
  std::map<std::string, std::string> mascaras_;
};

}  // namespace datos
