/*
 * Turns the conventions of the user's locale into the values of the national application, with
 * their texts in code page 437. One step reads separators, formats and currency rules from the
 * locale as UTF-8 into a LocaleTexts; the other starts from a fixed table and replaces an entry
 * only where a value could be derived and is not empty. Date and time formats are strftime
 * patterns, which are split into tokens so that the order of the fields and the separator can be
 * read off. The steps share nothing but the LocaleTexts, so the conversion also works on texts
 * that were filled in by hand.
 */
#include "profile/nationaldefaults.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace profile {
namespace {

// The national defaults, in the order of the keys of the national application.
const NationalValue nationalTable[] = {
    {"iCountry", "1"}, {"iDate", "0"},  {"iCurrency", "0"}, {"iDigits", "2"},   {"iTime", "0"},
    {"iLzero", "0"},   {"s1159", "am"}, {"s2359", "pm"},    {"sCurrency", "$"}, {"sThousand", ","},
    {"sDecimal", "."}, {"sDate", "/"},  {"sTime", ":"},     {"sList", ","},
};

// The characters of code page 437 from 0x80 to 0xFF, as Unicode code points.
const std::array<char32_t, 128> codePage437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// The fields of a date or a time that a strftime conversion writes.
enum class Field { day, month, year, hour24, hour12, minute, second };

// One piece of a format: either a field or a run of plain text. The field member means nothing
// while isField is false.
struct Token {
    bool isField = false;
    Field field = Field::day;
    std::string literal;  // the text a literal token writes; empty for fields
};

// The field a conversion character writes, or false for conversions that
// write no date or time field (weekday names, time zone, ...).
bool fieldOf(char conversion, Field& field)
{
    struct Row {
        const char* conversions;
        Field field;
    };
    static const Row rows[] = {
        {"de", Field::day},    {"mbBh", Field::month}, {"yYCGg", Field::year},
        {"Hk", Field::hour24}, {"Il", Field::hour12},  {"M", Field::minute},
        {"S", Field::second},
    };
    for (const Row& row : rows) {
        // Names and numbers count alike: "b", the short month name, is as much a month as "m".
        for (const char* c = row.conversions; *c; ++c) {
            if (*c == conversion) {
                field = row.field;
                return true;
            }
        }
    }
    return false;
}

// What the composite conversions stand for; "%r" is the locale's own
// twelve-hour format and is handled apart.
const char* compositeOf(char conversion)
{
    switch (conversion) {
        case 'D':
            return "%m/%d/%y";
        case 'F':
            return "%Y-%m-%d";
        case 'T':
            return "%H:%M:%S";
        case 'R':
            return "%H:%M";
        default:
            return nullptr;
    }
}

// Appends to the caller's tokens, so the parts of a composite conversion land in the middle of the
// surrounding format. "%D" becomes month, "/", day, "/", year.
void tokenize(std::string_view format, std::string_view twelveHour, std::vector<Token>& tokens)
{
    auto literal = [&](std::string_view text) {
        // Text that follows text is joined to it, so two literal tokens never stand side by side.
        // This holds across a skipped conversion too.
        if (tokens.empty() || tokens.back().isField)
            tokens.push_back({});
        tokens.back().literal += text;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal(format.substr(i, 1));
            continue;
        }
        // Flags, a field width and the E or O modifier come before the
        // conversion character.
        std::size_t at = format.find_first_not_of("_-0^#", i + 1);
        // In "%-d" this steps over the "-" to the "d"; in "%Od" the "O" is skipped below.
        if (at != std::string_view::npos)
            at = format.find_first_not_of("0123456789", at);
        if (at != std::string_view::npos && (format[at] == 'E' || format[at] == 'O'))
            ++at;
        // The format ends inside a conversion, as in "%d%"; the unfinished rest is kept as plain
        // text.
        if (at == std::string_view::npos || at >= format.size()) {
            literal(format.substr(i));
            return;
        }
        char conversion = format[at];
        // The loop's own increment then moves past the conversion character.
        i = at;
        Field field;
        // A conversion that none of these branches knows, such as "%p" or "%Z", leaves no token.
        if (fieldOf(conversion, field)) {
            tokens.push_back({true, field, {}});
        } else if (const char* composite = compositeOf(conversion)) {
            tokenize(composite, {}, tokens);
        } else if (conversion == 'r') {
            // The nested call gets an empty twelve-hour format, so a "%r" inside that format adds
            // nothing instead of calling itself without end.
            tokenize(twelveHour, {}, tokens);
        } else if (conversion == 'n') {
            literal("\n");
        } else if (conversion == 't') {
            literal("\t");
        } else if (conversion == '%') {
            literal("%");
        }
    }
}

struct FieldLayout {
    std::vector<Field> fields;  // in the order the format writes them
    std::string separator;      // the text between the first two of them
};

// Picks out the fields that wanted accepts. Text is collected only while exactly one of them has
// been seen, so what stands before the first or after the second is dropped: "%d.%m.%Y" gives day,
// month, year and ".".
template <typename Wanted>
FieldLayout layoutOf(const std::vector<Token>& tokens, Wanted wanted)
{
    FieldLayout layout;
    for (const Token& token : tokens) {
        if (token.isField && wanted(token.field)) {
            layout.fields.push_back(token.field);
        } else if (!token.isField && layout.fields.size() == 1) {
            layout.separator += token.literal;
        }
    }
    // With a single field, the collected text merely follows it and separates nothing: "%H h" must
    // not yield " h".
    if (layout.fields.size() < 2)
        layout.separator.clear();
    return layout;
}

// Gives the first position of the field, or npos when the format does not write it.
std::size_t positionOf(const std::vector<Field>& fields, Field field)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == field)
            return i;
    }
    return std::string::npos;
}

// An empty order means that the format does not settle it, and the default stays.
struct DateConvention {
    std::optional<int> order;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
    std::string separator;
};

DateConvention dateConvention(std::string_view format)
{
    std::vector<Token> tokens;
    tokenize(format, {}, tokens);
    FieldLayout layout = layoutOf(
        tokens, [](Field f) { return f == Field::day || f == Field::month || f == Field::year; });
    DateConvention convention{std::nullopt, layout.separator};
    std::size_t day = positionOf(layout.fields, Field::day);
    std::size_t month = positionOf(layout.fields, Field::month);
    std::size_t year = positionOf(layout.fields, Field::year);
    // The order needs all three fields, but the separator is returned without it: "%d/%m" gives
    // "/" and no order.
    if (day == std::string::npos || month == std::string::npos || year == std::string::npos) {
        return convention;
    }
    // A year ahead of both others decides first, then day against month. "%Y-%m-%d" gives 2,
    // "%d.%m.%Y" has day 0 and month 1 and gives 1, "%m/%d/%Y" gives 0.
    convention.order = year < day && year < month ? 2 : day < month ? 1 : 0;
    return convention;
}

struct TimeConvention {
    std::optional<int> clock;  // 0 twelve-hour, 1 24-hour
    std::string separator;
};

TimeConvention timeConvention(std::string_view format, std::string_view twelveHour)
{
    std::vector<Token> tokens;
    tokenize(format, twelveHour, tokens);
    FieldLayout layout = layoutOf(tokens, [](Field f) {
        return f == Field::hour24 || f == Field::hour12 || f == Field::minute || f == Field::second;
    });
    TimeConvention convention{std::nullopt, layout.separator};
    for (Field field : layout.fields) {
        // The first hour field decides: "%H.%M.%S" gives clock 1 and ".", while "%r" standing for
        // "%I:%M:%S %p" gives clock 0 and ":". Without an hour field the clock stays empty.
        if (field == Field::hour24 || field == Field::hour12) {
            convention.clock = field == Field::hour24 ? 1 : 0;
            break;
        }
    }
    return convention;
}

// CHAR_MAX is how the C library marks a numeric item that the locale leaves open. Negative numbers
// count as absent too.
bool given(int number)
{
    return number >= 0 && number != CHAR_MAX;
}

// As the currency conventions are numbered: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
std::optional<std::string> currencyPlacement(const LocaleTexts& texts)
{
    if (!given(texts.currencyPrecedes) || !given(texts.currencySeparatedBySpace)) {
        return std::nullopt;
    }
    // A symbol behind the number adds 1 and a space adds 2, so "1 $" is 1 + 2 = 3. Any non-zero
    // spacing value counts as a space.
    int placement = (texts.currencyPrecedes ? 0 : 1) + (texts.currencySeparatedBySpace ? 2 : 0);
    return std::to_string(placement);
}

// The local symbol, else the international one ("EUR" for "EUR ") when code
// page 437 cannot write the local one.
std::optional<std::string> currencyText(const LocaleTexts& texts)
{
    std::optional<std::string> local = toCodePage437(texts.currencySymbol);
    // The euro sign has no place in code page 437, so the conversion fails and "EUR" is used. An
    // empty local symbol leads to the international one as well.
    if (local && !local->empty())
        return local;
    std::string international = texts.internationalCurrencySymbol;
    while (!international.empty() && international.back() == ' ')
        international.pop_back();
    // May be absent or empty in its turn; the caller then keeps the default symbol.
    return toCodePage437(international);
}

std::optional<std::string> number(std::optional<int> value)
{
    if (!value)
        return std::nullopt;
    return std::to_string(*value);
}

}  // namespace

// All or nothing: one malformed sequence, or one character that code page 437 lacks, makes the
// whole text absent, so no partly converted text gets out. An empty text converts to an empty one.
std::optional<std::string> toCodePage437(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // ASCII bytes are the same in both encodings and are copied as they are, control
        // characters included.
        if (lead < 0x80) {
            bytes += char(lead);
            ++i;
            continue;
        }
        // The lead byte tells the length of the sequence. 0 marks bytes that cannot start one: the
        // continuation bytes 0x80 to 0xBF, and 0xC0 and 0xC1, which could only begin overlong
        // forms.
        int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        // Needed because the expression above gives 3 for these bytes, which no UTF-8 sequence
        // starts with.
        if (lead >= 0xF5)
            length = 0;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (length == 0 || i + length > utf8.size())
            return std::nullopt;
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9.
        char32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        i += length;
        // The index in the table is the distance from 0x80: 0xE9 stands at index 2 and becomes
        // byte 0x82.
        std::size_t at = 0;
        while (at < codePage437Upper.size() && codePage437Upper[at] != code)
            ++at;
        if (at == codePage437Upper.size())
            return std::nullopt;
        bytes += char(0x80 + at);
    }
    return bytes;
}

std::vector<NationalValue> nationalDefaults(const LocaleTexts& texts)
{
    std::vector<NationalValue> values(std::begin(nationalTable), std::end(nationalTable));
    // Replaces the value of an existing key. An absent or empty value leaves the default, and an
    // unknown key changes nothing; entries are never added.
    auto put = [&](std::string_view key, const std::optional<std::string>& value) {
        if (!value || value->empty())
            return;
        for (NationalValue& entry : values) {
            if (entry.key == key)
                entry.value = *value;
        }
    };
    DateConvention date = dateConvention(texts.dateFormat);
    TimeConvention time = timeConvention(texts.timeFormat, texts.twelveHourFormat);

    // No category of the locale names the country: "iCountry" and "iLzero"
    // keep their defaults.
    put("iDate", number(date.order));
    put("iCurrency", currencyPlacement(texts));
    // Tested here because number() would write CHAR_MAX out as if it were a count of digits.
    if (given(texts.fractionDigits))
        put("iDigits", number(texts.fractionDigits));
    put("iTime", number(time.clock));
    put("s1159", toCodePage437(texts.amText));
    put("s2359", toCodePage437(texts.pmText));
    put("sCurrency", currencyText(texts));
    put("sThousand", toCodePage437(texts.thousandsSeparator));
    put("sDecimal", toCodePage437(texts.decimalPoint));
    put("sDate", toCodePage437(date.separator));
    put("sTime", toCodePage437(time.separator));
    // Where the decimal separator is ",", lists are separated by ";".
    for (const NationalValue& entry : values) {
        // Must come after "sDecimal" has its final value. Calling put inside the loop is possible
        // because it assigns in place and leaves the vector's size alone.
        if (entry.key == "sDecimal" && entry.value == ",")
            put("sList", ";");
    }
    return values;
}

namespace {

// Owns a locale object of its own, so reading the user's conventions does not change the locale
// the process runs in.
class Locale {
public:
    // The locale the environment names for the category, with its character
    // set; the "C" locale when that one is not installed.
    Locale(int categoryMask, const char* variable)
    {
        std::string name = "C";
        // The order in which POSIX looks for a category's locale: LC_ALL overrides the category's
        // own variable, and LANG comes last. A variable set to an empty string counts as unset.
        for (const char* candidate : {"LC_ALL", variable, "LANG"}) {
            const char* value = std::getenv(candidate);
            if (value && *value) {
                name = value;
                break;
            }
        }
        // The character type category is loaded from the same locale, because CODESET below has to
        // name the encoding that this locale's texts are in.
        int mask = categoryMask | LC_CTYPE_MASK;
        handle_ = ::newlocale(mask, name.c_str(), locale_t(0));
        if (!handle_)
            handle_ = ::newlocale(mask, "C", locale_t(0));
    }
    // A copy would free the same handle a second time.
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    ~Locale()
    {
        if (handle_)
            ::freelocale(handle_);
    }

    // The item as UTF-8; empty when the locale cannot be read or converted.
    std::string text(nl_item item) const
    {
        if (!handle_)
            return "";
        // Copied at once, because a later call may overwrite the string that the library returns.
        std::string raw = ::nl_langinfo_l(item, handle_);
        bool ascii = true;
        for (char c : raw)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        std::string codeset = ::nl_langinfo_l(CODESET, handle_);
        // Plain ASCII text needs no conversion, whatever the character set is called, so it does
        // not depend on iconv knowing that name.
        if (ascii || codeset == "UTF-8")
            return raw;
        return toUtf8(raw, codeset);
    }

    // A one-character numeric item; CHAR_MAX when the locale cannot be read.
    int number(nl_item item) const
    {
        if (!handle_)
            return CHAR_MAX;
        const char* value = ::nl_langinfo_l(item, handle_);
        // The item's first byte is itself the number, not a digit character: two fraction digits
        // are the byte 2, not "2".
        return value ? int(*value) : CHAR_MAX;
    }

private:
    static std::string toUtf8(const std::string& raw, const std::string& codeset)
    {
        iconv_t converter = ::iconv_open("UTF-8", codeset.c_str());
        if (converter == iconv_t(-1))
            return "";
        // Room for four UTF-8 bytes, the longest form of a character, for each input byte.
        std::string out(raw.size() * 4, '\0');
        char* in = const_cast<char*>(raw.data());
        std::size_t inLeft = raw.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        // iconv moves both pointers on and counts both remainders down. The converter is closed
        // before the result is looked at, so that the failing path releases it too.
        std::size_t result = ::iconv(converter, &in, &inLeft, &to, &outLeft);
        ::iconv_close(converter);
        // A text that cannot be converted in full is given up, not returned in part; the empty
        // result leaves the default in force.
        if (result == std::size_t(-1))
            return "";
        // Cuts off the unused room: one input byte that becomes a three-byte character leaves 1 of
        // 4 bytes over, and the size becomes 3.
        out.resize(out.size() - outLeft);
        return out;
    }

    // Null only if the "C" locale could not be opened either; text() then gives empty strings and
    // number() gives CHAR_MAX.
    locale_t handle_ = locale_t(0);
};

}  // namespace

LocaleTexts processLocaleTexts()
{
    LocaleTexts texts;
    // Each category gets its own object because the environment can name a different locale for
    // each, such as German dates beside American numbers. The texts are copies and outlive these
    // objects.
    Locale numeric(LC_NUMERIC_MASK, "LC_NUMERIC");
    texts.decimalPoint = numeric.text(RADIXCHAR);
    texts.thousandsSeparator = numeric.text(THOUSEP);

    Locale time(LC_TIME_MASK, "LC_TIME");
    texts.dateFormat = time.text(D_FMT);
    texts.timeFormat = time.text(T_FMT);
    texts.twelveHourFormat = time.text(T_FMT_AMPM);
    texts.amText = time.text(AM_STR);
    texts.pmText = time.text(PM_STR);

    Locale monetary(LC_MONETARY_MASK, "LC_MONETARY");
    texts.currencySymbol = monetary.text(CURRENCY_SYMBOL);
    texts.internationalCurrencySymbol = monetary.text(INT_CURR_SYMBOL);
    // These three may be CHAR_MAX, so nationalDefaults passes them through given() before it uses
    // them.
    texts.fractionDigits = monetary.number(FRAC_DIGITS);
    texts.currencyPrecedes = monetary.number(P_CS_PRECEDES);
    texts.currencySeparatedBySpace = monetary.number(P_SEP_BY_SPACE);
    return texts;
}

}  // namespace profile
