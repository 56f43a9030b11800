#pragma once
// The timetable's hard rules, checked from scratch after a run: no group,
// teacher or classroom held by two rings at one time (a classroom by more
// than its capacity), every placed ring whole and in one day, and the
// occupancy grids agreeing with the sessions' start slots.

#include <string>

// The number of faults found; the first few are described in `informe`.
int ComprobarSinChoques(std::string* informe = nullptr);
