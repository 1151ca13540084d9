// The national conventions the system offers when no profile holds them:
// made from the process locale, so that a user whose locale writes "," as the
// decimal separator gets "," without configuring anything.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// What a locale says, as UTF-8 texts. An empty text, and a number of
// CHAR_MAX or below 0, means the locale says nothing.
struct LocaleTexts {
    std::string decimalPoint;        // LC_NUMERIC decimal point
    std::string thousandsSeparator;  // LC_NUMERIC thousands separator
    std::string dateFormat;          // LC_TIME date format, strftime notation
    std::string timeFormat;          // LC_TIME time format
    std::string twelveHourFormat;    // LC_TIME twelve-hour time format, what "%r" stands for
    std::string amText;              // LC_TIME text for times before noon
    std::string pmText;              // LC_TIME text for times from noon on
    std::string currencySymbol;      // LC_MONETARY local currency symbol
    std::string internationalCurrencySymbol;  // LC_MONETARY, e.g. "EUR "
    int fractionDigits = CHAR_MAX;            // LC_MONETARY digits after the point
    int currencyPrecedes = CHAR_MAX;          // 1: symbol before the amount, 0: after
    int currencySeparatedBySpace = CHAR_MAX;  // 0: no blank between symbol and amount
};

struct NationalValue {
    std::string key;
    std::string value;  // code page 437 bytes; integers as decimal text
};

// The keys of the national application, in their order: "iCountry", "iDate",
// "iCurrency", "iDigits", "iTime", "iLzero", "s1159", "s2359", "sCurrency",
// "sThousand", "sDecimal", "sDate", "sTime", "sList". A key keeps the national
// default (1, 0, 0, 2, 0, 0, "am", "pm", "$", ",", ".", "/", ":", ",") when
// the locale says nothing about it or gives a text that code page 437 cannot
// write.
std::vector<NationalValue> nationalDefaults(const LocaleTexts& texts);

// What the process locale says: LC_NUMERIC, LC_TIME and LC_MONETARY as the
// environment sets them now (LC_ALL, else the category's own variable, else
// LANG); a category whose locale is not installed reads as the "C" locale.
LocaleTexts processLocaleTexts();

// The code page 437 bytes of a UTF-8 text; nothing when the text is not valid
// UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> toCodePage437(std::string_view utf8);

}  // namespace profile
