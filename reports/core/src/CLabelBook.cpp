/*
 * Reads and edits a history file's labels by index, whichever of two storages holds them. When
 * Segmented() is false the work goes to m_file; otherwise Segment() looks the label segment up
 * afresh on each call, and its fixed-size records are read or changed there. Adding goes through
 * m_file in both cases. The editing calls return 0 on success and otherwise the id of a refusal
 * text.
 */
#include "reports/CLabelBook.h"

#include "datafile/CGrfFile.h"
#include "datafile/CHistoryDoc.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "reports/ReportTextIds.h"

CGrfSegment* CLabelBook::Segment() const {
    CGrfFile* container = m_file.m_pHistoryDoc->GetContainer();
    return container ? container->FindSegment("Lable") : nullptr;
}

// A segment with others behind it in the container gets its own refusal text; a missing segment,
// or one that is last, gets the general one.
uint32_t CLabelBook::SegmentRefusal() const {
    CGrfFile* container = m_file.m_pHistoryDoc->GetContainer();
    const CGrfSegment* segment = Segment();
    if (container && segment && container->GetSegments().back().get() != segment)
        return reportid::kLabelSegmentBlocked;
    return reportid::kLabelChangeFailed;
}

int CLabelBook::Count() const {
    if (!Segmented())
        return m_file.GetLabelCount();
    const CGrfSegment* segment = Segment();
    return segment ? static_cast<int>(segment->GetRecordCount()) : 0;
}

BookLabel CLabelBook::Get(int k) const {
    char text[16] = {};
    if (!Segmented()) {
        const int64_t t = m_file.GetLabel(k, text);
        return {t, FieldText({text, sizeof text})};
    }
    uint8_t record[CGrfSegment::kRecordSize] = {};
    const CGrfSegment* segment = Segment();
    // k is checked first, because a negative k would become a huge offset in the unsigned
    // multiplication. A short read also gives an empty label.
    if (!segment || k < 0 || k >= Count() ||
        segment->Read(uint64_t{CGrfSegment::kRecordSize} * k, sizeof record, record) !=
            sizeof record)
        return {};
    return {ReadU32(record), FieldText({reinterpret_cast<const char*>(record + 4), 16})};
}

uint32_t CLabelBook::Add(int64_t t, std::string_view text) {
    if (m_file.AddLabel(t, text))
        return 0;
    if (Segmented() && SegmentRefusal() == reportid::kLabelSegmentBlocked)
        return reportid::kLabelSegmentBlocked;
    return reportid::kLabelAddFailed;
}

uint32_t CLabelBook::Rename(int k, std::string_view text) {
    if (!Segmented())
        return m_file.RenameLabel(k, text) ? 0 : reportid::kLabelChangeFailed;
    CGrfSegment* segment = Segment();
    char field[CGrfSegment::kRecordTextSize];
    CQFile::FitText(field, text, sizeof field);
    if (!segment || k < 0 ||
        !segment->WriteRecordText(static_cast<uint32_t>(k), reinterpret_cast<uint8_t*>(field)))
        return reportid::kLabelChangeFailed;
    return 0;
}

uint32_t CLabelBook::Delete(int k) {
    if (!Segmented())
        return m_file.DeleteLabel(k) ? 0 : reportid::kLabelChangeFailed;
    CGrfSegment* segment = Segment();
    if (!segment || k < 0 || !segment->DeleteRecord(static_cast<uint32_t>(k)))
        return SegmentRefusal();
    return 0;
}

// Deletes from the front until none is left. A refusal ends the loop, and labels deleted before it
// stay deleted.
uint32_t CLabelBook::DeleteAll() {
    while (Count() > 0) {
        if (const uint32_t refused = Delete(0))
            return refused;
    }
    return 0;
}

// With first 2 and count 3, index 1 stays 1, index 4 is gone (-1) and index 6 becomes 3.
int CLabelBook::IndexAfterDeletion(int k, int first, int count) {
    if (k < first)
        return k;
    return k < first + count ? -1 : k - count;
}
