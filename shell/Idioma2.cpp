/*
 * Lets the user switch the program's language and edit its language file one section at a time, in
 * a modal dialog. The grid holds the lines of one section, and two globals say which file and
 * section those rows belong to. A change of section or language first writes the grid back and
 * only then moves the globals and loads new content; the exit button writes it a last time. Each
 * write is followed by a new translation of this dialog and of the open windows. Texts are Unicode
 * in the widgets and Windows-1252 in storage.
 */
#include "shell/Idioma2.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/Mensajes.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "shell/CambioIdioma.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"

std::filesystem::path RutaIdioma;
std::string SeccionIdioma;
TFormCambioIdioma2* FormCambioIdioma2 = nullptr;

namespace {

QString Q(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }
std::string W(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(nombre);
  return l;
}

// Read afresh at each call, so after a switch the callers get the new name.
std::string IdiomaActual() { return std::string(plat::TextoCampo(NombreIdioma)); }

}  // namespace

TFormCambioIdioma2::TFormCambioIdioma2(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormCambioIdioma2");
  setWindowTitle(QStringLiteral("Cambio de idioma"));
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QGridLayout;
  LIdiomaActual = Etiqueta(this, "LIdiomaActual", "Idioma actual: ");
  labIdioma = Etiqueta(this, "labIdioma", "");
  // It shows the language's name, never a text of the form.
  labIdioma->setProperty("noTraducir", true);
  QFont f = labIdioma->font();
  f.setBold(true);
  labIdioma->setFont(f);
  arriba->addWidget(LIdiomaActual, 0, 0);
  arriba->addWidget(labIdioma, 0, 1);
  LCambiar = Etiqueta(this, "LCambiar", "Para cambiar a otro idioma, despliege la siguiente lista:");
  ComboBoxIdiomas = new QComboBox(this);
  ComboBoxIdiomas->setObjectName("ComboBoxIdiomas");
  ComboBoxIdiomas->setMinimumWidth(200);
  arriba->addWidget(LCambiar, 1, 0);
  arriba->addWidget(ComboBoxIdiomas, 1, 1);
  LSeccion =
      Etiqueta(this, "LSeccion", "Seleccione la seccion (pantalla) cuyos textos quiere cambiar:");
  ComboBoxSecciones = new QComboBox(this);
  ComboBoxSecciones->setObjectName("ComboBoxSecciones");
  ComboBoxSecciones->setEditable(true);
  // The box accepts typed names; without this policy, Enter would add the typed text to the list.
  ComboBoxSecciones->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxSecciones->setMinimumWidth(200);
  arriba->addWidget(LSeccion, 2, 0);
  arriba->addWidget(ComboBoxSecciones, 2, 1);
  BRecuperar = new QPushButton(QStringLiteral("&Recuperar línea"), this);
  BRecuperar->setObjectName("BRecuperar");
  BSalir = new QPushButton(QStringLiteral("&Salir"), this);
  BSalir->setObjectName("BSalir");
  // In a QDialog, Enter can press an auto-default button; neither of these may fire while the user
  // types in a box or a cell.
  BRecuperar->setAutoDefault(false);
  BSalir->setAutoDefault(false);
  arriba->addWidget(BRecuperar, 1, 2);
  arriba->addWidget(BSalir, 2, 2);
  arriba->setColumnStretch(3, 1);
  raiz->addLayout(arriba);

  ValueListEditor1 = new QTableWidget(0, 2, this);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->setColumnWidth(0, 160);
  // The stretched last section overrides this width once the table is laid out.
  ValueListEditor1->setColumnWidth(1, 828);
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  raiz->addWidget(ValueListEditor1, 1);
  TitulosColumnas();

  // This signal comes from typing, from picking and from the program's own refills; cambiando_
  // keeps the refills from saving and reloading the grid.
  connect(ComboBoxSecciones, &QComboBox::currentTextChanged, this, [this] {
    if (!cambiando_) ComboBoxSeccionesChange();
  });
  // activated comes only from the user's choice, so this one needs no guard.
  connect(ComboBoxIdiomas, &QComboBox::activated, this, [this] { ComboBoxIdiomasChange(); });
  connect(BRecuperar, &QPushButton::clicked, this, [this] { BRecuperarClick(); });
  connect(BSalir, &QPushButton::clicked, this, [this] { BSalirClick(); });
  resize(1200, 700);
  FormCreate();
}

void TFormCambioIdioma2::TitulosColumnas() {
  ValueListEditor1->setHorizontalHeaderLabels(
      {Q(Traducir("SElemento", "Elemento")), Q(Traducir("STexto", "Texto"))});
}

void TFormCambioIdioma2::LlenarSecciones() {
  cambiando_ = true;
  ComboBoxSecciones->clear();
  for (const std::string& s : SeccionesIdioma(RutaIdioma)) ComboBoxSecciones->addItem(Q(s));
  // Qt selects the first item added to an empty combo; this undoes it, so that no section appears
  // chosen until the user picks one.
  ComboBoxSecciones->setCurrentIndex(-1);
  ComboBoxSecciones->setEditText({});
  cambiando_ = false;
}

void TFormCambioIdioma2::FormCreate() {
  // Must come first: LlenarSecciones lists the sections of the file this names.
  RutaIdioma = RutaIdiomaDe(DirPrograma, IdiomaActual());
  LlenarSecciones();
  cambiando_ = true;
  ComboBoxIdiomas->clear();
  for (const std::string& n : ListarIdiomas(DirPrograma)) ComboBoxIdiomas->addItem(Q(n));
  labIdioma->setText(Q(IdiomaActual()));
  // The match ignores case. A name not in the list gives -1, which leaves nothing selected and
  // lets the placeholder show.
  ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(Q(IdiomaActual()), Qt::MatchFixedString));
  // A language without its file is still the one in use.
  ComboBoxIdiomas->setPlaceholderText(Q(IdiomaActual()));
  cambiando_ = false;
}

// The old rows are saved while SeccionIdioma still names their section; assigned earlier, it would
// send them into the new one.
void TFormCambioIdioma2::ComboBoxSeccionesChange() {
  GuardarTextos();
  ValueListEditor1->setRowCount(0);
  SeccionIdioma = W(ComboBoxSecciones->currentText());
  const TLineasIdioma lineas = LeerSeccionIdioma(RutaIdioma, SeccionIdioma);
  ValueListEditor1->setRowCount(static_cast<int>(lineas.size()));
  for (int i = 0; i < static_cast<int>(lineas.size()); ++i) {
    auto* clave = new QTableWidgetItem(Q(lineas[static_cast<std::size_t>(i)].first));
    // The key identifies the line when it is written or recovered, so only the text column can be
    // edited.
    clave->setFlags(clave->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(i, 0, clave);
    ValueListEditor1->setItem(i, 1, new QTableWidgetItem(Q(lineas[static_cast<std::size_t>(i)].second)));
  }
  ValueListEditor1->viewport()->update();
}

void TFormCambioIdioma2::ComboBoxIdiomasChange() {
  GuardarTextos();
  // The rows belong to the previous language; left here, the save at the end would put them in the
  // new language's file.
  ValueListEditor1->setRowCount(0);
  CambiarIdiomaActual(DirPrograma, W(ComboBoxIdiomas->currentText()));
  // Label and path follow the language really in force after the switch, not the text of the
  // combo.
  labIdioma->setText(Q(IdiomaActual()));
  RutaIdioma = RutaIdiomaDe(DirPrograma, IdiomaActual());
  LlenarSecciones();
  GuardarTextos();
}

// Replaces only the text in the grid; the file gets it at the next GuardarTextos.
void TFormCambioIdioma2::BRecuperarClick() {
  const int f = ValueListEditor1->currentRow();
  if (f < 0 || !ValueListEditor1->item(f, 0)) return;
  const std::string texto =
      LineaEntregada(DirPrograma, IdiomaActual(), SeccionIdioma, W(ValueListEditor1->item(f, 0)->text()));
  if (!ValueListEditor1->item(f, 1)) ValueListEditor1->setItem(f, 1, new QTableWidgetItem);
  ValueListEditor1->item(f, 1)->setText(Q(texto));
}

void TFormCambioIdioma2::BSalirClick() {
  {
  const plat::CursorEspera espera;
  GuardarTextos();
  SalvarConfiguracion(CONFIG_GLOBAL, RutaConfiguracion(CONFIG_GLOBAL, DirPrograma, {}));
  // The timetable's own settings are saved only when one is loaded.
  if (DatosCargados) SalvarConfiguracionDelHorario();
  }
  accept();
}

// Giving the grid the focus closes the open cell editor, which commits its text to the item, so it
// has to happen before the rows are read. A failed write is reported, and the translation still
// runs.
void TFormCambioIdioma2::GuardarTextos() {
  // An edit still open in the grid counts as typed.
  if (QWidget* w = QApplication::focusWidget(); w && ValueListEditor1->isAncestorOf(w))
    ValueListEditor1->setFocus();
  TLineasIdioma lineas;
  for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
    const QTableWidgetItem* k = ValueListEditor1->item(i, 0);
    const QTableWidgetItem* v = ValueListEditor1->item(i, 1);
    // A row without a key is skipped, and a key without a text cell is kept with an empty text:
    // rows (A, x), (empty, y), (B, no cell) give A with x and B with an empty text.
    if (!k || k->text().isEmpty()) continue;
    lineas.emplace_back(W(k->text()), v ? W(v->text()) : std::string());
  }
  if (!EscribirSeccionIdioma(RutaIdioma, SeccionIdioma, lineas))
    Mensaje(Traducir("SErrorEscribirIdioma", "No se ha podido escribir el archivo de idioma."),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  plat::TraducirForma(this);
  TitulosColumnas();
  ValueListEditor1->viewport()->update();
  // The day names and the message captions first: the windows translated
  // next draw them.
  ReleerTextosIdioma();
  // MainForm is null outside the main window's lifetime.
  if (MainForm) MainForm->TraducirVentanasAbiertas();
}

int MostrarFormCambioIdioma2(QWidget* propietario) {
  TFormCambioIdioma2 f(propietario);
  plat::TraducirForma(&f);
  f.setWindowState(Qt::WindowMaximized);
  // The dialog lives on the stack, so the global pointer is valid only during exec and is cleared
  // before the dialog is destroyed.
  FormCambioIdioma2 = &f;
  const int r = f.exec();
  FormCambioIdioma2 = nullptr;
  return r;
}
