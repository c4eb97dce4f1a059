#pragma once
// The Excel export the views run: a range of a data file into a workbook through the export
// dialog of the interface language.
#include <cstdint>

class CChartSource;

class CQExcel {
  public:
    CQExcel() = default;

    // Borrows the file; a file that is not null sets the range to the whole file.
    void SetFile(CChartSource* file);
    void SetRange(int64_t start, int64_t end);
    // Runs the dialog modally: language 0 the Chinese one, 1 or 2 the English one, any other
    // value nothing.
    void ShowQWnd(int language);

  private:
    int64_t m_tStart = 0;
    int64_t m_tEnd = 0;
    CChartSource* m_pFile = nullptr;
};
