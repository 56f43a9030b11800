// A dBase table and its memo file (the input is the table, "|DBT|", the
// memo file): opened, every row and field read, FindKey on each field, the
// first row edited and posted; a table we saved opens again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/Dbase.h"
#include "tests/fuzz/Comun.h"

using namespace plat::dbase;

namespace {

// Drives one table through reading, searching and editing, then has it reopened. The target writes
// the input's parts to the shared folder, Recorrer works on the open table, and Close must return
// before the reopening check applies. Refusals inside single steps are swallowed so that the walk
// goes on.
void Recorrer(TTable& t) {
  const int campos = t.FieldCount();
  std::vector<std::string> primera;
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < campos; ++i) {
      TField& f = t.Fields(i);
      const std::string s = f.AsString();
      // Keeps the first row alone: with 3 fields, the size reaches 3 at the end of row one and
      // later rows add nothing.
      if (primera.size() < static_cast<std::size_t>(campos)) primera.push_back(s);
      (void)f.AsInteger();
      (void)f.AsFloat();
      (void)f.IsNull();
    }
  }
  for (int i = 0; i < campos && i < static_cast<int>(primera.size()); ++i) {
    try {
      t.SetIndexName(t.Fields(i).FieldName());
      t.FindKey({primera[static_cast<std::size_t>(i)]});
      t.FindKey({std::string("20240131")});
      t.FindKey({12.5});
    } catch (const EDatabaseError&) {
    }
  }
  try {
    t.SetIndexName("");
  } catch (const EDatabaseError&) {
  }
  t.First();
  if (t.Eof()) return;
  t.Edit();
  for (int i = 0; i < campos; ++i) {
    TField& f = t.Fields(i);
    for (const char* v : {"20240131", "X", "12.5", "T", ""}) {
      try {
        f.SetAsString(v);
      } catch (const EDatabaseError&) {
      }
    }
    // Puts the first row's own text back after the trial values, so the post carries it wherever
    // the field takes it.
    try {
      f.SetAsString(i < static_cast<int>(primera.size()) ? primera[static_cast<std::size_t>(i)]
                                                          : std::string());
    } catch (const EDatabaseError&) {
    }
  }
  try {
    t.Post();
  } catch (const EDatabaseError&) {
    // A refused post must not leave the edit pending when the caller closes the table.
    t.Cancel();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const auto [dbf, dbt] = fuzz::Partir(datos, "|DBT|");
  const fs::path dir = fuzz::Carpeta();
  std::error_code ec;
  // The folder outlives the input and the memo is not always written, so an earlier one would
  // otherwise be paired with this table.
  fs::remove(dir / "t.dbt", ec);
  fuzz::Escribir(dir / "t.dbf", dbf);
  // A null view means no separator; "abc|DBT|" gives an empty but non-null view, so an empty memo
  // file is written.
  if (dbt.data() != nullptr) fuzz::Escribir(dir / "t.dbt", dbt);
  bool guardada = false;
  {
    TTable t;
    t.DatabaseName = dir.string();
    t.TableName = "t";
    try {
      t.Open();
    } catch (const EDatabaseError&) {
      return 0;
    }
    try {
      Recorrer(t);
      t.Close();
      guardada = true;
    } catch (const EDatabaseError&) {
      // A value the engine refused, or a save that failed: both reported.
    }
  }
  if (guardada) {
    TTable t;
    t.DatabaseName = dir.string();
    t.TableName = "t";
    try {
      t.Open();
    } catch (const EDatabaseError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      fuzz::Roto("a table we saved does not open");
    }
  }
  return 0;
}
