#pragma once
// The printable objects of a report and its bands: labels, memos, data
// texts, expressions, system data, shapes and pictures, placed on bands in
// report pixels relative to the band's top-left corner. A disabled object
// prints nothing. Captions are Windows-1252 texts, as the model keeps them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/informe/Pagina.h"

namespace plat::informe {

class TQuickRep;
class TQRBand;

// The rows a report or a sub-detail band runs over (a table, a query, a
// list). Field texts are Windows-1252.
class TConjuntoDatos {
 public:
  virtual ~TConjuntoDatos() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual std::string Campo(std::string_view nombre) const = 0;
};

// A picture that cannot be read (missing, unreadable or of an unknown
// format).
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// `linea` (UTF-8) broken at its blanks into lines no wider than `ancho` in
// font `f`, as a wrapping object lays it out; a word wider than that stands
// on a line of its own.
std::vector<std::string> PartirTexto(const TMetricaFuentes& m, const TFuente& f, const std::string& linea,
                                     double ancho);

// Lines drawn along the edges of an object or a band.
struct TQRFrame {
  bool DrawTop = false, DrawBottom = false, DrawLeft = false, DrawRight = false;
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
};
// The frame's lines along the edges of the box `r` of the page.
void PintarMarco(TPagina& pagina, const TQRFrame& f, const TRectF& r);

// What an object needs to print itself onto a page.
struct TContextoImpresion {
  TPagina& Pagina;
  const TMetricaFuentes& Metrica;
  const TQuickRep& Informe;
  double X = 0, Y = 0;  // band origin on the page
};

class TQRPrintable {
 public:
  virtual ~TQRPrintable() = default;
  TQRPrintable(const TQRPrintable&) = delete;
  TQRPrintable& operator=(const TQRPrintable&) = delete;

  std::string Name;
  int Tag = 0;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  bool Transparent = true;  // else the box is filled with Color first
  TColor Color = clWhite;
  TQRFrame Frame;

  // The report's font until the object gets its own.
  bool ParentFont = true;
  const TFuente& Font() const;
  void SetFont(const TFuente& f);
  void SetFontColor(TColor c);

  TQRBand* Parent() const { return parent_; }
  TQuickRep& Report() const { return informe_; }
  // Moves the object onto another band of the same report.
  void SetParent(TQRBand* banda);
  void BringToFront();
  void SendToBack();

  void SetBounds(double l, double t, double w, double h) { Left = l; Top = t; Width = w; Height = h; }
  TRectF Caja() const { return {Left, Top, Width, Height}; }

  // Adds what the object shows to the page; called only when enabled.
  virtual void Print(TContextoImpresion& c) const;

 protected:
  explicit TQRPrintable(TQuickRep& informe) : informe_(informe) {}
  // The box on the page, the fill and the frame.
  TRectF CajaEnPagina(const TContextoImpresion& c) const;
  void PrintFondo(TContextoImpresion& c) const;
  void PrintMarco(TContextoImpresion& c) const;
  // Lines of Windows-1252 text laid out in the box by the alignment.
  void PrintTexto(TContextoImpresion& c, const std::vector<std::string>& lineas, TAlignment a,
                  bool wordWrap, bool autoSize) const;

 private:
  friend class TQuickRep;
  friend class TQRBand;
  TQuickRep& informe_;
  TQRBand* parent_ = nullptr;
  int64_t orden_ = 0;
  TFuente font_ = FuenteInforme();
};

// A fixed caption.
class TQRLabel : public TQRPrintable {
 public:
  std::string Caption;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = false;
  bool WordWrap = false;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

// Several lines, wrapped at the box's width.
class TQRMemo : public TQRPrintable {
 public:
  std::vector<std::string> Lines;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool WordWrap = true;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

// A field of a data set's current row.
class TQRDBText : public TQRPrintable {
 public:
  TConjuntoDatos* DataSet = nullptr;
  std::string DataField;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = false;
  bool WordWrap = false;
  // Called with the field's text (Windows-1252) as it is about to print;
  // the handler may change what prints.
  std::function<void(const TQRDBText* Sender, std::string& Value)> OnPrint;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

// A text computed when the object prints (fields joined, totals).
class TQRExpr : public TQRPrintable {
 public:
  std::function<std::string()> Expression;  // Windows-1252 result
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = false;
  bool WordWrap = false;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

enum class TQRSysDataType { qrsPageNumber, qrsDetailNo, qrsDateTime, qrsDate, qrsTime, qrsReportTitle };

// Page number, detail number, date and time of the run, report title; Text
// goes before the value.
class TQRSysData : public TQRPrintable {
 public:
  TQRSysDataType Data = TQRSysDataType::qrsPageNumber;
  std::string Text;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = false;
  std::string Valor() const;  // Windows-1252
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

enum class TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine };

class TQRShape : public TQRPrintable {
 public:
  TQRShapeType Shape = TQRShapeType::qrsRectangle;
  TPen Pen;
  TBrush Brush;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

struct TQRPicture {
  std::shared_ptr<const TImagen> Imagen;
  bool Empty() const { return !Imagen; }
  // Reads a JPEG, BMP, PNG or GIF file; EInvalidGraphic when it cannot.
  void LoadFromFile(const std::filesystem::path& archivo);
  void Clear() { Imagen.reset(); }
};

class TQRImage : public TQRPrintable {
 public:
  TQRPicture Picture;
  bool Stretch = false;
  void Print(TContextoImpresion& c) const override;

 protected:
  friend class TQuickRep;
  using TQRPrintable::TQRPrintable;
};

enum class TQRBandType {
  rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbSubDetail, rbGroupHeader,
  rbGroupFooter
};

class TQRBand {
 public:
  virtual ~TQRBand() = default;
  TQRBand(const TQRBand&) = delete;
  TQRBand& operator=(const TQRBand&) = delete;

  std::string Name;
  TQRBandType BandType;
  double Height = 20;
  bool Enabled = true;
  bool Transparent = true;
  TColor Color = clWhite;
  TQRFrame Frame;
  bool ForceNewPage = false;    // start a new page before this band (when the page holds bands)
  bool ForceNewColumn = false;  // start a new column before it (when the column holds bands)

  // PrintBand false leaves the band out.
  std::function<void(TQRBand* Sender, bool& PrintBand)> BeforePrint;
  std::function<void(TQRBand* Sender, bool BandPrinted)> AfterPrint;

  TQuickRep& ParentReport() const { return informe_; }
  // The band's width: one column for the bands that flow in columns, the
  // printable width for the page header, page footer and title.
  double Width() const;
  // Objects on the band in creation order (painting follows their z-order).
  const std::vector<TQRPrintable*>& Controls() const { return controles_; }

 protected:
  TQRBand(TQuickRep& informe, TQRBandType tipo) : BandType(tipo), informe_(informe) {}

 private:
  friend class TQuickRep;
  friend class TQRPrintable;
  TQuickRep& informe_;
  std::vector<TQRPrintable*> controles_;
};

// A band printed once per row of its own data set (following the master's
// row) or, without a data set, as long as OnNeedData answers MoreData. Its
// header and footer print around its rows; with PrintIfEmpty they print even
// when it has no rows, as long as the master's detail band printed.
class TQRSubDetail : public TQRBand {
 public:
  TConjuntoDatos* DataSet = nullptr;
  std::function<void(TQRSubDetail* Sender, bool& MoreData)> OnNeedData;
  bool PrintIfEmpty = true;
  TQRBand* HeaderBand = nullptr;
  TQRBand* FooterBand = nullptr;

 protected:
  friend class TQuickRep;
  explicit TQRSubDetail(TQuickRep& informe) : TQRBand(informe, TQRBandType::rbSubDetail) {}
};

}  // namespace plat::informe
