#pragma once
// One node of the address space: the root, or a meter's branch with its items. A branch holds
// one reference of each of its items (the toolkit may hold more) and its child branches;
// browsers share a branch they stand in, so a branch taken out of the tree lives on for them.
// Read and changed under the callback's lock.
#include <memory>
#include <string>
#include <vector>

#include "opcserver/CMeterTag.h"

struct _tagStationInfo;

class CTagBranch {
  public:
    CTagBranch(std::string name, CTagBranch* parent);
    ~CTagBranch();
    CTagBranch(const CTagBranch&) = delete;
    CTagBranch& operator=(const CTagBranch&) = delete;

    // A meter's branch: "%d通道瞬时流量" (VT_R4) for every channel, then "%d通道累积流量"
    // (VT_R8) for a meter with totals.
    static std::shared_ptr<CTagBranch> ForMeter(const _tagStationInfo& meter, CTagBranch* root);

    const std::string& Name() const { return m_strName; }
    CTagBranch* Parent() const { return m_pParent; }
    // Empty for the root, else the parent's path, the name and ".".
    std::string GetPath() const;
    // A dotted identifier: a child branch's name, ".", and the rest within that child; names
    // compare without regard to letter case.
    CMeterTag* FindItem(const std::string& id) const;
    std::shared_ptr<CTagBranch> FindChild(const std::string& name) const;

    void AddItem(CMeterTag* item) { m_items.push_back(item); }
    const std::vector<CMeterTag*>& Items() const { return m_items; }
    std::vector<std::shared_ptr<CTagBranch>>& Children() { return m_children; }
    const std::vector<std::shared_ptr<CTagBranch>>& Children() const { return m_children; }

  private:
    std::string m_strName;
    std::vector<CMeterTag*> m_items;
    std::vector<std::shared_ptr<CTagBranch>> m_children;
    CTagBranch* m_pParent;  // the root outlives every branch and every browser
};

// The item names of a meter's channel c (from 1), GBK.
std::string InstantItemName(int channel);
std::string TotalItemName(int channel);
