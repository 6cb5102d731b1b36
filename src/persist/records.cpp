#include "persist/records.h"

void Write_Record(RecordWriter& out, const SkillRecord& r) {
    out.Long(r.No);
    out.String(r.Name);
    out.Long(r.EffectNo);
    out.Long(r.WpCost);
    out.Long(r.Amount);
    out.String(r.Description);
    out.Long(r.FieldUse);
}

void Write_Record(RecordWriter& out, const StatusRecord& r) {
    out.Long(r.No);
    out.String(r.Name);
    for (int32_t v : {r.Level, r.HP, r.MaxHP, r.WP, r.MaxWP, r.Ofe, r.OfeBonus, r.Def, r.DefBonus, r.Exp,
                      r.NextExp, r.NextExpBase, r.Money, r.Burn, r.Freeze, r.Sleep, r.Spare18, r.Spare19,
                      r.LastAmount})
        out.Long(v);
    out.String(r.SkillList);
    out.String(r.ImmuneList);
    Write_Record(out, r.Waza);
    for (int32_t v : {r.ColorPic, r.Pic, r.GaugeBase, r.GaugeMod, r.GaugeTurns, r.Command, r.SelSkill, r.Attacks})
        out.Long(v);
}

bool Read_Record(RecordReader& in, SkillRecord& r) {
    in.Long(r.No);
    in.String(r.Name);
    in.Long(r.EffectNo);
    in.Long(r.WpCost);
    in.Long(r.Amount);
    in.String(r.Description);
    in.Long(r.FieldUse);
    return !in.Failed();
}

bool Read_Record(RecordReader& in, StatusRecord& r) {
    in.Long(r.No);
    in.String(r.Name);
    for (int32_t* v : {&r.Level, &r.HP, &r.MaxHP, &r.WP, &r.MaxWP, &r.Ofe, &r.OfeBonus, &r.Def, &r.DefBonus,
                       &r.Exp, &r.NextExp, &r.NextExpBase, &r.Money, &r.Burn, &r.Freeze, &r.Sleep, &r.Spare18,
                       &r.Spare19, &r.LastAmount})
        in.Long(*v);
    in.String(r.SkillList);
    in.String(r.ImmuneList);
    Read_Record(in, r.Waza);
    for (int32_t* v : {&r.ColorPic, &r.Pic, &r.GaugeBase, &r.GaugeMod, &r.GaugeTurns, &r.Command, &r.SelSkill,
                       &r.Attacks})
        in.Long(*v);
    return !in.Failed();
}
