#pragma once
// The placed sessions of the timetable in memory that break a condition:
// those the solution frames list under broken conditions (a prohibited
// hour, an undesired hour, a broken alternation), each counted once, one
// per lesson as the lists show them.

int CondicionesRotas();
