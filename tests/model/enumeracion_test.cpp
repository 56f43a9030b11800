/*
 * Checks the counting helpers behind enumerating arrangements: a factorial, a permutation picked
 * by its index, and a stepper that walks through ascending choices. Orden turns the permutation's
 * output buffer into a vector, so whole orders can be compared or collected in a set. The
 * factorial also sets the range of valid indexes, 0 to n! - 1, for three members or more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "model/Enumeracion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_enumeracion {

namespace {

std::vector<int> Orden(int32_t n, uint64_t k) {
  uint8_t o[MaxMiembrosPermutacion] = {};
  // EXPECT rather than ASSERT, because gtest's fatal checks only compile in functions returning
  // void.
  EXPECT_TRUE(Permutacion(n, k, o));
  return std::vector<int>(o, o + n);
}

}  // namespace

TEST(Factorial, SmallValuesAndOneBelowTwo) {
  EXPECT_EQ(Factorial(-3), 1u);
  EXPECT_EQ(Factorial(0), 1u);
  EXPECT_EQ(Factorial(1), 1u);
  EXPECT_EQ(Factorial(3), 6u);
  EXPECT_EQ(Factorial(12), 479001600u);
}

TEST(Factorial, ExactForEveryCountAFlexibleLevelHolds) {
  // 13! no longer fits 32 bits; a level may hold 20 members.
  EXPECT_EQ(Factorial(13), 6227020800ull);
  EXPECT_EQ(Factorial(20), 2432902008176640000ull);
  EXPECT_EQ(Factorial(20) / Factorial(19), 20u);
}

TEST(Factorial, RefusesCountsBeyondSixtyFourBits) {
  // 21! is above 2^64, and 0 cannot be mistaken for a real factorial.
  EXPECT_EQ(Factorial(21), 0u);
  EXPECT_EQ(Factorial(1000), 0u);
}

TEST(Permutacion, ThreeMembersInTheDocumentedOrder) {
  // The last place changes slowest: k / 2! picks it and the remainder orders the other two,
  // descending first. For k = 3, 3 / 2 = 1 goes last and remainder 1 leaves 0, 2 ascending.
  const std::vector<std::vector<int>> esperado = {
      {2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
  for (uint64_t k = 0; k < 6; ++k) EXPECT_EQ(Orden(3, k), esperado[k]) << "k=" << k;
}

TEST(Permutacion, OneAndTwoMembers) {
  EXPECT_EQ(Orden(1, 0), std::vector<int>({0}));
  // With one or two members an index past n! - 1 is accepted, unlike the refusal for three members
  // below.
  EXPECT_EQ(Orden(1, 7), std::vector<int>({0}));
  EXPECT_EQ(Orden(2, 0), std::vector<int>({0, 1}));
  EXPECT_EQ(Orden(2, 1), std::vector<int>({1, 0}));
  EXPECT_EQ(Orden(2, 5), std::vector<int>({1, 0}));
}

TEST(Permutacion, EveryOrderOfFiveMembersOnce) {
  std::set<std::vector<int>> vistos;
  for (uint64_t k = 0; k < Factorial(5); ++k) {
    std::vector<int> o = Orden(5, k);
    std::vector<int> ordenado = o;
    std::sort(ordenado.begin(), ordenado.end());
    // Sorting proves each result is a permutation; the set size then proves that no two indexes
    // share one.
    EXPECT_EQ(ordenado, std::vector<int>({0, 1, 2, 3, 4}));
    vistos.insert(o);
  }
  EXPECT_EQ(vistos.size(), 120u);
}

TEST(Permutacion, TwentyMembersAtBothEnds) {
  std::vector<int> subida(20), bajada(20);
  for (int i = 0; i < 20; ++i) {
    subida[i] = i;
    bajada[i] = 19 - i;
  }
  EXPECT_EQ(Orden(20, 0), bajada);
  EXPECT_EQ(Orden(20, Factorial(20) - 1), subida);
  // Sampled orders, as the flexible layout steps through them.
  const uint64_t paso = Factorial(20) / 10;
  std::set<std::vector<int>> vistos;
  for (uint64_t k = 0; k < Factorial(20); k += paso) vistos.insert(Orden(20, k));
  EXPECT_EQ(vistos.size(), 10u);
}

TEST(Permutacion, RefusesWhatItCannotWrite) {
  uint8_t o[MaxMiembrosPermutacion];
  // 99 can't be a member number, so any write made before a refusal would show.
  std::fill(std::begin(o), std::end(o), 99);
  EXPECT_FALSE(Permutacion(0, 0, o));
  EXPECT_FALSE(Permutacion(21, 0, o));
  EXPECT_FALSE(Permutacion(-1, 0, o));
  EXPECT_FALSE(Permutacion(3, 6, o));
  EXPECT_FALSE(Permutacion(20, Factorial(20), o));
  for (uint8_t b : o) EXPECT_EQ(b, 99);
}

TEST(ContarConsecutivos, DocumentedSteps) {
  struct Caso {
    std::array<uint8_t, 3> antes;
    int32_t limite;
    std::array<uint8_t, 3> despues;
    int32_t resultado;
  };
  // The lowest entry that can rise without meeting its neighbour goes up by one, and those below
  // restart at 0, 1, ... In these rows the result is 4 minus the index of the raised entry, or 0
  // once the top entry reaches the limit.
  const Caso casos[] = {
      {{0, 1, 3}, 5, {0, 2, 3}, 3},
      {{2, 3, 4}, 5, {0, 1, 5}, 0},
      {{0, 1, 2}, 5, {0, 1, 3}, 2},
      {{0, 2, 3}, 5, {1, 2, 3}, 4},
  };
  for (const Caso& c : casos) {
    std::array<uint8_t, 3> v = c.antes;
    EXPECT_EQ(ContarConsecutivos(v.data(), c.limite, 3), c.resultado);
    EXPECT_EQ(v, c.despues);
  }
}

TEST(ContarConsecutivos, VisitsEveryChoiceOnce) {
  // Two out of four: (0,1) (0,2) (1,2) (0,3) (1,3) (2,3).
  uint8_t c[2] = {0, 1};
  // The starting choice is entered by hand because the loop steps before it records. After (2,3)
  // the step gives 0, so that last state is not recorded.
  std::vector<std::pair<int, int>> vistos = {{0, 1}};
  while (ContarConsecutivos(c, 4, 2) > 0) vistos.emplace_back(c[0], c[1]);
  const std::vector<std::pair<int, int>> esperado = {{0, 1}, {0, 2}, {1, 2},
                                                     {0, 3}, {1, 3}, {2, 3}};
  EXPECT_EQ(vistos, esperado);
}

TEST(ContarConsecutivos, EmptyListChangesNothing) {
  uint8_t c[1] = {7};
  EXPECT_EQ(ContarConsecutivos(c, 5, 0), 0);
  EXPECT_EQ(c[0], 7);
  EXPECT_EQ(ContarConsecutivos(nullptr, 5, 2), 0);
}

}  // namespace prueba_enumeracion
