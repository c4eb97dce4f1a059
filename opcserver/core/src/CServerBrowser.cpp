#include "opcserver/CServerBrowser.h"

#include <cstring>
#include <mutex>

#include "opcserver/CServerCallback.h"
#include "opcserver/CTagBranch.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CodePage.h"

CServerBrowser::CServerBrowser(CServerCallback* callback)
    : COPCBrowser(callback), m_pCurrent(callback->RootShared()) {}

CServerBrowser::~CServerBrowser() {
    std::lock_guard lock(Callback()->Lock());
    m_pCurrent.reset();
}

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
    std::lock_guard lock(Callback()->Lock());
    m_nType = type;
    m_strFilter = nameFilter;
    m_nDataTypeFilter = dataTypeFilter;
    m_nAccessFilter = accessFilter;
    if (type == BrowseFlat) {
        m_flatList.clear();
        BuildFlatList(Callback()->Root());
        m_pCurrent = Callback()->RootShared();
    }
    m_nPosition = 0;
    return 0;
}

void CServerBrowser::BuildFlatList(const CTagBranch& branch) {
    if (Cancelled())
        return;  // nobody waits for the list any more: the lock is given back at once
    const std::string path = branch.GetPath();
    for (const CMeterTag* item : branch.Items())
        m_flatList.push_back(path + item->Name());
    for (const auto& child : branch.Children())
        BuildFlatList(*child);
}

const char* CServerBrowser::GetItemID(const std::string& itemName) {
    std::lock_guard lock(Callback()->Lock());
    if (m_pCurrent->FindItem(itemName) == nullptr)
        return HandOut("");
    return HandOut(m_pCurrent->GetPath() + itemName);
}

const std::string* CServerBrowser::EntryAt(size_t position) const {
    switch (m_nType) {
        case BrowseBranches: {
            const auto& children = m_pCurrent->Children();
            return position < children.size() ? &children[position]->Name() : nullptr;
        }
        case BrowseItems: {
            const auto& items = m_pCurrent->Items();
            return position < items.size() ? &items[position]->Name() : nullptr;
        }
        case BrowseFlat:
            return position < m_flatList.size() ? &m_flatList[position] : nullptr;
        default:
            return nullptr;
    }
}

const char* CServerBrowser::Next() {
    while (!Cancelled()) {
        std::string entry;
        {
            // The lock is held for taking one entry, never for the filter's matching: a
            // client's listing must not hold up the poll thread or another client.
            std::lock_guard lock(Callback()->Lock());
            const std::string* at = EntryAt(m_nPosition);
            if (at == nullptr)
                return HandOut("");
            entry = *at;
            ++m_nPosition;
        }
        if (m_strFilter.empty() || OpcMatchFilter(entry.c_str(), m_strFilter.c_str(), 0) != 0)
            return HandOut(entry);
    }
    return HandOut("");
}

const char* CServerBrowser::HandOut(const std::string& text) {
    const size_t length = GbkCutLength(text, m_szName.size() - 1);
    std::memcpy(m_szName.data(), text.data(), length);
    m_szName[length] = '\0';
    return m_szName.data();
}
