// Morandel_Session_Rules: what a session with these amounts plays by, as the
// core's rules give it, for a host that shows the session to its player.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

pyapi::object morandel_session_rules(pyapi::handle module, pyapi::handle initial_balance,
                                     pyapi::handle goal, pyapi::handle max_loss,
                                     pyapi::handle base_unit);

inline constexpr pyapi::callable morandel_session_rules_callable{
    pyapi::parameters{"Morandel_Session_Rules",
                      std::array{"initial_balance", "goal", "max_loss", "base_unit"}, 1},
    "The rules of a session with these amounts, as a dict: the \"goal_balance\"\n"
    "at which it is won, its \"loss_floor\" (never below 0), the\n"
    "\"covered_numbers\" of the bet and the \"uncovered_numbers\", and with a\n"
    "base_unit the \"stakes\" of its levels, level 1 first, up to the first\n"
    "stake that the loss floor lets no balance below the goal play (64 at\n"
    "most; without a base_unit none).",
    &morandel_session_rules};

}  // namespace morandel
