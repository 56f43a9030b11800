/*
 * Builds a row of tool buttons that drive one table at a time, and keeps them enabled or disabled
 * to match it. A data link registered in SetTabla calls ActualizarBotones when the table reports a
 * change, so moves made elsewhere reach the buttons too. A click goes through Pulsar, which acts
 * on the table and then refreshes the buttons itself. The mark lives here, not in the table, and
 * is valid only for the table it was taken from.
 */
#include "platform/qt/NavegadorDB.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"

namespace plat {

using dbase::TDataSetState;

namespace {
// Indexed by the value of TBotonNavegador, like kTextos and botones_: a new button needs its place
// in the enum, both lists and NumBotonesNavegador alike.
const char* const kNombres[NumBotonesNavegador] = {
    "First", "PriorPage", "Prior", "Next", "NextPage", "Last",
    "Insert", "Delete", "SetMark", "GotoMark", "Search"};
const char* const kTextos[NumBotonesNavegador] = {
    "|<", "<<", "<", ">", ">>", ">|", "+", "-", "M", "->M", "?"};
}  // namespace

TDBNavigator::TDBNavigator(QWidget* padre) : QWidget(padre) {
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);
  for (int i = 0; i < NumBotonesNavegador; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(kNombres[i]));
    b->setText(QString::fromLatin1(kTextos[i]));
    b->setEnabled(false);
    fila->addWidget(b);
    botones_[static_cast<std::size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { Pulsar(static_cast<TBotonNavegador>(i)); });
  }
  fila->addStretch(1);
}

TDBNavigator::~TDBNavigator() {
  // The link's callback captures this, so it must not outlive the navigator. The table has to be
  // alive here, or detached earlier with SetTabla(nullptr).
  if (tabla_) tabla_->QuitarEnlace(enlace_);
}

void TDBNavigator::SetTabla(dbase::TTable* tabla) {
  if (tabla_) tabla_->QuitarEnlace(enlace_);
  tabla_ = tabla;
  // A bookmark of the previous table means nothing in the new one.
  marca_ = {};
  if (tabla_) enlace_ = tabla_->AnadirEnlace([this](dbase::TTable&, dbase::TField*) { ActualizarBotones(); });
  ActualizarBotones();
}

QToolButton* TDBNavigator::Boton(TBotonNavegador b) const {
  return botones_[static_cast<std::size_t>(b)];
}

void TDBNavigator::SetBotones(const std::vector<TBotonNavegador>& visibles) {
  for (QToolButton* b : botones_) b->hide();
  for (TBotonNavegador b : visibles) Boton(b)->show();
}

void TDBNavigator::SetHints(const std::vector<std::string>& hints) {
  std::size_t j = 0;
  for (QToolButton* b : botones_) {
    // A button shown by SetBotones counts as not hidden even before its window is up, so
    // SetBotones goes first. With only First and Last shown, hints 0 and 1 go to those two.
    if (b->isHidden()) continue;
    if (j >= hints.size()) break;
    b->setToolTip(QString::fromStdString(hints[j++]));
  }
}

// Assigning PuedeBorrar or OnSearch does not refresh the buttons; they take effect at the next
// call.
void TDBNavigator::ActualizarBotones() {
  const bool activa = tabla_ && tabla_->Active();
  const bool browse = activa && tabla_->State() == TDataSetState::dsBrowse;
  const bool vacia = !activa || tabla_->IsEmpty();
  auto poner = [&](TBotonNavegador b, bool v) { Boton(b)->setEnabled(v); };
  const bool alPrincipio = !activa || vacia || tabla_->Bof() || tabla_->RecNo() <= 1;
  // On record 5 of 5 this holds before Eof is reached, so Next is already disabled.
  const bool alFinal = !activa || vacia || tabla_->Eof() || tabla_->RecNo() >= tabla_->RecordCount();
  poner(TBotonNavegador::nbFirst, activa && !alPrincipio);
  poner(TBotonNavegador::nbPriorPage, activa && !alPrincipio);
  poner(TBotonNavegador::nbPrior, activa && !alPrincipio);
  poner(TBotonNavegador::nbNext, activa && !alFinal);
  poner(TBotonNavegador::nbNextPage, activa && !alFinal);
  poner(TBotonNavegador::nbLast, activa && !alFinal);
  poner(TBotonNavegador::nbInsert, activa);
  poner(TBotonNavegador::nbDelete, activa && !vacia && (!PuedeBorrar || PuedeBorrar(*tabla_)));
  // Going to the mark needs a mark set, and a record other than it; the
  // record marked already has nothing to mark.
  const bool enMarca =
      activa && marca_.id != 0 && tabla_->BookmarkValid(marca_) && tabla_->GetBookmark() == marca_;
  poner(TBotonNavegador::nbSetMark, browse && !vacia && !enMarca);
  poner(TBotonNavegador::nbGotoMark,
        activa && marca_.id != 0 && tabla_->BookmarkValid(marca_) && !enMarca);
  // Searching is the owner's: without its handler the button has no target.
  poner(TBotonNavegador::nbSearch, activa && OnSearch != nullptr);
}

void TDBNavigator::Pulsar(TBotonNavegador b) {
  if (!Boton(b)->isEnabled()) return;
  if (OnClick) OnClick(*this, b);
  // Checked after OnClick, since that handler may have closed or detached the table.
  if (!tabla_ || !tabla_->Active()) return;
  try {
    switch (b) {
      case TBotonNavegador::nbFirst: tabla_->First(); break;
      case TBotonNavegador::nbPriorPage: tabla_->MoveBy(-pagina_); break;
      case TBotonNavegador::nbPrior: tabla_->Prior(); break;
      case TBotonNavegador::nbNext: tabla_->Next(); break;
      case TBotonNavegador::nbNextPage: tabla_->MoveBy(pagina_); break;
      case TBotonNavegador::nbLast: tabla_->Last(); break;
      case TBotonNavegador::nbInsert: tabla_->Insert(); break;
      case TBotonNavegador::nbDelete: {
        if (!confirmar_.empty()) {
          // Any answer but OK leaves the switch, not the method, so the buttons are still
          // refreshed.
          if (ui().Mensaje(confirmar_, Win1252AUtf8(textos().Titulo(1)),
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            break;
        }
        tabla_->Delete();
        break;
      }
      case TBotonNavegador::nbSetMark: marca_ = tabla_->GetBookmark(); break;
      case TBotonNavegador::nbGotoMark: tabla_->GotoBookmark(marca_); break;
      case TBotonNavegador::nbSearch:
        if (OnSearch) OnSearch(*this);
        break;
    }
  } catch (const dbase::EDatabaseError& e) {
    ui().Mensaje(e.what(), Win1252AUtf8(textos().Titulo(0)), MB_ICONSTOP);
  }
  // Setting a mark changes only marca_, so SetMark and GotoMark depend on this refresh; it also
  // runs after a reported database error.
  ActualizarBotones();
}

}  // namespace plat
