#pragma once

#include "data/xml/xml_node.h"
#include "print/job/print_destination.h"
#include "print/job/print_settings.h"
#include "print/layout/print_document.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

// One print job of a form: the layout of a `print` command placed on the
// job's printer, printed at once or shown in the preview, and the job end
// that hands the next queued record to the form and reports copies and
// printer back into it.

namespace zk {

class D_T1;
class PrintFrame;

struct PrintJobRequest {
    CXmlNodePtr layout;         // the print_para element
    QString title;              // the document's name
    bool direct = false;        // no print dialog
    StoredPrinter printer;      // of the print section
    PrintCorrection correction; // of the print section
};

class PrintJob : public QObject {
    Q_OBJECT

public:
    // A job of `form`, which owns it (the job and its frame go with the form).
    PrintJob(D_T1& form, PrintJobRequest request);
    ~PrintJob() override;

    // Prints at once, or opens the preview. The job deletes itself when it
    // is over (at once, or when its preview closes).
    void Start(bool preview);

    PrintFrame* Frame() const;

    // Places the layout on the device (once a device geometry) and gives the
    // page count; sets {{isprint}} to 1 for a printed job, 0 for a preview.
    int CountPages(QPrinter& printer, bool preview);
    // Draws one page with the form's Close refused meanwhile.
    void DrawPage(QPainter& painter, int page);

signals:
    // The job is over (printed, cancelled, or its preview closed).
    void finished();

private:
    void ConfigurePrinter(QPrinter& printer, const PrintDestination& destination) const;
    bool Print(const PrintDestination& destination);
    bool RenderAll(QPrinter& printer, bool preview, bool showProgress);
    void OpenPreview();
    void PrintFromPreview();
    void End();
    void Finish();
    void PostClick(int elementId);
    void SetIsPrint(bool printed);

    QPointer<D_T1> form_;
    PrintJobRequest request_;
    std::optional<PrintDocument> document_;
    std::unique_ptr<QPrinter> preview_printer_;
    QPointer<PrintFrame> frame_;
    int copies_ = 1;
    QString printer_name_;
    bool ended_ = false;
    bool finished_ = false;
};

} // namespace zk
