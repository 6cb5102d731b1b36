"""Every screen of the game (and the host's settings) played in the real window, once by the
keyboard and once by a controller, from ONE table of presses: each row names the screen, the
key and the button that do the same thing there, and the state that proves the press worked.
The tests (tests/window/test_every_screen_keys.py, test_every_screen_pad.py and their _en
twins) only pick the input and the language.

The table becomes a window script (the hidden --window-script option): for every row it sets
what the row sets up, waits until the game is ready for the press, prints a line (`dump`),
presses, and waits until the proof holds.  By the keyboard the test answers each printed line
with the row's key through xdotool, a real X key event to the focused window; by the controller
the script itself presses the row's button on the SDL virtual controller that the window plugs
in.  Nothing waits on a clock: every press comes when the state says the screen takes it, and
every proof is waited for (with a timeout).

The table is written in Japanese, the game's own language.  Played in another language
(`--lang`), every text a proof reads on the screen is the catalogue's translation of its
Japanese, found in the program folder's locale/<language>/LC_MESSAGES/veldran.mo as the game
finds it (Said below), so the same presses prove every screen in every language.

    python3 tests/lib/every_screen.py keys|pad|headless-keys|headless-pad VELDRAN PROGRAM_DIR [LANGUAGE]

runs the table by hand; the headless modes play it through the scenario runner in seconds,
which shows a mistake in the table quickly.
"""
import gettext
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script, xdo  # noqa: E402
from xvfb import Xvfb  # noqa: E402

# The random draws come in the order of the game's events, not of the clock: with this seed every
# run gets the same enemy, no blow strikes twice, and the flight gets away.
SEED = 5
READY_MS = 10000   # a screen gets this long to become ready for the next press
PROOF_MS = 10000   # and a press this long to show its effect (a battle round gets longer)
ROUND_MS = 60000
SAVE = "savedata.svd"
FAST = 4           # how much faster the game's clock runs while the fast-forward is held
FAST_KEY = "grave"


class Said:
    """A text the game shows, by its Japanese (the catalogue's key), with `context` where the
    catalogue has one, and its fields ({name}) filled by texts or by other Saids.  A proof that
    looks for it inside a longer text looks for its last line (the game breaks lines as its
    window needs; the last one shows that it was all shown), and there for the longest piece
    between the fields left unfilled (a number the proof does not know)."""
    def __init__(self, japanese, context=None, **fields):
        self.japanese, self.context, self.fields = japanese, context, fields

    def text(self, catalogue, whole=False):
        """The text in the catalogue's language (Japanese for None); `whole`: uncut."""
        if catalogue is None:
            said = self.japanese
        elif self.context is None:
            said = catalogue.gettext(self.japanese)
        else:
            said = catalogue.pgettext(self.context, self.japanese)
        filled = {k: v.text(catalogue) if isinstance(v, Said) else str(v) for k, v in self.fields.items()}
        cut = "\0"  # where an unfilled field was
        text = re.sub(r"\{(\w+)\}", lambda m: filled.get(m.group(1), cut), said)
        if whole and (cut in text or "\n" in text):
            raise ValueError("a whole text is asked for, but it has unfilled fields or lines: " + said)
        return max(text.split("\n")[-1].split(cut), key=len)


class Shows:
    """A condition on a text path: `path op` and what the game says there (a Said)."""
    def __init__(self, path, op, said):
        self.path, self.op, self.said = path, op, said

    def condition(self, catalogue):
        text = self.said.text(catalogue, whole=self.op == "==").replace("\\", "\\\\").replace('"', '\\"')
        return '%s %s "%s"' % (self.path, self.op, text)


def in_log(said):
    return Shows("BattleLog", "contains", said)


def in_shop(said):
    return Shows("Status.Text", "contains", said)


def in_box(said):
    return Shows("MsgBox.Text", "==", said)


def condition(c, catalogue):
    """A table's condition as a script line's: a Shows in the language of the catalogue."""
    return c.condition(catalogue) if isinstance(c, Shows) else c


def catalogue_of(program_dir, language):
    """The game's catalogue of `language` (None for Japanese, the game's own texts)."""
    if language == "ja":
        return None
    path = os.path.join(program_dir, "locale", language, "LC_MESSAGES", "veldran.mo")
    with open(path, "rb") as f:
        return gettext.GNUTranslations(f)


HEROINE = Said("ジャンヌ")  # the heroine's name at a new game
GREETING = Said("あら、お久しぶりね、{name}。\n脳内店舗に話かけてくるなんてよっぽどのことね？\nお金さえあればどうにかするわよ♪",
                name=HEROINE)


class Press:
    """One press: `key` on the keyboard (a runner key name) or `button` on the controller.

    setup  script lines run first (state a test sets up, never input)
    ready  conditions the game reaches before the press is sent
    proof  conditions that hold after it, in order
    saved  whether the save file exists once the proof holds (None: not looked at)
    hold   the key or button stays down until the proof holds, as a player holds a direction
           to walk: the map walks while an arrow is down at its tick"""
    def __init__(self, screen, key, button, *proof, ready=(), setup=(), timeout=PROOF_MS, saved=None, hold=False):
        self.screen, self.key, self.button, self.proof = screen, key, button, proof
        self.ready, self.setup, self.timeout, self.saved, self.hold = ready, setup, timeout, saved, hold


# The map takes a key once no panel is up, nothing slides and the map timer runs.
ON_MAP = ("Timer3.Enabled == -1", "Busy == 0", "GameProgress.InputLock == 0", "ConfigWaku.Left == 0")
# The shopkeeper typed a line: her typing keeps the panel busy, and a key meanwhile is lost.
TYPED = ("ShopBusy > 0", "ShopBusy == 0")
# A battle round has run and the command menu is back, its first button focused.
ROUND_OVER = ("MenuState == 0", "Command9(0).HasFocus == -1")
# A battle the heroine cannot lose: strong enough to stand any blow.  At level 3 she has learnt
# ヒール (skill slot 1), めいそう (5) and ファイア (17); the skill list opens on the last.
STRONG = ("set Chara(0).HP 900", "set Chara(0).MaxHP 900", "set Chara(0).WP 99", "set Chara(0).MaxWP 99",
          "set Chara(0).Level 3", "set GameProgress.EncounterLeft 1")
# The floor's stairs play a scene of the test's own: a choice whose "1番" would end the game.
CHOICE_SCENE = r'"*001,opening,D,$\r\n*006,どっちにする？,H002-003,$\r\n*002,いち,D,$\r\n*003,にばん,O,$\r\n"'

STEPS = [
    # From the start-up notice through the title to a new game by "つづきから" without a save.
    Press("start-up notice", "Enter", "A", "OpeningState == 1", ready=('MsgBox.Text contains "-m"',)),
    Press("title", "Enter", "A", "OpeningState == 3"),
    Press("start menu", "Down", "DPadDown", "MenuCursor == 1"),
    Press("start menu: つづきから", "Enter", "A", Shows("MsgBox.Text", "contains", Said("セーブデータが存在しません。"))),
    Press("no save yet", "Enter", "A", 'MsgBox.Text == ""', *ON_MAP, saved=False),
    # The map's panels.
    Press("status screen", "Q", "X", "Status.Visible == -1", "Busy == 0", "Status.HasFocus == -1",
          "GameProgress.InputLock == 1", ready=ON_MAP),
    Press("status screen closed", "Q", "X", "Status.Visible == 0", *ON_MAP),
    Press("auto-map", "M", "Back", "GameProgress.InputLock == 4", "Busy == 0", "Status.HasFocus == -1",
          ready=ON_MAP),
    Press("auto-map closed", "Escape", "B", "Status.Visible == 0", *ON_MAP),
    Press("options panel", "O", "Start", "ConfigWaku.Visible == -1", "Busy == 0", "Opt_Name.HasFocus == -1",
          ready=ON_MAP),
    Press("options panel closed", "Escape", "B", "ConfigWaku.Visible == 0", *ON_MAP),
    # The host's settings over the map: up to the page tabs, the keys page, into its rows, closed.
    Press("settings screen", "F1", "Guide", "Settings.Open == 1", "Settings.Page == 0", "Settings.Row == 1",
          Shows("Settings.Hint", "==", Said("←→ 変える")), ready=ON_MAP),
    Press("settings: up to the pages", "Up", "DPadUp", "Settings.Row == 0",
          Shows("Settings.Hint", "==", Said("←→ ページ　Enter/↓ 中へ　Esc/F1 閉じる"))),
    Press("settings: the keys page", "Right", "DPadRight", "Settings.Page == 1", "Settings.Row == 0"),
    Press("settings: into its rows", "Down", "DPadDown", "Settings.Row == 1",
          Shows("Settings.Hint", "==", Said("Enter/クリック: 新しいキーを決める"))),
    Press("settings closed", "Escape", "B", "Settings.Open == 0", *ON_MAP),
    # The shop: two lines down, buy "敵が300歩出ない", decline the next offer, leave.
    Press("shop", "I", "Y", "ShopMode == 1", in_shop(GREETING), "ShopBusy == 0", ready=ON_MAP, setup=("set Chara(0).Money 2000", "set GameProgress.EncounterLeft 50")),
    Press("shop: cursor down", "Down", "DPadDown", "ShopCursor == 1", *TYPED),
    Press("shop: cursor down", "Down", "DPadDown", "ShopCursor == 2", *TYPED),
    Press("shop: the offer", "Enter", "A", "ShopConfirm(0) == 1", "Command3(0).HasFocus == -1", "ShopBusy == 0"),
    Press("shop: to 買う", "Right", "DPadRight", "Command3(1).HasFocus == -1"),
    Press("shop: 買う", "Enter", "A", "Command3(1).Visible == 0", "ShopConfirm(3) == 1"),
    Press("shop: her talk", "Enter", "A", "ShopConfirm(3) == 0", "ShopConfirm(3) == 1"),
    Press("shop: her talk", "Enter", "A", "ShopConfirm(3) == 0", "ShopConfirm(3) == 1"),
    Press("shop: bought", "Enter", "A", "ShopConfirm(3) == 0", "Chara(0).Money == 1200",
          "GameProgress.EncounterLeft == 350", in_shop(Said("    **れぱーとりー**  手持ち:{money}en", money=1200)), *TYPED),
    Press("shop: another offer", "Enter", "A", "ShopConfirm(0) == 1", "Command3(0).HasFocus == -1", "ShopBusy == 0"),
    Press("shop: やめとく", "Enter", "A", "Command3(0).Visible == 0",
          in_shop(Said("そう、まぁ、欲しくなったらまた言ってね。")), "ShopBusy == 0", "Chara(0).Money == 1200"),
    Press("shop: back to the list", "Enter", "A", "ShopHold == 0", *TYPED),
    Press("shop: cursor up", "Up", "DPadUp", "ShopCursor == 1", *TYPED),
    Press("shop: cursor up to いりません", "Up", "DPadUp", "ShopCursor == 0", *TYPED),
    Press("shop: いりません", "Enter", "A", in_shop(Said("また来てね、待ってるわ。")), "ShopBusy == 0"),
    Press("shop: left", "Enter", "A", "ShopMode == 0", "Status.Visible == 0", *ON_MAP),
    # Save and load, each answered いいえ first.
    Press("save?", "S", "RightShoulder", in_box(Said("せ～ぶしてもいいですか？")), "MsgBox.Focus == 6",
          ready=ON_MAP, setup=("set Chara(0).Money 4321",)),
    Press("save? to いいえ", "Right", "DPadRight", "MsgBox.Focus == 7"),
    Press("save? いいえ", "Enter", "A", 'MsgBox.Text == ""', "MsgBox.Last == 7", *ON_MAP, saved=False),
    Press("save?", "S", "RightShoulder", in_box(Said("せ～ぶしてもいいですか？")), "MsgBox.Focus == 6",
          ready=ON_MAP),
    Press("save? はい", "Enter", "A", in_box(Said("せ～ぶかんりょう！")), saved=True),
    Press("saved", "Enter", "A", 'MsgBox.Text == ""', *ON_MAP),
    Press("load?", "L", "LeftShoulder", in_box(Said("ろ～どしてもいいですか？")), "MsgBox.Focus == 6",
          ready=ON_MAP, setup=("set Chara(0).Money 1",)),
    Press("load? to いいえ", "Right", "DPadRight", "MsgBox.Focus == 7"),
    Press("load? いいえ", "Enter", "A", 'MsgBox.Text == ""', "MsgBox.Last == 7", *ON_MAP, "Chara(0).Money == 1"),
    Press("load?", "L", "LeftShoulder", in_box(Said("ろ～どしてもいいですか？")), "MsgBox.Focus == 6",
          ready=ON_MAP),
    Press("load? はい", "Enter", "A", in_box(Said("ろ～どかんりょう！")), "ConfigWaku.Visible == -1",
          "Chara(0).Money == 4321"),
    Press("loaded", "Enter", "A", 'MsgBox.Text == ""', "ConfigWaku.Visible == 0", *ON_MAP),
    # A whole battle: attack (the gauge stopped by Space, on a pad A), a skill browsed to and
    # chosen, defend, flee, and "つづき".
    Press("walk into a battle", "Right", "DPadRight", "BattlePhase == 1", *ROUND_OVER, ready=ON_MAP,
          setup=STRONG, hold=True),
    Press("battle: こうげき", "Enter", "A", "MenuState == 3", Shows("Command9(0).Caption", "==", Said("とめる！！")),
          setup=("set Chara(1).HP 900", "set Chara(1).MaxHP 900")),
    Press("battle: the gauge stopped", "Space", "A", in_log(Said("パワーは{power}%!!")), *ROUND_OVER, "TurnCount == 1",
          ready=("GaugePower >= 40",), timeout=ROUND_MS),
    Press("battle: to とくぎ", "Right", "DPadRight", "Command9(1).HasFocus == -1"),
    Press("battle: とくぎ", "Enter", "A", "MenuState == 1", Shows("Command9(0).Caption", "==", Said("これにする")),
          "Command9(0).HasFocus == -1", "SkillCursor == 17"),
    Press("skill list: to うしろへ", "Right", "DPadRight", "Command9(1).HasFocus == -1"),
    Press("skill list: うしろへ", "Enter", "A", "SkillCursor == 5"),
    Press("skill list: うしろへ", "Enter", "A", "SkillCursor == 1"),
    Press("skill list: to まえへ", "Right", "DPadRight", "Command9(2).HasFocus == -1"),
    Press("skill list: まえへ", "Enter", "A", "SkillCursor == 5"),
    Press("skill list: back", "Left", "DPadLeft", "Command9(1).HasFocus == -1"),
    Press("skill list: to これにする", "Left", "DPadLeft", "Command9(0).HasFocus == -1"),
    Press("skill list: これにする", "Enter", "A",
          in_log(Said("{name}は{skill}を使った!", name=HEROINE, skill=Said("めいそう", "skill"))), *ROUND_OVER,
          "TurnCount == 2", timeout=ROUND_MS),
    Press("battle: to とくぎ", "Right", "DPadRight", "Command9(1).HasFocus == -1"),
    Press("battle: to ぼうぎょ", "Right", "DPadRight", "Command9(2).HasFocus == -1"),
    Press("battle: ぼうぎょ", "Enter", "A", in_log(Said("{name}は身を固めた！", name=HEROINE)), *ROUND_OVER, "TurnCount == 3",
          timeout=ROUND_MS),
    Press("battle: to にげる", "Left", "DPadLeft", "Command9(3).HasFocus == -1"),
    Press("battle: にげる", "Enter", "A", in_log(Said("とうそうせいこう！！")), "MenuState == 80",
          Shows("Command9(0).Caption", "==", Said("つづき")), "Command9(0).HasFocus == -1", timeout=ROUND_MS),
    Press("battle: つづき", "Enter", "A", "BattlePhase == 0", *ON_MAP, timeout=ROUND_MS,
          ready=("Command9(0).Guarded == 0",)),
    # A battle won: one blow, and "つづき".
    Press("walk into a battle", "Right", "DPadRight", "BattlePhase == 1", *ROUND_OVER, ready=ON_MAP,
          setup=STRONG, hold=True),
    Press("battle: こうげき", "Enter", "A", "MenuState == 3", setup=("set Chara(1).HP 1",)),
    Press("battle: the gauge stopped", "Space", "A", "MenuState == 80", in_log(Said("{enemy}をやっつけた！！")),
          Shows("Command9(0).Caption", "==", Said("つづき")), "Command9(0).HasFocus == -1", timeout=ROUND_MS),
    Press("battle won: つづき", "Enter", "A", "BattlePhase == 0", *ON_MAP, timeout=ROUND_MS,
          ready=("Command9(0).Guarded == 0",)),
    # An arrow tapped quicker than a map tick (a real key event from xdotool takes no time at
    # all) walks one step, and the walk ends there.
    Press("map: an arrow tapped", "Left", "DPadLeft", "GameProgress.PosX == 83", "WalkRunning == 0", *ON_MAP,
          "GameProgress.PosX == 83", ready=ON_MAP,
          setup=("set GameProgress.PosX 84", "set GameProgress.PosY 9", "set GameProgress.EncounterLeft 100",
                 "call After_Step")),
    # A scene's choice, taking "2番" (the buttons, as "つづき", take presses a moment after they appear).
    Press("stairs: the scene", "Right", "DPadRight", "PageWait == 1", "Record.Number == 6", ready=ON_MAP, hold=True,
          setup=("set ScriptStore(1) " + CHOICE_SCENE, "set GameProgress.PosX 84", "set GameProgress.PosY 9",
                 "set GameProgress.EncounterLeft 100", "call After_Step")),
    Press("scene: the page", "Enter", "A", "Command2(0).HasFocus == -1"),
    Press("choice: to 2番", "Right", "DPadRight", "Command2(1).HasFocus == -1"),
    Press("choice: 2番", "Enter", "A", "Record.Number == 3", "PageWait == 1", ready=("Command2(1).Guarded == 0",)),
    Press("scene: the last page", "Enter", "A", "Message.Visible == 0", *ON_MAP, "Program.Ended == 0",
          "GameProgress.SceneActive == 0"),
]

# xdotool's names for the runner's keys that differ from them; letters go lower case.
X_KEYS = {"Enter": "Return", "Space": "space"}


def x_key(key):
    return key.lower() if len(key) == 1 else X_KEYS.get(key, key)


def script(mode, catalogue=None):
    """The table as a window script for `mode` ("keys" or "pad"; "headless-" before either
    presses through the headless runner instead), its proofs in the language of `catalogue`
    (None: Japanese), and what each line it dumps stands for:
    ("press", step) just before the step's press, ("release", step) once a held press has
    shown its effect, ("end", None) last."""
    pad, headless = mode.endswith("pad"), mode.startswith("headless")
    # The window's fast-forward (the right trigger; the keyboard's is held by the test) is held
    # all along: the game's clock, and with it the script's timeouts, runs FAST times faster.
    lines, marks = ["paddown RightTrigger"] if pad and not headless else [], []
    scale = 1 if headless else FAST
    for step in STEPS:
        lines += list(step.setup)
        lines += ["until %s timeout %d" % (condition(c, catalogue), READY_MS * scale) for c in step.ready]
        lines.append("dump Tick")
        marks.append(("press", step))
        if pad:
            lines.append(("paddown " if step.hold else "pad ") + step.button)
        elif headless:
            lines.append(("down " if step.hold else "press ") + step.key)
        lines += ["until %s timeout %d" % (condition(c, catalogue), step.timeout * scale) for c in step.proof]
        if step.hold:
            lines.append("dump Tick")
            marks.append(("release", step))
            if pad:
                lines.append("padup " + step.button)
            elif headless:
                lines.append("up " + step.key)
    lines.append("dump Tick")
    marks.append(("end", None))
    return "\n".join(lines) + "\n", marks


def write_script(folder, mode, language):
    path = os.path.join(folder, "every_screen.vscn")
    text, marks = script(mode, catalogue_of(folder, language))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path, marks


def play(mode, exe, program_dir, language="ja"):
    """Plays the table in the real window by `mode`, the game speaking `language`; the exit
    code for the test."""
    by = ("keyboard" if mode == "keys" else "controller") + ("" if language == "ja" else " in " + language)
    c = Checks()
    with program_copy(program_dir, "veldran-every-screen-", catalogues=language != "ja") as folder, Xvfb() as x:
        path, marks = write_script(folder, mode, language)
        seen = []  # (mark, the moment it came)

        def on_dump(line):
            if seen:
                (kind, step), _ = seen[-1]
                if kind == "release" or (kind == "press" and not step.hold):
                    look_at_save(c, folder, step)
            mark = marks[len(seen)] if len(seen) < len(marks) else ("end", None)
            kind, step = mark
            if mode == "keys" and not seen:
                xdo(x, "keydown", FAST_KEY)
            if mode == "keys" and step:
                xdo(x, {"press": "keydown" if step.hold else "key", "release": "keyup"}[kind], x_key(step.key))
            if mode == "keys" and kind == "end":
                xdo(x, "keyup", FAST_KEY)
            seen.append((mark, time.monotonic()))

        start = time.monotonic()
        code, errors = run_window_script(x, exe, path, folder, 1, on_dump, seconds=300,
                                         extra=("--seed", str(SEED), "--lang", language))
        last = seen[-1][0][1].screen if seen and seen[-1][0][1] else "none"
        c.check(code == 0, "every screen played by the " + by,
                "exit code %s; the last press: %s\n%s" % (code, last, errors.strip()))
        c.check(len(seen) == len(marks), "the script reached every press")
        if mode == "pad":
            c.check("controller connected: VELDRAN test pad" in errors, "the test controller was plugged in")
        print("%d lines of %d dumped in %.1f s; the slowest presses: %s" % (
            len(seen), len(marks), time.monotonic() - start, slowest(seen)))
    return c.finish("every screen by the " + by)


def look_at_save(c, folder, step):
    if step.saved is not None:
        exists = os.path.exists(os.path.join(folder, SAVE))
        c.check(exists == step.saved,
                "after \"%s\" the save file %s" % (step.screen, "is there" if step.saved else "is not there"))


def slowest(seen):
    took = [(b[1] - a[1], a[0][1].screen) for a, b in zip(seen, seen[1:]) if a[0][0] == "press"]
    return ", ".join("%s %.1f s" % (name, t) for t, name in sorted(took, reverse=True)[:3])


def play_headless(mode, exe, program_dir, language="ja"):
    with program_copy(program_dir, "veldran-every-screen-", catalogues=language != "ja") as folder:
        path, marks = write_script(folder, mode, language)
        run = subprocess.run([exe, "--headless", "--script", path, "--seed", str(SEED), "--data-dir", folder,
                              "--lang", language, "-m", "-w"], capture_output=True, text=True, timeout=300)
        dumps = run.stdout.count('{"tick"')
        print(run.stderr.strip())
        step = marks[max(0, min(dumps, len(marks)) - 1)][1]
        print("exit code %d after %d of %d dumped lines (the last: %s)" % (
            run.returncode, dumps, len(marks), step.screen if step else "the end"))
        return run.returncode


if __name__ == "__main__":
    which, program, where = sys.argv[1:4]
    language = sys.argv[4] if len(sys.argv) > 4 else "ja"
    sys.exit((play_headless if which.startswith("headless") else play)(which, program, where, language))
