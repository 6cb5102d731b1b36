#pragma once
// The auto-map: which cells of each floor the heroine has seen, as the save holds it.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kAutoMapCols = 101, kAutoMapRows = 101, kAutoMapFloors = 11;
constexpr int kAutoMapSize = kAutoMapCols * kAutoMapRows * kAutoMapFloors;  // 112211 bytes

struct AutoMapArray {
    std::array<uint8_t, kAutoMapSize> cells{};  // column fastest, then row, then floor
    static constexpr int kRowStride = kAutoMapCols, kFloorStride = kAutoMapCols * kAutoMapRows;
    uint8_t& operator()(int col, int row, int floor) {
        return cells[size_t(col) + size_t(kRowStride) * size_t(row) + size_t(kFloorStride) * size_t(floor)];
    }
    static bool In_Range(int64_t col, int64_t row, int64_t floor) {
        return col >= 0 && col < kAutoMapCols && row >= 0 && row < kAutoMapRows && floor >= 0 && floor < kAutoMapFloors;
    }
};

extern AutoMapArray AutoMap;  // 1 once a cell has been seen
