#pragma once
// Memory-mapped read and write access to one existing file. The view always covers the
// whole file: every write that reaches past the mapped end goes through the file and is
// followed by a fresh mapping, so nothing is ever written past the mapping.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/MappedFile.h"

class CGrfFileIO {
  public:
    static constexpr uint32_t kRecordSize = 20;

    explicit CGrfFileIO(const std::string& path);
    virtual ~CGrfFileIO();
    CGrfFileIO(const CGrfFileIO&) = delete;
    CGrfFileIO& operator=(const CGrfFileIO&) = delete;

    // Closes what is open, then opens the existing file read-write and maps all of it; an
    // empty path reopens the stored one. On failure the system error becomes the last error.
    bool OpenExisting(const std::string& path = {});
    bool IsOpen() const { return m_file.IsOpen(); }

    // length bytes at offset; 0 (destination untouched) when they lie beyond the file.
    size_t Read(uint64_t offset, size_t length, void* destination) const;
    // With grow the bytes go through the file, which may grow, and the file is mapped again;
    // otherwise they are copied into the view. A write that does not fit the view goes through the
    // file as well. Returns length, or 0 on failure.
    size_t Write(uint64_t offset, size_t length, const void* source, bool grow);
    // The n 20-byte records after the record at offset move down by one record.
    bool RemoveRecords(uint64_t offset, uint32_t n);

    uint64_t GetFileSize() const;
    int GetError() const { return m_lastError; }
    const std::string& GetPath() const { return m_path; }
    void Close();

  private:
    bool MapWhole();
    bool InView(uint64_t offset, uint64_t length) const;

    int m_lastError = 0;
    MappedFile m_file;
    std::string m_path;
};
