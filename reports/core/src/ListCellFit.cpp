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

bool AllFit(const ListRuler& ruler, const std::vector<std::string>& texts, int room, int height,
            bool systemFace) {
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return ruler.Needed(text, height, systemFace) <= room;
    });
}

// The largest height from height down to the smallest at which every text fits room; 0 when
// they do not all fit even there.
int FittingHeight(const ListRuler& ruler, const std::vector<std::string>& texts, int room,
                  int height, bool systemFace) {
    const int smallest = std::min(height, ruler.Smallest());
    auto fit = [&](int h) { return AllFit(ruler, texts, room, h, systemFace); };
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, ruler.Needed(text, height, systemFace));
    // Texts that take no width (none, or only empty ones) fit any room, a column squeezed
    // to nothing by a narrow page included.
    if (widest <= room || widest == 0)
        return height;
    // Widths grow about in proportion to the height: start from that estimate and step down.
    // Glyph widths are not exactly proportional, so the estimate may lie below the smallest,
    // which is always tried.
    int h = std::min(height - 1, static_cast<int>(static_cast<int64_t>(height) * room / widest));
    for (h = std::max(h, smallest); h >= smallest && !fit(h);)
        --h;
    return h >= smallest ? h : 0;
}

int FittingHeight(const ListRuler& ruler, const std::string& text, int room, int height,
                  bool systemFace) {
    return FittingHeight(ruler, std::vector<std::string>{text}, room, height, systemFace);
}

// The most leading characters of text that fit room at height followed by the mark.
std::string CutToFit(const ListRuler& ruler, const std::string& text, int room, int height,
                     bool systemFace) {
    size_t low = 0;  // characters known to fit
    // A cut leaves at least one character off: the whole text is no cut.
    size_t high = std::max<size_t>(CharacterCount(text), 1) - 1;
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

// As many "#" marks as fit room at height, counted with the width of one mark as measured.
std::string Marks(const ListRuler& ruler, int room, int height, bool systemFace) {
    const double mark = ruler.width("#", height, systemFace);
    size_t marks = mark > 0 && room > 0 ? static_cast<size_t>(room / mark) : 0;
    while (marks > 0 && ruler.Needed(std::string(marks, '#'), height, systemFace) > room)
        --marks;
    return std::string(marks, '#');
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

namespace {

ChartRect Widened(ChartRect r, int inset) {
    r.left -= inset;
    r.right += inset;
    return r;
}

// The item shows text, which replaces what it showed, at height.
void Show(ListItem& item, const std::string& shown, const std::string& text, int height) {
    if (text != shown) {
        item.text = ListText{};
        item.text.text = text;
    }
    item.fontHeight = height;
}

// "#" marks at the smallest height in the item's rect, or in its whole cell where not one fits
// the rect. False when not one fits even there.
bool ShowMarks(const ListRuler& ruler, ListItem& item, const std::string& shown, int inset) {
    const int smallest = std::min(item.fontHeight, ruler.Smallest());
    std::string marks = Marks(ruler, item.rect.Width(), smallest, item.systemFace);
    if (marks.empty()) {
        const ChartRect whole = Widened(item.rect, inset);
        marks = Marks(ruler, whole.Width(), smallest, item.systemFace);
        if (marks.empty())
            return false;
        item.rect = whole;
    }
    Show(item, shown, marks, smallest);
    return true;
}

}  // namespace

int ValuesHeight(const ListRuler& ruler, const std::vector<std::string>& values, int room,
                 int height, bool systemFace) {
    int h = FittingHeight(ruler, values, room, height, systemFace);
    if (h == 0)
        return std::min(height, ruler.Smallest());
    // The search starts from an estimate in proportion to the height; where smaller glyphs are
    // narrower than that, a larger height still fits.
    while (h + 1 < height && AllFit(ruler, values, room, h + 1, systemFace))
        ++h;
    return h;
}

bool FitValue(const ListRuler& ruler, ListItem& item, int inset, int height) {
    const std::string shown = ruler.shown(item.text);
    if (shown.empty())
        return true;
    const int needed = ruler.Needed(shown, height, item.systemFace);
    if (needed > item.rect.Width()) {
        const ChartRect whole = Widened(item.rect, inset);
        // Before a value shows marks its cell's margins give way.
        if (needed > whole.Width())
            return ShowMarks(ruler, item, shown, inset);
        item.rect = whole;
    }
    Show(item, shown, shown, height);
    return true;
}

bool FitItem(const ListRuler& ruler, ListItem& item, int inset) {
    const std::string shown = ruler.shown(item.text);
    if (shown.empty())
        return true;
    if (item.text.kind == ListText::Plain)
        return FitValue(
            ruler, item, inset,
            ValuesHeight(ruler, {shown}, item.rect.Width(), item.fontHeight, item.systemFace));
    auto fitIn = [&](const ChartRect& r) {
        return r.Width() > 0 ? FitCaption(ruler, shown, r.Width(), item.fontHeight, item.systemFace)
                             : CellFit{};
    };
    CellFit fit = fitIn(item.rect);
    if (fit.text.empty()) {
        // Before a caption is left out its cell's margins give way.
        const ChartRect whole = Widened(item.rect, inset);
        fit = fitIn(whole);
        if (fit.text.empty())
            return false;
        item.rect = whole;
    }
    Show(item, shown, fit.text, fit.height);
    return true;
}
