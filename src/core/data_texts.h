#pragma once
// The two data texts that the layout carries, and the record syntax both are written in: the
// floor table, which the map reads its floors' rows from, and the scenario script, which the
// scenes play.  A record is "*NNN,text,command,$"; fields run up to the next ASCII comma.
#include <array>
#include <cstdint>
#include <string>

// [0] the floor table, [1] the scenario script.  Written once, by Script_Store_Init.
extern std::array<std::string, 2> ScriptStore;

// The fields of one record of a data text: its number and its second and third fields.
struct DataRecord {
    int32_t Number = 0;
    std::string Second;
    std::string Third;
};

std::string Record_Key(int number);  // "*" and three digits: 6 -> "*006"
// Finds "*NNN" in text and reads its fields; a missing key reads the text's first record
// (whose first field "*001" gives the number 0).
DataRecord Find_Data_Record(const std::string& text, int number);

void Script_Store_Init();  // take both data texts from the layout and empty the boxes

void Register_Data_Texts_Names();
void Reset_Data_Texts();
