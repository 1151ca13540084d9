// Reading and writing the lines of equation files.
#include "equationfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "equationtext.h"

namespace {

// Blank, TAB, LF, VT, FF and CR.
bool isWhiteSpace(char c)
{
    // The range '\t' to '\r' covers the codes 9 to 13. Bytes above 127 are not white space,
    // whether char is signed or not, and the locale plays no part.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The position of the first byte from start on that is (or is not) white
// space; the size of text when there is none.
std::size_t firstWhite(std::string_view text, std::size_t start, bool white)
{
    while (start < text.size() && isWhiteSpace(text[start]) != white)
        ++start;
    return start;
}

// The first word of text and what follows it, both without the white space
// between them.
std::string_view nextWord(std::string_view& text)
{
    // The text must not begin with white space, or the word comes out empty. Without any white
    // space the whole text is the word and nothing remains.
    const std::size_t end = firstWhite(text, 0, true);
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(firstWhite(text, end, false));
    return word;
}

// unique_ptr calls this only for a pointer that is not null, so a failed open needs no check here.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Splits a piece into abbreviation, variable count and equation: " area  2  a * b " gives "area",
// the count parsed from "2", and "a * b" with its inner blanks kept. A blank piece gives nothing;
// a single word gives an empty equation.
std::optional<EquationLine> readEquationLine(std::string_view piece)
{
    piece = piece.substr(0, piece.find('\0'));
    const std::size_t first = firstWhite(piece, 0, false);
    if (first == piece.size())
        return std::nullopt;
    std::size_t last = piece.size();
    // Needs no lower bound, since the byte at first is known not to be white space.
    while (isWhiteSpace(piece[last - 1]))
        --last;
    std::string_view rest = piece.substr(first, last - first);

    EquationLine line;
    line.abbreviation = nextWord(rest);
    const std::string number(nextWord(rest));
    line.variableCount = parseVariableCount(number.c_str());
    line.equation = rest;
    return line;
}

// Two flags tell what was lost: whole turns false when a line is too long for one piece or holds a
// NUL, complete when lineLimit stopped the reading. An overlong line is read in pieces, each as a
// line of its own; if the limit were 100, a line of 250 bytes would give pieces of 100, 100 and
// 50.
EquationText readEquationContents(std::string_view bytes, std::size_t lineLimit)
{
    EquationText text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        std::string_view line = bytes.substr(start, end - start);
        if (line.size() > equationPieceLimit || line.find('\0') != std::string_view::npos)
            text.whole = false;
        while (!line.empty()) {
            // Checked only when another non-empty piece turns up, so a text of exactly lineLimit
            // lines stays complete.
            if (text.lines.size() == lineLimit) {
                text.complete = false;
                return text;
            }
            if (auto read = readEquationLine(line.substr(0, equationPieceLimit)))
                text.lines.push_back(std::move(*read));
            line.remove_prefix(std::min(line.size(), equationPieceLimit));
        }
        // "\r\n" counts as one line end. At the end of the text the substring is empty and start
        // passes the size, which ends the loop.
        start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return text;
}

std::vector<EquationLine> readEquationText(std::string_view bytes)
{
    return readEquationContents(bytes).lines;
}

namespace {

// At most limit bytes of the file, and whether there were more.
std::optional<std::string> readBytes(std::FILE* file, std::size_t limit, bool& more)
{
    std::string bytes;
    char buffer[65536];
    more = false;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (n == 0)
            break;
        // The bytes held never exceed the limit, so the subtraction below cannot wrap. A file of
        // exactly limit bytes does not count as having more.
        if (bytes.size() + n > limit) {
            bytes.append(buffer, limit - bytes.size());
            more = true;
            break;
        }
        bytes.append(buffer, n);
    }
    // A read of 0 bytes means the end or an error. On an error the part already read is dropped,
    // so it cannot pass for the whole file.
    if (std::ferror(file))
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<EquationLine>> readEquationFile(const char* path)
{
    auto text = readEquationFile(path, SIZE_MAX, SIZE_MAX);
    if (!text)
        return std::nullopt;
    return std::move(text->lines);
}

std::optional<EquationFileText> readEquationFile(const char* path, std::size_t byteLimit,
                                                 std::size_t lineLimit)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "r"));
    if (!file)
        return std::nullopt;
    bool more = false;
    std::optional<std::string> bytes = readBytes(file.get(), byteLimit, more);
    if (!bytes)
        return std::nullopt;
    if (more) {
        // The line cut by the bound is not read.
        const std::size_t lineEnd = bytes->find_last_of("\r\n");
        // "a 1 x\nb 2" keeps its first 6 bytes, up to and including the line end; without any line
        // end nothing is kept.
        bytes->resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    }
    EquationFileText text;
    static_cast<EquationText&>(text) = readEquationContents(*bytes, lineLimit);
    // Only ever lowers the flag, so a stop at the line limit stays recorded.
    if (more)
        text.complete = false;
    // For a cut file, size and hash describe only the bytes kept above, not the file on disk.
    text.size = bytes->size();
    text.hash = hashOfBytes(*bytes);
    return text;
}

std::size_t hashOfBytes(std::string_view bytes)
{
    // Equal bytes give equal hashes within one run of the program; the standard promises nothing
    // across runs, so the value is not fit for storing.
    return std::hash<std::string_view>()(bytes);
}

// Writes the form that readEquationLine() splits at white space, so the abbreviation must hold
// none: "my eq" would be read back as "my".
std::string formatEquationLine(const char* abbreviation, long variableCount, const char* equation)
{
    std::string line = abbreviation;
    line += ' ';
    line += formatVariableCount(variableCount);
    line += ' ';
    line += equation;
    line += '\n';
    return line;
}

// The directory goes first, so that a dot in its name is not taken for the extension's.
// "dir.x/area" and "area.txt" both give "area.eqn", "area.v2.txt" gives "area.v2.eqn", and an
// empty name gives ".eqn".
std::string normaliseFileName(const char* typed)
{
    std::string name = typed;
    const std::size_t separator = name.find_last_of("\\/");
    if (separator != std::string::npos)
        name.erase(0, separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + ".eqn";
}
