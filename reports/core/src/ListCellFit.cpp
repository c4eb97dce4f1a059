#include "reports/ListCellFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSmallestPoints = 6;
constexpr int kPointsPerInch = 72;
const std::string kEllipsis = "…";

// The byte length of the first n characters of a UTF-8 text.
size_t CharactersBytes(const std::string& text, size_t n) {
    size_t at = 0;
    for (size_t i = 0; i < n && at < text.size(); ++i)
        do
            ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return at;
}

size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The largest height from height down to the smallest at which the text fits room; 0 when
// it does not fit even there.
int FittingHeight(const ListRuler& ruler, const std::string& text, int room, int height,
                  bool systemFace) {
    const int smallest = std::min(height, ruler.Smallest());
    const int full = ruler.Needed(text, height, systemFace);
    if (full <= room)
        return height;
    // Widths grow about in proportion to the height: start from that estimate and step down.
    int h = std::min(height - 1, static_cast<int>(static_cast<int64_t>(height) * room / full));
    while (h >= smallest && ruler.Needed(text, h, systemFace) > room)
        --h;
    return h >= smallest ? h : 0;
}

// The most leading characters of text that fit room at height followed by the mark.
std::string CutToFit(const ListRuler& ruler, const std::string& text, int room, int height,
                     bool systemFace) {
    size_t low = 0;  // characters known to fit
    size_t high = CharacterCount(text);
    auto fits = [&](size_t n) {
        return ruler.Needed(text.substr(0, CharactersBytes(text, n)) + kEllipsis, height,
                            systemFace) <= room;
    };
    if (!fits(0))
        return {};
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return text.substr(0, CharactersBytes(text, low)) + kEllipsis;
}

}  // namespace

int ListRuler::Smallest() const {
    return (kSmallestPoints * dpi + kPointsPerInch - 1) / kPointsPerInch;
}

int ListRuler::Needed(const std::string& text, int height, bool systemFace) const {
    return static_cast<int>(std::ceil(width(text, height, systemFace)));
}

CellFit FitCaption(const ListRuler& ruler, const std::string& text, int room, int height,
                   bool systemFace) {
    if (const int h = FittingHeight(ruler, text, room, height, systemFace); h > 0)
        return {text, h};
    const int smallest = std::min(height, ruler.Smallest());
    return {CutToFit(ruler, text, room, smallest, systemFace), smallest};
}

CellFit FitNumber(const ListRuler& ruler, const std::string& text, int room, int height,
                  bool systemFace) {
    if (const int h = FittingHeight(ruler, text, room, height, systemFace); h > 0)
        return {text, h};
    const int smallest = std::min(height, ruler.Smallest());
    const int mark = std::max(1, ruler.Needed("#", smallest, systemFace));
    size_t marks = static_cast<size_t>(std::max(0, room / mark));
    while (marks > 0 && ruler.Needed(std::string(marks, '#'), smallest, systemFace) > room)
        --marks;
    return {std::string(marks, '#'), smallest};
}

namespace {

CellFit FitIn(const ListRuler& ruler, const ListItem& item, const std::string& shown, int room) {
    if (room <= 0)
        return {};
    return item.text.kind == ListText::Plain
               ? FitNumber(ruler, shown, room, item.fontHeight, item.systemFace)
               : FitCaption(ruler, shown, room, item.fontHeight, item.systemFace);
}

}  // namespace

bool FitItem(const ListRuler& ruler, ListItem& item, int inset) {
    const std::string shown = ruler.shown(item.text);
    if (shown.empty())
        return true;
    CellFit fit = FitIn(ruler, item, shown, item.rect.Width());
    if (fit.text.empty()) {
        // Before a cell is left empty its margins give way.
        fit = FitIn(ruler, item, shown, item.rect.Width() + 2 * inset);
        if (fit.text.empty())
            return false;
        item.rect.left -= inset;
        item.rect.right += inset;
    }
    if (fit.text != shown) {
        item.text = ListText{};
        item.text.text = fit.text;
    }
    item.fontHeight = fit.height;
    return true;
}
