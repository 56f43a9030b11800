#pragma once
// The network's failures in the program's words (Windows-1252): what went
// wrong, the limit that ran out and the server's own answer when it refused
// something; never the network library's words. Safe on a worker thread.

#include <string>
#include <string_view>

#include "platform/net/Red.h"

// `servidor`: the host the user configured (UTF-8).
std::string TextoFalloRed(const plat::net::TResultado& r, std::string_view servidor);

// A text of the language file looked up into a buffer of its own, so that
// a worker thread may ask for it.
std::string TextoRed(const char* clave, const char* porDefecto);
