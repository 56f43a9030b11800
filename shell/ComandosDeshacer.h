#pragma once
// The main window's undo and redo buttons (SpeedButtonUndo, SpeedButtonRedo):
// they replay the hand changes the solution frames recorded, set both
// buttons and repaint the current solution frame. They check nothing and
// ask nothing.

#include <functional>

// `refrescar` repaints the current solution frame; empty when none is open.
// The frame is refreshed even when there was nothing to replay.
void SpeedButtonUndo(const std::function<void()>& refrescar);
void SpeedButtonRedo(const std::function<void()>& refrescar);
