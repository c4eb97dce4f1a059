#include "opcserver/CServerBrowser.h"

#include <cstring>
#include <mutex>

#include "opcserver/CServerCallback.h"
#include "opcserver/CTagBranch.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CodePage.h"

CServerBrowser::CServerBrowser(CServerCallback* callback)
    : COPCBrowser(callback), m_pCurrent(callback->RootShared()) {}

// Without the lock: a client that has hung up ends without waiting for anyone. A branch taken
// out of the tree that goes with the browser is nobody else's any more.
CServerBrowser::~CServerBrowser() = default;

CServerCallback* CServerBrowser::Callback() const {
    return static_cast<CServerCallback*>(m_pCallback);
}

int CServerBrowser::MoveUp() {
    std::lock_guard lock(Callback()->Lock());
    if (m_pCurrent->Parent() == nullptr)
        return 0;
    // Every branch hangs from the root, which the callback holds.
    m_pCurrent = Callback()->RootShared();
    m_nPosition = 0;
    return 1;
}

int CServerBrowser::MoveDown(const std::string& branch) {
    std::lock_guard lock(Callback()->Lock());
    std::shared_ptr<CTagBranch> child = m_pCurrent->FindChild(branch);
    if (!child)
        return 0;
    m_pCurrent = std::move(child);
    m_nPosition = 0;
    return 1;
}

int CServerBrowser::BeginBrowse(int type, const std::string& nameFilter, uint16_t dataTypeFilter,
                                uint32_t accessFilter) {
    m_nType = type;
    m_strFilter = nameFilter;
    m_nDataTypeFilter = dataTypeFilter;
    m_nAccessFilter = accessFilter;
    if (type == BrowseFlat) {
        // One step, whatever the size of the address space: the list is made when the tree
        // changes, and the walk needs no lock.
        m_flatIds = Callback()->FlatIdsNow();
        m_pCurrent = Callback()->RootShared();
    }
    m_nPosition = 0;
    return 0;
}

const char* CServerBrowser::GetItemID(const std::string& itemName) {
    std::lock_guard lock(Callback()->Lock());
    if (m_pCurrent->FindItem(itemName) == nullptr)
        return HandOut("");
    return HandOut(m_pCurrent->GetPath() + itemName);
}

const std::string* CServerBrowser::TakeEntry() {
    if (m_nType == BrowseFlat) {
        if (!m_flatIds || m_nPosition >= m_flatIds->size())
            return nullptr;
        return &(*m_flatIds)[m_nPosition++];
    }
    // The lock is held for taking one entry, never for the filter's matching: a client's
    // listing must not hold up the poll thread or another client.
    std::lock_guard lock(Callback()->Lock());
    const std::string* at = nullptr;
    if (m_nType == BrowseBranches && m_nPosition < m_pCurrent->Children().size())
        at = &m_pCurrent->Children()[m_nPosition]->Name();
    if (m_nType == BrowseItems && m_nPosition < m_pCurrent->Items().size())
        at = &m_pCurrent->Items()[m_nPosition]->Name();
    if (at == nullptr)
        return nullptr;
    ++m_nPosition;
    m_strTaken = *at;
    return &m_strTaken;
}

const char* CServerBrowser::Next() {
    while (!Cancelled()) {
        const std::string* entry = TakeEntry();
        if (entry == nullptr)
            break;
        if (m_strFilter.empty() || OpcMatchFilter(entry->c_str(), m_strFilter.c_str(), 0) != 0)
            return HandOut(*entry);
    }
    return HandOut("");
}

const char* CServerBrowser::HandOut(const std::string& text) {
    const size_t length = GbkCutLength(text, m_szName.size() - 1);
    std::memcpy(m_szName.data(), text.data(), length);
    m_szName[length] = '\0';
    return m_szName.data();
}
