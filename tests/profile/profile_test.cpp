/*
 * Checks the profile store through its public calls and, alongside, through the text files it
 * leaves on disk. Each test runs on the TempProfiles fixture, which supplies the directory, the
 * paths of the user and system files and helpers to read, write and list them. IProfile objects
 * hold no contents of their own that a test could count on: a change made through one is seen
 * through another, and a file replaced between two calls is read anew. Most tests run a table of
 * cases through one loop, where SCOPED_TRACE names the case that failed.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "profile/prf.h"
#include "tempprofiles.h"
#include "ui/iexception.h"
#include "ui/iprofile.h"
#include "ui/istring.h"

namespace {

using namespace std::string_literals;

using ProfileStore = TempProfiles;

// Comparing as std::string takes in the length and zero bytes, so "a\0b\0" does not pass for "a".
std::string bytesOf(const IString& text)
{
    return text.str();
}

// Keeps the order and any duplicates, so the lists can be compared with what the file should hold
// in sequence.
std::vector<std::string> namesOf(const std::vector<IString>& names)
{
    std::vector<std::string> plain;
    for (const IString& name : names)
        plain.push_back(name.str());
    return plain;
}

TEST_F(ProfileStore, EveryByteRoundTrips)
{
    // Holds the 256 byte values in order, zero included. Above 127 the conversion to char may give
    // a negative number, but the byte is the same.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += char(c);

    // Names are C strings and so cannot contain a zero byte; only the value can, which is why it
    // alone is a std::string.
    struct Case {
        const char* application;
        const char* key;
        std::string value;
    };
    // The names and values imitate the file's own syntax: brackets, equals signs, comment marks,
    // escapes and blanks at the ends. The s suffix is needed where a zero byte occurs, because a
    // plain "\0" would turn into an empty string. "\xFB" is kept apart from "A" since A is a hex
    // digit and would join the escape.
    const Case cases[] = {
        {"Vornpad", "all", everyByte},
        {"Vornpad", "nul", "\0"s},
        {"Vornpad", "nuls", "a\0b\0"s},
        {"Vornpad", "empty", ""},
        {"Vornpad", "blanks", "  "},
        {"Vornpad", "escape look-alike", "\\x41"},
        {"[A]", "k=v", "[x]=y"},
        {" lead", "trail ", " both "},
        {"back\\slash", "tab\tkey", "\t\r\n"},
        {"\xFB"
         "A",
         "\x7F\x80\xFF", "\xE3"},
        {"\x01", "#comment", ";x"},
    };
    IProfile profile = IProfile::userProfile();
    for (const Case& c : cases) {
        profile.addOrReplaceElementWithKey(c.key, IString(c.value), c.application);
    }
    // One key for each byte, so that a failure names the byte at fault, which the long value above
    // cannot do.
    for (int c = 0; c < 256; ++c) {
        std::string key = "byte " + std::to_string(c);
        profile.addOrReplaceElementWithKey(key.c_str(), IString(std::string(1, char(c))), "Bytes");
    }

    // Reading goes through a second object, so the values have to come from the store and not from
    // the object that wrote them.
    IProfile reread = IProfile::userProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(reread.containsApplication(c.application));
        EXPECT_TRUE(reread.containsKeyName(c.key, c.application));
        EXPECT_EQ(bytesOf(reread.elementWithKey(c.key, c.application)), c.value);
    }
    for (int c = 0; c < 256; ++c) {
        std::string key = "byte " + std::to_string(c);
        EXPECT_EQ(bytesOf(reread.elementWithKey(key.c_str(), "Bytes")), std::string(1, char(c)))
            << key;
    }
}

TEST_F(ProfileStore, FileIsReadableText)
{
    struct Case {
        std::string value;
        const char* line;
    };
    // Escaped as \x and two upper-case hex digits are control characters, bytes from 0x7F up, the
    // characters = [ ] and backslash, and blanks at either end of a value. Blanks inside, and
    // marks such as ; # and %, stay as they are. The blank in "in side" is therefore plain, while
    // those around " pad " become \x20.
    const Case cases[] = {
        {"sci", "k=sci"},
        {"", "k="},
        {"in side", "k=in side"},
        {" pad ", "k=\\x20pad\\x20"},
        {"a=b", "k=a\\x3Db"},
        {"[x]", "k=\\x5Bx\\x5D"},
        {"c:\\d", "k=c:\\x5Cd"},
        {"\t\n\r", "k=\\x09\\x0A\\x0D"},
        {"\x7F\x80\xFB", "k=\\x7F\\x80\\xFB"},
        {"\0"s, "k=\\x00"},
        {"%m/%d;#", "k=%m/%d;#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting without a file makes the expected text complete: the format line, one
        // application and one key.
        std::filesystem::remove(userPath());
        IProfile::userProfile().addOrReplaceElementWithKey("k", IString(c.value), "A");
        EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[A]\n" + std::string(c.line) + "\n");
    }

    std::filesystem::remove(userPath());
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    // The argument's type selects the form stored. 10L goes in as four raw bytes, lowest first,
    // hence \x0A\x00\x00\x00, whereas "sci" is stored as text.
    profile.addOrReplaceElementWithKey("x", 10L).addOrReplaceElementWithKey("view", "sci");
    // Naming the application overrides the default for this one call. Brackets inside a name are
    // escaped so that they cannot be taken for those around it, and an empty line separates the
    // applications.
    profile.addOrReplaceElementWithKey("sDecimal", ",", "[National]");
    EXPECT_EQ(readText(userPath()),
              "# Vornic profile 1\n"
              "[Vornpad]\n"
              "x=\\x0A\\x00\\x00\\x00\n"
              "view=sci\n"
              "\n"
              "[\\x5BNational\\x5D]\n"
              "sDecimal=,\n");
}

TEST_F(ProfileStore, EditedFilesStillRead)
{
    struct Case {
        const char* description;
        std::string text;
        const char* application;
        const char* key;
        std::string value;
    };
    // These are forms the writer does not produce but the reader has to take, such as those an
    // editor may leave. The CR before a line end is dropped and does not become part of the value,
    // whereas a raw tab at the end of a value is kept.
    const Case cases[] = {
        {"lines ending in CR LF", "# Vornic profile 1\r\n[A]\r\nk=v\r\n", "A", "k", "v"},
        {"no line end at the end", "# Vornic profile 1\n[A]\nk=v", "A", "k", "v"},
        {"blank and blank-only lines", "# Vornic profile 1\n\n[A]\n \t\nk=v\n\n", "A", "k", "v"},
        {"lower-case hex digits", "# Vornic profile 1\n[A]\nk=\\xfb\\x0a\n", "A", "k", "\xFB\n"},
        {"raw bytes beyond ASCII", "# Vornic profile 1\n[A]\nk=\xE2\x82\xAC\t\n", "A", "k",
         "\xE2\x82\xAC\t"},
        {"second application", "# Vornic profile 1\n[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        writeText(userPath(), c.text);
        IProfile profile = IProfile::userProfile();
        // Has to stop the test on failure, because elementWithKey throws for a missing key.
        ASSERT_TRUE(profile.containsKeyName(c.key, c.application));
        EXPECT_EQ(bytesOf(profile.elementWithKey(c.key, c.application)), c.value);
    }
}

TEST_F(ProfileStore, MissingOrDamagedFileReadsAsEmpty)
{
    struct Case {
        const char* description;
        // Being optional, it tells a missing file from one that is there but holds no bytes.
        std::optional<std::string> text;  // no file when absent
    };
    // One bad line makes the whole file count as empty. Several cases therefore hold a good k=1
    // under [A] next to the damage, even before it, so a reader that merely skipped bad lines
    // would find the key and fail. In the last case "\x7F" stands apart because E is a hex digit.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"no bytes", ""},
        {"other format version", "# Vornic profile 2\n[A]\nk=1\n"},
        {"no first line", "[A]\nk=1\n"},
        {"key before any application", "# Vornic profile 1\nk=1\n[A]\nk=1\n"},
        {"line without =", "# Vornic profile 1\n[A]\nk=1\nstray\n"},
        {"short escape", "# Vornic profile 1\n[A]\nk=\\x4\n"},
        {"escape not hex", "# Vornic profile 1\n[A]\nk=\\xG0\n"},
        {"unknown escape", "# Vornic profile 1\n[A]\nk=\\q\n"},
        {"raw = in a value", "# Vornic profile 1\n[A]\nk=a=b\n"},
        {"raw ] in a key", "# Vornic profile 1\n[A]\nk]=1\n"},
        {"unclosed application", "# Vornic profile 1\n[A\nk=1\n"},
        {"empty application name", "# Vornic profile 1\n[]\nk=1\n[A]\nk=1\n"},
        {"empty key name", "# Vornic profile 1\n[A]\n=1\nk=1\n"},
        {"key given twice", "# Vornic profile 1\n[A]\nk=1\nk=2\n"},
        {"application given twice", "# Vornic profile 1\n[A]\nk=1\n[A]\nj=2\n"},
        {"application given twice, the first without keys", "# Vornic profile 1\n[A]\n[A]\nk=1\n"},
        {"key given twice in a later application",
         "# Vornic profile 1\n[B]\nk=1\n[A]\nk=1\nj=2\nk=3\n"},
        {"damage after a good part", "# Vornic profile 1\n[A]\nk=1\n[B]\nj\n"},
        {"not text at all",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::filesystem::remove(userPath());
        if (c.text)
            writeText(userPath(), *c.text);
        IProfile profile = IProfile::userProfile();
        EXPECT_FALSE(profile.containsApplication("A"));
        EXPECT_TRUE(profile.keyNames("A").empty());
        EXPECT_FALSE(profile.containsKeyName("k", "A"));
        // The two interfaces report absence differently: elementWithKey throws, while the integer
        // query returns the default it was given.
        EXPECT_THROW(profile.elementWithKey("k", "A"), IAccessError);
        EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "A", "k", -1), -1);
    }
}

TEST_F(ProfileStore, UnreadableFileReadsAsEmptyAndIsNotReplaced)
{
    struct Case {
        const char* description;
        bool directory;  // a directory where the file should be; else a file without permissions
    };
    const Case cases[] = {
        {"a directory at the profile's path", true},
        {"a file that may not be read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Clears whatever the case before left at the path, the directory included.
        std::filesystem::remove_all(userPath());
        if (c.directory) {
            std::filesystem::create_directory(userPath());
        } else {
            // Root can read a file whatever its mode, so the second case cannot be set up for it
            // and is passed over.
            if (runningAsRoot()) {
                std::cout << "skipped: permissions do not bind root\n";
                continue;
            }
            writeText(userPath(), "# Vornic profile 1\n[A]\nk=1\n");
            ::chmod(userPath().c_str(), 0);
        }
        IProfile profile = IProfile::userProfile();
        EXPECT_FALSE(profile.containsApplication("A"));
        // An unreadable file looks empty to the queries, but a write may not treat it so, or it
        // would replace contents nobody has seen. Deletion fails as well, although the key cannot
        // be found.
        EXPECT_THROW(profile.addOrReplaceElementWithKey("k", "2", "A"), IAccessError);
        EXPECT_THROW(profile.deleteElementWithKey("k", "A"), IAccessError);
        if (c.directory) {
            EXPECT_TRUE(std::filesystem::is_directory(userPath()));
        } else {
            ::chmod(userPath().c_str(), 0600);
            EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[A]\nk=1\n");
        }
        // The failed calls may leave nothing behind, neither a half-made new file nor a copy set
        // aside.
        EXPECT_EQ(entries(), std::set<std::string>{"user.ini"});
    }
}

TEST_F(ProfileStore, DamagedFileIsKeptAsideWhenWritten)
{
    const std::string first = "garbage one\n";
    // The line without an equals sign is what damages this one; its format line and application
    // are in order.
    const std::string second = "# Vornic profile 1\n[A]\nbroken\n";
    writeText(userPath(), first);
    IProfile profile = IProfile::userProfile();

    // A change that changes nothing writes nothing: the damaged file stays.
    profile.deleteElementWithKey("k", "A");
    EXPECT_EQ(entries(), std::set<std::string>{"user.ini"});
    EXPECT_EQ(readText(userPath()), first);

    // The first real change moves the damaged file aside under an added ".damaged" and starts a
    // new profile. Nothing of the old text is carried over.
    profile.addOrReplaceElementWithKey("k", "new", "A");
    EXPECT_EQ(readText(userPath() + ".damaged"), first);
    EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[A]\nk=new\n");

    // A second damage does not replace the first one kept aside.
    writeText(userPath(), second);
    // The same object now meets a new damaged file. As ".damaged" is taken, the next copy gets
    // ".damaged.1", and [A] from the broken text does not turn up in the new profile.
    profile.addOrReplaceElementWithKey("j", "newer", "B");
    EXPECT_EQ(readText(userPath() + ".damaged"), first);
    EXPECT_EQ(readText(userPath() + ".damaged.1"), second);
    EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[B]\nj=newer\n");
    EXPECT_EQ(entries(),
              (std::set<std::string>{"user.ini", "user.ini.damaged", "user.ini.damaged.1"}));

    // A file of no bytes holds nothing to keep.
    writeText(userPath(), "");
    profile.addOrReplaceElementWithKey("k", "v", "A");
    // ".damaged.2" would be the next free name, so its absence shows that the empty file was
    // simply replaced.
    EXPECT_FALSE(std::filesystem::exists(userPath() + ".damaged.2"));
}

TEST_F(ProfileStore, WritesLeaveOnlyTheProfile)
{
    IProfile user = IProfile::userProfile();
    IProfile system = IProfile::systemProfile();
    user.setDefaultApplicationName("Vornpad");

    // Deleting from a profile that does not exist creates nothing.
    user.deleteElementWithKey("x");
    EXPECT_TRUE(entries().empty());

    // Twenty rounds of adding, replacing and deleting in both profiles would pile up any helper
    // files that a write left behind. The counter is a long, so it is stored by the integer
    // overload and ends at 19.
    for (long i = 0; i < 20; ++i) {
        user.addOrReplaceElementWithKey("x", i).addOrReplaceElementWithKey("view", "mini");
        system.addOrReplaceElementWithKey("k", IString(std::to_string(i)), "A");
        user.deleteElementWithKey("view");
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"system.ini", "user.ini"}));
    EXPECT_EQ(user.integerWithKey("x"), 19);
    EXPECT_EQ(bytesOf(system.elementWithKey("k", "A")), "19");
}

TEST_F(ProfileStore, FailedWriteThrowsAndKeepsTheOldFile)
{
    const std::string old = "# Vornic profile 1\n[A]\nk=old\n";

    // The directory cannot take a new file.
    if (runningAsRoot()) {
        std::cout << "read-only directory skipped: permissions do not bind root\n";
    } else {
        // Mode 0555 allows reading but no new entries in the directory. The existing file's own
        // mode is untouched, so the failure comes from the new file that a write needs. The mode
        // is set back afterwards, since the later steps create files here.
        writeText(userPath(), old);
        ::chmod(directory().c_str(), 0555);
        EXPECT_THROW(IProfile::userProfile().addOrReplaceElementWithKey("k", "new", "A"),
                     IAccessError);
        ::chmod(directory().c_str(), 0700);
        EXPECT_EQ(readText(userPath()), old);
        EXPECT_EQ(entries(), std::set<std::string>{"user.ini"});
    }

    // The new file cannot be written whole (a file size limit binds root too).
    writeText(userPath(), old);
    // Runs in the child process that EXPECT_EXIT starts, so neither the ignored signal nor the
    // size limit reaches the other tests. The signal has to be ignored because by default it ends
    // the process; ignored, the write returns an error that the store can turn into an exception.
    auto writeBeyondTheLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft limit equals the old file's 29 bytes. The new text would take 126: 19 for the
        // format line, 4 for [A] and 103 for the key's line. It is thus cut off part way.
        rlimit limit{old.size(), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool threw = false;
        try {
            IProfile::userProfile().addOrReplaceElementWithKey("k", IString(std::string(100, 'x')),
                                                               "A");
        } catch (const IAccessError&) {
            threw = true;
        }
        bool intact = readText(userPath()) == old;
        bool alone = entries() == std::set<std::string>{"user.ini"};
        // Failed expectations in the child would not reach the parent, so the three results are
        // folded into the exit code, which is 0 only if all of them hold.
        std::exit(threw && intact && alone ? 0 : 1);
    };
    EXPECT_EXIT(writeBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readText(userPath()), old);

    // The directory cannot be made: a file stands in its place.
    writeText(directory() + "/plain", "");
    ::setenv("USER_INI", (directory() + "/plain/user.ini").c_str(), 1);
    // USER_INI now points below "plain", which is a regular file, so the directory for the profile
    // cannot be created. That file has to survive the attempt unchanged.
    EXPECT_THROW(IProfile::userProfile().addOrReplaceElementWithKey("k", "new", "A"), IAccessError);
    EXPECT_EQ(readText(directory() + "/plain"), "");
}

TEST_F(ProfileStore, PathFollowsTheEnvironmentAtEveryUse)
{
    struct Case {
        const char* description;
        bool system;
        const char* named;   // USER_INI or SYSTEM_INI, below the test directory
        const char* config;  // XDG_CONFIG_HOME: below the test directory, or as given when relative
        const char* home;    // HOME, below the test directory
        const char* expected;
    };
    // The order of choice is the named file, then XDG_CONFIG_HOME, then .config under HOME. An
    // empty name counts as none, and a relative XDG_CONFIG_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"named file", false, "/named/u.ini", "/config", "/home", "/named/u.ini"},
        {"config directory", false, nullptr, "/config", "/home", "/config/vornic/user.ini"},
        {"empty name", false, "", "/config", "/home", "/config/vornic/user.ini"},
        {"home", false, nullptr, nullptr, "/home", "/home/.config/vornic/user.ini"},
        {"relative config ignored", false, nullptr, "relative", "/home",
         "/home/.config/vornic/user.ini"},
        {"named system file", true, "/named/s.ini", "/config", "/home", "/named/s.ini"},
        {"system in config directory", true, nullptr, "/config", "/home",
         "/config/vornic/system.ini"},
        {"system in home", true, nullptr, nullptr, "/home", "/home/.config/vornic/system.ini"},
    };
    // A null value removes the variable, which differs from setting it to an empty one. The test
    // on *value keeps an empty value empty; prefixed, it would become the test directory itself.
    auto set = [&](const char* name, const char* value, bool below) {
        if (!value) {
            ::unsetenv(name);
        } else {
            ::setenv(name, (below && *value ? directory() + value : std::string(value)).c_str(), 1);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        set(c.system ? "SYSTEM_INI" : "USER_INI", c.named, true);
        set("XDG_CONFIG_HOME", c.config, c.config && c.config[0] == '/');
        set("HOME", c.home, true);
        IProfile profile = c.system ? IProfile::systemProfile() : IProfile::userProfile();
        // Writing also has to create the directories on the way, such as config/vornic, if they
        // are not there yet.
        profile.addOrReplaceElementWithKey("k", c.description, "A");
        std::string path = directory() + c.expected;
        EXPECT_EQ(readText(path),
                  "# Vornic profile 1\n[A]\nk=" + std::string(c.description) + "\n");
        // Several cases expect the same path, so the file must go before the next one. It also
        // lets the check that follows find no application through the same object.
        std::filesystem::remove(path);

        // The same object follows the environment when it changes.
        EXPECT_FALSE(profile.containsApplication("A"));
        ::setenv(c.system ? "SYSTEM_INI" : "USER_INI", (directory() + "/other.ini").c_str(), 1);
        profile.addOrReplaceElementWithKey("k", "v", "A");
        EXPECT_TRUE(std::filesystem::exists(directory() + "/other.ini"));
        std::filesystem::remove(directory() + "/other.ini");
    }
}

TEST_F(ProfileStore, NamesCompareExactly)
{
    IProfile profile = IProfile::userProfile();
    profile.addOrReplaceElementWithKey("view", "sci", "Vornpad");
    struct Case {
        const char* application;
        const char* key;
        bool applicationPresent;
        bool keyPresent;
    };
    // Names are compared byte by byte: no folding of case, no trimming of blanks, no match on a
    // beginning. An empty application name is simply not found here. The two flags are separate
    // because a wrong key still leaves the application present.
    const Case cases[] = {
        {"Vornpad", "view", true, true},   {"vornpad", "view", false, false},
        {"VORNPAD", "view", false, false}, {"Vornpad ", "view", false, false},
        {"Vornpa", "view", false, false},  {"", "view", false, false},
        {"Vornpad", "View", true, false},  {"Vornpad", "view ", true, false},
        {"Vornpad", "vie", true, false},   {"Vornpad", "VIEW", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.application) + "/" + c.key);
        EXPECT_EQ(profile.containsApplication(c.application), c.applicationPresent);
        EXPECT_EQ(profile.containsKeyName(c.key, c.application), c.keyPresent);
        if (c.keyPresent) {
            EXPECT_EQ(bytesOf(profile.elementWithKey(c.key, c.application)), "sci");
        } else {
            EXPECT_THROW(profile.elementWithKey(c.key, c.application), IAccessError);
        }
    }
}

TEST_F(ProfileStore, KeysAndApplicationsKeepTheirOrder)
{
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Z");
    profile.addOrReplaceElementWithKey("b", "1")
        .addOrReplaceElementWithKey("a", "2")
        .addOrReplaceElementWithKey("c", "3");
    profile.addOrReplaceElementWithKey("k", "v", "A");
    // Replacing a value leaves the key in its place, so "a" stays between "b" and "c".
    profile.addOrReplaceElementWithKey("a", "replaced");
    EXPECT_EQ(namesOf(profile.keyNames()), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(bytesOf(profile.elementWithKey("a")), "replaced");

    // Deleting first gives up the place, and the key added again goes to the end: b, c, a.
    // Applications likewise stand in the order they were first written, Z before A.
    profile.deleteElementWithKey("a").addOrReplaceElementWithKey("a", "again");
    EXPECT_EQ(namesOf(profile.keyNames()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[Z]\nb=1\nc=3\na=again\n\n[A]\nk=v\n");
}

TEST_F(ProfileStore, DeletingKeys)
{
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    profile.addOrReplaceElementWithKey("filter", "on").addOrReplaceElementWithKey("view", "sci");

    // Deleting what is not there is no error, whether the key, the application or even the key's
    // name is missing.
    EXPECT_NO_THROW(profile.deleteElementWithKey("absent"));
    EXPECT_NO_THROW(profile.deleteElementWithKey("filter", "Absent application"));
    EXPECT_NO_THROW(profile.deleteElementWithKey(""));
    profile.deleteElementWithKey("filter");
    EXPECT_FALSE(profile.containsKeyName("filter"));
    EXPECT_TRUE(profile.containsKeyName("view"));

    // An application exists only through its keys.
    profile.deleteElementWithKey("view");
    EXPECT_FALSE(profile.containsApplication("Vornpad"));
    EXPECT_TRUE(profile.keyNames().empty());
    // The application's line goes with its last key, but the file stays, reduced to its format
    // line.
    EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n");
}

TEST_F(ProfileStore, IntegersAreFourBytesLeastSignificantFirst)
{
    struct Case {
        long value;
        std::string bytes;
        long read;
    };
    // Negative numbers are stored in two's complement: -50 is 0xFFFFFFCE and so gives CE FF FF FF.
    // On reading, the 32 bits are sign-extended, so 0x80000000 comes back as INT32_MIN and not as
    // the positive number that was put in. 0x100000005 loses its upper half and comes back as 5.
    const Case cases[] = {
        {10, "\x0A\0\0\0"s, 10},
        {0, "\0\0\0\0"s, 0},
        {-50, "\xCE\xFF\xFF\xFF"s, -50},
        {-1, "\xFF\xFF\xFF\xFF"s, -1},
        {0x01020304, "\x04\x03\x02\x01"s, 0x01020304},
        {INT32_MAX, "\xFF\xFF\xFF\x7F"s, INT32_MAX},
        {INT32_MIN, "\0\0\0\x80"s, INT32_MIN},
        // Only the low 32 bits are kept.
        {0x100000005L, "\x05\0\0\0"s, 5},
        {0x80000000L, "\0\0\0\x80"s, INT32_MIN},
    };
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        profile.addOrReplaceElementWithKey("x", c.value);
        EXPECT_EQ(bytesOf(profile.elementWithKey("x")), c.bytes);
        EXPECT_EQ(profile.integerWithKey("x"), c.read);
    }
}

TEST_F(ProfileStore, IntegerNeedsExactlyFourBytes)
{
    struct Case {
        std::optional<std::string> value;  // the key is missing when absent
        bool readable;
    };
    // The value's length alone decides, whatever the bytes are. "1234" is the bytes 31 32 33 34,
    // which read lowest first give 0x34333231, while three or five bytes are refused.
    const Case cases[] = {
        {std::nullopt, false}, {"", false},      {"\x01"s, false},
        {"abc", false},        {"abcde", false}, {"1234", true},
    };
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(missing)"));
        // Removes the value of the case before, so that a case without one really has no key.
        profile.deleteElementWithKey("x");
        if (c.value)
            profile.addOrReplaceElementWithKey("x", IString(*c.value));
        if (c.readable) {
            EXPECT_EQ(profile.integerWithKey("x"), 0x34333231);
        } else {
            EXPECT_THROW(profile.integerWithKey("x"), IAccessError);
        }
    }
}

TEST_F(ProfileStore, CallsWithoutAnyApplicationThrow)
{
    IProfile profile = IProfile::userProfile();
    // Four bytes long on purpose: integerWithKey has to succeed on this value once a default
    // application is set.
    profile.addOrReplaceElementWithKey("k", "abcd", "A");
    struct Case {
        const char* call;
        // Takes the profile as an argument so that the same call can be run without a default
        // application, with one, and after it has been taken away.
        std::function<void(IProfile&)> run;
    };
    const Case cases[] = {
        {"containsKeyName", [](IProfile& p) { p.containsKeyName("k"); }},
        {"keyNames", [](IProfile& p) { p.keyNames(); }},
        {"elementWithKey", [](IProfile& p) { p.elementWithKey("k"); }},
        {"integerWithKey", [](IProfile& p) { p.integerWithKey("k"); }},
        {"add integer", [](IProfile& p) { p.addOrReplaceElementWithKey("k", 1L); }},
        {"add text", [](IProfile& p) { p.addOrReplaceElementWithKey("k", "w"); }},
        {"delete", [](IProfile& p) { p.deleteElementWithKey("k"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_THROW(c.run(profile), IAccessError);
        // The default is set on a copy, which leaves the original without one for the cases that
        // follow.
        IProfile withDefault = profile;
        withDefault.setDefaultApplicationName("A");
        EXPECT_NO_THROW(c.run(withDefault));
        // A null name takes the default away again, and the call must then fail as it did at
        // first.
        withDefault.setDefaultApplicationName(nullptr);
        EXPECT_THROW(c.run(withDefault), IAccessError);
        // The cases that add or delete have changed the stored key through the copy. Without this,
        // integerWithKey or elementWithKey could fail for lack of data if the cases were put in
        // another order.
        profile.addOrReplaceElementWithKey("k", "abcd", "A");
    }
    // Asking for a null application is answered with false, whereas adding under a null or empty
    // key, or an empty application, throws.
    EXPECT_FALSE(profile.containsApplication(nullptr));
    EXPECT_THROW(profile.addOrReplaceElementWithKey(nullptr, "v", "A"), IAccessError);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("", "v", "A"), IAccessError);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("k", "v", ""), IAccessError);
}

TEST_F(ProfileStore, DefaultApplicationBelongsToTheCopy)
{
    IProfile first = IProfile::userProfile();
    first.setDefaultApplicationName("Vornpad");
    // The copy takes over the default, but from then on each object has its own. Both still work
    // on the same user profile, so what the first writes is found through the second once the
    // application is named.
    IProfile second = first;
    second.setDefaultApplicationName("Other");
    first.addOrReplaceElementWithKey("view", "base");
    EXPECT_EQ(first.defaultApplicationName(), "Vornpad");
    EXPECT_EQ(second.defaultApplicationName(), "Other");
    EXPECT_TRUE(second.containsKeyName("view", "Vornpad"));
    // Without a name the second object looks under "Other", where the key was not written.
    EXPECT_FALSE(second.containsKeyName("view"));
}

TEST_F(ProfileStore, QueryIntegerAsksTheUserBeforeTheSystem)
{
    struct Case {
        const char* user;    // the key's value in the user profile; missing when null
        const char* system;  // the same in the system profile
        long both;           // HINI_PROFILE
        long userOnly;       // HINI_USERPROFILE
        long systemOnly;     // HINI_SYSTEMPROFILE
    };
    // Must differ from 0, because 0 is the answer for a key whose text is no number. That keeps
    // "missing" and "not a number" apart.
    const long d = -99;  // the default given
    // The value is read as decimal text, unlike the four raw bytes of integerWithKey. Leading
    // blanks and a sign are accepted and reading stops at the first other character, so " 42x"
    // gives 42. Numbers out of range are held at the 32-bit limits. A user value hides the
    // system's as soon as the key exists, even when empty: "" against "7" gives 0 and not 7.
    const Case cases[] = {
        {"5", "7", 5, 5, 7},
        {nullptr, "7", 7, d, 7},
        {"5", nullptr, 5, 5, d},
        {nullptr, nullptr, d, d, d},
        {"abc", "7", 0, 0, 7},  // the user's key is there, though not a number
        {"", "7", 0, 0, 7},
        {" 42x", nullptr, 42, 42, d},
        {"-7", nullptr, -7, -7, d},
        {"+5", nullptr, 5, 5, d},
        {"1 2", nullptr, 1, 1, d},
        {"2147483647", nullptr, 2147483647, 2147483647, d},
        {"99999999999", nullptr, 2147483647, 2147483647, d},
        {"-99999999999", nullptr, -2147483647L - 1, -2147483647L - 1, d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "(none)") + " / " +
                     (c.system ? c.system : "(none)"));
        // Both files go, so a null in the table really means a missing key and nothing from the
        // case before can answer.
        std::filesystem::remove(userPath());
        std::filesystem::remove(systemPath());
        if (c.user)
            IProfile::userProfile().addOrReplaceElementWithKey("iDate", c.user, "A");
        if (c.system)
            IProfile::systemProfile().addOrReplaceElementWithKey("iDate", c.system, "A");
        EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "A", "iDate", d), c.both);
        EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "A", "iDate", d), c.userOnly);
        EXPECT_EQ(PrfQueryProfileInt(HINI_SYSTEMPROFILE, "A", "iDate", d), c.systemOnly);
        // An unknown key, a null application and a null key each give the default back instead of
        // throwing.
        EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "A", "other", d), d);
        EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, nullptr, "iDate", d), d);
        EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "A", nullptr, d), d);
    }
}

}  // namespace
