// How far a long solve or simulation has got, told from the thread that
// does the work and read by the one that shows it: the `morandel` command
// and the module's callables show the same progress line.
#pragma once

#include <morandel/odds/session_figures.hpp>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace morandel {

// How the progress line names a simulation of `sessions` sessions of `what`
// ("base unit 0.05"): "simulating 10000 sessions of base unit 0.05".
std::string simulation_name(std::int64_t sessions, const std::string& what);

class WorkProgress {
public:
    // A solve begins, `what` its name in the progress line ("solving base
    // unit 0.05"): the line shows what its reports count.
    void solving(std::string what);
    // A simulation begins: the line shows the time it has taken so far.
    void simulating(std::string what);
    // Work of `total` cells begins (a decision's, solved side by side): the
    // line shows the cells solved and the time so far.
    void cells(std::string what, std::int64_t total);
    // One more of those cells solved, on any thread.
    void cell_solved();
    // The solve's progress report (exact_odds.hpp). It never stops the
    // solve: the stop flag that the work is given does.
    bool operator()(const SolveReport& report);
    // The line of the piece under way once it has run for `quiet`: while the
    // chain is built its sized states and the solve's rough time, while it is
    // solved the share of its work done and the time left at the pace of the
    // solving so far (the build not counted), while a simulation runs its
    // time so far, while cells are solved how many and the time so far.
    // Empty before, and for a solve that has not reported yet.
    std::string line(std::chrono::steady_clock::duration quiet = {}) const;

private:
    using Clock = std::chrono::steady_clock;
    void begin(std::string what, bool counted);
    mutable std::mutex mutex_;
    std::string what_;
    Clock::time_point start_ = Clock::now();
    bool counted_ = false;
    std::optional<SolveReport> reported_;
    std::optional<std::pair<std::int64_t, std::int64_t>> cells_;  // solved, of the total
    Clock::time_point solving_start_;  // of the solve's first report once built
};

// The watch of the work on `what` ("base unit 0.05") for exact_or_simulated,
// as that work begins: its solve, then the simulation if the chain is
// refused, told to `progress`, which must outlive the work.
FiguresWatch watch_of(WorkProgress& progress, const std::string& what);

}  // namespace morandel
