#include "core/game_keys.h"

#include "platform/backend.h"
#include "platform/forms/forms.h"
#include "platform/language.h"

void Install_Game_Actions() {
    namespace keys = platform::keys;
    using platform::Tr_Noop;
    // name in the file, label on the settings screen, the key code it plays, bindable to a key,
    // the default key (SDL's name) and controller button.  The names are those of every settings
    // file written so far: they never change.  Tab stays Tab and F1 opens the settings, so the
    // last two are for the controller only.
    platform::Set_Actions({
        {"up", Tr_Noop("上"), keys::Up, true, "Up", "DPadUp"},
        {"down", Tr_Noop("下"), keys::Down, true, "Down", "DPadDown"},
        {"left", Tr_Noop("左"), keys::Left, true, "Left", "DPadLeft"},
        {"right", Tr_Noop("右"), keys::Right, true, "Right", "DPadRight"},
        {"status", Tr_Noop("ステータス"), hot_keys::Status, true, "Q", "X"},
        {"shop", Tr_Noop("アイテム屋"), hot_keys::Shop, true, "I", "Y"},
        {"automap", Tr_Noop("オートマップ"), hot_keys::AutoMap, true, "M", "Back"},
        {"options", Tr_Noop("オプション"), hot_keys::Options, true, "O", "Start"},
        {"save", Tr_Noop("セーブ"), hot_keys::Save, true, "S", "RightShoulder"},
        {"load", Tr_Noop("ロード"), hot_keys::Load, true, "L", "LeftShoulder"},
        {"confirm", Tr_Noop("決定"), keys::Enter, true, "Return", "A"},
        {"cancel", Tr_Noop("キャンセル"), keys::Escape, true, "Escape", "B"},
        {"fast_forward", Tr_Noop("早送り"), platform::kFastForwardKey, true, "Grave", "RightTrigger"},
        {"next", Tr_Noop("次の項目"), keys::Tab, false, "", "LeftTrigger"},
        {"settings", Tr_Noop("設定"), keys::F1, false, "", "Guide"},
    });
}
