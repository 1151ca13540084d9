// Reading a help library.
#include "help/helplibrary.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Panel ids are the window system's 16-bit resource ids; 0 names no panel.
constexpr unsigned long firstPanelId = 1;
constexpr unsigned long lastPanelId = 65535;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A header line ":<id> <title>" gives its panel's id and title. A line that
// starts with ":" but is damaged (no digits, an id out of range, no blank
// after the digits, an empty title) is not a header: it stays an ordinary
// line of the panel it stands in, where whoever reads the panel sees the
// mistake; before the first header it is part of the leading comment.
std::optional<HelpPanel> readHeader(std::string_view line)
{
    if (line.empty() || line.front() != ':')
        return std::nullopt;
    const char* digits = line.data() + 1;
    const char* end = line.data() + line.size();
    unsigned long id = 0;
    const auto [after, error] = std::from_chars(digits, end, id);
    if (error != std::errc() || after == digits)
        return std::nullopt;
    if (id < firstPanelId || id > lastPanelId)
        return std::nullopt;
    if (after == end || *after != ' ')
        return std::nullopt;
    const std::string_view title = trimBlanks(std::string_view(after + 1, end - after - 1));
    if (title.empty())
        return std::nullopt;
    return HelpPanel{id, std::string(title), {}};
}

void dropTrailingEmptyLines(std::vector<std::string_view>& lines)
{
    while (!lines.empty() && trimBlanks(lines.back()).empty())
        lines.pop_back();
}

std::string joinLines(const std::vector<std::string_view>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

std::vector<HelpPanel> readPanels(std::string_view contents)
{
    // A byte order mark is no part of the first line.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (contents.starts_with(byteOrderMark))
        contents.remove_prefix(byteOrderMark.size());

    std::vector<HelpPanel> panels;
    std::vector<std::string_view> lines;  // of the last panel
    auto finishPanel = [&] {
        if (panels.empty())
            return;
        dropTrailingEmptyLines(lines);
        panels.back().text = joinLines(lines);
        lines.clear();
    };

    while (!contents.empty()) {
        const std::size_t newline = contents.find('\n');
        std::string_view line = contents.substr(0, newline);
        contents.remove_prefix(newline == std::string_view::npos ? contents.size() : newline + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (line.starts_with('#'))
            continue;
        if (auto header = readHeader(line)) {
            finishPanel();
            panels.push_back(std::move(*header));
        } else if (!panels.empty()) {
            lines.push_back(line);
        }
    }
    finishPanel();
    return panels;
}

}  // namespace

std::optional<HelpLibrary> HelpLibrary::load(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string contents;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, count);
    // A file that opens but cannot be read (a directory, an I/O error) is no
    // library; an empty file is an empty one.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;

    HelpLibrary library;
    library.panels_ = readPanels(contents);
    return library;
}

const HelpPanel* HelpLibrary::panel(unsigned long id) const
{
    for (const HelpPanel& p : panels_) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}
