// How far a long solve or simulation has got, and the words that say it:
// the `morandel` command and the module's callables show the same line.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace morandel {

// The detail after the name of the work ("solving base unit 0.05: ..."):
// while the chain is built, its sized states and the solve's rough time on
// `lanes` threads; while it is solved, the states done and the time left at
// the pace so far; while a simulation runs, its time so far.
std::string building_detail(std::int64_t sized_states, int lanes);
std::string solving_detail(std::int64_t done, std::int64_t total, double seconds);
std::string simulating_detail(double seconds);

// Written by the thread that does the work, read by the one that shows it.
class WorkProgress {
public:
    // The solve's report (SolveProgress without the stop: the flag stops it).
    void report(std::int64_t done, std::int64_t total);
    // The solve was refused: the simulation that stands in for it runs.
    void simulating();
    // The detail at `seconds` since the start; nothing before the work's
    // first report.
    std::optional<std::string> detail(double seconds, int lanes) const;
    // The whole line for the work on `what` ("base unit 0.05"): "solving
    // base unit 0.05: ..." or "simulating 10000 sessions of base unit 0.05: ...".
    std::optional<std::string> line(const std::string& what, double seconds, int lanes) const;

private:
    std::atomic<std::int64_t> done_{-1};  // -1: no report yet
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> simulating_{false};
};

}  // namespace morandel
