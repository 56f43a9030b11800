/*
 * Builds a modal dialog in code that asks for one of two paper sizes and one of two orientations.
 * PreguntarPapelConDialogo creates it on the stack, translates it, resets both choices, runs it
 * and copies them into the caller's TPapelLista. The choices live only in the radio buttons: the
 * setters tick one and the getters read them back as 0 or 1. FormConfImp points to the living
 * dialog, and AlMostrarConfImp can act on it once its event loop runs.
 */
#include "printing/qt/ConfImp.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/TraducirForma.h"

TFormConfImp* FormConfImp = nullptr;
std::function<void(TFormConfImp&)> AlMostrarConfImp;

namespace {

// A sheet drawn upright or lying, as the orientation buttons show it.
QIcon Hoja(bool apaisada) {
  QPixmap p(28, 28);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  g.setBrush(Qt::white);
  const QRect r = apaisada ? QRect(2, 7, 24, 15) : QRect(7, 2, 15, 24);
  g.drawRect(r);
  for (int i = 1; i <= 3; ++i) {
    // Three text lines at fifths of the height, in whole pixels: the upright sheet (top 2, height
    // 24) gets them at 6, 11 and 16, the lying one (top 7, height 15) at 10, 13 and 16.
    const int y = r.top() + i * r.height() / 5;
    g.drawLine(r.left() + 3, y, r.right() - 3, y);
  }
  return QIcon(p);
}

}  // namespace

TFormConfImp::TFormConfImp(QWidget* owner) : QDialog(owner) {
  FormConfImp = this;
  setObjectName("FormConfImp");
  setWindowTitle(QStringLiteral("Imprimir en"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  setPalette(pal);
  setAutoFillBackground(true);
  auto* raiz = new QVBoxLayout(this);

  RGPapel = new QGroupBox(QString::fromUtf8("Tamaño de hoja"), this);
  RGPapel->setObjectName("RGPapel");
  auto* papel = new QGridLayout(RGPapel);
  RBA4 = new QRadioButton(QStringLiteral("A4"), RGPapel);
  RBA3 = new QRadioButton(QStringLiteral("A3"), RGPapel);
  papel->addWidget(RBA4, 0, 0);
  papel->addWidget(RBA3, 0, 1);
  raiz->addWidget(RGPapel);

  RGOrienta = new QGroupBox(QString::fromUtf8("Orientación"), this);
  RGOrienta->setObjectName("RGOrienta");
  auto* orienta = new QGridLayout(RGOrienta);
  // Both share RGOrienta as parent, which makes them exclude each other although they sit in
  // separate layouts. They carry no text, so the accessible name is what tells them apart to a
  // screen reader.
  RBVertical = new QRadioButton(RGOrienta);
  RBApaisado = new QRadioButton(RGOrienta);
  RBVertical->setAccessibleName(QStringLiteral("Vertical"));
  RBApaisado->setAccessibleName(QStringLiteral("Apaisado"));
  SBVertical = new QToolButton(RGOrienta);
  SBVertical->setObjectName("SBVertical");
  SBVertical->setIcon(Hoja(false));
  SBVertical->setIconSize(QSize(28, 28));
  SBApaisado = new QToolButton(RGOrienta);
  SBApaisado->setObjectName("SBApaisado");
  SBApaisado->setIcon(Hoja(true));
  SBApaisado->setIconSize(QSize(28, 28));
  auto* uno = new QHBoxLayout;
  uno->addWidget(RBVertical);
  uno->addWidget(SBVertical);
  uno->addStretch();
  auto* dos = new QHBoxLayout;
  dos->addWidget(RBApaisado);
  dos->addWidget(SBApaisado);
  dos->addStretch();
  orienta->addLayout(uno, 0, 0);
  orienta->addLayout(dos, 0, 1);
  raiz->addWidget(RGOrienta);
  // The picture picks its orientation.
  connect(SBVertical, &QToolButton::clicked, this, [this] { PonerOrienta(0); });
  connect(SBApaisado, &QToolButton::clicked, this, [this] { PonerOrienta(1); });

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), this);
  BitBtn1->setObjectName("BitBtn1");
  botones->addWidget(BOK);
  botones->addWidget(BitBtn1);
  raiz->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  PonerPapel(0);
  PonerOrienta(0);
}

TFormConfImp::~TFormConfImp() {
  // Cleared only when it still points here, so that a dialog created later keeps its own pointer.
  if (FormConfImp == this) FormConfImp = nullptr;
}

int TFormConfImp::Papel() const { return RBA3->isChecked() ? 1 : 0; }
int TFormConfImp::Orienta() const { return RBApaisado->isChecked() ? 1 : 0; }
// Ticking one button is enough, as its sibling is released by itself. A value other than 1 picks
// A4.
void TFormConfImp::PonerPapel(int i) { (i == 1 ? RBA3 : RBA4)->setChecked(true); }
void TFormConfImp::PonerOrienta(int i) { (i == 1 ? RBApaisado : RBVertical)->setChecked(true); }

bool PreguntarPapelConDialogo(TPapelLista& papel) {
  TFormConfImp d(QApplication::activeWindow());
  plat::TraducirForma(&d);
  d.PonerOrienta(0);
  d.PonerPapel(0);
  // The zero timer fires inside exec(), when the dialog is already running. The hook is tested
  // again there because it may have been emptied meanwhile.
  if (AlMostrarConfImp)
    QTimer::singleShot(0, &d, [&d] {
      if (AlMostrarConfImp) AlMostrarConfImp(d);
    });
  const bool ok = d.exec() == QDialog::Accepted;
  // Written on Cancel too, so the caller has to look at the result before using the paper.
  papel.Papel = d.Papel();
  papel.Orienta = d.Orienta();
  return ok;
}
