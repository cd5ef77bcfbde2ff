// ctest-label: qmexam;qmframe
// The program's generator: in range and spread over it, replaceable by a
// known draw for a scope.
#include "quizmint/core/exam_random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ExamRandom, DrawsEveryValueInRangeAndTakesAReplacementForAScope)
{
    EXPECT_EQ(CExamRandom::Uniform(0), 0u);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 2000; ++i) {
        const uint32_t k = CExamRandom::Uniform(5);
        ASSERT_LT(k, 5u);
        ++seen[k];
    }
    for (int count : seen)
        EXPECT_GT(count, 250); // 400 expected each; a fixed or skewed draw fails

    {
        CExamRandomScope scope([](uint32_t n) { return n + 2; }); // out of range: taken mod n
        EXPECT_EQ(CExamRandom::Uniform(4), 2u);
        {
            CExamRandomScope inner([](uint32_t) { return 1u; });
            EXPECT_EQ(CExamRandom::Uniform(3), 1u);
        }
        EXPECT_EQ(CExamRandom::Uniform(7), 2u);
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(CExamRandom::Uniform(1), 1u);
}
