/*
 * Publishes the meters as a tree of OPC items, one branch per meter under a single root, and
 * answers the toolkit's lookups, property queries and browsing from it. Polled readings arrive
 * through PublishMeter, which carries a meter's record into the value, quality and time of its
 * items. The flat list of identifiers is a separate snapshot with a lock of its own: it is
 * replaced whole when a meter is added or removed, never changed in place, so a browser can walk
 * its copy without holding up the poll thread.
 */
#include "opcserver/CServerCallback.h"

#include <algorithm>

#include "opcserver/CServerBrowser.h"

namespace {

constexpr uint32_t kShortestUpdateMs = 10;

struct Property {
    uint32_t id;
    const char* description;
};

// The item properties of the OPC Data Access standard that every item has.
constexpr Property kProperties[] = {
    {1, "Item Canonical DataType"}, {2, "Item Value"},         {3, "Item Quality"},
    {4, "Item Timestamp"},          {5, "Item Access Rights"}, {101, "Item Description"},
};

// The types announced here have to match the variants PropertyValue builds. Data type (1) and
// quality (3) share the default, VT_I2.
VARTYPE PropertyType(uint32_t id, const CTag& tag) {
    switch (id) {
        case 2:
            return tag.m_nativeDataType;
        case 4:
            return VT_DATE;
        case 5:
            return VT_I4;
        case 101:
            return VT_BSTR;
        default:
            return VT_I2;
    }
}

// False for an identifier the table does not have.
bool PropertyValue(uint32_t id, const CTag& tag, COpcVariant* value) {
    switch (id) {
        case 1:
            *value = COpcVariant::I2(static_cast<int16_t>(tag.m_nativeDataType));
            return true;
        case 2:
            *value = tag.m_value;
            return true;
        case 3:
            *value = COpcVariant::I2(static_cast<int16_t>(tag.m_quality));
            return true;
        case 4:
            *value = COpcVariant::Date(FileTimeToVariantDate(tag.m_timestamp));
            return true;
        case 5:
            *value = COpcVariant::I4(3);
            return true;
        case 101:
            *value = COpcVariant::Text("Item Description goes here");
            return true;
        default:
            return false;
    }
}

// Runs under the caller's lock, so that a client never sees a new value with an old quality. When
// read is false the value passed in is ignored.
void Publish(CTag* item, const COpcVariant& value, bool read, FILETIME now) {
    if (!read) {
        item->m_quality = OPC_QUALITY_COMM_FAILURE;  // value and time of the last good read
        return;
    }
    item->m_value = value;
    item->m_timestamp = now;
    item->m_quality = OPC_QUALITY_GOOD;
}

// Lists a branch's own items before those of its children, depth first. The root's path is empty,
// so the identifiers start with the meter's name.
void AppendFlatIds(const CTagBranch& branch, FlatIds* ids) {
    const std::string path = branch.GetPath();
    for (const CMeterTag* item : branch.Items())
        ids->push_back(path + item->Name());
    for (const auto& child : branch.Children())
        AppendFlatIds(*child, ids);
}

}  // namespace

// The list is built once after all branches hang in the tree, not once per meter. It also has to
// exist before AddMeter, which copies it.
CServerCallback::CServerCallback(CMeterTable& table)
    : m_root(std::make_shared<CTagBranch>("Root", nullptr)) {
    for (CMeter& meter : table)
        AttachBranch(meter);
    RebuildFlatIds();
}

CServerCallback::~CServerCallback() = default;

// The meter and the tree share the branch, while the branch knows its root only by a plain
// pointer. The items are laid out from the record as it is now, so nChnl and bIsAcc have to be
// filled in before.
void CServerCallback::AttachBranch(CMeter& meter) {
    meter.branch = CTagBranch::ForMeter(*meter.info, m_root.get());
    m_root->Children().push_back(meter.branch);
}

// The caller gets a share in the list, which therefore lives on while a browser walks it, even
// after a newer one has been published.
std::shared_ptr<const FlatIds> CServerCallback::FlatIdsNow() const {
    std::lock_guard lock(m_flatIdsLock);
    return m_flatIds;
}

void CServerCallback::PublishFlatIds(std::shared_ptr<const FlatIds> ids) {
    std::lock_guard lock(m_flatIdsLock);
    m_flatIds.swap(ids);  // the old list goes (when no browser walks it) outside the lock
}

void CServerCallback::RebuildFlatIds() {
    auto ids = std::make_shared<FlatIds>();
    AppendFlatIds(*m_root, ids.get());
    PublishFlatIds(std::move(ids));
}

// Extends a copy of the current list instead of walking the whole tree again; the copy leaves
// browsers on the old list undisturbed.
void CServerCallback::AddMeter(CMeter& meter) {
    std::lock_guard lock(Lock());
    AttachBranch(meter);
    // The root's last child: its identifiers come after all the others.
    auto ids = std::make_shared<FlatIds>(*FlatIdsNow());
    AppendFlatIds(*meter.branch, ids.get());
    PublishFlatIds(std::move(ids));
}

void CServerCallback::RemoveMeter(CMeter& meter) {
    std::lock_guard lock(Lock());
    auto& children = m_root->Children();
    // The branch is found by pointer, so meter.branch may be reset only after this. A browser
    // standing in the branch keeps it alive through its own share.
    children.erase(std::remove(children.begin(), children.end(), meter.branch), children.end());
    meter.branch.reset();
    RebuildFlatIds();
}

// Expects the record to be stored already and the branch to be attached. The quality of values and
// totals is set separately: when only the totals fail, the instant values still turn good.
void CServerCallback::PublishMeter(const CMeter& meter, const MeterPoll& poll, FILETIME now) {
    std::lock_guard lock(Lock());
    const _tagStationInfo& info = *meter.info;
    const std::vector<CMeterTag*>& items = meter.branch->Items();
    // The smaller of the two counts keeps the index inside the items, should the record name more
    // channels than the branch has.
    const size_t channels = std::min<size_t>(info.nChnl, items.size());
    for (size_t c = 0; c < channels; ++c)
        Publish(items[c], COpcVariant::R4(info.fValue[c]), poll.valuesRead, now);
    // The totals follow the instant values: with 4 channels and totals, items 0 to 3 are values
    // and 4 to 7 totals. A meter without totals has only 4 items, and the loop ends before its
    // first step.
    for (size_t c = 0; channels + c < items.size() && c < channels; ++c)
        Publish(items[channels + c], COpcVariant::R8(info.dTotal[c]), poll.totalsRead, now);
}

HRESULT CServerCallback::QueryItem(const std::string& itemId, int* count, CTag** tag) {
    std::lock_guard lock(Lock());
    CMeterTag* item = m_root->FindItem(itemId);
    if (item == nullptr)
        return OPC_E_UNKNOWNITEMID;
    *count = static_cast<int>(std::size(kProperties));
    *tag = item;
    return S_OK;
}

HRESULT CServerCallback::QueryPropertyList(const std::string&, int count, CTag* tag,
                                           std::vector<uint32_t>* ids,
                                           std::vector<std::string>* descriptions,
                                           std::vector<VARTYPE>* types) {
    if (tag == nullptr)
        return OPC_E_UNKNOWNITEMID;
    std::lock_guard lock(Lock());
    // Keeps the index inside the table: a negative count lists nothing, one above 6 lists all 6.
    const int filled = std::clamp(count, 0, static_cast<int>(std::size(kProperties)));
    for (int i = 0; i < filled; ++i) {
        ids->push_back(kProperties[i].id);
        descriptions->push_back(kProperties[i].description);
        types->push_back(PropertyType(kProperties[i].id, *tag));
    }
    return S_OK;
}

HRESULT CServerCallback::ReadProperties(const std::string& itemId, const std::vector<uint32_t>& ids,
                                        std::vector<COpcVariant>* values,
                                        std::vector<HRESULT>* errors) {
    std::lock_guard lock(Lock());
    const CMeterTag* item = m_root->FindItem(itemId);
    if (item == nullptr)
        return OPC_E_UNKNOWNITEMID;
    // Sized in advance so that each result sits at the index of its request. An unknown identifier
    // marks only its own entry with an error; the others are still filled and the call succeeds.
    values->assign(ids.size(), COpcVariant());
    errors->assign(ids.size(), S_OK);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!PropertyValue(ids[i], *item, &(*values)[i]))
            (*errors)[i] = OPC_E_INVALID_PID;
    }
    return S_OK;
}

COPCBrowser* CServerCallback::CreateBrowser() {
    return new CServerBrowser(this);
}

// A request for 0 ms becomes 10, one for 250 stays 250.
uint32_t CServerCallback::AdjustUpdateRate(uint32_t requestedMs) {
    return std::max(requestedMs, kShortestUpdateMs);
}

// Null when there is no such item; otherwise the caller owns one reference and has to release it.
CTag* CServerCallback::FindTag(const std::string& itemId) {
    std::lock_guard lock(Lock());
    CMeterTag* item = m_root->FindItem(itemId);
    if (item != nullptr)
        item->AddRef();  // before the lock goes: a deleted meter cannot take it away
    return item;
}

HRESULT CServerCallback::FillTag(TagRecord* record, const std::string& itemId) {
    std::lock_guard lock(Lock());
    const CMeterTag* item = m_root->FindItem(itemId);
    if (item == nullptr)
        return OPC_E_UNKNOWNITEMID;
    record->nativeDataType = item->m_nativeDataType;
    record->accessRights = item->m_accessRights;
    return S_OK;
}

// The cast holds because the tags handed out by QueryItem and FindTag are CMeterTag objects.
std::string CServerCallback::GetTagItemID(CTag* tag) {
    return static_cast<CMeterTag*>(tag)->ItemId();
}

// Converts the value to the item's own type and keeps it in the tag only. Nothing is sent to the
// meter, and the next good poll overwrites it.
HRESULT CServerCallback::WriteValue(CTag* tag, const COpcVariant& value) {
    return VariantChangeType(&tag->m_value, value, tag->m_nativeDataType);
}

std::string CServerCallback::GetErrorString(HRESULT) {
    std::lock_guard lock(Lock());
    m_strError = "Vendor Error string";
    return m_strError;
}

std::string CServerCallback::GetVendorString() {
    return "Valmoreth-inc";
}
