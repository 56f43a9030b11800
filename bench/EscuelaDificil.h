#pragma once
// A hard sample school, built like a real secondary school so that the
// generator's deep search is what places it: power 3 leaves sessions
// unplaced on most seeds, power 5 places them all. It is what the speed of
// the search is measured on; the other sample schools are too easy to show
// it.

// 36 groups in six levels, about 70 teachers with daily limits, prohibited
// hours and half days, loaded to 90% of the hours they may teach; half-hour
// lessons; optional subjects connected across three groups of a level and
// religion or values across the whole level; laboratories, gyms, workshops,
// music and art rooms shared by many lines.
void EscuelaDificil();

// The same family at the size of a large secondary school: 70 groups in
// seven levels (about 2,300 sessions), options connected across five groups
// of a level, religion or values for the whole level, the main subjects'
// lessons on days apart, teachers on part time and half days.
void EscuelaGrande();
