/*
 * Completes a status record whose HP, WP and NextExp are already set, since it copies them.
 */
#include "core/status_record.h"

void Apply_Creation_Rule(StatusRecord& r) {
    r.MaxHP = r.HP;
    r.MaxWP = r.WP;
    r.NextExpBase = r.NextExp;
    r.OfeBonus = r.DefBonus = 0;
    r.Burn = r.Freeze = r.Sleep = 0;
    r.GaugeBase = 5;
    r.GaugeMod = 0;
    r.GaugeTurns = 0;
}
