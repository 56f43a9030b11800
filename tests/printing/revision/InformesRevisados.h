#pragma once
// Every report the print, PDF, clipboard and e-mail commands make of an
// open timetable, made headless as the program makes them and each read
// back by the check of RevisionImpresos.h: the timetable opened as the
// program opens a file (fresh settings, the file, its settings file beside
// it, the working tables rebuilt from the model), the layout models set as
// a user sets them, then one report kind at a time, its pages taken before
// they become a PDF (and the PDF, when asked, read back).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/informe/QuickRep.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/printing/revision/RevisionImpresos.h"

class TDataMod;

namespace revision {

namespace fs = std::filesystem;

// The report kinds, by the names the bench and the test use: the single
// timetables ("profesor", "grupo", "aula"), the overviews ("profesores",
// "grupos", "aulas"), the subject timetable of every subject
// ("asignatura"), the list of placed sessions ("colocadas"), the clipboard
// copies of the six tabs ("copia-profesor" ... "copia-aulas") and the
// teachers' e-mail ("correo": each teacher's timetable and his tutor
// group's, the PDFs the e-mail sends).
const std::vector<std::string>& NombresInformes();
bool EsInforme(std::string_view nombre);

// What a user changes before printing: nothing ("defecto"), the cell model
// 2 (subject, group or teacher, room) with 5 lines ("modelo2"), the same in
// landscape ("apaisado"), the default model printed in colour ("color");
// for every timetable kind.
enum class TAjuste { Defecto, Modelo2, Apaisado, Color };
const std::vector<std::string>& NombresAjustes();
bool AjusteDeNombre(std::string_view nombre, TAjuste& a);
const char* NombreAjuste(TAjuste a);
// Whether the kind's pages depend on the layout models at all (the lists,
// the subject timetable and the clipboard copies do not all: a copy has no
// paper or colour).
bool DependeDelAjuste(std::string_view informe, TAjuste a);

// A page layout a user picks in the print set-up and cell layout dialogs:
// one to three timetables across the sheet ("Columnas"), the paper (any row
// of the dialog's list, upright), the cell model 1..4 and its lines a cell;
// and, when given, the four margins in millimetres (the widest a quarter of
// the sheet's side at most, so that half of it is left) and the size of
// every font of the model (cells, day names, hour labels, lists, header);
// for every timetable kind. Named "c2-octavilla-m4-l3" (columns, paper,
// model, lines), "c3-a4-m2-l1-b40-f72" with margins and fonts.
struct TDisposicion {
  int columnas = 1;
  int papel = 7;   // row of the paper list: A4
  int modelo = 1;  // as the dialog numbers them
  int lineas = 5;
  int margen = -1;  // millimetres; -1 the file's
  int fuente = 0;   // points; 0 the file's
  bool operator==(const TDisposicion&) const = default;
};
// The papers of the print set-up dialog's list, by the first word of their
// row in lower case ("a4", "letter", "octavilla", "c10", "definido").
const std::vector<std::string>& NombresPapel();
std::string NombreDisposicion(const TDisposicion& d);
bool DisposicionDeNombre(std::string_view nombre, TDisposicion& d);
// The margins and font sizes the table tries: the narrowest and widest
// margins, the smallest and largest sizes the font box offers.
inline constexpr int MargenesTabla[] = {0, 40};
inline constexpr int FuentesTabla[] = {8, 72};
// Every layout of the table: 1, 2 and 3 columns x A4, Letter, A3 and
// Octavilla x models 1..4 x 1, 3, 5 and 8 lines; every other paper of the
// list with 1, 2 and 3 columns, the models and lines 1..8 in turn; and the
// four papers with 1, 2 and 3 columns under the narrowest and widest
// margins and the smallest and largest fonts, the models and lines in turn.
std::vector<TDisposicion> TablaDisposiciones();

// Takes the documents the reports hand to the engine, and has the engine
// under it write the PDFs when asked.
class TMotorCaptura : public informe::TMotorInformes {
 public:
  explicit TMotorCaptura(informe::TMotorInformes& real) : real_(real) {}
  const informe::TMetricaFuentes& Metrica() const override { return real_.Metrica(); }
  void Previsualizar(informe::TQuickRep& q) override;
  bool Imprimir(const informe::TDocumento&) override { return false; }
  bool ExportarPdf(const informe::TDocumento& doc, const std::string& archivo) override;

  struct TCaptura {
    std::string archivo;  // empty for a preview
    informe::TDocumento doc;
  };
  std::vector<TCaptura> capturas;
  bool escribir = false;  // the PDFs written, else only taken

 private:
  informe::TMotorInformes& real_;
};

class TRevision {
 public:
  // `dirPrograma`: an empty program folder of its own. `real`: the engine
  // that measures and writes (the Qt one: the program's metrics).
  TRevision(const fs::path& dirPrograma, informe::TMotorInformes& real);
  ~TRevision();
  TRevision(const TRevision&) = delete;
  TRevision& operator=(const TRevision&) = delete;

  // Opens the timetable file; false with the reason when it cannot.
  bool Abrir(const fs::path& dat, std::string* error);
  // The layout models as the file left them, then the setting.
  void Ajustar(TAjuste a);
  // The layout models as the file left them, then the layout.
  void Ajustar(const TDisposicion& d);
  // How a report is read back.
  struct TOpciones {
    // pdftotext, to read back the PDFs written (empty: not read back).
    std::string pdftotext;
    // Of the e-mail's PDFs, only the first ones are read back (0: all).
    int leerPdf = 0;
    // The e-mail marks every teacher, or only every n-th (a sample).
    int cadaProfesor = 1;
  };
  // Makes the report kind and checks it. With `salida`, its PDFs (and the
  // copies' texts) are written into that folder and read back; the
  // e-mail's PDFs are always written (into `salida`, else the program
  // folder) and read back. `error` says why a report could not be made.
  TCifras Revisar(std::string_view informe, const fs::path& salida, const TOpciones& o,
                  std::string* error);

 private:
  TCifras Horario(int tipo, const fs::path& salida, const std::string& pdftotext, std::string* error);
  TCifras Resumen(int tipo, const fs::path& salida, const std::string& pdftotext, std::string* error);
  TCifras Asignaturas(const fs::path& salida, const std::string& pdftotext, std::string* error);
  TCifras Colocadas(const fs::path& salida, const std::string& pdftotext, std::string* error);
  TCifras Copia(int tipo, const fs::path& salida, std::string* error);
  TCifras Correo(const fs::path& salida, const TOpciones& o, std::string* error);
  // The PDF read back against its pages: how many of their texts it does
  // not hold as they show, each noted in `c`.
  int Releer(const informe::TDocumento& doc, const fs::path& pdf, const std::string& pdftotext,
             TCifras& c);

  fs::path dir_;
  TMotorCaptura motor_;
  plat::UiSinPantalla ui_;
  std::unique_ptr<TDataMod> dm_;
  std::vector<char> modelos_;  // the models and choices as the file left them
  std::vector<TFuente> fuentes_;  // their fonts, model after model
};

}  // namespace revision
