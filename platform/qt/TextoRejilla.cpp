/*
 * Stateless helpers that carry text between Windows-1252 bytes, UTF-8 and QString, and shape
 * titles, typed text and column widths. Both TextoSinControles overloads share one template and
 * differ in what counts as a control character; the font-based AnchoEnPixeles feeds the arithmetic
 * one.
 */
#include "platform/qt/TextoRejilla.h"

#include <algorithm>

#include <QFontMetrics>

#include "platform/dbase/Tabla.h"
#include "platform/text/Texto.h"

namespace plat {

std::string TextoCaracterInvalido(std::string_view titulo) {
  std::string t;
  for (char c : titulo) {
    if (c == '&') continue;
    t += c == '~' ? ' ' : c;
  }
  while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
  return "Caracter inválido. Campo: " + Win1252AUtf8(t);
}

QString QDeWin1252(std::string_view s) {
  const std::string u = Win1252AUtf8(s);
  // The explicit length keeps any zero byte inside the text from cutting it short.
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string Win1252DeQ(const QString& s) { return Utf8AWin1252(s.toUtf8().toStdString()); }

QString TituloEnLineas(std::string_view titulo) {
  const auto [primera, segunda] = dbase::DividirTitulo(titulo);
  // The mark itself decides, as in LineasTitulo, so a title ending in "~" still takes two lines.
  if (titulo.find('~') == std::string_view::npos) return QDeWin1252(primera);
  return QDeWin1252(primera) + QLatin1Char('\n') + QDeWin1252(segunda);
}

int LineasTitulo(std::string_view titulo) {
  return titulo.find('~') == std::string_view::npos ? 1 : 2;
}

int AnchoEnPixeles(int caracteres, int anchoCaracter, int margen) {
  // Negative inputs count as 0: 10 characters of 7 pixels with margin 6 give 76, and -3 characters
  // give 6.
  return std::max(0, caracteres) * std::max(0, anchoCaracter) + std::max(0, margen);
}

namespace {

// The rule of both texts below, over any sequence of characters.
template <typename Texto, typename EsControl>
Texto SinControles(const Texto& texto, EsControl esControl, typename Texto::value_type espacio) {
  Texto limpio;
  bool pendiente = false;  // a run of controls inside the text
  for (const auto c : texto) {
    if (esControl(c)) {
      // A space is owed only once text has been written, and paid only when more follows:
      // "\tA\r\nB\t" becomes "A B". Ordinary spaces are not controls and stay as typed.
      pendiente = !limpio.isEmpty();
      continue;
    }
    if (pendiente) limpio.push_back(espacio);
    pendiente = false;
    limpio.push_back(c);
  }
  return limpio;
}

}  // namespace

QString TextoSinControles(const QString& texto) {
  return SinControles(texto, [](QChar c) { return c.category() == QChar::Other_Control; },
                      QLatin1Char(' '));
}

std::string TextoSinControles(std::string_view win1252) {
  // QByteArray offers the isEmpty and push_back that the template also uses on QString.
  return SinControles(QByteArray(win1252.data(), static_cast<qsizetype>(win1252.size())),
                      [](char c) {
                        // Without the cast, accented letters would be negative where char is
                        // signed and pass for controls. Bytes 0x80 to 0x9F are kept because
                        // Windows-1252 puts printable characters there, such as the euro sign at
                        // 0x80.
                        const auto b = static_cast<unsigned char>(c);
                        return b < 0x20 || b == 0x7F;
                      },
                      ' ')
      .toStdString();
}

int AnchoEnPixeles(int caracteres, const QFontMetrics& fm) {
  return AnchoEnPixeles(caracteres, fm.horizontalAdvance(QLatin1Char('0')));
}

}  // namespace plat
