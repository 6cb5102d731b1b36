#pragma once
// Picture buffers: every resource picture is copied into a pair of off-screen buffers, a
// colour buffer CG[b] and its mask CG[b + 1], with a mirrored copy of every cell below
// the picture.  Sprites are drawn with the masked blit (mask AND, then colour OR).
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "platform/surface.h"

struct PicTableEntry {
    std::string PicId;       // resource number as text, padded with blanks to 40 characters
    int32_t CellSize = 0;    // cell size in pixels after scaling
    int32_t BaseBuffer = 0;  // the colour buffer of the pair
    int32_t CellCount = 0;   // cell count after decoding the code
};

template <>
struct Fields<PicTableEntry> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
        v("PicId", &PicTableEntry::PicId);
        v("CellSize", &PicTableEntry::CellSize);
        v("BaseBuffer", &PicTableEntry::BaseBuffer);
        v("CellCount", &PicTableEntry::CellCount);
    }
};

extern std::array<PicTableEntry, 51> PicTable;   // what each buffer holds

int Decode_Cell_Count(int code);  // 1 -> 15, 2 -> 1, 3 -> 25, 4 -> 12, other codes as they are
// Creates the picture buffers CG[1..50] in the message window (run by the new-game setting);
// a buffer that exists already is kept.
void Create_Picture_Buffers();
void Load_All_Pictures();
// Why a drawing from the picture buffers cannot run now: "" once the new-game setting has made
// and loaded them.
std::string Pictures_Missing();
void Init_Buffers();
// size and code are passed by reference: on return size is size x scale and code the cell count.
void Load_Picture(int16_t& size, int16_t base, const std::string& id, int16_t& code, double scale);
void Mirror_Frames(int s, int base, int n);
void Make_Mask(platform::Surface& target, const platform::Surface& source, int width, int height);
// Draws cell k of the pair at base onto target at (x, y); band 1 is the mirrored copy.
void Masked_Blit(platform::Surface& target, int x, int y, int base, int cell, bool mirrored);
// The rectangle form of the masked blit: (sx, sy, w, h) of the pair onto (x, y).
void Masked_Blit_Rect(platform::Surface& target, int x, int y, int w, int h, int base, int sx, int sy);

void Reset_Pictures();
void Register_Pictures_Names();
