// The scenario's current record, taken from the scenario script by number.
#include "core/data_texts.h"
#include "script/script.h"

ScriptRecord Record;

void Load_Record(int number) {
    DataRecord r = Find_Data_Record(ScriptStore[1], number);
    Record.Number = r.Number;
    Record.Text = r.Second;
    Record.Command = r.Third;
    Record.Pos = 1;
}
