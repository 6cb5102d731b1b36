#pragma once
// The item shop on the panel Status: a price list with a cursor, a shopkeeper who types
// full-width text into a box at the bottom, and eight services bought with the heroine's money.
#include <array>
#include <cstdint>
#include <string>

namespace platform {
class Control;
}

constexpr int kShopLines = 9;  // menu lines 0 ("いりません") to 8 ("レベルアップ")

extern int32_t ShopMode;                     // 1 while the shop owns the Status panel
extern int32_t ShopBusy;                     // raised while a shop routine draws or moves; keys are ignored
extern int32_t ShopCursor;                   // menu line under the cursor, kept between visits
extern std::array<int32_t, kShopLines> ShopPrices;  // prices of the menu lines, filled when the menu is drawn
extern std::array<int32_t, 4> ShopConfirm;   // 0: buy buttons shown; 1: answer (1 no, 2 buy); 3: a talk waits
extern int32_t ShopHold;                     // 1 while a held text or a talk page waits for a key
extern int32_t ShopLeave;                    // 1 when the next key closes the shop
extern int32_t ShopSavedBack;                // the panel's background colour before the shop opened

void Shop_Open(int32_t who = 0);  // the I key on the map (who 0: the heroine)
void Shop_Close();
void Shop_Menu(int32_t who);
// The key code the buy buttons hand Shop_Key: no key of the keyboard has it.
constexpr int kShopButtonKey = 6;
void Shop_Key(int key);           // keys on the panel while the shop is open; kShopButtonKey from the buy buttons
void Shop_Buy();                  // the purchase of the line under the cursor
void Shop_Level_Up();             // the growth rule and its message

void Shop_Text(const std::string& text);       // types into the small box without waiting
void Shop_Text_Hold(const std::string& text);  // the same, and the next key only dismisses it
void Shop_Talk(const std::string& text);       // types into the large box page by page, waits for a key

// Digits, letters and the blank become their full-width forms; everything else stays.
std::string Full_Width(const std::string& text);

// The menu line's label, price (0 for line 0) and description.
struct ShopItem {
    const char* label;
    int32_t price;
    const char* description;
};
const ShopItem& Shop_Item(int line);

// For the shell: the shop is open and takes the panel's keys; the buy buttons' answer.
bool Shop_Waiting_For_Key();
// A click or a tap on the panel is a key where any key would do: a talk page or a held text
// waits for one.  Elsewhere the panel takes no clicks: the menu's lines take their own
// (ShopLine) and the buy buttons' question only its buttons'.
bool Shop_Takes_Click();
void Shop_Set_Answer(int answer);  // 1 "やめとく", 2 "買う"

// Transparent labels over the menu's lines, placed by Shop_Menu over where each line is drawn
// (from its arrow to the end of its price) and shown while the menu is; the shell hands their
// clicks to Shop_Menu_Click.
extern std::array<platform::Control*, kShopLines> ShopLine;
void Shop_Build_Controls();  // the lines' labels on Status (called while Form1 is built)
// A click or a tap on menu line `line`, as a list box takes it: on another line the cursor goes
// there (the menu and the line's description drawn as the arrows draw them); on the cursor's
// line it chooses that line as Enter does.  Lost while she types, as a key is; nothing while
// her held text or the buy buttons' question waits.
void Shop_Menu_Click(int line);

void Reset_Shop();
void Register_Shop_Names();
