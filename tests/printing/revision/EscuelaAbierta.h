#pragma once
// One school open at a time for the printed-timetable checks: the cases of
// one school share its opening, and the school is closed before the Qt
// application goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/qt/Informes.h"
#include "tests/TempDir.h"
#include "tests/printing/revision/InformesRevisados.h"
#include "tests/printing/revision/RevisionImpresos.h"

namespace revision {

// TArchivos::De(e) gives school e's timetable file, made when first asked.
template <class TEscuela, class TArchivos>
class TEscuelaAbierta {
 public:
  // The check over school e, reopened only when the last case had another;
  // nullptr and `error` when it cannot be opened.
  static TRevision* De(TEscuela e, std::string* error) {
    auto& a = Unica();
    if (!a || a->escuela_ != e) {
      a.reset();
      // The file first: making it takes the model for a while.
      const std::filesystem::path archivo = TArchivos::De(e);
      a = std::make_unique<TEscuelaAbierta>(e);
      if (!a->revision_.Abrir(archivo, &a->error_)) a->abierta_ = false;
    }
    *error = a->error_;
    return a->abierta_ ? &a->revision_ : nullptr;
  }
  static void Cerrar() { Unica().reset(); }
  explicit TEscuelaAbierta(TEscuela e) : escuela_(e), revision_(dir_.ruta(), plat::InstalarInformesQt()) {}

  // A test environment that closes the school at the program's end.
  class Cierre : public ::testing::Environment {
   public:
    void TearDown() override { Cerrar(); }
  };

 private:
  static std::unique_ptr<TEscuelaAbierta>& Unica() {
    static std::unique_ptr<TEscuelaAbierta> a;
    return a;
  }
  TEscuela escuela_;
  TempDir dir_;
  TRevision revision_;
  std::string error_;
  bool abierta_ = true;
};

// The first faults a check found, one a line, for a failure's message.
inline std::string Ejemplos(const TCifras& c) {
  std::string r;
  for (const std::string& e : c.Ejemplos()) r += "\n  " + e;
  return r;
}

}  // namespace revision
