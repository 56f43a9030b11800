#pragma once
// A family of schools whose names read alike, for the printed timetables:
// subjects that differ only at their end ("Matemáticas I" and "Matemáticas
// II", "Lengua Castellana y Literatura I" and "II", "Matemáticas A" and
// "B"), numbered rooms with long names ("Aula de Música 1" and "2",
// "Taller de Tecnología 1" and "2", "Aula de Desdoble 1" and "10"),
// teachers sharing their surnames and the start of their first names,
// some with names of 60 characters and more, codes that share their start
// (MATI and MATII, INFOR1 and INFOR2, MAT01 and MAT02). Lessons of two
// hours, rooms that hold two groups at once (gyms, laboratories,
// workshops), option blocks whose sections of two groups meet one teacher
// in one room. Six courses (ESO 1 to 4 and Bachillerato 1 and 2) of 3 to 5
// and 2 or 3 groups, 50 to 90 teachers; a week of 5 x 6 periods of 55
// minutes from 08:00 with a break after the third.

#include <cstdint>
#include <string>

// "parecidos" or "parecidos-S": school seed S (1 when not given, 1 to
// 999999). False for any other name.
bool LeerNombreParecidos(const std::string& nombre, uint32_t* semilla);

// Builds the school of seed `semilla` into the empty model (its data, no
// sessions); the same seed gives the same school byte for byte.
void EscuelaParecidos(uint32_t semilla);
