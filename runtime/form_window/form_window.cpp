/*
 * Implements a form window. It keeps the parsed definition, builds the controls from the form
 * body, and reads the head to title, place and lay out the window. It then runs a start sequence
 * that logs the opening, applies button rights, runs the INIT script and starts the timer. The
 * definition comes from LoadDefinition, ShareDocument or ShareFormElement and must be set before
 * Create, which builds the controls and then initialises. Tab pages are further forms of the same
 * class, embedded in the tab control and sharing the document and their own page element.
 */
#include "runtime/form_window/form_window.h"

#include "data/http/http_client.h"
#include "forms/controls/control_font.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_tab_ctrl.h"
#include "forms/definition/body_reader.h"
#include "forms/dialogs/form_interaction.h"
#include "forms/factory/control_factory.h"
#include "forms/grid/list_ctrl_ex.h"
#include "forms/layout/layout_definition.h"
#include "forms/layout/wnd_resizer_widget.h"
#include "forms/resources/program_images.h"
#include "runtime/definition/form_events.h"
#include "runtime/form_window/form_background.h"
#include "runtime/form_window/form_event_router.h"
#include "runtime/form_window/form_texts.h"
#include "runtime/template/template_expand.h"
#include "runtime/workbook/xlsx_workbook.h"
#include "util/numbers.h"
#include "util/program_folder.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

namespace zk {

namespace {

// The empty child dialog a tab page is made from: 313 × 84 dialog units of
// "MS Shell Dlg" 8, whose base units are 6 × 13 pixels.
constexpr QSize kTabPageTemplateSize((313 * 6 + 2) / 4, (84 * 13 + 4) / 8);

} // namespace

QString SessionState::Field(SessionField field) const
{
    // The last three fields have no value here and give an empty string.
    switch (field) {
    case SessionField::userid:
        return userid;
    case SessionField::groupid:
        return groupid;
    case SessionField::user_id:
        return user_id;
    case SessionField::username:
        return username;
    case SessionField::cpy:
        return cpy;
    case SessionField::password:
        return password;
    case SessionField::version_exe:
        return version_exe;
    case SessionField::isprint:
        return isprint;
    case SessionField::db_path:
    case SessionField::version_service:
    case SessionField::exe_name:
        break;
    }
    return {};
}

// Delegates with the application's default font when it has one, otherwise with the form default.
D_T1::D_T1(AppContext& app, QWidget* parent)
    : D_T1(app, parent, app.defaultFont ? *app.defaultFont : FormDefaultFont())
{
}

D_T1::D_T1(AppContext& app, QWidget* parent, const QFont& defaultFont)
    : QDialog(parent)
    , app_(app)
{
    // Started at once, so the start sequence can record run_started and run_ended as elapsed
    // times.
    clock_.start();
    setWindowTitle(QStringLiteral("XXX"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    InstallFontSubstitutions();
    default_font_ = defaultFont;
    setFont(default_font_);
    definition_.defaultFace = default_font_.family();
    // Format errors of the definition show a message box and the form goes on.
    definition_.messages.show = [this](const QString& text) { ShowPlainBox(text); };
    SwitchToMainSession();
    session.SetTrace(app.sqlTrace);
    text_session.SetTrace(app.sqlTrace);
    // The keyboard rules see every key of the form's controls first.
    qApp->installEventFilter(this);
}

D_T1::~D_T1()
{
    if (timer_id_)
        killTimer(timer_id_);
    // The controls go before the sessions and the document they refer to.
    // Nothing is drawn any more: each control gone would otherwise mark its
    // part of the window for drawing again.
    setUpdatesEnabled(false);
    resizer_.reset();
    // Deleted here in the body because members such as the sessions and the document are destroyed
    // before the QWidget base would delete its children.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Parses into a new document first. On failure the form is left with no document, so Create builds
// nothing and Initialise returns early.
bool D_T1::LoadDefinition(const QString& text)
{
    auto document = std::make_shared<CXmlDocument>();
    if (!document->LoadXml(text)) {
        document_.reset();
        return false;
    }
    document_ = std::move(document);
    return true;
}

void D_T1::ShareDocument(std::shared_ptr<const CXmlDocument> document)
{
    document_ = std::move(document);
}

void D_T1::ShareFormElement(std::shared_ptr<const CXmlDocument> document, CXmlNodePtr html)
{
    document_ = std::move(document);
    form_element_ = std::move(html);
}

// An element shared through ShareFormElement, as tab pages get, takes precedence; otherwise the
// form is looked up by form_id on every call.
CXmlNodePtr D_T1::FormElement() const
{
    if (!document_)
        return CXmlNode::Null();
    if (!form_element_->IsNull())
        return form_element_;
    return FindFormElement(*document_, form_id);
}

int D_T1::FormNumber() const
{
    return ToInt(form_id);
}

// --- Creation -----------------------------------------------------------------

bool D_T1::Create()
{
    // Without a document no controls are built, and Initialise only sets the icon.
    if (document_)
        BuildControls();
    return Initialise();
}

void D_T1::BuildControls()
{
    const CXmlNodePtr html = FormElement();
    if (html->IsNull())
        return;
    const FormBody body = ReadFormBody(*html, definition_);

    FactoryTarget target;
    target.form = this;
    target.registry = &registry_;
    target.grids = &grids_;
    target.defaultFont = default_font_;
    target.defaultFace = definition_.defaultFace;
    target.formNumber = FormNumber();
    target.userUid = app_.state ? app_.state->userid : QString();
    target.expand = [this](const QString& text) { return ExpandTemplates(*this, text); };
    target.makeTabPage = [this](const TabPageDefinition& page, CZkTabCtrl& tabs) -> QWidget* {
        // The page form gets the same default font, this form as its opener, and this form's menu
        // and type fields.
        auto* form = new D_T1(app_, &tabs, default_font_);
        form->embedded = true;
        form->opener = this;
        form->form_id = page.id;
        form->menu_uid = menu_uid;
        form->menu_name = menu_name;
        form->form_type = form_type;
        form->form_type2 = form_type2;
        form->form_index = form_index;
        form->ShareFormElement(document_, page.element);
        // Qt::Widget makes the page a plain child of the tab control instead of a window of its
        // own. The template size it gets next works out to 470 × 137 pixels: (313 × 6 + 2) / 4 and
        // (84 × 13 + 4) / 8, since a horizontal dialog unit is a quarter and a vertical one an
        // eighth of the base unit.
        form->setWindowFlags(Qt::Widget);
        // The page has its template's size before its layout pass: the tab control
        // resizes it afterwards, and anchored controls move by the difference.
        form->resize(kTabPageTemplateSize);
        form->Create();
        return form;
    };
    zk::BuildControls(target, body);
    layout_ = body.layout;

    text_session.SetConnectionString(TextSessionConnection(ProgramFolder()));
    // A failed text session shows a message but does not stop the form.
    if (!text_session.Open())
        ShowPlainBox(texts::kTextEngineFailed);

    // Made after the controls are registered, since ConnectControls walks the registry.
    router_ = std::make_unique<FormEventRouter>(*this);
    router_->ConnectControls(body);
    ConnectGrids();
}

bool D_T1::Initialise()
{
    setWindowIcon(QIcon(ProgramPixmap(408)));
    const CXmlNodePtr html = FormElement();
    if (!document_ || html->IsNull())
        return true;

    head_ = ReadFormHead(*html, definition_);
    scroll_spec = head_.scroll;
    paint_bg = head_.paintsBackground();
    // Embedded tab pages skip the window settings: title, timer, placement, in_id and showing.
    if (!embedded) {
        setWindowTitle(head_.title);
        head_style = head_.style;
        timer_control = head_.threadId;
        timer_period = head_.timeSplit;
        parent_button = head_.parentBtn;
        // The form closes before any layout, showing or start sequence runs.
        if (head_.placement == WindowPlacement::CloseAtOnce) {
            closing_ = true;
            return false;
        }
        if (head_.placement == WindowPlacement::Rectangle)
            PlaceWindow(head_.rect.toQRect());
        // in_id names a control that receives form_index as its text.
        if (head_.inId)
            SetControlText(Control(*head_.inId), form_index);
    }

    if (scroll_spec.isEmpty())
        ApplyLayout();
    else
        SetUpScrollCanvas();

    if (!embedded) {
        // Style 2 gives a window without a maximise button and of fixed size; style 1 gives one
        // shown maximised.
        if (head_style == 2)
            setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (head_style == 1)
            showMaximized();
        else
            show();
        // After the layout pass, whose size limits would undo it.
        if (head_style == 2)
            setFixedSize(size());
    }
    StartSequence();
    skip_next_erase = true;
    return !closing_;
}

void D_T1::PlaceWindow(const QRect& rect)
{
    // Centred in the work area, leaving room for the navigation on the left.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Example: a 1920 × 1040 work area and an 800 × 600 rectangle give dx = (1920 − 800 − 325) / 2
    // = 397 and dy = (1040 − 600) / 2 = 220. A rectangle wider than the area less 325 keeps its x.
    int dx = (area.width() - rect.width() - 325) / 2;
    if (dx <= 0)
        dx = 0;
    const int dy = (area.height() - rect.height()) / 2;
    setGeometry(rect.translated(dx, dy));
}

void D_T1::ApplyLayout()
{
    // The resizer finds controls by window id through the registry, and the layout is applied only
    // when hooking the form succeeds.
    resizer_ = std::make_unique<CWndResizerWidget>(
        [this](int windowId) { return registry_.Find(windowId); });
    if (resizer_->Hook(this))
        ApplyLayoutDefinition(resizer_->Resizer(), layout_, embedded);
}

// --- Start sequence -------------------------------------------------------------

void D_T1::StartSequence()
{
    initial_load = true;
    run_started = clock_.elapsed();
    // Disabled and hidden ids are applied before the rights, so a right of state 1 can enable a
    // control that was disabled here.
    for (int id : ParseIdList(disabled_ids))
        if (QWidget* control = Control(id))
            control->setEnabled(false);
    for (int id : ParseIdList(hidden_ids))
        if (QWidget* control = Control(id))
            control->hide();

    TraceAction(0, QStringLiteral("OPEN"));
    // Without the session no opening is logged and no rights are read, so forbidden_ids stays as
    // it was; INIT still runs.
    if (!session.EnsureOpen()) {
        ShowPlainBox(texts::kOpenLogFailed);
    } else {
        LogOpening();
        ApplyButtonRights();
        SwitchToMainSession();
    }
    RunInit();
    initial_load = false;
    run_ended = clock_.elapsed();
    // The queued pop-ups can delete this form, so the close request is handled only while it is
    // still alive.
    QPointer<D_T1> alive(this);
    OpenQueuedPopups();
    if (alive)
        HandleCloseRequest();
}

void D_T1::LogOpening()
{
    if (menu_name.isEmpty())
        menu_name = windowTitle() + QStringLiteral("（PopUp）");
    session.Execute(OpenLogStatement(menu_uid, State().userid, menu_name, State().user_id));
}

void D_T1::ApplyButtonRights()
{
    // Starts with a single separator, and each forbidden id is appended with one more, so ids 7
    // and 9 give ";7;9;".
    forbidden_ids = QStringLiteral(";");
    QStringList values;
    if (session.QueryList(RightsStatement(menu_uid, State().userid), values) < 0)
        return;
    // Values come as pairs of button and state, and an odd last value is ignored. Example:
    // 5,1,7,-2,9,-3 enables 5, disables and hides 7, forbids both 7 and 9, and leaves 9 enabled or
    // not as it was.
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        const int button = ToInt(values[i]);
        const int state = ToInt(values[i + 1]);
        QWidget* control = Control(button);
        if (state == 1 && control)
            control->setEnabled(true);
        if (state >= 0)
            continue;
        // -1 disables, -2 also hides; any lower state only forbids the runs.
        if (control && (state == -1 || state == -2)) {
            control->setEnabled(false);
            if (state == -2)
                control->hide();
        }
        forbidden_ids += QString::number(button) + QLatin1Char(';');
    }
}

void D_T1::RunInit()
{
    const CXmlNodePtr html = FormElement();
    const CXmlNodePtr init = html->IsNull() ? CXmlNode::Null() : FindInitScript(*html);
    if (init->IsNull()) {
        StartTimer();
        return;
    }
    const EventSettings settings = ReadEventSettings(*init);
    TraceAction(0, QString::fromUtf16(kInitEvent));
    // A connection string in the INIT settings points the session elsewhere for the script.
    // Afterwards the session is closed and switched back to the main one.
    if (!settings.connstr.isEmpty())
        session.SetConnectionString(settings.connstr);
    session.lastSql.clear();
    session.errorText.clear();
    if (session.EnsureOpen()) {
        const bool ok = RunScript(*init, QString::fromUtf16(kInitEvent), 0);
        session.Close();
        SwitchToMainSession();
        // A failed INIT with an error text drops the queued pop-ups, reports the failure and
        // leaves the timer off; a failure without a text goes on to the timer.
        if (!ok && !error_text.isEmpty()) {
            queued_popups_.clear();
            ReportFailedRun();
            return;
        }
    } else {
        SwitchToMainSession();
    }
    StartTimer();
}

void D_T1::StartTimer()
{
    // Only a form with a timer control gets the timer: a tick that names no
    // control does nothing, so other forms need none. A period of 0 is the
    // shortest interval the window system gave (10 ms), not a busy loop.
    if (timer_control <= 0 || timer_id_)
        return;
    timer_id_ = startTimer(std::max(timer_period, 10));
}

void D_T1::SwitchToMainSession()
{
    if (app_.directConnection.isEmpty()) {
        session.SetConnectionString(QString());
        session.UseServer();
    } else {
        session.SetConnectionString(app_.directConnection);
    }
}

// Returns the previous action so the caller can put it back with RestoreTraceAction; with tracing
// off, nothing changes. A window id of 0 leaves the control empty, and any other is given relative
// to kWindowIdBase.
SqlTraceAction D_T1::TraceAction(int windowId, const QString& eventName)
{
    SqlTraceAction previous = session.traceAction;
    if (!app_.sqlTrace)
        return previous;
    SqlTraceAction action;
    action.form = windowTitle();
    action.control = windowId ? QString::number(windowId - kWindowIdBase) : QString();
    action.event = eventName;
    RestoreTraceAction(action);
    return previous;
}

void D_T1::RestoreTraceAction(const SqlTraceAction& action)
{
    if (!app_.sqlTrace)
        return;
    session.traceAction = action;
    text_session.traceAction = action;
}

// --- Look-ups -----------------------------------------------------------------

QWidget* D_T1::Control(int definitionId) const
{
    // Converts the definition id to its window id, which is the key the registry uses.
    return registry_.Find(WindowIdOfElement(definitionId));
}

QWidget* D_T1::FindControl(const QString& reference) const
{
    return zk::FindControl(*this, reference);
}

CListCtrlEx* D_T1::FindGrid(const QString& reference) const
{
    return qobject_cast<CListCtrlEx*>(FindControl(reference));
}

CListCtrlEx* D_T1::Grid(int index) const
{
    return grids_.value(index).data();
}

std::optional<RowContext> D_T1::SelectedRow(const QString& reference) const
{
    QWidget* control = FindControl(reference);
    auto* grid = qobject_cast<CListCtrlEx*>(control);
    if (!grid)
        return std::nullopt;
    // Only the first selected row is used; a control that is not a grid, or a grid with no
    // selection, gives nothing.
    const int row = grid->FirstSelectedRow();
    if (row < 0)
        return std::nullopt;
    RowContext context;
    context.control = control;
    context.grid = grid;
    context.row = row;
    // The uid is the row's key as text, and cells holds the text of every column of that row in
    // column order.
    context.uid = QString::number(grid->RowKey(row));
    for (int c = 0; c < grid->ColumnCount(); ++c)
        context.cells.append(grid->CellText(row, c));
    return context;
}

void D_T1::AddUndoRow(CListCtrlEx* grid, int row, int oldKey, int oldState)
{
    // A row registered again keeps its first registration: the rollback undoes the list
    // from its end. Appending alone keeps a save of many rows linear.
    undo_rows.append(UndoRow{grid, row, oldKey, oldState});
}

void D_T1::AddUndoControl(int definitionId)
{
    // Each definition id is kept once, in the order it was first added.
    if (!undo_controls.contains(definitionId))
        undo_controls.append(definitionId);
}

// --- Messages -----------------------------------------------------------------

int D_T1::ShowBox(const QString& text, const QString& caption, int withCancel)
{
    // Returns the box's result. The last field is false here and true in ShowPlainBox, which also
    // passes 0 for withCancel.
    return InteractionFor(this).ShowBox(this, BoxRequest{text, caption, withCancel, false});
}

void D_T1::ShowPlainBox(const QString& text, const QString& caption)
{
    InteractionFor(this).ShowBox(this, BoxRequest{text, caption, 0, true});
}

// --- TemplateContext ------------------------------------------------------------

QString D_T1::SessionValue(SessionField field) const
{
    // Empty when the application has no session state, and for the fields SessionState::Field
    // leaves empty.
    return app_.state ? app_.state->Field(field) : QString();
}

QString D_T1::ControlValue(const QString& reference) const
{
    return GetControlValue(*this, reference);
}

QString D_T1::ControlText(int definitionId) const
{
    return ControlWindowText(Control(definitionId));
}

} // namespace zk
