/*
 * Checks how locale texts become the fourteen values of the national application, how UTF-8 text
 * maps to code page 437, and how that application shows through the profiles. The first two tests
 * pass hand-made input straight to the conversions, the third lets environment variables choose
 * the locale, and the last two go through IProfile and the Prf query against files on disk. Values
 * and keys are kept in one common order, so an index into the key list also fits the list of
 * values.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/nationaldefaults.h"
#include "profile/prf.h"
#include "tempprofiles.h"
#include "ui/iprofile.h"
#include "ui/istring.h"

namespace {

using NationalApplication = TempProfiles;

std::vector<std::string> namesOf(const std::vector<IString>& names)
{
    std::vector<std::string> plain;
    for (const IString& name : names)
        plain.push_back(name.str());
    return plain;
}

// The national keys in their order, the values made from the locale.
std::vector<std::string> nationalValues(const profile::LocaleTexts& texts)
{
    // Keys are dropped here, so a changed order shows only as shifted values; the names are
    // compared once, at the end of MadeFromTheLocale.
    std::vector<std::string> values;
    for (const profile::NationalValue& entry : profile::nationalDefaults(texts)) {
        values.push_back(entry.value);
    }
    return values;
}

// Must stay in the order nationalDefaults returns, because the user profile test pairs key i with
// value i.
const std::vector<std::string> nationalKeys = {
    "iCountry", "iDate",     "iCurrency", "iDigits",  "iTime", "iLzero", "s1159",
    "s2359",    "sCurrency", "sThousand", "sDecimal", "sDate", "sTime",  "sList"};

// What the "C" locale of the C library says.
profile::LocaleTexts cLocale()
{
    // Members not set here, such as the thousands separator and the currency ones, keep their
    // initial state, so rows built on this also exercise the fallbacks.
    profile::LocaleTexts texts;
    texts.decimalPoint = ".";
    texts.dateFormat = "%m/%d/%y";
    texts.timeFormat = "%H:%M:%S";
    texts.twelveHourFormat = "%I:%M:%S %p";
    texts.amText = "AM";
    texts.pmText = "PM";
    return texts;
}

TEST(NationalDefaults, MadeFromTheLocale)
{
    using Texts = profile::LocaleTexts;
    // Works on a fresh copy of the C locale, so a row states only its differences and cannot
    // affect another row.
    auto with = [](std::function<void(Texts&)> change) {
        Texts texts = cLocale();
        change(texts);
        return texts;
    };
    struct Case {
        const char* description;
        Texts texts;
        // iCountry iDate iCurrency iDigits iTime iLzero s1159 s2359 sCurrency sThousand
        // sDecimal sDate sTime sList
        std::vector<std::string> expected;
    };
    // The rows pin the codes: iDate is 0 for month first, 1 for day first and 2 for year first;
    // iTime is 1 for a 24-hour clock and 0 for twelve hours.
    const Case cases[] = {
        {"nothing said",
         Texts{},
         {"1", "0", "0", "2", "0", "0", "am", "pm", "$", ",", ".", "/", ":", ","}},
        {"C locale",
         cLocale(),
         {"1", "0", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", "/", ":", ","}},
        {"day first, comma decimal",
         with([](Texts& t) {
             // A decimal comma also moves the list separator: sList becomes a semicolon so that
             // the two cannot be confused.
             t.decimalPoint = ",";
             t.thousandsSeparator = ".";
             t.dateFormat = "%d.%m.%Y";
             t.amText = t.pmText = "";
             t.currencySymbol = "\xE2\x82\xAC";  // not in code page 437
             // Takes over because the euro sign has no byte in code page 437; the trailing blank
             // is cut, giving EUR.
             t.internationalCurrencySymbol = "EUR ";
             t.fractionDigits = 2;
             // A symbol after the amount with a space gives iCurrency 3. Rows below give 0 for one
             // directly in front and 2 for one in front with a space.
             t.currencyPrecedes = 0;
             t.currencySeparatedBySpace = 1;
         }),
         {"1", "1", "3", "2", "1", "0", "am", "pm", "EUR", ".", ",", ".", ":", ";"}},
        {"twelve-hour clock through %r",
         with([](Texts& t) {
             t.dateFormat = "%m/%d/%Y";
             // %r refers to the locale's own twelve-hour format, so twelveHourFormat supplies both
             // the clock type and the colon.
             t.timeFormat = "%r";
             t.currencySymbol = "$";
             t.fractionDigits = 2;
             t.currencyPrecedes = 1;
             t.currencySeparatedBySpace = 0;
         }),
         {"1", "0", "0", "2", "0", "0", "AM", "PM", "$", ",", ".", "/", ":", ","}},
        {"year first, %T",
         with([](Texts& t) {
             t.dateFormat = "%Y-%m-%d";
             t.timeFormat = "%T";
             t.currencySymbol = "kr";
             t.currencyPrecedes = 1;
             t.currencySeparatedBySpace = 1;
             t.fractionDigits = 0;
         }),
         {"1", "2", "2", "0", "1", "0", "AM", "PM", "kr", ",", ".", "-", ":", ","}},
        {"composite %D and %R",
         with([](Texts& t) {
             t.dateFormat = "%D";
             t.timeFormat = "%R";
         }),
         {"1", "0", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", "/", ":", ","}},
        {"composite %F",
         with([](Texts& t) { t.dateFormat = "%F"; }),
         {"1", "2", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", "-", ":", ","}},
        {"flags and modifiers",
         with([](Texts& t) {
             // Characters between the percent sign and the letter must not hide the field. The
             // separator is the whole text between two fields, here a full stop and a space.
             t.dateFormat = "%-d. %-m. %EY";
             t.timeFormat = "%_l.%OM.%S %p";
         }),
         {"1", "1", "0", "2", "0", "0", "AM", "PM", "$", ",", ".", ". ", ".", ","}},
        {"24-hour %k, names of months",
         with([](Texts& t) {
             t.dateFormat = "%A %e %B %Y";
             t.timeFormat = "%kh%M";
         }),
         {"1", "1", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", " ", "h", ","}},
        {"separators code page 437 lacks",
         with([](Texts& t) {
             // The order is still recognised as year first, but none of the three separators in
             // this row has a code page 437 byte, so slash, comma and full stop are used.
             t.dateFormat = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5";
             t.thousandsSeparator = "\xE2\x80\xAF";
             t.decimalPoint = "\xD9\xAB";
         }),
         {"1", "2", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", "/", ":", ","}},
        {"characters code page 437 has",
         with([](Texts& t) {
             // Two UTF-8 bytes become one: the no-break space C2 A0 gives FF, the pound sign C2 A3
             // gives 9C.
             t.thousandsSeparator = "\xC2\xA0";
             t.currencySymbol = "\xC2\xA3";
             t.amText = "\xC3\xA0m";
         }),
         {"1", "0", "0", "2", "1", "0", "\x85m", "PM", "\x9C", "\xFF", ".", "/", ":", ","}},
        {"fields run together",
         with([](Texts& t) {
             t.dateFormat = "%Y%m%d";
             t.timeFormat = "%H%M%S";
         }),
         {"1", "2", "0", "2", "1", "0", "AM", "PM", "$", ",", ".", "/", ":", ","}},
        {"no date order without all three fields",
         with([](Texts& t) {
             // Without a year the order stays 0, though the day precedes the month; the separator
             // is still taken.
             t.dateFormat = "%d.%m.";
             t.timeFormat = "%M:%S";
         }),
         {"1", "0", "0", "2", "0", "0", "AM", "PM", "$", ",", ".", ".", ":", ","}},
        {"invalid UTF-8",
         with([](Texts& t) {
             // Each text falls back on its own: the bad morning text becomes am while PM stays.
             t.decimalPoint = "\xFF";
             t.amText = "\xC3";
         }),
         {"1", "0", "0", "2", "1", "0", "am", "PM", "$", ",", ".", "/", ":", ","}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(nationalValues(c.texts), c.expected);
    }
    std::vector<std::string> keys;
    for (const profile::NationalValue& entry : profile::nationalDefaults(cLocale())) {
        keys.push_back(entry.key);
    }
    EXPECT_EQ(keys, nationalKeys);
}

TEST(NationalDefaults, CodePage437)
{
    struct Case {
        const char* utf8;
        // Absent when any part fails: C3 28 gives nothing, although 28 alone is a plain
        // parenthesis.
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"1,5 .", "1,5 ."},
        {"\xE2\x88\x9A", "\xFB"},  // square root
        {"\xC2\xB2", "\xFD"},      // superscript two
        {"\xCF\x80", "\xE3"},      // pi
        {"\xC3\x87\xC2\xA0", "\x80\xFF"},
        {"\xE2\x82\xAC", std::nullopt},  // euro sign
        {"\xC3", std::nullopt},          // cut short
        {"\x80", std::nullopt},          // no lead byte
        {"\xC3\x28", std::nullopt},      // no continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(profile::toCodePage437(c.utf8), c.bytes);
    }
}

TEST_F(NationalApplication, ProcessLocaleFallsBackToC)
{
    struct Case {
        const char* variable;
        const char* value;
    };
    const Case cases[] = {
        {"LC_ALL", "C"},
        {"LC_ALL", "POSIX"},
        {"LC_ALL", "xx_NOWHERE.UTF-8"},
        {"LC_NUMERIC", "xx_NOWHERE.UTF-8"},
        {"LANG", "xx_NOWHERE"},
    };
    const std::vector<std::string> expected = nationalValues(cLocale());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        // LC_ALL overrides the others and LANG stands in for unset ones, so a value left by the
        // caller or by the previous row could decide the result.
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LANG"}) {
            ::unsetenv(name);
        }
        ::setenv(c.variable, c.value, 1);
        profile::LocaleTexts texts = profile::processLocaleTexts();
        EXPECT_EQ(texts.decimalPoint, ".");
        EXPECT_EQ(texts.dateFormat, "%m/%d/%y");
        EXPECT_EQ(nationalValues(texts), expected);
    }
}

TEST_F(NationalApplication, UserProfileShowsTheLocaleNationalApplication)
{
    IProfile user = IProfile::userProfile();
    const char* national = "PM_Default_National";
    ASSERT_TRUE(user.containsApplication(national));
    EXPECT_EQ(namesOf(user.keyNames(national)), nationalKeys);
    const std::vector<std::string> expected = nationalValues(cLocale());
    for (std::size_t i = 0; i < nationalKeys.size(); ++i) {
        EXPECT_EQ(user.elementWithKey(nationalKeys[i].c_str(), national).str(), expected[i])
            << nationalKeys[i];
    }
    // The C locale gives iTime 1 and the default passed is -1, so the answer tells the source: the
    // system handle does not see the locale's values.
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, national, "iTime", -1), 1);
    EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, national, "iDigits", -1), 2);
    EXPECT_EQ(PrfQueryProfileInt(HINI_SYSTEMPROFILE, national, "iTime", -1), -1);
    EXPECT_FALSE(IProfile::systemProfile().containsApplication(national));

    // It is never written to a file.
    user.addOrReplaceElementWithKey("view", "sci", "Vornpad");
    EXPECT_EQ(readText(userPath()), "# Vornic profile 1\n[Vornpad]\nview=sci\n");
    EXPECT_TRUE(user.containsApplication(national));
}

TEST_F(NationalApplication, ProfileFileHidesTheLocaleNationalApplication)
{
    const char* national = "PM_Default_National";
    struct Case {
        const char* description;
        bool inSystem;  // the file holding the application; else the user's
        std::vector<std::string> userKeys;
        long iTime;  // HINI_PROFILE, default -1
    };
    // A single key in a file hides the locale's whole application; nothing is merged key by key.
    // In the first row iTime is missing from the file, so the query gives the default -1 and not
    // the locale's 1.
    const Case cases[] = {
        {"user file holds it", false, {"sDecimal"}, -1},
        {"system file holds it", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::filesystem::remove(userPath());
        std::filesystem::remove(systemPath());
        IProfile holder = c.inSystem ? IProfile::systemProfile() : IProfile::userProfile();
        holder.addOrReplaceElementWithKey("sDecimal", ",", national);
        if (c.inSystem)
            holder.addOrReplaceElementWithKey("iTime", "0", national);

        IProfile user = IProfile::userProfile();
        // An application in the system file hides the locale's one too, yet does not itself appear
        // in the user profile.
        EXPECT_EQ(user.containsApplication(national), !c.inSystem);
        EXPECT_EQ(namesOf(user.keyNames(national)), c.userKeys);
        EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, national, "iTime", -1), c.iTime);
    }
}

}  // namespace
