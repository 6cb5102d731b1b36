/*
 * Turns records into stored cells and back by walking each record's field list, so writing and
 * reading share one order. A field's type picks its overload; arrays go cell by cell, and nested
 * records come back through Write_Record or Read_Record.
 */
#include "persist/records.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"

namespace {

// One field of any record, by its type: the record encoding of every binary file.
void write_field(RecordWriter& out, int32_t v) { out.Long(v); }
void write_field(RecordWriter& out, int16_t v) { out.Integer(v); }
void write_field(RecordWriter& out, const std::string& v) { out.String(v); }
template <class R>
requires Is_Record_v<R>
void write_field(RecordWriter& out, const R& record) { Write_Record(out, record); }
// No count is stored, so N is part of the format: changing it shifts every later field.
template <class T, size_t N>
void write_field(RecordWriter& out, const std::array<T, N>& cells) {
    for (const T& cell : cells) write_field(out, cell);
}

void read_field(RecordReader& in, int32_t& v) { in.Long(v); }
void read_field(RecordReader& in, int16_t& v) { in.Integer(v); }
void read_field(RecordReader& in, std::string& v) { in.String(v); }
// Drops the nested result; the outer Read_Record asks the reader itself.
template <class R>
requires Is_Record_v<R>
void read_field(RecordReader& in, R& record) { Read_Record(in, record); }
template <class T, size_t N>
void read_field(RecordReader& in, std::array<T, N>& cells) {
    for (T& cell : cells) read_field(in, cell);
}

}  // namespace

template <class R>
void Write_Record(RecordWriter& out, const R& record) {
    Fields<R>::visit([&](const char*, auto member) { write_field(out, record.*member); });
}

template <class R>
bool Read_Record(RecordReader& in, R& record) {
    // A failed read doesn't end the walk; the remaining fields are still visited.
    Fields<R>::visit([&](const char*, auto member) { read_field(in, record.*member); });
    return !in.Failed();
}

// The template bodies are visible only here, so a new record type needs both instantiations to
// link elsewhere.
template void Write_Record(RecordWriter&, const SkillRecord&);
template void Write_Record(RecordWriter&, const StatusRecord&);
template void Write_Record(RecordWriter&, const GameProgressRecord&);
template bool Read_Record(RecordReader&, SkillRecord&);
template bool Read_Record(RecordReader&, StatusRecord&);
template bool Read_Record(RecordReader&, GameProgressRecord&);
