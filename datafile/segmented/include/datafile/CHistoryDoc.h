#pragma once
// The history document of a segmented data file ("RDZ"): opens the container, takes the
// configuration through its adapter, binds the channel table and the history, and adds the
// segments a file lacks (display settings, channel table, history). Opening may therefore
// change the file; the document never creates one.
#include <memory>
#include <string>

#include "datafile/CGrfFile.h"
#include "datafile/CMeterDataSet.h"
#include "datafile/GrfOpenError.h"
#include "datafile/GrfRecords.h"

class CHistoryDoc {
  public:
    CHistoryDoc() = default;
    CHistoryDoc(const CHistoryDoc&) = delete;
    CHistoryDoc& operator=(const CHistoryDoc&) = delete;

    bool Open(const std::string& path);
    // Display defaults from the program's default display settings.
    static void InitDisplay(_tagDispParam* display);

    CMeterDataSet* GetDataSet() const { return m_dataSet.get(); }
    // The display block in memory; the file information dialog edits it and rewrites the
    // "DMDISP" data in place.
    _tagDispParam& GetDisplay() { return m_display; }
    const _tagDispParam& GetDisplay() const { return m_display; }
    const std::string& GetConfigType() const { return m_configType; }
    int GetStationAddress() const { return m_stationAddress; }
    CGrfFile* GetContainer() const { return m_container.get(); }
    const std::string& GetFileName() const { return m_fileName; }
    // The system error of a failed open (0 when the file was opened but not accepted).
    int GetError() const { return m_openError.systemError; }
    // Why the open failed; kind None after a successful open.
    const GrfOpenError& GetOpenError() const { return m_openError; }

  private:
    void LoadDisplay();
    bool LoadConfiguration();
    bool Refuse(GrfOpenError::Kind kind);

    std::unique_ptr<CMeterDataSet> m_dataSet;
    _tagDispParam m_display{};
    std::string m_configType;
    int m_stationAddress = 0;
    std::unique_ptr<CGrfFile> m_container;
    std::string m_fileName;
    GrfOpenError m_openError;
};
