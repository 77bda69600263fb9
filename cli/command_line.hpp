// The command line of a subcommand as it was typed: options as `--name
// value` (or `--name=value`) and bare `--flag`s, and the readers of the
// values that every subcommand's parser uses.
#pragma once

#include <morandel/money.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace morandel::cli {

// Bad input: the message is shown, and the program exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options given, each name once (a later one wins); UsageError for an
// argument that is not an option, an unknown name or a missing value.
class CommandLine {
public:
    CommandLine(const std::vector<std::string>& arguments, const std::set<std::string>& valued,
                const std::set<std::string>& flags);

    bool has(const std::string& name) const { return values_.count(name) > 0; }
    const std::string& required(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

// A money value as the interpreter reads a literal: digits alone are a
// whole number, with a point or an exponent a double.
Money parse_amount(const std::string& text, const std::string& what);

// A list of them separated by commas, each named `what` in a mistake; a
// comma at the end names nothing more.
std::vector<Money> parse_amounts(const std::string& text, const std::string& what);

// A whole number from `least` to `most`.
std::int64_t parse_count(const std::string& text, const std::string& what, std::int64_t least,
                         std::int64_t most);

}  // namespace morandel::cli
