#pragma once
// One client's walk through the address space: the current branch (shared, so a meter
// deleted under it does not pull it away), a browse type, a name filter and the position of
// the next entry. A flat browse takes the callback's flat list in one step and walks it
// without the lock; the walks of a branch's children or items take the lock for one entry at a
// time. The name filter is always matched outside the lock. Once cancelled, Next ends the walk.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "opctoolkit/COPCBrowser.h"

class CServerCallback;
class CTagBranch;

class CServerBrowser : public COPCBrowser {
  public:
    explicit CServerBrowser(CServerCallback* callback);
    ~CServerBrowser() override;

    int GetOrganization() override { return 1; }
    int MoveUp() override;
    int MoveDown(const std::string& branch) override;
    int BeginBrowse(int type, const std::string& nameFilter, uint16_t dataTypeFilter,
                    uint32_t accessFilter) override;
    const char* GetItemID(const std::string& itemName) override;
    const char* Next() override;
    void Reset() override { m_nPosition = 0; }

  private:
    // The entry at the position, the position moved past it; null at the end. A flat entry
    // lies in the flat list taken, any other in m_strTaken.
    const std::string* TakeEntry();
    const char* HandOut(const std::string& text);

    CServerCallback* Callback() const;

    size_t m_nPosition = 0;
    std::shared_ptr<CTagBranch> m_pCurrent;
    std::shared_ptr<const std::vector<std::string>> m_flatIds;
    std::string m_strTaken;
    int m_nType = BrowseNone;
    std::string m_strFilter;
    uint16_t m_nDataTypeFilter = 0;  // stored, not applied
    uint32_t m_nAccessFilter = 0;    // stored, not applied
    std::array<char, 256> m_szName{};
};
