#!/bin/bash
# Re-saves the two sample tables (code page 932, CR LF, as the tool ships its tables) with
# LibreOffice Calc, the way an author's spreadsheet saves them, into the forms that
# tests/tool/spreadsheet_forms.py must reproduce byte for byte:
#   *.quoted-utf8.csv   UTF-8, every text cell quoted
#   *.plain-cp932.csv   code page 932 (Shift-JIS), quotes only where needed
# Needs libreoffice-calc; the tests do not run this, they compare with its committed output.
set -e
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for name in sample_enemies sample_skills; do
    # Import: comma, double quote, Shift-JIS, from line 1, standard column types.
    for form in "quoted-utf8:44,34,76,1,,0,true,true" "plain-cp932:44,34,64,1,,0,false,true"; do
        soffice --headless --infilter="CSV:44,34,64,1" \
            --convert-to "csv:Text - txt - csv (StarCalc):${form#*:}" "$name.csv" --outdir "$out" >/dev/null 2>&1
        mv "$out/$name.csv" "$name.${form%%:*}.csv"
    done
done
