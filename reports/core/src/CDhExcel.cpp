/*
 * Builds a workbook with libxlsxwriter in a temporary file and moves it to the target path once it
 * is closed without error. Open starts the temporary, CreateTable adds a sheet with its heading
 * row and column types, and InsertRow and InsertCells append rows to the sheet added last. Close
 * renames the finished file into place, while Discard, which the destructor also calls, drops it
 * and leaves the target path alone. A set m_workbook marks an open export, and m_row is the next
 * row to fill.
 */
#include "reports/CDhExcel.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/AtomicFile.h"
#include "platform/Numeric.h"

namespace {

std::string UpperCase(std::string text) {
    // The parameter is an unsigned char because std::toupper is undefined for the negative values
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "[name]" as a heading: without the brackets and with "]]" read as "]"; any other name as
// it is.
std::string Heading(const std::string& name) {
    if (name.size() < 2 || name.front() != '[' || name.back() != ']')
        return name;
    std::string heading;
    // Runs between the outer brackets and skips the second half of a "]]" pair: "[a]]b]" gives
    // "a]b". The closing bracket is not taken for half of a pair.
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        heading += name[i];
        if (name[i] == ']' && name[i + 1] == ']' && i + 2 < name.size())
            ++i;
    }
    return heading;
}

}  // namespace

CDhExcel::CDhExcel() = default;

CDhExcel::~CDhExcel() {
    Discard();
}

int CDhExcel::Open(const std::string& path) {
    if (m_workbook)
        return 0;
    std::string temp;
    const int fd = CreateTemporaryBeside(path, &temp);
    if (fd < 0)
        return 0;
    // The call above has created the file and so claimed its name; the library opens it again by
    // name.
    close(fd);
    lxw_workbook_options options{};
    // Rows go to disk as the next one begins, which keeps memory flat but means that rows must be
    // written from top to bottom.
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(temp.c_str(), &options);
    if (!m_workbook) {
        std::remove(temp.c_str());
        return 0;
    }
    m_path = path;
    m_tempPath = temp;
    m_sheet = nullptr;
    return 1;
}

int CDhExcel::CreateTable(const std::string& table, const std::vector<std::string>& names,
                          const std::vector<std::string>& types) {
    if (!m_workbook || names.empty() || types.size() < names.size())
        return 0;
    // Excel's limits on sheet names, such as 31 characters and no duplicates, are tested before a
    // sheet is added.
    if (workbook_validate_sheet_name(m_workbook, table.c_str()) != LXW_NO_ERROR)
        return 0;
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, table.c_str());
    if (!sheet)
        return 0;
    m_sheet = sheet;
    m_textColumns.clear();
    for (size_t i = 0; i < names.size(); ++i)
        m_textColumns.push_back(IsTextType(types[i]));
    m_row = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (worksheet_write_string(m_sheet, 0, static_cast<lxw_col_t>(i), Heading(names[i]).c_str(),
                                   nullptr) != LXW_NO_ERROR)
            return 0;
    }
    m_row = 1;
    return 1;
}

bool CDhExcel::IsTextType(const std::string& type) {
    return UpperCase(type) == "TEXT";
}

// Fewer values than columns leave the remaining cells blank; more are refused. On a failure m_row
// stays, though the cells before the failing one are already written.
int CDhExcel::InsertRow(const std::vector<std::string>& values) {
    if (!m_sheet || values.size() > m_textColumns.size())
        return 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!WriteCell(i, values[i]))
            return 0;
    }
    ++m_row;
    return 1;
}

int CDhExcel::InsertCells(const std::vector<ExcelCell>& cells) {
    if (!m_sheet || cells.size() > m_textColumns.size())
        return 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const ExcelCell& cell = cells[i];
        // A number meant for a text column fails the row, since WriteNumber refuses such columns.
        if (!(cell.isNumber ? WriteNumber(i, cell.number) : WriteCell(i, cell.text)))
            return 0;
    }
    ++m_row;
    return 1;
}

bool CDhExcel::WriteCell(size_t column, const std::string& value) {
    double number = 0.0;
    if (!m_textColumns[column] && ParseDoubleStrict(value, number))
        return WriteNumber(column, number);
    // An empty value counts as written and leaves its cell blank.
    if (value.empty())
        return true;
    return worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(column), value.c_str(),
                                  nullptr) == LXW_NO_ERROR;
}

bool CDhExcel::WriteNumber(size_t column, double number) {
    return !m_textColumns[column] && std::isfinite(number) &&
           worksheet_write_number(m_sheet, m_row, static_cast<lxw_col_t>(column), number,
                                  nullptr) == LXW_NO_ERROR;
}

int CDhExcel::Close() {
    if (!m_workbook)
        return 0;
    // The library frees the workbook even when closing fails, so the pointer is cleared at once
    // and Discard cannot free it again.
    const bool written = workbook_close(m_workbook) == LXW_NO_ERROR;
    m_workbook = nullptr;
    // The rename replaces an older file in one step; if it fails, that file is still whole and the
    // temporary is removed.
    const bool placed = written && std::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    if (!placed)
        std::remove(m_tempPath.c_str());
    Forget();
    return placed ? 1 : 0;
}

void CDhExcel::Discard() {
    if (!m_workbook)
        return;
    lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    std::remove(m_tempPath.c_str());
    Forget();
}

// The column types may stay: without a sheet no row is accepted, and CreateTable rebuilds them.
void CDhExcel::Forget() {
    m_sheet = nullptr;
    m_row = 0;
    m_tempPath.clear();
    m_path.clear();
}
