/*
 * Builds a grid of eleven edits, fills them from the language file and writes them back on OK. The
 * edits, the texts and the rows of PalabrasImpresas share one index: 0 to 3 are the words and 4 to
 * 10 the days. Texts arrive as Windows-1252 and are converted to UTF-8 for display; they go back
 * as UTF-8 and GuardarPalabrasImpresas converts them.
 */
#include "shell/Idioma.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "model/Mensajes.h"

TFormCambioIdioma* FormCambioIdioma = nullptr;

TFormCambioIdioma::TFormCambioIdioma(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormCambioIdioma");
  setWindowTitle(QStringLiteral("Cambio de idioma"));
  auto* g = new QGridLayout(this);
  const auto tabla = PalabrasImpresas();
  // Creates the edit and records it under its table index, which FormCreate and BOKClick rely on;
  // an index left out would leave a null pointer there.
  auto edit = [&](int i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(tabla[static_cast<std::size_t>(i)].Edit);
    e->setMinimumWidth(200);
    Edits[static_cast<std::size_t>(i)] = e;
    return e;
  };
  auto etiqueta = [&](const char* nombre, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  const char* nombres[4][2] = {{"LHorario", "Horario:"}, {"LProfesor", "Profesor:"},
                               {"LGrupo", "Grupo:"}, {"LAula", "Aula:"}};
  for (int i = 0; i < 4; ++i) {
    g->addWidget(etiqueta(nombres[i][0], nombres[i][1]), i, 0);
    g->addWidget(edit(i), i, 1);
  }
  g->addWidget(etiqueta("LDias", "DIAS"), 4, 0);
  // The first day (d = 0) gets the label "LDia1" with the text "1 -", on grid row 5 beside edit 4.
  // The last lands on row 11, which leaves row 12 for the button.
  for (int d = 0; d < 7; ++d) {
    const std::string n = "LDia" + std::to_string(d + 1);
    const std::string t = std::to_string(d + 1) + " -";
    g->addWidget(etiqueta(n.c_str(), t.c_str()), 5 + d, 0, Qt::AlignRight);
    g->addWidget(edit(4 + d), 5 + d, 1);
  }
  // These names point to the same edits as the array, so they must follow the order of
  // PalabrasImpresas.
  EdHorario = Edits[0];
  EdProf = Edits[1];
  EdGrup = Edits[2];
  EdAula = Edits[3];
  EDia1 = Edits[4];
  EDia2 = Edits[5];
  EDia3 = Edits[6];
  EDia4 = Edits[7];
  EDia5 = Edits[8];
  EDia6 = Edits[9];
  EDia7 = Edits[10];
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  g->addWidget(BOK, 12, 1, Qt::AlignRight);
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  setFixedSize(sizeHint());
  FormCreate();
}

void TFormCambioIdioma::FormCreate() {
  const auto textos = CargarPalabrasImpresas();
  for (int i = 0; i < NumPalabrasImpresas; ++i)
    Edits[static_cast<std::size_t>(i)]->setText(
        plat::QDeUtf8(plat::Win1252AUtf8(textos[static_cast<std::size_t>(i)])));
}

void TFormCambioIdioma::BOKClick() {
  std::array<std::string, NumPalabrasImpresas> textos;
  for (int i = 0; i < NumPalabrasImpresas; ++i)
    textos[static_cast<std::size_t>(i)] = Edits[static_cast<std::size_t>(i)]->text().toStdString();
  // The global fields already hold the new words when writing fails, so the message is shown and
  // the dialog closes as accepted all the same.
  if (!GuardarPalabrasImpresas(textos))
    Mensaje(Traducir("SErrorEscribirIdioma", "No se ha podido escribir el archivo de idioma."),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  accept();
}

int MostrarFormCambioIdioma(QWidget* propietario) {
  TFormCambioIdioma f(propietario);
  plat::TraducirForma(&f);
  // The dialog lives on the stack, so the global pointer is set just for exec and cleared before
  // the object is destroyed.
  FormCambioIdioma = &f;
  const int r = f.exec();
  FormCambioIdioma = nullptr;
  return r;
}
