#pragma once
// Floors, walking, stairs, warps, the map view and the auto-map.
#include <cstdint>
#include <string>
#include <vector>

#include "core/floor_cells.h"  // CellKind and the colour of each kind
#include "platform/text.h"

// The heroine is drawn through Draw_Cell with this pseudo-colour; it lies outside the
// 24-bit colours a floor picture can hold, so no cell is ever mistaken for her.
constexpr int64_t kHeroineColour = int64_t(1) << 24;

extern int32_t HeroFrame;  // 0 or 1: the heroine's walking frame, flipped on every draw

// floor.cpp: the current floor's picture and its cells
void Load_Floor();                     // put bitmap kFloorMapBase + Floor into Map_Map
int64_t Cell_Colour(int x, int y);     // 0xRRGGBB of cell (x, y); -1 outside the picture
int Cell_Kind(int x, int y);           // CellKind of cell (x, y); wall outside the picture
void Find_Cell(int kind);              // PosX, PosY = first cell of the kind, column by column
bool Floor_Loaded();                   // false when the floor's picture could not be loaded

// walk.cpp: the walking loop and what follows every step
void Walk();                           // the walking loop, while ButtonOn stays set
void After_Step();                     // redraw and regeneration, or the random battle

// stairs.cpp: the floor table, stairs and warps
void Read_Floor_Row(int floor);        // FloorEnemies and FloorEventNo from the floor's row
int Pick_Floor_Enemy(int floor);       // a random enemy of the floor's row (also reads the row)
void Take_Stairs(const std::string& kind);  // "UP", "DOWN", "UP2", "DOWN2" or "WORP"
void Warp_Slide();                     // slide through the first wall beside the warp

// view.cpp: the 7 x 7 map view on the window, the scroll and the field status column
void Draw_View();
void Draw_View_Shifted(int ox, int oy);  // 9 x 9 cells at ViewX, ViewY; the heroine at (ox, oy)
void Scroll_View(int dx, int dy);        // the smooth scroll after a step
void Draw_Cell(int ox, int oy, int i, int j, int size, int64_t colour);
int Hero_Tile();                         // the heroine's tile now: facing + frame
void Draw_Field_Status();

// field_help.cpp: the key help at the foot of the field status, by the keys bound in the settings
extern uint64_t FieldHelpRevision;  // the settings' change count the field status was last drawn at
// Help line `line` (0 "S:SAVE L:LOAD" .. 4 "I:アイテム屋") with these key names, shortened to
// fit `width` pixels in `font` when they are too long.
std::string Field_Help_Line(const std::vector<std::string>& key_names, size_t line, const platform::FontSpec& font,
                            int width);
std::string Field_Help_Text(const platform::FontSpec& font, int width);  // the five lines, CrLf between
void Refresh_Field_Help();  // draws the field status again once the settings changed (a key bound anew)

// automap.cpp: the cells she has seen, and the "M" panel
void Mark_AutoMap();                   // the 5 x 5 cells around her are seen
void Draw_AutoMap();                   // the seen cells of the floor onto the panel Status
void Show_AutoMap();                   // draw and slide the panel in; the next key closes it
void Close_AutoMap();                  // slide the panel out and give the map its keys back

// runner_names.cpp: the map's names for the scenario runner, and its start values
void Register_Dungeon_Names();
void Reset_Dungeon();
void Reset_AutoMap_Panel();            // automap.cpp
