#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

class QString;

// The print family: print, print_pre, print_setup, print_pos_setup,
// print_pos_get and query_to_print. The print library sits above the
// runtime, so the runtime's AttachAllCommandFamilies cannot list it; whoever
// builds a program that runs forms (the client's start-up, the form runner,
// the tests) attaches it beside the runtime's families with
// AttachPrintCommands.

namespace zk {

std::span<const HandlerBinding> PrintHandlerBindings();

// Attaches the print family's table to `registry`; false, with the reason in
// *errorText, when it is refused.
bool AttachPrintCommands(CommandRegistry& registry, QString* errorText = nullptr);

} // namespace zk
