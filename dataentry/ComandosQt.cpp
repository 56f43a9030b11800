// The data frame's line commands, the subject-line filter dialog and the
// grid events the frame's grids share (title colour and click, row
// selection, cell colours): the frame's side of dataentry/Comandos and
// dataentry/Orden.
#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "checks/Error.h"
#include "dataentry/Comandos.h"
#include "dataentry/Datos.h"
#include "dataentry/Orden.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

using plat::TDBGrid;
using plat::dbase::TBookmark;

// What the commands ask of the frame.
class TMarcoDatos::TVistaMarco : public TVistaComandos {
 public:
  // The frame creates this view in Lineas() and owns it through vistaComandos_, so the reference
  // kept here stays valid for as long as the commands can call it.
  explicit TVistaMarco(TMarcoDatos& m) : m_(m) {}
  bool HayRejilla() const override { return m_.GrillaActual != nullptr; }
  // Returned by value, so a command can walk the list while it deletes rows or clears the grid's
  // selection. Without a grid the list is empty, the same answer as a grid with nothing selected.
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
  // The commands speak Windows-1252 and the status bar takes UTF-8. Panel 0 is the first one, and
  // an empty text clears it.
  void Estado(const std::string& texto) override {
    plat::ui().TextoEstado(0, plat::Win1252AUtf8(texto));
  }

 private:
  TMarcoDatos& m_;
};

namespace {

// The fields the subject-line filter offers, in its order.
constexpr const char* CamposFiltro[] = {"GRUP", "PROF",  "ACTIV", "EDIFICIO", "NALUM",   "NHORAS",
                                        "TIPO", "NCON",  "SESI",  "NCONFLEX", "SESICON", "NIVELCON"};

QString TextoFiltroQ(const std::string& win1252) {
  return QString::fromStdString(plat::Win1252AUtf8(win1252));
}
// An ampersand marks the shortcut letter in labels and buttons, but a window title or a table cell
// would show it as a plain character.
QString SinAmpersand(QString t) { return t.remove(QLatin1Char('&')); }

// The filter dialog: a list of the fields and, for the one chosen, how its
// value is matched (exactly, at the start, anywhere; case), and either a
// value or a range. Every field keeps its own condition while the dialog is
// open; OK hands back those that ask something, once all can be read.
class TDialogoFiltroAsig : public QDialog {
 public:
  // Builds one condition for each entry of CamposFiltro, whether or not it is in use, so that a
  // field can be edited without first being added. `previas` is only read: the dialog works on its
  // own copies, and cancelling loses nothing of the caller's.
  TDialogoFiltroAsig(QWidget* padre, TTable& t, const std::vector<TCondicionFiltro>& previas)
      : QDialog(padre) {
    setObjectName(QStringLiteral("wwFilterDialogAsig"));
    setWindowTitle(TextoFiltroQ(Traducir("SFiltrarAsig", "Filtrar asignaturas")));
    for (const char* campo : CamposFiltro) {
      TCondicionFiltro c;
      c.campo = campo;
      std::string titulo = campo;
      // The column title serves as the label when the table has the field, and the field name
      // otherwise. A tilde in it becomes a blank, so the list shows the title on one line.
      if (plat::dbase::TField* f = t.FindField(campo)) titulo = f->DisplayLabel();
      for (char& ch : titulo)
        if (ch == '~') ch = ' ';
      c.etiqueta = titulo;
      for (const TCondicionFiltro& p : previas)
        if (p.campo == campo) {
          // The earlier condition is taken whole, but its label is set again from the table's
          // present title, which may differ from the one stored when the filter was last edited.
          c = p;
          c.etiqueta = titulo;
        }
      campos_.push_back(c);
    }
    // The logical order is the table's field order (EDIFICIO, offered
    // fourth, is the last field of those); a field the table lacks goes last.
    const auto numero = [&t](const TCondicionFiltro& c) {
      // FieldCount() is one more than the highest index, so a missing field sorts after those
      // found. With 20 fields the indexes run from 0 to 19 and a missing field gets 20.
      plat::dbase::TField* f = t.FindField(c.campo);
      return f ? f->Index() : t.FieldCount();
    };
    // The sort has to come before Listar(), because the list items store positions in campos_ and
    // a later reordering would make them point at other fields. Being stable, it keeps fields the
    // table lacks in the order of CamposFiltro.
    std::stable_sort(campos_.begin(), campos_.end(),
                     [&numero](const TCondicionFiltro& a, const TCondicionFiltro& b) {
                       return numero(a) < numero(b);
                     });
    // Listar() reads the radio buttons and fills the list widget, so the controls must exist
    // first. It also selects a row, which loads that field's condition into the controls.
    Construir();
    Listar();
  }

  // The keyboard in the value to look for, selected: what is typed next is
  // that value.
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    // No field is shown when the list is empty, so there is no value to put the keyboard in.
    if (actual_ < 0) return;
    QLineEdit* campo = campos_[static_cast<std::size_t>(actual_)].porRango ? minimo_ : valor_;
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
  }

  // Gives the conditions in the order of campos_, which is the table's field order, whatever order
  // the list shows. Fields without a criterion are left out, so the result is empty when nothing
  // is asked.
  std::vector<TCondicionFiltro> Condiciones() const {
    std::vector<TCondicionFiltro> r;
    for (const TCondicionFiltro& c : campos_)
      if (CondicionConCriterio(c)) r.push_back(c);
    return r;
  }

  void accept() override {
    // Checks all the fields, not just the one shown, since a bad value may have been typed in a
    // field left since. The first error stops the closing, and the caller sees no conditions until
    // a later OK passes.
    for (std::size_t i = 0; i < campos_.size(); ++i) {
      const std::string error = ErrorCondicion(campos_[i]);
      if (error.empty()) continue;
      // The value stays as typed, shown, for correction.
      if (buscados_->isChecked()) todos_->setChecked(true);
      Elegir(static_cast<int>(i));
      Mensaje(error, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
      (campos_[i].porRango ? minimo_ : valor_)->setFocus();
      return;
    }
    QDialog::accept();
  }

 private:
  // Hands back the pointer it was given, with its own type, so a widget can be created, named and
  // stored in one expression.
  template <class W>
  W* Nombrado(W* w, const char* nombre) {
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
  }

  // Creates the widgets, sets the first choices and connects the signals last, so that the
  // setChecked calls made here do not run Listar() or Guardar() on a half-built dialog. The
  // widgets are children of the dialog, which deletes them.
  void Construir() {
    auto* principal = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    principal->addLayout(arriba);

    // The fields, all or only those searched, in either order.
    auto* izquierda = new QVBoxLayout;
    arriba->addLayout(izquierda);
    auto* lCampos = new QLabel(TextoFiltroQ(Traducir("SwwBuscarCar", "&Buscar caracteres")), this);
    izquierda->addWidget(lCampos);
    lista_ = Nombrado(new QListWidget(this), "LBCampos");
    lCampos->setBuddy(lista_);
    izquierda->addWidget(lista_, 1);
    // Radio buttons with the same parent exclude one another, and all of these are children of the
    // dialog. The four button groups keep the choices apart: without them, picking a match type
    // would uncheck the choice of fields or of order.
    auto* cuales = new QButtonGroup(this);
    todos_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwTodos", "&Todos")), this), "RBTodos");
    buscados_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwBuscados", "&Buscados")), this),
                         "RBBuscados");
    cuales->addButton(todos_);
    cuales->addButton(buscados_);
    todos_->setChecked(true);
    auto* filaCuales = new QHBoxLayout;
    filaCuales->addWidget(todos_);
    filaCuales->addWidget(buscados_);
    izquierda->addLayout(filaCuales);
    izquierda->addWidget(new QLabel(TextoFiltroQ(Traducir("SwwOrdenCampos", "Orden de los campos")), this));
    auto* orden = new QButtonGroup(this);
    alfabetico_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwAlfebetico", "&Alfabético")), this),
                           "RBAlfabetico");
    logico_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwLogico", "&Lógico")), this), "RBLogico");
    orden->addButton(alfabetico_);
    orden->addButton(logico_);
    logico_->setChecked(true);
    auto* filaOrden = new QHBoxLayout;
    filaOrden->addWidget(alfabetico_);
    filaOrden->addWidget(logico_);
    izquierda->addLayout(filaOrden);

    // How the chosen field is matched.
    auto* derecha = new QVBoxLayout;
    arriba->addLayout(derecha, 1);
    derecha->addWidget(new QLabel(TextoFiltroQ(Traducir("SwwTipoBusqueda", "Tipo de Búsqueda")), this));
    // None of the match and mode buttons is checked here. Mostrar() sets them from the condition
    // of the field it loads, and the first Listar() calls it.
    auto* tipos = new QButtonGroup(this);
    exacta_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwCoincExacta", "coincidencia &Exacta")), this),
                       "RBExacta");
    comienzo_ = Nombrado(
        new QRadioButton(TextoFiltroQ(Traducir("SwwParcialComienzo", "&Parcial al comienzo")), this),
        "RBComienzo");
    cualquiera_ = Nombrado(
        new QRadioButton(TextoFiltroQ(Traducir("SwwParcial", "Parcial &cualquier lugar")), this),
        "RBCualquiera");
    for (QRadioButton* r : {exacta_, comienzo_, cualquiera_}) {
      tipos->addButton(r);
      derecha->addWidget(r);
    }
    mayusculas_ = Nombrado(
        new QCheckBox(TextoFiltroQ(Traducir("SwwSensiMayusc", "Sensible mayúsculas")), this),
        "CBMayusculas");
    derecha->addWidget(mayusculas_);
    auto* modos = new QButtonGroup(this);
    porValor_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwPorValor", "por &Valor")), this),
                         "RBPorValor");
    porRango_ = Nombrado(new QRadioButton(TextoFiltroQ(Traducir("SwwPorRango", "por &Rango")), this),
                         "RBPorRango");
    modos->addButton(porValor_);
    modos->addButton(porRango_);
    auto* filaModo = new QHBoxLayout;
    filaModo->addWidget(porValor_);
    filaModo->addWidget(porRango_);
    derecha->addLayout(filaModo);
    auto* form = new QGridLayout;
    derecha->addLayout(form);
    lValor_ = new QLabel(TextoFiltroQ(Traducir("SwwValorCampo", "&Valor del campo")), this);
    valor_ = Nombrado(new QLineEdit(this), "EValor");
    lValor_->setBuddy(valor_);
    form->addWidget(lValor_, 0, 0);
    form->addWidget(valor_, 0, 1, 1, 2);
    auto* lMin = new QLabel(TextoFiltroQ(Traducir("SwwComienzoInterv", "&Comienzo del intervalo")), this);
    minimo_ = Nombrado(new QLineEdit(this), "EMinimo");
    lMin->setBuddy(minimo_);
    auto* vaciarMin =
        Nombrado(new QPushButton(TextoFiltroQ(Traducir("SwwVaciar", "Vaciar")), this), "BVaciarMinimo");
    form->addWidget(lMin, 1, 0);
    form->addWidget(minimo_, 1, 1);
    form->addWidget(vaciarMin, 1, 2);
    auto* lMax = new QLabel(TextoFiltroQ(Traducir("SwwFinalInterv", "&Final del intervalo")), this);
    maximo_ = Nombrado(new QLineEdit(this), "EMaximo");
    lMax->setBuddy(maximo_);
    auto* vaciarMax =
        Nombrado(new QPushButton(TextoFiltroQ(Traducir("SwwVaciar", "Vaciar")), this), "BVaciarMaximo");
    form->addWidget(lMax, 2, 0);
    form->addWidget(maximo_, 2, 1);
    form->addWidget(vaciarMax, 2, 2);
    derecha->addStretch(1);

    auto* botones = new QHBoxLayout;
    principal->addLayout(botones);
    auto* resumen = Nombrado(new QPushButton(TextoFiltroQ(Traducir("SwwVerResumen", "Ver resumen")), this),
                             "BResumen");
    resumen->setToolTip(TextoFiltroQ(Traducir("SwwVerResumen", "Ver resumen")));
    auto* otra = Nombrado(
        new QPushButton(TextoFiltroQ(Traducir("SwwOtraBusqueda", "Otra búsqueda")), this),
        "BOtraBusqueda");
    otra->setToolTip(TextoFiltroQ(Traducir("SwwOtraBusqueda", "Otra búsqueda")));
    auto* limpiar =
        Nombrado(new QPushButton(TextoFiltroQ(Traducir("SwwLimpiar", "Limpiar")), this), "BLimpiar");
    limpiar->setToolTip(TextoFiltroQ(Traducir("SwwLimpiar", "Limpiar")));
    auto* ok = Nombrado(new QPushButton(QString::fromStdString(plat::Win1252AUtf8(
                                            TraducirSeccion("TFormSelecAula", "BOK", "OK",
                                                            BufferMensaje))),
                                        this),
                        "BOK");
    auto* cancelar = Nombrado(new QPushButton(QString::fromStdString(plat::Win1252AUtf8(
                                                  TraducirSeccion("TFormSelecAula", "BCancelar",
                                                                  "Cancelar", BufferMensaje))),
                                              this),
                              "BCancelar");
    // Push buttons in a QDialog are auto-default, so one that has the focus would take the Enter
    // key. These five give that up, and OK is then made the default button.
    for (QPushButton* b : {resumen, otra, limpiar, ok, cancelar}) b->setAutoDefault(false);
    ok->setDefault(true);
    botones->addWidget(resumen);
    botones->addWidget(otra);
    botones->addWidget(limpiar);
    botones->addStretch(1);
    botones->addWidget(ok);
    botones->addWidget(cancelar);

    // The row depends on the order and choice of fields shown, so the position in campos_ is read
    // from the item's data. A row of -1, meaning no current item, becomes -1 for Mostrar() too.
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int fila) {
      QListWidgetItem* it = fila >= 0 ? lista_->item(fila) : nullptr;
      Mostrar(it ? it->data(Qt::UserRole).toInt() : -1);
    });
    // Changing a choice makes two buttons emit toggled, the one left and the one taken. Acting on
    // the checked one alone refills the list once.
    for (QRadioButton* r : {todos_, buscados_, alfabetico_, logico_})
      connect(r, &QRadioButton::toggled, this, [this](bool si) {
        if (si) Listar();
      });
    // Guardar() may run twice for one change here, for the button left and the button taken. That
    // does no harm, because it copies the whole state of the controls each time.
    for (QRadioButton* r : {exacta_, comienzo_, cualquiera_, porValor_, porRango_})
      connect(r, &QRadioButton::toggled, this, [this](bool) { Guardar(); });
    connect(mayusculas_, &QCheckBox::toggled, this, [this](bool) { Guardar(); });
    // textEdited is emitted for the user's typing but not for setText() or clear(). That is why
    // loading a field does not save through these edits, and why the buttons that empty them call
    // Guardar() themselves.
    for (QLineEdit* e : {valor_, minimo_, maximo_})
      connect(e, &QLineEdit::textEdited, this, [this](const QString&) { Guardar(); });
    connect(vaciarMin, &QPushButton::clicked, this, [this] {
      minimo_->clear();
      Guardar();
    });
    connect(vaciarMax, &QPushButton::clicked, this, [this] {
      maximo_->clear();
      Guardar();
    });
    // Empties the value and both ends of the range of the field shown, and leaves its match type,
    // case and mode as they were. The other fields are not touched; the "Otra búsqueda" button is
    // the one that resets them all.
    connect(limpiar, &QPushButton::clicked, this, [this] {
      for (QLineEdit* e : {valor_, minimo_, maximo_}) e->clear();
      Guardar();
    });
    connect(otra, &QPushButton::clicked, this, [this] {
      for (TCondicionFiltro& c : campos_) {
        // A default condition takes the place of the old one, so match type, case and mode go back
        // to their defaults along with the texts. The field and its label must be carried over, or
        // the entry would no longer belong to a field.
        TCondicionFiltro limpio;
        limpio.campo = c.campo;
        limpio.etiqueta = c.etiqueta;
        c = limpio;
      }
      todos_->setChecked(true);
      Listar();
    });
    connect(resumen, &QPushButton::clicked, this, [this] { Resumen(); });
    // accept is virtual, so this connection reaches the override above and the conditions are
    // checked before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
  }

  // Refills the list as the choices say, keeping the field shown.
  void Listar() {
    // Remembers the field by its position in campos_, since its row may change. Before the first
    // listing nothing is shown and the first field is used.
    const int antes = actual_ >= 0 ? actual_ : 0;
    std::vector<int> orden;
    // The restriction to searched fields is applied when the list is filled, not while typing. A
    // field whose value is emptied therefore stays listed until the next refill.
    for (int i = 0; i < static_cast<int>(campos_.size()); ++i)
      if (!buscados_->isChecked() || CondicionConCriterio(campos_[static_cast<std::size_t>(i)]))
        orden.push_back(i);
    if (alfabetico_->isChecked())
      std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        return plat::CompararSinMayusculas(campos_[static_cast<std::size_t>(a)].etiqueta,
                                           campos_[static_cast<std::size_t>(b)].etiqueta) < 0;
      });
    {
      // Clearing the list would emit currentRowChanged and load other fields on the way. The
      // blocker ends with this block, so the setCurrentRow further down is heard again.
      const QSignalBlocker b(lista_);
      lista_->clear();
      for (int i : orden) {
        auto* it = new QListWidgetItem(
            QString::fromStdString(plat::Win1252AUtf8(campos_[static_cast<std::size_t>(i)].etiqueta)),
            lista_);
        it->setData(Qt::UserRole, i);
      }
    }
    // Looks for the row that now holds the earlier field. If the list holds positions 7, 4, 1 and
    // field 4 was shown, `fila` becomes 1; if the field is no longer listed it stays 0, the first
    // row.
    int fila = 0;
    for (int k = 0; k < lista_->count(); ++k)
      if (lista_->item(k)->data(Qt::UserRole).toInt() == antes) fila = k;
    // Marks that nothing is loaded yet, so that the last line can tell whether setCurrentRow
    // loaded a field.
    actual_ = -1;
    if (lista_->count() == 0) {
      Mostrar(-1);
      return;
    }
    lista_->setCurrentRow(fila);
    // No signal is emitted when the row was already the current one. In that case the field is
    // loaded directly.
    if (actual_ < 0) Mostrar(lista_->item(fila)->data(Qt::UserRole).toInt());
  }

  // Selecting the row loads the field through currentRowChanged. Nothing happens when the field is
  // not in the list.
  void Elegir(int indice) {
    for (int k = 0; k < lista_->count(); ++k)
      if (lista_->item(k)->data(Qt::UserRole).toInt() == indice) lista_->setCurrentRow(k);
  }

  // Puts the condition of field `indice` into the controls.
  void Mostrar(int indice) {
    actual_ = indice;
    const bool hay = indice >= 0;
    // With no field the controls are disabled but keep their contents. These cannot reach a
    // condition, since Guardar() returns while actual_ is negative.
    for (QWidget* w : std::initializer_list<QWidget*>{exacta_, comienzo_, cualquiera_, mayusculas_,
                                                      porValor_, porRango_, valor_, minimo_, maximo_})
      w->setEnabled(hay);
    if (!hay) return;
    const TCondicionFiltro& c = campos_[static_cast<std::size_t>(indice)];
    // The setChecked calls below emit toggled, which runs Guardar(). Without this flag it would
    // write the previous field's texts, still in the edits, over the very condition `c` refers to,
    // before they were read.
    cargando_ = true;
    (c.tipo == TTipoCoincidencia::Exacta      ? exacta_
     : c.tipo == TTipoCoincidencia::Cualquiera ? cualquiera_
                                               : comienzo_)
        ->setChecked(true);
    mayusculas_->setChecked(c.mayusculas);
    (c.porRango ? porRango_ : porValor_)->setChecked(true);
    valor_->setText(QString::fromStdString(plat::Win1252AUtf8(c.valor)));
    minimo_->setText(QString::fromStdString(plat::Win1252AUtf8(c.minimo)));
    maximo_->setText(QString::fromStdString(plat::Win1252AUtf8(c.maximo)));
    cargando_ = false;
    // Called directly because Guardar(), which otherwise ends with it, returned at once while the
    // condition was being loaded.
    Modo();
  }

  // The value or the range, as the choice says.
  void Modo() {
    // Only enables and disables: the texts of the side not in use stay in their edits and in the
    // condition, so switching between value and range and back loses nothing typed.
    const bool rango = porRango_->isChecked();
    valor_->setEnabled(!rango && actual_ >= 0);
    lValor_->setEnabled(!rango);
    minimo_->setEnabled(rango && actual_ >= 0);
    maximo_->setEnabled(rango && actual_ >= 0);
  }

  void Guardar() {
    // Ignores signals caused by loading a field, and changes made while no field is shown.
    if (cargando_ || actual_ < 0) return;
    // Copies the controls whole into the condition of the field shown. No value is judged here, as
    // a half-typed one may be wrong; accept() does that.
    TCondicionFiltro& c = campos_[static_cast<std::size_t>(actual_)];
    c.tipo = exacta_->isChecked()       ? TTipoCoincidencia::Exacta
             : cualquiera_->isChecked() ? TTipoCoincidencia::Cualquiera
                                        : TTipoCoincidencia::Comienzo;
    c.mayusculas = mayusculas_->isChecked();
    c.porRango = porRango_->isChecked();
    c.valor = plat::Utf8AWin1252(valor_->text().toStdString());
    c.minimo = plat::Utf8AWin1252(minimo_->text().toStdString());
    c.maximo = plat::Utf8AWin1252(maximo_->text().toStdString());
    Modo();
  }

  // The conditions given, one line each, with how they match.
  void Resumen() {
    // Lists what has been typed so far, without the check made on OK, so a value that OK would
    // refuse can still appear here.
    const std::vector<TCondicionFiltro> c = Condiciones();
    if (c.empty()) {
      Mensaje(Traducir("SwwNoCriterio", "No ha seleccionado ningún criterio de búsqueda"),
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONINFORMATION);
      return;
    }
    QDialog d(this);
    d.setObjectName(QStringLiteral("ResumenFiltro"));
    d.setWindowTitle(SinAmpersand(TextoFiltroQ(Traducir("SwwVerResumen", "Ver resumen"))));
    auto* v = new QVBoxLayout(&d);
    auto* tabla = new QTableWidget(static_cast<int>(c.size()), 3, &d);
    tabla->setObjectName(QStringLiteral("TablaResumen"));
    tabla->setHorizontalHeaderLabels(
        {SinAmpersand(TextoFiltroQ(Traducir("SwwBuscarCar", "&Buscar caracteres"))),
         TextoFiltroQ(Traducir("SwwTipoBusqueda", "Tipo de Búsqueda")),
         SinAmpersand(TextoFiltroQ(Traducir("SwwValorCampo", "&Valor del campo")))});
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
      const TCondicionFiltro& x = c[static_cast<std::size_t>(i)];
      // The text of the matching radio button is used again, so the summary names the match type
      // in the same words as the dialog.
      QString tipo = SinAmpersand((x.tipo == TTipoCoincidencia::Exacta      ? exacta_
                                   : x.tipo == TTipoCoincidencia::Cualquiera ? cualquiera_
                                                                             : comienzo_)
                                      ->text());
      if (x.mayusculas) tipo += QStringLiteral(", ") + mayusculas_->text();
      // A range from 3 to 7 reads "3 .. 7"; with an empty start it reads " .. 7".
      const QString valor =
          x.porRango ? QString::fromStdString(plat::Win1252AUtf8(x.minimo)) + QStringLiteral(" .. ") +
                           QString::fromStdString(plat::Win1252AUtf8(x.maximo))
                     : QString::fromStdString(plat::Win1252AUtf8(x.valor));
      tabla->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(plat::Win1252AUtf8(x.etiqueta))));
      tabla->setItem(i, 1, new QTableWidgetItem(tipo));
      tabla->setItem(i, 2, new QTableWidgetItem(valor));
    }
    tabla->resizeColumnsToContents();
    v->addWidget(tabla);
    auto* cerrar = new QPushButton(
        TextoFiltroQ(TraducirSeccion("TFormSelecAula", "BOK", "OK", BufferMensaje)), &d);
    cerrar->setObjectName(QStringLiteral("BOK"));
    connect(cerrar, &QPushButton::clicked, &d, &QDialog::accept);
    v->addWidget(cerrar);
    d.resize(560, 300);
    d.exec();
  }

  // One entry for each field offered, in the table's field order. The size and order stay fixed
  // after the constructor, because actual_ and the list items hold positions in it.
  std::vector<TCondicionFiltro> campos_;
  // Position in campos_ of the field whose condition the controls show, or -1 when there is none.
  // Guardar() writes to this entry, so it must change before the controls are loaded.
  int actual_ = -1;
  // True while Mostrar() fills the controls, to keep their signals from saving back.
  bool cargando_ = false;
  QListWidget* lista_ = nullptr;
  QRadioButton *todos_ = nullptr, *buscados_ = nullptr, *alfabetico_ = nullptr, *logico_ = nullptr;
  QRadioButton *exacta_ = nullptr, *comienzo_ = nullptr, *cualquiera_ = nullptr;
  QRadioButton *porValor_ = nullptr, *porRango_ = nullptr;
  QCheckBox* mayusculas_ = nullptr;
  QLabel* lValor_ = nullptr;
  QLineEdit *valor_ = nullptr, *minimo_ = nullptr, *maximo_ = nullptr;
};

// The dialog run over the current conditions; false when cancelled.
bool DialogoFiltroAsig(QWidget* padre, TTable& t, std::vector<TCondicionFiltro>& condiciones) {
  // `condiciones` is replaced only after OK. Accepting with nothing filled in hands back an empty
  // list, which differs from cancelling, where the old conditions remain.
  TDialogoFiltroAsig d(padre, t, condiciones);
  if (d.exec() != QDialog::Accepted) return false;
  condiciones = d.Condiciones();
  return true;
}

}  // namespace

// Created on first use and then kept, so the deposit lives on from one command to the next. The
// view is made first because the commands hold a reference to it.
TComandosLinea& TMarcoDatos::Lineas() {
  if (!lineas_) {
    vistaComandos_ = std::make_unique<TVistaMarco>(*this);
    lineas_ = std::make_unique<TComandosLinea>(*this, *vistaComandos_);
  }
  return *lineas_;
}

// Runs a line command with the handling they share. If the cell editor cannot be closed, the
// command is not run at all. A database error is shown in a message and goes no further, while
// other exceptions pass through. The grid is repainted after an error too, since some rows may
// already have been written.
void TMarcoDatos::EjecutarComando(const std::function<void()>& orden) {
  if (GrillaActual && !GrillaActual->CerrarEditor()) return;
  try {
    orden();
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  if (GrillaActual) GrillaActual->viewport()->update();
  // The rows moved under the cursor while the tables were written, when the
  // row changes are not heard: the docked preferences follow the row now.
  ActualizarPreferencias();
}

void TMarcoDatos::Cortar() {
  // On the matrix tab the command goes to the matrix's own version and does not pass through
  // EjecutarComando(). Copiar, Pegar and Borrar make the same choice.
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
// The answer is -1 when no slot was taken, and also when the editor could not be closed or a
// database error was shown, because `r` is then never set.
int32_t TMarcoDatos::ReponerLinea(const std::vector<std::string>& campos, const TLineaAsig& registro) {
  int32_t r = -1;
  EjecutarComando([&] { r = Lineas().ReponerLinea(campos, registro); });
  return r;
}
// False also covers the cases where EjecutarComando() did not run the command or caught an error;
// `campos` should be used only after true.
bool TMarcoDatos::QuitarLinea(int32_t linea, std::vector<std::string>* campos) {
  bool r = false;
  EjecutarComando([&] { r = Lineas().QuitarLinea(linea, campos); });
  return r;
}
void TMarcoDatos::MDuplicarLineaClick(QObject*) {
  EjecutarComando([this] { Lineas().DuplicarLinea(); });
  AjustarColumnas();
}
void TMarcoDatos::ReplicarLinea(int modo) {
  EjecutarComando([this, modo] { Lineas().ReplicarLinea(modo); });
}

void TMarcoDatos::CambiarFiltro() {
  // The second test matters when neither grid exists: two null pointers compare equal, and the
  // grid is used below.
  if (GrillaActual != DBGridAsig || !DBGridAsig) return;
  TTable& t = DataMod->TablaAsig;
  if (!DBGridAsig->CerrarEditor()) return;
  if (DialogoFiltroAsig(this, t, CondicionesFiltro)) {
    try {
      // A row being edited or inserted is posted before the filter is applied. If the post is
      // refused, the filter is not applied and no notice is shown.
      if (t.State() != plat::dbase::TDataSetState::dsBrowse && !DBGridAsig->Post()) return;
      AplicarCondicionesFiltro(t, CondicionesFiltro);
    } catch (const plat::dbase::EDatabaseError& e) {
      Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
      return;
    }
  }
  // Reached after a cancel too: the bar, the button and the notice then follow from the conditions
  // as they were.
  const TAvisoFiltro aviso = AvisoFiltro(static_cast<int>(CondicionesFiltro.size()));
  if (Panel6) Panel6->setVisible(aviso.barraVisible);
  MostrarBotonFiltro();
  Mensaje(aviso.texto, TitulosMensaje[0], plat::MB_ICONWARNING);
  if (TablaActual && TablaActual->Active() && !TablaActual->IsEmpty()) Renumerar();
  DBGridAsig->viewport()->update();
  // The rows were laid out again without a row change being heard.
  ActualizarPreferencias();
}

// Separate from CambiarFiltro() so that the button can be brought into line with CondicionesFiltro
// without a notice. The button is hidden, not just disabled, when it has nothing to offer.
void TMarcoDatos::MostrarBotonFiltro() {
  if (!DBGridAsigIButton) return;
  const TAvisoFiltro aviso = AvisoFiltro(static_cast<int>(CondicionesFiltro.size()));
  const QString texto = QString::fromStdString(plat::Win1252AUtf8(aviso.texto));
  DBGridAsigIButton->setText(texto);
  DBGridAsigIButton->setToolTip(texto);
  DBGridAsigIButton->setEnabled(aviso.botonActivo);
  DBGridAsigIButton->setVisible(aviso.botonActivo);
}

// ------------------------------------------------------------ the grids' shared events

void TMarcoDatos::EnlazarRejillas() {
  for (TDBGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                     DBGridAsigDepart, DBGridAsig, DBGridAsigDeProf, DBGridConex,
                     DBGridConcierto}) {
    if (!g) continue;
    g->OnCalcTitleAttributes = [this](TDBGrid&, const std::string& campo,
                                      plat::TAtributosTitulo& a) {
      // The tab and table are read when a title is painted, not when the handler is set, so one
      // linking serves all later changes of tab.
      const std::string* clave = OrdenDePestana(PestanaActual);
      a.colorFuente = ColorTitulo(EsTablaLineas(TablaActual), clave ? *clave : std::string(), campo);
    };
    g->OnTitleButtonClick = [this](TDBGrid&, const std::string& campo) {
      DBGridTitleButtonClick(campo);
    };
    g->OnCalcCellColors = [this](TDBGrid& rejilla, const plat::TCeldaDB& celda,
                                 plat::TColoresCelda& c) {
      if (!GrillaActual) return;
      // A row counts as selected only in the current grid; another grid that still holds a
      // selection is coloured as if it had none.
      const bool seleccionada = &rejilla == GrillaActual && celda.seleccionada;
      const TColoresDatos r =
          ColoresCeldaDatos(celda.campo, celda.texto, seleccionada, celda.enfocada);
      // Leaves the colours the grid proposed when the rule has nothing to change.
      if (!r.cambiar) return;
      c.fondo = r.fondo;
      c.fuente = r.fuente;
    };
  }
  // The subject names grid and the DBGridConcierto grid are not in this second list, so they get
  // the title and colour handlers but not the selection ones.
  for (TDBGrid* g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex,
                     DBGridAsigDepart, DBGridAsigDeProf}) {
    if (!g) continue;
    g->OnMouseDown = [this](TDBGrid&, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
      DBGridMouseDown(b, m);
    };
    // Keys can change the selection as well as the mouse, so the commands that need one are looked
    // at again when a key is released.
    g->OnKeyUp = [this](TDBGrid&, int, Qt::KeyboardModifiers) { HabilitarSeleccion(); };
  }
}

void TMarcoDatos::HabilitarSeleccion() {
  // Cut, copy and erase work on the selected rows, so they are offered only while there are some.
  // This has to run after each change of the selection.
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
  // In this table a click leaves the selection as it is; only the commands are brought up to date.
  if (&t == &DataMod->TablaAsigEstruct) {
    HabilitarSeleccion();
    return;
  }
  if (boton == Qt::LeftButton && !t.IsEmpty() &&
      t.State() == plat::dbase::TDataSetState::dsBrowse) {
    // Ctrl adds or removes the current row, Shift adds a range, and a plain click drops the
    // selection. Ctrl is tested first and wins when both are held. The row is the table's current
    // one, since the position of the click is not passed on.
    if (m & Qt::ControlModifier) {
      const TBookmark b = t.GetBookmark();
      g->IsSelected(b) ? g->UnselectBookmark(b) : g->SelectBookmark(b);
    } else if (m & Qt::ShiftModifier) {
      const long n = t.FindField("N") ? t.FieldByName("N").AsInteger() : 0;
      // The selection is kept in the order the rows were picked, so it is sorted before
      // RangoShift() works out the range from it and the number of the current row, which is 0 in
      // a table without N.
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
  // A click on the number column does not order anything.
  if (plat::CompararSinMayusculas(campoPulsado, "N") == 0) return;
  TDBGrid* g = GrillaActual;
  TTable& t = *TablaActual;
  std::string campo = campoPulsado;
  const std::string* clave = OrdenDePestana(PestanaActual);
  if (EsTablaLineas(&t)) {
    g->SetCampoSeleccionado("EDIFICIO");
    // The click may stand for another field than the one pressed, depending on the present order
    // and on whether alternative rooms are in use. The result gives the titles of the three
    // columns and the field to go on with.
    const TTitulosLineas titulos =
        TitulosClickLineas(campo, clave ? *clave : std::string(), UsarAulasAlter != 0);
    g->SetTitulosColumnas({{"PROF", titulos.prof}, {"GRUP", titulos.grup}, {"AULA0", titulos.aula0}});
    campo = titulos.campo;
    // The mark column is not ordered: its title offers to unmark the lines, after a confirmation.
    // The function ends here either way, with the order unchanged.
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
  // Qt stacks override cursors, so this one needs exactly one restore on each way out. On an error
  // it is restored before the message, which would otherwise appear under the wait cursor.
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
  // When the table was not ordered, the filter command, the session state and the panels are left
  // alone.
  if (!ordenada) return;
  // A filter the dialog did not set (the quick filter) keeps the dialog away;
  // the dialog's own stays reachable to be taken off again.
  if (&t == &DataMod->TablaAsig && t.Filtered() && CondicionesFiltro.empty())
    HabilitarComando("MFiltro", false);
  SesionesAlDia = 0;
  AjustarPanelesMain();
  // The title colours depend on the order, and painting the header again is what asks
  // OnCalcTitleAttributes for them.
  g->horizontalHeader()->viewport()->update();
  g->viewport()->update();
}
