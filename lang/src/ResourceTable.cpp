/*
 * Keeps resources in ordered maps by id and fills them one file at a time. Parse reads a file
 * through RcParser into a table of its own and merges that only when it has no fault and no id
 * already held, so a failed file changes nothing. Single lookups return pointers into the maps,
 * null for an unknown id, while accelerators are returned as a copy. The listings walk the maps in
 * key order, so tables filled in a different order can still be compared.
 */
#include "ResourceTable.h"

#include "RcParser.h"

namespace {

// The pointer refers to the value inside the map and holds as long as that entry exists.
template <typename Map>
const typename Map::mapped_type* Find(const Map& map, const typename Map::key_type& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string MenuEntryShape(uint32_t menu, const LangMenuEntry& entry) {
    // Indexed by the value of LangMenuEntry::Kind, so the order must match the enum.
    static const char* const kKinds[] = {"ITEM", "SEPARATOR", "POPUP", "END"};
    std::string shape = "MENU " + std::to_string(menu) + " " + kKinds[entry.kind];
    if (entry.kind == LangMenuEntry::Item)
        shape += " " + std::to_string(entry.id);
    return shape;
}

}  // namespace

bool ResourceTable::Parse(std::string_view text, const std::string& fileName, std::string& error) {
    ResourceTable file;
    RcParser parser(file);
    std::string fault;
    if (!parser.Parse(text, fault)) {
        // The fault already starts with its line number, hence no space after the colon. A merge
        // fault below names the entry instead and has no line.
        error = fileName + ":" + fault;
        return false;
    }
    if (!Merge(file, fault)) {
        error = fileName + ": " + fault + " is defined twice";
        return false;
    }
    return true;
}

const std::string* ResourceTable::FindString(uint32_t id) const {
    return Find(m_strings, id);
}

const std::vector<LangMenuEntry>* ResourceTable::FindMenu(uint32_t id) const {
    return Find(m_menus, id);
}

std::vector<LangAccel> ResourceTable::Accelerators(uint32_t id) const {
    const auto* table = Find(m_accels, id);
    // An unknown id and a table without keys look the same to the caller.
    return table ? *table : std::vector<LangAccel>{};
}

const std::string* ResourceTable::FindDialogText(uint32_t dialog, uint32_t control) const {
    return Find(m_dialogs, {dialog, control});
}

const std::string* ResourceTable::FindIcon(uint32_t id) const {
    return Find(m_icons, id);
}

std::vector<uint32_t> ResourceTable::StringIds() const {
    std::vector<uint32_t> ids;
    for (const auto& [id, text] : m_strings)
        ids.push_back(id);
    return ids;
}

std::vector<std::string> ResourceTable::Shape() const {
    std::vector<std::string> shape;
    for (const auto& [id, text] : m_strings)
        shape.push_back("STRING " + std::to_string(id));
    for (const auto& [id, entries] : m_menus) {
        shape.push_back("MENU " + std::to_string(id));
        for (const auto& entry : entries)
            shape.push_back(MenuEntryShape(id, entry));
    }
    // The keys are part of the shape, so a shortcut that differs between languages shows as a
    // difference. Keys keep the order in which they were added.
    for (const auto& [id, accels] : m_accels)
        for (const auto& accel : accels)
            shape.push_back("ACCEL " + std::to_string(id) + " " + accel.keys + " " +
                            std::to_string(accel.command));
    for (const auto& [key, text] : m_dialogs)
        shape.push_back("DIALOG " + std::to_string(key.first) + " " + std::to_string(key.second));
    for (const auto& [id, image] : m_icons)
        shape.push_back("ICON " + std::to_string(id));
    return shape;
}

std::vector<std::string> ResourceTable::Texts() const {
    std::vector<std::string> texts;
    for (const auto& [id, text] : m_strings)
        texts.push_back(text);
    // Separators and End markers carry no text and are left out.
    for (const auto& [id, entries] : m_menus)
        for (const auto& entry : entries)
            if (entry.kind == LangMenuEntry::Item || entry.kind == LangMenuEntry::Popup)
                texts.push_back(entry.text);
    for (const auto& [key, text] : m_dialogs)
        texts.push_back(text);
    return texts;
}

bool ResourceTable::AddString(uint32_t id, std::string text) {
    // On a duplicate id emplace leaves the first text in place and reports false.
    return m_strings.emplace(id, std::move(text)).second;
}

std::vector<LangMenuEntry>* ResourceTable::AddMenu(uint32_t id) {
    // Adding further menus does not move this one, so the parser can go on filling it through the
    // pointer.
    auto [it, added] = m_menus.try_emplace(id);
    return added ? &it->second : nullptr;
}

void ResourceTable::AddAccel(uint32_t table, LangAccel accel) {
    m_accels[table].push_back(std::move(accel));
}

bool ResourceTable::AddDialogText(uint32_t dialog, uint32_t control, std::string text) {
    // Control ids need to be unique only within their dialog, since the key is the pair.
    return m_dialogs.emplace(std::pair{dialog, control}, std::move(text)).second;
}

bool ResourceTable::AddIcon(uint32_t id, std::string image) {
    return m_icons.emplace(id, std::move(image)).second;
}

// All checks run before anything is moved, so a duplicate leaves this table untouched.
bool ResourceTable::Merge(ResourceTable& other, std::string& duplicate) {
    for (const auto& [id, text] : other.m_strings)
        if (m_strings.count(id)) {
            duplicate = "STRING " + std::to_string(id);
            return false;
        }
    for (const auto& [id, entries] : other.m_menus)
        if (m_menus.count(id)) {
            duplicate = "MENU " + std::to_string(id);
            return false;
        }
    for (const auto& [key, text] : other.m_dialogs)
        if (m_dialogs.count(key)) {
            duplicate = "DIALOG " + std::to_string(key.first) + " " + std::to_string(key.second);
            return false;
        }
    for (const auto& [id, image] : other.m_icons)
        if (m_icons.count(id)) {
            duplicate = "ICON " + std::to_string(id);
            return false;
        }
    // map::merge would silently leave duplicates behind in other; after the checks above there are
    // none.
    m_strings.merge(other.m_strings);
    m_menus.merge(other.m_menus);
    m_dialogs.merge(other.m_dialogs);
    m_icons.merge(other.m_icons);
    // Accelerator tables may be spread over several files: keys for an id already present are
    // appended, not rejected.
    for (auto& [id, accels] : other.m_accels)
        for (auto& accel : accels)
            AddAccel(id, std::move(accel));
    return true;
}
