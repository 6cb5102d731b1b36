#include "gfx/pictures.h"

#include <algorithm>

#include "platform/resources.h"
#include "core/window.h"
#include "core/registry.h"
#include "core/text_util.h"

using platform::Rop;
using platform::Surface;

std::array<PicTableEntry, 51> PicTable;

int Decode_Cell_Count(int code) {
    switch (code) {
    case 1: return 15;
    case 2: return 1;
    case 3: return 25;
    case 4: return 12;
    default: return code;
    }
}

void Init_Buffers() {
    for (int b = 0; b <= 18; b += 2) {
        CG[b]->BackColor = 0x000000;
        CG[b + 1]->BackColor = 0xFFFFFF;
        CG[b]->Cls();
        CG[b + 1]->Cls();
    }
}

void Load_Picture(int16_t& size, int16_t base, const std::string& id, int16_t& code, double scale) {
    size = int16_t(Round_Even(size * scale));
    int n = Decode_Cell_Count(code);
    code = int16_t(n);
    int unscaled = int(Round_Even(size / scale));
    Control& colour = *CG[base];
    Control& mask = *CG[base + 1];
    colour.BackColor = 0x000000;
    mask.BackColor = 0xFFFFFF;
    colour.Resize(n * size, 2 * size);
    mask.Resize(n * size, 2 * size);
    colour.Cls();
    mask.Cls();
    daun->Resize(n * unscaled, unscaled);
    daun->Cls();
    Surface picture;
    if (platform::Resource_Bitmap(int(Leading_Number(id)), picture)) {
        daun->Set_Picture(picture);
        platform::Stretch_Blt(colour.Image, 0, 0, n * size, size, daun->Image, 0, 0, n * unscaled, unscaled);
    }
    // A picture that cannot be loaded leaves the pair cleared (black colour, white mask).
    Mirror_Frames(size, base, n);
    PicTable[base].CellSize = PicTable[base + 1].CellSize = size;
    Make_Mask(mask.Image, colour.Image, n * size, 6 * size);
    std::string padded = id;
    if (Len(padded) < 40) padded += std::string(size_t(40 - Len(padded)), ' ');
    for (int b : {int(base), base + 1}) {
        PicTable[b].BaseBuffer = base;
        PicTable[b].CellCount = n;
        PicTable[b].PicId = padded;
    }
}

void Mirror_Frames(int s, int base, int n) {
    // Column c of each frame's mirror (the row below) is column s - 1 - c of the frame.
    Surface& img = CG[base]->Image;
    for (int k = 0; k <= n; ++k) platform::Mirror_Blt(img, k * s, s, s, s, img, k * s, 0);
}

void Make_Mask(Surface& target, const Surface& source, int width, int height) {
    // Pixels equal to the source's background colour (black) become white, all others black;
    // in the part of width x height that the source does not reach, black.  Written straight
    // into the target (what lies outside it would be cut off anyway).
    const int w = std::min(width, target.width()), h = std::min(height, target.height());
    const int inside_w = std::min(w, source.width()), inside_h = std::min(h, source.height());
    platform::Make_Mask_Surface(target, source, inside_w, inside_h, 0x000000);
    if (inside_w < w) target.fill_box(inside_w, 0, w - inside_w, h, 0x000000);
    if (inside_h < h) target.fill_box(0, inside_h, inside_w, h - inside_h, 0x000000);
}

void Masked_Blit_Rect(Surface& target, int x, int y, int w, int h, int base, int sx, int sy) {
    platform::Bit_Blt(target, x, y, w, h, CG[base + 1]->Image, sx, sy, Rop::And);
    platform::Bit_Blt(target, x, y, w, h, CG[base]->Image, sx, sy, Rop::Or);
}

void Create_Picture_Buffers() {
    for (int i = 1; i <= 50; ++i) {
        if (CG[size_t(i)]) continue;
        Control* c = Form1->Add(platform::Kind::Picture, Message, "CG(" + std::to_string(i) + ")");
        c->Move(144, 0, 105, 41);
        c->BackColor = 0x000000;
        c->Cls();
        c->Visible = false;
        CG[size_t(i)] = c;
    }
}

void Masked_Blit(Surface& target, int x, int y, int base, int cell, bool mirrored) {
    int s = PicTable[base].CellSize;
    Masked_Blit_Rect(target, x, y, s, s, base, cell * s, mirrored ? s : 0);
}

namespace {

struct PictureRow { int id, size, base, code; double scale; };

// The pictures the new game loads, in order.
constexpr PictureRow kPictures[] = {
    {610, 125, 18, 2, 1}, {625, 50, 20, 3, 1}, {600, 14, 0, 4, 1},  {851, 60, 2, 4, 1},
    {601, 20, 4, 4, 1},   {650, 40, 6, 4, 2},  {651, 40, 8, 4, 2},  {652, 40, 10, 4, 2},
    {615, 140, 16, 2, 1}, {616, 280, 14, 2, 1}, {701, 216, 24, 2, 1}, {700, 40, 22, 4, 1},
};

}  // namespace

void Load_All_Pictures() {
    Create_Picture_Buffers();
    Init_Buffers();
    for (const PictureRow& row : kPictures) {
        int16_t size = int16_t(row.size), code = int16_t(row.code);
        Load_Picture(size, int16_t(row.base), std::to_string(row.id), code, row.scale);
    }
}

std::string Pictures_Missing() {
    for (size_t i = 1; i < CG.size(); ++i)
        if (!CG[i]) return "the picture buffers are not made yet (the game setting has not run)";
    return "";
}

void Reset_Pictures() { PicTable.fill(PicTableEntry{}); }

namespace {

// Why Load_Picture cannot load into the pair at `base` now; "" when it can.
std::string pair_missing(int64_t base) {
    if (base < 0 || base + 1 >= int64_t(CG.size())) return "the buffer pair must start at 0.." + std::to_string(CG.size() - 2);
    if (!CG[size_t(base)] || !CG[size_t(base) + 1] || !daun) return "the picture buffers are not made yet (the game setting has not run)";
    return "";
}

}  // namespace

void Register_Pictures_Names() {
    Register_Record("PicTable(#)", &PicTable, Access::ReadOnly);
    // Load_Picture(size, base, id, code[, scale]): the result is the scaled size.
    Register_Proc("Load_Picture", 4, 5, [](const ProcArgs& a) {
        int16_t size = Arg_As<int16_t>(a[0], 1), base = Arg_As<int16_t>(a[1], 2), code = Arg_As<int16_t>(a[3], 4);
        double scale = a.size() > 4 ? Arg_As<double>(a[4], 5) : 1.0;
        if (std::string why = pair_missing(base); !why.empty()) throw std::runtime_error(why);
        Load_Picture(size, base, a[2], code, scale);
        return StateValue(int64_t(size));
    });
    VELDRAN_PROC(Load_All_Pictures).Requires([] { return Form1 ? "" : "there is no window"; });
}
