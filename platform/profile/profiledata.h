// The contents of one profile: applications, each holding keys, each key
// holding a value of bytes. Applications and keys keep the order in which they
// were added; names compare exactly, with case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace profile {

struct KeyEntry {
    std::string name;
    std::string value;  // any bytes, NUL included
};

struct Application {
    std::string name;
    std::vector<KeyEntry> keys;

    const KeyEntry* find(std::string_view key) const;
};

struct ProfileData {
    std::vector<Application> applications;

    const Application* find(std::string_view application) const;
    const KeyEntry* find(std::string_view application, std::string_view key) const;

    // Adds the key, or replaces its value in place; the application is added
    // at the end when it is missing. Returns false when the key already held
    // exactly this value.
    bool set(std::string_view application, std::string_view key, std::string_view value);

    // Removes the key; an application whose last key goes is removed with it,
    // since an application exists only through its keys. Returns false when
    // the key was not there.
    bool remove(std::string_view application, std::string_view key);
};

// The names of a list of applications or keys, found in constant time: a
// table of open addressing, at most half full.
class NameTable {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    // Takes the names of the list; false when a name is given twice.
    template <typename Entries>
    bool build(const Entries& entries);
    // The position of the name in the list the table was built from; npos
    // when it is not there.
    template <typename Entries>
    std::size_t find(const Entries& entries, std::string_view name) const;

private:
    // A slot holds a position plus one in its low half (0: the slot is
    // free) and the high half of the name's hash, so that most names that
    // differ are told apart without a look at the list.
    static constexpr int half = 32;
    static std::size_t hashOf(std::string_view name);
    static std::uint64_t slotFor(std::size_t position, std::size_t hash)
    {
        return (std::uint64_t(hash) >> half << half) | std::uint64_t(position + 1);
    }
    static bool sameHash(std::uint64_t slot, std::size_t hash)
    {
        return (slot >> half) == (std::uint64_t(hash) >> half);
    }
    static std::size_t positionIn(std::uint64_t slot)
    {
        return std::size_t(slot & ((std::uint64_t(1) << half) - 1)) - 1;
    }

    std::vector<std::uint64_t> slots_;
};

// Look-ups in constant time in a profile that no longer changes; the profile
// must outlive the index.
class ProfileIndex {
public:
    explicit ProfileIndex(const ProfileData& data);

    const Application* find(std::string_view application) const;
    const KeyEntry* find(std::string_view application, std::string_view key) const;

private:
    const ProfileData& data_;
    NameTable applications_;
    // Of the applications with more keys than a look-up from the first is
    // worth.
    std::unordered_map<const Application*, NameTable> keys_;
};

template <typename Entries>
bool NameTable::build(const Entries& entries)
{
    std::size_t size = 2;
    while (size < 2 * entries.size())
        size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t hash = hashOf(entries[i].name);
        std::size_t at = hash & (size - 1);
        for (; slots_[at] != 0; at = (at + 1) & (size - 1)) {
            if (sameHash(slots_[at], hash) &&
                entries[positionIn(slots_[at])].name == entries[i].name)
                return false;
        }
        slots_[at] = slotFor(i, hash);
    }
    return true;
}

template <typename Entries>
std::size_t NameTable::find(const Entries& entries, std::string_view name) const
{
    if (slots_.empty())
        return npos;
    const std::size_t hash = hashOf(name);
    for (std::size_t at = hash & (slots_.size() - 1); slots_[at] != 0;
         at = (at + 1) & (slots_.size() - 1)) {
        if (sameHash(slots_[at], hash) && entries[positionIn(slots_[at])].name == name)
            return positionIn(slots_[at]);
    }
    return npos;
}

}  // namespace profile
