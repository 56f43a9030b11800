#pragma once
// The cost of a timetable as the advanced placement weighs it: gaps,
// undesired and prohibited half hours and the coded-rule shortfall of every
// teacher, group, classroom and subject line. Four evaluators (teachers,
// groups, classrooms, subject lines) share the work; they run on a small
// pool of worker threads that lives until TerminarEvaluadores, only read the
// model, and keep private sums that the caller adds in a fixed order, so the
// result never depends on the scheduling.

#include <cstdint>

#include "model/Tipos.h"

// Threads the four evaluators run on, 1..4 (1: all on the calling thread).
extern int32_t HilosEvaluacion;
constexpr int NumEvaluadores = 4;
enum : int { EVALUA_PROF = 0, EVALUA_GRUP, EVALUA_AULA, EVALUA_ASIG };

// One evaluator's private sums, in half hours halved per entity or session
// (truncated) as the cost counts them.
struct TParcialCoste {
  int64_t Huecos = 0;      // [601]
  int64_t Indeseadas = 0;  // [602]
  int64_t Prohibidas = 0;  // [603]
  int64_t Deficit = 0;     // [604] (teachers only)
};

// Gaps, prohibited and undesired half hours of entity `i` of `tabla`
// (Profes, Grupos or Aulas), over layer 0 of its occupancy grid, with a
// new stretch at every cut.
void ValorarEntidad(const TEntidad* tabla, int32_t i, int& huecos, int& prohibidas,
                    int& indeseadas);

// One evaluator's work over the current timetable.
void EvaluarParte(int parte, TParcialCoste& suma);

// Runs the four evaluators, on HilosEvaluacion threads, and waits for all
// of them. `antes(ctx)`, when given, runs on the calling thread once the
// workers have started and before it takes evaluators of its own; it must
// only read the model, as they do. Nothing changes the model meanwhile.
void EvaluarPartes(TParcialCoste (&sumas)[NumEvaluadores], void (*antes)(void*) = nullptr,
                   void* ctx = nullptr);

// Joins the worker threads; the next evaluation starts them again.
void TerminarEvaluadores();
