/*
 * Finds the profile files, shows their contents as shared read-only views and passes changes on to
 * the file layer. A read goes from path to file contents, to an index over them, to a view that
 * may add national values from the locale. Index and view are each kept per profile kind and made
 * anew only when what they were built from is another object. Writes do not touch these caches;
 * the next read notices the changed file.
 */
#include "profile/profilestore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "os/programname.h"
#include "profile/nationaldefaults.h"
#include "profile/profilefile.h"

namespace profile {
namespace {

std::string environment(const char* name)
{
    // An unset variable and an empty one look the same to the callers, so an empty USER_INI falls
    // through to the default path.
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
        throw ProfileError("A profile's application and key names must not be empty");
    }
}

}  // namespace

std::string profilePath(ProfileKind kind)
{
    bool user = kind == ProfileKind::user;
    std::string named = environment(user ? "USER_INI" : "SYSTEM_INI");
    if (!named.empty())
        return named;

    const std::string file = "/" + programName() + (user ? "/user.ini" : "/system.ini");
    // Relative paths in XDG_CONFIG_HOME are to be ignored.
    std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return config + file;
    std::string home = homeDirectory();
    // Without a home directory the result stays empty, rather than naming "/.config" at the root.
    return home.empty() ? "" : home + "/.config" + file;
}

// The index is built from the member, not from the parameter, which has been moved from by then.
// This relies on data being declared before index.
ProfileView::IndexedFile::IndexedFile(std::shared_ptr<const ProfileData> contents)
    : data(std::move(contents)), index(*data)
{
}

// The view does not own the national application, which must outlive it; readProfile passes a
// static one.
ProfileView::ProfileView(std::shared_ptr<const IndexedFile> file, const Application* national)
    : file_(std::move(file)), national_(national)
{
}

// Asking the national application first hides nothing, because it is set only when the file lacks
// that name.
const Application* ProfileView::find(std::string_view application) const
{
    if (national_ && application == national_->name)
        return national_;
    return file_->index.find(application);
}

const KeyEntry* ProfileView::find(std::string_view application, std::string_view key) const
{
    if (national_ && application == national_->name)
        return national_->find(key);
    return file_->index.find(application, key);
}

namespace {

// Guards the cached indexes and the cached views. It is not recursive, so readProfile must finish
// its calls of indexedFile before taking it.
std::mutex madeLock;

std::size_t slotOf(ProfileKind kind)
{
    return kind == ProfileKind::user ? 0 : 1;
}

// The profile file's contents with their index, indexed once for each
// contents read.
std::shared_ptr<const ProfileView::IndexedFile> indexedFile(ProfileKind kind)
{
    std::shared_ptr<const ProfileData> data = readProfileFile(profilePath(kind)).data;
    static std::shared_ptr<const ProfileView::IndexedFile> made[2];
    std::lock_guard guard(madeLock);
    auto& last = made[slotOf(kind)];
    // Comparing pointers is enough, since an unchanged file gives the very same data. The cached
    // entry keeps its data alive, so new contents cannot turn up at the old address.
    if (!last || last->data != data)
        last = std::make_shared<const ProfileView::IndexedFile>(std::move(data));
    return last;
}

}  // namespace

std::shared_ptr<const ProfileView> readProfile(ProfileKind kind)
{
    std::shared_ptr<const ProfileView::IndexedFile> file = indexedFile(kind);
    const Application* national = nullptr;
    // The system file is read only when the user file lacks the application.
    if (kind == ProfileKind::user && !file->index.find(defaultNationalApplication) &&
        !indexedFile(ProfileKind::system)->index.find(defaultNationalApplication)) {
        // The process's locale does not change while it runs: derived once.
        static const Application derived = [] {
            Application made{std::string(defaultNationalApplication), {}};
            for (const NationalValue& entry : nationalDefaults(processLocaleTexts()))
                made.keys.push_back({entry.key, entry.value});
            return made;
        }();
        national = &derived;
    }

    // The same view as long as it would show the same.
    static std::shared_ptr<const ProfileView> made[2];
    // Plain addresses, used only for comparison. The cached view holds its file, so that address
    // cannot be reused while it is remembered here.
    static const ProfileView::IndexedFile* madeFrom[2] = {};
    static const Application* madeWith[2] = {};
    std::lock_guard guard(madeLock);
    const std::size_t slot = slotOf(kind);
    if (!made[slot] || madeFrom[slot] != file.get() || madeWith[slot] != national) {
        // The address is noted before the file is moved into the view, after which file would be
        // null.
        madeFrom[slot] = file.get();
        madeWith[slot] = national;
        made[slot] = std::make_shared<const ProfileView>(std::move(file), national);
    }
    return made[slot];
}

void writeProfileValue(ProfileKind kind, std::string_view application, std::string_view key,
                       std::string_view value)
{
    checkNames(application, key);
    // The result of set tells changeProfileFile whether there is anything to write.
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
