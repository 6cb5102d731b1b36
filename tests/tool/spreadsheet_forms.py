"""Saves a table the way a spreadsheet program saves a CSV file it has opened.

What LibreOffice Calc does with the tool's tables (libreoffice/make_samples.sh shows it, and
the test holds this module to its output byte for byte):
  - every cell whose text, blanks aside, is a whole number becomes that number: "015 " is
    written 15 and "04 " is written 4;
  - every row is padded with empty cells to the width of the sheet, and an empty line
    becomes a row of empty cells;
  - text cells are quoted, either all of them ("quote all text cells") or only those holding a
    comma, a quote or a line break; a quote inside is doubled;
  - the file is UTF-8 or code page 932 (Shift-JIS); Windows programs end lines in CR LF and
    write UTF-8 with a byte-order mark.
"""
import re

WHOLE_NUMBER = re.compile(r"^\s*[+-]?[0-9]+\s*$")


class Form:
    def __init__(self, name, quote_all, encoding, bom, line_end):
        self.name, self.quote_all, self.encoding, self.bom, self.line_end = name, quote_all, encoding, bom, line_end


# The forms a test saves every table in: the two LibreOffice writes on this desktop, and
# those of Windows programs.
FORMS = [
    Form("quoted-utf8", True, "utf-8", False, "\n"),
    Form("plain-cp932", False, "cp932", False, "\n"),
    Form("plain-utf8-bom-crlf", False, "utf-8", True, "\r\n"),
    Form("quoted-cp932-crlf", True, "cp932", False, "\r\n"),
]


def rows_of(table_bytes):
    """The cells of a table as the tool ships it: code page 932, CR LF, no quoting."""
    lines = table_bytes.decode("cp932").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line.split(",") for line in lines]


def cell_text(cell, quote_all):
    if cell == "":
        return ""
    if WHOLE_NUMBER.match(cell):
        return str(int(cell))
    if quote_all or any(c in cell for c in ',"\n'):
        return '"' + cell.replace('"', '""') + '"'
    return cell


def save(rows, form):
    width = max(len(r) for r in rows)
    lines = []
    for row in rows:
        padded = row + [""] * (width - len(row))
        lines.append(",".join(cell_text(c, form.quote_all) for c in padded))
    text = "".join(line + form.line_end for line in lines)
    data = text.encode(form.encoding)
    return (b"\xef\xbb\xbf" if form.bom else b"") + data


def bare_list_cells(rows, kind):
    """(row key, column heading) of every list cell that a spreadsheet turns into a number:
    the enemy table's lists with exactly one entry."""
    if kind != "enemies":
        return set()
    found = set()
    for row in rows:
        if len(row) < 13 or not re.match(r"^\*[0-9]{3}$", row[0]) or row[0] == "*999":
            continue
        for column, heading in ((10, "とくぎ"), (11, "通じないとくぎ")):
            if WHOLE_NUMBER.match(row[column]):
                found.add((row[0], heading))
    return found
