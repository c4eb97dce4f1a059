#pragma once
// A file mapped into memory, read-write or read-only. The mapping covers exactly the length
// asked for; growth goes through the file (WriteAt or SetFileSize) followed by Map again, so
// nothing is ever touched beyond the mapped length. A writable open takes the writer's lock
// (WriterLock.h) and fails when another writer holds the file.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class MappedFile {
  public:
    // How long ReadAt trusts the file size it last saw before asking the file again.
    static constexpr std::chrono::milliseconds kSizeRecheckInterval{20};

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Opens an existing file (create: make it when missing, empty). A writable open fails with
    // EWOULDBLOCK when another writer holds the file.
    bool Open(const std::string& path, bool writable, bool create = false);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Maps [0, length) of the file; length 0 maps the whole file. Fails when the file is
    // shorter than length.
    bool Map(uint64_t length = 0);
    void Unmap();

    uint8_t* Data() const { return m_data; }
    uint64_t MappedLength() const { return m_length; }
    uint64_t FileSize() const;
    // True when [offset, offset + count) lies in the mapping and in the file on disk: pages of
    // a file cut short under the mapping fault on access.
    bool Covers(uint64_t offset, uint64_t count) const;
    // Copies [offset, offset + count) of the mapping for the reads of values in a loop, where
    // asking the file for its size each time (as Covers does) would cost more than the read.
    // False for a range outside the mapping or beyond the file size last seen, which is at
    // most kSizeRecheckInterval old; a page cut off the file meanwhile gives false, never a
    // fault. The part of the last page cut off within that interval may still read as zeros.
    // Several threads may read one file at once. Never a way to write: a write beyond the end
    // must be refused before it is made (Covers).
    bool ReadAt(uint64_t offset, void* destination, size_t count) const;
    // ReadAt for a run of `count` elements of `size` bytes, `stride` bytes apart from offset on,
    // packed into destination: one check of the size and one guard for a whole run of values.
    // False, with nothing copied that may be trusted, when any element cannot be read.
    bool ReadStrided(uint64_t offset, size_t stride, size_t size, size_t count,
                     void* destination) const;

    // Writes through the file descriptor, growing the file when needed; the mapping is not
    // changed (call Map to see the new length).
    bool WriteAt(uint64_t offset, const void* bytes, size_t count);
    bool SetFileSize(uint64_t size);
    // Grows the file to size with every block allocated, so that writing through a mapping can
    // never meet a full disk (which would end the process with SIGBUS); false when the space is
    // not there.
    bool Allocate(uint64_t size);
    bool Flush();

    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

  private:
    uint64_t SizeSeen() const;
    void RefreshSize() const;

    int m_fd = -1;
    bool m_writable = false;
    uint8_t* m_data = nullptr;
    uint64_t m_length = 0;
    std::string m_path;
    // The file size ReadAt last saw and when (steady clock, nanoseconds); 0 asks again.
    mutable std::atomic<uint64_t> m_sizeSeen{0};
    mutable std::atomic<int64_t> m_sizeSeenAt{0};
};
