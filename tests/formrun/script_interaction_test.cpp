// What zk_form answers instead of a person: the dialogs of a form's controls,
// file dialogs, the desktop's open and print jobs; and zk_form run in process.

#include "data/schema/company_init.h"
#include "data/session/db_session.h"
#include "formrun/form_run.h"
#include "formrun/script_interaction.h"
#include "formrun/transcript.h"
#include "forms/controls/file_edit_ctrl.h"
#include "runtime/form_window/form_window.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/test_env.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace zk::formrun {
namespace {

// A new company database (SQLite) in `folder`; its connection string, empty on failure.
QString MakeCompany(const QString& folder)
{
    // The SQLite file c.db is placed inside `folder`. The same string is returned so that callers
    // can open more sessions on that company afterwards.
    const QString connection =
        QStringLiteral("Provider=SQLite;Data Source=") + folder + QStringLiteral("/c.db");
    CDbSession db;
    db.SetConnectionString(connection);
    QString message;
    // If the session does not open or the company setup refuses, the result is the empty string
    // the callers assert against. The setup's reason in message is dropped.
    if (!db.Open() || !InitCompanyDatabase(db, CompanySetup{QStringLiteral("甲")}, message))
        return {};
    return connection;
}

// Members are built in declaration order, and each initializer uses earlier members: stream needs
// text, out needs stream, and interaction needs out and dir. The order must stay as it is.
// Everything the Transcript writes ends up in text.
class ScriptInteractionTest : public ::testing::Test {
protected:
    // SkipEmptyParts drops the empty piece after the last newline, so a transcript "a\nb\n"
    // compares as two lines.
    QStringList Lines() const { return text.split(u'\n', Qt::SkipEmptyParts); }

    QTemporaryDir dir;
    QString text;
    QTextStream stream{&text};
    Transcript out{stream};
    ScriptInteraction interaction{out, dir.filePath(QStringLiteral("print"))};
};

TEST_F(ScriptInteractionTest, TheDialogsOfAFormsControlsAreAnsweredFromTheScript)
{
    test::ScopedHome home;
    const QString connection = MakeCompany(home.path());
    ASSERT_FALSE(connection.isEmpty());
    // app holds raw pointers to state and interaction. Both outlive form: state is declared before
    // form and destroyed after it, and interaction is a fixture member.
    SessionState state;
    state.userid = QStringLiteral("1");
    AppContext app;
    app.state = &state;
    app.directConnection = connection;
    app.interaction = &interaction;
    // Control 1 has a value and no popup attribute. Control 2 has popup -1 and an empty value. The
    // transcript below shows their buttons raise the 文本详情 and 颜色 dialogs.
    std::unique_ptr<D_T1> form(OpenFormWindow(
        app,
        QStringLiteral("<html version='1.0' id='0'><head title='框' pos='0,0,300,200'/><body>"
                       "<dialog><editbutton id='1' pos='10,10,200,34' value='原文'/>"
                       "<editbutton id='2' pos='10,40,200,64' popup='-1' value=''/>"
                       "</dialog></body></html>"),
        QString(), QString(), QStringLiteral("0"), QStringLiteral("框"), QString()));
    ASSERT_TRUE(form);
    // qobject_cast gives null when the control is not a CFileEditCtrl, and the ASSERT stops the
    // test before any click.
    auto* textBox = qobject_cast<CFileEditCtrl*>(form->Control(1));
    auto* colourBox = qobject_cast<CFileEditCtrl*>(form->Control(2));
    ASSERT_TRUE(textBox && colourBox);

    // Nothing waits: without an answer the dialogs are cancelled.
    textBox->ClickButton();
    // Each answer is queued just before the click that takes it. The first click found the queue
    // empty, which is why its transcript line carries the default note.
    interaction.QueueAnswer(3, QStringLiteral("ok"));
    textBox->ClickButton();
    interaction.QueueAnswer(4, QStringLiteral("ok"));
    colourBox->ClickButton();
    // Answering ok to the text dialog leaves 原文 as it was. Answering ok to the colour dialog fills
    // the empty box with 255,255,255.
    EXPECT_EQ(textBox->Text(), QStringLiteral("原文"));
    EXPECT_EQ(colourBox->Text(), QStringLiteral("255,255,255"));
    // The message's line break is written as the two characters \n, so the entry stays on one
    // transcript line.
    form->ShowBox(QStringLiteral("两行\n文字"), QStringLiteral("操作提示"));
    EXPECT_EQ(Lines(), (QStringList{"dialog [文本详情] -> cancel (default: no answer given)",
                                    "dialog [文本详情] -> ok", "dialog [颜色] -> ok",
                                    "message [操作提示] 两行\\n文字"}));
    // Both queued answers were consumed, so none is left over.
    EXPECT_TRUE(interaction.UnusedAnswers().isEmpty());
}

TEST_F(ScriptInteractionTest, FilesOpensAndPrintJobs)
{
    // An empty path queued here is an answered cancel. The third ChooseFile below finds nothing
    // queued and logs the default note instead.
    interaction.QueueFile(1, QStringLiteral("/data/月报.xlsx"));
    interaction.QueueFile(2, QString());
    FileRequest save;
    save.save = true;
    save.caption = QStringLiteral("导出");
    EXPECT_EQ(interaction.ChooseFile(nullptr, save), QStringLiteral("/data/月报.xlsx"));
    EXPECT_EQ(interaction.ChooseFile(nullptr, save), QString());
    EXPECT_EQ(interaction.ChooseFile(nullptr, save), QString());
    // OpenExternal reports success, and the transcript records the target unchanged, space
    // included.
    EXPECT_TRUE(interaction.OpenExternal(QStringLiteral("https://example.com/a b")));

    QPrinter printer;
    // The job is redirected before painting starts. The painter's destructor at the closing brace
    // ends the job, so 1.pdf is complete before the next redirect.
    ASSERT_TRUE(interaction.RedirectPrintJob(printer, QStringLiteral("单据"), false));
    {
        QPainter painter(&printer);
        painter.drawText(QPointF(100, 100), QStringLiteral("打印"));
    }
    // A second job, this time with the last argument true, gets the next number, 2.pdf.
    ASSERT_TRUE(interaction.RedirectPrintJob(printer, QStringLiteral("单据"), true));
    const QString first = dir.filePath(QStringLiteral("print/1.pdf"));
    EXPECT_EQ(interaction.PrintedFiles(),
              (QStringList{first, dir.filePath(QStringLiteral("print/2.pdf"))}));
    // A new action forgets the jobs of the previous one, not the files.
    interaction.BeginAction();
    // ActionPrinted lists only the jobs since BeginAction. PrintedFiles keeps all three, and the
    // numbering carries on at 3.pdf.
    EXPECT_TRUE(interaction.ActionPrinted().isEmpty());
    ASSERT_TRUE(interaction.RedirectPrintJob(printer, QStringLiteral("单据"), false));
    EXPECT_EQ(interaction.ActionPrinted(),
              QStringList{dir.filePath(QStringLiteral("print/3.pdf"))});
    EXPECT_EQ(interaction.PrintedFiles().size(), 3);
    QFile pdf(first);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The first five bytes are the PDF header, so the painted page really reached disk as a PDF.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(Lines(), (QStringList{"file [导出] -> /data/月报.xlsx", "file [导出] -> cancel",
                                    "file [导出] -> cancel (default: no answer given)",
                                    "open https://example.com/a b", "print " + first,
                                    "print " + dir.filePath(QStringLiteral("print/2.pdf")),
                                    "print " + dir.filePath(QStringLiteral("print/3.pdf"))}));
}

// RunFormRun takes the same arguments as the command line. The text box's {{cpy}} is expected to
// read 甲, the company name MakeCompany set up.
TEST(FormRunInProcessTest, ClipboardAndAFormWithoutSteps)
{
    QTemporaryDir dir;
    const QString connection = MakeCompany(dir.path());
    ASSERT_FALSE(connection.isEmpty());
    QFile form(dir.filePath(QStringLiteral("f.xml")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write("<html version='1.0' id='0'><head title='空' pos='0,0,200,100'/><body><dialog>"
               "<textbox id='1' pos='10,10,100,30' value='{{cpy}}'/></dialog></body></html>");
    form.close();
    QFile steps(dir.filePath(QStringLiteral("s.steps")));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
    steps.write("expect clipboard \"复制的\"\nexpect text 1 \"甲\"\n");
    steps.close();
    // The clipboard is filled before the run, so the first step has something to compare.
    QGuiApplication::clipboard()->setText(QStringLiteral("复制的"));

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status =
        RunFormRun({QStringLiteral("zk_form"), QStringLiteral("run"), form.fileName(),
                    QStringLiteral("--db"), connection, QStringLiteral("--steps"), steps.fileName(),
                    QStringLiteral("--home"), dir.filePath(QStringLiteral("home"))},
                   outStream, errStream);
    // On failure, the captured output and errors are printed to show why.
    EXPECT_EQ(status, 0) << out.toStdString() << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("ok 1: expect clipboard \"复制的\"\nok 2: expect text 1 \"甲\"\n"
                                  "2 passed, 0 failed\n"));
    // The open log of a form file: menu uid 0 and the file's name.
    CDbSession db;
    db.SetConnectionString(connection);
    ASSERT_TRUE(db.Open());
    QString name;
    // The stored name is f, which is the file f.xml without its extension.
    db.IsFind(QStringLiteral("SELECT menu_name_0 FROM log_dh_open"), name);
    EXPECT_EQ(name, QStringLiteral("f"));
}

} // namespace
} // namespace zk::formrun
