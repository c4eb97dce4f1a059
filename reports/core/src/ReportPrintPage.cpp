#include "reports/ReportPrintPage.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "reports/CReportLayout.h"

namespace {

// A text placed in its rect before it is fitted; column -1 for a caption.
struct Placed {
    ListItem item;
    int column = -1;
};

Placed Place(const std::string& text, const ChartRect& rect, int fontHeight, bool value,
             int column) {
    Placed placed;
    placed.item.kind = ListItem::TextIn;
    placed.item.rect = rect;
    placed.item.text.kind = value ? ListText::Plain : ListText::Caption;
    placed.item.text.text = text;
    placed.item.fontHeight = fontHeight;
    placed.column = value ? column : -1;
    return placed;
}

std::vector<int> ColumnBorders(const CReportLayout& layout, int width) {
    int screenWidth = 0;  // the columns share the page's width as they share the screen's
    for (int c = 0; c < layout.ColumnCount(); ++c)
        screenWidth += layout.ColumnWidth(c);
    std::vector<int> borders{0};
    for (int c = 0; c < layout.ColumnCount(); ++c)
        borders.push_back(borders.back() +
                          static_cast<int>(static_cast<int64_t>(layout.ColumnWidth(c)) * width /
                                           std::max(screenWidth, 1)));
    return borders;
}

// The one height of each column's values: the largest at which every one fits its rect, whose
// width is that of its cell or of the empty cells it runs on over.
std::map<int, int> ColumnHeights(const std::vector<Placed>& placed, int fontHeight,
                                 const ListRuler& ruler) {
    std::map<int, std::map<int, std::vector<std::string>>> rooms;  // column, width, values
    for (const Placed& p : placed)
        if (p.column >= 0)
            rooms[p.column][p.item.rect.Width()].push_back(p.item.text.text);
    std::map<int, int> heights;
    for (const auto& [column, values] : rooms) {
        int height = fontHeight;
        for (const auto& [room, texts] : values)
            height = std::min(height, ValuesHeight(ruler, texts, room, fontHeight, false));
        heights[column] = height;
    }
    return heights;
}

}  // namespace

int ReportRowsOnPage(int line, int height) {
    return std::max(1, (height - 4 * line) / line - 1);
}

ReportPrintPage LayReportPage(const CReportLayout& layout, const std::vector<std::string>& header,
                              int page, int width, int height, int line, int fontHeight,
                              const ListRuler& ruler) {
    ReportPrintPage printed;
    printed.borders = ColumnBorders(layout, width);
    const std::vector<int>& borders = printed.borders;
    const int rowsPerPage = ReportRowsOnPage(line, height);
    const int first = (page - 1) * rowsPerPage;
    printed.rows = std::max(0, std::min(rowsPerPage, layout.RowCount() - first));
    printed.top = 3 * line;  // below the header lines and a free line
    std::vector<Placed> placed;
    for (size_t i = 0; i < header.size(); ++i) {
        const int y = static_cast<int>(i) * line;
        placed.push_back(Place(header[i], {0, y, width, y + line}, fontHeight, false, -1));
    }
    // A text runs on over the empty cells that follow it in its row.
    auto placeRow = [&](int y, const std::vector<std::string>& texts, bool values) {
        for (size_t c = 0; c < texts.size(); ++c) {
            if (texts[c].empty())
                continue;
            size_t next = c + 1;
            while (next < texts.size() && texts[next].empty())
                ++next;
            const ChartRect rect{borders[c] + line / 8, y, borders[next], y + line};
            placed.push_back(
                Place(texts[c], rect, fontHeight, values && c > 0, static_cast<int>(c)));
        }
    };
    placeRow(printed.top, layout.Titles(), false);
    for (int r = 0; r < printed.rows; ++r) {
        std::vector<std::string> texts;
        for (int c = 0; c < layout.ColumnCount(); ++c)
            texts.push_back(layout.CellText(first + r, c));
        placeRow(printed.top + (r + 1) * line, texts, true);
    }
    const std::map<int, int> heights = ColumnHeights(placed, fontHeight, ruler);
    for (Placed& p : placed) {
        const bool drawn = p.column >= 0 ? FitValue(ruler, p.item, 0, heights.at(p.column))
                                         : FitItem(ruler, p.item, 0);
        if (drawn)
            printed.texts.push_back({ruler.shown(p.item.text), p.item.rect, p.item.fontHeight});
    }
    return printed;
}
