/*
 * Finds, changes and indexes the keys of a profile held as ordered lists. ProfileData walks the
 * lists and compares names, both to look up and to edit. ProfileIndex lays hash tables over the
 * same lists without copying them, and its tables hold positions and are chosen by application
 * address, so it has to be built after the last change.
 */
#include "profile/profiledata.h"

#include <algorithm>
#include <functional>

namespace profile {

const KeyEntry* Application::find(std::string_view key) const
{
    auto at = std::find_if(keys.begin(), keys.end(),
                           [&](const KeyEntry& entry) { return entry.name == key; });
    // The result points into the vector, so adding or removing keys or applications can leave it
    // dangling.
    return at == keys.end() ? nullptr : &*at;
}

const Application* ProfileData::find(std::string_view application) const
{
    auto at = std::find_if(applications.begin(), applications.end(),
                           [&](const Application& entry) { return entry.name == application; });
    return at == applications.end() ? nullptr : &*at;
}

const KeyEntry* ProfileData::find(std::string_view application, std::string_view key) const
{
    const Application* found = find(application);
    return found ? found->find(key) : nullptr;
}

bool ProfileData::set(std::string_view application, std::string_view key, std::string_view value)
{
    auto app = std::find_if(applications.begin(), applications.end(),
                            [&](const Application& entry) { return entry.name == application; });
    if (app == applications.end()) {
        applications.push_back({std::string(application), {}});
        // Appending may move the whole list, which makes the old iterator invalid, so it is taken
        // again from the end.
        app = applications.end() - 1;
    }
    auto entry = std::find_if(app->keys.begin(), app->keys.end(),
                              [&](const KeyEntry& candidate) { return candidate.name == key; });
    if (entry == app->keys.end()) {
        app->keys.push_back({std::string(key), std::string(value)});
        return true;
    }
    if (entry->value == value) {
        return false;
    }
    entry->value = value;
    return true;
}

bool ProfileData::remove(std::string_view application, std::string_view key)
{
    auto app = std::find_if(applications.begin(), applications.end(),
                            [&](const Application& entry) { return entry.name == application; });
    if (app == applications.end()) {
        return false;
    }
    auto entry = std::find_if(app->keys.begin(), app->keys.end(),
                              [&](const KeyEntry& candidate) { return candidate.name == key; });
    if (entry == app->keys.end()) {
        return false;
    }
    // The key goes first: this leaves app valid for the test and the erase below, whereas erasing
    // the application first would destroy the list that entry points into.
    app->keys.erase(entry);
    if (app->keys.empty()) {
        applications.erase(app);
    }
    return true;
}

std::size_t NameTable::hashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

namespace {

// Up to this many keys a look-up passes them in order.
constexpr std::size_t shortApplication = 16;

}  // namespace

ProfileIndex::ProfileIndex(const ProfileData& data) : data_(data)
{
    applications_.build(data.applications);
    for (const Application& application : data.applications) {
        // An application of 16 keys gets no table, one of 17 does. The table is filed under the
        // application's address in the profile's own list, hence the loop by reference.
        if (application.keys.size() > shortApplication)
            keys_[&application].build(application.keys);
    }
}

const Application* ProfileIndex::find(std::string_view application) const
{
    std::size_t at = applications_.find(data_.applications, application);
    return at == NameTable::npos ? nullptr : &data_.applications[at];
}

const KeyEntry* ProfileIndex::find(std::string_view application, std::string_view key) const
{
    const Application* found = find(application);
    if (!found)
        return nullptr;
    // The application found is the very element whose address the constructor used, so the address
    // identifies it. No table means a short list, which is walked instead.
    auto table = keys_.find(found);
    if (table == keys_.end())
        return found->find(key);
    // The table knows only positions and hashes, so it needs the list it was built from to compare
    // names.
    std::size_t at = table->second.find(found->keys, key);
    return at == NameTable::npos ? nullptr : &found->keys[at];
}

}  // namespace profile
