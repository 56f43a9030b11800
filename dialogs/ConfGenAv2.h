#pragma once
// The weight sets of the advanced generation (confgen.DBF) as the weights
// dialog handles them, without the window.

namespace plat::dbase {
class TTable;
}

// Stands the table on the first row whose five weights are the current
// PesosConfGen, else on its first row.
void SituarConfGenAv2(plat::dbase::TTable& t);

// OK: posts a pending edit or new row; nothing in any other state. False
// when the post was refused.
bool AceptarConfGenAv2(plat::dbase::TTable& t);

// A weight as the spin edits hold it: 0 to 100.
int PesoEnRango(long v);
