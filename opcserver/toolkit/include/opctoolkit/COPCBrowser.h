#pragma once
// One client's browsing context in a server's address space; the server derives from it.
// The toolkit creates it through COPCCallback::CreateBrowser and deletes it.
#include <atomic>
#include <cstdint>
#include <string>

class COPCCallback;

enum BrowseType : int { BrowseNone = 0, BrowseBranches = 1, BrowseItems = 2, BrowseFlat = 3 };

class COPCBrowser {
  public:
    explicit COPCBrowser(COPCCallback* callback) : m_pCallback(callback) {}
    virtual ~COPCBrowser() = default;
    COPCBrowser(const COPCBrowser&) = delete;
    COPCBrowser& operator=(const COPCBrowser&) = delete;

    virtual int GetOrganization() = 0;  // 1 hierarchical
    virtual int MoveUp() = 0;           // 1 moved, 0 at the top
    virtual int MoveDown(const std::string& branch) = 0;
    virtual int BeginBrowse(int type, const std::string& nameFilter, uint16_t dataTypeFilter,
                            uint32_t accessFilter) = 0;
    // Texts stay valid until the browser's next call; empty: not found, or the end.
    virtual const char* GetItemID(const std::string& itemName) = 0;
    virtual const char* Next() = 0;
    virtual void Reset() = 0;

    // A flag the toolkit sets when nobody waits for the answers any more (it stops serving, or
    // the client has hung up): a listing then ends at once.
    void SetCancel(const std::atomic<bool>* cancel) { m_pCancel = cancel; }

  protected:
    bool Cancelled() const { return m_pCancel != nullptr && m_pCancel->load(); }

    COPCCallback* m_pCallback;

  private:
    const std::atomic<bool>* m_pCancel = nullptr;
};
