// Putting the Morandel bet on the table through the host's chip operations:
// chip by chip at level 1, by the table's repeat and double buttons above.
#pragma once

#include "live_session.hpp"

namespace morandel {

void place_bet(LiveSession& session);

}  // namespace morandel
