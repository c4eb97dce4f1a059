#include "reports/ListFooter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kNumberFromRight = 600;  // the page number's place, in pixels from the right edge

enum Part { kDevice, kTime, kPage, kParts };

ListItem At(int x, int y, const ListText& text, int height) {
    ListItem item;
    item.kind = ListItem::TextAt;
    item.rect = {x, y, x, y};
    item.text = text;
    item.colour = ListColour::Black;
    item.fontHeight = height;
    item.systemFace = true;
    return item;
}

std::array<ListText, kParts> Texts(const ListFooter& f) {
    return {f.device, f.printTime, f.page};
}

std::array<int64_t, kParts> Needs(const ListRuler& ruler, const ListFooter& f, int height) {
    std::array<int64_t, kParts> needs{};
    const std::array<ListText, kParts> texts = Texts(f);
    for (size_t i = 0; i < kParts; ++i)
        needs[i] = ruler.Needed(ruler.shown(texts[i]), height, true);
    return needs;
}

int64_t Sum(const std::array<int64_t, kParts>& a) {
    return a[kDevice] + a[kTime] + a[kPage];
}

// Rooms for the three texts in room pixels. Where all of them fit at six points each gives up
// of its width at the font height in proportion to what it can give up down to six points;
// otherwise the page number keeps its width at six points, the print time what is left up to
// its own, the device name the rest.
std::array<int64_t, kParts> Rooms(const std::array<int64_t, kParts>& full,
                                  const std::array<int64_t, kParts>& least, int64_t room) {
    std::array<int64_t, kParts> rooms{};
    if (Sum(least) <= room) {
        std::array<int64_t, kParts> give{};
        for (size_t i = 0; i < kParts; ++i)
            give[i] = std::max<int64_t>(0, full[i] - least[i]);
        const int64_t spare = room - Sum(least);
        const int64_t given = Sum(give);
        for (size_t i = 0; i < kParts; ++i)
            rooms[i] = least[i] + (given > 0 ? std::min(give[i], spare * give[i] / given) : 0);
        return rooms;
    }
    rooms[kPage] = least[kPage];
    rooms[kTime] = std::clamp<int64_t>(room - least[kPage], 0, least[kTime]);
    rooms[kDevice] = room - rooms[kPage] - rooms[kTime];
    return rooms;
}

// The item fitted to room pixels as a caption is, from its font height down; false when
// nothing of it fits.
bool FitInRoom(const ListRuler& ruler, ListItem& item, int64_t room) {
    item.rect.right =
        item.rect.left + static_cast<int>(std::min<int64_t>(room, std::numeric_limits<int>::max()));
    const bool fitted = room > 0 && FitItem(ruler, item, 0);
    item.rect.right = item.rect.left;
    return fitted;
}

int Width(const ListRuler& ruler, const ListItem& item) {
    return ruler.Needed(ruler.shown(item.text), item.fontHeight, item.systemFace);
}

// The texts fitted to the page's width after the margin, gap pixels apart, where gap is also
// the smallest font height; the page number always, the others where something of them fits.
std::vector<ListItem> FitToWidth(const ListFooter& f, const ListRuler& ruler, int gap) {
    const int64_t room = int64_t{f.width} - f.margin - 2 * gap;
    const std::array<int64_t, kParts> least = Needs(ruler, f, gap);
    std::array<int64_t, kParts> rooms = Rooms(Needs(ruler, f, f.fontHeight), least, room);
    const std::array<ListText, kParts> texts = Texts(f);
    std::array<ListItem, kParts> items;
    for (size_t i = 0; i < kParts; ++i)
        items[i] = At(0, f.top, texts[i], f.fontHeight);
    // The page number's room holds it whole at six points, however narrow the page.
    FitInRoom(ruler, items[kPage], rooms[kPage]);
    const bool device = FitInRoom(ruler, items[kDevice], rooms[kDevice]);
    // Without the device name the print time has its gap too.
    if (!device)
        rooms[kTime] = std::clamp<int64_t>(room + gap - least[kPage], 0, least[kTime]);
    const bool time = FitInRoom(ruler, items[kTime], rooms[kTime]);
    std::vector<ListItem> fitted;
    if (device)
        fitted.push_back(items[kDevice]);
    if (time)
        fitted.push_back(items[kTime]);
    fitted.push_back(items[kPage]);
    return fitted;
}

// The footer on a page too narrow for it at its places: fitted to the width, apart by six
// points, each text as near its place as the others let it stand. The device name stands at
// the margin; the print time at the middle or as far left of it as the page number needs; the
// page number at its place, a margin after the print time, or as far left of that as the page
// ends, but never over the print time.
ListPage Fitted(const ListFooter& f, const ListRuler& ruler) {
    const int gap = std::min(f.fontHeight, ruler.Smallest());  // six points
    std::vector<ListItem> items = FitToWidth(f, ruler, gap);
    const bool device = items.size() == kParts;
    const bool time = items.size() >= 2;
    const int pageWidth = Width(ruler, items.back());
    int after = 0;   // the left edge the next text may stand at
    int wanted = 0;  // the page number's place after the print time
    auto place = [&](ListItem& item, int x) {
        item.rect.left = item.rect.right = x;
        const int right = x + Width(ruler, item);
        after = right + gap;
        wanted = right + f.margin;
    };
    if (device)
        place(items.front(), f.margin);
    if (time) {
        ListItem& item = items[items.size() - 2];
        const int last = f.width - pageWidth - gap - Width(ruler, item);
        place(item, std::max({after, f.margin, std::min(f.width / 2, last)}));
    }
    const int pageAt = std::max(f.width - kNumberFromRight, wanted);
    place(items.back(), std::max(after, std::min(pageAt, f.width - pageWidth)));
    return items;
}

}  // namespace

ListPage FooterItems(const ListFooter& f, const ListRuler& ruler) {
    const int middle = f.width / 2;
    if (!ruler.Measures())
        return {At(f.margin, f.top, f.device, f.fontHeight),
                At(middle, f.top, f.printTime, f.fontHeight),
                At(f.width - kNumberFromRight, f.top, f.page, f.fontHeight)};
    const std::array<int64_t, kParts> need = Needs(ruler, f, f.fontHeight);
    const int64_t pageAt =
        std::max<int64_t>(f.width - kNumberFromRight, middle + need[kTime] + f.margin);
    // Where the texts stand apart at their places, each a space or more before the next (the
    // page number's margin after the print time is a line height, none on a page lower than a
    // line), and the page number starts on the page (a text anchored beyond it is not drawn)
    // and ends on the paper, the footer stands there.
    const int space = ruler.Needed(" ", f.fontHeight, true);
    if (f.margin + need[kDevice] + space <= middle && middle + need[kTime] + space <= pageAt &&
        pageAt < f.width && pageAt + need[kPage] <= int64_t{f.width} + ruler.paperRight)
        return {At(f.margin, f.top, f.device, f.fontHeight),
                At(middle, f.top, f.printTime, f.fontHeight),
                At(static_cast<int>(pageAt), f.top, f.page, f.fontHeight)};
    // A page lower than two line heights has no font height; its texts are drawn in the
    // painter's own size, which nothing shrinks from, so they are fitted from six points.
    if (f.fontHeight <= 0) {
        ListFooter sixPoints = f;
        sixPoints.fontHeight = ruler.Smallest();
        return Fitted(sixPoints, ruler);
    }
    return Fitted(f, ruler);
}
