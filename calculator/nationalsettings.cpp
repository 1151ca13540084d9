#include "nationalsettings.h"

#include <string>

#include "profile/prf.h"

std::uint16_t NationalSettings::iCountry = 1;
std::uint8_t NationalSettings::iDate = 0;
std::uint8_t NationalSettings::iCurrency = 0;
int NationalSettings::iDigits = 2;
std::uint8_t NationalSettings::iTime = 0;
std::uint8_t NationalSettings::iLzero = 0;

// The ten strings are made in this order and destroyed in the reverse one.
IString NationalSettings::s1159 = "am";
IString NationalSettings::s2359 = "pm";
IString NationalSettings::sCurrency = "$";
IString NationalSettings::sThousand = ",";
IString NationalSettings::sDecimal = ".";
IString NationalSettings::sDate = "/";
IString NationalSettings::sTime = ":";
IString NationalSettings::sList = ",";
IString NationalSettings::dateFormatString = "%Y-%m-%d";
IString NationalSettings::timeFormatString = "%H:%M:%S";

std::uint8_t NationalSettings::pmSelected = 0;
int NationalSettings::loaded = 0;

namespace {

const char defaultNationalApplication[] = "PM_Default_National";
const char nationalApplication[] = "PM_National";

// The integer keys in the order they are read. Each is stored in its
// member's width; the current value goes in without sign extension.
struct IntegerKey {
    const char* key;
    int (*current)();
    void (*store)(int value);
};

const IntegerKey integerKeys[] = {
    {"iCountry", [] { return int(NationalSettings::iCountry); },
     [](int value) { NationalSettings::iCountry = std::uint16_t(value); }},
    {"iDate", [] { return int(NationalSettings::iDate); },
     [](int value) { NationalSettings::iDate = std::uint8_t(value); }},
    {"iCurrency", [] { return int(NationalSettings::iCurrency); },
     [](int value) { NationalSettings::iCurrency = std::uint8_t(value); }},
    {"iDigits", [] { return NationalSettings::iDigits; },
     [](int value) { NationalSettings::iDigits = value; }},
    {"iTime", [] { return int(NationalSettings::iTime); },
     [](int value) { NationalSettings::iTime = std::uint8_t(value); }},
    {"iLzero", [] { return int(NationalSettings::iLzero); },
     [](int value) { NationalSettings::iLzero = std::uint8_t(value); }},
};

// The string keys in the order they are read.
struct StringKey {
    const char* key;
    IString* member;
};

const StringKey stringKeys[] = {
    {"s1159", &NationalSettings::s1159},         {"s2359", &NationalSettings::s2359},
    {"sCurrency", &NationalSettings::sCurrency}, {"sThousand", &NationalSettings::sThousand},
    {"sDecimal", &NationalSettings::sDecimal},   {"sDate", &NationalSettings::sDate},
    {"sTime", &NationalSettings::sTime},         {"sList", &NationalSettings::sList},
};

// "%m", separator, "%d", separator, "%Y" and the like.
IString threeFields(const char* first, const IString& separator, const char* second,
                    const char* third)
{
    std::string format = first;
    format += separator.str();
    format += second;
    format += separator.str();
    format += third;
    return IString(format);
}

}  // namespace

NationalSettings::NationalSettings() : IProfile(IProfile::userProfile())
{
    if (loaded)
        return;
    loadDefaultNational();
    loadNational();
    buildFormats();
    loaded = 1;
}

NationalSettings::~NationalSettings() = default;

IString& NationalSettings::decimalSeparator()
{
    return sDecimal;
}

IString& NationalSettings::dateFormat()
{
    return dateFormatString;
}

IString& NationalSettings::timeFormatFor(std::uint16_t hour)
{
    if (iTime != 0)
        return timeFormatString;
    std::uint8_t afternoon = hour >= 12 ? 1 : 0;
    if (afternoon != pmSelected) {
        pmSelected = afternoon;
        buildFormats();
    }
    return timeFormatString;
}

// "PM_Default_National" and "PM_National" are read by the same steps; the
// second is read last, so its keys win one by one.
void NationalSettings::loadDefaultNational()
{
    if (!containsApplication(defaultNationalApplication))
        return;
    setDefaultApplicationName(defaultNationalApplication);
    for (const IntegerKey& row : integerKeys)
        row.store(integerWithDefault(row.key, row.current()));
    for (const StringKey& row : stringKeys)
        *row.member = stringWithDefault(row.key, *row.member);
}

void NationalSettings::loadNational()
{
    if (!containsApplication(nationalApplication))
        return;
    setDefaultApplicationName(nationalApplication);
    for (const IntegerKey& row : integerKeys)
        row.store(integerWithDefault(row.key, row.current()));
    for (const StringKey& row : stringKeys)
        *row.member = stringWithDefault(row.key, *row.member);
}

// Asks the user and the system profile together, so an integer key that only
// the system profile holds is read too.
int NationalSettings::integerWithDefault(IString key, int current)
{
    return int(PrfQueryProfileInt(HINI_PROFILE, defaultApplicationName(), key, current));
}

IString NationalSettings::stringWithDefault(IString key, IString current)
{
    if (!containsKeyName(key))
        return current;
    return elementWithKey(key);
}

void NationalSettings::buildFormats()
{
    if (iDate == 0) {
        dateFormatString = threeFields("%m", sDate, "%d", "%Y");
    } else if (iDate == 1) {
        dateFormatString = threeFields("%d", sDate, "%m", "%Y");
    } else {
        dateFormatString = threeFields("%Y", sDate, "%m", "%d");
    }
    if (iTime == 0) {
        timeFormatString =
            threeFields("%I", sTime, "%M", "%S") + " " + (pmSelected ? s2359 : s1159).str();
    } else {
        timeFormatString = threeFields("%H", sTime, "%M", "%S");
    }
}
