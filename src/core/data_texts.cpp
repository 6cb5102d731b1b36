// The data texts of the layout, found by record number.
#include "core/data_texts.h"

#include <iostream>

#include "core/registry.h"
#include "core/text_util.h"
#include "core/window.h"

std::array<std::string, 2> ScriptStore;

std::string Record_Key(int number) { return "*" + Three_Digits(number); }

DataRecord Find_Data_Record(const std::string& text, int number) {
    // A missing key scans from the first character: the first field is then "*001".
    size_t at = text.find(Record_Key(number));
    size_t scan = at == std::string::npos ? 0 : at + 1;
    auto next_field = [&]() {
        size_t comma = text.find(',', scan);
        size_t end = comma == std::string::npos ? text.size() : comma;
        std::string field = scan < text.size() ? text.substr(scan, end - scan) : std::string();
        scan = comma == std::string::npos ? text.size() : comma + 1;
        return field;
    };
    DataRecord r;
    r.Number = int32_t(Leading_Number(next_field()));
    r.Second = next_field();
    r.Third = next_field();
    next_field();  // the "$" and the line break before the next record
    return r;
}

void Script_Store_Init() {
    ScriptStore[0] = TxtBox[1] ? TxtBox[1]->Text : std::string();
    ScriptStore[1] = TxtBox[3] ? TxtBox[3]->Text : std::string();
    // No data text may ever be seen on screen.
    for (int i : {1, 3})
        if (TxtBox[size_t(i)]) TxtBox[size_t(i)]->Text.clear();
    if (ScriptStore[0].empty()) std::cerr << "veldran: the floor table is empty\n";
    if (ScriptStore[1].empty()) std::cerr << "veldran: the scenario script is empty\n";
}

void Register_Data_Texts_Names() {
    // Settable, so that a scenario can play a scene or walk a floor table of its own.
    Register_Array("ScriptStore(#)", &ScriptStore);
    VELDRAN_PROC(Script_Store_Init);
}

void Reset_Data_Texts() {
    for (std::string& text : ScriptStore) text.clear();
}
