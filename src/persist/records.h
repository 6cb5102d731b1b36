#pragma once
// The records of the binary files, field by field in their stored order (the field list beside
// each record, in core/status_record.h, core/skill_record.h and core/progress_record.h):
// StatusRecord (38 cells, the nested SkillRecord in place) and SkillRecord (7 fields, EffectNo
// before WpCost) in the data files, and the save's heroine and GameProgressRecord.
#include "persist/record_io.h"

// Writes every field of the record in its stored order.  R is SkillRecord, StatusRecord or
// GameProgressRecord.
template <class R>
void Write_Record(RecordWriter& out, const R& r);

// Reads one record field by field; on a read error the fields read so far stay filled.
template <class R>
bool Read_Record(RecordReader& in, R& r);
