/*
 * Opens a segmented file as a document: container, configuration, display settings and data set,
 * in that order. The type in the info of "CONFIG" picks the adapter that decodes the
 * configuration. Segments the file lacks are added on the way, so opening can write to it. Each
 * failure leaves its kind in m_openError and no data set.
 */
#include "datafile/CHistoryDoc.h"

#include <cstring>
#include <utility>

#include "datafile/CPGConfig.h"
#include "settings/ViewSettings.h"

namespace {
constexpr size_t kConfigTypeSize = 6;
constexpr int kDefaultRevolution = 2;  // 24 hours
}  // namespace

bool CHistoryDoc::Open(const std::string& path) {
    // The data set points into the old container, so it has to go before the container is
    // replaced.
    m_dataSet.reset();
    m_openError = {};
    m_container = std::make_unique<CGrfFile>();
    if (!m_container->Open(path)) {
        m_openError = m_container->GetOpenError();
        return false;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which takes the whole
    // path.
    m_fileName = path.substr(path.find_last_of('/') + 1);
    return LoadConfiguration();
}

bool CHistoryDoc::Refuse(GrfOpenError::Kind kind) {
    m_openError.kind = kind;
    return false;
}

// The stored display block, or the defaults, stored as a new "DMDISP" segment. A block that
// cannot be stored is still used.
void CHistoryDoc::LoadDisplay() {
    const CGrfSegment* stored = m_container->FindSegment("DMDISP");
    if (stored != nullptr && stored->GetDataSize() >= sizeof m_display &&
        stored->Read(0, sizeof m_display, &m_display) == sizeof m_display)
        return;
    InitDisplay(&m_display);
    // A stored block that is too short stays in the file; the defaults serve in memory only.
    if (stored != nullptr)
        return;
    CGrfSegment* added =
        m_container->AddSegment("DMDISP", 0, CGrfSegment::MakeInfo("DISPLATPARAM").data());
    // Append has raised the size, so the header is written after it.
    if (added != nullptr && added->Append(&m_display, sizeof m_display) == sizeof m_display)
        added->WriteHeader();
}

bool CHistoryDoc::LoadConfiguration() {
    CGrfSegment* config = m_container->FindSegment("CONFIG");
    if (config == nullptr)
        return Refuse(GrfOpenError::Kind::NoConfiguration);
    const auto info = config->GetInfo();
    const char* type = reinterpret_cast<const char*>(info.data());
    // The type may fill its six bytes without a closing zero.
    m_configType.assign(type, strnlen(type, kConfigTypeSize));
    const std::unique_ptr<CPGConfig> adapter = CPGConfig::CreateConfig(m_configType);
    if (!adapter) {
        m_openError.name = m_configType;
        return Refuse(GrfOpenError::Kind::UnknownConfigType);
    }
    if (!adapter->Load(config))
        return Refuse(GrfOpenError::Kind::ConfigIncomplete);
    m_stationAddress = adapter->GetStationAddress();
    // Everything that can refuse the file is checked before the first segment is added, so a
    // refused file stays as it was.
    const GrfOpenError::Kind refusal = CMeterDataSet::BindRefusal(*adapter, *m_container);
    if (refusal != GrfOpenError::Kind::None)
        return Refuse(refusal);
    // The display block comes before Bind, which adds "METER1" and then "HISDAT". In a file with
    // none of them the history thus ends up last, and it must, since a segment followed by another
    // takes no more records.
    LoadDisplay();
    auto dataSet = std::make_unique<CMeterDataSet>();
    if (!dataSet->Bind(*adapter, m_container.get()))
        return Refuse(GrfOpenError::Kind::SegmentsNotAdded);
    m_dataSet = std::move(dataSet);
    return true;
}

void CHistoryDoc::InitDisplay(_tagDispParam* display) {
    _tagViewDef view{};
    LoadViewDefaults(&view);
    *display = {};
    display->nYMode = view.nYMode;
    display->fYLow = view.fYLow;
    display->fYHigh = view.fYHigh;
    display->nYGrids = view.nYGrids;
    display->nXGrids = view.nXGrids;
    display->bGridShown = view.bGridShown;
    display->clrGrid = view.clrGrid;
    display->clrBk = view.clrBk;
    display->nRingCount = 0;
    display->nRevolution = kDefaultRevolution;
    display->bScientific = 1;
}
