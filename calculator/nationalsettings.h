// The national conventions of the system (country, date order, clock,
// currency, separators), read once per process from the profile applications
// "PM_Default_National" and "PM_National", with the date and time formats
// built from them. The calculator uses only the decimal separator.
//
// Only the user-interface thread constructs it and calls its functions.
#pragma once

#include <cstdint>

#include "ui/iprofile.h"
#include "ui/istring.h"

class NationalSettings : public IProfile {
public:
    // A copy of the user profile; the first construction in the process also
    // reads the national settings and builds the formats.
    NationalSettings();
    ~NationalSettings();

    // The national decimal separator, as the profile held it, of any length.
    IString& decimalSeparator();
    // The date format in strftime notation.
    IString& dateFormat();
    // The time format in strftime notation; on the twelve-hour clock it ends
    // with the day-half text of the hour (from 12 up: afternoon).
    IString& timeFormatFor(std::uint16_t hour);

    // The settings as read, one copy for the process.
    static std::uint16_t iCountry;
    static std::uint8_t iDate;  // 0 month-day-year, 1 day-month-year, else year-month-day
    static std::uint8_t iCurrency;
    static int iDigits;
    static std::uint8_t iTime;  // 0 twelve-hour clock, else 24-hour
    static std::uint8_t iLzero;
    static IString s1159;  // after a twelve-hour time before noon
    static IString s2359;  // after a twelve-hour time from noon on
    static IString sCurrency;
    static IString sThousand;
    static IString sDecimal;
    static IString sDate;
    static IString sTime;
    static IString sList;
    static IString dateFormatString;
    static IString timeFormatString;
    static std::uint8_t pmSelected;  // the twelve-hour format holds 0 s1159, 1 s2359
    static int loaded;               // 1 once the settings have been read

private:
    void loadDefaultNational();
    void loadNational();
    int integerWithDefault(IString key, int current);
    IString stringWithDefault(IString key, IString current);
    void buildFormats();
};
