/*
 * Exposes a fixed-size int32_t array to the state registry through a getter and a setter that
 * share one bounds check, so a wrong index throws before a cell is touched.
 */
#include "scenes/scene_registry.h"

#include <stdexcept>

#include "core/registry.h"

void Register_Int_Array(const std::string& pattern, int32_t* cells, int count) {
    // Captures the pointer, not the cells, so the array must outlive its registration.
    auto cell = [=](const Indexes& ix) -> int32_t& {
        if (ix.size() != 1 || ix[0] < 0 || ix[0] >= count)
            throw std::out_of_range("index out of range 0.." + std::to_string(count - 1));
        return cells[ix[0]];
    };
    Register_State(pattern, {[=](const Indexes& ix) { return StateValue(int64_t(cell(ix))); },
                             [=](const Indexes& ix, const StateValue& v) {
                                 const int64_t* n = std::get_if<int64_t>(&v);
                                 if (!n) throw std::invalid_argument("a number is expected");
                                 cell(ix) = int32_t(*n);
                             }});
}
