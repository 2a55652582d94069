#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

namespace zk {

// The handlers of the web, dialog and navigation family: web pages, shell commands,
// pop-up forms, closing the form, and the two commands that are accepted and do nothing.
std::span<const HandlerBinding> WebDialogHandlerBindings();

} // namespace zk
