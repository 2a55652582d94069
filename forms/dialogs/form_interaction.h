#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// Everything a form (and the controls beneath it) asks of the person in front
// of it goes through one interface: message boxes and questions, file
// dialogs, the text and colour dialogs of an edit-with-button, opening a file
// or web page with the desktop's program, and where a print job goes. The
// client answers with the real dialogs (DesktopInteraction); a headless
// runner records the requests and answers them from a script, so that no
// form ever waits for a person who is not there.

namespace zk {

// One message box. `withCancel` 0 is a message (OK only); any other value a
// question with OK and Cancel. `plain` is the system's plain box, which the
// form window uses for a few of its texts; otherwise the program's ShowBox.
struct BoxRequest {
    QString text;
    QString caption;
    int withCancel = 0;
    bool plain = false;
};

// One file dialog: open an existing file, or choose where to save one.
struct FileRequest {
    bool save = false;
    QString caption;
    QString directory; // where the dialog starts; empty: the current folder
    QString filter;    // "Excel (*.xlsx);;所有文件 (*.*)", empty: every file
};

// One pop-up menu: its items in order (a separator is an item of its own) and
// where it opens, in global coordinates.
struct MenuItem {
    QString text;
    bool enabled = true;
    bool separator = false;
    QIcon icon; // shown as the item's check mark
};
struct MenuRequest {
    QList<MenuItem> items;
    QPoint position;
};

class FormInteraction {
public:
    virtual ~FormInteraction() = default;

    // A box: 1 for OK (or yes), 2 for Cancel (or no, or the close box).
    virtual int ShowBox(QWidget* parent, const BoxRequest& box) = 0;
    // The chosen path; empty when the dialog was cancelled.
    virtual QString ChooseFile(QWidget* parent, const FileRequest& request) = 0;
    // Opens a file or a web page with the desktop's program for it; true when
    // the request was accepted.
    virtual bool OpenExternal(const QString& pathOrUrl) = 0;
    // The text detail dialog on `text`: the edited text, or nullopt when it
    // was not confirmed.
    virtual std::optional<QString> EditText(QWidget* parent, const QString& text) = 0;
    // The colour dialog starting at `initial`: nullopt when cancelled.
    virtual std::optional<QColor> PickColour(QWidget* parent, const QColor& initial) = 0;
    // Any other modal dialog a command shows (the print and print setup
    // dialogs): true when it was confirmed. The desktop runs it; a script
    // answers for it, and the dialog keeps what it was given.
    virtual bool RunDialog(QDialog& dialog) = 0;
    // A pop-up menu: the index of the chosen item, or -1 when it was dismissed.
    virtual int ChooseMenuItem(QWidget* parent, const MenuRequest& menu) = 0;
    // A print job (or a preview, `preview`) is about to go to `printer`. True
    // when this call has routed it elsewhere (a file): the caller then prints
    // into `printer` at once, without a print dialog or a preview window.
    virtual bool RedirectPrintJob(QPrinter& printer, const QString& title, bool preview) = 0;
    // A form reports a failed control action, after its report box: the error
    // text that goes to the log file and the database's own message beside it.
    virtual void RunFailed(QWidget* form, const QString& errorText, const QString& errorDetail) = 0;
    // Runs a modal pop-up form that is already shown until it closes; its result
    // (QDialog::Accepted when it closed with OK). The desktop runs the dialog's own
    // event loop (exec); a headless runner plays its steps against the pop-up.
    virtual int RunModalForm(QDialog& form);
};

// The real dialogs of the desktop: ShowBox or the system's box, QFileDialog,
// Dialog_TextBox_Info, QColorDialog, the desktop's "open". Print jobs go to
// the printer as their callers set it up.
class DesktopInteraction : public FormInteraction {
public:
    int ShowBox(QWidget* parent, const BoxRequest& box) override;
    QString ChooseFile(QWidget* parent, const FileRequest& request) override;
    bool OpenExternal(const QString& pathOrUrl) override;
    std::optional<QString> EditText(QWidget* parent, const QString& text) override;
    std::optional<QColor> PickColour(QWidget* parent, const QColor& initial) override;
    bool RunDialog(QDialog& dialog) override;
    int ChooseMenuItem(QWidget* parent, const MenuRequest& menu) override;
    bool RedirectPrintJob(QPrinter& printer, const QString& title, bool preview) override;
    void RunFailed(QWidget* form, const QString& errorText, const QString& errorDetail) override;
};

// The desktop's interaction; it keeps no state, so one object serves all.
FormInteraction& DesktopInteractionInstance();

// The interaction of the form that holds `widget` (the nearest ControlHost
// among its ancestors, the widget included); the desktop's when that form
// names none or the widget belongs to no form.
FormInteraction& InteractionFor(const QWidget* widget);

} // namespace zk
