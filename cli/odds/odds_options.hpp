// `morandel odds`: its usage, and its command line read into one
// configuration; every check of a value and every rule of which options go
// together is here.
#pragma once

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

inline constexpr const char* odds_synopsis =
    "morandel odds --base-unit B --balance I --goal G --max-loss L\n"
    "                     [--max-corner M | --casino C --table T [--tables FILE]]\n"
    "                     [--monte-carlo N [--seed S] [--threads T]]\n"
    "                     [--max-memory-mib M] [--json]\n";

// The --help text: the synopsis and what the subcommand does.
std::string odds_usage();

// --monte-carlo N, --seed S and --threads T.
struct SimulationOptions {
    std::int64_t sessions = 0;
    std::uint32_t seed = 1;
    unsigned threads = 0;  // one per core
};

struct OddsConfiguration {
    Money base_unit;
    GivenAmounts amounts;
    ExactOddsLimits limits;
    std::optional<Money> max_corner;  // --max-corner, or the table's
    CentsPlan plan;                   // the session in cents: the base unit playable
    std::optional<SimulationOptions> monte_carlo;
    bool json = false;
};

// The configuration, or nothing when --help asks for the usage;
// UsageError for the first mistake.
std::optional<OddsConfiguration> parse_odds(const std::vector<std::string>& arguments);

}  // namespace morandel::cli
