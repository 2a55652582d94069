/*
 * Builds the preview window of a print job. ShowPreview adds seven toolbar actions in the order of
 * the Button enum, so ButtonAction can find each one by the enum's index. It then connects them to
 * a QPrintPreviewWidget whose pages the caller's paint function draws. Every view button runs its
 * action and then RefreshToolbar, which also runs on each previewChanged, so the enabled states
 * and the one/two-page label follow the view. Closing emits closed once, and that is how the job
 * learns its preview is over.
 */
#include "print/job/print_frame.h"

#include "forms/resources/program_images.h"

#include <QAction>
#include <QCloseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace zk {

namespace {

// Both labels share the &T mnemonic because RefreshToolbar swaps one for the other on the same
// action.
const QString kTwoPages = QStringLiteral("两页(&T)");
const QString kOnePage = QStringLiteral("一页(&T)");

} // namespace

PrintFrame::PrintFrame(QWidget* owner, const QString& title)
    : QMainWindow(owner, Qt::Window)
{
    setWindowTitle(title);
    setWindowIcon(ProgramIcon(kWindowIconId));
    resize(1440, 900);
}

PrintFrame::~PrintFrame() = default;

bool PrintFrame::ShowPreview(QPrinter& printer, std::function<void(QPrinter*)> paint)
{
    // Checked before anything is added, so an unusable printer leaves the frame with no toolbar or
    // view, and the caller reports the failure.
    if (!printer.isValid())
        return false;
    setWindowTitle(windowTitle() + QStringLiteral("打印预览"));
    auto* toolbar = addToolBar(QStringLiteral("preview"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The order of these texts must match Button: AddButton appends to actions_, and ButtonAction
    // indexes actions_ by the enum value.
    for (const QString& text : {QStringLiteral("打印(&P)..."), QStringLiteral("下一页(&N)"),
                                QStringLiteral("前一页(&V)"), kTwoPages, QStringLiteral("放大(&I)"),
                                QStringLiteral("缩小(&O)"), QStringLiteral("关闭(&C)")})
        toolbar->addAction(AddButton(text));
    // The view keeps a pointer to the caller's printer, so that printer must outlive the frame;
    // PrintJob keeps it in preview_printer_ for this reason.
    view_ = new QPrintPreviewWidget(&printer, this);
    setCentralWidget(view_);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, std::move(paint));
    connect(ButtonAction(Button::Print), &QAction::triggered, this, &PrintFrame::printRequested);
    // Wraps each view action so the toolbar is refreshed after the view changes page or mode.
    auto onView = [this](Button button, std::function<void()> act) {
        connect(ButtonAction(button), &QAction::triggered, this, [this, act] {
            act();
            RefreshToolbar();
        });
    };
    onView(Button::Next, [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    onView(Button::Previous, [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    onView(Button::TwoPages, [this] {
        view_->setViewMode(view_->viewMode() == QPrintPreviewWidget::SinglePageView
                               ? QPrintPreviewWidget::FacingPagesView
                               : QPrintPreviewWidget::SinglePageView);
    });
    onView(Button::ZoomIn, [this] { view_->zoomIn(); });
    onView(Button::ZoomOut, [this] { view_->zoomOut(); });
    connect(ButtonAction(Button::Close), &QAction::triggered, this, &QWidget::close);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintFrame::RefreshToolbar);
    // Set explicitly so that the first RefreshToolbar sees the single-page mode that the kTwoPages
    // label stands for.
    view_->setViewMode(QPrintPreviewWidget::SinglePageView);
    showMaximized();
    RefreshToolbar();
    return true;
}

QAction* PrintFrame::AddButton(const QString& text)
{
    auto* action = new QAction(text, this);
    actions_.append(action);
    return action;
}

QAction* PrintFrame::ButtonAction(Button button) const
{
    // QList::value returns nullptr for an index past the end, so before ShowPreview has added the
    // actions this returns null.
    return actions_.value(int(button));
}

void PrintFrame::RefreshToolbar()
{
    if (!view_)
        return;
    // Pages count from 1. On page 3 of 3, Next is disabled and Previous is enabled. With one page
    // the two-page toggle stays disabled unless the view already shows facing pages, so it can
    // always be switched back.
    const int page = view_->currentPage();
    const int pages = view_->pageCount();
    const bool two = view_->viewMode() != QPrintPreviewWidget::SinglePageView;
    ButtonAction(Button::Next)->setEnabled(page < pages);
    ButtonAction(Button::Previous)->setEnabled(page > 1);
    ButtonAction(Button::TwoPages)->setText(two ? kOnePage : kTwoPages);
    ButtonAction(Button::TwoPages)->setEnabled(pages > 1 || two);
}

void PrintFrame::closeEvent(QCloseEvent* event)
{
    // The base handler decides acceptance; closed_ stops a second close from emitting closed
    // again.
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && !closed_) {
        closed_ = true;
        emit closed();
    }
}

} // namespace zk
