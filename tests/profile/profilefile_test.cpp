// The profile file as other programs and the user's own set-up meet it: a
// file changed behind the program's back, one read again and again, a
// symbolic link in the profile's place and a file the user may not write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "profile/profilefile.h"
#include "profile/profilestore.h"
#include "tempprofiles.h"
#include "ui/iexception.h"
#include "ui/iprofile.h"
#include "ui/istring.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

using ProfileFile = TempProfiles;

// The two texts differ only in the value of "k". The second is also compared byte for byte with
// what a write leaves on disk, so it fixes the header line, the section, the spacing and the final
// newline.
const std::string oldProfile = "# Vornic profile 1\n[A]\nk=1\n";
const std::string newProfile = "# Vornic profile 1\n[A]\nk=new\n";

// The value of "k" in "A" as the user profile shows it; "(none)" without.
std::string valueOfK()
{
    // The profile is fetched anew on each call, so every call gives the program a chance to notice
    // that the file has changed. A removed or damaged file ends in "(none)" like a missing key.
    IProfile profile = IProfile::userProfile();
    if (!profile.containsKeyName("k", "A"))
        return "(none)";
    return profile.elementWithKey("k", "A").str();
}

// Sets the file's access and modification time.
void setModified(const std::string& path, const timespec& time)
{
    // One time serves for both stamps. With flags of 0 the call follows a symbolic link and stamps
    // the file behind it.
    const timespec times[2] = {time, time};
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec modifiedOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mtim;
}

timespec hoursAgo(int hours)
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Only whole seconds are moved: one hour takes off 3600 and keeps the nanoseconds.
    now.tv_sec -= hours * 3600;
    return now;
}

// Returns bare names without descending into subdirectories. The set makes comparisons independent
// of the order in which the directory is listed.
std::set<std::string> namesIn(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    // The mask drops the file type bits, so a regular file with mode 0640 compares equal to 0640.
    return status.st_mode & 07777;
}

TEST_F(ProfileFile, AChangeByAnotherProgramIsSeen)
{
    struct Case {
        const char* description;
        std::function<void(const std::string& user, const std::string& directory)> change;
        const char* value;   // of "k" after the change
        bool keepsIdentity;  // same file, size and time: seen only while the file is new
    };
    // Each change defeats a different way of telling files apart: equal size and time, a new size,
    // another file under the same name, a link, unreadable text, and no file at all.
    const Case cases[] = {
        {"rewritten in place, same size, time put back",
         [](const std::string& user, const std::string&) {
             // The time is taken before the write, which would move it. Since "k=2" is as long as
             // "k=1" and the file is rewritten in place, nothing but the content differs once the
             // time is put back.
             timespec before = modifiedOf(user);
             writeText(user, "# Vornic profile 1\n[A]\nk=2\n");
             setModified(user, before);
         },
         "2", true},
        {"rewritten in place, longer",
         [](const std::string& user, const std::string&) {
             writeText(user, "# Vornic profile 1\n[A]\nk=22\n");
         },
         "22", false},
        {"replaced by a rename",
         [](const std::string& user, const std::string& directory) {
             // The new text has the old length, so size gives no hint; the rename puts a different
             // file under the profile's name.
             writeText(directory + "/other", "# Vornic profile 1\n[A]\nk=3\n");
             fs::rename(directory + "/other", user);
         },
         "3", false},
        {"a link to another file put in its place",
         [](const std::string& user, const std::string& directory) {
             writeText(directory + "/other", "# Vornic profile 1\n[A]\nk=4\n");
             // The old name has to go first, because creating a link fails where a name exists.
             // The link text "other" is resolved from the directory that holds the link.
             fs::remove(user);
             fs::create_symlink("other", user);
         },
         "4", false},
        {"damaged",
         [](const std::string& user, const std::string&) {
             // The valid "k=1" is still in the file, yet the extra line makes the whole profile
             // count as damaged, so "k" is not shown.
             writeText(user, oldProfile + "stray\n");
         },
         "(none)", false},
        {"removed", [](const std::string& user, const std::string&) { fs::remove(user); }, "(none)",
         false},
    };
    for (bool recent : {true, false}) {
        for (const Case& c : cases) {
            // With an hour-old file the old time is put back along with the same size, which
            // leaves nothing to notice, so no result is demanded.
            if (c.keepsIdentity && !recent)
                continue;
            SCOPED_TRACE(std::string(c.description) + (recent ? ", new file" : ", old file"));
            // A previous case may have left a link here. Removing it takes away the link itself;
            // otherwise the next write would go through it into "other".
            fs::remove(userPath());
            fs::remove(directory() + "/other");
            writeText(userPath(), oldProfile);
            if (!recent)
                setModified(userPath(), hoursAgo(1));
            // Reading twice before the change lets the second read be answered from kept contents,
            // which the change must then override.
            ASSERT_EQ(valueOfK(), "1");
            ASSERT_EQ(valueOfK(), "1");
            c.change(userPath(), directory());
            EXPECT_EQ(valueOfK(), c.value);
        }
    }
}

TEST_F(ProfileFile, AFileIsParsedOnceUntilItChanges)
{
    struct Case {
        const char* description;
        bool old;          // modified an hour ago; else just now
        bool writtenByUs;  // the last change was the program's own write
    };
    const Case cases[] = {
        {"an old file", true, false},
        {"a file just written by another program", false, false},
        {"a file the program just wrote", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove(userPath());
        if (c.writtenByUs) {
            // The file was just removed, so this write creates it, and the program itself is the
            // last writer.
            IProfile::userProfile().addOrReplaceElementWithKey("k", "1", "A");
        } else {
            writeText(userPath(), oldProfile);
        }
        if (c.old)
            setModified(userPath(), hoursAgo(1));
        profile::FileContents first = profile::readProfileFile(userPath());
        profile::FileContents second = profile::readProfileFile(userPath());
        ASSERT_EQ(first.state, profile::FileState::valid);
        // The data is compared as a pointer: equality means the second read handed back the same
        // parsed object, not merely equal content.
        EXPECT_EQ(first.data, second.data) << "read again instead of kept";
        EXPECT_EQ(profile::readProfile(profile::ProfileKind::user),
                  profile::readProfile(profile::ProfileKind::user));

        // The program's own write must also end the life of the kept contents: the next read gives
        // other data with "k" at 2, and the read after that gives this same new data again.
        IProfile::userProfile().addOrReplaceElementWithKey("k", "2", "A");
        profile::FileContents changed = profile::readProfileFile(userPath());
        EXPECT_NE(changed.data, first.data);
        // Stops the test here when the key is absent, since the next line follows the pointer.
        ASSERT_NE(changed.data->find("A", "k"), nullptr);
        EXPECT_EQ(changed.data->find("A", "k")->value, "2");
        EXPECT_EQ(profile::readProfileFile(userPath()).data, changed.data);
    }
}

TEST_F(ProfileFile, ASymlinkedProfileIsWrittenThroughTheLink)
{
    struct Case {
        const char* description;
        // A relative text is resolved from the directory of the link that holds it:
        // "dotfiles/vornic.ini" from beside user.ini, but plain "vornic.ini" from inside dotfiles.
        std::string link;       // what user.ini links to
        std::string chainLink;  // when not empty, user.ini links to this link, which links on
        const char* before;     // the target's text; no target when null
    };
    const std::string dotfiles = directory() + "/dotfiles";
    const std::string target = dotfiles + "/vornic.ini";
    const Case cases[] = {
        {"absolute link into another directory", target, "", oldProfile.c_str()},
        {"relative link", "dotfiles/vornic.ini", "", oldProfile.c_str()},
        {"chain of two links", "vornic.ini", dotfiles + "/link", oldProfile.c_str()},
        {"link to a file not made yet", target, "", nullptr},
        {"link to a damaged file", target, "", "damaged\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove_all(dotfiles);
        fs::remove(userPath());
        fs::create_directory(dotfiles);
        if (c.before) {
            // The mode 0640 is set explicitly so that a write that gave the target a default mode
            // would show in the check at the end.
            writeText(target, c.before);
            ::chmod(target.c_str(), 0640);
        }
        std::string firstLink = c.link;
        // For the chain, user.ini leads to dotfiles/link, which leads to vornic.ini beside it. The
        // inner link is made first, and firstLink remembers what user.ini itself must still say
        // afterwards.
        if (!c.chainLink.empty()) {
            fs::create_symlink(c.link, c.chainLink);
            firstLink = c.chainLink;
        }
        fs::create_symlink(firstLink, userPath());

        IProfile::userProfile().addOrReplaceElementWithKey("k", "new", "A");

        EXPECT_TRUE(fs::is_symlink(userPath()));
        EXPECT_EQ(fs::read_symlink(userPath()).string(), firstLink);
        // The same text is expected whether the target was valid, missing or damaged, as a write
        // without usable old content starts a profile with just this entry.
        EXPECT_EQ(readText(target), newProfile);
        EXPECT_EQ(valueOfK(), "new");
        std::set<std::string> expected = {"vornic.ini"};
        if (!c.chainLink.empty())
            expected.insert("link");
        // Damaged text is not lost: it is kept under an added ".damaged", next to the target and
        // not next to the link.
        if (c.before && std::string(c.before) == "damaged\n") {
            expected.insert("vornic.ini.damaged");
            EXPECT_EQ(readText(target + ".damaged"), c.before);
        }
        EXPECT_EQ(namesIn(dotfiles), expected);
        // Nothing extra may remain beside the link, neither a temporary file nor a damaged copy.
        EXPECT_EQ(entries(), (std::set<std::string>{"dotfiles", "user.ini"}));
        // A target that did not exist has no earlier mode to keep.
        if (c.before) {
            EXPECT_EQ(modeOf(target), 0640u);
        }
    }
}

TEST_F(ProfileFile, ALinkThatLeadsNowhereIsAnError)
{
    // This link names itself, so following it never reaches a file. Creating it works because the
    // target of a link is not checked.
    fs::create_symlink("loop", directory() + "/loop");
    fs::create_symlink("loop", userPath());
    EXPECT_THROW(IProfile::userProfile().addOrReplaceElementWithKey("k", "new", "A"), IAccessError);
    EXPECT_TRUE(fs::is_symlink(userPath()));
    EXPECT_EQ(entries(), (std::set<std::string>{"loop", "user.ini"}));
}

// What the close of the window does to a read-only profile, as whatever
// user the tests run as: root too, whom the system would let write.
TEST_F(ProfileFile, AReadOnlyProfileIsLeftByteForByte)
{
    struct Case {
        const char* description;
        mode_t mode;
        bool behindALink;
    };
    const Case cases[] = {
        {"read for everyone, written by none", 0444, false},
        {"read by the owner alone", 0400, false},
        {"read-only file behind a link", 0444, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove(userPath());
        fs::remove(directory() + "/target.ini");
        const std::string file = c.behindALink ? directory() + "/target.ini" : userPath();
        // The text is written before the mode is narrowed, since afterwards an ordinary user could
        // not open the file for writing.
        writeText(file, oldProfile);
        ::chmod(file.c_str(), c.mode);
        if (c.behindALink)
            fs::create_symlink("target.ini", userPath());
        const std::set<std::string> before = entries();

        IProfile profile = IProfile::userProfile();
        // Set first because the next change names no application.
        profile.setDefaultApplicationName("Vornpad");
        EXPECT_THROW(profile.addOrReplaceElementWithKey("x", 10L), IAccessError);
        EXPECT_THROW(profile.deleteElementWithKey("k", "A"), IAccessError);
        // A change that changes nothing writes nothing, and fails nothing.
        EXPECT_NO_THROW(profile.deleteElementWithKey("missing", "A"));

        // A refused change must leave no trace: text, mode, directory listing and link are as
        // before, and "k" still reads as 1 although its deletion was attempted.
        EXPECT_EQ(readText(file), oldProfile);
        EXPECT_EQ(modeOf(file), c.mode);
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(fs::is_symlink(userPath()), c.behindALink);
        EXPECT_EQ(valueOfK(), "1");
    }
}

// The user's own permission, not root's: each case runs in a child that
// has given up root for the user "nobody", in a directory that user owns.
TEST_F(ProfileFile, OnlyAProfileTheUserMayWriteIsReplaced)
{
    if (!runningAsRoot()) {
        std::cout << "skipped: giving up another user's privileges needs root\n";
        return;
    }
    constexpr uid_t nobody = unprivilegedId;
    constexpr gid_t nogroup = unprivilegedId;
    struct Case {
        const char* description;
        uid_t owner;
        mode_t mode;
        bool directoryOfRoot;  // the profile's directory is root's, not the user's
        bool replaced;
    };
    // The outcomes show that both permissions count. Owning the directory is not enough for a root
    // file with mode 0644, and owning the file is not enough in root's directory.
    const Case cases[] = {
        {"the user's own file", nobody, 0644, false, true},
        {"the user's own file without write permission", nobody, 0444, false, false},
        {"another user's file in the user's directory", 0, 0644, false, false},
        {"another user's file that everyone may write", 0, 0666, false, true},
        {"the user's own file in a directory the user may not write", nobody, 0644, true, false},
    };
    // The temporary directory is created for its owner alone, so without this the child could
    // neither enter it nor create files there.
    ASSERT_EQ(::chown(directory().c_str(), nobody, nogroup), 0);
    const std::string rootsDirectory = directory() + "/root's";
    fs::create_directory(rootsDirectory);
    ::chmod(rootsDirectory.c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string inside = c.directoryOfRoot ? rootsDirectory : directory();
        const std::string path = inside + "/user.ini";
        ::setenv("USER_INI", path.c_str(), 1);
        fs::remove(path);
        writeText(path, oldProfile);
        // A root file also gets root's group, so the child falls under the permissions for others:
        // 0644 lets it read only, 0666 lets it write.
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner == 0 ? 0 : nogroup), 0);
        ::chmod(path.c_str(), c.mode);
        // The child reports its result as a string, and the parent, still root, checks the file
        // whatever its mode.
        const std::string outcome = runUnprivileged([] {
            try {
                IProfile::userProfile().addOrReplaceElementWithKey("k", "new", "A");
            } catch (const IAccessError&) {
                return std::string("refused");
            }
            return std::string("replaced");
        });
        EXPECT_EQ(outcome, c.replaced ? "replaced" : "refused");
        EXPECT_EQ(readText(path), c.replaced ? newProfile : oldProfile);
        EXPECT_EQ(namesIn(inside),
                  (c.directoryOfRoot ? std::set<std::string>{"user.ini"}
                                     : std::set<std::string>{"root's", "user.ini"}));
        fs::remove(path);
    }
}

}  // namespace
