// The forms `morandel best` writes its choice in: text and JSON on
// standard output, and the chart.
#pragma once

#include "best_options.hpp"

#include <morandel/odds/base_unit_choice.hpp>

#include <optional>
#include <string>

namespace morandel::cli {

// The end that most of a candidate's sessions reach, with its share and its
// amount ("about 100 % of sessions end at the table limit of 200"); nothing
// when its figures do not tell the ends apart.
std::optional<std::string> where_sessions_end(const BestConfiguration& configuration,
                                              const CandidateOdds& candidate);
// "; " and that end, or nothing.
std::string ends_suffix(const BestConfiguration& configuration, const CandidateOdds& candidate);

// For a best below 0.01 %: that every candidate is (at 0 % or below 0.01 %),
// and where the best's sessions end.
std::string none_wins_text(const BestConfiguration& configuration, const CandidateOdds& best);

void print_best_text(const BestConfiguration& configuration, const BaseUnitChoice& choice);
void print_best_json(const BestConfiguration& configuration, const BaseUnitChoice& choice);
// UsageError when the file cannot be written.
void write_best_chart(const std::string& file, const BestConfiguration& configuration,
                      const BaseUnitChoice& choice);

}  // namespace morandel::cli
