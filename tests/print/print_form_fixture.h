#pragma once

// Form windows of the form fixture with the print commands attached, whose
// print jobs become numbered PDF files of a scratch folder (the form
// runner's --print-to does the same), and the people's ways of using them:
// clicking a button or a grid row.

#include "forms/controls/control_registry.h"
#include "forms/grid/list_ctrl_ex.h"
#include "print/commands/print_commands.h"
#include "tests/print/pdf_tools.h"
#include "tests/runtime/form_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zk::test {

struct PrintedJob {
    QString path;
    QString title;
    bool preview = false;
};

// The fixture's interaction, with print jobs sent to files and the print
// commands' file and other dialogs answered by the test.
class PrintInteraction : public FixtureInteraction {
public:
    // A path: the job becomes a PDF file there; empty: it goes its way.
    std::function<QString(const QString& title, bool preview)> redirect;
    std::function<QString(const FileRequest&)> chooseFile;
    std::function<bool(QDialog&)> runDialog;

    bool RedirectPrintJob(QPrinter& printer, const QString& title, bool preview) override
    {
        const QString path = redirect ? redirect(title, preview) : QString();
        if (path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QString ChooseFile(QWidget*, const FileRequest& request) override
    {
        return chooseFile ? chooseFile(request) : QString();
    }
    bool RunDialog(QDialog& dialog) override { return runDialog && runDialog(dialog); }
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = std::make_unique<FormFixture>();
        ASSERT_TRUE(f->ready) << f->problem.toStdString();
        QString reason;
        ASSERT_TRUE(AttachPrintCommands(f->registry, &reason)) << reason.toStdString();
        interaction.fixture = f.get();
        f->app.interaction = &interaction;
        interaction.redirect = [this](const QString& title, bool preview) {
            if (preview && !redirectPreviews)
                return QString();
            const QString path =
                QDir(out.path()).filePath(QStringLiteral("%1.pdf").arg(jobs.size() + 1));
            jobs.append(PrintedJob{path, title, preview});
            return path;
        };
    }
    void TearDown() override { f.reset(); }

    // Opens a form; `menuUid` names its print sections ("B<uid>_<button>").
    D_T1* Open(const QString& definition, const QString& menuUid = QStringLiteral("21"))
    {
        form = f->Open(definition, menuUid);
        f->boxes.clear();
        return form;
    }

    QWidget* Control(int id) const { return form->Control(id); }
    CListCtrlEx* Grid(int id) const { return form->FindGrid(QString::number(id)); }

    // A left click on a button, as a person gives it.
    void Click(int id)
    {
        QWidget* button = Control(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A click on a grid row (from 0).
    void ClickRow(int gridId, int row)
    {
        CListCtrlEx* grid = Grid(gridId);
        ASSERT_NE(grid, nullptr);
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Lets posted clicks run until `count` jobs were printed.
    bool WaitForJobs(int count, int milliseconds = 10000)
    {
        return QTest::qWaitFor([&] { return jobs.size() >= count; }, milliseconds);
    }

    std::unique_ptr<FormFixture> f;
    D_T1* form = nullptr;
    QTemporaryDir out;
    PrintInteraction interaction;
    QList<PrintedJob> jobs;
    bool redirectPreviews = true;
};

} // namespace zk::test
