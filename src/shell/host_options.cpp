/*
 * Turns the program's argument list into a HostOptions and builds the help text. Parsing walks the
 * arguments once, storing each option it knows and setting the others aside as the game's command
 * line; rules between options are checked after the walk, so their order on the command line does
 * not matter. A failure stops at once with a message in `error`, and `out` may by then be partly
 * filled. The help is laid out from tables of marked Japanese texts that are translated while it
 * is put together, so it follows the language in force at the call.
 */
#include "shell/host_options.h"

#include <cstdlib>

#include "platform/language.h"

using platform::Tr_Noop;
using platform::Tr_Noop_Ctx;

namespace {

// Takes plain decimal digits only: a sign, a blank or a hexadecimal prefix is refused, and `out`
// is left as it was.
bool parse_uint(const std::string& s, uint64_t& out) {
    // Nineteen nines still fit into 64 bits, so with this limit std::stoull cannot throw for a
    // number out of range.
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

// A language's code as --lang takes it: ja, en, auto (lower-case letters; the catalogue is
// looked for at start).
bool language_code(const std::string& code, std::string& error) {
    // Only the spelling is judged here: "en" passes, while "EN", "en-us" and an empty code are
    // refused.
    bool plain =
        !code.empty() && code.size() <= 8 && code.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
    if (!plain) error = "--lang needs a language such as ja, en or auto, not '" + code + "'";
    return plain;
}

}  // namespace

bool Parse_Host_Options(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    std::vector<std::string> game;
    // HostOptions::hours starts at 4, so its value cannot tell whether --hours was given; the
    // check at the end needs to know.
    bool has_hours = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value, whatever it looks like, and moves `i`
        // past it so that the loop does not read it again as an option. `a` stays bound to the
        // option's own name, which the messages below rely on.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            v = args[++i];
            return true;
        };
        // Handled apart from the chain below; without the `continue`, --lang would run on into
        // that chain and end as an unknown option.
        if (a == "--lang") {
            if (!value(out.language) || !language_code(out.language, error)) return false;
            continue;
        }
        std::string v;
        // --autoplay and --monkey switch headless on as well, so neither needs --headless beside
        // it.
        if (a == "--headless") out.headless = true;
        else if (a == "--help") out.help = true;
        else if (a == "--autoplay") out.autoplay = out.headless = true;
        else if (a == "--report") { if (!value(out.report)) return false; }
        else if (a == "--input") {
            if (!value(out.input)) return false;
            // An empty HostOptions::input means that the option was not given; an empty value
            // typed after --input is refused here.
            if (out.input != "keys" && out.input != "pad") {
                error = "--input needs keys or pad, not '" + out.input + "'";
                return false;
            }
        }
        else if (a == "--monkey") out.monkey = out.headless = true;
        else if (a == "--hours") {
            if (!value(v)) return false;
            char* end = nullptr;
            out.hours = std::strtod(v.c_str(), &end);
            // `*end` is not zero when characters are left over, so "4h" is refused. The range is
            // written as a negated test so that "nan" fails too: each comparison with it is false.
            if (v.empty() || *end || !(out.hours > 0 && out.hours <= 1000)) {
                error = "--hours needs a number of virtual hours above 0 and at most 1000, not '" + v + "'";
                return false;
            }
            has_hours = true;
        }
        else if (a == "--version") out.version = true;
        else if (a == "--script") { if (!value(out.script)) return false; }
        else if (a == "--data-dir") { if (!value(out.data_dir)) return false; }
        else if (a == "--settings") { if (!value(out.settings)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parse_uint(v, out.seed)) { error = "--seed needs a whole number, not '" + v + "'"; return false; }
            // 0 is a valid seed, so a flag of its own records that one was given.
            out.has_seed = true;
        } else if (a == "--scale") {
            uint64_t n;
            if (!value(v)) return false;
            // `n` has no value until parse_uint succeeds; the order of the tests keeps it from
            // being read before that.
            if (!parse_uint(v, n) || n < 1 || n > 4) {
                error = "--scale needs a whole number from 1 to 4 (the window is 353 x 261 times it), not '" + v + "'";
                return false;
            }
            out.scale = int(n);
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            // Only arguments that begin with two dashes and go on after them are taken for
            // mistyped host options.
            error = "unknown option " + a + " (see --help)";
            return false;
        } else {
            // Single-dash arguments such as -m, plain words and a bare "--" belong to the game and
            // keep their order.
            game.push_back(a);
        }
    }
    // Appends to command_line, so the caller hands in a fresh HostOptions: -m and -w then give "-m
    // -w".
    for (size_t i = 0; i < game.size(); ++i) out.command_line += (i ? " " : "") + game[i];
    // These checks wait until all arguments are read, because a later --autoplay or --monkey can
    // still switch headless on. Such a pair with --script therefore passes this line and is
    // refused by the exclusion checks below.
    if (!out.script.empty() && !out.headless) { error = "--script needs --headless"; return false; }
    if (!out.script.empty() && out.autoplay) { error = "--script and --autoplay exclude each other"; return false; }
    if (!out.report.empty() && !out.autoplay) { error = "--report needs --autoplay"; return false; }
    if (!out.input.empty() && !out.autoplay) { error = "--input needs --autoplay"; return false; }
    if (out.monkey && (out.autoplay || !out.script.empty())) { error = "--monkey excludes --autoplay and --script"; return false; }
    if (has_hours && !out.monkey) { error = "--hours needs --monkey"; return false; }
    return true;
}

namespace {

// One line of the help: what to type, and what it does in Japanese (translated where it is
// printed); a line break in the text goes on under the text's column.
struct HelpRow {
    // Goes through the translation as well, since some entries are words, such as the arrow keys.
    const char* what;
    const char* text;
    const char* context = nullptr;  // the catalogue's context of `text`, if it has one
};

// Printed in this order. Tr_Noop only marks a text for the catalogue; rows() does the translating.
// A row with an empty text prints just its option.
const HelpRow kOptionRows[] = {
    {"--headless", Tr_Noop("ウィンドウも音声出力もなしに、仮想の時計で動かす")},
    {"--script FILE", Tr_Noop("シナリオスクリプトを実行する（docs/scenario-runner.md を参照）")},
    {"--autoplay", Tr_Noop("オートプレイヤーに最後の画面までゲームを遊ばせる（ヘッドレス）")},
    {"--report FILE", Tr_Noop("オートプレイヤーの報告（テキスト。その横に CSV も書く。フォルダがなければ作る）")},
    {"--input keys", Tr_Noop("オートプレイヤーがキー入力だけで遊ぶ（クリックもメッセージボックスのクリックもなし）")},
    {"--input pad", Tr_Noop("オートプレイヤーがコントローラーのボタンだけで、コントローラーの割り当てを通して遊ぶ")},
    {"--monkey", Tr_Noop("タイトルからでたらめなキーとクリックを送り、戦闘のたびにゲームを調べる\n"
                         "（ヘッドレス。プログラムフォルダの使い捨ての写しで遊ぶ。おかしければ終了コード 1）")},
    {"--hours H", Tr_Noop("モンキーの仮想の時間（既定は 4）")},
    {"--seed N", Tr_Noop("乱数を N で初期化する（なければ時計で初期化する）")},
    {"--scale N", Tr_Noop("この回のウィンドウの倍率（既定は設定ファイルの倍率、なければデスクトップに\n"
                          "収まる 1..4 の最大）")},
    {"--fullscreen", Tr_Noop("この回は全画面で始める（絵は形を保ち、まわりは黒い帯）")},
    {"--settings FILE", Tr_Noop("いつもの設定ファイルの代わりにこのファイルを読み書きする（ヘッドレスの実行は\n"
                                "名前を指定されたときだけ読む）")},
    {"--lang L", Tr_Noop("この回の言語：ja（日本語）、en（英語）または auto（デスクトップの言語）\n"
                         "（既定は設定ファイルの言語、ヘッドレスの実行では日本語）")},
    {"--data-dir DIR", Tr_Noop("データファイルと音楽のあるプログラムフォルダ（既定は実行ファイルのフォルダ）")},
    {"--help, --version", ""},
};

const HelpRow kMapKeyRows[] = {
    {Tr_Noop("矢印キー"), Tr_Noop("歩く（押したままで歩き続ける）")},
    {"Q", Tr_Noop("ステータス画面")},
    {"I", Tr_Noop("アイテムショップ")},
    {"M", Tr_Noop_Ctx("help", "オートマップ"), "help"},  // the settings' action name is written as a title
    {"O", Tr_Noop("オプション（音楽、効果音、歩く速さ、名前、HPあいまい判定）")},
    {"S / L", Tr_Noop("ひとつだけのセーブ枠にセーブ／ロード")},
    {"Enter, Escape", Tr_Noop("フォーカスのあるボタンを押す、答える、抜ける。場面ではどのキーでもページをめくる")},
};

const HelpRow kWindowKeyRows[] = {
    {"F1", Tr_Noop("設定：倍率、全画面、音量、言語、キーとコントローラーのボタン（コントローラーの\n"
                   "Guide ボタンやマウスの右ボタンでも）。開いているあいだゲームは待つ")},
    {"Alt+Enter", Tr_Noop("全画面の入り切り")},
    {"F12", Tr_Noop("ピクチャフォルダの veldran/ にスクリーンショット")},
};

constexpr size_t kHelpColumn = 19;  // where the texts of the rows start

// Display columns a text takes in a terminal: two for a wide character, one for the rest.
size_t columns(const std::string& utf8) {
    // Counts characters by their first bytes: two blanks and the four characters of "矢印キー" take 2
    // + 4 * 2 = 10 columns, although they are 14 bytes long.
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        n += c >= 0xE3 ? 2 : 1;            // U+3000 and above (Japanese) is wide
    }
    return n;
}

// Lays out one table: two blanks, what to type, then the text from column kHelpColumn on. Widths
// are measured after the translation, as a translated `what` can be wider or narrower than the
// Japanese one.
std::string rows(const HelpRow* begin, const HelpRow* end) {
    std::string out;
    for (const HelpRow* r = begin; r != end; ++r) {
        std::string what = "  " + platform::Tr(r->what);
        // A context lets the same Japanese text have a translation of its own here, apart from its
        // use elsewhere.
        std::string text = r->context ? platform::Tr_Ctx(r->context, r->text) : platform::Tr(r->text);
        out += what;
        if (text.empty()) {
            out += "\n";
            continue;
        }
        // "  --headless" takes 12 columns and gets 7 blanks. At 18 columns one blank is still
        // left; from 19 on the text moves to the next line.
        size_t used = columns(what);
        if (used + 1 > kHelpColumn) {  // too long for the column: the text starts below it
            out += "\n";
            used = 0;
        }
        // `used` is at most 18 here, so the unsigned subtraction cannot wrap round.
        out += std::string(kHelpColumn - used, ' ');
        for (char ch : text) {
            out += ch;
            if (ch == '\n') out += std::string(kHelpColumn, ' ');
        }
        out += "\n";
    }
    return out;
}

template <size_t N>
std::string rows(const HelpRow (&table)[N]) {
    // The size comes from the array's type, so a row added to a table is printed without a count
    // to keep up to date.
    return rows(table, table + N);
}

}  // namespace

std::string Host_Usage(const std::string& settings_path) {
    using platform::Fmt;
    using platform::Tr;
    // Translated once and put into both the usage line and the line that explains it, so the two
    // name the arguments alike.
    std::string game_arguments = Tr("ゲームの引数");
    // The placeholder is filled after the translation, so a catalogue may put {arguments} where
    // its language wants it.
    return Fmt(Tr("使い方: veldran [--headless --script FILE | --headless --autoplay [--report FILE] [--input "
                  "keys|pad] |\n"
                  "                --headless --monkey [--hours H]] [--seed N] [--scale N]\n"
                  "               [--fullscreen] [--settings FILE] [--lang ja|en|auto] [--data-dir DIR] "
                  "[{arguments}]\n"),
               {{"arguments", game_arguments}}) +
           rows(kOptionRows) +
           Fmt(Tr("{arguments}: -m で音楽を、-w で効果音を止める\n"), {{"arguments", game_arguments}}) + "\n" +
           Tr("マップでのキー（設定でほかのキーにできる）:\n") + rows(kMapKeyRows) + Tr("ウィンドウのどこでも:\n") +
           rows(kWindowKeyRows) +
           Tr("  1 の左のキー（多くのキーボードでは `）を押しているあいだ: 時間が四倍の速さで進む\n") +
           Tr("ゲームコントローラーはキーと同じに使える：十字キーと左スティックで歩く、A は Enter、B は Escape、\n"
              "X はステータス、Y はショップ、Back はオートマップ、Start はオプション、左右のショルダーでロードと\n"
              "セーブ、左トリガーは Tab、右トリガーは早送り、Guide は設定（設定からゲームを終えることもできる）\n") +
           "\n" +
           (settings_path.empty() ? Tr("設定ファイル: なし（XDG_CONFIG_HOME も HOME も設定されていない）") + "\n"
                                  : Fmt(Tr("設定ファイル: {file}"), {{"file", settings_path}}) + "\n");
}
