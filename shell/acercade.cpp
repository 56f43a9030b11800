/*
 * Builds the about box with fixed positions and pictures drawn in code, and shows it modally.
 * MostrarAcercade creates the dialog, whose constructor empties the typed keys and fills in the
 * centre's texts, and translates it before it runs. While it is open, printable keys go from
 * keyPressEvent through FormKeyPress to PulsarTeclaAcercade, and its true answer reveals Image1.
 */
#include "shell/acercade.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "shell/TeclasAcercade.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"

TFormAcercade* FormAcercade = nullptr;

namespace {

// The tile of the background: a pale timetable grid.
QPixmap Baldosa() {
  QPixmap p(48, 48);
  p.fill(QColor(0xF4, 0xF7, 0xFB));
  QPainter g(&p);
  g.setPen(QColor(0xDD, 0xE5, 0xF0));
  // The lines run along the bottom and right edges only, so that repeated tiles join into a grid
  // with single lines.
  g.drawLine(0, 47, 47, 47);
  g.drawLine(47, 0, 47, 47);
  g.fillRect(8, 8, 16, 12, QColor(0xE8, 0xEF, 0xF8));
  return p;
}

// The hidden picture: a week whose every lesson found its place.
QPixmap Escondida() {
  QPixmap p(253, 313);
  p.fill(QColor(0x20, 0x30, 0x50));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor colores[] = {QColor(0xF2, 0x9E, 0x4C), QColor(0x5B, 0xC0, 0xBE), QColor(0xE8, 0x5D, 0x75),
                            QColor(0x9B, 0xC5, 0x3D), QColor(0xB3, 0x88, 0xEB)};
  // Five columns of eight cells. The colour index moves by 1 down a column and by 3 across a row,
  // modulo 5, so neighbours in a row or column differ: d=1, h=2 gives 5 % 5 = 0, and the cell to
  // its right gives 8 % 5 = 3.
  for (int d = 0; d < 5; ++d)
    for (int h = 0; h < 8; ++h)
      g.fillRect(20 + d * 44, 40 + h * 30, 40, 26, colores[(d * 3 + h) % 5]);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPointSize(14);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 4, 253, 32), Qt::AlignCenter, QStringLiteral("¡Todo colocado!"));
  return p;
}

// The logo: a sheet of a timetable with its top band.
QPixmap Logotipo() {
  QPixmap p(64, 64);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 2));
  g.setBrush(Qt::white);
  g.drawRoundedRect(4, 6, 56, 54, 6, 6);
  g.fillRect(5, 7, 55, 12, QColor(0x1F, 0x4E, 0x8C));
  const QColor c[] = {QColor(0xF2, 0x9E, 0x4C), QColor(0x5B, 0xC0, 0xBE), QColor(0xE8, 0x5D, 0x75)};
  // The last cell starts at 10 + 3 * 12 = 46 and 24 + 2 * 11 = 46, and ends at 56 and 55, inside
  // the sheet's border.
  for (int d = 0; d < 4; ++d)
    for (int h = 0; h < 3; ++h) g.fillRect(10 + d * 12, 24 + h * 11, 10, 9, c[(d + h) % 3]);
  return p;
}

// The label belongs to padre, which deletes it. The object name is what a translation by component
// name looks it up by.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, QRect r) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  l->setGeometry(r);
  return l;
}

}  // namespace

TFormAcercade::TFormAcercade(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormAcercade");
  setWindowTitle(QStringLiteral("Acerca de Morbelan E-19"));
  setFixedSize(568, 307);
  setProperty("helpContext", 1077);
  Logo = new QLabel(this);
  Logo->setGeometry(16, 16, 64, 64);
  Logo->setPixmap(Logotipo());
  LGenerador = Etiqueta(this, "LGenerador", QStringLiteral("Generador de horarios"), {96, 18, 300, 24});
  QFont grande = LGenerador->font();
  grande.setPointSize(14);
  grande.setBold(true);
  LGenerador->setFont(grande);
  LTitulo = Etiqueta(this, "LTitulo", QStringLiteral("Morbelan E-19 (2019)"), {96, 46, 300, 22});
  QFont medio = LTitulo->font();
  medio.setPointSize(11);
  LTitulo->setFont(medio);
  LVersion = Etiqueta(this, "LVersion", QStringLiteral("Versión: 19.02"), {96, 72, 300, 20});
  OvcLabelNombre = Etiqueta(this, "OvcLabelNombre", {}, {16, 110, 400, 22});
  OvcLabelNombre->setFont(medio);
  OvcLabelIdVigilarmento = Etiqueta(this, "OvcLabelIdVigilarmento", {}, {16, 136, 400, 20});
  LAviso = Etiqueta(this, "LAviso",
                    QStringLiteral("Este programa se distribuye bajo licencia. Queda prohibida su "
                                   "copia o distribución sin autorización."),
                    {16, 176, 400, 40});
  LAviso->setWordWrap(true);
  LContacto = Etiqueta(this, "LContacto",
                       QStringLiteral("Soporte y sugerencias: a través de su distribuidor."),
                       {16, 222, 400, 20});
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(568 - 253, 0, 253, 307);
  Image1->setScaledContents(false);
  Image1->setAlignment(Qt::AlignCenter);
  // Proportional and stretched into its place.
  Image1->setPixmap(Escondida().scaled(253, 307, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName("BOK");
  BOK->setGeometry(16, 262, 90, 28);
  BOK->setDefault(true);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  // The keys are global, so those typed in an earlier box would otherwise stand before the word
  // and spoil the match.
  VaciarTeclasAcercade();
  Image1->hide();
  FormCreate();
}

void TFormAcercade::FormCreate() {
  // Shows NombreCentro as it stands: it must have been filled before the box is built, for
  // instance by LeerNombreCentro. The identifier, in contrast, is read anew for each box.
  OvcLabelNombre->setText(plat::QDeUtf8(plat::Win1252AUtf8(plat::TextoCampo(NombreCentro))));
  OvcLabelIdVigilarmento->setText(
      plat::QDeUtf8(plat::Win1252AUtf8(TextoIdVigilarmento(DirPrograma))));
}

void TFormAcercade::FormKeyPress(char tecla) {
  if (PulsarTeclaAcercade(tecla)) Image1->show();
}

void TFormAcercade::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  // Printable keys end here. Enter and Escape carry no printable text, so they still reach
  // QDialog, which accepts or closes the box.
  if (!t.isEmpty() && t[0].isPrint()) {
    // The hidden word is held in Windows-1252, where its accented letter is one byte; the UTF-8
    // form would take two and never match.
    const std::string w = plat::Utf8AWin1252(QString(t[0]).toStdString());
    if (!w.empty()) FormKeyPress(w[0]);
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFormAcercade::paintEvent(QPaintEvent*) {
  // Drawn at the first paint and kept for later ones, since a QPixmap can only be made once the Qt
  // application exists.
  static const QPixmap baldosa = Baldosa();
  QPainter g(this);
  g.drawTiledPixmap(rect(), baldosa);
}

int MostrarAcercade(QWidget* propietario) {
  TFormAcercade f(propietario);
  plat::TraducirForma(&f);
  FormAcercade = &f;
  const int r = f.exec();
  // Cleared before f goes out of scope, so the pointer does not outlive the dialog.
  FormAcercade = nullptr;
  return r;
}
