// The contents of one profile: applications, each holding keys, each key
// holding a value of bytes. Applications and keys keep the order in which they
// were added; names compare exactly, with case.
#pragma once

#include <string>
#include <string_view>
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

}  // namespace profile
