#pragma once
// The upload of a recorder's stored history into a new native data file, without any user
// interface: identification of the recorder's upload design, the range checks, the station
// read, the file preparation and the transfer. The dialog drives it and shows what it
// decides; the transfer runs on a worker thread with an immutable copy of the job while the
// dialog's thread leaves the session alone.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "datafile/K77ConfigImage.h"
#include "link/CModbusMaster.h"
#include "settings/ComParam.h"
#include "settings/ViewDef.h"
#include "upload/UploadJob.h"
#include "upload/UploadRules.h"

class CQFile;

enum class IdentifyResult : uint8_t {
    Identified,
    PortFailed,     // the serial port could not be opened
    UnknownDevice,  // an ASCII identity of no known model
    NoAnswer,       // no probe answered, a read failed or the newest record time is invalid
};

enum class PrepareResult : uint8_t {
    Prepared,
    CreateFailed,  // the file could not be created or its header not written
    FileInUse,     // a view or another instance writes the file of that name
    ConfigFailed,  // a configuration read failed or the configuration is not usable
};

class CUploadSession {
  public:
    static constexpr uint32_t kRingSize = 262144;  // records in each channel's value ring

    CUploadSession();
    ~CUploadSession();
    CUploadSession(const CUploadSession&) = delete;
    CUploadSession& operator=(const CUploadSession&) = delete;

    // Opens the link when needed and finds out which recorder answers and what history it
    // holds. Every result but Identified leaves the session unidentified; when no probe
    // answers, or a read after the identity fails, the link is closed as well. A link held from
    // before whose line has hung up and that nothing answers is opened afresh and the recorder
    // asked once more, so a recorder back behind the port name is found at once.
    IdentifyResult Identify(const _tagComParam& param);
    bool IsIdentified() const { return m_bIdentified; }
    int64_t FirstRecordTime() const { return m_tFirst; }
    int64_t LastRecordTime() const { return m_tLast; }

    // The chosen range (the whole history with `all`) checked and aligned to the record
    // times. A refused range leaves the link open and the session identified.
    UploadRangeCheck PlanRange(bool all, int64_t start, int64_t end, UploadRange* range) const;
    // History designs read the station address from the recorder; false when that fails.
    bool ReadStation();
    // The proposed file name: the station and the range's end (block design) or the newest
    // record time (history designs).
    std::string DefaultFileName(const UploadRange& range) const;

    // Creates the file for path and fills its header from the recorder's configuration;
    // reports the configuration reads as progress. The file is written beside path and takes
    // its place only when the transfer completes; a file of that name that a view or another
    // instance holds is refused. On failure the new file is deleted; a failed
    // configuration read also closes the link and leaves the session unidentified, so the
    // next start identifies the recorder again. Unit texts are stored as the plug-in of the
    // recorder's family hands them over, whatever the interface language.
    PrepareResult Prepare(const std::string& path, const UploadRange& range,
                          const _tagViewDef& view, IUploadProgress& progress);
    // The worker's copy of the prepared upload.
    UploadJob Job() const { return m_job; }
    // Reads the history into the prepared file (worker thread). Ends with the file complete,
    // closed and in place of any older file of its name, or deleted with the older file kept.
    UploadOutcome Transfer(const UploadJob& job, IUploadProgress& progress);

    // Cancel of the transfer or the identification, from any thread: sets the flag the
    // transfer tests once per block or request and interrupts the link's current wait and
    // every later one, so a silent recorder holds nobody up.
    void RequestCancel();
    // Takes a cancel back; only while no other thread uses the session.
    void ClearCancel();
    void CloseLink();
    bool IsLinkOpen() const { return m_link.IsOpen() != 0; }

  private:
    bool OpenLink();
    std::optional<IdentifyResult> AskRecorder();
    IdentifyResult IdentifyAscii(const std::string& answer);
    IdentifyResult IdentifyRtu(const std::string& answer);
    IdentifyResult IdentifyShort(const std::string& answer);
    bool ReadRingTime(bool ascii, uint16_t intervalAddress);
    IdentifyResult Fail();

    bool ReadConfig(bool ascii, uint16_t address, uint16_t length, uint8_t* destination);
    bool PrepareBlocks(const UploadRange& range, const _tagViewDef& view,
                       IUploadProgress& progress);
    bool PrepareByTime(const _tagViewDef& view, IUploadProgress& progress);
    bool PrepareByIndex(const _tagViewDef& view, IUploadProgress& progress);
    bool ReadKDescriptors(const _tagViewDef& view, IUploadProgress& progress);
    bool ReadKTotals();
    void SetDisplay(const _tagViewDef& view);
    void SetChannelLook(int c, const _tagViewDef& view);
    void AbandonFile();

    CModbusMaster m_link;
    std::unique_ptr<CQFile> m_file;
    _tagComParam m_param{};
    std::atomic<bool> m_cancel{false};
    UploadJob m_job;

    bool m_bIdentified = false;
    UploadDesign m_design = UploadDesign::Blocks;
    bool m_bK6 = false;
    int m_nAsciiFamily = -1;
    int m_nByteRate = 0;
    int m_nInterval = 1;
    uint8_t m_nStation = 0;
    uint32_t m_nRingPointer = 0;
    int64_t m_tFirst = 0;
    int64_t m_tLast = 0;
    std::string m_szModel;
    uint8_t m_image[K77Image::kSize] = {};
};
