#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QPrintPreviewWidget>

#include <functional>

class QAction;
class QPrinter;

// The print frame: a top-level window with the program's icon that holds the
// view of a print job. For a preview it shows the pages at the printer's
// geometry under a toolbar of seven buttons: print, next page, previous page,
// one or two pages, zoom in, zoom out and close.

namespace zk {

class PrintFrame : public QMainWindow {
    Q_OBJECT

public:
    enum class Button { Print, Next, Previous, TwoPages, ZoomIn, ZoomOut, Close };

    // A frame of 1440 × 900 pixels owned by `owner` (the form).
    PrintFrame(QWidget* owner, const QString& title);
    ~PrintFrame() override;

    // Shows the preview of `printer` maximised, its pages drawn by `paint`
    // whenever the view asks for them. False when the printer cannot be used.
    bool ShowPreview(QPrinter& printer, std::function<void(QPrinter*)> paint);

    QPrintPreviewWidget* View() const { return view_; }
    QAction* ButtonAction(Button button) const;

signals:
    // The preview's print button.
    void printRequested();
    // The frame closed (its job ends).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddButton(const QString& text);
    void RefreshToolbar();

    QPointer<QPrintPreviewWidget> view_;
    QList<QAction*> actions_;
    bool closed_ = false;
};

} // namespace zk
