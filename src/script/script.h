#pragma once
// The script store, the message window and the scene interpreter.
#include <array>
#include <cstdint>
#include <string>

#include "core/data_texts.h"
#include "core/fields.h"

// store.cpp -------------------------------------------------------------------------
// The scenario script and the floor table are the layout's data texts (core/data_texts.h).
struct ScriptRecord {
    int32_t Number = 0;   // leading-number value of the record's first field
    std::string Text;     // the scene text with its escapes
    std::string Command;  // what follows the text
    int32_t Pos = 1;      // 1-based character where typing starts
};
template <>
struct Fields<ScriptRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
        v("Number", &ScriptRecord::Number);
        v("Text", &ScriptRecord::Text);
        v("Command", &ScriptRecord::Command);
        v("Pos", &ScriptRecord::Pos);
    }
};
extern ScriptRecord Record;  // the current record, filled by Load_Record

void Load_Record(int number); // make the scenario's record the current one

// message.cpp -----------------------------------------------------------------------
extern int32_t AdvanceFlag;          // 1 once a key or click asks for the next page
extern int32_t PageWait;             // 1 while a page wait polls
extern int32_t MessageDesignHeight;  // the message window's laid-out height, read at its first opening

void Open_Message();            // slide the message window down into view
void Close_Message();           // blank the picture and slide the window up out of view
void Show_Text(int position);   // type the current record's text from position, page by page
void Message_Advance();         // a key or click on the message window
// The current record's text in the language spoken: its pages as the window shows them
// before it lays them out (the escapes kept); the stored text in Japanese.
std::string Record_Text_Shown();

// picture.cpp -----------------------------------------------------------------------
void Show_CG(int number);       // fade through black to event picture 1000 + number

// scene.cpp -------------------------------------------------------------------------
extern int32_t ChoiceNo;        // 0 while a choice is pending; 1 or 2 once a button is pressed

void Play_Scene();              // play the current record and every record that follows
void Start_Scene(int record);   // open the message window and play the record and what follows it
void Resume_Scene();            // after a won scripted battle: reopen and go on with the loaded record
void Choice_Clicked(int choice);  // 1 or 2

// runner_names.cpp ------------------------------------------------------------------
void Register_Script_Names();
void Reset_Script();
