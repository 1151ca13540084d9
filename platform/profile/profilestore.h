// The user and the system profile, as the profile services and the class
// library's profile objects see them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "profile/profiledata.h"
#include "profile/profileerror.h"

namespace profile {

enum class ProfileKind { user, system };

// The application of the national conventions that the system provides.
inline constexpr std::string_view defaultNationalApplication = "PM_Default_National";

// Where the profile lives: the file named by USER_INI (SYSTEM_INI), else
// "<program>/user.ini" ("<program>/system.ini"), in the directory named as
// the program (os/programname.h), under $XDG_CONFIG_HOME when that is
// an absolute path, else under ~/.config. The environment is read at every
// call. Empty when there is no home directory to be found.
std::string profilePath(ProfileKind kind);

// What a profile shows: the contents of its file and, in the user profile
// when neither the user nor the system profile file holds
// "PM_Default_National", that application made from the process locale,
// which is never written to a file. Look-ups take constant time.
class ProfileView {
public:
    // A file's contents with their index.
    struct IndexedFile {
        explicit IndexedFile(std::shared_ptr<const ProfileData> contents);
        std::shared_ptr<const ProfileData> data;
        ProfileIndex index;
    };

    ProfileView(std::shared_ptr<const IndexedFile> file, const Application* national);

    const Application* find(std::string_view application) const;
    const KeyEntry* find(std::string_view application, std::string_view key) const;

private:
    std::shared_ptr<const IndexedFile> file_;
    const Application* national_;  // null when a file holds the application
};

// What the profile holds now, read from its file; a missing, unreadable or
// damaged file reads as empty. Never null; while the files stay as they are,
// every call gives the same view without reading them anew.
std::shared_ptr<const ProfileView> readProfile(ProfileKind kind);

// Add or replace a key (the application is added when missing), delete a key
// (an absent key is no error). Each writes the file anew, atomically; a
// failure throws ProfileError. Names must not be empty. These act on the file
// alone: writing a key of "PM_Default_National" to the user profile makes the
// file hold that application, which from then on hides the one made from the
// locale.
void writeProfileValue(ProfileKind kind, std::string_view application, std::string_view key,
                       std::string_view value);
void deleteProfileValue(ProfileKind kind, std::string_view application, std::string_view key);

}  // namespace profile
