/*
 * Turns the arguments of the odds subcommand into a checked OddsConfiguration, and holds its help
 * text. parse_odds answers --help first, refuses options that lack the one they belong to, and
 * then reads the amounts, the limits and the corner limit before it derives the plan in cents from
 * them. The Monte Carlo settings come last and stay empty without --monte-carlo.
 */
#include "odds_options.hpp"

#include "command_line.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"
#include "session_options.hpp"

namespace morandel::cli {

namespace {

// Options that only shape another one: alone they would be ignored, so
// they are refused as the mistake they show.
void refuse_options_without_effect(const CommandLine& line) {
    // Either of the two names is enough to pass here; this check only catches a file named for no
    // table at all.
    if (line.has("tables") && !line.has("casino") && !line.has("table")) {
        throw UsageError("--tables goes with --casino and --table");
    }
    // The names are copied into std::string because the message joins them with +, which two plain
    // character pointers do not allow.
    for (const std::string name : {"seed", "threads"}) {
        if (line.has(name) && !line.has("monte-carlo")) {
            throw UsageError("--" + name + " goes with --monte-carlo");
        }
    }
}

std::optional<SimulationOptions> monte_carlo_given(const CommandLine& line) {
    const auto sessions = line.value("monte-carlo");
    if (!sessions) {
        return std::nullopt;
    }
    SimulationOptions chosen;
    // At least one session, since a mean over none has no value. The upper bound is beyond 32
    // bits, which the 64-bit field holds.
    chosen.sessions = parse_count(*sessions, "--monte-carlo", 1, 1'000'000'000'000);
    if (const auto seed = line.value("seed")) {
        // The bound is the largest 32-bit value, 4294967295, so the cast cannot change a seed that
        // was accepted.
        chosen.seed = static_cast<std::uint32_t>(parse_count(*seed, "--seed", 0, 0xffffffffLL));
    }
    // Zero is not accepted from the user. It is the field's default and means one thread per core,
    // so leaving the option out is the way to ask for that.
    if (const auto threads = line.value("threads")) {
        chosen.threads = static_cast<unsigned>(parse_count(*threads, "--threads", 1, 4096));
    }
    return chosen;
}

}  // namespace

std::string odds_usage() {
    return std::string("usage: ") + odds_synopsis +
           "\n"
           "The exact probabilities of the ends of one session (" +
           outcome_names_text() +
           "),\n"
           "its expected spins and final balance, and the band in which the host's\n"
           "1000-session estimate (Morandel_Percentage) falls 95 % of the time. Without a\n"
           "table limit the session is the simulator's (Morandel_Simulator); with one, the\n"
           "live session's at a table whose corner-bet limit is M, or that of the table\n"
           "C / T in FILE (the stand-in host's tables.json by default).\n"
           "--monte-carlo N also plays N sessions natively (seed S, T threads; all cores by\n"
           "default) and compares. A chain that needs more than --max-memory-mib MiB (2048\n"
           "by default) is not solved: the session is simulated instead (10000 sessions, a\n"
           "seed fixed by the amounts), marked as simulated; with --monte-carlo N, the N\n"
           "sessions stand in for it and no other simulation runs (\"method\": \"refused\").\n";
}

std::optional<OddsConfiguration> parse_odds(const std::vector<std::string>& arguments) {
    const CommandLine line(arguments,
                           {"base-unit", "balance", "goal", "max-loss", "max-corner", "casino",
                            "table", "tables", "monte-carlo", "seed", "threads", "max-memory-mib"},
                           {"json", "help"});
    if (line.has("help")) {
        return std::nullopt;
    }
    // Comes before the required options are read, so "--seed 5" alone is answered with the missing
    // --monte-carlo and not with the missing --base-unit.
    refuse_options_without_effect(line);
    const Money base_unit = parse_amount(line.required("base-unit"), "--base-unit");
    const GivenAmounts amounts = amounts_given(line);
    const ExactOddsLimits limits = limits_given(line);
    const std::optional<Money> max_corner = max_corner_given(line);
    // Needs the base unit and the amounts already parsed. The configuration keeps both the base
    // unit as given and the plan made from it.
    const CentsPlan plan = plan_for(base_unit, amounts);
    // The values follow the order of the struct's fields. A mistake in the Monte Carlo options is
    // found only here, after those in the amounts and limits.
    return OddsConfiguration{
        base_unit, amounts, limits, max_corner, plan, monte_carlo_given(line), line.has("json")};
}

}  // namespace morandel::cli
