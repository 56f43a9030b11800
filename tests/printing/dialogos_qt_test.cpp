// What the cell layout, print set-up and clipboard dialogs have alike: the
// grid and font controls they start with, a number their boxes cannot hold
// kept for correction, the departments offered for teachers, typed numbers
// read by their leading digits and fonts shown on the elements.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>

#include "platform/qt/ConversionQt.h"
#include "printing/Portapapeles.h"
#include "printing/SelecImp.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/SelecClip.h"
#include "printing/qt/SelecImprimir.h"
#include "tests/Esperas.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_dialogos_qt {

using namespace escuela_impresion;

namespace {

// Gives the items in their order, so that one comparison of the joined list checks content, order
// and number at once.
QStringList Elementos(const QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

class DialogosImpresion : public EscuelaImpresion {
 protected:
  void TearDown() override {
    // SelecImprimir() points this global at a model; it is cleared here, before the base fixture
    // goes down, so that no later test finds it set.
    ModeloImpresion = nullptr;
    EscuelaImpresion::TearDown();
  }
  std::unique_ptr<TFormConfCelda> ConfCelda() {
    modelo_ = ModeloEnUso(HORARIO_PROF);
    // The dialog gets the address of modelo_, not the pointer itself, so choosing another model in
    // the dialog changes modelo_ too. That is how an unwanted switch is noticed below.
    return std::make_unique<TFormConfCelda>(HORARIO_PROF, &modelo_, false);
  }
  std::unique_ptr<TFormSelecImprimir> SelecImprimir(int tipo) {
    TMarcoImpresion m;
    m.TipoHorario = m.Pestana = tipo;
    ModeloImpresion = ModeloEnUso(tipo);
    return std::make_unique<TFormSelecImprimir>(m);
  }
  void Departamentos(std::initializer_list<const char*> nombres) {
    plat::dbase::TTable& t = dm_->TablaDepart;
    // Remembers whether the table was open, opens it just for the additions if it was not, and
    // leaves it in the state it had. The departments test checks at its end that the table is
    // closed.
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    for (const char* n : nombres) {
      t.Append();
      t.FieldByName("DEP").SetAsString(plat::Utf8AWin1252(n));
      t.Post();
    }
    if (!abierta) t.Close();
  }
  TModeloCelda* modelo_ = nullptr;
};

// The controls both layout dialogs build for the grid and the fonts.
struct Controles {
  QCheckBox* ajustar;
  QSpinBox* tamano;
  QFontComboBox* fuente;
  QComboBox* puntos;
  QWidget* dialogo;
};

// An ASSERT that fails here leaves this function only; the calling test goes on, and its
// SCOPED_TRACE tells which dialog failed.
void ComprobarControles(const Controles& c) {
  EXPECT_EQ(c.ajustar->objectName(), "CBAjustarRejilla");
  EXPECT_TRUE(c.ajustar->isChecked());
  EXPECT_EQ(c.ajustar->text(), QString::fromUtf8("Ajustar a la rejilla"));
  auto* etiqueta = c.dialogo->findChild<QLabel*>("LTamRejilla");
  ASSERT_NE(etiqueta, nullptr);
  EXPECT_EQ(etiqueta->text(), QString::fromUtf8("Tamaño de la rejilla"));
  EXPECT_EQ(c.tamano->objectName(), "EdTamRejilla");
  EXPECT_EQ(c.tamano->minimum(), 2);
  EXPECT_EQ(c.tamano->maximum(), 100);
  EXPECT_EQ(c.tamano->value(), 5);
  EXPECT_EQ(c.fuente->objectName(), "FontCombo");
  EXPECT_EQ(c.puntos->objectName(), "FontSizeCombo");
  EXPECT_TRUE(c.puntos->isEditable());
  EXPECT_EQ(Elementos(c.puntos).join(' '), "8 9 10 12 14 16 18 20 22 24 26 28 36 48 72");
}

}  // namespace

TEST_F(DialogosImpresion, BothLayoutDialogsStartWithTheSameGridAndFontControls) {
  {
    SCOPED_TRACE("cell layout");
    auto d = ConfCelda();
    ComprobarControles({d->CBAjustarRejilla, d->EdTamRejilla, d->FontCombo, d->FontSizeCombo, d.get()});
  }
  SCOPED_TRACE("print set-up");
  auto d = SelecImprimir(HORARIO_PROF);
  ComprobarControles({d->CBAjustarRejilla, d->EdTamRejilla, d->FontCombo, d->FontSizeCombo, d.get()});
}

// A number a box cannot hold (none, or one below its range) is said and stays
// in the box with the keyboard, however the box is left: Qt's own box would
// show the old value again, and OK, another model or the zoom would store
// that in the model. None of them stores or shows anything else.
TEST_F(DialogosImpresion, ANumberABoxCannotHoldIsSaidAndKeptHoweverTheBoxIsLeft) {
  enum Dialogo { Celda, Pagina };
  enum Caja { Rejilla, Lineas };
  // Ways out of the box. TabIntro is Tab followed by Return on the button that then has the
  // keyboard; OtraCaja is a click in the font size box.
  enum Salida { Tab, TabIntro, Enter, OtraCaja, OK, OtroModelo, Zoom };
  const struct {
    const char* nombre;
    Dialogo dialogo;
    Caja caja;
    const char* tecleado;
    Salida salida;
    // End of the message expected, with the range of the box: 2 to 100 for the grid, 1 to 10 for
    // the lines.
    const char* mensaje;
  } casos[] = {
      {"cell layout, grid emptied, Tab to the zoom and Enter", Celda, Rejilla, "", TabIntro, "de 2 a 100."},
      {"cell layout, grid 1, Enter", Celda, Rejilla, "1", Enter, "de 2 a 100."},
      {"cell layout, grid 1, a click in another box", Celda, Rejilla, "1", OtraCaja, "de 2 a 100."},
      {"cell layout, grid emptied, OK", Celda, Rejilla, "", OK, "de 2 a 100."},
      {"cell layout, lines emptied, OK", Celda, Lineas, "", OK, "de 1 a 10."},
      {"cell layout, lines emptied, Tab", Celda, Lineas, "", Tab, "de 1 a 10."},
      {"cell layout, lines emptied, another model", Celda, Lineas, "", OtroModelo, "de 1 a 10."},
      {"cell layout, grid 1, another model", Celda, Rejilla, "1", OtroModelo, "de 2 a 100."},
      {"cell layout, lines emptied, the zoom", Celda, Lineas, "", Zoom, "de 1 a 10."},
      {"print set-up, grid emptied, Tab", Pagina, Rejilla, "", Tab, "de 2 a 100."},
      {"print set-up, grid 1, Enter", Pagina, Rejilla, "1", Enter, "de 2 a 100."},
      {"print set-up, grid emptied, a click in another box", Pagina, Rejilla, "", OtraCaja, "de 2 a 100."},
      {"print set-up, grid 1, OK", Pagina, Rejilla, "1", OK, "de 2 a 100."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    // One of the two is made in each pass; an empty celda later marks the print set-up, which
    // skips the model and zoom checks.
    std::unique_ptr<TFormConfCelda> celda;
    std::unique_ptr<TFormSelecImprimir> pagina;
    QDialog* d = nullptr;
    QSpinBox* caja = nullptr;
    QPushButton* ok = nullptr;
    if (c.dialogo == Celda) {
      celda = ConfCelda();
      d = celda.get();
      caja = c.caja == Lineas ? celda->SpinNLin : celda->EdTamRejilla;
      ok = celda->BOK;
    } else {
      pagina = SelecImprimir(HORARIO_PROF);
      d = pagina.get();
      caja = pagina->EdTamRejilla;
      ok = pagina->BOK;
    }
    // Pointer and line count are both kept: a model switch would change the first, a stored edit
    // the second.
    const TModeloCelda* modelo = modelo_;
    const int32_t lineas = modelo_ ? modelo_->LineasCelda : -1;
    const int antes = caja->value();
    int elegido = -1;
    for (int n = 0; celda && n < ModelosPorTipo; ++n)
      if (celda->RBModelos[n]->isChecked()) elegido = n;
    d->show();
    QApplication::setActiveWindow(d);
    // Key and focus handling need the dialog to be the active window, so the test stops if it does
    // not become so.
    ASSERT_TRUE(espera::Activa(d));
    QLineEdit* linea = caja->findChild<QLineEdit*>();
    QTest::mouseClick(linea, Qt::LeftButton);
    // Select all and delete come first, so the box holds just what is typed. A "1" can stand while
    // typing although the least is 2, as it may be the start of 10.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, c.tecleado);
    ASSERT_EQ(linea->text(), QString::fromLatin1(c.tecleado));
    switch (c.salida) {
      case Tab: QTest::keyClick(caja, Qt::Key_Tab); break;
      case TabIntro:
        QTest::keyClick(caja, Qt::Key_Tab);
        // The Tab has to have moved on already, so the Return goes to a button that would act. The
        // checks below still want the zoom at 1 and the keyboard back in the box.
        ASSERT_NE(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
      case Enter: QTest::keyClick(caja, Qt::Key_Return); break;
      case OtraCaja: QTest::mouseClick(d->findChild<QComboBox*>("FontSizeCombo")->lineEdit(), Qt::LeftButton); break;
      case OK: QTest::mouseClick(ok, Qt::LeftButton); break;
      // Takes the next model, and from the last goes round to the first, so the index stays within
      // RBModelos whichever one was chosen.
      case OtroModelo: {
        // On the button itself, at the left of its text.
        QRadioButton* otro = celda->RBModelos[(elegido + 1) % ModelosPorTipo];
        QTest::mouseClick(otro, Qt::LeftButton, {}, QPoint(8, otro->height() / 2));
        break;
      }
      case Zoom: QTest::mouseClick(celda->BZoom, Qt::LeftButton); break;
    }
    QApplication::processEvents();
    // One message, not two: leaving the box and the button clicked must not both complain.
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_NE(ui_.mensajes[0].texto.find(std::string("Escriba un número ") + c.mensaje), std::string::npos)
        << ui_.mensajes[0].texto;
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), caja);
    EXPECT_EQ(linea->text(), QString::fromLatin1(c.tecleado));
    // The box shows the typed text while value() still gives the number it had before, so reading
    // the value alone would not reveal the mistake.
    EXPECT_EQ(caja->value(), antes);
    if (celda) {
      EXPECT_EQ(modelo_, modelo);
      EXPECT_EQ(modelo_->LineasCelda, lineas);
      ASSERT_GE(elegido, 0);
      EXPECT_TRUE(celda->RBModelos[elegido]->isChecked());
      EXPECT_FLOAT_EQ(celda->FactorZoom, 1.0f);
    }
    d->hide();
  }
}

TEST_F(DialogosImpresion, DepartmentsAreOfferedForTeachersOnlyAndNoneIsTyped) {
  Departamentos({"Ciencias", "Educación Física"});
  const QString esperados = QString::fromUtf8("Ciencias|Educación Física");
  struct Caso {
    int tipo;
    bool profes;
  } casos[] = {{HORARIO_PROF, true}, {HORARIO_PROFES, true}, {HORARIO_GRUPO, false},
               {HORARIO_AULAS, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    auto imprimir = SelecImprimir(c.tipo);
    TFormSelecClip copiar(c.tipo);
    for (QComboBox* combo : {imprimir->EdDepart, copiar.EdDepart}) {
      // isHidden() tells whether the box itself was hidden; isVisible() would be false for all of
      // them, as these dialogs are not shown.
      EXPECT_EQ(combo->isHidden(), !c.profes);
      EXPECT_EQ(Elementos(combo).join('|'), c.profes ? esperados : QString());
      EXPECT_TRUE(combo->currentText().isEmpty());
    }
    EXPECT_EQ(copiar.LDepart->isHidden(), !c.profes);
  }
  // The table is left as it was found.
  EXPECT_FALSE(dm_->TablaDepart.Active());
}

TEST_F(DialogosImpresion, TheClipboardRangeReadsLeadingDigits) {
  struct Caso {
    const char *desde, *hasta;
    // Numbers read. A text that does not start with a digit gives 0, even " 5" with its leading
    // blank; "7-9" gives 7. In "123456789012" the first eight digits, 12345678, are still under a
    // hundred million; the ninth makes 123456789 and reading stops there.
    int32_t esperadoDesde, esperadoHasta;
  } casos[] = {{"", "", 0, 0},
               {"3", "12", 3, 12},
               {"2x", " 5", 2, 0},
               {"abc", "7-9", 0, 7},
               // Reading stops once the number passes a hundred million.
               {"999999999999", "123456789012", 999999999, 123456789}};
  TFormSelecClip d(HORARIO_PROF);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.desde);
    d.EdDesde->setText(c.desde);
    d.EdHasta->setText(c.hasta);
    TOpcionesClip o;
    // An unreadable number is not refused: the options are accepted with 0.
    ASSERT_TRUE(d.LeerOpciones(o));
    EXPECT_EQ(o.Desde, c.esperadoDesde);
    EXPECT_EQ(o.Hasta, c.esperadoHasta);
  }
}

// A typed size is read by its leading digits; one the stored layouts could
// not read back (none, 0, past the largest) leaves the element's size as it
// was, in both layout dialogs.
TEST_F(DialogosImpresion, ATypedFontSizeIsReadByItsLeadingDigitsAndShown) {
  struct Caso {
    const char* tecleado;
    // The size expected after typing. The cases run in order on one element, so a text that is not
    // taken keeps the size of the case before: "0" leaves 9, "1639" leaves 1638.
    int32_t tamano;
  } casos[] = {{"14pt", 14},
               {"abc", 14},  // nothing read: the size stays
               {"9", 9},
               {"0", 9},
               {"1638", 1638},  // the largest a stored layout reads back
               {"1639", 1638},
               {"99999999", 1638}};
  // Checks both the stored font and the one the label is drawn with, as one could change without
  // the other.
  auto teclear = [&](QComboBox* tamano, const TEtiquetaElemento& l) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.tecleado);
      tamano->setEditText(c.tecleado);
      EXPECT_EQ(l.Fuente.Tamano, c.tamano);
      EXPECT_EQ(l.font().pointSize(), c.tamano);
    }
  };
  {
    SCOPED_TRACE("cell layout");
    auto d = ConfCelda();
    TEtiquetaElemento* l = nullptr;
    for (auto* e : d->ElementosCelda)
      if (e && !e->isHidden() && e->Numero == 2) l = e;  // "As4"
    ASSERT_NE(l, nullptr);
    d->NumeroElementoActual = 2;
    d->SizeCtrl1TargetChange();
    teclear(d->FontSizeCombo, *l);
  }
  SCOPED_TRACE("print set-up");
  auto d = SelecImprimir(HORARIO_PROF);
  TEtiquetaElemento* l = nullptr;
  for (auto* e : d->ElementosPagina)
    if (e && !e->isHidden() && e->Numero == 3) l = e;
  ASSERT_NE(l, nullptr);
  // In this dialog the element is picked by a mouse press on it, followed by the target change.
  d->SizeCtrl1MouseDown(l, QPoint(1, 1));
  d->SizeCtrl1TargetChange();
  teclear(d->FontSizeCombo, *l);
}

// Picking an element shows its font in the font controls, and showing it
// changes nothing of the element.
TEST_F(DialogosImpresion, APickedElementShowsItsFontInTheControls) {
  // Writes the font straight into the element, so the controls have to read it from there when the
  // element is picked. Empty slots and hidden elements are passed over; the result is null when no
  // element has the number.
  auto elegir = [](const auto& elementos, int numero, int32_t tamano) -> TEtiquetaElemento* {
    for (auto* e : elementos)
      if (e && !e->isHidden() && e->Numero == numero) {
        e->Fuente.Nombre = "Liberation Serif";
        e->Fuente.Tamano = tamano;
        return e;
      }
    return nullptr;
  };
  auto comprobar = [](QFontComboBox* nombre, QComboBox* tamano, const TEtiquetaElemento& l,
                      int32_t puntos) {
    // The element's own size is checked too, because filling the boxes could fire their change
    // handlers and write back.
    EXPECT_EQ(l.Fuente.Tamano, puntos);
    EXPECT_EQ(tamano->currentText(), QString::number(puntos));
    EXPECT_EQ(nombre->currentFont().family(), QFont(plat::FamiliaQt(l.Fuente.Nombre)).family());
  };
  {
    SCOPED_TRACE("cell layout");
    auto d = ConfCelda();
    TEtiquetaElemento* l = elegir(d->ElementosCelda, 2, 14);  // "As4"
    ASSERT_NE(l, nullptr);
    d->SizeCtrl1MouseDown(l, QPoint(1, 1));
    comprobar(d->FontCombo, d->FontSizeCombo, *l, 14);
    EXPECT_EQ(l->Fuente.Nombre, "Liberation Serif");
  }
  SCOPED_TRACE("print set-up");
  auto d = SelecImprimir(HORARIO_PROF);
  // 13 is not among the sizes listed in the box, so it has to appear there as plain text.
  TEtiquetaElemento* l = elegir(d->ElementosPagina, 3, 13);
  ASSERT_NE(l, nullptr);
  d->SizeCtrl1MouseDown(l, QPoint(1, 1));
  comprobar(d->FontCombo, d->FontSizeCombo, *l, 13);
  // A font chosen in the font dialog shows there too.
  d->SizeCtrl1TargetChange();
  // Takes the place of the font dialog: it returns a copy of the font it is given, with another
  // name and size.
  TFormSelecImprimir::ElegirFuente = [](const plat::TFuente& f, QWidget*) {
    plat::TFuente r = f;
    r.Nombre = "Liberation Mono";
    r.Tamano = 16;
    return r;
  };
  d->BFuenteClick();
  // The hook is static and would outlive this test.
  TFormSelecImprimir::ElegirFuente = nullptr;
  comprobar(d->FontCombo, d->FontSizeCombo, *l, 16);
}

// The clipboard copy's list is framed by commas and its department loses
// its trailing blanks; either too long for the print selection is refused
// with its message.
TEST_F(DialogosImpresion, TheClipboardListAndDepartmentAreReadAsThePrintReadsThem) {
  const std::string larga(120, 'A');
  struct Caso {
    const char* nombre;
    int tipo;
    std::string lista, depart;
    bool acepta;
    const char* mensaje;
    // A list gets a comma at each end once its trailing blanks are dropped: "ANA,EVA  " becomes
    // ",ANA,EVA,", so a search for ",ANA," works for the first entry as for one in the middle. A
    // blank list stays empty instead of turning into commas, and groups ignore a typed department.
    std::string esperadaLista, esperadoDepart;
  } casos[] = {
      {"Typed", HORARIO_PROF, "ANA,EVA  ", "Ciencias ", true, nullptr, ",ANA,EVA,", "Ciencias"},
      {"Blank", HORARIO_PROF, "   ", "", true, nullptr, "", ""},
      {"GroupsHaveNoDepartment", HORARIO_GRUPO, "1A", "Ciencias", true, nullptr, ",1A,", ""},
      {"ListTooLong", HORARIO_PROF, larga, "", false, "demasiado larga", "", ""},
      {"DepartmentTooLong", HORARIO_PROF, "", larga, false, "demasiado largo", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    TFormSelecClip d(c.tipo);
    d.EdAbrevHorarios->setText(QString::fromStdString(c.lista));
    d.EdDepart->setEditText(QString::fromStdString(c.depart));
    TOpcionesClip o;
    EXPECT_EQ(d.LeerOpciones(o), c.acepta);
    if (c.mensaje) {
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_NE(ui_.mensajes[0].texto.find(c.mensaje), std::string::npos);
      // After a refusal the options are not looked at; the message is all that counts.
      continue;
    }
    EXPECT_TRUE(ui_.mensajes.empty());
    EXPECT_EQ(o.Lista, c.esperadaLista);
    EXPECT_EQ(o.Depart, c.esperadoDepart);
  }
}

}  // namespace prueba_dialogos_qt
