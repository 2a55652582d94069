// The legacy functions and the legacy text order on SQLite, through CDbSession as forms run
// them: Format(date_0, 'yyyy-mm-dd') of 100,000 dates against SQLite's strftime over the same
// rows, and ORDER BY of 100,000 Chinese names under the legacy collation against SQLite's
// binary order.
#include "bench/harness/bench_harness.h"
#include "data/session/db_session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int kRows = 100000;

// Names as a company's customer list has them: a surname and one or two given characters.
QString ChineseName(std::mt19937& random)
{
    static const QString surnames =
        QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘"
                       "于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江"
                       "尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
    static const QString given =
        QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华玉萍红娥玲芬燕彬鑫宇"
                       "浩凯健俊帆帅旭宁博文斌雪琳晨欣怡佳慧梦婷倩");
    QString name = surnames[random() % surnames.size()];
    const int length = 1 + static_cast<int>(random() % 2);
    for (int k = 0; k < length; ++k)
        name += given[random() % given.size()];
    return name;
}

bool Fill(zk::CDbSession& session)
{
    if (!session.Execute(
            QStringLiteral("CREATE TABLE d (uid_0 int, date_0 datetime, name_0 nvarchar(20))")) ||
        !session.BeginTrans())
        return false;
    std::mt19937 random(20240501);
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < kRows; ++i) {
        const QString date = start.addSecs(static_cast<qint64>(random() % (5 * 365 * 86400)))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!session.Execute(QStringLiteral("INSERT INTO d VALUES (%1, '%2', '%3')")
                                 .arg(i)
                                 .arg(date, ChineseName(random))))
            return false;
    }
    return session.CommitTrans();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    zk::CDbSession session;
    session.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") +
                                dir.filePath(QStringLiteral("bench.db")));
    if (!session.Open() || !Fill(session)) {
        std::fprintf(stderr, "could not build the benchmark database: %s\n",
                     qPrintable(session.errorDetail));
        return 1;
    }
    auto query = [&](const char* sql) {
        return [&session, sql] {
            QStringList names, values;
            session.QueryTable(QString::fromUtf8(sql), names, values);
        };
    };
    // Both ways must give the same texts before they are timed against each other.
    QStringList names, formatted, stamped;
    session.QueryTable(QStringLiteral("SELECT Format(date_0, 'yyyy-mm-dd') FROM d"), names,
                       formatted);
    names.clear();
    session.QueryTable(QStringLiteral("SELECT strftime('%Y-%m-%d', date_0) FROM d"), names,
                       stamped);
    if (formatted.size() != kRows || formatted != stamped) {
        std::fprintf(stderr, "Format and strftime disagree\n");
        return 1;
    }
    zk::bench::Report("format_vs_strftime",
                      zk::bench::PairedRatio(query("SELECT Format(date_0, 'yyyy-mm-dd') FROM d"),
                                             query("SELECT strftime('%Y-%m-%d', date_0) FROM d"),
                                             9),
                      "<=2");
    zk::bench::Report(
        "collated_sort_vs_binary",
        zk::bench::PairedRatio(query("SELECT name_0 FROM d ORDER BY name_0"),
                               query("SELECT name_0 FROM d ORDER BY name_0 COLLATE BINARY"), 9),
        "<=3");
    return 0;
}
