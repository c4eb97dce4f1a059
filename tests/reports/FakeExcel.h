#pragma once
// A writer that keeps the workbook in memory and can refuse a row.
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
        if (++rowsSeen == refuseRow)
            return 0;
        sheets.back().rows.push_back(values);
        return 1;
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
