/*
 * Builds the branch of a meter and finds items in the tree by their dotted identifiers. ForMeter
 * creates all instant values first and then all totals, an order CServerCallback::PublishMeter
 * counts on when it matches items to channels. Names are compared through SameMeterName, so
 * lookups ignore the case of ASCII letters.
 */
#include "opcserver/CTagBranch.h"

#include "opcserver/MeterName.h"
#include "opcserver/StationInfo.h"

namespace {
// "通道瞬时流量" and "通道累积流量" in GBK.
constexpr const char* kInstant = "\xCD\xA8\xB5\xC0\xCB\xB2\xCA\xB1\xC1\xF7\xC1\xBF";
constexpr const char* kTotal = "\xCD\xA8\xB5\xC0\xC0\xDB\xBB\xFD\xC1\xF7\xC1\xBF";
}  // namespace

std::string InstantItemName(int channel) {
    return std::to_string(channel) + kInstant;
}

std::string TotalItemName(int channel) {
    return std::to_string(channel) + kTotal;
}

CTagBranch::CTagBranch(std::string name, CTagBranch* parent)
    : m_strName(std::move(name)), m_pParent(parent) {}

// Gives up the branch's reference to each item; an item that a client still holds outlives the
// branch.
CTagBranch::~CTagBranch() {
    for (CMeterTag* item : m_items)
        item->Release();
}

std::shared_ptr<CTagBranch> CTagBranch::ForMeter(const _tagStationInfo& meter, CTagBranch* root) {
    auto branch = std::make_shared<CTagBranch>(meter.strName, root);
    // Channels count from 1 in the item names but from 0 in the record's arrays.
    for (int c = 1; c <= meter.nChnl; ++c)
        branch->AddItem(new CMeterTag(InstantItemName(c), *branch, VT_R4));
    if (meter.bIsAcc != 0) {
        for (int c = 1; c <= meter.nChnl; ++c)
            branch->AddItem(new CMeterTag(TotalItemName(c), *branch, VT_R8));
    }
    return branch;
}

// The root adds nothing, so a meter named A has the path "A." and its items follow directly.
std::string CTagBranch::GetPath() const {
    return m_pParent == nullptr ? std::string() : m_pParent->GetPath() + m_strName + ".";
}

CMeterTag* CTagBranch::FindItem(const std::string& id) const {
    // A branch name may hold "." itself: every "." is tried as the end of the branch name (a
    // branch without children has none to try, which keeps a long dotted identifier cheap).
    for (size_t dot = m_children.empty() ? std::string::npos : id.find('.');
         dot != std::string::npos; dot = id.find('.', dot + 1)) {
        // With a branch "a.b" and the identifier "a.b.x", the first round looks for a branch "a"
        // and fails; the second finds "a.b" and searches it for "x".
        const std::shared_ptr<CTagBranch> child = FindChild(id.substr(0, dot));
        CMeterTag* item = child ? child->FindItem(id.substr(dot + 1)) : nullptr;
        if (item != nullptr)
            return item;
    }
    for (CMeterTag* item : m_items) {
        if (SameMeterName(item->Name(), id))
            return item;
    }
    return nullptr;
}

std::shared_ptr<CTagBranch> CTagBranch::FindChild(const std::string& name) const {
    for (const auto& child : m_children) {
        if (SameMeterName(child->Name(), name))
            return child;
    }
    return nullptr;
}
