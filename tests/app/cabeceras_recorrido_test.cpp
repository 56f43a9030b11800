// The headings of the data tabs stay where the user sees them as the
// keyboard reaches a grid: Tab from the first field of the tab's band up to
// a grid (the department's teachers, inside the band, on its tab), and the
// tab left and shown again. The band neither scrolls, sideways or up and
// down, nor changes its height; the lines grid's column titles stay in
// sight in their place and its first row where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <string>

#include "dataentry/Datos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_cabeceras_recorrido {

namespace {

using plat::TDBGrid;

// Where the user sees the band and the grid, in the tab's coordinates.
struct TVista {
  QRect banda;
  QPoint panel;     // the band's panel in the band's own viewport
  int vertical = 0; // the band's vertical scroll
  QRect titulos;    // the grid's column titles
  bool titulosVisibles = false;
  int primeraFila = -1;  // the top of the grid's first row; -1 with none
  bool operator==(const TVista&) const = default;
};

std::string Texto(const TVista& v) {
  auto r = [](const QRect& q) {
    return std::to_string(q.x()) + "," + std::to_string(q.y()) + " " + std::to_string(q.width()) + "x" +
           std::to_string(q.height());
  };
  return "band " + r(v.banda) + " panel at " + std::to_string(v.panel.x()) + "," + std::to_string(v.panel.y()) +
         " scrolled " + std::to_string(v.vertical) + ", titles " + r(v.titulos) +
         (v.titulosVisibles ? " shown" : " hidden") + ", first row at " + std::to_string(v.primeraFila);
}

TVista Ver(QWidget* tab, QScrollArea* banda, TDBGrid* g) {
  TVista v;
  v.banda = QRect(banda->mapTo(tab, QPoint(0, 0)), banda->size());
  v.panel = banda->widget()->pos();
  v.vertical = banda->verticalScrollBar()->value();
  QHeaderView* h = g->horizontalHeader();
  v.titulos = QRect(h->mapTo(tab, QPoint(0, 0)), h->size());
  v.titulosVisibles = h->isVisible() && tab->rect().contains(v.titulos) &&
                      QRect(g->mapTo(tab, QPoint(0, 0)), g->size()).contains(v.titulos);
  if (g->Modelo()->rowCount() > 0)
    v.primeraFila = g->viewport()->mapTo(tab, QPoint(0, g->rowViewportPosition(0))).y();
  return v;
}

// The events the last ones posted (a layout asked again) handled too.
void Asentar() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

struct CasoCabecera {
  const char* nombre;
  TPestana pestana;
  const char* banda;
  const char* rejilla;
};

class Cabeceras : public TRecorridoEjemplo, public ::testing::WithParamInterface<CasoCabecera> {
 protected:
  Cabeceras() : TRecorridoEjemplo("test_cabeceras_recorrido") { resuelto_ = true; }
};

// The keyboard in a grid of the tab (a band may hold one of its own, which
// then keeps the Tab key for its cells).
bool EnRejilla(const QWidget* tab) {
  const QWidget* f = QApplication::focusWidget();
  for (const TDBGrid* g : tab->findChildren<TDBGrid*>())
    if (f && (f == g || g->isAncestorOf(f))) return true;
  return false;
}

TEST_P(Cabeceras, StayInPlaceAsTheKeyboardReachesTheGrid) {
  const CasoCabecera& c = GetParam();
  if (c.pestana == TPestana::Depart) {
    ASSERT_NO_FATAL_FAILURE(ClicPestana(c.pestana));
    QWidget* tab = marco_->PageControl->widget(static_cast<int>(c.pestana));
    TDBGrid* g = marco_->DBGridAsigDepart;
    // The sample's departments have no lines yet: the first one that gets
    // some from the subject lines, stepping on with the navigator.
    QToolButton* siguiente = marco_->wwDBNavigator4->Boton(plat::TBotonNavegador::nbNext);
    auto* reconstruir = tab->findChild<QPushButton*>(QStringLiteral("BReconstruirDepart"));
    ASSERT_NE(reconstruir, nullptr);
    for (int i = 0; i < 30 && g->Modelo()->rowCount() == 0; ++i) {
      QTest::mouseClick(reconstruir, Qt::LeftButton);
      QApplication::processEvents();
      if (g->Modelo()->rowCount() > 0 || !siguiente->isEnabled()) break;
      QTest::mouseClick(siguiente, Qt::LeftButton);
      QApplication::processEvents();
    }
    ASSERT_GT(g->Modelo()->rowCount(), 0) << "no department of the sample has lines";
    // Opened again, the tab is made anew and shown for the first time.
    ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
    ASSERT_NO_FATAL_FAILURE(ClicPestana(TPestana::NomAsg));
  }
  // Where the user first sees the tab, once its layout has settled, is the
  // place to keep.
  ASSERT_NO_FATAL_FAILURE(ClicPestana(c.pestana));
  Asentar();
  QWidget* tab = marco_->PageControl->widget(static_cast<int>(c.pestana));
  auto* banda = tab->findChild<QScrollArea*>(QString::fromLatin1(c.banda));
  auto* g = tab->findChild<TDBGrid*>(QString::fromLatin1(c.rejilla));
  ASSERT_NE(banda, nullptr);
  ASSERT_NE(g, nullptr);
  const TVista antes = Ver(tab, banda, g);
  ASSERT_TRUE(antes.titulosVisibles) << Texto(antes);
  EXPECT_EQ(antes.vertical, 0) << Texto(antes);
  EXPECT_EQ(antes.panel.y(), 0) << Texto(antes);
  // Any scroll of the band up or down on the way, however brief.
  int maximo = 0;
  QObject::connect(banda->verticalScrollBar(), &QScrollBar::valueChanged, g,
                   [&maximo](int v) { maximo = std::max(maximo, v); });

  // The first field of the band, clicked; then Tab up to the grid.
  QWidget* primero = nullptr;
  for (QWidget* w : banda->widget()->findChildren<QWidget*>())
    if (!primero && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !qobject_cast<QAbstractButton*>(w) && !qobject_cast<TDBGrid*>(w))
      primero = w;
  if (primero) {
    QTest::mouseClick(primero, Qt::LeftButton, {}, QPoint(4, primero->height() / 2));
    QApplication::processEvents();
  } else {
    // A band of buttons only: the keyboard on its first button.
    Reactivar();
    banda->widget()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banda->widget(), Qt::Key_Tab);
  }
  for (int i = 0; i < 60 && !EnRejilla(tab); ++i) {
    Tecla(Qt::Key_Tab);
    Asentar();
    const TVista ahora = Ver(tab, banda, g);
    EXPECT_EQ(ahora.vertical, 0) << "after Tab " << i + 1 << ": " << Texto(ahora);
  }
  ASSERT_TRUE(EnRejilla(tab)) << "Tab never reached a grid";
  // The band, its panel, the grid's titles and first row as they were
  // before, nothing scrolled down.
  const auto comoAntes = [&](const TVista& v, const char* cuando) {
    SCOPED_TRACE(std::string("before: ") + Texto(antes) + "\n  " + cuando + ": " + Texto(v));
    EXPECT_EQ(v.banda, antes.banda);
    EXPECT_EQ(v.vertical, 0);
    EXPECT_EQ(v.panel, antes.panel);
    EXPECT_EQ(v.titulos, antes.titulos);
    EXPECT_TRUE(v.titulosVisibles);
    EXPECT_EQ(v.primeraFila, antes.primeraFila);
  };
  comoAntes(Ver(tab, banda, g), "after Tab");

  // The tab left and shown again: the keyboard back in the grid.
  ClicPestana(TPestana::NomAsg);
  ClicPestana(c.pestana);
  Asentar();
  comoAntes(Ver(tab, banda, g), "shown again");
  EXPECT_EQ(maximo, 0) << "the band scrolled down by " << maximo << " pixels on the way";
}

// At 1280x800, the frame as it opens, each band's controls fit its width:
// nothing to scroll sideways to, every button and heading whole, and a grid
// inside the band wide enough to read its column titles.
class Bandas : public Cabeceras {};

TEST_P(Bandas, ContentsFitTheBandAtTheScreenSize) {
  const CasoCabecera& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ClicPestana(c.pestana));
  Asentar();
  QWidget* tab = marco_->PageControl->widget(static_cast<int>(c.pestana));
  auto* banda = tab->findChild<QScrollArea*>(QString::fromLatin1(c.banda));
  ASSERT_NE(banda, nullptr);
  EXPECT_EQ(banda->horizontalScrollBar()->maximum(), 0)
      << "band " << banda->width() << " px wide, its controls need " << banda->widget()->minimumSizeHint().width();
  const QRect vista = banda->viewport()->rect();
  auto dentro = [&](const QWidget* w) {
    return vista.contains(QRect(w->mapTo(banda->viewport(), QPoint(0, 0)), w->size()));
  };
  for (const QPushButton* b : banda->widget()->findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    const std::string t = b->text().toStdString();
    EXPECT_GE(b->width(), b->sizeHint().width()) << "button \"" << t << "\" cut";
    EXPECT_TRUE(dentro(b)) << "button \"" << t << "\" beyond the band's edge";
  }
  for (const QLabel* l : banda->widget()->findChildren<QLabel*>()) {
    if (!l->isVisible() || !l->text().endsWith(QLatin1Char(':'))) continue;
    const std::string t = l->text().toStdString();
    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << "heading \"" << t << "\" cut";
    EXPECT_TRUE(dentro(l)) << "heading \"" << t << "\" beyond the band's edge";
  }
  for (const TDBGrid* g : banda->widget()->findChildren<TDBGrid*>()) {
    if (!g->isVisible()) continue;
    // Each column whole in sight, its title with it, the grid scrolled to
    // its start.
    const QHeaderView* h = g->horizontalHeader();
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i)) continue;
      const int x = h->sectionViewportPosition(i);
      EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i)) << g->objectName().toStdString() << " column " << i;
      EXPECT_TRUE(x >= 0 && x + h->sectionSize(i) <= g->viewport()->width())
          << g->objectName().toStdString() << " column " << i << " at " << x << ", " << h->sectionSize(i)
          << " px wide, in a view " << g->viewport()->width() << " px wide";
    }
    EXPECT_TRUE(dentro(g)) << g->objectName().toStdString() << " beyond the band's edge";
  }
}

const CasoCabecera casosCabecera[] = {
    {"Profesores", TPestana::Profes, "Panel1Banda", "DBGridAsigProf"},
    {"Grupos", TPestana::Grupos, "Panel2Banda", "DBGridAsigGrup"},
    {"Aulas", TPestana::Aulas, "Panel3Banda", "DBGridAsigAula"},
    {"Departamentos", TPestana::Depart, "Panel4Banda", "DBGridAsigDepart"},
    {"Asignaturas", TPestana::Asig, "Panel6Banda", "DBGridAsig"},
    {"Conexiones", TPestana::Conex, "Panel7Banda", "DBGridConex"},
};

INSTANTIATE_TEST_SUITE_P(Pestanas, Cabeceras, ::testing::ValuesIn(casosCabecera),
                         [](const ::testing::TestParamInfo<CasoCabecera>& i) { return std::string(i.param.nombre); });

// Every band, the preference summary's too (its table lies outside it).
const CasoCabecera casosBanda[] = {
    casosCabecera[0], casosCabecera[1], casosCabecera[2], casosCabecera[3], casosCabecera[4],
    casosCabecera[5], {"ResumenPref", TPestana::ResPref, "Panel8Banda", ""},
};

INSTANTIATE_TEST_SUITE_P(Pestanas, Bandas, ::testing::ValuesIn(casosBanda),
                         [](const ::testing::TestParamInfo<CasoCabecera>& i) { return std::string(i.param.nombre); });

}  // namespace

}  // namespace prueba_cabeceras_recorrido
