/*
 * Gives typed access to the entries of a profile. Each call settles the application name, given or
 * default, and then reads the profile afresh or writes through the profile services, so nothing
 * read is kept between calls. Integers are stored as four-byte strings and travel through the same
 * string methods. Missing names and failed writes surface as IAccessError.
 */
#include "ui/iprofile.h"

#include <cstdint>
#include <string>

#include "profile/profilestore.h"
#include "ui/iexception.h"

namespace {

// Returns the key so that the check can stand inside an argument list.
const char* checkedKey(const char* key)
{
    if (!key)
        throw IAccessError("No key name given for the profile");
    return key;
}

// A write the profile services could not make, reported as the class
// library reports a failing call.
template <typename Write>
void reportingFailure(const Write& write)
{
    // Only ProfileError is translated; an IAccessError thrown by checkedKey() inside the write
    // passes through unchanged.
    try {
        write();
    } catch (const profile::ProfileError& error) {
        throw IAccessError(error.what());
    }
}

}  // namespace

IProfile IProfile::userProfile()
{
    return IProfile(profile::ProfileKind::user);
}

IProfile IProfile::systemProfile()
{
    return IProfile(profile::ProfileKind::system);
}

bool IProfile::containsApplication(const char* application) const
{
    if (!application)
        return false;
    return profile::readProfile(kind_)->find(application) != nullptr;
}

IProfile& IProfile::setDefaultApplicationName(const char* application)
{
    // The flag tells a null name, which removes the default, from an empty one, which counts as a
    // default.
    hasDefaultApplication_ = application != nullptr;
    defaultApplication_ = IString(application);
    return *this;
}

IString IProfile::defaultApplicationName() const
{
    return defaultApplication_;
}

// For the default the pointer comes from defaultApplication_, so it should be used before that
// name is changed.
const char* IProfile::applicationFor(const char* application) const
{
    if (application)
        return application;
    if (!hasDefaultApplication_) {
        throw IAccessError("No application name given and no default application set");
    }
    return defaultApplication_;
}

bool IProfile::containsKeyName(const char* key, const char* application) const
{
    // The key is checked first, so with both names missing the error speaks of the key;
    // elementWithKey() checks in the other order.
    checkedKey(key);
    const char* name = applicationFor(application);
    return profile::readProfile(kind_)->find(name, key) != nullptr;
}

std::vector<IString> IProfile::keyNames(const char* application) const
{
    const char* name = applicationFor(application);
    // Held for the whole loop, because the application found is part of this data.
    auto data = profile::readProfile(kind_);
    std::vector<IString> names;
    if (const profile::Application* found = data->find(name)) {
        for (const profile::KeyEntry& key : found->keys)
            names.emplace_back(key.name);
    }
    return names;
}

IString IProfile::elementWithKey(const char* key, const char* application) const
{
    const char* name = applicationFor(application);
    checkedKey(key);
    auto data = profile::readProfile(kind_);
    const profile::KeyEntry* entry = data->find(name, key);
    if (!entry) {
        throw IAccessError(std::string("The profile holds no key \"") + key +
                           "\" in the application \"" + name + "\"");
    }
    return IString(entry->value);
}

long IProfile::integerWithKey(const char* key, const char* application) const
{
    IString value = elementWithKey(key, application);
    if (value.length() != 4) {
        throw IAccessError(std::string("The profile's key \"") + key +
                           "\" does not hold a four-byte integer");
    }
    std::uint32_t bits = 0;
    // IString counts its bytes from 1, so this runs from the most significant byte down to the
    // first. The bytes 2C 01 00 00 give 0, 0, 1 and then 1 * 256 + 44 = 300. The unsigned cast
    // keeps a byte such as FF from spreading its sign over the higher bits.
    for (std::size_t i = 4; i >= 1; --i) {
        bits = bits << 8 | static_cast<unsigned char>(value[i]);
    }
    // The step through 32 signed bits makes FF FF FF FF come out as -1 even where long is wider.
    return static_cast<std::int32_t>(bits);
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* key, long value, const char* application)
{
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    char bytes[4];
    // The lowest byte goes first, so 300 is stored as 2C 01 00 00, the order integerWithKey()
    // expects.
    for (char& byte : bytes) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    // The length is given explicitly because the bytes may contain zeros, which would otherwise
    // end the text early.
    return addOrReplaceElementWithKey(key, IString(bytes, sizeof bytes), application);
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* key, const IString& value,
                                               const char* application)
{
    // Resolved before the write starts, so a missing application name is reported ahead of a
    // missing key.
    const char* name = applicationFor(application);
    reportingFailure(
        [&] { profile::writeProfileValue(kind_, name, checkedKey(key), value.str()); });
    return *this;
}

IProfile& IProfile::deleteElementWithKey(const char* key, const char* application)
{
    const char* name = applicationFor(application);
    // The key is checked inside the call, so a null key throws before anything is deleted.
    reportingFailure([&] { profile::deleteProfileValue(kind_, name, checkedKey(key)); });
    return *this;
}
