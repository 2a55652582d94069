// Reading step files: the words of a line, the checks against the step
// vocabulary and the line a mistake is reported on.

#include "formrun/step_file.h"
#include "formrun/step_vocabulary.h"

#include <gtest/gtest.h>

namespace zk::formrun {
namespace {

// The quoted text holds an escaped quote, a # that is not a comment, an escaped backslash, and \n
// and \t escapes. Only the # after the closing quote starts a comment, so three tokens remain.
TEST(StepFileTest, TextsKeepTheirEscapesBlanksAndHashes)
{
    QString error;
    const auto tokens =
        TokenizeLine(QStringLiteral("type 2 \"a \\\"b\\\" # c\\\\d\\n\\te\" # a comment"), error);
    ASSERT_TRUE(tokens) << error.toStdString();
    ASSERT_EQ(tokens->size(), 3);
    EXPECT_EQ((*tokens)[2].text, QStringLiteral("a \"b\" # c\\d\n\te"));
    EXPECT_TRUE((*tokens)[2].quoted);
    EXPECT_FALSE((*tokens)[1].quoted);
    // QuoteText reverses the unescaping and gives back exactly the quoted source from the line.
    EXPECT_EQ(QuoteText((*tokens)[2].text), QStringLiteral("\"a \\\"b\\\" # c\\\\d\\n\\te\""));
}

TEST(StepFileTest, AGoodFileGivesItsStepsWithTheirLines)
{
    // The text starts with a byte-order mark, uses CRLF and LF line ends mixed, and has a comment,
    // an empty line and leading spaces. None of these produce steps.
    const StepFile file = ParseStepFile(QStringLiteral(
        "\xFEFF# 客户资料\r\n\r\ntype 2 \"华东\"\r\n  select 20 1 3\nexpect cell 20 1 2 \"甲\"\n"
        "key 2 F12\nevent 20 DCLICK\nanswer no\n"));
    ASSERT_EQ(file.errorLine, 0) << file.error.toStdString();
    ASSERT_EQ(file.steps.size(), 6);
    EXPECT_EQ(file.steps[0].line, 3);
    EXPECT_EQ(file.steps[0].entry->name, QStringLiteral("type"));
    EXPECT_EQ(file.steps[0].args, (QStringList{"2", "华东"}));
    // source is the line without its leading spaces and with its quotes kept. args hold the words
    // with their quotes removed.
    EXPECT_EQ(file.steps[1].source, QStringLiteral("select 20 1 3"));
    EXPECT_EQ(file.steps[1].args, (QStringList{"20", "1", "3"}));
    // The two words "expect cell" together name a single vocabulary entry.
    EXPECT_EQ(file.steps[2].entry->name, QStringLiteral("expect cell"));
    EXPECT_EQ(file.steps[2].source, QStringLiteral("expect cell 20 1 2 \"甲\""));
    EXPECT_EQ(file.steps[5].line, 8);
}

TEST(StepFileTest, AMistakeNamesItsLineAndRefusesTheWholeFile)
{
    struct Case {
        const char* text;
        int line;
        const char* message; // a part of the message
    };
    const Case cases[] = {
        {"click 5\nclik 5\n", 2, "未知的步骤 \"clik\""},
        {"expect\n", 1, "expect 后须写检查的种类"},
        {"expect colour 5 \"red\"\n", 1, "未知的步骤 \"expect colour\""},
        {"type 2 \"abc\n", 1, "文本缺少结尾的双引号"},
        {"type 2 \"a\\qb\"\n", 1, "未知的转义 \\q"},
        {"click\n", 1, "参数个数不对，应写作: click REF"},
        {"click 5 6\n", 1, "参数个数不对"},
        {"select 20\n", 1, "参数个数不对"},
        {"click a:5\n", 1, "a:5 不是控件引用"},
        {"click 1:2:3:4\n", 1, "不是控件引用"},
        {"expect rows 20 x\n", 1, "x 不是整数"},
        {"expect rows \"20\" 3\n", 1, "\"20\" 不应加引号"},
        {"answer maybe\n", 1, "maybe 应为 yes|no|ok|cancel 之一"},
        {"event 5 CLIK\n", 1, "CLIK 应为"},
        {"key 5 F25\n", 1, "F25 不是可用的名称"},
        {"\"type\" 5\n", 1, "一行须以步骤名开头"},
        {"# fine\nwait 10\n\ntick 30 3 maybe\n", 4, "maybe 应为 on|off 之一"},
    };
    for (const Case& c : cases) {
        const StepFile file = ParseStepFile(QString::fromUtf8(c.text));
        EXPECT_EQ(file.errorLine, c.line) << c.text;
        EXPECT_TRUE(file.error.contains(QString::fromUtf8(c.message)))
            << c.text << " -> " << file.error.toStdString();
        // A single bad line empties the steps, even when the lines before it parsed well, as in
        // the first case.
        EXPECT_TRUE(file.steps.isEmpty()) << c.text;
    }
}

TEST(StepFileTest, EveryStepHasAUsageThatParses)
{
    // The usage lines are what the help prints and the errors quote; each
    // names its own step first.
    for (const StepEntry& entry : StepVocabulary()) {
        // A step without arguments has a usage that is exactly its name. Any other step's usage
        // has its name followed by a space.
        EXPECT_TRUE(entry.usage.startsWith(entry.name + u' ') || entry.usage == entry.name)
            << entry.usage.toStdString();
        // FindStep returns a pointer into the vocabulary itself, so the addresses compare equal.
        EXPECT_EQ(FindStep(entry.name), &entry);
        EXPECT_NE(entry.run, nullptr) << entry.name.toStdString();
    }
}

} // namespace
} // namespace zk::formrun
