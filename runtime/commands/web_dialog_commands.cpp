#include "runtime/commands/web_dialog_commands.h"

#include "data/xml/xml_node.h"

#include <array>

namespace zk {

class D_T1;

namespace {

// run_dll_method and set_draw_method named extension libraries of the old platform; the
// scripts that carry them go on past them.
bool AcceptedAndIgnored(const CXmlNode&, D_T1&)
{
    return true;
}

constexpr std::array kWebDialogBindings = {
    HandlerBinding{"run_dll_method", &AcceptedAndIgnored},
    HandlerBinding{"set_draw_method", &AcceptedAndIgnored},
};

} // namespace

std::span<const HandlerBinding> WebDialogHandlerBindings()
{
    return kWebDialogBindings;
}

} // namespace zk
