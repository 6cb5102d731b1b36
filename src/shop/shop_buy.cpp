// The eight services: the shopkeeper's talk, the effect, the caps and the payment.
#include <algorithm>

#include "core/texts.h"
#include "core/auto_map.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/random.h"
#include "core/text_util.h"
#include "shop/shop.h"
#include "sound/sound.h"
#include "status/status_model.h"

namespace {

constexpr int kLevelUpSound = 4;
constexpr int32_t kQuietSteps = 300;

std::string n(int64_t v) { return Plain_Text(v); }

// The list is complete before the first talk begins, so numbers formatted into a later text are
// those from before the talk.
void talk_all(std::initializer_list<std::string> texts) {
    for (const std::string& t : texts) Shop_Talk(t);
}

// `opening` arrives as untranslated Japanese, marked with Tr_Noop by the caller, and is translated
// here. The full recovery promised in the second text is carried out by apply_caps.
void talk_gain(const char* opening, int32_t gain) {
    Shop_Talk(Tr(opening));
    Shop_Talk(Fmt(Tr("んじゃ、{gain}あげましょう！決まり！\nついでだから全回復もしておくわね。"), {{"gain", n(gain)}}));
}

void full_recovery(StatusRecord& h) {
    talk_all({Tr("うふっ…じゃはじめよっか…\nさあ…ここに座って…\nあたしがキモチヨクしてあ・げ・る（はぁと）"),
              Tr("じゃ…イクわよ……\n「…ごくっ…」"), Tr("ぷすっ！！"), Tr("「…これは…注射？」\nうん。キモチイイ？"),
              Tr("「…い、いわれてみればそうかも…\nう…う……元気が出てきたかも…\n…だまされたような気もするけどね…」"),
              Fmt(Tr("HPが{hp} WPが{wp}回復した！"), {{"hp", n(h.MaxHP - h.HP)}, {"wp", n(h.MaxWP - h.WP)}})});
    // Must follow the talk, which reports the difference: 30 of 100 HP is announced as 70
    // recovered.
    h.HP = h.MaxHP;
    h.WP = h.MaxWP;
}

void quiet_steps() {
    talk_all({Tr("はい、敵が300歩でない保険。\nこれで皆さんでなくなるわ。"),
              Tr("このお金を敵の皆さんに渡…いえ、\n色々と使わせていただきますので\n安心ですからね♪"),
              Tr("これからしばらくの間、\n敵とのエンカウントをしなくなります。")});
    // Added to what is left, not set: 40 becomes 340.
    GameProgress.EncounterLeft += kQuietSteps;
}

void whole_map() {
    talk_all({Tr("はい、全体を見渡せる地図よ。\nこのステージではもうオートマッピング\nいらないから余裕よね。"),
              Tr("この階のマップがよくわかった。")});
    int floor = GameProgress.Floor;
    if (!AutoMapArray::In_Range(0, 0, floor)) return;  // a floor the auto-map has no room for
    for (int x = 0; x < kAutoMapCols; ++x)
        for (int y = 0; y < kAutoMapRows; ++y) AutoMap(x, y, floor) = 1;
}

void experience_for_a_level(StatusRecord& h) {
    int32_t needed = h.NextExp;
    Shop_Talk(Fmt(Tr("じゃ、レベルアップまでの経験値として\n{exp}あげるわね。"), {{"exp", n(needed)}}));
    // With Exp 500 and NextExp 120 the record stands at 620 and 0 before the growth rule runs.
    h.Exp += needed;
    h.NextExp = 0;
    Shop_Level_Up();
}

// Runs after each service, so a gain may push a value over its cap for a moment.
void apply_caps(StatusRecord& h, int line) {
    for (int32_t* v : {&h.MaxHP, &h.MaxWP, &h.Def, &h.Ofe}) *v = std::min(*v, kStatCap);
    if (h.Level >= kTopLevel) {
        h.NextExp = 0;
        h.Level = kTopLevel;
    }
    if (line >= 4) {
        h.HP = h.MaxHP;
        h.WP = h.MaxWP;
    }
}

}  // namespace

void Shop_Buy() {
    StatusRecord& h = Chara[0];
    // Copied once, so the effect, the caps and the price all refer to the same line even if
    // ShopCursor changes during the talk.
    const int line = ShopCursor;
    switch (line) {
    case 1: full_recovery(h); break;
    case 2: quiet_steps(); break;
    case 3: whole_map(); break;
    case 4: {
        // The cast cuts the fraction off: a draw of 0.7 gives 16 + 5.6, so 21. The gain is drawn
        // before the talk, which names it.
        int32_t g = int32_t(16 + 8 * Rnd());
        talk_gain(Tr_Noop("じゃ、ＨＰをいくらあげましょうかねえ…\nうーん…"), g);
        h.MaxHP += g;
        break;
    }
    case 5: {
        int32_t g = int32_t(7 + 5 * Rnd());
        talk_gain(Tr_Noop("じゃ、ＷＰをいくらあげましょうかねえ…\nうーん…"), g);
        h.MaxWP += g;
        break;
    }
    case 6: {
        int32_t g = int32_t(4 + 3 * Rnd());
        talk_gain(Tr_Noop("じゃ、攻撃力いくらあげましょうかねえ…\nうーん…"), g);
        h.Ofe += g;
        break;
    }
    case 7: {
        int32_t g = int32_t(4 + 3 * Rnd());
        talk_gain(Tr_Noop("じゃ、防御力いくらあげましょうかねえ…\nうーん…"), g);
        h.Def += g;
        break;
    }
    case 8: experience_for_a_level(h); break;
    default: break;
    }
    apply_caps(h, line);
    ShopConfirm.fill(0);
    h.Money -= ShopPrices[size_t(line >= 0 && line < kShopLines ? line : 0)];
}

// Level_Up_Growth has to run first: the message is put together from the Growth values and
// LearnedSkills. It shows the old level and the gain separately, so level 5 with two gained reads
// "5 + 2".
void Shop_Level_Up() {
    Level_Up_Growth();
    Play_Se(kLevelUpSound);
    std::string text = Fmt(Tr("{name}はレベル{level} + {gained}になった！"),
                           {{"name", Chara[0].Name}, {"level", n(GrowthOldLevel)}, {"gained", n(GrowthLevels)}}) +
                       "\n" +
                       Fmt(Tr("HP  + {hp}  WP  + {wp}\nOFE + {ofe}  DEF + {def}"),
                           {{"hp", n(GrowthHP)}, {"wp", n(GrowthWP)}, {"ofe", n(GrowthOfe)}, {"def", n(GrowthDef)}}) +
                       "\n";
    if (!LearnedSkills.empty()) text += Fmt(Tr("{skills}履修！"), {{"skills", Skill_Names(LearnedSkills)}}) + " \n";
    Shop_Talk(text);
}
