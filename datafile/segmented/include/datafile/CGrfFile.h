#pragma once
// The container of a segmented data file: the file, mapped whole, and its named segments in
// file order. The container owns one object per segment; every user works on that object,
// so what one user appends the others see at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datafile/CGrfFileIO.h"
#include "datafile/CGrfSegment.h"
#include "datafile/GrfOpenError.h"

class CGrfFile {
  public:
    CGrfFile() = default;
    ~CGrfFile();
    CGrfFile(const CGrfFile&) = delete;
    CGrfFile& operator=(const CGrfFile&) = delete;

    // Opens the existing file and scans it; on failure the reason is kept and the file is
    // released. A file whose chain of
    // segments stops before its end is damaged and refused as it is.
    bool Open(const std::string& path);
    // Exact, case-sensitive name; null when not listed.
    CGrfSegment* FindSegment(const std::string& name) const;
    // A new segment bound behind the last listed one, its header not yet written (the
    // caller writes it, appends data, and writes it again). Null when the name is listed or
    // the listed segments do not end exactly where the file ends (a cut file, or a segment
    // added and not yet written). info holds 14 bytes.
    CGrfSegment* AddSegment(const std::string& name, uint32_t size, const uint8_t* info);

    const std::vector<std::unique_ptr<CGrfSegment>>& GetSegments() const { return m_segments; }
    bool IsOpen() const { return m_open; }
    const std::string& GetPath() const { return m_path; }
    // The system error of a failed open (0 for a damaged file).
    int GetError() const { return m_openError.systemError; }
    // Why Open failed; kind None after a successful open.
    const GrfOpenError& GetOpenError() const { return m_openError; }
    void Close();

  private:
    enum class ScanStep { Next, End, Damaged };

    // Lists the segments from byte 0 to the end of the file; a last segment whose size field
    // is 0 gets its real size, in the file too. False for a damaged header (bad CRC, size
    // below a header) and for bytes behind the chain that are no header.
    bool Scan();
    ScanStep ScanAt(uint64_t& position, uint64_t fileSize);
    ScanStep Damaged(GrfOpenError::Kind kind, uint64_t position = 0, uint64_t size = 0);
    uint64_t ChainEnd() const;

    std::vector<std::unique_ptr<CGrfSegment>> m_segments;
    std::unique_ptr<CGrfFileIO> m_file;
    bool m_open = false;
    std::string m_path;
    GrfOpenError m_openError;
};
