"""Prints a workbook for the tests: "== <sheet>" before each sheet, then one line per row,
cells separated by tabs, each "s:<text>" (text), "n:<value>" (number) or empty."""
import sys

import openpyxl


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return "s:" + value
    if isinstance(value, float) and value.is_integer():
        value = int(value)
    return "n:" + str(value)


def main():
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    out = []
    for sheet in book.worksheets:
        out.append("== " + sheet.title)
        for row in sheet.iter_rows(values_only=True):
            out.append("\t".join(cell_text(v) for v in row))
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


main()
