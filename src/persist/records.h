#pragma once
// The two record types of the data files, field by field in their stored order:
// StatusRecord (38 cells, the nested SkillRecord in place) and SkillRecord (7 fields,
// EffectNo before WpCost).  The save file stores the heroine with the same layout.
#include "persist/record_io.h"
#include "core/game_state.h"

void Write_Record(RecordWriter& out, const SkillRecord& r);
void Write_Record(RecordWriter& out, const StatusRecord& r);

// Reads one record field by field; on a read error the fields read so far stay filled.
bool Read_Record(RecordReader& in, SkillRecord& r);
bool Read_Record(RecordReader& in, StatusRecord& r);
