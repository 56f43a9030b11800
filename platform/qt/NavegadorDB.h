#pragma once
// The navigator of the data screens: a row of buttons on a table (first,
// 10 back, prior, next, 10 forward, last, insert, delete, set mark, go to
// mark, search). Each button first runs the navigator's OnClick and then
// its own action; the buttons are enabled from the table's state.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/dbase/Tabla.h"

class QToolButton;

namespace plat {

enum class TBotonNavegador {
  nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbInsert, nbDelete,
  nbSetMark, nbGotoMark, nbSearch
};
constexpr int NumBotonesNavegador = 11;

class TDBNavigator : public QWidget {
  Q_OBJECT

 public:
  explicit TDBNavigator(QWidget* padre = nullptr);
  ~TDBNavigator() override;

  void SetTabla(dbase::TTable* tabla);
  dbase::TTable* Tabla() const { return tabla_; }
  // The buttons shown, in the fixed order; the others are hidden.
  void SetBotones(const std::vector<TBotonNavegador>& visibles);
  QToolButton* Boton(TBotonNavegador b) const;
  // Hints (UTF-8) of the visible buttons in their order.
  void SetHints(const std::vector<std::string>& hints);
  void SetPageSize(int n) { pagina_ = n; }
  // The question asked before a delete (UTF-8); empty deletes at once.
  void SetTextoConfirmarBorrado(std::string utf8) { confirmar_ = std::move(utf8); }

  // Runs before the button's action.
  std::function<void(TDBNavigator&, TBotonNavegador)> OnClick;
  // The search button's action (the search dialog).
  std::function<void(TDBNavigator&)> OnSearch;
  // Whether the current record may be deleted; null: any record. A record
  // the owner refuses to delete leaves Delete disabled.
  std::function<bool(dbase::TTable&)> PuedeBorrar;

  // Presses a button as a click does.
  void Pulsar(TBotonNavegador b);
  void ActualizarBotones();

 private:
  dbase::TTable* tabla_ = nullptr;
  int enlace_ = 0;
  std::array<QToolButton*, NumBotonesNavegador> botones_{};
  int pagina_ = 10;
  std::string confirmar_;
  dbase::TBookmark marca_;
};

}  // namespace plat
