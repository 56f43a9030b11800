/*
 * Runs a three-step assistant that merges two timetable files into one: choosing the files,
 * setting the first hour of each, and the merge itself. Paso holds the current step, and
 * MostrarPaso does the work of entering it, from reading the file headers to starting the merge.
 * The path labels of the first page are the store for the chosen files, and Estado carries the
 * hour counts and first hours from the headers and edit boxes to FundirHorarios. A refusal leads
 * back to the first step through VolverAElegir, while the merge's outcome stays in Tag for the
 * caller.
 */
#include "exchange/AsistenteFundir.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, bool ajustar = false) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setWordWrap(ajustar);
  return l;
}

// A chosen file: its path shortened in the middle where the room is short,
// so that its name still shows; the whole path in the tool tip.
QLabel* EtiquetaRuta(QWidget* padre, const char* nombre) {
  // The shortening must affect the drawing only: MostrarPaso and Fundir read the path back from
  // text(), so the label has to keep it whole.
  auto* l = new plat::EtiquetaRecortada(padre, Qt::ElideMiddle);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box
  // would then press one of them, for instance moving on from the first hours before they are
  // finished.
  b->setAutoDefault(false);
  return b;
}

QString Numero(int64_t n) { return QString::number(n); }

}  // namespace

// The callback is only kept here; Fundir hands it to FundirHorarios. The path labels are cleared
// before the first page shows, so that both start with no file.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget* propietario,
                                                           std::function<void()> antesDeReiniciar)
    : QDialog(propietario, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      antesDeReiniciar_(std::move(antesDeReiniciar)) {
  setObjectName(QStringLiteral("FormAsistenteFundirHorarios"));
  setWindowTitle(QStringLiteral("Asistente para combinar horarios"));
  setModal(true);
  Construir();
  Paso = 1;
  LHorario11->clear();
  LHorario12->clear();
  MostrarPaso();
}

// Creates the pages and the button bar once. Moving between steps only shows and hides them, so
// the texts of a page survive while another is in view.
void TFormAsistenteFundirHorarios::Construir() {
  // Without a border the form draws its own edge.
  auto* borde = new QFrame(this);
  borde->setObjectName(QStringLiteral("Borde"));
  borde->setFrameShape(QFrame::Box);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(borde);
  auto* raiz = new QVBoxLayout(borde);

  Panel1 = new QWidget(borde);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  {
    auto* l = new QVBoxLayout(Panel1);
    LTexto11 = Etiqueta(Panel1, "LTexto11", "Seleccione los horarios que quiere combinar");
    QFont f = LTexto11->font();
    f.setBold(true);
    LTexto11->setFont(f);
    LTexto12 = Etiqueta(Panel1, "LTexto12",
                        "Los horarios deben haber sido confeccionados con Morbelan E6 o versiones "
                        "posteriores. Si han sido realizados con alguna versión anterior,  pueden "
                        "ser cargados y salvados de  nuevo con esta versión.",
                        true);
    l->addWidget(LTexto11);
    l->addWidget(LTexto12);
    auto* g = new QGridLayout;
    BHorario1 = Boton(Panel1, "BHorario1", "&Horario &1");
    BHorario2 = Boton(Panel1, "BHorario2", "&Horario &2");
    LHorario11 = EtiquetaRuta(Panel1, "LHorario11");
    LHorario12 = EtiquetaRuta(Panel1, "LHorario12");
    for (QLabel* x : {LHorario11, LHorario12}) x->setMinimumWidth(300);
    g->addWidget(BHorario1, 0, 0);
    g->addWidget(LHorario11, 0, 1);
    g->addWidget(BHorario2, 1, 0);
    g->addWidget(LHorario12, 1, 1);
    g->setColumnStretch(1, 1);
    l->addLayout(g);
    l->addStretch();
  }

  Panel2 = new QWidget(borde);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  {
    auto* l = new QVBoxLayout(Panel2);
    LTexto21 = Etiqueta(Panel2, "LTexto21",
                        "Compruebe o modifique las horas de comienzo. Tenga en cuenta que se "
                        "perderán  las horas por encima de la nº 20.",
                        true);
    LTexto22 = Etiqueta(Panel2, "LTexto22",
                        "Si coinciden conexiones en los dos horarios, se cambiarán los números de "
                        "las del segundo .",
                        true);
    l->addWidget(LTexto21);
    l->addWidget(LTexto22);
    auto* g = new QGridLayout;
    LHorario = Etiqueta(Panel2, "LHorario", "Horario");
    LHoras = Etiqueta(Panel2, "LHoras", "Horas");
    LComienzo = Etiqueta(Panel2, "LComienzo", "Comienzo");
    LHorario21 = EtiquetaRuta(Panel2, "LHorario21");
    LHorario22 = EtiquetaRuta(Panel2, "LHorario22");
    // The hour counts, like the combined start and end below, stay empty until MostrarPaso has
    // read both files.
    LnHoras1 = Etiqueta(Panel2, "LnHoras1", "");
    LnHoras2 = Etiqueta(Panel2, "LnHoras2", "");
    EdCom1 = new QLineEdit(Panel2);
    EdCom1->setObjectName(QStringLiteral("EdCom1"));
    EdCom2 = new QLineEdit(Panel2);
    EdCom2->setObjectName(QStringLiteral("EdCom2"));
    for (QLineEdit* e : {EdCom1, EdCom2}) e->setMaximumWidth(80);
    g->addWidget(LHorario, 0, 0);
    g->addWidget(LHoras, 0, 1);
    g->addWidget(LComienzo, 0, 2);
    g->addWidget(LHorario21, 1, 0);
    g->addWidget(LnHoras1, 1, 1);
    g->addWidget(EdCom1, 1, 2);
    g->addWidget(LHorario22, 2, 0);
    g->addWidget(LnHoras2, 2, 1);
    g->addWidget(EdCom2, 2, 2);
    LHorComb = Etiqueta(Panel2, "LHorComb", "Horario combinado");
    LComienzoHorComb = Etiqueta(Panel2, "LComienzoHorComb", "Comienzo");
    LFinalHorComb = Etiqueta(Panel2, "LFinalHorComb", "Final");
    LComHor = Etiqueta(Panel2, "LComHor", "");
    LFinHor = Etiqueta(Panel2, "LFinHor", "");
    g->addWidget(LHorComb, 3, 0);
    g->addWidget(LComienzoHorComb, 3, 1);
    g->addWidget(LComHor, 3, 2);
    g->addWidget(LFinalHorComb, 4, 1);
    g->addWidget(LFinHor, 4, 2);
    g->setColumnStretch(0, 1);
    l->addLayout(g);
    l->addStretch();
  }

  Panel3 = new QWidget(borde);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  {
    auto* l = new QVBoxLayout(Panel3);
    LTexto3 = Etiqueta(Panel3, "LTexto3", "Combinando horarios");
    l->addStretch();
    l->addWidget(LTexto3, 0, Qt::AlignCenter);
    l->addStretch();
  }

  Panel4 = new QWidget(borde);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  {
    auto* l = new QHBoxLayout(Panel4);
    LTitulo = Etiqueta(Panel4, "LTitulo", "Asistente para combinar horarios");
    BAnterior = Boton(Panel4, "BAnterior", "&Anterior");
    BSiguiente = Boton(Panel4, "BSiguiente", "&Siguiente");
    BAyuda = Boton(Panel4, "BAyuda", "A&yuda");
    BCerrar = Boton(Panel4, "BCerrar", "&Cerrar");
    l->addWidget(LTitulo, 1);
    for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) l->addWidget(b);
  }

  // The three pages share one place in the layout: a hidden widget takes no room, so the visible
  // page fills the space above the bar.
  for (QWidget* p : {Panel1, Panel2, Panel3}) raiz->addWidget(p, 1);
  auto* linea = new QFrame(borde);
  linea->setFrameShape(QFrame::HLine);
  raiz->addWidget(linea);
  raiz->addWidget(Panel4);
  setMinimumSize(600, 340);

  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });
  connect(BAyuda, &QPushButton::clicked, this, [this] { BAyudaClick(); });
  // Both buttons use one handler, which tells them apart by object name. Renaming a button
  // therefore means changing the handler as well.
  connect(BHorario1, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario1); });
  connect(BHorario2, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario2); });
  // textEdited is emitted for the user's typing and not for setText, so EdComChange is not called
  // again when it restores a number, nor when MostrarPaso fills the boxes.
  connect(EdCom1, &QLineEdit::textEdited, this, [this] { EdComChange(); });
  connect(EdCom2, &QLineEdit::textEdited, this, [this] { EdComChange(); });
}

void TFormAsistenteFundirHorarios::MostrarPagina(QWidget* pagina) {
  for (QWidget* p : {Panel1, Panel2, Panel3}) p->setVisible(p == pagina);
  // Back from the first page and on from the last lead nowhere.
  BAnterior->setEnabled(pagina == Panel2);
  BSiguiente->setEnabled(pagina != Panel3);
}

// Entering step 2 examines the files anew and sets the default first hours again, so hours typed
// before going back to step 1 are not kept. Any refusal on the way returns to the first page
// before the second has been shown.
void TFormAsistenteFundirHorarios::MostrarPaso() {
  // The page before stays in view until the next one shows: the files chosen
  // are in sight while they are asked about.
  if (Paso == 1) return MostrarPagina(Panel1);
  if (Paso == 2) {
    // These are UTF-8 paths, passed as they are to the file functions; only for the text of a
    // message are they converted to Windows-1252.
    const std::string ruta1 = LHorario11->text().toStdString();
    const std::string ruta2 = LHorario12->text().toStdString();
    LHorario21->setText(QString::fromStdString(plat::NombreDe(ruta1)));
    LHorario22->setText(QString::fromStdString(plat::NombreDe(ruta2)));
    LHorario21->setToolTip(LHorario11->text());
    LHorario22->setToolTip(LHorario12->text());
    TEstadoFundir& e = Estado;
    // One file chosen twice is most often a slip: the user says whether he
    // means it.
    if (MismoArchivoFundir(ruta1, ruta2) &&
        Mensaje(plat::Formatear(Traducir("SMismoHorarioFundir",
                                   "Los dos horarios son el mismo archivo (%s). "
                                   "¿Desea combinarlo consigo mismo?"),
                          {plat::Utf8AWin1252(ruta1)}),
                TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
      return VolverAElegir();
    // Counts from an earlier pair of files must not remain if one of the new ones is refused.
    e.HorariosLeidos = e.ComienzoHorario2 = e.ComienzoHorario1 = e.HorasHorario2 =
        e.HorasHorario1 = 0;
    // Both files are examined, so that each refusal is shown.
    bool bien = true;
    if (LeeCabeceraHorario(ruta1, e)) {
      // Both readings leave their count in HorasLeidas, so the first must be put away before the
      // second file overwrites it.
      e.HorasHorario1 = e.HorasLeidas;
      e.HorariosLeidos = 1;
    } else {
      bien = false;
    }
    if (LeeCabeceraHorario(ruta2, e)) {
      e.HorasHorario2 = e.HorasLeidas;
      // This count alone does not prove that both files were read: if the first is refused and the
      // second accepted it is still 2. The flag decides.
      e.HorariosLeidos = 2;
    } else {
      bien = false;
    }
    // A refused file is named in its message; the user chooses another.
    if (!bien) return VolverAElegir();
    MostrarPagina(Panel2);
    // Needs both hour counts in place, and must run before the boxes and the combined start and
    // end are filled from the state.
    ComienzosPorDefecto(e);
    LnHoras1->setText(Numero(e.HorasHorario1));
    EdCom1->setText(Numero(e.ComienzoHorario1));
    LnHoras2->setText(Numero(e.HorasHorario2));
    EdCom2->setText(Numero(e.ComienzoHorario2));
    LComHor->setText(Numero(e.ComienzoCombinado));
    LFinHor->setText(Numero(e.FinCombinado));
    return;
  }
  // Step 3 asks for nothing: entering it starts the merge at once.
  Fundir();
}

void TFormAsistenteFundirHorarios::Fundir() {
  plat::CursorEspera reloj;
  MostrarPagina(Panel3);
  // The merge runs on this thread and holds up the event loop, so an ordinary update would not be
  // drawn in time; repaint draws the text immediately.
  LTexto3->repaint();
  // The result has three outcomes: 1 closes the form as accepted, 0 returns to the choice of files
  // with the form still open, and anything else closes it as rejected.
  Tag = FundirHorarios(LHorario11->text().toStdString(), LHorario12->text().toStdString(),
                       Estado, antesDeReiniciar_, &Cifras);
  if (Tag == 1) return accept();
  // Refused before anything was reset: the open timetable is whole, and the
  // user may choose other files.
  if (Tag == 0) return VolverAElegir();
  reject();
}

// Called from within MostrarPaso, and calls it again. This goes no deeper, because step 1 only
// shows its page. The chosen paths remain in their labels, so the user may change just one.
void TFormAsistenteFundirHorarios::VolverAElegir() {
  Paso = 1;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BSiguienteClick() {
  // In the checks that follow, Paso still names the page being left; it advances only when they
  // have all passed, so any refusal leaves the user on the same page.
  if (Paso >= 3) return;
  // A first hour left empty or not a number would be merged with the value
  // it had before, which the page no longer shows: the user writes it.
  if (Paso == 2 && !ComienzosEscritos()) return;
  // Overlapping hours double the lessons of the lines both files hold: the
  // user hears it before anything is merged, and No keeps the hours typed.
  // So do hours past the day's last one, which no lesson can keep. Either
  // loses lessons: Enter answers No.
  if (Paso == 2)
    for (const std::string& aviso : {TextoSolapeFundir(Estado), TextoFueraDelDiaFundir(Estado)})
      if (!aviso.empty() &&
          Mensaje(aviso, TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) !=
              plat::IDYES)
        return;
  ++Paso;
  MostrarPaso();
}

// Looks at the boxes and not at Estado, which keeps the last good number when a box is emptied. An
// empty box fails the conversion, 0 converts but is refused, and 5 passes. The first bad box is
// reported, focused and selected, and the second is not examined until the next try.
bool TFormAsistenteFundirHorarios::ComienzosEscritos() {
  const struct {
    QLineEdit* edit;
    QLabel* archivo;
  } filas[] = {{EdCom1, LHorario21}, {EdCom2, LHorario22}};
  for (const auto& f : filas) {
    bool ok = false;
    const int v = f.edit->text().trimmed().toInt(&ok);
    if (ok && v > 0) continue;
    // One literal: the language files take the whole text.
    Mensaje(plat::Formatear(Traducir("SComienzoFundir",
                                     "Escriba la hora de comienzo del horario %s: un número mayor que 0."),
                            {plat::Utf8AWin1252(f.archivo->text().toStdString())}),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    f.edit->setFocus();
    f.edit->selectAll();
    return false;
  }
  return true;
}

// Since the button is enabled on the second page alone, this goes from step 2 to step 1.
void TFormAsistenteFundirHorarios::BAnteriorClick() {
  if (Paso <= 1) return;
  --Paso;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BCerrarClick() { reject(); }

void TFormAsistenteFundirHorarios::BAyudaClick() {
  if (!plat::AbrirAyudaDe(DirPrograma, this))
    Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
            plat::MB_OK | plat::MB_ICONINFORMATION);
}

void TFormAsistenteFundirHorarios::BHorario1Click(QObject* sender) {
  const QString carpeta = QString::fromStdString(std::string(plat::TextoCampo(DirDatos)));
  const QString elegido = plat::DialogoAbrirArchivo(this, carpeta,
                                                    QStringLiteral("Archivos Talvex"),
                                                    QStringLiteral("*.dat"));
  // Cancelling the file dialog keeps the file chosen before.
  if (elegido.isEmpty()) return;
  QLabel* l = nullptr;
  if (sender && sender->objectName() == QLatin1String("BHorario1")) l = LHorario11;
  if (sender && sender->objectName() == QLatin1String("BHorario2")) l = LHorario12;
  if (!l) return;
  // The file is not opened here; it is examined on entering step 2.
  l->setText(elegido);
  l->setToolTip(elegido);
}

// Runs at each keystroke. Text that is not a number is passed over, so that a box can be emptied
// and retyped; zero or less is replaced by the last good number; a positive one is stored. With 5
// stored, an empty box leaves 5, typing 0 puts 5 back, and typing 12 stores 12. The combined hours
// are then worked out again in every case.
void TFormAsistenteFundirHorarios::EdComChange() {
  TEstadoFundir& e = Estado;
  const struct {
    QLineEdit* edit;
    int32_t* comienzo;
  } filas[] = {{EdCom1, &e.ComienzoHorario1}, {EdCom2, &e.ComienzoHorario2}};
  for (const auto& f : filas) {
    bool ok = false;
    const int v = f.edit->text().toInt(&ok);
    if (!ok) continue;
    if (v <= 0)
      f.edit->setText(Numero(*f.comienzo));
    else
      *f.comienzo = v;
  }
  CalcularHorarioCombinado(e);
  LComHor->setText(Numero(e.ComienzoCombinado));
  LFinHor->setText(Numero(e.FinCombinado));
}

int AbrirAsistenteFundirHorarios(TVentanaAnfitriona& principal) {
  // The callback holds the main window by reference, which is sound because the form lives only
  // within this function.
  TFormAsistenteFundirHorarios forma(&principal, [&principal] { CerrarYReiniciar(principal); });
  principal.TraducirFormulario(&forma);
  // The paths are the user's choice, whatever the language file holds.
  forma.LHorario11->clear();
  forma.LHorario12->clear();
  forma.exec();
  // Tag is returned instead of the result of exec, which would only tell accepted from rejected.
  return forma.Tag;
}
