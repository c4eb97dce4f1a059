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
    m_dataSet.reset();
    m_error = 0;
    m_errorText.clear();
    m_container = std::make_unique<CGrfFile>();
    if (!m_container->Open(path)) {
        m_error = m_container->GetError();
        m_errorText = m_container->GetErrorText();
        return false;
    }
    m_fileName = path.substr(path.find_last_of('/') + 1);
    return LoadConfiguration();
}

bool CHistoryDoc::Refuse(std::string reason) {
    m_errorText = std::move(reason);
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
    if (stored != nullptr)
        return;
    CGrfSegment* added =
        m_container->AddSegment("DMDISP", 0, CGrfSegment::MakeInfo("DISPLATPARAM").data());
    if (added != nullptr && added->Append(&m_display, sizeof m_display) == sizeof m_display)
        added->WriteHeader();
}

bool CHistoryDoc::LoadConfiguration() {
    CGrfSegment* config = m_container->FindSegment("CONFIG");
    if (config == nullptr)
        return Refuse("the file holds no configuration (CONFIG)");
    const auto info = config->GetInfo();
    const char* type = reinterpret_cast<const char*>(info.data());
    m_configType.assign(type, strnlen(type, kConfigTypeSize));
    const std::unique_ptr<CPGConfig> adapter = CPGConfig::CreateConfig(m_configType);
    if (!adapter)
        return Refuse("configuration type \"" + m_configType + "\" is not known");
    if (!adapter->Load(config))
        return Refuse("the configuration is incomplete");
    m_stationAddress = adapter->GetStationAddress();
    // Everything that can refuse the file is checked before the first segment is added, so a
    // refused file stays as it was.
    std::string refusal = CMeterDataSet::BindRefusal(*adapter, *m_container);
    if (!refusal.empty())
        return Refuse(std::move(refusal));
    LoadDisplay();
    auto dataSet = std::make_unique<CMeterDataSet>();
    if (!dataSet->Bind(*adapter, m_container.get()))
        return Refuse("the missing segments cannot be added");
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
