/*
 * Binds the print family's command names to their handler functions and hands that table to a
 * CommandRegistry. The table is a namespace-scope constexpr array, so the span that
 * PrintHandlerBindings returns stays valid for the program's life.
 */
#include "print/commands/print_commands.h"

#include "print/commands/print_handlers.h"

#include <array>

namespace zk {

namespace {

constexpr std::array kPrintBindings = {
    HandlerBinding{"query_to_print", &QueryToPrint},
    HandlerBinding{"print_pos_get", &PrintPosGet},
    HandlerBinding{"print_pos_setup", &PrintPosSetup},
    HandlerBinding{"print_setup", &PrintSetup},
    HandlerBinding{"print", &Print},
    HandlerBinding{"print_pre", &PrintPre},
};

} // namespace

std::span<const HandlerBinding> PrintHandlerBindings()
{
    return kPrintBindings;
}

bool AttachPrintCommands(CommandRegistry& registry, QString* errorText)
{
    return registry.Attach(CommandFamily::print, PrintHandlerBindings(), errorText);
}

} // namespace zk
