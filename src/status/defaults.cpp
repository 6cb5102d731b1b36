// Starting values of the heroine and of the placeholder opponent that stands in Chara[1]
// whenever no battle runs.  Fields not set here keep what WorkStatus held before.
#include "core/texts.h"
#include "core/status_record.h"
#include "status/status_model.h"

namespace {

void fill(const std::string& name, int hp, int wp, int ofe, int def, int exp, int money) {
    StatusRecord& w = WorkStatus;
    w.Name = name;
    w.Level = 1;
    w.HP = w.MaxHP = hp;
    w.WP = w.MaxWP = wp;
    w.Ofe = ofe;
    w.OfeBonus = 0;
    w.Def = def;
    w.DefBonus = 0;
    w.Exp = exp;
    w.NextExp = w.NextExpBase = 10;
    w.Money = money;
    w.Burn = w.Freeze = w.Sleep = 0;
    w.GaugeBase = 5;
    w.GaugeMod = 0;
    w.Attacks = 1;
}

}  // namespace

void Hero_Defaults() {
    fill(Tr("ジャンヌ"), 50, 15, 9, 4, 0, 0);  // her name in the language of the new game
    WorkStatus.GaugeTurns = 0;
}

void Enemy_Defaults() { fill(Tr_Noop_Ctx("enemy", "兵士A"), 400, 23, 67, 8, 191079000, 3); }
