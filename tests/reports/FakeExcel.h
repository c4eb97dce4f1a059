/*
 * Records what an export sends to its writer, so that tests can check it without a real workbook.
 * CreateTable appends a sheet and rows go to the newest one, so a table must exist before the
 * first accepted row. InsertCells turns cells into tagged texts and goes through InsertRow, so
 * both kinds share one row count and one refusal.
 */
#pragma once
// A writer that keeps the workbook in memory and can refuse a row. Rows of texts are kept as
// they came; cells as "n:<number>" (shortest form) or "s:<text>".
#include <charconv>
#include <string>
#include <vector>

#include "reports/CDhExcel.h"

class FakeExcel : public CDhExcel {
  public:
    struct Sheet {
        std::string name;
        std::vector<std::string> names;
        std::vector<std::string> types;
        std::vector<std::vector<std::string>> rows;
    };

    int Open(const std::string& path) override {
        ++opens;
        this->path = path;
        return openOk ? 1 : 0;
    }
    int CreateTable(const std::string& table, const std::vector<std::string>& names,
                    const std::vector<std::string>& types) override {
        sheets.push_back({table, names, types, {}});
        return 1;
    }
    int InsertRow(const std::vector<std::string>& values) override {
        // Refused rows count too: with refuseRow 3 the third call fails and a fourth is accepted
        // again.
        if (++rowsSeen == refuseRow)
            return 0;
        sheets.back().rows.push_back(values);
        return 1;
    }
    int InsertCells(const std::vector<ExcelCell>& cells) override {
        std::vector<std::string> values;
        for (const ExcelCell& cell : cells) {
            char number[32];
            // to_chars writes no terminating null, so the text is bounded by the returned end
            // pointer.
            const auto end = std::to_chars(number, number + sizeof number, cell.number).ptr;
            values.push_back(cell.isNumber ? "n:" + std::string(number, end) : "s:" + cell.text);
        }
        return InsertRow(values);
    }
    int Close() override {
        closed = true;
        return 1;
    }
    void Discard() override { discarded = true; }

    bool openOk = true;
    long refuseRow = 0;  // 1-based; 0 refuses none
    long rowsSeen = 0;
    int opens = 0;
    bool closed = false;
    bool discarded = false;
    std::string path;
    std::vector<Sheet> sheets;
};
