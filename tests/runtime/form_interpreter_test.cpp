/*
 * Runs short CLICK scripts on a button of a freshly opened form and checks how the interpreter
 * walks through them. A command that returns false stops the run. Element names that match no
 * command are skipped, while a command of a family with no attached handlers fails. A jump moves
 * by the integer its query returns, counted from the jump's own place. The fixture is built with
 * an empty registry and gets only the test handlers, so md5 records and UrlEncode executes SQL,
 * plus any family a test attaches itself. RecordedCalls is one static list, so it is cleared
 * before every test and before every case of a table.
 */
#include "runtime/commands/command_registry.h"
#include "runtime/commands/web_dialog_commands.h"
#include "runtime/interpreter/action_interpreter.h"
#include "tests/runtime/form_fixture.h"
#include "tests/runtime/form_test_handlers.h"

namespace zk {
namespace {

using test::RecordedCalls;

// A form whose button 3 runs `script` on CLICK.
QString ScriptForm(const QString& script)
{
    // Textbox 2 holds 5, which the para_info_where cases read through {{self}}; button 3 is the
    // one Run clicks through WindowIdOfElement(3).
    return QStringLiteral("<html version='1.0' id='0'><head title='脚本' pos='0,0,300,200'/>"
                          "<body><dialog><textbox id='2' pos='10,10,100,30' value='5'/>"
                          "<button id='3' pos='10,40,90,70' value='运行'><ACTION><CLICK>%1"
                          "</CLICK></ACTION></button></dialog></body></html>")
        .arg(script);
}

class InterpreterTest : public ::testing::Test {
protected:
    // False keeps the registry empty, so the test handlers below are the only bound names.
    InterpreterTest()
        : f(test::FormFixtureOptions{false})
    {
        test::AttachTestHandlers(f.registry);
        RecordedCalls().clear();
    }
    // The readiness check sits in SetUp so that ASSERT_TRUE can abort the test with the fixture's
    // reason when the database could not be opened or initialised.
    void SetUp() override { ASSERT_TRUE(f.ready) << f.problem.toStdString(); }

    // Runs the script; the form stays open for inspection.
    D_T1* Run(const QString& script)
    {
        // Every call opens a new form. The fixture keeps it and deletes it at teardown, so a test
        // may call Run several times and inspect each form afterwards.
        D_T1* form = f.Open(ScriptForm(script));
        EXPECT_TRUE(form);
        if (form)
            form->RunControlEvent(WindowIdOfElement(3), QStringLiteral("CLICK"));
        return form;
    }

    test::FormFixture f;
};

TEST_F(InterpreterTest, AFailingCommandStopsTheScript)
{
    // The second md5 records its value before it returns false, so "2" is in the list and "3"
    // never runs.
    Run(QStringLiteral("<md5 values='1'/><md5 values='2' ok='0'/><md5 values='3'/>"));
    EXPECT_EQ(RecordedCalls(), (QStringList{"1", "2"}));
}

TEST_F(InterpreterTest, TheOldPlatformsExtensionCommandsAreAcceptedAndDoNothing)
{
    QString error;
    // Attaching the web dialog family gives these names handlers; the test expects them to run
    // without effect and without a box.
    ASSERT_TRUE(
        f.registry.Attach(CommandFamily::web_dialog_navigation, WebDialogHandlerBindings(), &error))
        << error.toStdString();
    Run(QStringLiteral("<run_dll_method dll='x.dll' method='Draw'/><set_draw_method values='1'/>"
                       "<md5 values='after'/>"));
    EXPECT_EQ(RecordedCalls(), QStringList{"after"});
    EXPECT_TRUE(f.boxes.isEmpty());
}

TEST_F(InterpreterTest, UnknownNamesAreSkippedAndUnattachedFamiliesFail)
{
    // Query_To_Table and nothing are no known names, so the match is case-sensitive and both are
    // skipped. The lower-case query_to_table below names a command of an unattached family and
    // stops the run.
    Run(QStringLiteral("<md5 values='1'/><Query_To_Table/><nothing/><md5 values='2'/>"));
    EXPECT_EQ(RecordedCalls(), (QStringList{"1", "2"}));

    RecordedCalls().clear();
    D_T1* form = Run(QStringLiteral("<md5 values='1'/><query_to_table/><md5 values='2'/>"));
    EXPECT_EQ(RecordedCalls(), QStringList{"1"});
    EXPECT_EQ(form->error_text, CommandRegistry::MissingHandlerText(u"query_to_table"));
}

TEST_F(InterpreterTest, OnlyTheLastCommandsMessageSurvives)
{
    // A message set by an earlier command is not shown when a later command succeeds without one.
    Run(QStringLiteral("<md5 values='1' message='第一'/><md5 values='2'/>"));
    EXPECT_TRUE(f.boxes.isEmpty());
    Run(QStringLiteral("<md5 values='1'/><md5 values='2' message='第二'/>"));
    EXPECT_EQ(f.BoxTexts(), QStringList{"第二"});
}

TEST_F(InterpreterTest, JumpsMoveRelativeToThemselves)
{
    // The commands sit at 0 (a), 1 (jump), 2 (b) and 3 (c). Offset 1 lands on 2, offset 2 on 3,
    // offset 3 on 4, which is the end, and offset 10 on 11, which also just ends the run.
    const struct {
        const char* offset;
        QStringList calls;
    } cases[] = {
        {"1", {"a", "b", "c"}},
        {"2", {"a", "c"}},
        {"3", {"a"}},  // to the end
        {"10", {"a"}}, // past the end: the script is done
    };
    for (const auto& c : cases) {
        RecordedCalls().clear();
        Run(QStringLiteral("<md5 values='a'/><jump values='SELECT %1'/><md5 values='b'/>"
                           "<md5 values='c'/>")
                .arg(QString::fromLatin1(c.offset)));
        EXPECT_EQ(RecordedCalls(), c.calls) << c.offset;
    }
}

TEST_F(InterpreterTest, ABackwardJumpLoopsUntilItsQueryChanges)
{
    f.Exec(QStringLiteral("CREATE TABLE t_loop(n_0 INTEGER)"));
    // Each pass inserts a row and then jumps -1 back to the insert while the count is below 4. The
    // counts are 1, 2 and 3 with -1, then 4 with +1 to md5, so there are exactly four rows and
    // "end" is recorded once.
    Run(QStringLiteral("<UrlEncode values='INSERT INTO t_loop VALUES(1)'/>"
                       "<jump values='SELECT CASE WHEN (SELECT count(*) FROM t_loop) &lt; 4 "
                       "THEN -1 ELSE 1 END'/><md5 values='end'/>"));
    EXPECT_EQ(f.Value(QStringLiteral("SELECT count(*) FROM t_loop")), QStringLiteral("4"));
    EXPECT_EQ(RecordedCalls(), QStringList{"end"});
}

TEST_F(InterpreterTest, FailingJumps)
{
    const struct {
        const char* jump;
        const char* error;
    } cases[] = {
        {"<jump values='SELECT 0'/>", "jump为0无效"},
        {"<jump values='SELECT 1 WHERE 1=0'/>", "jump无效"},
        {"<jump values='SELECT -5'/>", "jump无效"}, // before the start
        {"<jump values='SELECT 2 FROM c_user WHERE uid_0={{p1}}'>"
         "<para_info_where><p value='2' where='{{self}}'/></para_info_where></jump>",
         "jump无效"}, // control 2 holds 5: no such user
    };
    for (const auto& c : cases) {
        RecordedCalls().clear();
        D_T1* form = Run(
            QStringLiteral("<md5 values='a'/>%1<md5 values='b'/>").arg(QString::fromUtf8(c.jump)));
        // "a" runs before the jump, and every failing jump stops the run before "b".
        EXPECT_EQ(RecordedCalls(), QStringList{"a"}) << c.jump;
        EXPECT_EQ(form->error_text, QString::fromUtf8(c.error)) << c.jump;
    }
}

TEST_F(InterpreterTest, JumpConditionsAndTheGridRow)
{
    // Condition 1 takes control 2's value (5), and the query finds its row.
    f.Exec(QStringLiteral("CREATE TABLE t_n(n_0 INTEGER)"));
    f.Exec(QStringLiteral("INSERT INTO t_n VALUES(5)"));
    // {{p1}} becomes "AND n_0=5", a row is found, and the query returns 2. From place 0 the run
    // lands on place 2, past "skipped".
    Run(QStringLiteral("<jump values='SELECT 2 FROM t_n WHERE 1=1 {{p1}}'><para_info_where>"
                       "<p value='2' where='AND n_0={{self}}'/></para_info_where></jump>"
                       "<md5 values='skipped'/><md5 values='reached'/>"));
    EXPECT_EQ(RecordedCalls(), QStringList{"reached"});

    // A grid without a selected row fails without a message.
    RecordedCalls().clear();
    // The form has no grid 9, and the run stops before md5 is recorded.
    D_T1* form = Run(QStringLiteral("<jump table_id='9' values='SELECT 1'/><md5 values='x'/>"));
    EXPECT_TRUE(RecordedCalls().isEmpty());
    EXPECT_TRUE(form->error_text.isEmpty());
}

} // namespace
} // namespace zk
