/*
 * Opens top-level form windows, either from a definition text or from a definition stored under a
 * uid. OpenFormWindowByUid loads the text through LoadStoredDefinition, which opens and closes a
 * database session of its own, and then passes it to OpenFormWindow. OpenFormWindow builds the
 * window, loads the definition, takes the form id from the document's root and calls Create. Each
 * step that fails yields nullptr.
 */
#include "data/session/db_session.h"
#include "runtime/definition/form_loader.h"
#include "runtime/form_window/form_window.h"

namespace zk {

D_T1* OpenFormWindow(AppContext& app, const QString& definition, const QString& disabledIds,
                     const QString& hiddenIds, const QString& menuUid, const QString& menuName,
                     const QString& formType)
{
    auto* form = new D_T1(app);
    // The window deletes itself once it is closed, so a pointer the caller keeps is only good
    // while the window is open.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->disabled_ids = disabledIds;
    form->hidden_ids = hiddenIds;
    form->menu_uid = menuUid;
    form->menu_name = menuName;
    form->form_type = formType;
    form->form_index.clear();
    // The window has not been created yet, so a definition that does not load is deleted at once.
    if (!form->LoadDefinition(definition)) {
        delete form;
        return nullptr;
    }
    // The document's own form.
    const CXmlNodePtr root = form->Document()->GetRoot();
    // A root without an id gives the form id "0".
    form->form_id = root->GetAttribute(QStringLiteral("id"), QStringLiteral("0"));
    if (!form->Create()) {
        // Create returned false: the form closed itself during its start, and it is removed
        // through the event loop rather than at once, as OpenPopup does too.
        form->deleteLater();
        return nullptr;
    }
    return form;
}

// Returns what LoadFormDefinition returns, or -1 when no session opens. errorText is set only on a
// negative result, from the session's errorText. Without app.formCache the lookup uses a scratch
// cache that goes away on return.
int LoadStoredDefinition(AppContext& app, const QString& uid, QString& definition,
                         QString& errorText, int kind)
{
    CDbSession session;
    if (!app.directConnection.isEmpty())
        session.SetConnectionString(app.directConnection);
    FormCache scratch;
    FormCache& cache = app.formCache ? *app.formCache : scratch;
    session.errorText.clear();
    int found = -1;
    if (session.EnsureOpen())
        found = LoadFormDefinition(session, definition, uid, kind, cache);
    if (found < 0)
        errorText = session.errorText;
    session.Close();
    return found;
}

D_T1* OpenFormWindowByUid(AppContext& app, const QString& uid, int kind, const QString& menuName,
                          const QString& formType, const QString& disabledIds,
                          const QString& hiddenIds, QString* errorText)
{
    QString definition;
    QString error;
    if (LoadStoredDefinition(app, uid, definition, error, kind) < 0) {
        if (errorText)
            *errorText = error;
        return nullptr;
    }
    D_T1* form = OpenFormWindow(app, definition, disabledIds, hiddenIds, uid, menuName, formType);
    // A window that fails after its definition has loaded reports no loader error, so the text is
    // cleared.
    if (!form && errorText)
        errorText->clear();
    return form;
}

} // namespace zk
