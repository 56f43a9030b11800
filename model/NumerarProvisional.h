#pragma once
// Orders the subject lines for session building without the data checks:
// resolves the names, allocates the work arrays, fills the counts the
// checks would (class half hours, permitted half hours of every line,
// connection terms) and scores the lines. Stands in for Numerar until the
// checks are there; callers then call Apilar.

// 1 on success; 0 after the failing step's own message.
int NumerarProvisional();
