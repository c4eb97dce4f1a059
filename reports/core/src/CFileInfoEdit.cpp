/*
 * Keeps an editable copy of a data file's display settings, device alias and channel pages, and
 * writes back just the values that differ from those loaded. The constructor fills the copy and a
 * second set of loaded values to compare with. Moving between channels first stores the page on
 * screen into the copy. Check and RefusedPage test the input without changing anything, so they
 * belong before Apply. Apply then writes to the file's header fields or, for a segmented file, to
 * its data set's tables and their segments.
 */
#include "reports/CFileInfoEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/ValueText.h"
#include "datafile/CGrfFile.h"
#include "datafile/CHistoryDoc.h"
#include "platform/CodePage.h"
#include "platform/TimeFormats.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr size_t kUnitPart = 16;  // the unit field holds the unit, then the signal type

// The edited text cut to its field; an unchanged one as it is.
void StoreText(std::string& stored, const std::string& shown, size_t maxBytes) {
    // Comparing first keeps an untouched text from being cut when it is longer than the limit. GBK
    // characters can take two bytes, so GbkCutLength sets the cut rather than maxBytes alone.
    if (shown != stored)
        stored = shown.substr(0, GbkCutLength(shown, maxBytes));
}

// Writes the text into its field only when it is not the text loaded from there.
void WriteEdited(char* field, const std::string& text, const std::string& loaded, size_t n) {
    // An untouched field keeps its stored bytes exactly, whatever FitText would have made of them.
    if (text != loaded)
        CQFile::FitText(field, text, n);
}

// The value into its stored field only when it is not the value loaded from there.
template <typename Field, typename Value>
void PutEdited(Field& field, const Value& value, const Value& loaded) {
    // The cast may narrow the value, so ranges have to be checked before this. A value nobody
    // edited never passes through it.
    if (value != loaded)
        field = static_cast<Field>(value);
}

// The shown flag, colour and pen width of a page into its channel record or table entry.
template <typename Entry>
void PutEditedPage(Entry& entry, const FileInfoChannel& page, const FileInfoChannel& loaded) {
    PutEdited(entry.nState, page.state, loaded.state);
    PutEdited(entry.clrChnl, page.colour, loaded.colour);
    PutEdited(entry.nPenWidth, page.penWidth, loaded.penWidth);
}

// A grid count the user set is limited to 1 .. 100; an unchanged one stays as stored.
int LimitedGrids(int grids, int loaded) {
    // A stored 0 or 150 survives if left alone, whereas a newly entered 0 becomes 1 and 250
    // becomes 100.
    return grids == loaded ? grids : std::clamp(grids, 1, 100);
}

// The range of a pen width or ring count: what a byte holds, without zero.
bool FitsByte(int n) {
    return n >= 1 && n <= 255;
}

// A missing container or segment is passed over without an error; a short write clears ok. Since
// ok is never set here, one variable can gather the result of several calls.
template <size_t N>
void WriteImage(CGrfFile* container, const char* name, const void* image, bool& ok) {
    CGrfSegment* segment = container ? container->FindSegment(name) : nullptr;
    if (segment && segment->Write(0, N, image) != N)
        ok = false;
}

}  // namespace

CFileInfoEdit::CFileInfoEdit(CQFile& file) : m_file(file) {
    display.gridShown = file.m_bGridShown;
    display.backColour = file.m_clrBk;
    display.gridColour = file.m_clrGrid;
    display.xMode = file.m_nXMode;
    display.yMode = file.m_nYMode;
    display.yLow = file.m_fYLow;
    display.yHigh = file.m_fYHigh;
    display.xGrids = file.m_nXGrids;
    display.yGrids = file.m_nYGrids;
    display.ringCount = file.m_nRingCount;
    display.revolution = file.m_nRevolution;
    display.scientific = file.m_bScientific;
    alias = FieldText({file.m_szDevice, sizeof file.m_szDevice});
    m_loadedAlias = alias;
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        const _tagChnlInfo& info = file.m_Chnl[ch];
        FileInfoChannel& c = m_copy[static_cast<size_t>(ch)];
        c.state = info.nState;
        c.colour = info.clrChnl;
        c.penWidth = info.nPenWidth;
        c.unit = FieldText({info.szUnit, kUnitPart});
        // The signal type starts 16 bytes into the unit field, and each half is read with its own
        // limit.
        c.signalType = FieldText({info.szUnit + kUnitPart, kUnitPart});
        c.tag = FieldText({info.szName, sizeof info.szName});
    }
    // Taken after the copy is filled, so both sides start equal and any later difference is an
    // edit.
    m_loaded = m_copy;
    m_loadedDisplay = display;
}

std::string CFileInfoEdit::IntervalText() const {
    return std::to_string(m_file.GetInterval()) + " S";
}

std::string CFileInfoEdit::PeriodText() const {
    return FormatLocalTime(m_file.GetStartTime(), timefmt::kDateTime) + " => " +
           FormatLocalTime(m_file.GetEndTime(), timefmt::kDateTime);
}

void CFileInfoEdit::StorePage(const FileInfoChannel& shown) {
    if (ChannelCount() == 0)
        return;
    FileInfoChannel& c = m_copy[static_cast<size_t>(m_current)];
    c.state = shown.state;
    c.colour = shown.colour;
    c.penWidth = shown.penWidth;
    // One byte of the part is kept for the terminating zero, which leaves 15 for the text.
    StoreText(c.unit, shown.unit, kUnitPart - 1);
    // In a native file 30 bytes and the zero fill the 31 that ApplyNative writes; a segmented file
    // takes one byte more.
    StoreText(c.tag, shown.tag, Segmented() ? 31 : 30);
    StoreText(c.signalType, shown.signalType, kUnitPart - 1);
}

void CFileInfoEdit::MoveTo(int channel, const FileInfoChannel& shown) {
    // Must come before m_current changes, or the shown values would land in the page being opened.
    StorePage(shown);
    const int n = ChannelCount();
    // The remainder of a negative number is negative in C++, hence the added n: with 8 channels,
    // -1 leads to 7 and 8 leads to 0.
    m_current = n == 0 ? 0 : (channel % n + n) % n;
}

void CFileInfoEdit::NextChannel(const FileInfoChannel& shown) {
    int next = m_current + 1;
    // Skipping goes by the state in the file, so a channel switched off in the dialog is still
    // visited until Apply. With channels 2 and 3 of four off, the step from 1 runs past the end
    // and wraps to 0.
    while (next < ChannelCount() && m_file.m_Chnl[next].nState == kChannelOff)
        ++next;
    MoveTo(next >= ChannelCount() ? 0 : next, shown);
}

void CFileInfoEdit::PrevChannel(const FileInfoChannel& shown) {
    int previous = m_current - 1;
    // The search stops at channel 0 whatever its state; from channel 0 the step wraps to the last
    // channel.
    while (previous > 0 && m_file.m_Chnl[previous].nState == kChannelOff)
        --previous;
    MoveTo(previous < 0 ? ChannelCount() - 1 : previous, shown);
}

// Changes the working copy alone, and the file follows with Apply. Ring count, revolution, number
// style, pen widths and texts keep their edited values.
void CFileInfoEdit::RestoreDefaults(const _tagViewDef& defaults) {
    display.gridShown = 1;
    display.backColour = defaults.clrBk;
    display.gridColour = defaults.clrGrid;
    display.xMode = defaults.nXMode;
    display.yMode = defaults.nYMode;
    display.yLow = defaults.fYLow;
    display.yHigh = defaults.fYHigh;
    display.xGrids = defaults.nXGrids;
    display.yGrids = defaults.nYGrids;
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        FileInfoChannel& c = m_copy[static_cast<size_t>(ch)];
        // The eight default colours repeat: channel 8 gets the colour of channel 0, channel 9 that
        // of channel 1.
        c.colour = defaults.clrChnl[ch % 8];
        // A channel that is off stays off; any other state returns to shown.
        if (c.state != kChannelOff)
            c.state = kChannelShown;
    }
}

uint32_t CFileInfoEdit::Check(const FileInfoDisplay& d, const FileInfoChannel& shown) {
    // Non-finite limits must go first, because comparisons with a NaN are false and it would slip
    // through the range checks below.
    if (!std::isfinite(d.yLow) || !std::isfinite(d.yHigh) || !FitsByte(shown.penWidth) ||
        !FitsByte(d.ringCount))
        return reportid::kValueOutOfRange;
    // In mode 0 a range of -5 to 50 is refused here, while 20 to 20 passes and is caught by the
    // next check.
    if (d.yMode == 0 && (d.yLow < 0.0f || d.yHigh > 100.0f))
        return reportid::kPercentRange;
    if (d.yLow >= d.yHigh)
        return reportid::kYRangeWrong;
    return 0;
}

int CFileInfoEdit::RefusedPage(const FileInfoChannel& shown) const {
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        // The page on screen is judged by its shown values, as its copy may still hold older ones.
        // The first channel with an unusable pen width is returned, or -1 if there is none.
        const FileInfoChannel& page = ch == m_current ? shown : m_copy[static_cast<size_t>(ch)];
        if (!FitsByte(page.penWidth))
            return ch;
    }
    return -1;
}

bool CFileInfoEdit::Apply(const FileInfoChannel& shown) {
    // Brings the edits of the open page into the copy; without it they would be missing from what
    // is written.
    StorePage(shown);
    // The limited counts go back into display, so the caller sees the values that were really
    // applied.
    display.xGrids = LimitedGrids(display.xGrids, m_loadedDisplay.xGrids);
    display.yGrids = LimitedGrids(display.yGrids, m_loadedDisplay.yGrids);
    if (Segmented())
        return ApplySegmented();
    ApplyNative();
    return true;
}

// Fills the header fields of m_file and does not save them itself.
void CFileInfoEdit::ApplyNative() {
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        const FileInfoChannel& c = m_copy[static_cast<size_t>(ch)];
        const FileInfoChannel& loaded = m_loaded[static_cast<size_t>(ch)];
        _tagChnlInfo& info = m_file.m_Chnl[ch];
        PutEditedPage(info, c, loaded);
        WriteEdited(info.szUnit, c.unit, loaded.unit, kUnitPart);
        WriteEdited(info.szUnit + kUnitPart, c.signalType, loaded.signalType, kUnitPart);
        WriteEdited(info.szName, c.tag, loaded.tag, 31);
    }
    const FileInfoDisplay& was = m_loadedDisplay;
    PutEdited(m_file.m_bGridShown, display.gridShown, was.gridShown);
    PutEdited(m_file.m_clrBk, display.backColour, was.backColour);
    PutEdited(m_file.m_clrGrid, display.gridColour, was.gridColour);
    PutEdited(m_file.m_nXMode, display.xMode, was.xMode);
    PutEdited(m_file.m_nYMode, display.yMode, was.yMode);
    PutEdited(m_file.m_nXGrids, display.xGrids, was.xGrids);
    PutEdited(m_file.m_nYGrids, display.yGrids, was.yGrids);
    // The ring count goes through its setter instead of a plain assignment, and just when it was
    // edited.
    if (display.ringCount != was.ringCount)
        m_file.SetRingCount(static_cast<uint8_t>(display.ringCount));
    PutEdited(m_file.m_nRevolution, display.revolution, was.revolution);
    PutEdited(m_file.m_fYLow, display.yLow, was.yLow);
    PutEdited(m_file.m_fYHigh, display.yHigh, was.yHigh);
    PutEdited(m_file.m_bScientific, display.scientific, was.scientific);
    WriteEdited(m_file.m_szDevice, alias, m_loadedAlias, 31);
}

bool CFileInfoEdit::ApplySegmented() {
    CHistoryDoc& document = *m_file.m_pHistoryDoc;
    CMeterDataSet* data = document.GetDataSet();
    // Without a data set nothing in the file has been touched yet when this fails.
    if (!data)
        return false;
    // table and image refer to the document's own structures, so the edits show there at once and
    // remain even if a segment write fails later.
    _tagMeterInfo& table = data->GetMeterInfo();
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        const FileInfoChannel& c = m_copy[static_cast<size_t>(ch)];
        const FileInfoChannel& loaded = m_loaded[static_cast<size_t>(ch)];
        _tagMeterChnl& entry = table.chnl[ch];
        PutEditedPage(entry, c, loaded);
        WriteEdited(entry.szUnit, c.unit, loaded.unit, sizeof entry.szUnit);
        WriteEdited(entry.szName, c.tag, loaded.tag, sizeof entry.szName);
    }
    _tagDispParam& image = document.GetDisplay();
    const FileInfoDisplay& was = m_loadedDisplay;
    PutEdited(image.nYMode, display.yMode, was.yMode);
    PutEdited(image.fYLow, display.yLow, was.yLow);
    PutEdited(image.fYHigh, display.yHigh, was.yHigh);
    PutEdited(image.nYGrids, display.yGrids, was.yGrids);
    PutEdited(image.nXGrids, display.xGrids, was.xGrids);
    PutEdited(image.nRingCount, display.ringCount, was.ringCount);
    PutEdited(image.nRevolution, display.revolution, was.revolution);
    PutEdited(image.bGridShown, display.gridShown, was.gridShown);
    PutEdited(image.clrGrid, display.gridColour, was.gridColour);
    PutEdited(image.clrBk, display.backColour, was.backColour);
    PutEdited(image.bScientific, display.scientific, was.scientific);
    WriteEdited(table.szAlias, alias, m_loadedAlias, sizeof table.szAlias);
    // The alias also goes into the file's own device field, which the constructor reads it from.
    WriteEdited(m_file.m_szDevice, alias, m_loadedAlias, sizeof table.szAlias);
    bool ok = true;
    CGrfFile* container = document.GetContainer();
    // Both structures are written whole, after all edits, and the second is tried even if the
    // first fails. The answer is false if either write came out short.
    WriteImage<sizeof(_tagMeterInfo)>(container, "METER1", &table, ok);
    WriteImage<sizeof(_tagDispParam)>(container, "DMDISP", &image, ok);
    return ok;
}
