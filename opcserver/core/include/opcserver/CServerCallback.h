#pragma once
// The server's address space as the toolkit sees it: a root branch with one branch a meter,
// its items the meters' flows. Everything here runs under the lock of the toolkit's callback
// base, the tree's changes and the poll thread's item writes included. Every change of the
// tree also makes the flat list of identifiers anew, which browsers share and walk without
// the lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "opcserver/CTagBranch.h"
#include "opcserver/StationInfo.h"
#include "opctoolkit/COPCCallback.h"

// What one poll of a meter brought: whether its values and its totals were read.
struct MeterPoll {
    bool valuesRead = false;
    bool totalsRead = false;
};

// The full identifier of every item, depth first from the root: a branch's items in their
// order, then each child branch's.
using FlatIds = std::vector<std::string>;

class CServerCallback : public COPCCallback {
  public:
    // Builds a branch for every meter of the table and gives each meter its branch.
    explicit CServerCallback(CMeterTable& table);
    ~CServerCallback() override;

    // The meter's branch at the end of the root's children.
    void AddMeter(CMeter& meter);
    // Takes the meter's branch out of the tree (browsers in it and held items live on).
    void RemoveMeter(CMeter& meter);
    // Copies the record into the meter's items: read values with a good quality and the
    // time; the items of values or totals that were not read keep value and time and turn bad.
    void PublishMeter(const CMeter& meter, const MeterPoll& poll, FILETIME now);

    CTagBranch& Root() { return *m_root; }
    const std::shared_ptr<CTagBranch>& RootShared() { return m_root; }
    // The flat list as the tree stands, taken in one step without the address-space lock. It
    // never changes: a change of the tree makes a new one, and a browser walks the one it took.
    std::shared_ptr<const FlatIds> FlatIdsNow() const;

    HRESULT QueryItem(const std::string& itemId, int* count, CTag** tag) override;
    HRESULT QueryPropertyList(const std::string& itemId, int count, CTag* tag,
                              std::vector<uint32_t>* ids, std::vector<std::string>* descriptions,
                              std::vector<VARTYPE>* types) override;
    HRESULT ReadProperties(const std::string& itemId, const std::vector<uint32_t>& ids,
                           std::vector<COpcVariant>* values, std::vector<HRESULT>* errors) override;
    COPCBrowser* CreateBrowser() override;
    uint32_t AdjustUpdateRate(uint32_t requestedMs) override;
    CTag* FindTag(const std::string& itemId) override;
    HRESULT FillTag(TagRecord* record, const std::string& itemId) override;
    std::string GetTagItemID(CTag* tag) override;
    HRESULT WriteValue(CTag* tag, const COpcVariant& value) override;
    std::string GetErrorString(HRESULT error) override;
    std::string GetVendorString() override;

  private:
    void AttachBranch(CMeter& meter);
    void RebuildFlatIds();
    void PublishFlatIds(std::shared_ptr<const FlatIds> ids);

    std::string m_strError;
    std::shared_ptr<CTagBranch> m_root;
    // Held only to copy or replace the pointer: it never waits for the tree's lock.
    mutable std::mutex m_flatIdsLock;
    std::shared_ptr<const FlatIds> m_flatIds;
};
