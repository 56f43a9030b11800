/*
 * Asks for a lesson's description and starts the search for it. The dialog only collects texts:
 * four lookup combos over the lists of DataMod and an edit box for the length.
 * BuscarSesionConDialogo runs it, takes the trimmed texts out, writes them to the shared
 * TextosSesionEditada and leaves the search itself to BuscarSesionEscrita. Cancelling or leaving
 * everything blank returns before that shared description is touched.
 */
#include "solutions/BuscarSesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

TFormBuscarSesion* FormBuscarSesion = nullptr;

namespace {

QString W(const char* utf8) { return plat::QDeUtf8(utf8); }

// Cuts first and trims afterwards, so leading spaces use up room: with a maximum of 10, two spaces
// followed by ABCDEFGHIJ give ABCDEFGH. A text of spaces alone becomes empty, which the caller
// counts as a blank box.
std::string Recortado(std::string s, std::size_t maximo) {
  if (s.size() > maximo) s.resize(maximo);
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

TFormBuscarSesion::TFormBuscarSesion(QWidget* propietario) : QDialog(propietario) {
  FormBuscarSesion = this;
  setObjectName(QStringLiteral("FormBuscarSesion"));
  setWindowTitle(QStringLiteral("Buscar sesion"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* raiz = new QVBoxLayout(this);
  LBuscar = new QLabel(W("Buscar una sesión con las siguientes características:"), this);
  LBuscar->setObjectName(QStringLiteral("LBuscar"));
  raiz->addWidget(LBuscar);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  auto columna = [](const char* campo, int ancho) {
    return plat::TColumnaDB{campo, ancho, "", true, ""};
  };
  // Puts a caption and its control on row f of the grid. The control must already exist, which is
  // why the combos and EdSesion are created before the calls.
  auto fila = [&](int f, const char* nombreEtiqueta, const char* texto, QWidget* control) {
    auto* l = new QLabel(W(texto), this);
    l->setObjectName(QString::fromLatin1(nombreEtiqueta));
    l->setBuddy(control);
    rejilla->addWidget(l, f, 0);
    rejilla->addWidget(control, f, 1);
    return l;
  };
  // Sets up one lookup combo keyed by ABREV. The columns are those its list shows, and the title
  // is converted to UTF-8 after translation.
  auto busqueda = [&](const char* nombre, plat::dbase::TTable* lista,
                      std::vector<plat::TColumnaDB> columnas, const char* clave,
                      const char* porDefecto) {
    auto* c = new plat::TDBLookupCombo(this);
    c->setObjectName(QString::fromLatin1(nombre));
    c->SetListaTabla(lista);
    c->campoClave = "ABREV";
    c->columnas = std::move(columnas);
    c->titulo = plat::Win1252AUtf8(Traducir(clave, porDefecto));
    c->dialogo = true;
    c->buscarPor = true;
    c->setMaxLength(10);
    return c;
  };
  TDataMod* dm = DataMod;
  // Without a data module the combos get a null list, and the dialog can still be built.
  wwDBLookupComboDlgNomAsg =
      busqueda("wwDBLookupComboDlgNomAsg", dm ? &dm->TablaNomAsgList : nullptr,
               {columna("ABREV", 10), columna("NOMBRE", 40)}, "SListaNomAsig",
               "Lista de nombres de asignaturas");
  wwDBLookupComboDlgGrupos = busqueda(
      "wwDBLookupComboDlgGrupos", dm ? &dm->TablaGrupList : nullptr,
      {columna("ABREV", 6), columna("NIVEL", 5), columna("CURSO", 3), columna("GRUPO", 3)},
      "SListaGrup", "Lista de grupos");
  wwDBLookupComboDlgProfes =
      busqueda("wwDBLookupComboDlgProfes", dm ? &dm->TablaProfList : nullptr,
               {columna("ABREV", 6), columna("NOMBRE", 40)}, "SListaProf", "Lista de profesores");
  wwDBLookupComboDlgAulas =
      busqueda("wwDBLookupComboDlgAulas", dm ? &dm->TablaAulaList : nullptr,
               {columna("ABREV", 6), columna("NOMBRE", 40)}, "SListaAulas", "Lista de aulas");
  EdSesion = new QLineEdit(this);
  EdSesion->setObjectName(QStringLiteral("EdSesion"));
  EdSesion->setMaxLength(4);
  LAsig = fila(0, "LAsig", "Asig:", wwDBLookupComboDlgNomAsg);
  LGrup = fila(1, "LGrup", "Grupo:", wwDBLookupComboDlgGrupos);
  LProf = fila(2, "LProf", "Prof:", wwDBLookupComboDlgProfes);
  LAula = fila(3, "LAula", "Aula:", wwDBLookupComboDlgAulas);
  LSesion = fila(4, "LSesion", "Sesión:", EdSesion);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  raiz->addLayout(botones);
  // The results are 1 for OK and 2 for Cancelar, while Escape or closing the window gives Qt's 0.
  // Callers must therefore compare with 1: testing for nonzero would take Cancelar as OK.
  connect(BOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

TFormBuscarSesion::~TFormBuscarSesion() {
  // The constructor always takes over the pointer, so an older dialog destroyed later must not
  // clear that of a newer one.
  if (FormBuscarSesion == this) FormBuscarSesion = nullptr;
}

int32_t BuscarSesionConDialogo(QWidget* propietario, int32_t desde) {
  std::string asig, grupo, prof, aula, sesion;
  {
    // The inner block destroys the dialog before the search starts, so its texts are copied into
    // strings that outlive it.
    TFormBuscarSesion f(propietario);
    if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
    if (f.exec() != 1) return -1;
    asig = Recortado(f.wwDBLookupComboDlgNomAsg->Texto(), 10);
    grupo = Recortado(f.wwDBLookupComboDlgGrupos->Texto(), 10);
    prof = Recortado(f.wwDBLookupComboDlgProfes->Texto(), 10);
    aula = Recortado(f.wwDBLookupComboDlgAulas->Texto(), 10);
    // Converted before the cut, so that 4 bytes are 4 characters; cutting UTF-8 could split an
    // accented letter.
    sesion = Recortado(plat::Utf8AWin1252(f.EdSesion->text().toStdString()), 4);
  }
  if (asig.empty() && grupo.empty() && prof.empty() && aula.empty() && sesion.empty()) return -1;
  TTextosSesionEditada& t = TextosSesionEditada;
  // Blank boxes are copied as well, so that a field of an earlier description does not stay in the
  // search.
  plat::CopiarCampo(t.Asig, asig);
  plat::CopiarCampo(t.Grupo, grupo);
  plat::CopiarCampo(t.Prof, prof);
  plat::CopiarCampo(t.Aula, aula);
  // The box captioned "Sesión:" holds the lesson's length, hence Duracion.
  plat::CopiarCampo(t.Duracion, sesion);
  // The dialog asks no type: a type left by the lesson shown last would
  // narrow the search without the user knowing.
  t.Tipo[0] = '\0';
  return BuscarSesionEscrita(desde);
}
