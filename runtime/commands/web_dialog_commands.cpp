#include "runtime/commands/web_dialog_commands.h"

#include "data/xml/xml_node.h"
#include "runtime/commands/web_dialog_handlers.h"
#include "runtime/form_window/form_window.h"

#include <array>

namespace zk {

namespace {

// run_dll_method and set_draw_method named extension libraries of the old platform; the
// scripts that carry them go on past them.
bool AcceptedAndIgnored(const CXmlNode&, D_T1&)
{
    return true;
}

// The form closes when the script ends (its close handling runs the opener's parent
// button first); no result message is shown.
bool Close(const CXmlNode&, D_T1& form)
{
    form.close_requested = true;
    form.close_by_destroy = true;
    form.message_text.clear();
    return true;
}

constexpr std::array kWebDialogBindings = {
    HandlerBinding{"close", &Close},
    HandlerBinding{"run_dll_method", &AcceptedAndIgnored},
    HandlerBinding{"set_draw_method", &AcceptedAndIgnored},
    HandlerBinding{"open_url", &OpenUrl},
    HandlerBinding{"get_html", &GetOrPostHtml},
    HandlerBinding{"post_html", &GetOrPostHtml},
    HandlerBinding{"post2_html", &Post2Html},
    HandlerBinding{"cmd", &RunShellCommand},
    HandlerBinding{"show_dialog", &ShowDialog},
};

} // namespace

std::span<const HandlerBinding> WebDialogHandlerBindings()
{
    return kWebDialogBindings;
}

} // namespace zk
