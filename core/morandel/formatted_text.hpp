// printf-style text, for the progress lines, the charts and the reports.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace morandel {

template <class... Values>
std::string format(const char* pattern, Values... values) {
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    if (length < 0) {
        throw std::runtime_error("bad format");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    (void)std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

}  // namespace morandel
