#pragma once
// Orders the subject lines for session building without the data checks:
// resolves the names, allocates the work arrays, fills the counts the
// checks would (class half hours, permitted half hours of every line,
// connection terms) and scores the lines. Headless runs use it, where no
// working tables exist to check; callers then call Apilar.

// 1 on success; 0 after the failing step's own message.
int NumerarSinComprobaciones();

// The numbering that run starts and regeneration use: the data checks'
// Numerar once the program has installed it, else the one above.
extern int (*FuncionNumerar)();
