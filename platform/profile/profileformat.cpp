/*
 * Turns a profile into text and back. Writing puts the header first, then each application with
 * its keys, and escapes the bytes that could be taken for syntax or lost in an editor. Reading
 * takes the text line by line, holds the first line against the same header, adds key lines to the
 * application named last, and gives up at the first line that does not fit. Repeated names are
 * looked for only after the last line.
 */
#include "profile/profileformat.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "os/programname.h"

namespace profile {
namespace {

// The search at the top of unescape lists the same four characters. The two must agree: a
// character added only here would be escaped on writing, yet accepted bare on reading in a text
// that holds none of the others.
bool isStructural(char c)
{
    return c == '\\' || c == '=' || c == '[' || c == ']';
}

// A blank inside a text stays as it is: " a b" is written as "\x20a b".
bool needsEscape(unsigned char c, bool atEdge)
{
    return c < 0x20 || c >= 0x7F || isStructural(char(c)) || (c == ' ' && atEdge);
}

void appendEscaped(std::string& out, std::string_view bytes)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that 0xE9 shifts down to 14 and picks 'E'; a negative char would index
        // before the table.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (needsEscape(c, i == 0 || i + 1 == bytes.size())) {
            out += "\\x";
            out += hexDigits[c >> 4];
            out += hexDigits[c & 0x0F];
        } else {
            out += char(c);
        }
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes a written name or value stands for; nothing when it holds a bad
// escape or a structural character that is not escaped.
std::optional<std::string> unescape(std::string_view text)
{
    // Most names and values hold no escape: their text is their bytes.
    if (text.find_first_of("\\=[]") == std::string_view::npos)
        return std::string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            if (isStructural(c))
                return std::nullopt;
            bytes += c;
            continue;
        }
        // An escape takes four characters. With "\x4" at the start, 0 + 3 reaches the size 3 and
        // the text is refused; "\x41" just fits and gives 4 << 4 | 1, which is 65 or 'A'.
        if (i + 3 >= text.size())
            return std::nullopt;
        if (text[i + 1] != 'x')
            return std::nullopt;
        int high = hexValue(text[i + 2]);
        int low = hexValue(text[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += char(high << 4 | low);
        i += 3;
    }
    return bytes;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::string profileHeader()
{
    std::string name = programName();
    // Plain range arithmetic keeps the header the same under every locale; a first character
    // outside a to z stays unchanged.
    if (!name.empty() && name.front() >= 'a' && name.front() <= 'z')
        name.front() = char(name.front() - 'a' + 'A');
    return "# " + name + " profile 1";
}

std::string formatProfile(const ProfileData& data)
{
    std::string out = profileHeader();
    out += '\n';
    std::size_t size = out.size();
    for (const Application& application : data.applications) {
        // Four more bytes for the brackets, the line end and the blank line; a key needs two, for
        // "=" and its line end.
        size += application.name.size() + 4;
        for (const KeyEntry& key : application.keys)
            size += key.name.size() + key.value.size() + 2;
    }
    // Most bytes stand for themselves.
    out.reserve(size + size / 8);
    bool first = true;
    for (const Application& application : data.applications) {
        if (!first)
            out += '\n';
        first = false;
        out += '[';
        appendEscaped(out, application.name);
        out += "]\n";
        for (const KeyEntry& key : application.keys) {
            appendEscaped(out, key.name);
            out += '=';
            appendEscaped(out, key.value);
            out += '\n';
        }
    }
    return out;
}

std::optional<ProfileData> parseProfile(std::string_view text)
{
    ProfileData data;
    if (text.empty())
        return data;

    const std::string header = profileHeader();
    Application* current = nullptr;
    bool headerSeen = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Such a CR is never part of a value, because a CR in the data is written as "\x0D".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (!headerSeen) {
            if (line != header)
                return std::nullopt;
            headerSeen = true;
            continue;
        }
        if (isBlank(line))
            continue;

        if (line.front() == '[') {
            // A lone "[" is its own last character, so the size is tested too; without that, size
            // - 2 would wrap around.
            if (line.size() < 2 || line.back() != ']')
                return std::nullopt;
            std::optional<std::string> name = unescape(line.substr(1, line.size() - 2));
            if (!name || name->empty())
                return std::nullopt;
            data.applications.push_back({std::move(*name), {}});
            // Adding an application may move the earlier ones in memory, so the pointer is taken
            // anew after each addition.
            current = &data.applications.back();
            continue;
        }

        // The first "=" is the separator, since one in a name is written as "\x3D". A second bare
        // "=" lands in the value, where unescape refuses it.
        std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> key = unescape(line.substr(0, equals));
        std::optional<std::string> value = unescape(line.substr(equals + 1));
        if (!key || !value || key->empty())
            return std::nullopt;
        current->keys.push_back({std::move(*key), std::move(*value)});
    }

    // Names are checked once all are read, where they no longer move; an
    // application given twice counts even when one of the two holds no keys.
    NameTable names;
    if (!names.build(data.applications))
        return std::nullopt;
    // Key names must differ only within one application; two applications may use the same key
    // name.
    for (const Application& application : data.applications) {
        if (!names.build(application.keys))
            return std::nullopt;
    }

    // An application exists only through its keys.
    std::erase_if(data.applications, [](const Application& app) { return app.keys.empty(); });
    return data;
}

}  // namespace profile
