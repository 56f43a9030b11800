#pragma once
// The main window's undo and redo buttons (SpeedButtonUndo, SpeedButtonRedo):
// they replay the hand changes the solution frames recorded, and the
// generation runs, set both buttons and repaint the current solution frame.
// A hand change is replayed without a check or a question.

#include <functional>

// `refrescar` repaints the current solution frame; empty when none is open.
// The frame is refreshed even when there was nothing to replay.
// `trasGeneracion` runs after a generation was undone or redone: the whole
// timetable given back is built from the data of its time, which the data
// typed since must then reach.
void SpeedButtonUndo(const std::function<void()>& refrescar,
                     const std::function<void()>& trasGeneracion = {});
void SpeedButtonRedo(const std::function<void()>& refrescar,
                     const std::function<void()>& trasGeneracion = {});
