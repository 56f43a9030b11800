/*
 * Shows a modal window listing session lines in a fixed-pitch font under a title line, and prints
 * them on request. Text arrives in Windows-1252, is held by the widgets as Unicode and is
 * converted back when read for printing. MostrarSesionesQuitadas drives the order: construct,
 * translate, set the titles again, fill the list, then run until closed.
 */
#include "solutions/Quitadas.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "printing/ListasSesiones.h"

TFormQuitadas* FormQuitadas = nullptr;

namespace {
QString W(std::string_view win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }
}  // namespace

std::string TituloQuitadas() {
  const struct {
    const char* clave;
    const char* texto;
  } palabras[] = {{"SAsig", "Asig."}, {"SGrupo", "Grupo"},       {"SProf", "Prof."},
                  {"SAula", "Aula"},  {"SSesiones", "Sesiones"}, {"SConex", "Conex"}};
  std::string t;
  for (const auto& p : palabras) {
    if (!t.empty()) t += "     ";
    t += Traducir(p.clave, p.texto);
  }
  return t;
}

TFormQuitadas::TFormQuitadas(QWidget* propietario) : QDialog(propietario) {
  FormQuitadas = this;
  setObjectName(QStringLiteral("FormQuitadas"));
  setWindowTitle(QStringLiteral("Sesiones quitadas"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The lines are fixed columns: they line up only in a fixed-pitch font.
  const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* raiz = new QVBoxLayout(this);
  LabelTitulos = new QLabel(this);
  LabelTitulos->setObjectName(QStringLiteral("LabelTitulos"));
  LabelTitulos->setFont(fija);
  raiz->addWidget(LabelTitulos);
  ListBoxQuitadas = new QListWidget(this);
  ListBoxQuitadas->setObjectName(QStringLiteral("ListBoxQuitadas"));
  ListBoxQuitadas->setFont(fija);
  ListBoxQuitadas->setMinimumSize(QFontMetrics(fija).horizontalAdvance(QString(62, 'M')), 240);
  raiz->addWidget(ListBoxQuitadas);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  BImprimir->setObjectName(QStringLiteral("BImprimir"));
  BCancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  // Enter closes the window unless the print button has the focus.
  BCancelar->setDefault(true);
  botones->addWidget(BImprimir);
  botones->addWidget(BCancelar);
  raiz->addLayout(botones);
  connect(BImprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
  // The result 2 differs from Qt's Accepted (1) and Rejected (0), the latter being what Escape
  // gives; MostrarSesionesQuitadas ignores it.
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
  FormCreate();
}

TFormQuitadas::~TFormQuitadas() {
  // Only the window still registered clears the pointer, so destroying an older one does not
  // unregister a newer one.
  if (FormQuitadas == this) FormQuitadas = nullptr;
}

void TFormQuitadas::FormCreate() { LabelTitulos->setText(W(TituloQuitadas())); }

void TFormQuitadas::Anadir(const std::string& linea) { ListBoxQuitadas->addItem(W(linea)); }

// Read back from the widget, so what is printed is what is listed, in the same order.
std::vector<std::string> TFormQuitadas::Lineas() const {
  std::vector<std::string> r;
  r.reserve(static_cast<std::size_t>(ListBoxQuitadas->count()));
  for (int i = 0; i < ListBoxQuitadas->count(); ++i)
    r.push_back(plat::Utf8AWin1252(ListBoxQuitadas->item(i)->text().toStdString()));
  return r;
}

void TFormQuitadas::BImprimirClick() {
  ImprimirListasf(Lineas(), plat::Utf8AWin1252(LabelTitulos->text().toStdString()));
}

void MostrarSesionesQuitadas(const std::vector<int32_t>& sesiones) {
  TFormQuitadas f(VentanaAnfitriona());
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
  // The constructor has set the titles already; setting them after the translation leaves
  // TituloQuitadas' words in the label whatever the translation wrote there.
  f.FormCreate();
  // Numbers outside the session table are skipped without notice; with none left the window still
  // opens, empty.
  for (int32_t s : sesiones)
    if (s >= 0 && s <= UltimaSesion && s < MaxSesiones) f.Anadir(TextoSesion(Sesiones[s]));
  f.exec();
}
