/*
 * Checks how NationalSettings picks its values from PM_National, PM_Default_National and built-in
 * defaults, and how it turns them into date and time formats. Each test writes the profile files,
 * then runs a lambda in a child process that constructs the settings and compares them through
 * ChildReport. The values live in static members, which is why some tests read them without an
 * object and why construction order within a child matters. The parent constructs no settings
 * itself, so a new child starts with them unread.
 */
#include "nationalsettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tempprofiles.h"
#include "ui/iprofile.h"
#include "ui/istring.h"

// The settings are read once per process, so every case constructs its
// NationalSettings in a child process of its own, which reports a mismatch
// on its error output and by its exit code.

namespace {

using namespace std::string_literals;

const char* const defaultNational = "PM_Default_National";
const char* const national = "PM_National";

// The value is a std::string and not a C string because one row stores a separator with a NUL byte
// inside.
struct Entry {
    const char* application;
    const char* key;
    std::string value;
};

struct HourFormat {
    std::uint16_t hour;
    const char* format;
};

class NationalSettingsDeathTest : public TempProfiles {
protected:
    // Leaves exactly these keys in the two profile files.
    void writeProfiles(const std::vector<Entry>& user, const std::vector<Entry>& system)
    {
        // Both files go first, since the calls below only add or replace keys and would leave
        // those of an earlier row in place.
        std::filesystem::remove(userPath());
        std::filesystem::remove(systemPath());
        for (const Entry& entry : user) {
            IProfile::userProfile().addOrReplaceElementWithKey(entry.key, IString(entry.value),
                                                               entry.application);
        }
        for (const Entry& entry : system) {
            IProfile::systemProfile().addOrReplaceElementWithKey(entry.key, IString(entry.value),
                                                                 entry.application);
        }
    }
};

// Collects the mismatches of a child process; ends the process with them.
class ChildReport {
public:
    // Records a mismatch and carries on, so one run of the child lists all of them. Comparing
    // std::string objects makes NUL bytes and length count.
    void expect(const char* what, const std::string& got, const std::string& expected)
    {
        if (got != expected) {
            failures_ +=
                std::string(what) + ": got \"" + got + "\", expected \"" + expected + "\"\n";
        }
    }
    // Chosen when the value got is an integer; narrow members widen to long, so a byte holding 255
    // is reported as 255 and not as a character.
    void expect(const char* what, long got, long expected)
    {
        expect(what, std::to_string(got), std::to_string(expected));
    }
    // Has to be the last call in a child. Failed gtest expectations there would not reach the
    // parent, so the exit code carries the verdict: 0 without mismatches, else 1. A child body
    // that simply returned would fail EXPECT_EXIT.
    [[noreturn]] void finish()
    {
        std::fputs(failures_.c_str(), stderr);
        std::exit(failures_.empty() ? 0 : 1);
    }

private:
    std::string failures_;
};

TEST_F(NationalSettingsDeathTest, FirstConstructionReadsTheProfiles)
{
    struct Case {
        const char* description;
        std::vector<Entry> user;
        std::vector<Entry> system;
        std::string decimal;
        const char* date;
        // The order matters because the settings keep one time format, which is rebuilt for the
        // hour asked; going back from 65535 to 9 must give the morning text again.
        std::vector<HourFormat> times;  // asked in this order
    };
    // PM_National wins key by key over PM_Default_National. Texts come from the user profile
    // alone, while integers may also come from the system profile: with iDate 1 and a decimal
    // comma there, only the date order changes. Integers are cut to one byte, so iDate 257 is 1
    // and iTime 256 is 0. Lower-case am and pm mark the built-in texts, seen when a file's
    // PM_Default_National hides the locale's; upper-case ones come from the C locale.
    const Case cases[] = {
        {"no national application in the user profile: the system's is not looked at",
         {},
         {{defaultNational, "sDecimal", ","},
          {defaultNational, "iTime", "1"},
          {defaultNational, "iDate", "1"}},
         ".",
         "%m/%d/%Y",
         {{9, "%I:%M:%S am"}}},
        {"the national application of the C locale",
         {},
         {},
         ".",
         "%m/%d/%Y",
         {{9, "%H:%M:%S"}, {15, "%H:%M:%S"}}},
        {"default national only", {{defaultNational, "sDecimal", ","}}, {}, ",", "%m/%d/%Y", {}},
        {"national lacks the key",
         {{defaultNational, "sDecimal", ","}, {national, "sList", ";"}},
         {},
         ",",
         "%m/%d/%Y",
         {}},
        {"national wins",
         {{defaultNational, "sDecimal", ","}, {national, "sDecimal", "."}},
         {},
         ".",
         "%m/%d/%Y",
         {}},
        {"national wins for integers too",
         {{defaultNational, "iDate", "1"}, {national, "iDate", "2"}},
         {},
         ".",
         "%Y/%m/%d",
         {}},
        {"day first",
         {{national, "iDate", "1"}, {national, "sDate", "."}},
         {},
         ".",
         "%d.%m.%Y",
         {}},
        {"year first",
         {{national, "iDate", "2"}, {national, "sDate", "-"}},
         {},
         ".",
         "%Y-%m-%d",
         {}},
        {"any other order value is year first",
         {{national, "iDate", "7"}},
         {},
         ".",
         "%Y/%m/%d",
         {}},
        {"only the low byte of iDate", {{national, "iDate", "257"}}, {}, ".", "%d/%m/%Y", {}},
        {"not a number reads as 0",
         {{defaultNational, "iDate", "2"}, {national, "iDate", "x"}},
         {},
         ".",
         "%m/%d/%Y",
         {}},
        {"integer key in the system profile alone",
         {{national, "sList", ";"}},
         {{national, "iDate", "1"}, {national, "sDecimal", ","}},
         ".",
         "%d/%m/%Y",
         {}},
        {"the user's integer key before the system's",
         {{national, "iDate", "2"}},
         {{national, "iDate", "1"}},
         ".",
         "%Y/%m/%d",
         {}},
        {"24-hour clock",
         {{national, "iTime", "1"}, {national, "sTime", "."}},
         {},
         ".",
         "%m/%d/%Y",
         {{0, "%H.%M.%S"}, {9, "%H.%M.%S"}, {12, "%H.%M.%S"}, {23, "%H.%M.%S"}}},
        {"only the low byte of iTime",
         {{defaultNational, "iTime", "256"}},
         {},
         ".",
         "%m/%d/%Y",
         {{9, "%I:%M:%S am"}}},
        {"day-half texts of the locale's application",
         {{national, "iTime", "0"}},
         {},
         ".",
         "%m/%d/%Y",
         {{9, "%I:%M:%S AM"}, {12, "%I:%M:%S PM"}}},
        {"twelve-hour clock switching day halves",
         {{defaultNational, "iTime", "0"}},
         {},
         ".",
         "%m/%d/%Y",
         {{0, "%I:%M:%S am"},
          {11, "%I:%M:%S am"},
          {12, "%I:%M:%S pm"},
          {23, "%I:%M:%S pm"},
          {65535, "%I:%M:%S pm"},
          {9, "%I:%M:%S am"}}},
        {"longer separators and texts kept whole",
         {{defaultNational, "iTime", "0"},
          {defaultNational, "sTime", "::"},
          {defaultNational, "s1159", "AM"},
          {defaultNational, "sDate", " - "}},
         {},
         ".",
         "%m - %d - %Y",
         {{9, "%I::%M::%S AM"}, {13, "%I::%M::%S pm"}}},
        {"separator of several characters",
         {{national, "sDecimal", ", "}},
         {},
         ", ",
         "%m/%d/%Y",
         {}},
        {"empty separator", {{national, "sDecimal", ""}}, {}, "", "%m/%d/%Y", {}},
        {"separator holding NUL bytes",
         {{national, "sDecimal", ",\0x"s}},
         {},
         ",\0x"s,
         "%m/%d/%Y",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Done in the parent before the child starts, so that the first construction finds these
        // files.
        writeProfiles(c.user, c.system);
        auto child = [&c] {
            ChildReport report;
            NationalSettings settings;
            report.expect("loaded", NationalSettings::loaded, 1);
            report.expect("decimal separator", settings.decimalSeparator().str(), c.decimal);
            report.expect("date format", settings.dateFormat().str(), c.date);
            // Hours from 12 up take the afternoon text and lower ones the morning text; a 24-hour
            // format carries neither, so there the hour makes no difference.
            for (const HourFormat& time : c.times) {
                std::string what = "time format for hour " + std::to_string(time.hour);
                report.expect(what.c_str(), settings.timeFormatFor(time.hour).str(), time.format);
                // The date format is rebuilt with the time format but stays the same.
                report.expect("date format after it", settings.dateFormat().str(), c.date);
            }
            report.finish();
        };
        // The exit code alone decides; the mismatches a child prints help to find the cause.
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << c.description;
    }
}

// Compares the static members themselves, where the test above looks at the formats built from
// them. The object is needed only because its construction fills them.
TEST_F(NationalSettingsDeathTest, KeptSettingsAreReadInTheirWidths)
{
    struct Integers {
        long country, currency, digits, lzero;
    };
    struct Texts {
        const char *currency, *thousand, *list, *am, *pm;
    };
    struct Case {
        const char* description;
        std::vector<Entry> user;
        Integers integers;
        Texts texts;
    };
    // In the second row iCountry keeps 16 bits (65836 - 65536 = 300), and iCurrency keeps 8 (258 -
    // 256 = 2). iLzero is an unsigned byte, so -1 reads as 255. iDigits is wide enough for 70000,
    // and signed, as -3 in the first row shows.
    const Case cases[] = {
        {"values as given",
         {{national, "iCountry", "49"},
          {national, "iCurrency", "3"},
          {national, "iDigits", "-3"},
          {national, "iLzero", "1"},
          {national, "sCurrency", "EUR"},
          {national, "sThousand", "."},
          {national, "sList", ";"},
          {national, "s1159", "vorm."},
          {national, "s2359", "nachm."}},
         {49, 3, -3, 1},
         {"EUR", ".", ";", "vorm.", "nachm."}},
        // The rest comes from the C locale's national application.
        {"wide values cut to the member",
         {{national, "iCountry", "65836"},
          {national, "iCurrency", "258"},
          {national, "iDigits", "70000"},
          {national, "iLzero", "-1"}},
         {300, 2, 70000, 255},
         {"$", ",", ",", "AM", "PM"}},
        {"nothing given", {{national, "sDecimal", "."}}, {1, 0, 2, 0}, {"$", ",", ",", "AM", "PM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        writeProfiles(c.user, {});
        auto child = [&c] {
            ChildReport report;
            NationalSettings settings;
            report.expect("iCountry", NationalSettings::iCountry, c.integers.country);
            report.expect("iCurrency", NationalSettings::iCurrency, c.integers.currency);
            report.expect("iDigits", NationalSettings::iDigits, c.integers.digits);
            report.expect("iLzero", NationalSettings::iLzero, c.integers.lzero);
            report.expect("sCurrency", NationalSettings::sCurrency.str(), c.texts.currency);
            report.expect("sThousand", NationalSettings::sThousand.str(), c.texts.thousand);
            report.expect("sList", NationalSettings::sList.str(), c.texts.list);
            report.expect("s1159", NationalSettings::s1159.str(), c.texts.am);
            report.expect("s2359", NationalSettings::s2359.str(), c.texts.pm);
            report.finish();
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << c.description;
    }
}

TEST_F(NationalSettingsDeathTest, InitialValuesBeforeTheFirstConstruction)
{
    // No settings object is made here, since that would overwrite the values under test. A child
    // is still needed because finish ends its process.
    auto child = [] {
        ChildReport report;
        report.expect("loaded", NationalSettings::loaded, 0);
        report.expect("pmSelected", NationalSettings::pmSelected, 0);
        report.expect("iCountry", NationalSettings::iCountry, 1);
        report.expect("iDigits", NationalSettings::iDigits, 2);
        report.expect("sDecimal", NationalSettings::sDecimal.str(), ".");
        report.expect("sDate", NationalSettings::sDate.str(), "/");
        // These two starting formats do not follow from the starting iDate and sDate: month first
        // with a slash would give %m/%d/%Y, which appears only once settings are constructed.
        report.expect("dateFormatString", NationalSettings::dateFormatString.str(), "%Y-%m-%d");
        report.expect("timeFormatString", NationalSettings::timeFormatString.str(), "%H:%M:%S");
        report.finish();
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// Later objects share what the first one read, even after that one is gone and the files have
// changed.
TEST_F(NationalSettingsDeathTest, SecondConstructionReadsNothing)
{
    writeProfiles({{national, "sDecimal", ","}, {national, "iDate", "1"}}, {});
    auto child = [this] {
        ChildReport report;
        {
            // Ends its life before the files change, so the values checked below cannot depend on
            // a living first object.
            NationalSettings first;
        }
        // Runs inside the child, between the two constructions. Both keys get values that lead to
        // other results, so a second reading would show as a full stop and a year-first date.
        writeProfiles({{national, "sDecimal", "."}, {national, "iDate", "2"}}, {});
        NationalSettings second;
        report.expect("decimal separator", second.decimalSeparator().str(), ",");
        report.expect("date format", second.dateFormat().str(), "%d/%m/%Y");
        // Its profile part is still a copy of the user profile.
        report.expect("profile", second.elementWithKey("sDecimal", national).str(), ".");
        report.finish();
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
