#pragma once

// What the random exam dialog asks for.

#include <cstdint>

struct RandomExamRequest
{
    enum Mode { ByDuration = 0, ByNumber = 1 };
    int mode = ByDuration;
    int32_t duration = 2700;      // seconds, the target of ByDuration
    int32_t number = 10;          // questions, the target of ByNumber
    uint32_t defaultSeconds = 30; // counted for a question without duration
    bool add = false;             // keep the rows the exam list has
};
