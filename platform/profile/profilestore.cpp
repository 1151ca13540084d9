#include "profile/profilestore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "profile/nationaldefaults.h"
#include "profile/profilefile.h"
#include "ui/iexception.h"

namespace profile {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeDirectory()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// An empty name could not be read back from the file.
void checkNames(std::string_view application, std::string_view key)
{
    if (application.empty() || key.empty()) {
        throw IAccessError("A profile's application and key names must not be empty");
    }
}

}  // namespace

std::string profilePath(ProfileKind kind)
{
    bool user = kind == ProfileKind::user;
    std::string named = environment(user ? "USER_INI" : "SYSTEM_INI");
    if (!named.empty())
        return named;

    const char* file = user ? "/vornic/user.ini" : "/vornic/system.ini";
    // Relative paths in XDG_CONFIG_HOME are to be ignored.
    std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return config + file;
    std::string home = homeDirectory();
    return home.empty() ? "" : home + "/.config" + file;
}

std::shared_ptr<const ProfileData> readProfile(ProfileKind kind)
{
    std::shared_ptr<const ProfileData> data = readProfileFile(profilePath(kind)).data;
    if (kind == ProfileKind::system || data->find(defaultNationalApplication) ||
        readProfileFile(profilePath(ProfileKind::system)).data->find(defaultNationalApplication))
        return data;

    // The user profile with the national application made from the locale,
    // made anew only when the user profile's contents change.
    static std::mutex lock;
    static std::shared_ptr<const ProfileData> madeFrom, made;
    std::lock_guard guard(lock);
    if (madeFrom != data) {
        // The process's locale does not change while it runs: derived once.
        static const std::vector<NationalValue> derived = nationalDefaults(processLocaleTexts());
        auto withNational = std::make_shared<ProfileData>(*data);
        Application national{std::string(defaultNationalApplication), {}};
        for (const NationalValue& entry : derived) {
            national.keys.push_back({entry.key, entry.value});
        }
        withNational->applications.push_back(std::move(national));
        madeFrom = data;
        made = std::move(withNational);
    }
    return made;
}

void writeProfileValue(ProfileKind kind, std::string_view application, std::string_view key,
                       std::string_view value)
{
    checkNames(application, key);
    changeProfileFile(profilePath(kind),
                      [&](ProfileData& data) { return data.set(application, key, value); });
}

void deleteProfileValue(ProfileKind kind, std::string_view application, std::string_view key)
{
    // No key can have an empty name, so deleting one deletes nothing.
    if (application.empty() || key.empty())
        return;
    changeProfileFile(profilePath(kind),
                      [&](ProfileData& data) { return data.remove(application, key); });
}

}  // namespace profile
