/*
 * Builds the window that browses the enemy and skill tables and starts their conversion. A button
 * of the top row loads a table file into TxtBox(0) and fills List1 from that text; a click in the
 * list parses the chosen row from the same text into WorkStatus and copies it to the field boxes.
 * The text box is therefore shared working state and must hold the table that matches the visible
 * panel. Conversion goes past it and reads the files again through Convert_Tables. Build_Form2 has
 * to run before Form2_Load, which already uses the controls.
 */
#include "tool/form2.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/forms/msgbox.h"
#include "platform/resources.h"
#include "core/program_state.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "tool/convert_folder.h"
#include "tool/table_file.h"
#include "tool/tool_tables.h"

namespace tool {

using platform::Kind;

platform::Form* Form2 = nullptr;
std::array<Control*, 2> Settei{};
std::array<Control*, 14> Sta{};
std::array<Control*, 7> waza{};
Control* List1 = nullptr;
std::array<Control*, 1> TxtBox{};
std::array<Control*, 2> Command1{};
std::array<Control*, 4> Command2{};

namespace {

std::unique_ptr<platform::Form> g_form;  // owns Form2 and every control

constexpr platform::Colour kFace = 0xC0C0C0;
// The tool's own words have a context of their own: the game uses some of them otherwise.
constexpr const char* kToolContext = "tool";
// Held in Japanese here; Convert passes it through Tr when it builds the message.
const char* const kNotConverted = Tr_Noop("変換を中止しました（データファイルはそのままです）");
const platform::FontSpec kToolFont{"ＭＳ ゴシック", 9, false};

// With a null parent the control sits on the form itself; otherwise l and t count from the panel's
// corner.
Control* add(Kind kind, Control* parent, const std::string& name, int l, int t, int w, int h) {
    Control* c = g_form->Add(kind, parent, name);
    c->Move(l, t, w, h);
    c->Font = kToolFont;
    return c;
}

std::string indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

void label(Control* panel, int x, int y, const std::string& caption) {
    Control* c = add(Kind::Label, panel, "", x, y + 1, platform::Text_Width(caption, kToolFont) + 2, 13);
    c->Caption = caption;  // already in the language spoken
    c->BackColor = kFace;
    c->Transparent = true;
}

constexpr int kPanelMargin = 2;  // between a field's box and the panel's right edge

// A labelled field: the label at x, its box right after it.  A label longer than the Japanese
// one takes its room from the box, which keeps inside the panel.
Control* field(Control* panel, const std::string& name, int x, int y, const std::string& japanese, int box_w) {
    // An empty caption makes lw 0 and adds no label, so the box starts at x itself.
    const std::string caption = japanese.empty() ? japanese : Tr_Ctx(kToolContext, japanese);
    int lw = caption.empty() ? 0 : platform::Text_Width(caption, kToolFont) + 3;
    if (!caption.empty()) label(panel, x, y, caption);
    // The limit is what remains of the panel right of the label. At x 70 a label with lw 27 leaves
    // 221 - 2 - 97 = 122; with lw 40 a box meant to be 122 wide shrinks to 109.
    box_w = std::min(box_w, panel->Width - kPanelMargin - (x + lw));
    Control* box = add(Kind::TextBox, panel, name, x + lw, y, box_w, 16);
    return box;
}

// Both panels get the same rectangle, so they lie on top of each other and Command2_Click must
// keep one of them hidden.
Control* panel(int index) {
    Control* p = add(Kind::Picture, nullptr, indexed("Settei", index), 130, 26, 221, 162);
    p->BackColor = kFace;
    p->Cls();
    return p;
}

void build_enemy_panel() {
    Control* p = Settei[0] = panel(0);
    // The index i is the box's place in Sta, not a column of the table; show_enemy pairs the same
    // indexes with the record's members, so the two must change together.
    auto sta = [&](int i, int x, int y, const char* caption, int w) { Sta[size_t(i)] = field(p, indexed("Sta", i), x, y, caption, w); };
    sta(10, 2, 2, Tr_Noop_Ctx("tool", "番号"), 36);
    sta(2, 70, 2, Tr_Noop_Ctx("tool", "名前"), 122);
    sta(0, 2, 20, Tr_Noop_Ctx("tool", "モノクロ画像"), 30);
    sta(4, 112, 20, Tr_Noop_Ctx("tool", "カラー画像"), 30);
    sta(1, 2, 38, Tr_Noop_Ctx("tool", "Hp"), 48);
    sta(3, 112, 38, Tr_Noop_Ctx("tool", "Wp"), 48);
    sta(6, 2, 56, Tr_Noop_Ctx("tool", "攻撃力"), 48);
    sta(7, 112, 56, Tr_Noop_Ctx("tool", "防御力"), 48);
    sta(5, 2, 74, Tr_Noop_Ctx("tool", "経験値"), 60);
    sta(8, 112, 74, Tr_Noop_Ctx("tool", "お金"), 60);
    sta(9, 2, 92, Tr_Noop_Ctx("tool", "特技"), 190);
    sta(12, 2, 110, "", 217);  // the names of the enemy's skills, between the two lists
    sta(11, 2, 128, Tr_Noop_Ctx("tool", "つうじない特技"), 131);
    sta(13, 2, 146, "", 20);   // not used
    // Hidden but still created, so that no slot of Sta stays null.
    Sta[13]->Visible = false;
    Command1[0] = add(Kind::Button, p, "Command1(0)", 110, 144, 108, 17);
    Command1[0]->Caption = Tr_Ctx("tool", "バイナリ　変換");
    Command1[0]->on_click = [] { Command1_Click(0); };
}

void build_skill_panel() {
    Control* p = Settei[1] = panel(1);
    auto wz = [&](int i, int x, int y, const char* caption, int w) { waza[size_t(i)] = field(p, indexed("waza", i), x, y, caption, w); };
    wz(0, 2, 2, Tr_Noop_Ctx("tool", "番号"), 36);
    wz(1, 70, 2, Tr_Noop_Ctx("tool", "ワザ名"), 110);
    wz(2, 2, 20, Tr_Noop_Ctx("tool", "消費Wp"), 40);
    wz(3, 112, 20, Tr_Noop_Ctx("tool", "効果No"), 40);
    wz(4, 2, 38, Tr_Noop_Ctx("tool", "効果量"), 48);
    wz(6, 112, 38, Tr_Noop_Ctx("tool", "フィールド"), 24);
    // The description's label has a row to itself, because its box below takes the full width of
    // the panel.
    label(p, 2, 56, Tr_Ctx("tool", "効果を詳しく"));
    wz(5, 2, 72, "", 217);
    Command1[1] = add(Kind::Button, p, "Command1(1)", 110, 144, 108, 17);
    Command1[1]->Caption = Tr_Ctx("tool", "バイナリ　変換");
    Command1[1]->on_click = [] { Command1_Click(1); };
}

void build_controls() {
    const char* captions[4] = {Tr_Noop_Ctx("tool", "敵ステータス表"), Tr_Noop_Ctx("tool", "ワザ表"),
                               Tr_Noop_Ctx("tool", "トーク表"), Tr_Noop_Ctx("tool", "終了")};
    // The buttons stand 3 apart (2 + 97 + 3 = 102) and the last ends at 270 + 81 = 351, level with
    // the right edge of the panels and the text box.
    const int left[4] = {2, 102, 186, 270}, width[4] = {97, 81, 81, 81};
    for (int i = 0; i < 4; ++i) {
        Command2[size_t(i)] = add(Kind::Button, nullptr, indexed("Command2", i), left[i], 3, width[i], 20);
        Command2[size_t(i)]->Caption = Tr_Ctx(kToolContext, captions[i]);
        // i is captured by value, since the handler runs long after the loop variable is gone.
        Command2[size_t(i)]->on_click = [i] { Command2_Click(i); };
    }
    List1 = add(Kind::ListBox, nullptr, "List1", 2, 26, 125, 162);
    List1->on_click = List1_Click;
    build_enemy_panel();
    build_skill_panel();
    TxtBox[0] = add(Kind::TextBox, nullptr, "TxtBox(0)", 2, 191, 349, 68);
    TxtBox[0]->MultiLine = true;
    TxtBox[0]->Text = platform::Resource_Text("enemies");  // the game's own table, as data/tables/ holds it
}

// Returns a reference into the control, so Load_Table_Text replaces the box's content by assigning
// to it.
std::string& table_text() { return TxtBox[0]->Text; }

// The list grows entry by entry, and the window's events run after every number.
void add_entry(const std::string& entry) {
    if (!entry.empty()) List1->Items.push_back(entry);
    platform::Do_Events();
}

// The visible panel is the sole record of which table is being browsed.
int32_t shown_panel() { return Settei[1]->Visible ? 1 : 0; }

}  // namespace

void Build_Form2() {
    // Assigning a new form destroys an earlier one with its controls; build_controls then refills
    // every global pointer, which would otherwise dangle.
    g_form = std::make_unique<platform::Form>("Form2", platform::kPictureWidth, platform::kPictureHeight);
    Form2 = g_form.get();
    Form2->Caption = Tr_Ctx("tool", "設定変換ツール");
    Form2->BackColor = kFace;
    Form2->Cls();
    Form2->Font = kToolFont;
    platform::Set_Main_Form(Form2);
    build_controls();
    Form2->on_close = [] { Form2_Unload(); };
}

void Form2_Load() {
    CrLf = "\r\n";
    Command2_Click(0);
    List1->Set_Focus();  // the arrow keys browse the entries at once
}

// Leaves by throwing Program_End, so no statement after a call to it runs.
void Form2_Unload() {
    platform::Set_Program_Ended(true);
    throw platform::Program_End{};
}

// Takes just the text and drops the reader's error and notes: a table with malformed rows can
// still be browsed, and its problems are reported when it is converted.
void Load_Table_Text(int32_t kind) {
    table_text() = Read_Table(kind, platform::Program_Path(Table_File_Name(kind))).text;
}

// This and Build_Skill search whatever text the box holds, so the caller must have loaded the
// table of the right kind first.
void Settei_teki_Load(int32_t number) { Enemy_From_Table(table_text(), number, WorkStatus); }
void Build_Skill(int32_t number) { Skill_From_Table(table_text(), number, WorkStatus.Waza); }

void Fill_Enemy_List() {
    Load_Table_Text(kEnemyTable);
    List1->Items.clear();
    // With no entry selected, List1_Click returns at once until the user picks one.
    List1->ListIndex = -1;
    List1->TopIndex = 0;
    // The entries reach the list through add_entry while the table is read; WorkStatus serves as
    // scratch space and does not keep its former contents.
    Enemy_Entries(table_text(), WorkStatus, add_entry);
}

void Fill_Skill_List() {
    Load_Table_Text(kSkillTable);
    List1->Items.clear();
    List1->ListIndex = -1;
    List1->TopIndex = 0;
    Skill_Entries(table_text(), WorkStatus, add_entry);
}

void Command2_Click(int index) {
    if (index == 3) Form2_Unload();
    if (index != 0 && index != 1) return;  // トーク表 does nothing
    // The panels are switched before the list is filled: add_entry lets window events run, and a
    // click handled there asks shown_panel how to read the entry.
    Settei[0]->Hide();
    Settei[1]->Hide();
    Settei[size_t(index)]->Show();
    if (index == 0) Fill_Enemy_List();
    else Fill_Skill_List();
}

namespace {

void show_enemy(int32_t number) {
    Settei_teki_Load(number);
    const StatusRecord& w = WorkStatus;
    const std::pair<int, int32_t> numbers[] = {{10, w.No}, {0, w.Pic}, {4, w.ColorPic}, {1, w.HP}, {3, w.WP},
                                               {6, w.Ofe}, {7, w.Def}, {5, w.Exp}, {8, w.Money}};
    for (auto [i, v] : numbers) Sta[size_t(i)]->Text = Plain_Text(v);
    Sta[2]->Text = w.Name;
    Sta[9]->Text = w.SkillList;
    Sta[11]->Text = w.ImmuneList;
    // Cleared first, because the loop below appends and an enemy without skills returns early; the
    // previous enemy's skill names would stay otherwise.
    Sta[12]->Text = "";
    std::string skills = w.SkillList;
    if (skills.empty()) return;
    // The names stand in the other table, so the skill table takes the text box's place for the
    // length of the loop.
    Load_Table_Text(kSkillTable);
    // Each group is three digits and a blank. "001 005 " has length 8, so k runs to 2; k = 0 and 1
    // give skills 1 and 5, and k = 2 starts at position 9, past the end. Without the last blank
    // the length is 7 and k stops at 1, which still covers both.
    for (int k = 0; k <= Len(skills) / 4; ++k) {
        std::string group = Mid(skills, 4 * k + 1, 4);
        if (group.empty()) break;  // the list ends with its last group's blank
        Build_Skill(Field_Value(group));
        Sta[12]->Text += WorkStatus.Waza.Name + " ";
    }
    // The enemy table must be back before the next click, which looks up its enemy row in this
    // text.
    Load_Table_Text(kEnemyTable);
}

void show_skill(int32_t number) {
    Build_Skill(number);
    const SkillRecord& w = WorkStatus.Waza;
    waza[0]->Text = Plain_Text(w.No);
    waza[1]->Text = w.Name;
    waza[2]->Text = Plain_Text(w.WpCost);
    waza[3]->Text = Plain_Text(w.EffectNo);
    waza[4]->Text = Plain_Text(w.Amount);
    waza[5]->Text = w.Description;
    waza[6]->Text = Plain_Text(w.FieldUse);
}

}  // namespace

void List1_Click() {
    if (List1->ListIndex < 0 || List1->ListIndex >= int(List1->Items.size())) return;
    // The number comes from the entry's text, not its position: add_entry skips empty entries, so
    // the two can differ.
    int32_t number = Entry_Number(List1->Items[size_t(List1->ListIndex)]);
    if (shown_panel() == 0) show_enemy(number);
    else show_skill(number);
}

namespace {

// The box after a good conversion: done, and the first note if the tables had any (all of them
// are on stderr, where a long list fits).
std::string done_text(const std::vector<ToolText>& notes) {
    std::string text = Tr_Ctx("tool", "変換完了");
    if (notes.empty()) return text;
    text += CrLf + notes.front().shown;
    // The first note is already in the box, so three notes are announced as 2 more.
    if (notes.size() > 1)
        text += CrLf + Fmt(Tr("ほか {count} 件の注記は標準エラー出力にあります"),
                           {{"count", std::to_string(notes.size() - 1)}});
    return text;
}

// The shown list again when the table converted lists other entries than it shows.
void show_converted_list() {
    int32_t kind = shown_panel() == 0 ? kEnemyTable : kSkillTable;
    // Even when the list stays as it is, the box now holds the file's present text, and later
    // clicks show its current values.
    Load_Table_Text(kind);
    // A local record keeps this comparison from overwriting WorkStatus.
    StatusRecord work;
    std::vector<std::string> entries =
        kind == kEnemyTable ? Enemy_Entries(table_text(), work) : Skill_Entries(table_text(), work);
    // Leaving an equal list alone preserves the selection and scroll position, which a refill
    // resets.
    if (entries == List1->Items) return;
    if (kind == kEnemyTable) Fill_Enemy_List();
    else Fill_Skill_List();
}

}  // namespace

// The kind is ignored, since both buttons convert the pair of tables.
void Convert(int32_t) {
    // Both tables are read afresh, so that what is converted is what the files hold now, and
    // both data files are written or neither: the game never fights with a new Teki.dat beside
    // an old Waza.dat.
    Conversion c = Convert_Tables(platform::Program_Folder());
    // Notes are printed before the error check, so they also appear when encoding or writing fails
    // afterwards.
    for (const ToolText& note : c.notes) std::cerr << "veldran-tool: " << note.english << "\n";
    if (!c.error.empty()) {
        std::cerr << "veldran-tool: " << c.error.english << "\n";
        // A refused table or an overlong text shows its reason alone; the write error heading is
        // for failures at the lock or the replacement of the files.
        std::string text = c.write_failed ? Tr("書き込みエラーです！") + CrLf + c.error.shown : c.error.shown;
        // This line promises unchanged data files, so it is left out when the failure changed one
        // of them.
        if (!c.left_changed) text += CrLf + Tr(kNotConverted);
        platform::Msg_Box(text, platform::MsgButtons::Ok);
        return;
    }
    show_converted_list();
    platform::Msg_Box(done_text(c.notes), platform::MsgButtons::Ok);
}

void Command1_Click(int index) { Convert(index == 1 ? kSkillTable : kEnemyTable); }

namespace {

std::string window_closed() { return Form2 ? "" : "the tool window is not open"; }

}  // namespace

// All four procedures reach TxtBox(0), which is null until Build_Form2 has run, hence the
// requirement on each.
void Register_Form2_Names() {
    VELDRAN_PROC(Settei_teki_Load).Requires(window_closed);
    VELDRAN_PROC(Build_Skill).Requires(window_closed);
    VELDRAN_PROC(Load_Table_Text).Requires(window_closed);
    VELDRAN_PROC(Convert).Requires(window_closed);
}

}  // namespace tool
