/*
 * Turns zk_form's argument list into a FormRunOptions and builds the usage text.
 * ParseFormRunOptions wants "run" as the first word, takes one bare word as the form file and
 * routes each "--flag value" pair through OptionTarget into a string field. Only after the whole
 * line is read does CheckCombination judge whether the fields fit together, so flag order never
 * matters. SplitServer serves both that check and the connection code, and UsageText appends one
 * line per step-vocabulary entry.
 */
#include "formrun/run_options.h"

#include "formrun/step_vocabulary.h"

#include <QRegularExpression>

namespace zk::formrun {

namespace {

// Gives the field that receives a flag's value, or nullptr for any other flag, which the parser
// reports as unknown; a repeated flag overwrites the earlier value.
QString* OptionTarget(FormRunOptions& options, const QString& flag)
{
    if (flag == u"--uid")
        return &options.uid;
    if (flag == u"--db")
        return &options.db;
    if (flag == u"--server")
        return &options.server;
    if (flag == u"--key")
        return &options.key;
    if (flag == u"--user")
        return &options.user;
    if (flag == u"--password")
        return &options.password;
    if (flag == u"--home")
        return &options.home;
    if (flag == u"--steps")
        return &options.steps;
    if (flag == u"--trace")
        return &options.trace;
    if (flag == u"--print-to")
        return &options.printTo;
    return nullptr;
}

// What is wrong with a complete line; empty when nothing is.
QString CheckCombination(const FormRunOptions& options)
{
    // Exactly one of the two: both empty or both given make the two isEmpty results equal.
    if (options.formFile.isEmpty() == options.uid.isEmpty())
        return QStringLiteral("须给出窗口定义文件或 --uid N 之一");
    // One to nine digits with no leading zero, so the uid fits an int: "0", "007" and "1234567890"
    // are refused.
    static const QRegularExpression positive(QStringLiteral("^[1-9][0-9]{0,8}$"));
    if (!options.uid.isEmpty() && !positive.match(options.uid).hasMatch())
        return QStringLiteral("--uid 须为正整数: ") + options.uid;
    if (options.db.isEmpty() == options.server.isEmpty())
        return QStringLiteral("须给出 --db CONN 或 --server HOST:PORT 之一");
    QString host;
    int port = 0;
    if (!options.server.isEmpty() && !SplitServer(options.server, host, port))
        return QStringLiteral("--server 须写作 HOST:PORT: ") + options.server;
    if (!options.server.isEmpty() && options.key.isEmpty())
        return QStringLiteral("--server 须同时给出 --key KEY");
    if (options.user.isEmpty() != options.password.isEmpty())
        return QStringLiteral("--user 与 --password 须同时给出");
    return {};
}

} // namespace

FormRunOptions ParseFormRunOptions(const QStringList& arguments)
{
    FormRunOptions options;
    // Help counts only as the sole argument; "run --help" reaches OptionTarget and is an unknown
    // flag.
    if (arguments.size() == 2 && (arguments[1] == u"--help" || arguments[1] == u"-h")) {
        options.help = true;
        return options;
    }
    if (arguments.size() < 2 || arguments[1] != u"run") {
        options.error = arguments.size() < 2 ? QStringLiteral("缺少命令 run")
                                             : QStringLiteral("未知命令: ") + arguments[1];
        return options;
    }
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // A word not starting with "--" is the form file, and a second such word is an error.
        if (!word.startsWith(u"--")) {
            if (!options.formFile.isEmpty()) {
                options.error = QStringLiteral("多余的参数: ") + word;
                return options;
            }
            options.formFile = word;
            continue;
        }
        QString* target = OptionTarget(options, word);
        if (!target) {
            options.error = QStringLiteral("未知参数: ") + word;
            return options;
        }
        // A flag as the last word has no value. Otherwise the next word is taken as the value even
        // if it starts with "--".
        if (i + 1 >= arguments.size()) {
            options.error = QStringLiteral("参数缺少值: ") + word;
            return options;
        }
        *target = arguments[++i];
    }
    options.error = CheckCombination(options);
    return options;
}

bool SplitServer(const QString& server, QString& host, int& port)
{
    // Splits at the last colon: "db.local:5000" gives host "db.local" and port 5000, while ":5000"
    // (colon at 0) and "host" (-1) fail. Host and port may be assigned even when false is
    // returned.
    const qsizetype colon = server.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    // toInt fails on an empty or non-numeric tail; the port must then lie in 1..65535.
    port = server.mid(colon + 1).toInt(&ok);
    host = server.left(colon);
    return ok && port > 0 && port < 65536;
}

QString UsageText()
{
    QString text = QStringLiteral(
        "zk_form run FORM.xml|--uid N (--db CONN | --server HOST:PORT --key KEY)\n"
        "            [--user ID --password PW] [--home DIR] [--steps FILE] [--trace FILE]\n"
        "            [--print-to DIR]\n"
        "zk_form --help\n"
        "\n"
        "Opens the form as the client does (offscreen without a display), plays the step\n"
        "file and checks its expectations. Exit status: 0 all expectations held, 1 one\n"
        "failed, 2 bad command line or step file, 3 the form could not be opened.\n"
        "\n"
        "Steps (one a line; texts in double quotes with \\\" \\\\ \\n \\r \\t; # comments):\n");
    // The step lines come from the vocabulary, so the help always lists the steps the parser
    // accepts.
    for (const StepEntry& entry : StepVocabulary())
        text += QStringLiteral("  ") + entry.usage + u'\n';
    return text;
}

} // namespace zk::formrun
