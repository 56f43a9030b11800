#pragma once
// A family of schools built like real secondary schools, the kind on which
// the search has many viable children and little to prune: every class is
// four subgroups (two yes/no categories), a class lesson is one connection
// of its four subgroups with one teacher, a share of each course's class
// hours pairs two classes crosswise (the "yes" halves of both meet one
// teacher, the "no" halves another), option blocks take a whole course at
// once with every subgroup in one section, weeks are full (ESO 30 hours,
// Bachillerato 28 of a 5 x 6 week with a cut after the third hour),
// teachers teach 18 to 22 hours with a daily maximum of 6, and there are
// no marks, no preference codes and no classrooms.

#include <cstdint>
#include <string>

struct TFormaCruzada {
  int cruce = 30;  // percent of the class lessons' hours taught crosswise
  int clases = 8;  // classes per ESO course; Bachillerato has half as many
  uint32_t semilla = 1;
};
constexpr int MinClasesCruzada = 4, MaxClasesCruzada = 20;

// "cruzadoP-N" or "cruzadoP-N-S": P percent crossed (0..100), N classes
// per ESO course, school seed S (1 when not given). False for any other
// name or a value out of range.
bool LeerNombreCruzada(const std::string& nombre, TFormaCruzada* forma);

// Builds the school into the empty model (its data, no sessions); the same
// shape and seed give the same school byte for byte. False when the shape
// is out of range.
bool EscuelaCruzada(const TFormaCruzada& forma);
