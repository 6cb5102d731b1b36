/*
 * Climbs the experience ladder one step: 10 gives 11.8, rounded to 12.
 */
#include "core/growth.h"

#include <algorithm>

#include "core/text_util.h"

int32_t Next_Exp_Base(int32_t base) {
    int64_t next = Round_Even(base + base * 0.18);
    return int32_t(std::min<int64_t>(next, kExpBaseCap));
}
