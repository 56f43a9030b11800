/*
 * Keeps the incidences of a generation run in a dBASE table and shows them in a modal window.
 * Emptying the table starts a new set, writing adds a row for a subject line that has none, and
 * the window lists the rows read-only. Emptying, writing and counting each prepare a table object
 * of their own, so they leave none open between calls. Failures in emptying or writing are caught
 * and give one message until the next emptying, while counting turns them into zero.
 */
#include "generator/qt/Incidencias.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Mensajes.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDB.h"
#include "platform/ui/Ui.h"
#include "storage/Principal.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

namespace {

// Set by the first reported failure and cleared when the table is emptied, so a disk that refuses
// fifty rows gives one message, not fifty.
bool g_avisado = false;

void Preparar(plat::dbase::TTable& t) {
  const TDefTabla def = DefinicionInciden();
  t.DatabaseName = CarpetaIncidencias().string();
  t.TableName = def.archivo;
  t.IndexDefs = def.indices;
  if (!t.Exists()) CrearTabla(CarpetaIncidencias(), def);
}

void Avisar(const std::exception& e) {
  if (g_avisado) return;
  g_avisado = true;
  Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

std::filesystem::path CarpetaIncidencias() { return DataMod ? DataMod->DirPrograma() : DirPrograma; }

void VaciarTablaIncidencias() {
  g_avisado = false;
  try {
    plat::dbase::TTable t;
    Preparar(t);
    if (DataMod)
      DataMod->VaciarTabla(t);
    else
      t.EmptyTable();
  } catch (const std::exception& e) {
    Avisar(e);
  }
}

void EscribirIncidencia(int32_t nasig, const std::string& texto) {
  try {
    plat::dbase::TTable t;
    Preparar(t);
    t.Open();
    // FindKey searches the active index, so NASIG has to be chosen before the lookup. A line
    // already present keeps its first text; later ones are dropped.
    t.SetIndexName("NASIG");
    if (!t.FindKey({static_cast<int>(nasig)})) {
      t.Append();
      t.FieldByName("NASIG").SetAsInteger(nasig);
      plat::dbase::TField& f = t.FieldByName("TEXTO");
      // Cuts the text to the field's width: with a field of 80, a text of 100 characters keeps its
      // first 80.
      f.SetAsString(std::string_view(texto).substr(0, static_cast<std::size_t>(f.Size())));
      t.Post();
    }
    t.Close();
  } catch (const std::exception& e) {
    Avisar(e);
  }
}

int ContarIncidencias() {
  try {
    plat::dbase::TTable t;
    Preparar(t);
    t.Open();
    const int n = t.RecordCount();
    t.Close();
    return n;
  } catch (const std::exception&) {
    return 0;
  }
}

TFormIncidencias::TFormIncidencias(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormIncidencias");
  setWindowTitle(plat::QDeUtf8("Incidencias en la generación"));
  resize(700, 400);
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  LDurante = new QLabel(plat::QDeUtf8("Durante la generación se han producido algunas incidencias"), this);
  LDurante->setObjectName("LDurante");
  LDurante->setWordWrap(true);
  QFont f = LDurante->font();
  f.setBold(true);
  LDurante->setFont(f);
  LDurante->setStyleSheet(QStringLiteral("color: navy"));
  BImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  BImprimir->setObjectName("BImprimir");
  BCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  BCerrar->setObjectName("BCerrar");
  arriba->addWidget(LDurante, 1);
  arriba->addWidget(BImprimir);
  arriba->addWidget(BCerrar);
  raiz->addLayout(arriba);
  Preparar(wwTableIncidencias);
  wwDBGrid1 = new plat::TDBGrid(this);
  wwDBGrid1->setObjectName("wwDBGrid1");
  wwDBGrid1->SetSoloLectura(true);
  wwDBGrid1->SetTabla(&wwTableIncidencias);
  plat::TColumnaDB c;
  c.campo = "TEXTO";
  c.ancho = 200;
  c.titulo = "Advertencias";
  c.soloLectura = true;
  wwDBGrid1->SetColumnas({c});
  wwDBGrid1->SetColores(15790320, plat::clWhite);
  raiz->addWidget(wwDBGrid1, 1);
  connect(BImprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
  connect(BCerrar, &QPushButton::clicked, this, [this] { accept(); });
  FormIncidencias = this;
}

TFormIncidencias::~TFormIncidencias() {
  // The table is a member and goes before the grid, which QWidget deletes later as a child;
  // detaching first keeps the grid from reading a dead table.
  wwDBGrid1->SetTabla(nullptr);
  if (wwTableIncidencias.Active()) wwTableIncidencias.Close();
  if (FormIncidencias == this) FormIncidencias = nullptr;
}

void TFormIncidencias::BImprimirClick() {
  if (VentanaAnfitriona()) VentanaAnfitriona()->FilePrint(this);
}

void MostrarIncidencias(QWidget* propietario) {
  TFormIncidencias f(propietario);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
  try {
    f.wwTableIncidencias.Open();
    f.wwTableIncidencias.SetIndexName("NASIG");
    // The constructor attached the grid while the table was still closed; it is attached again now
    // that the table is open and its index chosen.
    f.wwDBGrid1->SetTabla(&f.wwTableIncidencias);
  } catch (const std::exception& e) {
    Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  f.exec();
  f.wwDBGrid1->SetTabla(nullptr);
  f.wwTableIncidencias.Close();
}
