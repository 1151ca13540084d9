// Code page 437 and Unicode.
#include "os/codepage.h"

#include <cstddef>

namespace {

// The characters of bytes 0x80 to 0xFF, eight a row; below 0x80 the code
// page is ASCII.
// clang-format off
constexpr char16_t upperHalf[128] = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',  // 0x80
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',  // 0x88
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',  // 0x90
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',  // 0x98
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',  // 0xA0
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',  // 0xA8
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',  // 0xB0
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',  // 0xB8
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',  // 0xC0
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',  // 0xC8
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',  // 0xD0
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',  // 0xD8
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',  // 0xE0
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',  // 0xE8
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',  // 0xF0
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',  // 0xF8
};
// clang-format on

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Reads one character at pos and moves pos past it. A malformed sequence
// yields -1 and is skipped as its longest well-formed beginning (at least one
// byte), so that the byte that broke it starts the next read: one
// replacement then stands for each broken piece, as Unicode recommends.
long readUtf8(std::string_view in, std::size_t& pos)
{
    const unsigned char lead = static_cast<unsigned char>(in[pos++]);
    if (lead < 0x80)
        return lead;

    int trailing;
    char32_t c;
    // The range the second byte must lie in excludes overlong forms,
    // surrogates and characters beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 0; i < trailing; ++i) {
        if (pos == in.size())
            return -1;
        const unsigned char next = static_cast<unsigned char>(in[pos]);
        if (next < low || next > high)
            return -1;
        c = c << 6 | (next & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return long(c);
}

}  // namespace

char32_t cp437ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(upperHalf[byte - 0x80]);
}

int unicodeToCp437(char32_t character)
{
    if (character < 0x80)
        return int(character);
    for (int i = 0; i < 128; ++i) {
        if (upperHalf[i] == character)
            return 0x80 + i;
    }
    return -1;
}

std::string cp437ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes)
        appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(byte)));
    return out;
}

std::string utf8ToCp437(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long c = readUtf8(utf8, pos);
        const int byte = c < 0 ? -1 : unicodeToCp437(char32_t(c));
        out += byte < 0 ? replacement : char(byte);
    }
    return out;
}

std::string utf8ToCp437Text(std::string_view utf8, char replacement)
{
    std::string text = utf8ToCp437(utf8, replacement);
    for (char& c : text) {
        if (c == '\0')
            c = replacement;
    }
    return text;
}

unsigned long DosSetProcessCp(unsigned long codePage)
{
    // The layer draws every text through cp437ToUtf8, so 437 is the one code
    // page it can honour.
    return codePage == 437 ? 0 : ERROR_INVALID_CODE_PAGE;
}
