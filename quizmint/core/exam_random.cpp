/*
 * Uniform takes its number from a replacement draw when one is set, otherwise from one Mersenne
 * Twister seeded once from random_device; Replace swaps the replacement.
 */
#include "quizmint/core/exam_random.h"

#include <random>

namespace {
CExamRandom::Draw& replacement()
{
    static CExamRandom::Draw draw;
    return draw;
}

std::mt19937& generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
} // namespace

uint32_t CExamRandom::Uniform(uint32_t n)
{
    if (n == 0)
        return 0;
    if (const Draw& draw = replacement()) {
        const uint32_t k = draw(n);
        // An out-of-range draw is folded back: a draw of 7 for n of 5 gives 2.
        return k < n ? k : k % n;
    }
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(generator());
}

CExamRandom::Draw CExamRandom::Replace(Draw draw)
{
    Draw previous = std::move(replacement());
    replacement() = std::move(draw);
    return previous;
}
