// The save loader: any bytes as savedata.svd.  A save that is accepted is applied and then
// drawn the way the map shows it right after a load (floor picture, view, field status,
// auto-map), so values that no save can hold are caught where they would first do harm.
// The first byte picks the form of the rest: even, the whole file as it lies on disk; odd,
// only the heroine and progress parts, to which a clean auto-map and the walking speed 10
// are appended (mutations then land on the fields that matter, not in the 112211 map bytes).
#include <string>

#include "dungeon/dungeon.h"
#include "fuzz_support.h"
#include "persist/save_image.h"
#include "persist/save_load.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/auto_map.h"
#include "core/game_state.h"
#include "shell/modules.h"

namespace {

std::string clean_tail() {
    std::string tail(kAutoMapSize, '\0');
    tail += std::string("\x0A\0\0\0", 4);  // WalkSpeed 10
    return tail;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    platform::Init_Fonts(error);  // without a font the field status draws no text
    Reset_All();
    Build_Form1();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string tail = clean_tail();
    Reset_Game_State();  // the window built once stays; every load draws it afresh
    std::string file = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1) file += tail;
    SaveImage image;
    std::string why;
    if (!Decode_Save(file, image, why)) {
        fuzz::Expect(!why.empty(), "a refused save names its reason");
        return 0;
    }
    Apply_Save(image);
    Load_Floor();
    fuzz::Expect(Floor_Loaded(), "an accepted save's floor has a map");
    Mark_AutoMap();
    Draw_View();
    Draw_Field_Status();
    Draw_AutoMap();
    return 0;
}
