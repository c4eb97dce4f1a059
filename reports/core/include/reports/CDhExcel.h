#pragma once
// The Excel writer of every export: a new workbook (.xlsx) in which each created table is a
// worksheet named after it, the column names its first row, and each inserted row the next
// row of that sheet. Texts are UTF-8. The workbook is written under a hidden temporary name
// beside the target and takes the target's place only when Close succeeds, so a failed or
// discarded export leaves a file that was at the path as it was.
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

// A cell handed to InsertCells: a number its writer has decided on, or a text that the rule of
// its column decides on.
struct ExcelCell {
    bool isNumber = false;
    double number = 0.0;
    std::string text;
};

class CDhExcel {
  public:
    CDhExcel();
    // Discards a workbook that is still open.
    virtual ~CDhExcel();
    CDhExcel(const CDhExcel&) = delete;
    CDhExcel& operator=(const CDhExcel&) = delete;

    // 1 when a new workbook for path was started; 0 when one is already open or the folder of
    // path takes no new file (nothing is left behind then).
    virtual int Open(const std::string& path);
    // Adds the sheet `table` with the named columns and makes it the target of the following
    // rows. A name in brackets ("[T1(C)]") heads its column without them, "]]" read as "]".
    // Types are compared upper-cased: "TEXT" columns hold text; in any other column a value
    // whose whole text is a finite number (C locale) is a number, any other value text.
    // 0 (nothing written, the current sheet unchanged) without columns, with fewer types than
    // names, for a sheet name in use or invalid, or when no workbook is open.
    virtual int CreateTable(const std::string& table, const std::vector<std::string>& names,
                            const std::vector<std::string>& types);
    // Whether a column of this type holds text alone (the type upper-cased is "TEXT").
    static bool IsTextType(const std::string& type);

    // Appends one row to the current sheet; fewer values than columns leave the rest blank.
    // 0 (nothing written) with more values than columns or without a current sheet; 0 when a
    // cell is refused (the sheet is full, a text too long).
    virtual int InsertRow(const std::vector<std::string>& values);
    // InsertRow for cells whose numbers are known: a number cell is written as it is, a text
    // cell as InsertRow writes its text. A number that the rule would not make (one in a TEXT
    // column, or one that is not finite) is refused with 0.
    virtual int InsertCells(const std::vector<ExcelCell>& cells);
    // Writes the workbook and puts it in place of the path given to Open. 0 when nothing is
    // open or the workbook cannot be written or moved into place: the temporary file is removed
    // and a file at the path is left as it was.
    virtual int Close();
    // Ends the open workbook without writing it; the path is left as it was.
    virtual void Discard();

  private:
    bool WriteCell(size_t column, const std::string& value);
    bool WriteNumber(size_t column, double number);
    void Forget();

    std::vector<bool> m_textColumns;  // the columns of the current sheet that hold text alone
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;  // the current sheet
    unsigned m_row = 0;                // next row of the current sheet
    std::string m_path;                // the target given to Open
    std::string m_tempPath;            // the workbook until Close puts it in place
};
