// The Excel writer, its workbooks read back by openpyxl.
#include "reports/CDhExcel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "platform/Numeric.h"

namespace {

// Returns a set because directory iteration has no fixed order. Comparing the whole set also
// exposes a leftover temporary file beside the expected one.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Brackets enclose a name and a doubled ] inside them stands for one, so "[a]]b]" reads back as
// a]b.
const std::vector<std::string> kNames = {"[No]", "[Time]", "[T1(C)]", "[a]]b]"};
// The three spellings of SHORT differ in case and have to act alike.
const std::vector<std::string> kTypes = {"short", "text", "SHORT", "Short"};

}  // namespace

TEST(CDhExcel, OneWorkbookKeepsCellTypesSheetsAndRefusals) {
    TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    CDhExcel excel;
    ASSERT_EQ(excel.Open(path), 1);
    EXPECT_EQ(excel.Open(folder.File("other.xlsx")), 0) << "one workbook at a time";
    EXPECT_EQ(excel.InsertRow({"1"}), 0) << "no sheet yet";
    // A table needs at least one column, and as many types as names: four names with two types are
    // refused as well.
    EXPECT_EQ(excel.CreateTable("none", {}, {}), 0);
    EXPECT_EQ(excel.CreateTable("few", kNames, {"SHORT", "TEXT"}), 0);
    ASSERT_EQ(excel.CreateTable("sheet1", kNames, kTypes), 1);
    EXPECT_EQ(excel.InsertRow({"1", "2020-05-01 08:00:00", "21.5", "-3e2"}), 1);
    // Texts that are not wholly numbers stay texts in SHORT columns: "1,5" comes back as s:1,5,
    // while "-3e2" above becomes n:-300.
    EXPECT_EQ(excel.InsertRow({"2", "it's 12", "ReadError", "1,5"}), 1);
    // A short row is accepted and its missing last cell stays empty, whereas the five values of
    // the next call are refused and leave no row.
    EXPECT_EQ(excel.InsertRow({"3", "12", "inf"}), 1);
    EXPECT_EQ(excel.InsertRow({"4", "x", "1", "2", "5"}), 0) << "more values than columns";
    ASSERT_EQ(excel.CreateTable("sheet2", {"[No]", "[Name]"}, {"SHORT", "TEXT"}), 1);
    // A refused table must not change the current sheet, so the row after these two calls lands on
    // sheet2.
    EXPECT_EQ(excel.CreateTable("sheet1", {"[No]"}, {"SHORT"}), 0) << "name in use";
    EXPECT_EQ(excel.CreateTable("bad[name]", {"[No]"}, {"SHORT"}), 0);
    EXPECT_EQ(excel.InsertRow({"65536", "温度"}), 1) << "still the second sheet";
    ASSERT_EQ(excel.Close(), 1);
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"book.xlsx"});

    // WorkbookText gives a "== name" line for a sheet, then tab-separated cells marked s: for text
    // and n: for number; an empty cell has no mark.
    EXPECT_EQ(WorkbookText(path),
              "== sheet1\n"
              "s:No\ts:Time\ts:T1(C)\ts:a]b\n"
              "n:1\ts:2020-05-01 08:00:00\tn:21.5\tn:-300\n"
              "n:2\ts:it's 12\ts:ReadError\ts:1,5\n"
              "n:3\ts:12\ts:inf\t\n"
              "== sheet2\n"
              "s:No\ts:Name\n"
              "n:65536\ts:温度\n");
}

TEST(CDhExcel, AFolderThatTakesNoNewFileIsRefusedAtOnce) {
    TempFolder folder;
    WriteText(folder.File("plain"), "a file, not a folder");
    CDhExcel excel;
    EXPECT_EQ(excel.Open(folder.File("missing/book.xlsx")), 0);
    EXPECT_EQ(excel.Open(folder.File("plain/book.xlsx")), 0);
    // Close fails here because neither refused Open left a workbook open.
    EXPECT_EQ(excel.Close(), 0) << "nothing open";
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"plain"});
}

TEST(CDhExcel, FailedCloseAndDiscardKeepTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    WriteText(path, "older workbook");
    CDhExcel excel;
    // One writer serves both passes, so the second also shows that it can open again after a
    // failed Close.
    for (bool discard : {false, true}) {
        ASSERT_EQ(excel.Open(path), 1);
        ASSERT_EQ(excel.CreateTable("sheet1", kNames, kTypes), 1);
        // Enough rows for the workbook to outgrow the 4096-byte limit set below.
        for (int r = 0; r < 3000; ++r)
            ASSERT_EQ(excel.InsertRow({std::to_string(r), "2020-05-01 08:00:00",
                                       std::to_string(r * 0.37), std::to_string(r * 7)}),
                      1);
        if (discard) {
            excel.Discard();
        } else {
            // The limit lives just for this block, so it is gone when the old file is read back.
            FileSizeLimit full(4096);
            EXPECT_EQ(excel.Close(), 0);
        }
        EXPECT_EQ(ReadText(path), "older workbook") << "discard " << discard;
        EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"book.xlsx"});
    }
    {
        // Goes out of scope while open, without Close or Discard; its destructor must leave no
        // other file behind.
        CDhExcel dropped;
        ASSERT_EQ(dropped.Open(path), 1);
    }
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"book.xlsx"});
    ASSERT_EQ(excel.Open(path), 1) << "a writer opens again after a failure";
    ASSERT_EQ(excel.CreateTable("sheet1", {"[No]"}, {"SHORT"}), 1);
    ASSERT_EQ(excel.Close(), 1);
    EXPECT_EQ(WorkbookText(path), "== sheet1\ns:No\n");
}

// Each column's type is decided once: a TEXT column keeps every text, another column makes a
// number of a text that is wholly a finite number and keeps any other text. A number handed
// on is written as it is where the rule allows a number, and refused where it does not.
TEST(CDhExcel, CellTypesAreDecidedByColumn) {
    TempFolder folder;
    const std::string path = folder.File("types.xlsx");
    auto text = [](const std::string& t) { return ExcelCell{false, 0.0, t}; };
    auto number = [](double n) { return ExcelCell{true, n, {}}; };
    CDhExcel excel;
    ASSERT_EQ(excel.Open(path), 1);
    ASSERT_EQ(excel.CreateTable("sheet1", {"[Name]", "[Value]"}, {"Text", "float"}), 1);
    // The two columns treat the same text differently: "-0" stays a text under Name but becomes
    // the number 0 under Value. nan, -inf and 12x are texts under Value too, and an empty text
    // gives an empty cell.
    const std::vector<std::string> texts[] = {
        {"1.5", "1.5"},  {"-0", "-0"}, {"1e300", "1e300"}, {"nan", "nan"},
        {"inf", "-inf"}, {"x", "12x"}, {"", "7"},
    };
    for (const auto& row : texts)
        ASSERT_EQ(excel.InsertRow(row), 1) << row[0];
    ASSERT_EQ(excel.InsertCells({text("1.5"), text("1.5")}), 1);
    ASSERT_EQ(excel.InsertCells({text("ReadError"), number(-0.0)}), 1);
    ASSERT_EQ(excel.InsertCells({text("inf"), number(21.5)}), 1);
    EXPECT_EQ(excel.InsertCells({number(1.5)}), 0) << "a number in a TEXT column";
    // The refusal comes at the second cell, after the text was placed: the workbook ends with "a"
    // beside an empty cell, once for these two calls.
    EXPECT_EQ(excel.InsertCells({text("a"), number(std::nan(""))}), 0);
    EXPECT_EQ(excel.InsertCells({text("a"), number(HUGE_VAL)}), 0);
    ASSERT_EQ(excel.Close(), 1);
    EXPECT_EQ(WorkbookText(path),
              "== sheet1\n"
              "s:Name\ts:Value\n"
              "s:1.5\tn:1.5\n"
              "s:-0\tn:0\n"
              "s:1e300\tn:" +
                  FormatDouble("%.0f", 1e300) +  // read back as a whole number
                  "\n"
                  "s:nan\ts:nan\n"
                  "s:inf\ts:-inf\n"
                  "s:x\ts:12x\n"
                  "\tn:7\n"
                  "s:1.5\tn:1.5\n"
                  "s:ReadError\tn:0\n"
                  "s:inf\tn:21.5\n"
                  "s:a\t\n");
}
