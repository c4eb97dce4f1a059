#pragma once
// The edit of a data file's display settings and channel settings behind the file information
// dialog. It works on a copy of what it edits and writes back only that: into the data file
// object's header fields and channel records (saved by the caller's WriteHeader), or, for a
// file bound to a segmented document, into the document's channel table and display block and
// their "METER1" and "DMDISP" segments. Totals, ranges and limits are never written, and
// every other field only when it was edited: the others keep the bytes they were loaded with
// (a ring count the reader shows as 10, a grid count outside 1 .. 100, a flag of 2).
#include <array>
#include <cstdint>
#include <string>

#include "datafile/CQFile.h"
#include "settings/ViewDef.h"

struct FileInfoDisplay {
    int gridShown = 0;
    uint32_t backColour = 0;
    uint32_t gridColour = 0;
    int xMode = 0;
    int yMode = 0;
    float yLow = 0.0f;
    float yHigh = 100.0f;
    int xGrids = 10;
    int yGrids = 10;
    int ringCount = 10;  // round-chart grid count
    int revolution = 2;  // round-chart time index: 0 eight hours, 1 twelve, 2 a day
    int scientific = 0;
};

// One channel page; texts are stored bytes.
struct FileInfoChannel {
    int state = 0;  // 0 hidden, 1 shown, 2 switched off
    uint32_t colour = 0;
    int penWidth = 1;
    std::string unit;        // at most 15 bytes
    std::string tag;         // at most 31 bytes (30 in a native file)
    std::string signalType;  // at most 15 bytes
};

class CFileInfoEdit {
  public:
    explicit CFileInfoEdit(CQFile& file);

    FileInfoDisplay display;
    std::string alias;  // device name, stored bytes

    CQFile& File() const { return m_file; }
    int Current() const { return m_current; }
    const FileInfoChannel& Page() const { return m_copy[static_cast<size_t>(m_current)]; }
    // The texts of the facts shown read-only.
    std::string IntervalText() const;
    std::string PeriodText() const;

    // Page changes store the page shown into its channel first. Next skips switched-off
    // channels and wraps to channel 0; previous skips them down to channel 0 and wraps to the
    // last channel.
    void NextChannel(const FileInfoChannel& shown);
    void PrevChannel(const FileInfoChannel& shown);
    // Store the shown page into the current channel, then show the given one (wrapped into
    // the channels).
    void MoveTo(int channel, const FileInfoChannel& shown);
    // Store the shown page into the current channel. A text that differs from the page's is
    // cut to its field; an unchanged one keeps its bytes.
    void StorePage(const FileInfoChannel& shown);
    // The default display settings; every channel takes default colour i mod 8 and, unless
    // switched off, is shown. Unsaved edits of the page shown are discarded.
    void RestoreDefaults(const _tagViewDef& defaults);

    // 0 when the settings can be written; else the string id of the message: 61270 a
    // percent range outside 0 .. 100, 61271 Y low not below Y high, kValueOutOfRange a
    // non-finite Y limit or a pen width or round-chart grid count outside 1 .. 255.
    static uint32_t Check(const FileInfoDisplay& display, const FileInfoChannel& shown);
    // The first channel whose pen width does not fit a byte (1 .. 255), with the shown page
    // standing for the current channel; -1 when every page can be written.
    int RefusedPage(const FileInfoChannel& shown) const;

    // Stores the shown page and writes everything edited back (edited grid counts limited to
    // 1 .. 100). False when a segment of a segmented file could not be rewritten.
    bool Apply(const FileInfoChannel& shown);

  private:
    bool Segmented() const { return m_file.m_pHistoryDoc != nullptr; }
    int ChannelCount() const { return m_file.GetChannelCount(); }
    void ApplyNative();
    bool ApplySegmented();

    CQFile& m_file;
    int m_current = 0;
    std::array<FileInfoChannel, CQFile::kMaxChannels> m_copy{};
    // The pages and settings as loaded, to tell the edited ones.
    std::array<FileInfoChannel, CQFile::kMaxChannels> m_loaded{};
    FileInfoDisplay m_loadedDisplay;
    std::string m_loadedAlias;
};
