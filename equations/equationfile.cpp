// Reading and writing the lines of equation files.
#include "equationfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "equationtext.h"

namespace {

constexpr std::string_view whiteSpace = " \t\n\v\f\r";

// The first word of text and what follows it, both without the white space
// between them.
std::string_view nextWord(std::string_view& text)
{
    const std::size_t end = std::min(text.find_first_of(whiteSpace), text.size());
    const std::string_view word = text.substr(0, end);
    const std::size_t next = text.find_first_not_of(whiteSpace, end);
    text = next == std::string_view::npos ? std::string_view() : text.substr(next);
    return word;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<EquationLine> readEquationLine(std::string_view piece)
{
    piece = piece.substr(0, piece.find('\0'));
    const std::size_t first = piece.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = piece.substr(first, piece.find_last_not_of(whiteSpace) + 1 - first);

    EquationLine line;
    line.abbreviation = nextWord(rest);
    const std::string number(nextWord(rest));
    line.variableCount = parseVariableCount(number.c_str());
    line.equation = rest;
    return line;
}

std::vector<EquationLine> readEquationText(std::string_view bytes)
{
    std::vector<EquationLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::string_view piece = bytes.substr(start, equationPieceLimit);
        const std::size_t lineFeed = piece.find('\n');
        if (lineFeed != std::string_view::npos)
            piece = piece.substr(0, lineFeed + 1);
        start += piece.size();
        if (auto line = readEquationLine(piece))
            lines.push_back(std::move(*line));
    }
    return lines;
}

std::optional<std::vector<EquationLine>> readEquationFile(const char* path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "r"));
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, n);
    if (std::ferror(file.get()))
        return std::nullopt;
    return readEquationText(bytes);
}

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
