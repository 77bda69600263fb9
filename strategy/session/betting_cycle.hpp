// The betting cycle of a live session: a pass per spin while the stop
// tests hold.
#pragma once

#include "live_session.hpp"

namespace morandel {

void play_betting_cycle(LiveSession& session);

}  // namespace morandel
