#pragma once
// The data conversion tool's window Form2 "設定変換ツール": it browses the enemy table and
// the skill table of the program folder and writes Teki.dat and Waza.dat from them.
#include <array>
#include <cstdint>

#include "platform/forms/forms.h"

namespace tool {

using platform::Control;

extern platform::Form* Form2;              // the tool window (353 x 261 client area)
extern std::array<Control*, 2> Settei;     // panels: enemy fields (0), skill fields (1)
extern std::array<Control*, 14> Sta;       // enemy fields; 12 the names of its skills, 13 unused
extern std::array<Control*, 7> waza;       // skill fields
extern Control* List1;                     // the entries of the shown table
extern std::array<Control*, 1> TxtBox;     // TxtBox(0): the table text being worked on
extern std::array<Control*, 2> Command1;   // "バイナリ　変換": write Teki.dat (0) / Waza.dat (1)
extern std::array<Control*, 4> Command2;   // "敵ステータス表", "ワザ表", "トーク表", "終了"

void Build_Form2();  // the window with every control, the text box holding the default table
void Form2_Load();   // sets the line break, then shows the enemy table as Command2(0) does
[[noreturn]] void Form2_Unload();  // ends the program

void Command1_Click(int index);
void Command2_Click(int index);
void List1_Click();

void Load_Table_Text(int32_t kind);     // the table file of kind into TxtBox(0) ("" when missing)
void Settei_teki_Load(int32_t number);  // enemy `number` from the table text into WorkStatus
void Build_Skill(int32_t number);       // skill `number` from the table text into WorkStatus.Waza
void Fill_Enemy_List();
void Fill_Skill_List();
// The button of either panel (`kind`): both tables into both data files (Convert_Tables), or
// neither; "変換完了", the refusal, or "書き込みエラーです！" and why, in a box.
void Convert(int32_t kind);

// The tool's procedures for the scenario runner.
void Register_Form2_Names();

}  // namespace tool
