#include "shell/tray_menu.h"

#include "shell/toolkit/program_end.h"

namespace mivvo {

void quit_application(MainWindow&, const EventArguments&) { end_program(0); }

}  // namespace mivvo
