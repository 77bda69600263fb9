// `morandel best`: the exact odds of every candidate base unit, the best
// one chosen as the host chooses it (the first of the highest, a base unit
// above the goal, the balance or the max loss counting 0), and a chart.
#include "best_options.hpp"
#include "best_report.hpp"
#include "command_line.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"
#include "solve_watch.hpp"
#include "subcommands.hpp"

#include <cstdio>
#include <functional>

namespace morandel::cli {

namespace {

// The choice on a thread of its own, each candidate's work named on a
// terminal; Interrupted on Ctrl+C.
BaseUnitChoice watched_choice(const BestConfiguration& configuration) {
    BaseUnitChoice choice =
        watched([amounts = configuration.amounts, base_units = configuration.candidates,
                 table = TableLimits{configuration.max_corner, std::nullopt},
                 limits = configuration.limits](WorkProgress& progress) {
            const auto watch_candidate = [&](std::size_t index) {
                return watch_of(progress, "base unit " + amount_text(base_units[index]));
            };
            return choose_base_unit(amounts, base_units, table, limits, interrupt_flag(),
                                    watch_candidate);
        });
    if (choice.stopped) {
        throw Interrupted();
    }
    if (choice.unplayable) {
        const auto [index, why] = *choice.unplayable;
        throw UsageError(unplayable_text(configuration.candidates[index], why));
    }
    return choice;
}

}  // namespace

int run_best(const std::vector<std::string>& arguments) {
    const std::optional<BestConfiguration> configuration = parse_best(arguments);
    if (!configuration) {
        std::fputs(best_usage().c_str(), stdout);
        return 0;
    }
    const BaseUnitChoice choice = watched_choice(*configuration);
    if (configuration->svg) {
        write_best_chart(*configuration->svg, *configuration, choice);
    }
    if (configuration->json) {
        print_best_json(*configuration, choice);
    } else {
        print_best_text(*configuration, choice);
    }
    return 0;
}

}  // namespace morandel::cli
