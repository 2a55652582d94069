#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

namespace zk {

// The handlers of the grid and control family: the commands that change a
// form's grids and controls without writing to the database.
std::span<const HandlerBinding> GridControlHandlerBindings();

} // namespace zk
