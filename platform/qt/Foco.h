#pragma once
// Who moved the keyboard focus. Handlers that do real work when the focus
// enters a panel (the data checks, a frame's activation) must run for the
// user's moves only: the program moves the focus too, when it calls
// setFocus or when a widget that held it is hidden by a grid reset and
// hands it to the next one, and running the work there can feed back into
// another reset without end.

class QWidget;

namespace plat {

// Starts watching the focus-in events of the application; idempotent.
void VigilarFoco();

// Within a focusChanged(antes, ahora) handler: the change came from a
// click, or from Tab, Backtab or a shortcut while the widget that had the
// focus is still shown. A change that no focus-in event announced (a
// signal sent by hand) counts as the user's.
bool FocoDelUsuario(QWidget* antes, QWidget* ahora);

// Within a focusChanged(antes, ahora) handler: `antes` was hidden and Qt
// handed its focus on to `ahora` by itself, as a Tab would. A setFocus the
// program made while `antes` happened to be hidden is not this.
bool FocoCedidoPorOculto(QWidget* antes, QWidget* ahora);

}  // namespace plat
