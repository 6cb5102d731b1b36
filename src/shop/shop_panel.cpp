// The shop panel: its look, the slide in from the left and out again, and the price list.
#include <algorithm>

#include "gfx/slide.h"
#include "gfx/pictures.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/status_record.h"
#include "core/text_util.h"
#include "core/wait.h"
#include "shop/shop.h"
#include "shop/shop_draw.h"

namespace {

constexpr platform::Colour kShopBack = platform::Rgb(35, 35, 35);
constexpr platform::Colour kTextBoxColour = platform::Rgb(10, 10, 10);
constexpr int kSlideSteps = 15;   // the panel moves in fifteenths of its width
constexpr int kMenuLeft = kShopMenuLeft, kMenuTop = 30, kPriceLeft = kShopPriceLeft;
constexpr double kArrowLeft = kMenuLeft - kShopLineHeight;  // the cursor's "→", a line's height left of it
constexpr size_t kLogKeep = 64 * 1024;  // bytes of Status.Text kept during one visit
constexpr int kPictureBuffer = 18, kPictureWidth = 100, kPictureHeight = 125;

const ShopItem kItems[kShopLines] = {
    {Tr_Noop("いりません"), 0, Tr_Noop("あら、もう出ちゃうの？")},
    {Tr_Noop("HP/WP全回復"), 20,
     Tr_Noop("キモチイイことで元気バリバリ\nHP/WPを全回復させてあげちゃうわよ…\n…やさしくしてあげる…から…ね…(はぁと)")},
    {Tr_Noop("敵が300歩出ない"), 800,
     Tr_Noop("300歩までなら敵を出さないことを保障するわ。\n重ねて契約すれば300歩ずつ増えていくわ♪\n"
             "…でも、敵出ないからレベルアップが出来なくなるわ。")},
    {Tr_Noop("現MAP全表示"), 1000,
     Tr_Noop("今いるステージのマップを全部見えるようにするわ♪\nこれでボスまで迷わないわね。\n"
             "…でも、マップを楽しむ位の余裕は欲しいかも。")},
    {Tr_Noop("HP限界1レベル分増加"), 800,
     Tr_Noop("HP限界を1LV分増やすのよ。\n増やせば増やすだけ頑強になるわね！\nでも、一番増えやすいから必要性は薄い…かも"
             "ね。")},
    {Tr_Noop("WP限界1レベル分増加"), 1600,
     Tr_Noop("WP限界を1LV分増やすのよ。\n少ないと長期戦が辛いから助かるわよね。\n"
             "でも、その分割高なの…めいそうで回復できるしね。")},
    {Tr_Noop("OFE1レベル分増加"), 2000,
     Tr_Noop(
         "攻撃力を1LV分増やすのよ。\n早めに敵を倒したい時、重宝するよね。\nでも、WPより増えにくいから最も割高なのよ…")},
    {Tr_Noop("DEF1レベル分増加"), 2000,
     Tr_Noop("防御力を1LV分増やすのよ。\n鉄のような身体になっていくわよ♪\nでも、WPより増えにくいから最も割高なのよ…")},
    {Tr_Noop("レベルアップ"), 7000,
     Tr_Noop("レベルアップするの。\nすべてのステータスがあがってお得よ。\nでも、100以上はあげられないからね。")},
};

// The left edge at `steps` fifteenths of the panel width to the left of 0.
void set_panel_left(int steps) {
    Status->Left = int(Round_Even(-(Status->Width / double(kSlideSteps)) * steps));
}

// Setting a picture area's background clears it to the new colour.
void set_background(platform::Colour colour) {
    Status->BackColor = colour;
    Status->Cls();
}

double menu_row(int row) { return kMenuTop + row * kShopLineHeight; }
int menu_row_pixel(int row) { return int(Round_Even(menu_row(row))); }

// A menu line: its label, and its price when it has one; the price is recorded either way.
// Its click target covers the row from the cursor's arrow to the end of what is printed, so
// that a longer or shorter translation moves it along.
void menu_line(int index, int row) {
    const ShopItem& item = kItems[index];
    const std::string label = Tr(item.label);
    Shop_Print(label, kMenuLeft, menu_row(row));
    int right = kMenuLeft + platform::Text_Width(label, Shop_Font());
    if (item.price > 0) {
        const std::string price = ":" + Width_Field(Plain_Text(item.price), 5) + Tr("en");
        Shop_Print(price, kPriceLeft, menu_row(row));
        right = std::max(right, kPriceLeft + platform::Text_Width(price, Shop_Font()));
    }
    Shop_Log_Break();
    ShopPrices[size_t(index)] = item.price;
    Shop_Place_Line(index, int(Round_Even(kArrowLeft)), menu_row_pixel(row), right, menu_row_pixel(row + 1));
}

// The shop's name at the top; a translation wider than the panel is drawn in a smaller size of
// the font, as small as text stays readable, rather than cut at its edge (the Japanese fits as
// it is).
void print_heading(const std::string& text) {
    constexpr int kLeft = 5;
    platform::FontSpec font = Shop_Font();
    for (int px = font.pixels();
         platform::Text_Width(text, font) > Status->Width - 2 * kLeft && px > platform::kSmallestTextPixels;)
        font = platform::Font_At_Pixels(Shop_Font(), --px);
    platform::Draw_Text(Status->Image, kLeft, kLeft, text, font, Status->ForeColor);
    Status->Text += text;
}

}  // namespace

const platform::FontSpec& Shop_Font() {
    static const platform::FontSpec font{"ＭＳ ゴシック", 9.75, true};
    return font;
}

void Shop_Print(const std::string& text, double x, double y) { Shop_Print(text, x, y, Shop_Font()); }

void Shop_Print(const std::string& text, double x, double y, const platform::FontSpec& font) {
    platform::Draw_Text(Status->Image, int(Round_Even(x)), int(Round_Even(y)), text, font, Status->ForeColor);
    Status->Text += text;
}

void Shop_Log_Break() {
    std::string& log = Status->Text;
    log += "\n";
    // A long visit keeps only its most recent lines.
    if (log.size() > kLogKeep) log.erase(0, log.find('\n', log.size() - kLogKeep / 2) + 1);
}

void Shop_Fill_Box(int top) {
    // The box runs from (10, height - top) to (width - 10, height - 10), both corners included.
    Status->Image.fill_box(10, Status->Height - top, Status->Width - 19, top - 9, kTextBoxColour);
}

const ShopItem& Shop_Item(int line) { return kItems[line < 0 || line >= kShopLines ? 0 : line]; }

void Shop_Menu(int32_t who) {
    const StatusRecord& buyer = Chara[who == 1 ? 1 : 0];
    Status->Cls();
    Shop_Fill_Box(60);
    for (Control* label : Status_000) {
        label->Caption = "";
        label->Transparent = true;
    }
    print_heading(Tr("ココロの隙間を埋めるアイテム屋"));
    Shop_Log_Break();
    if (CG[kPictureBuffer])
        platform::Bit_Blt(Status->Image, Status->Width - 110, 50, kPictureWidth, kPictureHeight,
                          CG[kPictureBuffer]->Image, 0, 0);
    Shop_Print(Fmt(Tr("    **れぱーとりー**  手持ち:{money}en"), {{"money", Plain_Text(buyer.Money)}}), kMenuLeft,
               menu_row(0));
    Shop_Log_Break();
    Shop_Log_Break();  // the empty line
    for (int i = 0; i < kShopLines; ++i) menu_line(i, i + 2);
    Shop_Print("→", kArrowLeft, menu_row(ShopCursor + 2));
    Shop_Log_Break();
    Wait(0);
}

void Shop_Open(int32_t who) {
    Status->Text.clear();  // the log of this visit
    for (Control* button : Command3) button->Hide();
    Shop_Hide_Lines();  // until the menu is drawn
    ++ShopBusy;
    Shop_Text("");
    ShopSavedBack = int32_t(Status->BackColor);
    ShopMode = 1;
    set_background(kShopBack);
    Open_Panel(
        *Status, [who] { Shop_Menu(who); }, set_panel_left);  // in from the left, slowing down
    Shop_Text(Fmt(Tr("あら、お久しぶりね、{name}。\n脳内店舗に話かけてくるなんてよっぽどのことね？\n"
                     "お金さえあればどうにかするわよ♪"),
                  {{"name", Combatant_Name(who == 1 ? 1 : 0)}}));
    --ShopBusy;
}

void Shop_Close() {
    ++ShopBusy;
    Shop_Hide_Lines();                     // the panel's next screen takes its clicks as a whole
    Close_Panel(*Status, set_panel_left);  // out to the left, speeding up
    set_background(platform::Colour(ShopSavedBack));
    ShopMode = 0;
    --ShopBusy;
}
