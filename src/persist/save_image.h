#pragma once
// A save's four parts in memory: the bytes of the current state, and what a save's bytes
// hold, read apart from the game's state and applied at once (defined in save_load.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "core/auto_map.h"
#include "core/progress_record.h"
#include "core/status_record.h"

// Everything a save holds, read into temporaries before any of it is applied.
struct SaveImage {
    StatusRecord hero;
    GameProgressRecord progress;
    std::unique_ptr<AutoMapArray> map = std::make_unique<AutoMapArray>();
    int32_t walk_speed = 0;
};

// The bytes of a save of the current state.  False when a text is too long to store.
bool Encode_Save(std::string& bytes);
// Reads the four parts from the start of `bytes` (bytes after them are ignored).  False,
// with the reason in `why`, when a part is cut short.  Check_Save (save_check.h) says whether
// the values read are ones play can reach.
bool Decode_Save(const std::string& bytes, SaveImage& out, std::string& why);
// Replaces Chara[0], GameProgress, AutoMap and WalkSpeed with the image.
void Apply_Save(const SaveImage& image);
