// The start of a live session: the wait count, the rounded amounts, the
// table limit, the wait until the table is ready, and the chart's first point.
#pragma once

#include "live_session.hpp"

namespace morandel {

LiveSession start_session(pyapi::handle module, const StrategyArguments& given);

}  // namespace morandel
