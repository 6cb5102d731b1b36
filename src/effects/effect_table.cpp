/*
 * Keeps the draw order of the effect objects as one string per layer, built from five-character
 * entries: slot 42 is "0042 ". Sprite_Show and Sprite_Hide pick the string by the slot's Layer in
 * the table, so Layer must be set before showing and stay unchanged while the slot is listed.
 * Render_Effects walks the strings and runs each object on EffectWork, the copy that Sprite_Hide
 * marks as free.
 */
#include "effects/effect_table.h"


std::array<EffectObject, kEffectSlots> Effect;
EffectObject EffectWork;
std::string EffectListWork;
std::array<std::string, 7> SpriteLayers;

namespace {

std::string layer_key(int32_t slot) {
    std::string digits = std::to_string(slot);
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits + " ";
}

int layer_of(int32_t slot) {
    int layer = Effect[size_t(slot)].Layer;
    return layer >= 0 && layer <= 6 ? layer : 0;
}

// Position of key in a layer list, on the five-character grid; npos when absent.
size_t find_entry(const std::string& list, const std::string& key) {
    for (size_t at = 0; at + 5 <= list.size(); at += 5)
        if (list.compare(at, 5, key) == 0) return at;
    return std::string::npos;
}

}  // namespace

void Sprite_Show(int32_t slot) {
    if (slot < 0 || slot >= kEffectSlots) return;
    std::string key = layer_key(slot);
    std::string& list = SpriteLayers[size_t(layer_of(slot))];
    Effect[size_t(slot)].Tick = 0;
    size_t at = find_entry(list, key);
    // Dropping the old entry first keeps the slot listed once and moves it to the end, where it is
    // drawn last in its layer.
    if (at != std::string::npos) list.erase(at, 5);
    list += key;
}

void Sprite_Hide(int32_t slot) {
    if (slot < 0 || slot >= kEffectSlots) return;
    std::string& list = SpriteLayers[size_t(layer_of(slot))];
    size_t at = find_entry(list, layer_key(slot));
    if (at == std::string::npos) return;
    list.erase(at, 5);
    // Render_Effects copies EffectWork back over the slot after its rule, so the zero Kind reaches
    // the table that way.
    EffectWork.Kind = 0;
    EffectWork.Frame = 0;
}

void Sprite_Clear() {
    for (auto& list : SpriteLayers) list.clear();
    EffectListWork.clear();
    for (auto& e : Effect) {
        e.Kind = 0;
        e.Frame = 0;
    }
}

void Reset_Effect_Table() {
    Effect.fill(EffectObject{});
    EffectWork = EffectObject{};
    EffectListWork.clear();
    for (auto& l : SpriteLayers) l.clear();
}
