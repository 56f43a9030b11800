// The data frame's line commands, the subject-line filter dialog and the
// grid events the frame's grids share (title colour and click, row
// selection, cell colours): the frame's side of dataentry/Comandos and
// dataentry/Orden.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dataentry/Comandos.h"
#include "dataentry/Datos.h"
#include "dataentry/Orden.h"
#include "model/Error.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "shell/Main.h"
#include "shell/modulo.h"

using plat::TDBGrid;
using plat::dbase::TBookmark;

// What the commands ask of the frame.
class TMarcoDatos::TVistaMarco : public TVistaComandos {
 public:
  explicit TVistaMarco(TMarcoDatos& m) : m_(m) {}
  bool HayRejilla() const override { return m_.GrillaActual != nullptr; }
  std::vector<TBookmark> Seleccion() const override {
    return m_.GrillaActual ? m_.GrillaActual->SelectedList() : std::vector<TBookmark>{};
  }
  void VaciarSeleccion() override {
    if (m_.GrillaActual) m_.GrillaActual->UnselectAll();
  }
  void Habilitar(const std::string& c, bool v) override { m_.HabilitarComando(c, v); }
  void DesactivarComandos() override { m_.DesactivarComandos(); }
  void ColumnaEdificio() override {
    if (m_.GrillaActual) m_.GrillaActual->SetCampoSeleccionado("EDIFICIO");
  }
  void Repintar() override {
    if (m_.GrillaActual) m_.GrillaActual->viewport()->update();
    // A line cut, suppressed or brought back leaves or rejoins the
    // timetables shown beside the data.
    if (m_.principal_) m_.principal_->RepintarHorarios();
  }
  bool RejillaConexiones() const override { return m_.GrillaActual == m_.DBGridConex; }
  void RepintarDistriConex() override {
    if (FormDistriConex) FormDistriConex->update();
  }
  void SinHueco() override {
    Mensaje(TextoSinHueco(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
  }
  void FilaRechazada(const std::string& motivo) override {
    Mensaje(TextoFilaRechazada(motivo), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }

 private:
  TMarcoDatos& m_;
};

namespace {

// The fields the subject-line filter offers, in its order.
constexpr const char* CamposFiltro[] = {"GRUP", "PROF",  "ACTIV", "EDIFICIO", "NALUM",   "NHORAS",
                                        "TIPO", "NCON",  "SESI",  "NCONFLEX", "SESICON", "NIVELCON"};

// The filter dialog: one value per field, matched at the start of the
// field; the conditions come back as typed. False when cancelled.
bool DialogoFiltroAsig(QWidget* padre, TTable& t, std::vector<TCondicionFiltro>& condiciones) {
  QDialog d(padre);
  d.setObjectName(QStringLiteral("wwFilterDialogAsig"));
  d.setWindowTitle(QString::fromStdString(
      plat::Win1252AUtf8(Traducir("SFiltrarAsig", "Filtrar asignaturas"))));
  auto* v = new QVBoxLayout(&d);
  auto* f = new QFormLayout;
  v->addLayout(f);
  std::vector<std::pair<std::string, QLineEdit*>> cajas;
  for (const char* campo : CamposFiltro) {
    auto* e = new QLineEdit(&d);
    e->setObjectName(QString::fromLatin1(campo));
    for (const TCondicionFiltro& c : condiciones)
      if (c.campo == campo) e->setText(QString::fromStdString(plat::Win1252AUtf8(c.valor)));
    std::string titulo = campo;
    if (plat::dbase::TField* fld = t.FindField(campo)) titulo = fld->DisplayLabel();
    for (char& ch : titulo)
      if (ch == '~') ch = ' ';
    f->addRow(QString::fromStdString(plat::Win1252AUtf8(titulo)) + QStringLiteral(":"), e);
    cajas.emplace_back(campo, e);
  }
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  QPushButton* limpiar = botones->addButton(QStringLiteral("Borrar todo"), QDialogButtonBox::ResetRole);
  limpiar->setObjectName(QStringLiteral("BLimpiar"));
  QObject::connect(limpiar, &QPushButton::clicked, &d, [&cajas] {
    for (auto& [campo, e] : cajas) e->clear();
  });
  QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  v->addWidget(botones);
  if (d.exec() != QDialog::Accepted) return false;
  condiciones.clear();
  for (auto& [campo, e] : cajas) {
    const std::string valor = plat::Utf8AWin1252(e->text().toStdString());
    if (!valor.empty()) condiciones.push_back({campo, valor});
  }
  return true;
}

}  // namespace

TComandosLinea& TMarcoDatos::Lineas() {
  if (!lineas_) {
    vistaComandos_ = std::make_unique<TVistaMarco>(*this);
    lineas_ = std::make_unique<TComandosLinea>(*this, *vistaComandos_);
  }
  return *lineas_;
}

void TMarcoDatos::EjecutarComando(const std::function<void()>& orden) {
  if (GrillaActual && !GrillaActual->CerrarEditor()) return;
  try {
    orden();
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  if (GrillaActual) GrillaActual->viewport()->update();
}

void TMarcoDatos::Cortar() {
  if (PestanaActual == TPestana::PGA) return CortarPGA();
  EjecutarComando([this] { Lineas().Cortar(); });
}
void TMarcoDatos::Copiar() {
  if (PestanaActual == TPestana::PGA) return CopiarPGA();
  EjecutarComando([this] { Lineas().Copiar(); });
}
void TMarcoDatos::Pegar() {
  if (PestanaActual == TPestana::PGA) return PegarPGA();
  EjecutarComando([this] { Lineas().Pegar(); });
}
void TMarcoDatos::Borrar() {
  if (PestanaActual == TPestana::PGA) return BorrarPGA();
  EjecutarComando([this] { Lineas().Borrar(); });
}
void TMarcoDatos::SuprimirLinea(int preguntar) {
  EjecutarComando([this, preguntar] { Lineas().SuprimirLinea(preguntar != 0); });
  AjustarColumnas();
}
void TMarcoDatos::RecuperarLinea() {
  EjecutarComando([this] { Lineas().RecuperarLinea(); });
}
void TMarcoDatos::MDuplicarLineaClick(QObject*) {
  EjecutarComando([this] { Lineas().DuplicarLinea(); });
  AjustarColumnas();
}
void TMarcoDatos::ReplicarLinea(int modo) {
  EjecutarComando([this, modo] { Lineas().ReplicarLinea(modo); });
}

void TMarcoDatos::CambiarFiltro() {
  if (GrillaActual != DBGridAsig || !DBGridAsig) return;
  TTable& t = DataMod->TablaAsig;
  if (!DBGridAsig->CerrarEditor()) return;
  if (DialogoFiltroAsig(this, t, CondicionesFiltro)) {
    try {
      if (t.State() != plat::dbase::TDataSetState::dsBrowse && !DBGridAsig->Post()) return;
      const std::string filtro = TextoFiltroCondiciones(CondicionesFiltro);
      t.SetFiltered(false);
      t.SetFilter(filtro);
      t.SetFiltered(!filtro.empty());
    } catch (const plat::dbase::EDatabaseError& e) {
      Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
      return;
    }
  }
  const TAvisoFiltro aviso = AvisoFiltro(static_cast<int>(CondicionesFiltro.size()));
  if (Panel6) Panel6->setVisible(aviso.barraVisible);
  Mensaje(aviso.texto, TitulosMensaje[0], plat::MB_ICONWARNING);
  if (TablaActual && TablaActual->Active() && !TablaActual->IsEmpty()) Renumerar();
  DBGridAsig->viewport()->update();
}

// ------------------------------------------------------------ the grids' shared events

void TMarcoDatos::EnlazarRejillas() {
  for (TDBGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                     DBGridAsigDepart, DBGridAsig, DBGridAsigDeProf, DBGridConex,
                     DBGridConcierto}) {
    if (!g) continue;
    g->OnCalcTitleAttributes = [this](TDBGrid&, const std::string& campo,
                                      plat::TAtributosTitulo& a) {
      const std::string* clave = OrdenDePestana(PestanaActual);
      a.colorFuente = ColorTitulo(EsTablaLineas(TablaActual), clave ? *clave : std::string(), campo);
    };
    g->OnTitleButtonClick = [this](TDBGrid&, const std::string& campo) {
      DBGridTitleButtonClick(campo);
    };
    g->OnCalcCellColors = [this](TDBGrid& rejilla, const plat::TCeldaDB& celda,
                                 plat::TColoresCelda& c) {
      if (!GrillaActual) return;
      const bool seleccionada = &rejilla == GrillaActual && celda.seleccionada;
      const TColoresDatos r =
          ColoresCeldaDatos(celda.campo, celda.texto, seleccionada, celda.enfocada);
      if (!r.cambiar) return;
      c.fondo = r.fondo;
      c.fuente = r.fuente;
    };
  }
  for (TDBGrid* g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex,
                     DBGridAsigDepart, DBGridAsigDeProf}) {
    if (!g) continue;
    g->OnMouseDown = [this](TDBGrid&, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
      DBGridMouseDown(b, m);
    };
    g->OnKeyUp = [this](TDBGrid&, int, Qt::KeyboardModifiers) { HabilitarSeleccion(); };
  }
}

void TMarcoDatos::HabilitarSeleccion() {
  const bool hay = GrillaActual && !GrillaActual->SelectedList().empty();
  for (const char* c : {"MCortar", "MCopiar", "MBorrar"}) HabilitarComando(c, hay);
  // Only subject lines go to a department.
  HabilitarComando("MEnviaraDepart", hay && (TablaActual == &DataMod->TablaAsig ||
                                             TablaActual == &DataMod->TablaAsigEstruct));
}

void TMarcoDatos::DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers m) {
  AjustarColumnas();
  if (!GrillaActual || !TablaActual || !TablaActual->Active()) return;
  TDBGrid* g = GrillaActual;
  TTable& t = *TablaActual;
  if (&t == &DataMod->TablaAsigEstruct) {
    HabilitarSeleccion();
    return;
  }
  if (boton == Qt::LeftButton && !t.IsEmpty() &&
      t.State() == plat::dbase::TDataSetState::dsBrowse) {
    if (m & Qt::ControlModifier) {
      const TBookmark b = t.GetBookmark();
      g->IsSelected(b) ? g->UnselectBookmark(b) : g->SelectBookmark(b);
    } else if (m & Qt::ShiftModifier) {
      const long n = t.FindField("N") ? t.FieldByName("N").AsInteger() : 0;
      g->OrdenarSeleccion();
      for (const TBookmark& b : RangoShift(t, g->SelectedList(), n)) g->SelectBookmark(b);
    } else if (!g->SelectedList().empty()) {
      g->UnselectAll();
    }
  }
  g->InvalidarSeleccion();
  HabilitarSeleccion();
}

void TMarcoDatos::DBGridTitleButtonClick(const std::string& campoPulsado) {
  if (!TablaActual || !TablaActual->Active() || !GrillaActual) return;
  if (plat::CompararSinMayusculas(campoPulsado, "N") == 0) return;
  TDBGrid* g = GrillaActual;
  TTable& t = *TablaActual;
  std::string campo = campoPulsado;
  const std::string* clave = OrdenDePestana(PestanaActual);
  if (EsTablaLineas(&t)) {
    g->SetCampoSeleccionado("EDIFICIO");
    const TTitulosLineas titulos =
        TitulosClickLineas(campo, clave ? *clave : std::string(), UsarAulasAlter != 0);
    g->SetTituloColumna("PROF", titulos.prof);
    g->SetTituloColumna("GRUP", titulos.grup);
    g->SetTituloColumna("AULA0", titulos.aula0);
    campo = titulos.campo;
    if (plat::CompararSinMayusculas(campo, "MARCA") == 0) {
      if (Mensaje(Traducir("SDesactivarTodo", "DesactivarTodo"), TitulosMensaje[1],
                  plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK) {
        try {
          DesmarcarLineas(t);
        } catch (const plat::dbase::EDatabaseError& e) {
          Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
        }
      }
      g->viewport()->update();
      return;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ordenada = false;
  try {
    ordenada = OrdenarPorColumna(*this, PestanaActual, campo);
  } catch (const plat::dbase::EDatabaseError& e) {
    QApplication::restoreOverrideCursor();
    Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  QApplication::restoreOverrideCursor();
  if (!ordenada) return;
  // A filter the dialog did not set (the quick filter) keeps the dialog away;
  // the dialog's own stays reachable to be taken off again.
  if (&t == &DataMod->TablaAsig && t.Filtered() && CondicionesFiltro.empty())
    HabilitarComando("MFiltro", false);
  SesionesAlDia = 0;
  AjustarPanelesMain();
  g->horizontalHeader()->viewport()->update();
  g->viewport()->update();
}
