// The class library's view of one profile: the user profile or the system
// profile, with a default application name for the calls that are given none.
// A profile object is cheap: it holds no contents, and every call sees the
// profile's file as it is at that moment.
#pragma once

#include <vector>

#include "ui/istring.h"

namespace profile {
enum class ProfileKind;
}

class IProfile {
public:
    static IProfile userProfile();
    static IProfile systemProfile();

    // False for a null name.
    bool containsApplication(const char* application) const;

    IProfile& setDefaultApplicationName(const char* application);
    IString defaultApplicationName() const;

    // In the calls below, a null application means the default application;
    // with neither, the call throws IAccessError.

    bool containsKeyName(const char* key, const char* application = nullptr) const;
    // The names of the application's keys in their order; none for an
    // application the profile does not hold.
    std::vector<IString> keyNames(const char* application = nullptr) const;

    // A value of exactly four bytes, least significant first, as a signed
    // 32-bit integer. A missing key or a value of another length throws
    // IAccessError.
    long integerWithKey(const char* key, const char* application = nullptr) const;
    // The value's bytes, all of them. A missing key throws IAccessError.
    IString elementWithKey(const char* key, const char* application = nullptr) const;

    // Writes the low 32 bits of the value as four bytes, least significant
    // first. The application is added when missing.
    IProfile& addOrReplaceElementWithKey(const char* key, long value,
                                         const char* application = nullptr);
    // Writes the text's bytes, without a terminating NUL.
    IProfile& addOrReplaceElementWithKey(const char* key, const IString& value,
                                         const char* application = nullptr);
    // A key that is not there is no error.
    IProfile& deleteElementWithKey(const char* key, const char* application = nullptr);

private:
    explicit IProfile(profile::ProfileKind kind) : kind_(kind) {}

    const char* applicationFor(const char* application) const;

    profile::ProfileKind kind_;
    IString defaultApplication_;
    bool hasDefaultApplication_ = false;
};
