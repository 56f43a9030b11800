#pragma once
// The keys an editor takes: one rule for every field, list, spin box, text
// box and grid cell of the program. A key the program binds to one of its
// commands (Ctrl+U finds, Ctrl+D duplicates a line) is the command's
// wherever the keyboard is; keys the desktop's scheme binds to erasing text
// (X11's Ctrl+K, Ctrl+U, Ctrl+D) erase nothing; Alt with a character no
// command took types nothing; a list's Alt+Up opens it, as Alt+Down does.
// Text is erased only by typing over a selection, Backspace, Delete and the
// editor's own clipboard commands. A paste into a text box with nothing on
// the clipboard (or the selection, for the middle button) does nothing.

class QKeyEvent;
class QWidget;

namespace plat {

// Starts applying the rules to every editor of the application; idempotent.
void ProtegerEditores();

// `k`, pressed in `editor`, is the shortcut of one of the program's commands
// in that window: the editor gives it up. The keys that edit the text itself
// (clipboard, undo, select all, word deletion) stay with the editor.
bool AtajoDelPrograma(QWidget* editor, const QKeyEvent* k);

// `k` erases text under the platform's key scheme by a binding other than
// Backspace and Delete themselves.
bool TeclaQueBorra(const QKeyEvent* k);

}  // namespace plat
