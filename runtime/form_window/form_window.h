#pragma once

#include "data/session/db_session.h"
#include "data/xml/xml_document.h"
#include "forms/controls/control_host.h"
#include "forms/controls/control_registry.h"
#include "forms/definition/definition_context.h"
#include "forms/layout/layout_definition.h"
#include "runtime/app_state/app_context.h"
#include "runtime/definition/form_head.h"
#include "runtime/template/template_context.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QScrollBar;

// The form window: one form definition shown as a live window. It builds the
// controls of the body, applies the head, checks the user's button rights,
// logs the opening, runs INIT and routes the controls' events to their
// scripts, each control action inside one transaction with one uniform error
// report. It is also the context of every command handler: the handlers read
// and write the public members below, named as the scripts' vocabulary names
// them.

namespace zk {

class CFileEditCtrl;
class CListCtrlEx;
class HttpConnection;
namespace layout {
class CWndResizerWidget;
}
using layout::CWndResizerWidget;
class FormBackground;
class FormEventRouter;
class XlsxWorkbook;

// The paging state of select_info_table and click_page.
struct FormPageState {
    int rows_per_page = 10;
    int current_page = 1;
    int total_records = 0;
    int page_count = 0;
    // True: a new select_info_table starts again at page 1.
    bool restart_paging = true;
    // Pages already read, by page number: the grid texts of that page.
    QHash<int, QStringList> cached_pages;
};

// A grid row whose key or state a command changed during the current run, and
// the key and state it had before: a rolled-back run puts both back, so that the
// next save writes the row again.
struct UndoRow {
    QPointer<CListCtrlEx> grid;
    int row = -1;
    int key = 0;
    int state = 0;
};

// The row a command's `table_id` names: the grid (or tree list) and its
// selected row.
struct RowContext {
    QWidget* control = nullptr;
    CListCtrlEx* grid = nullptr; // null for a tree list
    int row = -1;
    QString uid;       // "{{id?uid}}": the row's key as text
    QStringList cells; // the row's cell texts, column 0 first

    // The cell text of `column` (from 0), empty beyond the row.
    QString Cell(int column) const { return cells.value(column); }
};

// What opens a pop-up form: where its definition comes from, what the opener
// hands it, whether it runs modally and whom it picks a value for.
struct PopupRequest {
    // A definition text of its own (an edit box's inline markup, a stored form),
    // shown as its root `html`; or, when `element` is set, that `html` element of
    // the opener's document (an inline pop-up of show_dialog).
    QString definition;
    CXmlNodePtr element = CXmlNode::Null();
    QString formId;      // the form `element` shows
    QString menuUid;     // the stored form's menu uid; the opener's for inline pop-ups
    QString disabledIds; // the two extra parameters
    QString hiddenIds;
    QString type;  // {{type}}
    QString type2; // {{type2}}
    QString index; // {{index}}: the pop-up's value
    // Picking forms: the control of the opener that receives the picked value
    // ("0:n", a reference as the pop-up resolves it) and the column offset.
    QString pickingTarget;
    int columnOffset = 0;
    // After its start: the text of the pop-up's control `toWndId` (show_dialog's
    // column value); none when toWndText is nullopt.
    int toWndId = 0;
    std::optional<QString> toWndText;
    // Modal: blocks its opener's window (only that one) until it closes.
    bool modal = false;
};

class D_T1 : public QDialog, public TemplateContext, public ControlHost {
    Q_OBJECT

public:
    // A form of the application `app`, which must outlive the window.
    explicit D_T1(AppContext& app, QWidget* parent = nullptr);
    // A form with a given default font (tab pages take their opener's).
    D_T1(AppContext& app, QWidget* parent, const QFont& defaultFont);
    ~D_T1() override;

    // --- Identity, set before Create --------------------------------------
    QString form_id = QStringLiteral("0");
    QString menu_uid = QStringLiteral("0");
    QString menu_name;
    QString form_type;  // {{type}}
    QString form_type2; // {{type2}}
    QString form_index; // {{index}}; "NULL": the window is not dragged by its background
    // The form that opened this pop-up, or holds this tab page.
    QPointer<D_T1> opener;
    QString disabled_ids;  // ";"-separated definition ids disabled at start
    QString hidden_ids;    // ";"-separated definition ids hidden at start
    bool embedded = false; // a tab page
    bool modal_popup = false;

    // Loads the definition text (false: not XML; the window shows nothing).
    bool LoadDefinition(const QString& text);
    // Shows a form of a document another window already holds (pop-ups of an
    // inline definition, tab pages).
    void ShareDocument(std::shared_ptr<const CXmlDocument> document);
    // Shows this element of the (shared) document, whatever ids other forms of the
    // document carry: a tab page is built from its own `html` element, never found
    // again by its id (an id that repeats an id of its form would find the form).
    void ShareFormElement(std::shared_ptr<const CXmlDocument> document, CXmlNodePtr html);

    // Builds the controls, initialises the window and runs the start
    // sequence (rights, open log, INIT, timer). False when the window closed
    // itself during initialisation (a head without `pos`).
    bool Create();

    // --- Run state, read and written by the command handlers ---------------
    // True while the run uses the form's main session, false during a run
    // whose event has its own `connstr`.
    bool server_mode = true;
    // The form's session for actions.
    CDbSession session;
    // The local text database over the program folder.
    CDbSession text_session;
    QString current_event;
    // Window id of the control whose script runs (0 during INIT).
    int current_control = 0;
    // The session's errorText: a failing session operation leaves its text
    // here by itself, a failing command writes its own. A command that fails
    // on text_session copies text_session.errorText here.
    QString& error_text = session.errorText;
    // The message shown after the run.
    QString message_text;
    QString deleted_rows; // {{deleted_uid_0}}
    bool deleted_rows_used = false;
    QList<UndoRow> undo_rows;
    // Deleted-row uids this run took off the list (reset_detail); a rolled-back
    // run puts them back.
    QString undo_deleted_rows;
    QList<int> undo_controls; // definition ids of controls given a new uid
    bool busy = false;
    bool log_run = false;
    bool close_requested = false;
    bool close_by_destroy = false;
    bool initial_load = false; // INIT is running ({{TOP30}}, {{TOP100}})
    bool skip_next_erase = false;
    // ";" followed by "id;" for every button the rights disabled or hid.
    QString forbidden_ids = QStringLiteral(";");

    // Head settings.
    int head_style = 0;
    int timer_control = 0;
    int timer_period = 0;
    int parent_button = 0;
    QString scroll_spec;
    bool paint_bg = false;

    FormPageState page;
    // Row keys of the last grid fill joined with "," ({{selected_uid_0}}).
    QString loaded_keys;
    QList<int> uid_controls; // definition ids named by uid_wnd_id
    QString current_file;
    // The workbook between open_excel and show_excel; null when none is open.
    std::unique_ptr<XlsxWorkbook> excel_session;
    // Set when the form is opened to pick a value for another form: the
    // opener's control that receives the value, as a reference this form
    // resolves ("0:n"), and the offset added to the picked column.
    QString picking_target;
    int column_offset = 0;
    // The value a picking form hands back when it closes (HandPickedValue).
    std::optional<QString> picked_value;
    // The lasting HTTP connection of post2_html; made by its first request.
    std::unique_ptr<HttpConnection> http_connection;
    QStringList print_queue;
    QString print_section;
    qint64 run_started = 0; // milliseconds (steady clock)
    qint64 run_ended = 0;

    // --- What the handlers use ---------------------------------------------
    AppContext& App() const { return app_; }
    SessionState& State() const { return *app_.state; }
    // The session a command with attribute `txt` uses.
    CDbSession& SessionFor(bool txt) { return txt ? text_session : session; }

    const CXmlDocument* Document() const { return document_.get(); }
    // The html element of this form (form_id), or a null node.
    CXmlNodePtr FormElement() const;
    const FormHead& Head() const { return head_; }
    const DefinitionContext& Definition() const { return definition_; }
    QFont DefaultFont() const { return default_font_; }

    // This form's control of definition id `id`, or null.
    QWidget* Control(int definitionId) const;
    // A control by reference ("n", "x:n", "t:p:n"), or null.
    QWidget* FindControl(const QString& reference) const;
    // The grid a reference names, or null when it names something else.
    CListCtrlEx* FindGrid(const QString& reference) const;
    // The form's grids in creation order (a grid's index is its position).
    const QList<QPointer<CListCtrlEx>>& Grids() const { return grids_; }
    CListCtrlEx* Grid(int index) const;
    ControlRegistry& MutableRegistry() { return registry_; }

    // The selected row of the grid `reference` names; nullopt when there is
    // no such grid or it has no selected row.
    std::optional<RowContext> SelectedRow(const QString& reference) const;

    // Remember the key and state a row had before this run changed them, for the
    // rollback (the first call for a row counts).
    void AddUndoRow(CListCtrlEx* grid, int row, int oldKey, int oldState);
    void AddUndoControl(int definitionId);

    // The message boxes, through the application's interaction (the real
    // dialogs unless something else answers them).
    int ShowBox(const QString& text, const QString& caption, int withCancel = 0);
    void ShowPlainBox(const QString& text, const QString& caption = QString());

    // Appends to the program folder's log file (GB18030, CR LF).
    void AppendToLog(const QString& text) const;
    static QString LogFilePath();

    // --- Runs --------------------------------------------------------------
    // One control action: session, transaction, rights, log, script, commit
    // or rollback, report, close handling.
    void RunControlEvent(int windowId, const QString& eventName);
    // The script only (no transaction, rights, log or report): RCLICK and
    // sendmessage.
    bool RunEventScript(int windowId, const QString& eventName);
    // Acts on close_requested (after INIT and after every control action).
    void HandleCloseRequest();

    // --- Pop-up forms --------------------------------------------------------
    // Opens a pop-up form with this form as its opener. A modal one runs until it
    // closes (through the interaction) and is gone afterwards: null. A modeless one
    // lives on, owned by this form: the window, or null when it closed itself at once.
    D_T1* OpenPopup(const PopupRequest& request);
    // Opens the pop-up once the running script has ended, when this form's
    // session holds no transaction that the pop-up's own statements would wait for.
    void QueuePopup(PopupRequest request);
    // The pop-up form of an edit-with-button box of this form (modal; it picks
    // the box's value).
    void OpenPickerFor(CFileEditCtrl& box);
    // A picking form's result: kept, and handed to the picking target when the
    // form closes; the form is asked to close. False (nothing kept) when the form
    // picks for nobody.
    bool HandPickedValue(const QString& value);
    // The event element of a control of this form, or a null node.
    CXmlNodePtr EventElement(int windowId, const QString& eventName) const;
    bool HasEvent(int windowId, const QString& eventName) const;
    // The offset of the scroll canvas (0,0 without one).
    QPoint ScrollOffset() const;

    // --- TemplateContext ---------------------------------------------------
    QString SessionValue(SessionField field) const override;
    QString FormType() const override { return form_type; }
    QString FormType2() const override { return form_type2; }
    QString FormIndex() const override { return form_index; }
    bool InitialLoad() const override { return initial_load; }
    QString LoadedKeyList() const override { return loaded_keys; }
    QString DeletedRowList() const override { return deleted_rows; }
    QString ControlValue(const QString& reference) const override;
    QString ControlText(int definitionId) const override;

    // --- ControlHost -------------------------------------------------------
    QWidget* HostWidget() const override { return const_cast<D_T1*>(this); }
    const ControlRegistry& Registry() const override { return registry_; }
    const ControlHost* Opener() const override { return opener.data(); }
    QString ForbiddenIds() const override { return forbidden_ids; }
    FormInteraction* Interaction() const override { return app_.interaction; }

    // The form number of saved grid column widths (form_id as an integer).
    int FormNumber() const;

signals:
    // Emitted after every control action (tests and the shell wait on it).
    void actionFinished(int windowId, const QString& eventName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class FormEventRouter;

    void BuildControls();
    void ConnectGrids();
    // The grid's cell-edited handler: the column's end-of-edit commands, then
    // the column totals.
    void OnCellEdited(int gridWindowId, int row, int column);
    bool RunEndEditCommand(const CXmlNode& command, CListCtrlEx& grid, int row);
    bool Initialise();
    void PlaceWindow(const QRect& rect);
    void ApplyLayout();
    void StartSequence();
    void LogOpening();
    void ApplyButtonRights();
    void RunInit();
    void StartTimer();
    void StopTimer();
    void SwitchToMainSession();
    bool RunScript(const CXmlNode& event, const QString& eventName, int windowId);
    bool IsForbiddenRun(int definitionId);
    void RunDuringInit(int windowId, const CXmlNode& event, const QString& eventName);
    // Names the action the sessions' following statements belong to in the SQL trace
    // (nothing without a trace); gives back the action it replaces.
    SqlTraceAction TraceAction(int windowId, const QString& eventName);
    void RestoreTraceAction(const SqlTraceAction& action);
    void FinishRun(bool& ok);
    void OpenQueuedPopups();
    void DeliverPickedValue();
    void ReportRun(bool ok);
    void ReportFailedRun();

    static D_T1* OwningForm(QObject* object);
    int ControlWindowIdOf(QWidget* widget) const;
    bool KeyPressed(QKeyEvent* event);
    void PressHotKey(int functionKey);
    void EndGridEdits(QWidget* pressed);
    void CommitGridEdits();
    void MousePressedOnForm(QWidget* pressed, Qt::MouseButton button);

    void SetUpScrollCanvas();
    void UpdateScrollPages();
    void ApplyScroll();

    AppContext& app_;
    std::shared_ptr<const CXmlDocument> document_;
    // The html element given by the opener (tab pages); null: found by form_id.
    CXmlNodePtr form_element_ = CXmlNode::Null();
    FormHead head_;
    DefinitionContext definition_;
    QFont default_font_;
    ControlRegistry registry_;
    QList<QPointer<CListCtrlEx>> grids_;
    std::vector<LayoutElement> layout_;
    std::unique_ptr<CWndResizerWidget> resizer_;
    std::unique_ptr<FormEventRouter> router_;
    std::unique_ptr<FormBackground> background_;
    QScrollBar* vertical_bar_ = nullptr;
    QScrollBar* horizontal_bar_ = nullptr;
    QSize canvas_;
    QPoint scroll_offset_;
    QPoint drag_start_;
    bool dragging_ = false;
    bool closing_ = false;
    bool crashed_ = false;
    int timer_id_ = 0;
    QElapsedTimer clock_;
    QList<PopupRequest> queued_popups_;
};

// Opens a top-level form from navigation: a new window without parent that
// deletes itself when it closes. Null when the definition is not XML or the
// window closed itself during initialisation.
D_T1* OpenFormWindow(AppContext& app, const QString& definition, const QString& disabledIds,
                     const QString& hiddenIds, const QString& menuUid, const QString& menuName,
                     const QString& formType);

// Reads the stored definition of menu uid `uid` (kind 1 c_menu_dh, cached; kind 2
// c_menu_dh_m) on a session of its own, as navigation reads it: 1 found, 0 no such
// item (`definition` is the empty definition), -1 nothing readable (the database's
// reason, when it gave one, in `errorText`).
int LoadStoredDefinition(AppContext& app, const QString& uid, QString& definition,
                         QString& errorText, int kind = 1);

// Loads the stored definition of menu uid `uid` (kind 1 c_menu_dh, cached;
// kind 2 c_menu_dh_m) through a session of the application and opens it.
// Null with the reason in *errorText when nothing could be read.
D_T1* OpenFormWindowByUid(AppContext& app, const QString& uid, int kind, const QString& menuName,
                          const QString& formType = QString(),
                          const QString& disabledIds = QString(),
                          const QString& hiddenIds = QString(), QString* errorText = nullptr);

} // namespace zk
