#pragma once
// A workbook as Debian's python3-openpyxl reads it back: "== <sheet>" before each sheet, then
// one line per row, cells separated by tabs, each "s:<text>", "n:<number>" or empty. A
// failure of the reader (the module missing, a file that is no workbook) fails the test.
#include <string>

std::string WorkbookText(const std::string& path);
