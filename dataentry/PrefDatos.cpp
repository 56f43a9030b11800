// The data frame's docked side windows (preferences and subject colours)
// and the preference summary tab.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QTableWidget>

#include "dataentry/Comun.h"
#include "dataentry/Datos.h"
#include "dataentry/ResumenPref.h"
#include "dialogs/PrefQt.h"
#include "hosting/BarraEstado.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/RejillaDB.h"
#include "printing/qt/Color.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

namespace {

bool Muestra(TPestana p) {
  return p == TPestana::Profes || p == TPestana::Grupos || p == TPestana::Aulas ||
         p == TPestana::Asig || p == TPestana::PGA;
}

// Makes `f` the window PanelInfo shows. It stays a form of its own: the
// main window's translation does not walk into it.
void Acoplar(QWidget* f) {
  f->setProperty("formulario", true);
  if (VentanaAnfitriona() && VentanaAnfitriona()->PanelInfo && f->parentWidget() != VentanaAnfitriona()->PanelInfo) {
    f->setParent(VentanaAnfitriona()->PanelInfo);
    f->setWindowFlags(Qt::Widget);
    if (QLayout* l = VentanaAnfitriona()->PanelInfo->layout()) l->addWidget(f);
  }
  f->show();
}

void Ocultar(std::initializer_list<QWidget*> ventanas) {
  for (QWidget* w : ventanas)
    if (w) w->hide();
}

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void TMarcoDatos::MostrarPreferencias() {
  if (!creado_) return;
  if (!Muestra(PestanaVisible())) {
    if (FormPref) FormPref->hide();
    return;
  }
  Ocultar({FormDistriConex, FormColorNomAsg, FormInfoSesion});
  TFormPref* f = VentanaPref();
  if (!f) {
    f = new TFormPref(VentanaAnfitriona());
    FormPref = f;
  }
  // A row reached while it was hidden (a jump from another tab) filled its
  // inputs but drew nothing.
  const bool oculta = f->isHidden();
  Acoplar(f);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(f);
  // On the lines tab the row change loads it; a change of language while
  // it was hidden leaves its texts to be made again.
  if (PestanaVisible() != TPestana::Asig || oculta || !f->TextosAlDia()) ActualizarPreferencias();
}

void TMarcoDatos::ActualizarPreferencias() {
  if (!creado_ || EscribiendoTablas() || (DataMod && DataMod->CargandoDepart)) return;
  // The status bar's figures follow the row the user is on, as this window does.
  if (ActualizarCifrasEstado) ActualizarCifrasEstado();
  TFormPref* f = VentanaPref();
  // Hidden on the row of the undetermined, it comes back for the next row.
  if (!f || !Muestra(PestanaVisible())) return;
  PrepararPreferencias();
  // PrepararPreferencias hides the window on the row of the undetermined.
  if (!f->isHidden()) f->CargarPreferencias();
}

void TMarcoDatos::PrepararPreferencias() {
  TFormPref* f = VentanaPref();
  if (!f || !DataMod || TablaEntidad == &DataMod->TablaDepart) return;
  TEntradaPref& e = f->Editor;
  e.Vaciar();
  const TPestana p = PestanaVisible();
  // The grid may be forgotten while another frame held the keyboard: the
  // line is the table's current row all the same.
  if (p == TPestana::Asig && TablaActual) {
    if (NoNuevosNombres)
      for (const char* n : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea", "MRecuperarLinea"})
        HabilitarComando(n, true);
    CargarPreferenciasLinea();
    return;
  }
  if (p == TPestana::PGA) {
    const int32_t k = CuadroPGA.AsigDeCelda(CuadroPGA.filaRecordada, CuadroPGA.columnaRecordada);
    if (k < 0 || k >= NumLineas || k >= MaxLineas || LineasAsig[k].Id == NINGUNO) return;
    TLineaAsig& l = LineasAsig[k];
    CargarLineaPref(e, l, Recortado(std::string(plat::TextoCampo(l.Asig))));
    CargarEntidadPref(e, AreaGrup, Recortado(std::string(plat::TextoCampo(l.Grup))));
    CargarEntidadPref(e, AreaProf, Recortado(std::string(plat::TextoCampo(l.Prof))));
    CargarEntidadPref(e, AreaAula, Recortado(std::string(plat::TextoCampo(l.Aula[0]))));
    return;
  }
  if (!TablaActual || !TablaEntidad || !TablaEntidad->Active() || TablaEntidad->IsEmpty()) return;
  const int area = p == TPestana::Profes ? AreaProf : p == TPestana::Grupos ? AreaGrup
                   : p == TPestana::Aulas ? AreaAula : -1;
  if (area < 0) return;
  f->show();
  if (p != TPestana::Grupos) HabilitarEdicionesEntidad(p);
  const std::string abrev = Recortado(datos::Texto(*TablaEntidad, "ABREV"));
  if (p != TPestana::Grupos && abrev == "*" &&
      TablaEntidad->State() != plat::dbase::TDataSetState::dsInsert) {
    // The row of the undetermined teacher or classroom has no preferences.
    f->hide();
    return;
  }
  // The line is the grid's current row: never the row of another view of
  // the lines the table was left on.
  if (CargarEntidadPref(e, area, abrev) && EstructuraConFoco &&
      TablaActual == &DataMod->TablaAsigEstruct)
    CargarPreferenciasLinea();
}

void TMarcoDatos::CargarPreferenciasLinea() {
  TFormPref* f = VentanaPref();
  if (!f || !TablaActual || !TablaActual->Active() || TablaActual->IsEmpty()) return;
  TTable& t = *TablaActual;
  const std::string asig = Recortado(datos::Texto(t, "ASIG"));
  const int32_t id = IdDeFila(t);
  int32_t k = -1;
  for (int32_t i = 0; i < NumLineas && i < MaxLineas && id >= 0; ++i)
    if (LineasAsig[i].Id != NINGUNO && LineasAsig[i].Id == id) {
      k = i;
      break;
    }
  if (k < 0) return;
  TEntradaPref& e = f->Editor;
  CargarLineaPref(e, LineasAsig[k], asig);
  CargarEntidadPref(e, AreaGrup, Recortado(datos::Texto(t, "GRUP")));
  CargarEntidadPref(e, AreaProf, Recortado(datos::Texto(t, "PROF")));
  // With alternative classrooms, the one of the classroom column the
  // cursor stands in.
  std::string campo = "AULA0";
  if (UsarAulasAlter && GrillaActual) {
    const std::string c = GrillaActual->CampoSeleccionado();
    if (c.size() == 5 && c.rfind("AULA", 0) == 0 && c[4] >= '0' && c[4] <= '4') campo = c;
  }
  CargarEntidadPref(e, AreaAula, Recortado(datos::Texto(t, campo.c_str())));
}

void TMarcoDatos::MostrarColoresNomAsig() {
  if (!creado_) return;
  auto* f = dynamic_cast<TFormColorNomAsg*>(FormColorNomAsg);
  if (PestanaVisible() != TPestana::NomAsg) {
    if (f) f->hide();
    return;
  }
  Ocultar({FormPref, FormDistriConex, FormInfoSesion});
  if (!f) {
    f = new TFormColorNomAsg(VentanaAnfitriona());
    FormColorNomAsg = f;
  }
  Acoplar(f);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(f);
  TTable& t = DataMod->TablaNomAsg;
  if (!t.Active() || t.IsEmpty()) return;
  const std::string fondo = Recortado(datos::Texto(t, "COLORFONDO"));
  const std::string letra = Recortado(datos::Texto(t, "COLORFUENT"));
  TColoresFila c{f->ShapeMuestra->Fondo(), f->ShapeMuestra->Letra(),
                 static_cast<int32_t>(DigitosIniciales(Recortado(datos::Texto(t, "ESTILOFOND"))))};
  if (!fondo.empty()) c.Fondo = static_cast<int32_t>(datos::Numero(t, "COLORFONDO"));
  if (!letra.empty()) c.Letra = static_cast<int32_t>(datos::Numero(t, "COLORFUENT"));
  f->PonerMuestras(c);
}

void TMarcoDatos::TabResPrefShow() {
  TablaActual = nullptr;
  GrillaActual = nullptr;
  DesactivarComandos();
  Ocultar({FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref});
  for (TTable* t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                    &DataMod->TablaAulaList})
    if (!t->Active()) t->Open();
  for (plat::TDBLookupCombo* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgProfes1,
                                  wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgAulas1})
    if (c) c->SetTexto("*");
}

void TMarcoDatos::BResPrefClick(int tag) {
  if (!SGResPref) return;
  auto texto = [](plat::TDBLookupCombo* c) { return c ? c->Texto() : std::string("*"); };
  std::vector<std::string> dias;
  for (int d = 0; d < MaxDias; ++d) dias.emplace_back(plat::TextoCampo(NombresDias[d]));
  const TTablaResumenPref r =
      TablaResumenPref(tag, texto(wwDBLookupComboDlgNomAsg1), texto(wwDBLookupComboDlgGrupos1),
                       texto(wwDBLookupComboDlgProfes1), texto(wwDBLookupComboDlgAulas1), dias);
  QTableWidget& g = *SGResPref;
  g.clear();
  g.horizontalHeader()->hide();
  g.verticalHeader()->hide();
  g.setFont(plat::FuentePantalla(FuenteGlobal));
  g.setColumnCount(r.Columnas);
  g.setRowCount(r.Filas);
  const int ancho = QFontMetrics(g.font()).horizontalAdvance(QStringLiteral("O0000000"));
  for (int c = 0; c < r.Columnas; ++c) {
    g.setColumnWidth(c, ancho);
    g.setColumnHidden(c, r.ColumnaOculta[static_cast<std::size_t>(c)]);
  }
  for (int f = 0; f < r.Filas; ++f)
    for (int c = 0; c < r.Columnas; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(
          plat::Win1252AUtf8(r.Celdas[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)])));
      item->setFlags(Qt::ItemIsEnabled);
      if (f < 3 || c == 0) item->setBackground(QApplication::palette().button());
      g.setItem(f, c, item);
    }
}

void TMarcoDatos::DataSourceEstructUpdateData() {
  if (EscribiendoTablas()) return;
  DatosModificados = 1;
  DatosSinComprobar = 1;
}
