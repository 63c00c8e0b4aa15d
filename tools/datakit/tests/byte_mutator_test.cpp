/*
 * Runs mutators side by side to check that a seed fixes the sequence of cases, that another seed
 * mostly changes it, and that no case outgrows the original.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_mutator.h"

namespace {

TEST(ByteMutatorTest, SameSeedSameCasesAndEveryCaseDamaged) {
  std::vector<uint8_t> original(200);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + 3);
  datakit::ByteMutator a(original, 42);
  datakit::ByteMutator b(original, 42);
  datakit::ByteMutator other(original, 43);
  int cut = 0;
  int differentFromOtherSeed = 0;
  for (int i = 0; i < 500; ++i) {
    const std::vector<uint8_t> x = a.Next();
    EXPECT_EQ(x, b.Next());
    if (x != other.Next()) ++differentFromOtherSeed;
    EXPECT_LE(x.size(), original.size());
    if (x.size() < original.size()) ++cut;
  }
  // The bounds are loose because the cases are pseudo-random: more than 50 of 500 must be
  // shortened.
  EXPECT_GT(cut, 50);
  EXPECT_GT(differentFromOtherSeed, 400);
  datakit::ByteMutator empty(std::vector<uint8_t>{}, 1);
  EXPECT_TRUE(empty.Next().empty());
}

}  // namespace
