#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

namespace zk {

// The handlers of the export family: workbooks filled from a template,
// grids copied to the clipboard, charts and tree lists of the picture
// control.
std::span<const HandlerBinding> ExportExcelHandlerBindings();

} // namespace zk
