#pragma once
// The time labels of a data file as the label dialogs see them, in the order they were added:
// a native file's label area, or the "Lable" segment of a file bound to a segmented document.
// Every change reports its outcome as 0 or the string id of the reason it was refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "datafile/CQFile.h"

class CGrfSegment;

struct BookLabel {
    int64_t time = 0;
    std::string text;  // stored bytes, up to the first zero
};

class CLabelBook {
  public:
    explicit CLabelBook(CQFile& file) : m_file(file) {}

    int Count() const;
    BookLabel Get(int k) const;

    // 0, or kLabelAddFailed (a time outside the file, a full label area, a write failure),
    // or kLabelSegmentBlocked.
    uint32_t Add(int64_t t, std::string_view text);
    // The stored text is cut to 15 bytes without splitting a double-byte character.
    uint32_t Rename(int k, std::string_view text);
    uint32_t Delete(int k);
    // Deletes label 0 until none is left; stops at the first refusal with its reason.
    uint32_t DeleteAll();

    // Where label k is after `count` labels from `first` on were deleted; -1 for a deleted one.
    static int IndexAfterDeletion(int k, int first, int count);

  private:
    CGrfSegment* Segment() const;
    bool Segmented() const { return m_file.m_pHistoryDoc != nullptr; }
    // Why a segment change was refused: a segment that other segments follow cannot change
    // its size.
    uint32_t SegmentRefusal() const;

    CQFile& m_file;
};
