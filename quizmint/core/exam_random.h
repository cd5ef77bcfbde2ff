#pragma once

// The program's one random generator: seeded once when first used and
// shared by everything that draws at random (the random exam, Shuffle), so
// draws of one run never repeat a seed. Tests put a draw of their own in
// its place to make the order known.

#include <cstdint>
#include <functional>

class CExamRandom
{
public:
    // A draw gives a number k with 0 <= k < n, for n >= 1.
    using Draw = std::function<uint32_t(uint32_t n)>;

    // Uniform over 0 .. n - 1; n of 0 gives 0.
    static uint32_t Uniform(uint32_t n);
    // Puts the draw in place of the generator (an empty one restores it);
    // returns the draw in place before.
    static Draw Replace(Draw draw);
};

// Puts a draw in place for a scope and restores the one before.
class CExamRandomScope
{
public:
    explicit CExamRandomScope(CExamRandom::Draw draw) : m_previous(CExamRandom::Replace(std::move(draw))) {}
    ~CExamRandomScope() { CExamRandom::Replace(std::move(m_previous)); }
    CExamRandomScope(const CExamRandomScope&) = delete;
    CExamRandomScope& operator=(const CExamRandomScope&) = delete;

private:
    CExamRandom::Draw m_previous;
};
