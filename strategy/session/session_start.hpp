// The start of a live session: the wait count, the rounded amounts, the
// table limits, the wait until the table is ready, the chart's first point,
// and the table's account where the host tells it.
#pragma once

#include "live_session.hpp"

namespace morandel {

LiveSession start_session(pyapi::handle module, const StrategyArguments& given);

}  // namespace morandel
