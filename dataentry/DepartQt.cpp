// The departments tab: its show and change handlers and its buttons, thin
// over the department planning of Departamentos.h.
#include <QLabel>
#include <QPushButton>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Datos.h"
#include "dataentry/Departamentos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

using plat::dbase::TDataSetState;

namespace {

// The program's texts are Windows-1252 and Qt wants Unicode, so a text passes through UTF-8 on its
// way to a widget. DepartMostrado makes the opposite trip.
QString Q(const std::string& win1252) {
  return QString::fromStdString(plat::Win1252AUtf8(win1252));
}

// Keeps the tab's table handlers quiet while it lives, also when an exception leaves the block.
// The destructor writes 0, not the earlier value, so an inner one would end the effect of an outer
// one: TabDepartShow closes its own before it calls FiltrarDepart, which holds another.
struct TCargandoDepart {
  TCargandoDepart() { DataMod->CargandoDepart = 1; }
  ~TCargandoDepart() { DataMod->CargandoDepart = 0; }
};

}  // namespace

// Needs DesenlazarDepart before a second call: each call wraps the AfterScroll and BeforeInsert
// handlers it finds and overwrites the link number in enlaceAsigDepart_.
void TMarcoDatos::EnlazarDepart() {
  const std::pair<const char*, void (TMarcoDatos::*)()> botones[] = {
      {"BCrearAsignaturas", &TMarcoDatos::BCrearAsignaturasClick},
      {"BReconstruirDepart", &TMarcoDatos::BReconstruirDepartClick},
      {"BMarcarDepart", &TMarcoDatos::BMarcarDepartClick},
      {"BDesmarcarDepart", &TMarcoDatos::BDesmarcarDepartClick},
      {"BExportarDepart", &TMarcoDatos::BExportarDepartClick},
      {"BImportarDepart", &TMarcoDatos::BImportarDepartClick}};
  for (const auto& [nombre, orden] : botones)
    if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nombre))) {
      b->setEnabled(true);
      // orden is copied by an init-capture because C++17 does not let a lambda capture a
      // structured binding by name. The wait cursor lasts until the handler returns.
      connect(b, &QPushButton::clicked, this, [this, orden = orden] {
        plat::CursorEspera espera;
        (this->*orden)();
      });
    }
  DBGridAsigDepart->OnEnter = [this](plat::TDBGrid&) { DBGridAsigDepartEnter(); };
  DBGridAsigDepart->OnExit = [this](plat::TDBGrid&) { DBGridAsigDepartExit(); };
  auto previo = DataMod->TablaDepart.AfterScroll;
  DataMod->TablaDepart.AfterScroll = [this, previo](TTable& t) {
    if (previo) previo(t);
    DataSourceDepartDataChange();
  };
  // A new line is numbered after the department's lines shown, not with
  // the number another tab's grid left for its own next row.
  auto antesAlta = DataMod->TablaAsigDepart.BeforeInsert;
  DataMod->TablaAsigDepart.BeforeInsert = [antesAlta](TTable& t) {
    if (antesAlta) antesAlta(t);
    DataMod->NuevoN = 0;
  };
  DataMod->TablaAsigDepart.AfterPost = [this](TTable& t) {
    // TotalesDepart posts corrected THORAS values itself, under TEscribiendoTablas. Without this
    // test those posts would come back here and start the totals again.
    if (EscribiendoTablas() || DataMod->CargandoDepart || GrillaActual != DBGridAsigDepart)
      return;
    FilaEditada(t);
    TotalesDepart();
  };
  // Only calls that name a field are passed on. The number returned is the one QuitarEnlace needs
  // later.
  enlaceAsigDepart_ =
      DataMod->TablaAsigDepart.AnadirEnlace([this](TTable&, plat::dbase::TField* f) {
        if (f) DataSourceAsigDepartDataChange();
      });
}

// The handlers set by EnlazarDepart hold a pointer to this frame, so they have to go before the
// frame does. BeforeInsert gets the data module's own handler back, while AfterScroll and
// AfterPost are left empty. Zero in enlaceAsigDepart_ means no link, so a second call removes
// nothing.
void TMarcoDatos::DesenlazarDepart() {
  if (!DataMod) return;
  DataMod->TablaDepart.AfterScroll = nullptr;
  DataMod->TablaAsigDepart.AfterPost = nullptr;
  DataMod->TablaAsigDepart.BeforeInsert = [](TTable& t) { DataMod->TablaAsigDepartBeforeInsert(t); };
  if (enlaceAsigDepart_) DataMod->TablaAsigDepart.QuitarEnlace(enlaceAsigDepart_);
  enlaceAsigDepart_ = 0;
}

void TMarcoDatos::TabDepartShow() {
  HabilitarComando("SpeedButton9", false);
  HabilitarComando("MImprimir", false);
  if (GrillaActual == DBGridAsigDepart) return;
  TTable& d = DataMod->TablaDepart;
  TTable& t = DataMod->TablaAsigDepart;
  try {
    datos::Abrir(d);
    if (d.IsEmpty()) {
      // Without any department there would be nothing to filter by, so a first one named "-" is
      // stored.
      TEscribiendoTablas guarda;
      d.Append();
      d.FieldByName("DEP").SetAsString("-");
      if (!d.Post()) d.Cancel();
    }
    DesactivarComandos();
    // The side windows speak of lines, teachers and slots: none here.
    for (QWidget* w : {FormInfoSesion, FormColorNomAsg, FormPref})
      if (w) w->hide();
    GrillaActual = DBGridAsigDepart;
    {
      // First and Next would each reach FiltrarDepart through AfterScroll. With the flag up they
      // pass unseen, and the filter is applied once, after the block.
      TCargandoDepart cargando;
      datos::Abrir(t);
      TablaActual = &t;
      TablaEntidad = &d;
      d.First();
      if (datos::Texto(d, "DEP") == "-" && d.RecordCount() > 1) d.Next();
    }
    FiltrarDepart();
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  DBGridAsigDepart->SetCampoSeleccionado("NHORAS");
}

void TMarcoDatos::FiltrarDepart() {
  TTable& d = DataMod->TablaDepart;
  TTable& t = DataMod->TablaAsigDepart;
  TTable& profes = DataMod->TablaProfList;
  TCargandoDepart cargando;
  const bool hay = d.Active() && !d.IsEmpty();
  DBGridAsigDepart->setEnabled(hay);
  if (!hay) return;
  const std::string dep = datos::Texto(d, "DEP");
  // The pending row is stored while the old filter still stands. If it is refused, the grid stays
  // on the lines it was showing.
  if (!datos::PostearPendiente(t)) return;
  t.SetFiltered(false);
  t.SetFilter(FiltroDepart(dep));
  t.SetFiltered(true);
  datos::Indice(t, OrdenAsigDepart);
  // Renumerar gets its table through TablaActual, so the lines' table is put there for the call
  // and the previous one restored.
  TTable* actual = TablaActual;
  TablaActual = &t;
  Renumerar();
  TablaActual = actual;
  datos::Abrir(profes);
  profes.SetFiltered(false);
  profes.SetFilter(FiltroDepart(dep));
  profes.SetFiltered(true);
  TotalesDepart();
}

void TMarcoDatos::DataSourceDepartDataChange() {
  if (EscribiendoTablas() || DataMod->CargandoDepart || GrillaActual != DBGridAsigDepart) return;
  if (!DataMod->TablaDepart.Active() || DataMod->TablaDepart.IsEmpty()) return;
  FiltrarDepart();
}

void TMarcoDatos::DataSourceAsigDepartDataChange() {
  TTable& t = DataMod->TablaAsigDepart;
  if (EscribiendoTablas() || DataMod->CargandoDepart || GrillaActual != DBGridAsigDepart) return;
  // A new line reaches the model when it is stored: Esc takes it back whole.
  if (t.State() != TDataSetState::dsEdit || !t.Modified()) return;
  DatosModificados = 1;
  DatosSinComprobar = 1;
  LineasModificadas = 1;
  // The edited row is copied to its slot in the model without waiting for the post. An id outside
  // the array is left alone.
  const int32_t id = IdDeFila(t);
  if (id >= 0 && id < MaxLineasDepart) LeerAsigDepart(id);
}

void TMarcoDatos::DBGridAsigDepartEnter() {
  DesactivarComandos();
  TTable& t = DataMod->TablaAsigDepart;
  // An empty grid has no row to type in, so entering it opens a new line, provided there is a
  // department to own it.
  if (t.Active() && t.IsEmpty() && DataMod->TablaDepart.Active() &&
      !DataMod->TablaDepart.IsEmpty() && t.Insert())
    // Typed from its subject, not from the number the grid keeps itself.
    DBGridAsigDepart->SetCampoSeleccionado("ASIG");
  for (const char* n : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea"}) HabilitarComando(n, true);
}

void TMarcoDatos::DBGridAsigDepartExit() {
  if (!GrillaActual) return;
  GrillaActual->UnselectAll();
  GrillaActual->viewport()->update();
  for (const char* n : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
    HabilitarComando(n, false);
}

void TMarcoDatos::TotalesDepart() {
  TTable& d = DataMod->TablaDepart;
  const std::string dep = d.Active() && !d.IsEmpty() ? datos::Texto(d, "DEP") : std::string();
  auto poner = [this](const char* nombre, const QString& texto) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(nombre))) l->setText(texto);
  };
  poner("LDepartDepart2", Q(dep));
  poner("LNumProfDepart2", QString::number(ContarProfesDepart(dep)));
  double total = 0;
  try {
    total = TotalesLineasDepart(DataMod->TablaAsigDepart);
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  poner("LTotalHorasDepart2", QString::fromStdString(TextoHoras(total)));
  // The buttons that act on the lines' marks, only while there is one to act on.
  bool activa = false, inactiva = false;
  TTable& t = DataMod->TablaAsigDepart;
  const plat::dbase::TField* marca = t.Active() ? t.FindField("MARCA") : nullptr;
  // Rows are read by number, which leaves the cursor where the user has it. With marks T, T and F
  // the three buttons are enabled; with T alone BMarcarDepart is disabled; with no rows all three
  // are.
  for (int f = 0; marca && f < t.RecordCount(); ++f)
    (t.TextoFila(f, marca->Index()) == "T" ? activa : inactiva) = true;
  for (const auto& [nombre, v] : {std::pair{"BCrearAsignaturas", activa},
                                  std::pair{"BDesmarcarDepart", activa},
                                  std::pair{"BMarcarDepart", inactiva}})
    if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nombre))) b->setEnabled(v);
  if (DBGridAsigDepart) DBGridAsigDepart->viewport()->update();
}

// Answers from the label that TotalesDepart last filled, not from the current row of TablaDepart,
// and gives an empty text when the label is absent.
std::string TMarcoDatos::DepartMostrado() const {
  auto* l = findChild<QLabel*>(QStringLiteral("LDepartDepart2"));
  return l ? plat::Utf8AWin1252(l->text().toStdString()) : std::string();
}

void TMarcoDatos::BCrearAsignaturasClick() {
  TTable& d = DataMod->TablaDepart;
  if (!d.Active() || d.IsEmpty()) return;
  // CrearAsignaturasDepart reads the lines again from the table, so a row still being edited must
  // be stored first.
  if (!datos::PostearPendiente(DataMod->TablaAsigDepart)) return;
  CrearAsignaturasDepart(*this, datos::Texto(d, "DEP"));
  FiltrarDepart();
}

// The model is refreshed from the table before lines are added to it, because CrearLineasDepart
// then saves the model's lines. The empty destination asks for lines built from the subject lines
// of the department shown.
void TMarcoDatos::BReconstruirDepartClick() {
  datos::PostearPendiente(DataMod->TablaAsigDepart);
  LeerLineasDepart();
  CrearLineasDepart(*this, "", {}, DepartMostrado());
  FiltrarDepart();
}

void TMarcoDatos::MEnviaraDepartClick(QObject*) {
  if (!GrillaActual || !TablaActual) return;
  TTable& lineas = *TablaActual;
  if (&lineas != &DataMod->TablaAsig && &lineas != &DataMod->TablaAsigEstruct) return;
  // The search runs on a table object of its own, so choosing a destination does not move the row
  // of TablaDepart.
  TTable lista;
  lista.DatabaseName = DataMod->TablaDepart.DatabaseName;
  lista.TableName = DataMod->TablaDepart.TableName;
  lista.SetIndexName("DEP");
  if (!BuscarEnTabla(lista, lista, {{"DEP", 40, "", false, ""}}, "", "Buscar departamento"))
    return;
  const std::string destino = datos::Texto(lista, "DEP");
  lista.Close();
  if (destino.empty()) return;
  if (!datos::PostearPendiente(lineas)) return;
  std::vector<int32_t> seleccion;
  // Visiting the selected rows moves the cursor, so the current row is remembered and restored.
  // The list holds row ids, which CrearLineasDepart compares with slot numbers; with no row
  // selected it stays empty and no line is sent.
  const plat::dbase::TBookmark actual = lineas.GetBookmark();
  for (const plat::dbase::TBookmark& b : GrillaActual->SelectedList()) {
    if (seleccion.size() >= static_cast<std::size_t>(MaxLineas)) break;
    if (lineas.GotoBookmark(b)) seleccion.push_back(IdDeFila(lineas));
  }
  lineas.GotoBookmark(actual);
  CrearLineasDepart(*this, destino, seleccion, DepartMostrado());
}

void TMarcoDatos::BExportarDepartClick() {
  ::VaciarTablaErrores();
  RepintarErrores();
  AjustarPanelesMain();
  TTable& d = DataMod->TablaDepart;
  if (!d.Active() || d.IsEmpty()) return;
  TTable& t = DataMod->TablaAsigDepart;
  if (!datos::PostearPendiente(t)) return;
  // The folder dialog is passed as a function so that it opens only once the tables have been
  // written. An empty path stands for a cancelled dialog.
  ExportarDepart(datos::Texto(d, "DEP"), t, [this] {
    const QString elegida = plat::DialogoCarpeta(
        this, Q(Traducir("SSelecDestino", "Seleccione un destino")), QString());
    return std::filesystem::path(elegida.toStdString());
  });
}

void TMarcoDatos::BImportarDepartClick() {
  ::VaciarTablaErrores();
  RepintarErrores();
  AjustarPanelesMain();
  const QString elegida = plat::DialogoCarpeta(
      this, Q(Traducir("SSelecOrigen", "Seleccione un origen")), QString());
  if (elegida.isEmpty()) return;
  TTable& t = DataMod->TablaAsigDepart;
  ImportarDepart(*this, DepartMostrado(), t, std::filesystem::path(elegida.toStdString()));
  TotalesDepart();
}

void TMarcoDatos::BMarcarDepartClick() {
  MarcarLineasDepart(*this, DataMod->TablaAsigDepart, true);
  TotalesDepart();
  DBGridAsigDepart->viewport()->update();
}

void TMarcoDatos::BDesmarcarDepartClick() {
  MarcarLineasDepart(*this, DataMod->TablaAsigDepart, false);
  TotalesDepart();
  DBGridAsigDepart->viewport()->update();
}
