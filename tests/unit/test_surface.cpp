// Raster operations, stretch copy, masks, mirrored frames and the masked blit.
#include <gtest/gtest.h>

#include "game_test.h"
#include "effects/effect_table.h"
#include "gfx/pictures.h"
#include "platform/surface.h"
#include "shell/form1.h"
#include "shell/modules.h"

using platform::Bit_Blt;
using platform::Rgb;
using platform::Rop;
using platform::Surface;

// Checks the pixel operations that drawing rests on, from raster blits, stretching and masks up to
// the picture buffers and the sprite layer lists. The first tests use small surfaces on which each
// result can be worked out by hand. The later ones work on the shared CG buffers and PicTable,
// where a picture occupies one buffer and its mask the next. Black is the transparent colour
// throughout: a mask is white there, and a masked blit leaves the target as it was.
TEST(Surface, RasterOperationsAreExactIntegerResults) {
    struct Case { Rop rop; platform::Colour dst, src, want; };
    // The operations work on the bits of each channel: 50 is 00110010 and 17 is 00010001, so And
    // gives 16 and Or gives 51.
    const Case cases[] = {
        {Rop::And, Rgb(200, 100, 50), Rgb(17, 17, 17), Rgb(0, 0, 16)},
        {Rop::Or, Rgb(200, 100, 50), Rgb(17, 17, 17), Rgb(217, 117, 51)},
        {Rop::Copy, Rgb(200, 100, 50), Rgb(17, 17, 17), Rgb(17, 17, 17)},
    };
    for (const Case& c : cases) {
        Surface dst(2, 2, c.dst), src(2, 2, c.src);
        Bit_Blt(dst, 0, 0, 2, 2, src, 0, 0, c.rop);
        EXPECT_EQ(dst.get(1, 1), c.want);
    }
}

TEST(Surface, BlitClipsAtEveryEdge) {
    Surface dst(4, 4, 0), src(4, 4, 0xFFFFFF);
    Bit_Blt(dst, -2, 3, 4, 4, src, 0, 0);  // only x 0..1 of row 3 lands
    EXPECT_EQ(dst.get(0, 3), 0xFFFFFFu);
    EXPECT_EQ(dst.get(1, 3), 0xFFFFFFu);
    EXPECT_EQ(dst.get(2, 3), 0u);
    EXPECT_EQ(dst.get(0, 2), 0u);
    // The white pixels of the first blit are still in row 3, so the checks below look at row 0,
    // which it did not touch.
    Bit_Blt(dst, 0, 0, 4, 4, src, 3, 3);  // source clipped to one pixel
    EXPECT_EQ(dst.get(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.get(1, 0), 0u);
}

TEST(Surface, OverlappingBlitOnItselfCopiesTheOriginal) {
    Surface s(4, 1, 0);
    for (int x = 0; x < 4; ++x) s.set(x, 0, platform::Colour(x + 1));
    // The row 1 2 3 4 must become 1 1 2 3. Copying in place from left to right would read pixels
    // already overwritten and give 1 1 1 1.
    Bit_Blt(s, 1, 0, 3, 1, s, 0, 0);
    EXPECT_EQ(s.get(1, 0), 1u);
    EXPECT_EQ(s.get(2, 0), 2u);
    EXPECT_EQ(s.get(3, 0), 3u);
}

TEST(Surface, StretchDoublesEveryPixelAndNegativeWidthMirrors) {
    Surface src(2, 1, 0);
    src.set(0, 0, 0xFF0000);
    src.set(1, 0, 0x00FF00);
    Surface dst(4, 2, 0);
    // Each source pixel covers a block of two by two, so columns 0 and 1 are red and 2 and 3 green
    // in both rows.
    platform::Stretch_Blt(dst, 0, 0, 4, 2, src, 0, 0, 2, 1);
    EXPECT_EQ(dst.get(0, 0), 0xFF0000u);
    EXPECT_EQ(dst.get(1, 1), 0xFF0000u);
    EXPECT_EQ(dst.get(2, 0), 0x00FF00u);
    EXPECT_EQ(dst.get(3, 1), 0x00FF00u);
    Surface flipped(2, 1, 0);
    // With width -2 the copy runs leftwards from x = 1: source pixel 0 lands at x = 1 and source
    // pixel 1 at x = 0.
    platform::Stretch_Blt(flipped, 1, 0, -2, 1, src, 0, 0, 2, 1);
    EXPECT_EQ(flipped.get(0, 0), 0x00FF00u);
    EXPECT_EQ(flipped.get(1, 0), 0xFF0000u);
}

TEST(Surface, MaskIsWhiteWhereTheColourKeyIs) {
    Surface src(3, 1, 0);
    src.set(1, 0, Rgb(1, 0, 0));  // not quite black: opaque
    // The mask starts in a colour that is neither black nor white, so both results have to be
    // written for the test to pass.
    Surface mask(3, 1, 0x123456);
    platform::Make_Mask_Surface(mask, src, 3, 1, 0);
    EXPECT_EQ(mask.get(0, 0), 0xFFFFFFu);
    EXPECT_EQ(mask.get(1, 0), 0u);
    EXPECT_EQ(mask.get(2, 0), 0xFFFFFFu);
}

// The CG buffers have to be created after the common set-up and before a test resizes or draws
// into one.
struct PictureBuffers : test_support::GameTest {
    void SetUp() override {
        GameTest::SetUp();
        Create_Picture_Buffers();
    }
};

TEST_F(PictureBuffers, MirrorFlipsEachCellIntoTheSecondBand) {
    // Two cells of 3 pixels: cell 0 = A B C, cell 1 = D E F.
    Control& c = *CG[40];
    // Two cells of 3 make the width 6; the height is 6 because the mirrored band lies below the 3
    // rows of the original.
    c.Resize(6, 6);
    c.Cls();
    for (int x = 0; x < 6; ++x) c.Image.set(x, 0, platform::Colour(0x10 + x));
    Mirror_Frames(3, 40, 2);
    // Each cell is mirrored in its own place. Mirroring the strip as a whole would start with 0x15
    // and swap the two cells.
    const platform::Colour want[6] = {0x12, 0x11, 0x10, 0x15, 0x14, 0x13};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.Image.get(x, 3), want[x]) << "x=" << x;
}

TEST_F(PictureBuffers, MaskedBlitLeavesBlackPartsTransparent) {
    Control& colour = *CG[40];
    colour.Resize(2, 4);
    colour.Cls();
    colour.Image.set(1, 0, Rgb(10, 200, 30));  // pixel (0,0) stays black: transparent
    // Masked_Blit is given a buffer number and no size, so the cell size has to stand in the
    // table.
    PicTable[40].CellSize = 2;
    // The mask has to be made after the colour pixels are set and before the blit that uses it.
    Make_Mask(CG[41]->Image, colour.Image, 2, 4);
    Surface target(2, 2, Rgb(99, 99, 99));
    Masked_Blit(target, 0, 0, 40, 0, false);
    EXPECT_EQ(target.get(0, 0), Rgb(99, 99, 99));
    EXPECT_EQ(target.get(1, 0), Rgb(10, 200, 30));
}

TEST_F(PictureBuffers, CellCountCodes) {
    // Codes 1 to 4 stand for fixed counts, while 7 comes back unchanged as the count itself.
    const std::pair<int, int> codes[] = {{1, 15}, {2, 1}, {3, 25}, {4, 12}, {7, 7}};
    for (auto [code, count] : codes) EXPECT_EQ(Decode_Cell_Count(code), count);
}

TEST_F(PictureBuffers, LoadPictureScalesAndRecordsTheTable) {
    // Both variables are passed in and changed by the call: the size leaves as 40 * 2 = 80 and the
    // code as the cell count it stands for, 12.
    int16_t size = 40, code = 4;
    Load_Picture(size, 6, "650", code, 2);
    EXPECT_EQ(size, 80);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(PicTable[6].CellSize, 80);
    EXPECT_EQ(PicTable[7].BaseBuffer, 6);
    EXPECT_EQ(PicTable[7].CellCount, 12);
    // The stored id has a fixed length of 40 characters, however short the name passed in.
    EXPECT_EQ(PicTable[6].PicId.size(), 40u);
    EXPECT_EQ(CG[6]->Image.width(), 12 * 80);
    // Twice the cell size: one band for the cells and one for their mirrored copies.
    EXPECT_EQ(CG[6]->Image.height(), 160);
}

TEST_F(PictureBuffers, MissingPictureLeavesAClearedPair) {
    int16_t size = 10, code = 2;
    Load_Picture(size, 40, "4242", code, 1);
    // A black picture with a white mask is transparent all over, so a sprite whose picture is
    // missing draws nothing.
    EXPECT_EQ(CG[40]->Image.get(5, 5), 0u);
    EXPECT_EQ(CG[41]->Image.get(5, 5), 0xFFFFFFu);
}

TEST_F(PictureBuffers, SpriteLayersKeepFiveCharacterEntries) {
    Effect[12].Layer = 0;
    Effect[345].Layer = 0;
    Sprite_Show(12);
    Sprite_Show(345);
    // Each entry is four digits and a space, so numbers of different length take the same room in
    // the list.
    EXPECT_EQ(SpriteLayers[0], "0012 0345 ");
    Sprite_Show(12);  // shown again: moves to the end, no duplicate
    EXPECT_EQ(SpriteLayers[0], "0345 0012 ");
    Sprite_Hide(7);   // not shown: nothing changes
    EXPECT_EQ(SpriteLayers[0], "0345 0012 ");
    Sprite_Hide(345);
    EXPECT_EQ(SpriteLayers[0], "0012 ");
    // This effect was never shown, so its reset proves that clearing goes through the effect table
    // and not just the layer lists.
    Effect[3].Kind = 255;
    Sprite_Clear();
    EXPECT_EQ(SpriteLayers[0], "");
    EXPECT_EQ(Effect[3].Kind, 0);
}
