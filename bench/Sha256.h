#pragma once
// SHA-256 of a byte string, as lowercase hex: the determinism table's
// fingerprint of a written timetable.

#include <cstddef>
#include <string>

std::string Sha256Hex(const void* datos, std::size_t n);
