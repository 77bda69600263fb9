// `morandel decide`: every base unit's cell for each goal and max loss at a
// table, the best among those that count chosen as the host chooses it, by
// the core's decision_grid.
#include "command_line.hpp"
#include "decide_options.hpp"
#include "decide_report.hpp"
#include "session_odds.hpp"
#include "solve_watch.hpp"
#include "subcommands.hpp"

#include <morandel/odds/decision_grid.hpp>

#include <cstdio>

namespace morandel::cli {

namespace {

// The cells on a thread of their own; Interrupted on Ctrl+C.
std::vector<DecisionPair> watched_decision(const DecideConfiguration& configuration) {
    std::vector<DecisionAsked> asked;
    for (const Money goal : configuration.goals) {
        for (const Money max_loss : configuration.max_losses) {
            asked.push_back(decision_asked({configuration.initial_balance, goal, max_loss},
                                           configuration.base_units));
        }
    }
    std::vector<DecisionPair> pairs =
        watched([asked, base_units = configuration.base_units, table = configuration.table_limits,
                 limits = configuration.limits](WorkProgress&) {
            return decide_base_units(asked, base_units, table, limits, interrupt_flag());
        });
    for (const DecisionPair& pair : pairs) {
        if (pair.stopped) {
            throw Interrupted();
        }
        if (pair.unplayable) {
            const auto [index, why] = *pair.unplayable;
            throw UsageError(unplayable_text(configuration.base_units[index], why));
        }
    }
    return pairs;
}

}  // namespace

int run_decide(const std::vector<std::string>& arguments) {
    const std::optional<DecideConfiguration> configuration = parse_decide(arguments);
    if (!configuration) {
        std::fputs(decide_usage().c_str(), stdout);
        return 0;
    }
    const std::vector<DecisionPair> pairs = watched_decision(*configuration);
    const DecidedCells decided{*configuration, pairs};
    if (configuration->svg) {
        write_decide_chart(*configuration->svg, decided);
    }
    if (configuration->json) {
        print_decide_json(decided);
    } else {
        print_decide_text(decided);
    }
    return 0;
}

}  // namespace morandel::cli
