// Code page 437 and Unicode, and the selection of the process code page.
#include <string>

#include <gtest/gtest.h>

#include "os/codepage.h"

// The suite is named after the file, so that ctest -R codepage finds it.
namespace {

// The string holds its own length, so the NUL at index 0 is an ordinary byte of the 256 and does
// not end it.
std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// From C++20 on a u8 literal is made of char8_t, which std::string does not take. The text is read
// up to its first NUL, so input with a NUL inside has to be built in another way.
std::string utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// The glyphs the program's texts use (square root, superscript two, pi, the
// "»" of x»M), ASCII and the last byte.
TEST(codepage, GlyphsMapBothWays)
{
    struct Case {
        unsigned char byte;
        char32_t unicode;
        const char8_t* utf8;
    };
    const Case cases[] = {
        {0xFB, U'\u221A', u8"\u221A"}, {0xFD, U'\u00B2', u8"\u00B2"}, {0xE3, U'\u03C0', u8"\u03C0"},
        {0xAF, U'\u00BB', u8"\u00BB"}, {0x41, U'A', u8"A"},           {0x7F, U'\x7F', u8"\x7F"},
        {0xFF, U'\u00A0', u8"\u00A0"},
    };
    for (const Case& c : cases) {
        // The cast makes the trace show a number and not a raw character.
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp437ToUnicode(c.byte), c.unicode);
        // The result is an int because -1 stands for a character without a byte; the byte is
        // widened to match.
        EXPECT_EQ(unicodeToCp437(c.unicode), int(c.byte));
        EXPECT_EQ(cp437ToUtf8(std::string(1, char(c.byte))), utf8(c.utf8));
        EXPECT_EQ(utf8ToCp437(utf8(c.utf8)), std::string(1, char(c.byte)));
    }
}

// The upper half as the code page's chart shows it, sixteen bytes a row.
TEST(codepage, UpperHalfIsTheStandardChart)
{
    // The eight literals join into one text of 8 x 16 = 128 characters. A character missing or
    // added in one row shifts those after it, so the order within the rows matters.
    const char8_t* chart =
        u8"ÇüéâäàåçêëèïîìÄÅ"        // 0x80
        u8"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"        // 0x90
        u8"áíóúñÑªº¿⌐¬½¼¡«»"        // 0xA0
        u8"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"        // 0xB0
        u8"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"        // 0xC0
        u8"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"        // 0xD0
        u8"αßΓπΣσµτΦΘΩδ∞φε∩"        // 0xE0
        u8"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // 0xF0, ending in a no-break space
    std::string upper;
    // The counter is an int: an unsigned char could not reach 0x100 and the loop would not end.
    for (int b = 0x80; b < 0x100; ++b)
        upper += char(b);
    EXPECT_EQ(cp437ToUtf8(upper), utf8(chart));
}

TEST(codepage, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t c = cp437ToUnicode(static_cast<unsigned char>(b));
        if (b < 0x80) {
            EXPECT_EQ(c, char32_t(b)) << "the lower half is ASCII";
        } else {
            // The bound is included because byte FF maps to U+00A0 itself.
            EXPECT_GE(c, 0xA0u) << "the upper half holds no ASCII and no control";
        }
        // Getting the same byte back for each of the 256 also shows that no two bytes share a
        // character.
        EXPECT_EQ(unicodeToCp437(c), b);
    }
    // The same again as one string, which includes the NUL: this conversion keeps it, unlike the
    // one for window texts below.
    const std::string bytes = allBytes();
    const std::string text = cp437ToUtf8(bytes);
    EXPECT_EQ(utf8ToCp437(text), bytes);
}

TEST(codepage, TextsConvertWhole)
{
    EXPECT_EQ(cp437ToUtf8("x\xAFM"), utf8(u8"x\u00BBM"));
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFB8"
    // would be read as one escape. In the line above, M is no hex digit and needs no split.
    EXPECT_EQ(cp437ToUtf8("3\xFB"
                          "8+2\xFD"),
              utf8(u8"3\u221A8+2\u00B2"));
    // The length is given, since a plain literal would be taken to end at the NUL.
    EXPECT_EQ(cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(cp437ToUtf8(""), "");
}

TEST(codepage, UnmappableAndMalformedInputIsReplaced)
{
    struct Case {
        const char* name;
        std::string input;
        char replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"euro sign", utf8(u8"a\u20ACb"), '?', "a?b"},
        {"own replacement", utf8(u8"\u20AC"), '_', "_"},
        {"outside the plane", utf8(u8"\U0001F600"), '?', "?"},
        {"lone continuation byte",
         "a\x80"
         "b",
         '?', "a?b"},
        {"byte FF", "\xFF", '?', "?"},
        {"sequence cut at the end", "\xE2\x88", '?', "?"},
        {"sequence cut by ASCII",
         "\xE2\x88"
         "A",
         '?', "?A"},
        {"overlong slash", "\xC0\xAF", '?', "??"},
        {"overlong three bytes", "\xE0\x80\xAF", '?', "???"},
        {"surrogate", "\xED\xA0\x80", '?', "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", '?', "????"},
        {"valid around broken", utf8(u8"\u03C0") + "\xC3" + utf8(u8"\u221A"), '?', "\xE3?\xFB"},
        {"empty", "", '?', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToCp437(c.input, c.replacement), c.expected);
    }
}

// A window's text cannot hold a NUL: it becomes the replacement, as a
// character the code page lacks does, and all else converts as above.
TEST(codepage, WindowTextsReplaceNul)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string input;
        char replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"NUL between digits",
         "2\0"
         "3"s,
         '?', "2?3"},
        {"NULs in a row", "1+2\0\0\0*1000"s, '?', "1+2???*1000"},
        {"NUL at both ends", "\0x\0"s, '_', "_x_"},
        {"NUL beside an unmappable character", "\0"s + utf8(u8"\u20AC"), '?', "??"},
        {"code page characters kept", utf8(u8"3\u221A8"), '?',
         "3\xFB"
         "8"},
        {"control characters kept", "\t\x01", '?', "\t\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToCp437Text(c.input, c.replacement), c.expected);
    }
}

TEST(codepage, CharactersWithoutByte)
{
    // The last value lies one above the highest code point, so it cannot be written as a character
    // literal and is cast from a number.
    const char32_t cases[] = {U'\u20AC', U'\u0100', U'\uFFFD', U'\U0001F600', char32_t(0x110000)};
    for (char32_t c : cases)
        EXPECT_EQ(unicodeToCp437(c), -1) << std::hex << unsigned(c);
}

TEST(codepage, OnlyCodePage437CanBeSelected)
{
    struct Case {
        unsigned long codePage;
        bool selected;
    };
    const Case cases[] = {{437, true}, {850, false}, {0, false}, {1252, false}, {65001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        // The call returns 0 on success, so the comparison turns its result into the yes or no of
        // the table.
        EXPECT_EQ(DosSetProcessCp(c.codePage) == 0, c.selected);
    }
}

}  // namespace
