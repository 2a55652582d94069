/*
 * Attaches each command family's handler table to a CommandRegistry, one family after another in a
 * fixed order. A refused table does not stop the rest: later families are still attached, the
 * result turns false, and only the first refusal's reason reaches errorText.
 */
#include "runtime/commands/command_families.h"

#include "runtime/commands/command_registry.h"
#include "runtime/commands/export_commands.h"
#include "runtime/commands/file_commands.h"
#include "runtime/commands/grid_control_commands.h"
#include "runtime/commands/query_commands.h"
#include "runtime/commands/record_save_commands.h"
#include "runtime/commands/web_dialog_commands.h"

#include <QString>

namespace zk {

namespace {

// Attaches one family's table; keeps the first refusal.
void AttachFamily(CommandRegistry& registry, CommandFamily family,
                  std::span<const HandlerBinding> bindings, bool& ok, QString* errorText)
{
    QString reason;
    if (registry.Attach(family, bindings, &reason))
        return;
    // ok is true only until the first refusal, so later reasons never overwrite errorText. A null
    // errorText simply drops the reason.
    if (ok && errorText)
        *errorText = reason;
    ok = false;
}

} // namespace

bool AttachAllCommandFamilies(CommandRegistry& registry, QString* errorText)
{
    bool ok = true;
    // One line a family, as its file under runtime/commands/ lands:
    AttachFamily(registry, CommandFamily::query, QueryHandlerBindings(), ok, errorText);
    AttachFamily(registry, CommandFamily::record_save, RecordSaveHandlerBindings(), ok, errorText);
    AttachFamily(registry, CommandFamily::grid_control, GridControlHandlerBindings(), ok,
                 errorText);
    AttachFamily(registry, CommandFamily::web_dialog_navigation, WebDialogHandlerBindings(), ok,
                 errorText);
    AttachFamily(registry, CommandFamily::file_picture, FilePictureHandlerBindings(), ok,
                 errorText);
    AttachFamily(registry, CommandFamily::export_excel, ExportExcelHandlerBindings(), ok,
                 errorText);
    return ok;
}

} // namespace zk
