#pragma once
// Two master/detail reports of the data: every connection with its member
// subject lines (TFormConexPrint), and every teacher, group or classroom
// with the subject lines that belong to it (TFormEstructPr). They share the
// list reports' logo and paper question; their page headers are their own.
// A report is made in one go; its caller previews it when Tag is 1.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbase/Tabla.h"
#include "platform/informe/DatosTabla.h"
#include "printing/Listas.h"

// The connection number of a conex.dbf abbreviation ("007" is 7); -1 when
// the text is no number or the number lies outside 1..999, so it is never
// used as an index of Conexiones.
int NumeroConexionInforme(std::string_view abrev);
// Whether the connection of that abbreviation is flexible; a number outside
// 1..999 never is.
bool ConexionFlexibleInforme(std::string_view abrev);

class TFormConexPrint : public TFormListaBase {
 public:
  explicit TFormConexPrint(const std::filesystem::path& dirPrograma);
  ~TFormConexPrint() override;

  // conex.dbf and the subject lines, whose index follows each connection.
  plat::dbase::TTable Table1, Table2;
  std::unique_ptr<informe::TDatosTabla> DataSource1;
  std::unique_ptr<informe::TDatosDetalle> DataSource2;

  // The header (aliases of the frame's objects under this report's names).
  informe::TQRBand* TitleBand1 = nullptr;
  informe::TQRLabel* QRLabel1 = nullptr;  // title
  informe::TQRLabel* QRLabel3 = nullptr;  // centre name
  informe::TQRSysData* QRExpr12 = nullptr;  // date
  informe::TQRSysData* QRExpr13 = nullptr;  // time: never printed
  // One band per connection, its caption, number and the headings.
  informe::TQRBand* QRBand1 = nullptr;
  informe::TQRLabel* QRLabel2 = nullptr;
  informe::TQRDBText* QRDBText1 = nullptr;
  informe::TQRLabel *QRLabel13 = nullptr, *QRLabel14 = nullptr, *QRLabel15 = nullptr,
                    *QRLabel16 = nullptr, *QRLabel17 = nullptr, *QRLabel18 = nullptr,
                    *QRLabel19 = nullptr, *QRLabel20 = nullptr, *QRLabel21 = nullptr,
                    *QRLabel22 = nullptr, *QRLabel4 = nullptr, *QRLabel5 = nullptr,
                    *QRLabel23 = nullptr;
  // One band per member line.
  informe::TQRSubDetail* QRSubDetail1 = nullptr;
  informe::TQRDBText* AULAS = nullptr;

  // Opens both tables; engine errors reach the caller.
  void AbrirTablas();
  void CerrarTablas();
  void QRBeforePrint(informe::TQuickRep* Sender, bool& PrintReport);
  void QRBand1BeforePrint(informe::TQRBand* Sender, bool& PrintBand);
};

class TFormEstructPr : public TFormListaBase {
 public:
  // `pestana`: the data frame's tab ("TabProfes", "TabGrupos", "TabAulas");
  // `indice`: the index its owners' table shows them in. The three tables
  // are opened here (engine errors reach the caller) and closed with the
  // report.
  TFormEstructPr(const std::string& pestana, const std::string& indice,
                 const std::filesystem::path& dirPrograma);
  ~TFormEstructPr() override;

  // The owners, their subject lines, the subject name of each line.
  plat::dbase::TTable Table1, Table2, Table3;
  std::unique_ptr<informe::TDatosTabla> DataSource1;
  std::unique_ptr<informe::TDatosDetalle> DataSource2, DataSource3;

  informe::TQRBand* TitleBand1 = nullptr;
  informe::TQRLabel* QRLabel3 = nullptr;  // centre name
  informe::TQRSysData* QRExpr12 = nullptr;  // date
  informe::TQRSysData* QRExpr13 = nullptr;  // time
  // One band per owner: its abbreviation, its name and the headings.
  informe::TQRBand* QRBand1 = nullptr;
  informe::TQRDBText* QRExprAbrev = nullptr;
  informe::TQRExpr* QRExprNombre = nullptr;
  informe::TQRLabel *QRLabel13 = nullptr, *QRLabel14 = nullptr, *QRLabel15 = nullptr,
                    *QRLabel16 = nullptr, *QRLabel17 = nullptr, *QRLabel19 = nullptr,
                    *QRLabel20 = nullptr, *QRLabel18 = nullptr, *QRLabel21 = nullptr,
                    *QRLabel22 = nullptr, *QRLabel1 = nullptr, *QRLabel2 = nullptr,
                    *QRLabel23 = nullptr;
  // One band per line.
  informe::TQRSubDetail* QRSubDetail1 = nullptr;
  informe::TQRDBText* QRDBText1 = nullptr;
  informe::TQRExpr* QRExprAulas = nullptr;

  // False for a tab that has no owners' table: nothing to print.
  bool Valida() const { return valida_; }
  void QRBeforePrint(informe::TQuickRep* Sender, bool& PrintReport);

 private:
  bool valida_ = false;
};

// The print command on the connections tab: the report made, previewed when
// the paper was confirmed, destroyed. A table that cannot be opened is
// reported. False when nothing was shown.
bool ImprimirConexiones();
// The print command's answer yes on the teachers, groups or classrooms tab.
bool ImprimirEstructura(const std::string& pestana);
