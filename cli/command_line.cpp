/*
 * Turns a list of arguments into a map from option name to text, and reads such texts as money or
 * whole numbers. The constructor checks the names against the two sets its caller passes; required
 * and value then look them up, and the parse functions convert what they return. Mistakes are
 * thrown as UsageError with the offending name or text in the message.
 */
#include "command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace morandel::cli {

CommandLine::CommandLine(const std::vector<std::string>& arguments,
                         const std::set<std::string>& valued, const std::set<std::string>& flags) {
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument.rfind("--", 0) != 0) {
            throw UsageError("unexpected argument '" + argument + "'");
        }
        const std::size_t equals = argument.find('=');
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        // A flag written with "=" does not match here and is refused below as unknown, unless the
        // name is also in valued.
        if (flags.count(name) > 0 && equals == std::string::npos) {
            values_[name] = "";
        } else if (valued.count(name) == 0) {
            throw UsageError("unknown option '--" + name + "'");
        } else if (equals != std::string::npos) {
            values_[name] = argument.substr(equals + 1);
        } else if (at + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even one starting with "--", and
            // the increment keeps the loop from reading it as an option.
            values_[name] = arguments[++at];
        } else {
            throw UsageError("option '--" + name + "' needs a value");
        }
    }
}

// The reference points into values_, so it must not outlive this object.
const std::string& CommandLine::required(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) {
        throw UsageError("option '--" + name + "' is required");
    }
    return found->second;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

Money parse_amount(const std::string& text, const std::string& what) {
    // A leading '+' is allowed as in the interpreter's own number syntax.
    const char* first = text.data() + (text.rfind('+', 0) == 0 ? 1 : 0);
    const char* last = text.data() + text.size();
    std::int64_t whole = 0;
    const auto whole_read = std::from_chars(first, last, whole);
    // Digits alone that overflow still read to the end, so they are refused here instead of being
    // rounded to a double. "12.5" stops at the point and goes on below.
    if (whole_read.ptr == last && first != last) {
        if (whole_read.ec != std::errc{}) {
            throw UsageError(what + " '" + text + "' is too large");
        }
        return Money::whole(whole);
    }
    double real = 0;
    const auto real_read = std::from_chars(first, last, real);
    // from_chars also reads "inf" and "nan" as doubles; this check on the characters refuses them.
    const bool digits_only = std::all_of(first, last, [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    if (real_read.ptr != last || first == last || !digits_only) {
        throw UsageError(what + " '" + text + "' is not a number");
    }
    if (real_read.ec != std::errc{} || !std::isfinite(real)) {
        throw UsageError(what + " '" + text + "' is out of range");
    }
    return Money::real(real);
}

std::vector<Money> parse_amounts(const std::string& text, const std::string& what) {
    std::vector<Money> amounts;
    std::istringstream items(text);
    // An empty text gives an empty list, while the empty item in "1,,2" is refused by
    // parse_amount.
    for (std::string item; std::getline(items, item, ',');) {
        amounts.push_back(parse_amount(item, what));
    }
    return amounts;
}

std::int64_t parse_count(const std::string& text, const std::string& what, std::int64_t least,
                         std::int64_t most) {
    std::int64_t value = 0;
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused.
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || value < least ||
        value > most) {
        throw UsageError(what + " '" + text + "' is not a whole number from " +
                         std::to_string(least) + " to " + std::to_string(most));
    }
    return value;
}

}  // namespace morandel::cli
