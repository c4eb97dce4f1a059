#pragma once
// A printed page of the cumulative report, laid out without a painter: the header lines, the
// column titles and the page's rows, each text in its rect at the font height it is printed
// at, and the column borders of the grid. The columns share the page's width in the
// proportions of the screen's, and a text runs on over the empty cells that follow it in its
// row. The values of a column are printed at one size, the largest from the report's font
// height down at which all of them on the page fit, never below six points; there a value
// that does not fit gives way to "#" marks, since a cut would make it another number. The row
// titles (channels, dates, days, sums), the column titles and the header lines are captions,
// each fitted on its own as the data list's printout fits its captions. A page whose texts fit
// at the report's font height prints as it always did.
#include <string>
#include <vector>

#include "charts/ChartRect.h"
#include "reports/ListCellFit.h"

class CReportLayout;

struct ReportPrintText {
    std::string text;
    ChartRect rect;  // drawn from the rect's left edge, centred in its height
    int height = 0;  // the font height in device pixels
};

struct ReportPrintPage {
    std::vector<ReportPrintText> texts;
    // The column borders, from the page's left edge to the right edge of the last column.
    std::vector<int> borders;
    int top = 0;   // the top of the title row
    int rows = 0;  // the table rows below the title row
};

// The table rows a page height pixels high holds below the header and the title row.
int ReportRowsOnPage(int line, int height);

// Page `page` (from 1) of the table on a page width x height device pixels with lines line
// pixels high: the header lines, then the title row and the page's rows. fontHeight is the
// report's font height, which the ruler measures as the report's own font.
ReportPrintPage LayReportPage(const CReportLayout& layout, const std::vector<std::string>& header,
                              int page, int width, int height, int line, int fontHeight,
                              const ListRuler& ruler);
