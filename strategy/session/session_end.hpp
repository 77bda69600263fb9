// The end of a live session: the last statistics point, the outcome, the
// records and the e-mail report handed to the host, and the chart's run().
#pragma once

#include "live_session.hpp"

namespace morandel {

void end_session(LiveSession& session);

}  // namespace morandel
