#!/usr/bin/env python3
"""The tool's tables as a spreadsheet saves them, through `veldran-tool --convert` and the
tool window's "バイナリ　変換" (driven by the scenario runner).

    test_spreadsheet_tables.py TOOL PROGRAM_DIR

Each form of spreadsheet_forms.py is first held to LibreOffice's own output of the sample
tables (libreoffice/), then the shipped tables are saved in every form and must convert to
the same Teki.dat and Waza.dat, byte for byte, as the tables themselves; malformed tables
must be refused with the file, the row and the column named, leaving both files as they were.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import spreadsheet_forms as sheet  # noqa: E402

TOOL = PROGRAM_DIR = None
TABLES = {"enemies": "敵キャラデータ.csv", "skills": "わざデータ.csv"}
DATA = ("Teki.dat", "Waza.dat")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


class Folder:
    """A scratch program folder holding two tables and the catalogues of the languages."""

    def __init__(self, tables):
        self.dir = tempfile.mkdtemp(prefix="veldran-tables-")
        for kind, data in tables.items():
            write(os.path.join(self.dir, TABLES[kind]), data)
        shutil.copytree(os.path.join(PROGRAM_DIR, "locale"), os.path.join(self.dir, "locale"))

    def path(self, name):
        return os.path.join(self.dir, name)

    def convert(self):
        return subprocess.run([TOOL, "--convert", self.dir], capture_output=True, text=True, timeout=60)

    def window_convert(self, kind_index, entries, language="ja"):
        """Shows one table's list of `entries` in the window (speaking `language`) and presses
        its "バイナリ　変換"; the message box's text is dumped on stdout."""
        script = self.path("convert.vscn")
        with open(script, "w", encoding="utf-8") as f:
            f.write(f"click Command2({kind_index})\n"
                    f"until List1.ListCount == {entries} timeout 5000\n"
                    f"click Command1({kind_index})\n"
                    "until MsgBox.Count == 1 timeout 5000\n"
                    "dump MsgBox.Text\n"
                    "click MsgBox.OK\n")
        run = subprocess.run([TOOL, "--headless", "--script", script, "--data-dir", self.dir, "--lang", language],
                             capture_output=True, text=True, timeout=120)
        return run

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def shipped():
    return {kind: read(os.path.join(PROGRAM_DIR, name)) for kind, name in TABLES.items()}


def entries(table):
    """How many entries the window lists for a table: its named rows, each key once."""
    keys = {row[0] for row in sheet.rows_of(table)
            if len(row) > 1 and row[1] and len(row[0]) == 4 and row[0][0] == "*" and row[0][1:].isdigit()}
    return len(keys)


def converted(tables):
    folder = Folder(tables)
    try:
        run = folder.convert()
        if run.returncode != 0:
            raise AssertionError(f"the tables do not convert: {run.stderr}")
        return {name: read(folder.path(name)) for name in DATA}, run.stderr
    finally:
        folder.close()


class LibreOfficeForms(unittest.TestCase):
    def test_forms_are_what_libreoffice_writes(self):
        folder = os.path.join(HERE, "libreoffice")
        checked = 0
        for form in sheet.FORMS:
            for sample in ("sample_enemies", "sample_skills"):
                path = os.path.join(folder, f"{sample}.{form.name}.csv")
                if not os.path.exists(path):
                    continue  # a form of the Windows programs: no LibreOffice sample
                rows = sheet.rows_of(read(os.path.join(folder, sample + ".csv")))
                with self.subTest(form=form.name, sample=sample):
                    self.assertEqual(sheet.save(rows, form), read(path))
                checked += 1
        self.assertEqual(checked, 4)


class SpreadsheetForms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = shipped()
        cls.want, _ = converted(cls.tables)

    def test_every_form_converts_to_the_same_data_files(self):
        for form in sheet.FORMS:
            with self.subTest(form=form.name):
                saved = {kind: sheet.save(sheet.rows_of(data), form) for kind, data in self.tables.items()}
                self.assertNotEqual(saved["enemies"], self.tables["enemies"])
                got, stderr = converted(saved)
                self.assertEqual(got["Teki.dat"], self.want["Teki.dat"])
                self.assertEqual(got["Waza.dat"], self.want["Waza.dat"])
                # One note for every list the spreadsheet made a number of, naming its row and column.
                want_notes = sheet.bare_list_cells(sheet.rows_of(self.tables["enemies"]), "enemies")
                self.assertGreater(len(want_notes), 10)
                notes = [line for line in stderr.splitlines() if "is read as the list" in line]
                self.assertEqual(len(notes), len(want_notes), stderr)
                for key, heading in want_notes:
                    self.assertTrue(any(f"row {key}, column {heading}:" in n for n in notes), (key, heading))

    def test_the_window_converts_the_same_bytes(self):
        form = sheet.FORMS[0]
        saved = {kind: sheet.save(sheet.rows_of(data), form) for kind, data in self.tables.items()}
        folder = Folder(saved)
        try:
            for index, (kind, name) in enumerate(zip(TABLES, DATA)):
                run = folder.window_convert(index, entries(self.tables[kind]))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertIn("変換完了", run.stdout)
                self.assertEqual(read(folder.path(name)), self.want[name], name)
        finally:
            folder.close()


def break_row(table, key, column, value):
    """The table (code page 932 bytes) with one field of one row replaced."""
    rows = sheet.rows_of(table)
    for row in rows:
        if row[0] == key:
            if value is None:
                del row[column:]
            else:
                row[column] = value
    return "".join(",".join(r) + "\r\n" for r in rows).encode("cp932")


class MalformedTables(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = shipped()

    def cases(self):
        e, s = self.tables["enemies"], self.tables["skills"]
        quoted = sheet.save(sheet.rows_of(e), sheet.FORMS[0])
        return [
            # (what, kind broken, its bytes, texts the message must hold)
            ("a list entry of two digits", "enemies", break_row(e, "*013", 10, "059 54 "), ["row *013", "column とくぎ"]),
            ("a list entry of four digits", "enemies", break_row(e, "*005", 10, "1234"), ["row *005", "column とくぎ"]),
            ("an immunity list without its blank", "enemies", break_row(e, "*008", 11, "02 03 04 07 14"),
             ["row *008", "column 通じないとくぎ"]),
            ("a number field that is text", "enemies", break_row(e, "*002", 4, "十四"), ["row *002", "column HP"]),
            ("a number too big for its cell", "enemies", break_row(e, "*002", 8, "99999999999"), ["row *002", "column 経験値"]),
            ("a row cut short", "enemies", break_row(e, "*010", 7, None), ["row *010", "column 防御"]),
            ("a skill cost that is text", "skills", break_row(s, "*004", 2, "高い"), ["row *004", "column 消費Wp"]),
            ("a skill row cut short", "skills", break_row(s, "*006", 3, None), ["row *006", "column 効果No"]),
            ("a quote left open", "enemies", quoted + b'"*041","open,1,1\n', ["line 56", "no closing quote"]),
            ("a name code page 932 lacks", "enemies", quoted.replace("兵士-梅".encode(), "兵士-é".encode()),
             ["row *001", "column 名前", "é"]),
            ("bytes of neither encoding", "enemies", e.replace("兵士-梅".encode("cp932"), b"\x85\x40"), ["line 2", "code page 932"]),
            ("a comma inside a quoted name", "enemies", quoted.replace("兵士-梅".encode(), "兵士,梅".encode()),
             ["row *001", "comma"]),
            ("a key twice", "enemies", e + "*005,にせもの,1,1,1,1,1,1,1,1,,,$\r\n".encode("cp932"),
             ["line 56, row *005", "twice (first on line"]),
            ("a key of four digits", "enemies", e + "*1000,せん,1,1,1,1,1,1,1,1,,,$\r\n".encode("cp932"),
             ["row *1000", "three digits"]),
            ("a skill above *099", "skills", s + b"*100,x,1,1,1,$\r\n", ["row *100", "*001 to *099"]),
            ("a column too many in the skill table", "skills", break_row(s, "*004", 5, "9,$"), ["row *004", "a column too many"]),
        ]

    def test_refused_with_file_row_and_column_and_nothing_written(self):
        for what, kind, data, texts in self.cases():
            with self.subTest(what):
                tables = dict(self.tables)
                tables[kind] = data
                folder = Folder(tables)
                try:
                    for name in DATA:
                        write(folder.path(name), b"as it was " + name.encode())
                    run = folder.convert()
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn(TABLES[kind], run.stderr)
                    for text in texts:
                        self.assertIn(text, run.stderr)
                    for name in DATA:
                        self.assertEqual(read(folder.path(name)), b"as it was " + name.encode())
                finally:
                    folder.close()

    def test_a_table_that_cannot_be_read_is_refused_by_the_window_too(self):
        # Once the window showed an empty list, wrote an empty Teki.dat and said "変換完了".
        for what, make in (("missing", lambda path: os.remove(path)),
                           ("a directory", lambda path: (os.remove(path), os.mkdir(path)))):
            with self.subTest(what):
                folder = Folder(self.tables)
                try:
                    make(folder.path(TABLES["enemies"]))
                    for name in DATA:
                        write(folder.path(name), b"as it was " + name.encode())
                    run = folder.window_convert(1, entries(self.tables["skills"]))
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertIn("表 " + folder.path(TABLES["enemies"]), run.stdout)
                    self.assertIn("cannot read the table " + folder.path(TABLES["enemies"]), run.stderr)
                    self.assertNotIn("変換完了", run.stdout)
                    for name in DATA:
                        self.assertEqual(read(folder.path(name)), b"as it was " + name.encode())
                    self.assertEqual(folder.convert().returncode, 1, "--convert refuses the same")
                finally:
                    folder.close()

    def test_the_window_shows_the_refusal_in_a_box_in_its_language(self):
        what, kind, data, english = self.cases()[0]
        tables = dict(self.tables)
        tables[kind] = data
        folder = Folder(tables)
        try:
            write(folder.path("Teki.dat"), b"as it was")
            for language, texts, done in (("ja", ["*013 の行", "「とくぎ」の列", "変換を中止しました"], "変換完了"),
                                          ("en", english + ["Conversion cancelled"], "Conversion done")):
                with self.subTest(language):
                    run = folder.window_convert(0, entries(self.tables["enemies"]), language)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    box = run.stdout
                    self.assertIn(TABLES[kind], box)
                    for text in texts:
                        self.assertIn(text, box)
                    self.assertNotIn(done, box)
                    for text in english:  # the window's lines on stderr stay English
                        self.assertIn(text, run.stderr)
                    self.assertEqual(read(folder.path("Teki.dat")), b"as it was")
        finally:
            folder.close()


if __name__ == "__main__":
    TOOL, PROGRAM_DIR = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
