#include "shell/toolkit/program_end.h"

#include <QCoreApplication>
#include <utility>

namespace mivvo {
namespace {

struct EndState {
    std::function<void()> routine;
};

EndState& end_state() {
    static EndState state;
    return state;
}

}  // namespace

void register_end_routine(std::function<void()> routine) { end_state().routine = std::move(routine); }

void end_program(int exit_code) {
    EndState& state = end_state();
    if (auto routine = std::exchange(state.routine, nullptr)) routine();
    // Also leaves nested loops (an open menu or box), so nothing runs after.
    QCoreApplication::exit(exit_code);
}

}  // namespace mivvo
