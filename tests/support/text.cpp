#include "text.h"

#include <regex>

std::string screen_of(const std::string& output)
{
    const std::string moved = std::regex_replace(output, std::regex("\x1b\\[1?C"), " ");
    return std::regex_replace(moved, std::regex("\x1b\\[[?0-9;]*[A-Za-z]|\r"), "");
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}
