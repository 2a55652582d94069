// CDbSession in server mode against zk_server over loopback, on SQLite and on PostgreSQL:
// the same operations as a direct session on the same database, the failure texts, writes,
// transactions, the file store, large results and many clients at once.
#include "data/backends/backend.h"
#include "data/session/db_session.h"
#include "data/session/link_server_ops.h"
#include "server_process.h"
#include "tests/common/test_env.h"
#include "util/files.h"
#include "util/module_version.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace zk {
namespace {

using test::Engine;

// Joins the session's summary and detail for assertion messages, e.g. "执行操作出错:\nSQL | server
// text".
std::string Describe(const CDbSession& session)
{
    return (session.errorText + u" | "_s + session.errorDetail).toStdString();
}

// Random content whose first 256 bytes are set to 0..255, so every byte value, zero included,
// crosses the link whenever size is at least 256.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    for (int b = 0; b < 256 && b < size; ++b)
        bytes[b] = char(b);
    return bytes;
}

class ServerSessionTest : public ::testing::TestWithParam<Engine> {
protected:
    // Each test gets a fresh served database. direct opens it without the server, and client goes
    // through zk_server; both see the same tables.
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL)
            ZK_REQUIRE_PG();
        // Any startup problem ends the test here, with the reason in the message.
        served = std::make_unique<test::ServedDatabase>(GetParam());
        ASSERT_TRUE(served->problem().isEmpty()) << served->problem().toStdString();
        // direct opens the very database the server uses, so tables are set up and results checked
        // without the link.
        direct.SetConnectionString(served->connection());
        ASSERT_TRUE(direct.Open()) << Describe(direct);
        // Server mode must be chosen before Open. The address and token come from the context
        // installed by served.
        client.UseServer();
        ASSERT_TRUE(client.Open()) << Describe(client);
    }

    void Run(CDbSession& session, const QString& sql)
    {
        // An ASSERT inside a helper returns only from the helper, but the test is still marked
        // failed with both error texts and the SQL.
        ASSERT_TRUE(session.RunScript(sql)) << Describe(session) << " " << sql.toStdString();
    }

    QString Count(const QString& sql)
    {
        QString value;
        // Counts are read through direct, so checks of what the client wrote do not depend on the
        // server's reading.
        EXPECT_TRUE(direct.IsFind(sql, value)) << Describe(direct);
        return value;
    }

    QString KeyColumn() const
    {
        // The auto-numbered key differs per engine. WritesRecordsAndBinaryFields relies on it
        // giving 1 and 2 to the first two rows.
        return GetParam() == Engine::SQLite ? u"INTEGER PRIMARY KEY AUTOINCREMENT"_s
                                            : u"serial PRIMARY KEY"_s;
    }

    test::ScopedHome home; // the client's temp folder for downloads
    std::unique_ptr<test::ServedDatabase> served;
    CDbSession direct;
    CDbSession client;
};

// Every reading operation gives through the server what it gives on the database itself.
TEST_P(ServerSessionTest, ReadsAsTheDirectSessionDoes)
{
    // Only the word "image" is swapped for the engine's binary type. The three rows give note_0 as
    // NULL, as '' and as 'x', so the probes see each case.
    Run(direct, u"CREATE TABLE c_goods (uid_0 int, name_0 nvarchar(40), price_0 decimal(18,2), "
                "note_0 nvarchar(40), img_0 image);"
                "INSERT INTO c_goods VALUES (1, '螺丝', 3.50, NULL, NULL);"
                "INSERT INTO c_goods VALUES (2, 'bolt', 12, '', NULL);"
                "INSERT INTO c_goods VALUES (3, '垫片', 0.25, 'x', NULL)"_s.replace(
                    u"image"_s, GetParam() == Engine::SQLite ? u"blob"_s : u"bytea"_s));
    // Row 2 gets a 70000-byte value for the readbinary probe to compare.
    const QByteArray image = RandomBytes(70000);
    ASSERT_TRUE(direct.UpdateBinaryRecord(u"SELECT img_0 FROM c_goods WHERE uid_0=2"_s,
                                          {u"img_0"_s}, {image}));
    // Matches no row; the "none" probes show what each call does with an empty result.
    const QString none = u"SELECT uid_0 FROM c_goods WHERE uid_0>99"_s;
    using Probe = std::function<QString(CDbSession&)>;
    // Puts the bool as 0 or 1, then each part after '|': ok=true with {"螺丝"} gives "1|螺丝".
    auto text = [](bool ok, const QStringList& parts) {
        return QString::number(ok) + u'|' + parts.join(u'|');
    };
    // Each probe folds a call's return value and out-parameters into one string. The same lambda
    // runs on both sessions, so any difference fails under the probe's name.
    const std::vector<std::pair<const char*, Probe>> probes = {
        {"type", [](CDbSession& s) { return s.GetDbType(); }},
        {"exists",
         [](CDbSession& s) { return QString::number(s.Exists(u"SELECT 1 FROM c_goods"_s)); }},
        {"exists none", [&](CDbSession& s) { return QString::number(s.Exists(none)); }},
        {"isfind",
         [&](CDbSession& s) {
             QString v;
             const bool ok = s.IsFind(u"SELECT name_0 FROM c_goods WHERE uid_0=1"_s, v);
             return text(ok, {v});
         }},
        {"isfind null",
         [&](CDbSession& s) {
             // Pre-filled with "old", so the comparison shows whether a NULL value clears, keeps
             // or replaces the output.
             QString v = u"old"_s;
             const bool ok = s.IsFind(u"SELECT note_0 FROM c_goods WHERE uid_0=1"_s, v);
             return text(ok, {v});
         }},
        {"isfind2 none",
         [&](CDbSession& s) {
             QString v = u"old"_s;
             // The return value and the left-over v are joined, so both must match on no rows.
             return QString::number(s.IsFind2(none, v)) + v;
         }},
        {"querylist",
         [&](CDbSession& s) {
             QStringList l;
             const int r =
                 s.QueryList(u"SELECT uid_0, price_0, note_0 FROM c_goods ORDER BY uid_0"_s, l);
             return QString::number(r) + l.join(u'|');
         }},
        {"querylist none",
         [&](CDbSession& s) {
             // The list starts with "old" to show whether a no-row QueryList clears it.
             QStringList l{u"old"_s};
             return QString::number(s.QueryList(none, l)) + l.join(u'|');
         }},
        {"queryfields",
         [&](CDbSession& s) {
             QStringList l;
             const bool ok = s.QueryFields(u"SELECT * FROM c_goods ORDER BY uid_0 DESC"_s,
                                           {u"NOTE_0"_s, u"name_0"_s}, l);
             return text(ok, l);
         }},
        {"querytable",
         [&](CDbSession& s) {
             // n starts with "kept" to show whether QueryTable appends names or replaces them.
             QStringList n{u"kept"_s}, v;
             const bool ok = s.QueryTable(
                 u"SELECT uid_0 AS Uid, name_0, price_0 * 2 AS twice FROM c_goods ORDER BY uid_0"_s,
                 n, v);
             return text(ok, n + v);
         }},
        {"querytable every kind of column",
         [&](CDbSession& s) {
             QStringList n, v;
             // The 5 table columns plus t, f and b make 8 columns; 8 columns × 3 rows = 24 values,
             // checked on both sessions.
             const bool ok = s.QueryTable(
                 u"SELECT g.*, CAST('2026-12-11 08:30:15' AS datetime) AS t, 1.5 * uid_0 AS f, "
                 "uid_0 > 1 AS b FROM c_goods g ORDER BY uid_0"_s,
                 n, v);
             EXPECT_EQ(v.size(), 24) << Describe(s);
             return text(ok, n + v);
         }},
        {"querytable one empty value",
         [&](CDbSession& s) {
             QStringList n, v;
             const bool ok = s.QueryTable(u"SELECT note_0 FROM c_goods WHERE uid_0=2"_s, n, v);
             // Row 2's note is '', so v.size() shows whether an empty value stays as one entry.
             return text(ok, n + v) + QString::number(v.size());
         }},
        {"querytable none",
         [&](CDbSession& s) {
             QStringList n, v;
             const bool ok = s.QueryTable(none, n, v);
             return text(ok, n + v) + QString::number(n.size());
         }},
        {"querypage",
         [&](CDbSession& s) {
             QStringList n, v;
             // Both outputs start at -1, so values the call never sets also have to agree.
             int total = -1, pages = -1;
             const bool ok = s.QueryPage(u"SELECT uid_0, name_0 FROM c_goods"_s, {}, 2, 2,
                                         u"uid_0 DESC"_s, n, v, total, pages);
             return text(ok, n + v) + u'|' + QString::number(total) + u'|' + QString::number(pages);
         }},
        {"querypage none",
         [&](CDbSession& s) {
             QStringList n, v;
             int total = -1, pages = -1;
             const bool ok = s.QueryPage(u"SELECT uid_0 FROM c_goods"_s, u"WHERE uid_0>99"_s, 2, 1,
                                         u"uid_0"_s, n, v, total, pages);
             return text(ok, n + v) + u'|' + QString::number(total) + u'|' + QString::number(pages);
         }},
        {"readbinary",
         [&](CDbSession& s) {
             QList<QByteArray> b;
             const bool ok =
                 s.ReadBinary(u"SELECT img_0 FROM c_goods WHERE uid_0=2"_s, {u"img_0"_s}, b);
             return text(ok,
                         {QString::number(b.size()), QString::fromLatin1(b.value(0).toBase64())});
         }},
        {"readbinary none",
         [&](CDbSession& s) {
             QList<QByteArray> b;
             // lastState is set to 9 first, to compare what a no-row ReadBinary leaves in it.
             s.lastState = 9;
             const bool ok = s.ReadBinary(none, {u"img_0"_s}, b);
             return text(ok, {QString::number(b.size()), QString::number(s.lastState)});
         }},
    };
    for (const auto& [name, probe] : probes)
        EXPECT_EQ(probe(client), probe(direct)) << name;
    EXPECT_EQ(client.dbType, direct.dbType);

    // What only the server knows: the client's address as it sees it.
    const QString address = client.GetClientIp();
    // The address is the client's IP and port as the server saw the connection; the port part must
    // be positive.
    EXPECT_TRUE(address.startsWith(u"127.0.0.1:"_s)) << address.toStdString();
    EXPECT_GT(address.section(u':', 1).toInt(), 0);
    // The other questions it answers; anything else is refused with the list.
    EXPECT_EQ(client.CallServer(u"GetDate"_s), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_TRUE(
        QDateTime::fromString(client.CallServer(u"GetTime"_s), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    EXPECT_EQ(client.CallServer(u"GetVersion"_s), FileVersionText());
    // Cleared first, so the comparison below sees only the text this refused request writes.
    client.errorDetail.clear();
    // An unknown request answers "0", and the list of known requests goes to errorDetail.
    EXPECT_EQ(client.CallServer(u"anything else"_s), u"0"_s);
    EXPECT_EQ(client.errorDetail,
              u"zk_server 不认识请求“anything else”，它回答的请求有: GetIP, GetDate, GetTime, "
              u"GetVersion"_s);

    // The one difference the session's rules make: no row is success through the server.
    QStringList list{u"old"_s};
    // direct fails on no rows, while the client succeeds and clears the list's "old" entry.
    EXPECT_FALSE(direct.QueryFields(none, {u"uid_0"_s}, list));
    list = QStringList{u"old"_s};
    EXPECT_TRUE(client.QueryFields(none, {u"uid_0"_s}, list));
    EXPECT_TRUE(list.isEmpty());
}

TEST_P(ServerSessionTest, FailuresCarryTheServersReason)
{
    const QString bad = u"UPDATE nowhere SET x=1"_s;
    // The table does not exist, so the server's execution fails.
    EXPECT_FALSE(client.Execute(bad));
    EXPECT_EQ(client.errorText, u"执行操作出错:\n"_s + bad);
    // The server's direct session wrote its own text; it arrives as the detail.
    EXPECT_EQ(client.errorDetail, u"执行操作出错"_s + bad);
    // -1 in lastState marks the failed execution on the client.
    EXPECT_EQ(client.lastState, -1);

    const QString select = u"SELECT missing FROM nowhere"_s;
    // "A:" is set first to show that IsFind appends to the existing errorText: "A:" + SQL +
    // "\n执行SELECT出错".
    client.errorText = u"A:"_s;
    QString value;
    EXPECT_FALSE(client.IsFind(select, value));
    EXPECT_EQ(client.errorText, u"A:"_s + select + u"\n执行SELECT出错"_s);
    // IsFind2 replaces errorText, returns -1 and also writes the message into value.
    EXPECT_EQ(client.IsFind2(select, value), -1);
    EXPECT_EQ(client.errorText, u"IsFind2出错\n"_s + select);
    EXPECT_EQ(value, client.errorText);
    QStringList names, values;
    EXPECT_FALSE(client.QueryTable(select, names, values));
    EXPECT_EQ(client.errorText, u"SELECT出错\n"_s + select);
    EXPECT_FALSE(client.QueryFields(select, {u"a"_s}, values));
    EXPECT_EQ(client.errorText, u"SQL出错\n"_s + select);
    // QueryList keeps errorText as it was and puts its message in errorDetail.
    client.errorText = u"kept"_s;
    EXPECT_EQ(client.QueryList(select, values), -1);
    EXPECT_EQ(client.errorText, u"kept"_s);
    EXPECT_EQ(client.errorDetail, u"SQL出错\n"_s + select);

    // Refusals without an error: a row that is there already, no row to update.
    Run(direct, u"CREATE TABLE c_item (code_0 nvarchar(10), qty_0 int)"_s);
    Run(direct, u"INSERT INTO c_item VALUES ('A1', 1)"_s);
    // "before" shows that a refused insert of an existing row and an update that matches no row
    // leave errorText untouched.
    client.errorText = u"before"_s;
    EXPECT_FALSE(
        client.InsertRecord(u"SELECT * FROM c_item WHERE code_0='A1'"_s, {u"code_0"_s}, {u"A1"_s}));
    EXPECT_FALSE(
        client.Update(u"SELECT * FROM c_item WHERE code_0='B2'"_s, {u"qty_0"_s}, {u"5"_s}));
    EXPECT_EQ(client.errorText, u"before"_s);
    // The pairing of names and values is checked before anything is sent.
    QString id;
    // One name with zero values gives -2 on the client side, with the message below.
    EXPECT_EQ(client.InsertUidRecord(id, u"SELECT * FROM c_item"_s, {u"code_0"_s}, {}), -2);
    EXPECT_EQ(client.errorText, u"字段和值不对应，不能添加"_s);
    client.errorText.clear();
    // No row has code_0 'B2', so the binary update fails with the marked text in errorText.
    EXPECT_FALSE(client.UpdateBinaryRecord(u"SELECT * FROM c_item WHERE code_0='B2'"_s,
                                           {u"qty_0"_s}, {QByteArray("x")}));
    EXPECT_TRUE(client.errorText.contains(u"\nUpdateBinaryRecord出错:\n"_s)) << Describe(client);

    // None of it costs the connection.
    EXPECT_TRUE(client.IsOpen());
    // The row written through direct is still readable, so the connection kept working after every
    // failure.
    EXPECT_TRUE(client.IsFind(u"SELECT qty_0 FROM c_item"_s, value));
    EXPECT_EQ(value, u"1"_s);
}

TEST_P(ServerSessionTest, WritesRecordsAndBinaryFields)
{
    // The key column is auto-numbered, so the client's inserts get 1 and 2.
    Run(direct, u"CREATE TABLE c_item (uid_0 "_s + KeyColumn() +
                    u", code_0 nvarchar(20), qty_0 int, made_0 datetime, pic_0 "_s +
                    (GetParam() == Engine::SQLite ? u"blob)"_s : u"bytea)"_s));
    const QStringList names{u"code_0"_s, u"qty_0"_s, u"made_0"_s};
    EXPECT_TRUE(client.InsertRecord(u"SELECT * FROM c_item WHERE code_0='甲'"_s, names,
                                    {u"甲"_s, u"12"_s, u"2026-05-01 08:09:10"_s}))
        << Describe(client);
    QString id;
    // Returns 1 and puts the new key in id. The empty made_0 later reads back as an empty QString.
    EXPECT_EQ(client.InsertUidRecord(id, u"SELECT * FROM c_item WHERE code_0='乙'"_s, names,
                                     {u"乙"_s, u""_s, u""_s}),
              1)
        << Describe(client);
    // Row 1 came from InsertRecord, so this insert's key is 2.
    EXPECT_EQ(id, u"2"_s);
    EXPECT_TRUE(client.Update(u"SELECT * FROM c_item WHERE code_0='乙'"_s, {u"qty_0"_s}, {u"7"_s}))
        << Describe(client);
    // 3 MiB plus 5 bytes, so the binary value is not a round size.
    const QByteArray picture = RandomBytes(3 * 1024 * 1024 + 5);
    EXPECT_TRUE(client.UpdateBinaryRecord(u"SELECT pic_0 FROM c_item WHERE uid_0=1"_s, {u"pic_0"_s},
                                          {picture}))
        << Describe(client);
    QStringList rows;
    // QueryList returns 1 here with the rows flattened, 4 values each, in uid_0 order.
    ASSERT_EQ(
        direct.QueryList(u"SELECT uid_0, code_0, qty_0, made_0 FROM c_item ORDER BY uid_0"_s, rows),
        1);
    EXPECT_EQ(rows, (QStringList{u"1"_s, u"甲"_s, u"12"_s, u"2026-05-01 08:09:10"_s, u"2"_s,
                                 u"乙"_s, u"7"_s, QString()}));
    QList<QByteArray> read;
    ASSERT_TRUE(client.ReadBinary(u"SELECT pic_0 FROM c_item WHERE uid_0=1"_s, {u"pic_0"_s}, read));
    ASSERT_EQ(read.size(), 1);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print megabytes.
    EXPECT_TRUE(read.first() == picture);
}

TEST_P(ServerSessionTest, TransactionsAreTheClientsOwn)
{
    // The primary key makes a second 'left' insert fail whenever an earlier one was kept.
    Run(direct, u"CREATE TABLE c_tx (code_0 nvarchar(10) PRIMARY KEY)"_s);
    ASSERT_TRUE(client.BeginTrans());
    Run(client, u"INSERT INTO c_tx VALUES ('gone')"_s);
    // The rollback drops 'gone'; the counts below show only 'kept' remains.
    ASSERT_TRUE(client.RollbackTrans());
    ASSERT_TRUE(client.BeginTrans());
    Run(client, u"INSERT INTO c_tx VALUES ('kept')"_s);
    ASSERT_TRUE(client.CommitTrans());
    EXPECT_EQ(Count(u"SELECT count(*) FROM c_tx WHERE code_0='kept'"_s), u"1"_s);
    EXPECT_EQ(Count(u"SELECT count(*) FROM c_tx"_s), u"1"_s);

    // A client that goes away inside a transaction leaves nothing behind: the same key
    // can be written again (a commit would have made it a duplicate).
    for (const bool sayGoodbye : {false, true}) {
        // Each pass uses a separate server session. The first pass only destroys it; the second
        // calls Close inside the open transaction first.
        auto leaving = std::make_unique<CDbSession>();
        leaving->UseServer();
        ASSERT_TRUE(leaving->Open()) << Describe(*leaving);
        ASSERT_TRUE(leaving->BeginTrans());
        Run(*leaving, u"INSERT INTO c_tx VALUES ('left')"_s);
        if (sayGoodbye)
            leaving->Close(); // "Close" inside the transaction
        leaving.reset();      // else the connection just ends
        // The client's own insert of the same key must succeed. It is then rolled back, so the
        // next pass can use 'left' again.
        ASSERT_TRUE(client.BeginTrans());
        EXPECT_TRUE(client.Execute(u"INSERT INTO c_tx VALUES ('left')"_s)) << Describe(client);
        ASSERT_TRUE(client.RollbackTrans());
    }
}

TEST_P(ServerSessionTest, MovesFilesThroughTheStore)
{
    // The link behind the client session; it is null when the session is not in server mode.
    CServerLink* link = ServerLinkOf(client);
    ASSERT_NE(link, nullptr);
    const QByteArray contract = RandomBytes(5 * 1024 * 1024 + 3);
    // "old" is uploaded first under the same table, id and format, so the 5 MB upload must replace
    // it.
    ASSERT_TRUE(link->Upload(u"c_file"_s, u"7"_s, u"pdf"_s, QByteArray("old")));
    ASSERT_TRUE(link->Upload(u"c_file"_s, u"7"_s, u"pdf"_s, contract))
        << link->lastError.toStdString();
    QString path;
    // The table is given as C_FILE and is still found. The file lands in the home's temp folder as
    // name plus "." plus format.
    ASSERT_TRUE(link->Download(u"C_FILE"_s, u"7"_s, u"pdf"_s, u"合同"_s, path));
    EXPECT_EQ(path, home.file(u"temp/合同.pdf"_s));
    QByteArray downloaded;
    ASSERT_TRUE(ReadFileBytes(path, downloaded));
    EXPECT_TRUE(downloaded == contract);
    // A file without a format, and an empty file.
    ASSERT_TRUE(link->Upload(u"c_file"_s, u"8"_s, {}, {}));
    ASSERT_TRUE(link->Download(u"c_file"_s, u"8"_s, {}, u"8"_s, path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    EXPECT_TRUE(link->Delete(u"c_file"_s, u"7"_s, u"pdf"_s));
    // A second Delete of the same file fails, and so do downloads of deleted or never-stored
    // files.
    EXPECT_FALSE(link->Delete(u"c_file"_s, u"7"_s, u"pdf"_s));
    EXPECT_FALSE(link->Download(u"c_file"_s, u"7"_s, u"pdf"_s, u"7"_s, path));
    EXPECT_FALSE(link->Download(u"c_other"_s, u"1"_s, u"jpg"_s, u"1"_s, path));

    // Names that could leave the store are refused before they reach the disk.
    const QString store = served->folder() + u"/files"_s;
    // Each case has "..", a leading slash or an empty table name; every one gets the same refusal
    // text.
    for (const auto& [table, id, format] :
         std::vector<std::tuple<QString, QString, QString>>{{u"../escape"_s, u"1"_s, u"txt"_s},
                                                            {u"c_file"_s, u"../../x"_s, u"txt"_s},
                                                            {u"c_file"_s, u"1"_s, u"/../x"_s},
                                                            {u""_s, u"1"_s, u"txt"_s}}) {
        EXPECT_FALSE(link->Upload(table, id, format, QByteArray("x")));
        EXPECT_EQ(link->lastError, u"文件名不合法"_s);
    }
    EXPECT_FALSE(QFileInfo::exists(served->folder() + u"/escape"_s));
    // Afterwards the store holds only c_file, so no refused name created anything.
    EXPECT_EQ(QDir(store).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"c_file"_s});
    EXPECT_TRUE(client.IsOpen());
}

// The server joins table results straight from the engine's texts: they must be the texts
// the session's own reading gives, for every kind of column and for values that only the
// general reading knows how to show.
TEST_P(ServerSessionTest, JoinsTablesAsTheSessionReadsThem)
{
    // The rows give NULLs, fractional seconds, a float with an exponent and both bit values.
    Run(direct, u"CREATE TABLE c_kinds (uid_0 int, name_0 nvarchar(20), code_0 char(4), "
                "price_0 decimal(18,4), rate_0 float, at_0 datetime, day_0 date, flag_0 bit, "
                "img_0 image);"
                "INSERT INTO c_kinds VALUES (1, '螺丝', 'ab', 3.5000, 0.1, "
                "'2026-12-11 08:30:15.25', '2026-12-11', 1, NULL);"
                "INSERT INTO c_kinds VALUES (2, NULL, NULL, 10, 2.5e10, '2026-01-02 03:04:05', "
                "NULL, 0, NULL)"_s.replace(u"image"_s,
                                           GetParam() == Engine::SQLite ? u"blob"_s : u"bytea"_s));
    // The queries cover all columns, computed and aliased ones, no rows, a statement with no
    // result set and a failing query.
    const QStringList queries = {
        u"SELECT * FROM c_kinds ORDER BY uid_0"_s,
        u"SELECT uid_0 AS Uid, price_0 * 2 AS Twice, uid_0 > 1 AS Later FROM c_kinds ORDER BY uid_0"_s,
        u"SELECT uid_0 FROM c_kinds WHERE uid_0 > 5"_s,
        u"UPDATE c_kinds SET uid_0 = uid_0 WHERE uid_0 = 0"_s,
        u"SELECT missing FROM nowhere"_s,
    };
    for (const QString& sql : queries) {
        QStringList names, values;
        const bool read = direct.QueryTable(sql, names, values);
        // Saved so that QueryTableJoined has to leave the same errorText as QueryTable did.
        const QString readText = direct.errorText;
        JoinedRows joined;
        // Printable separators let the joined text be compared with the list outputs: names [a,b]
        // and values [1,x,2,y] give "a|b#1|x|2|y".
        joined.valueSeparator = u'|';
        joined.groupSeparator = u'#';
        const bool joinedOk = direct.QueryTableJoined(sql, joined);
        EXPECT_EQ(joinedOk, read) << sql.toStdString();
        EXPECT_EQ(direct.errorText, readText) << sql.toStdString();
        if (read && !names.isEmpty()) {
            EXPECT_EQ(QString::fromUtf8(joined.utf8), names.join(u'|') + u'#' + values.join(u'|'))
                << sql.toStdString();
            // Every value belongs to one row and one column, so rows × columns equals the number
            // of values.
            EXPECT_EQ(joined.rowCount * joined.columnCount, values.size());
        } else if (read) {
            // A successful read without column names, such as the UPDATE, must report no rows.
            EXPECT_EQ(joined.rowCount, 0) << sql.toStdString();
        }
    }
}

// A separator inside a value would shift every later value into the wrong column.
TEST_P(ServerSessionTest, RefusesATableWhoseValuesHoldSeparators)
{
    Run(direct, u"CREATE TABLE c_sep (a_0 nvarchar(20)); INSERT INTO c_sep VALUES ('x'); "
                "INSERT INTO c_sep VALUES ('y')"_s);
    // One value is given QChar(0x1D) through direct, so the client reads it only through the
    // server's joined table.
    ASSERT_TRUE(
        direct.Execute(u"UPDATE c_sep SET a_0 = 'y"_s + QChar(0x1D) + u"z' WHERE a_0 = 'y'"_s));
    QStringList names, values;
    EXPECT_FALSE(client.QueryTable(u"SELECT a_0 FROM c_sep"_s, names, values));
    EXPECT_TRUE(client.errorDetail.contains(u"分隔字符"_s)) << Describe(client);
    // The failed read leaves values empty rather than filling part of the table.
    EXPECT_TRUE(values.isEmpty());
}

TEST_P(ServerSessionTest, CarriesResultsOfSeveralMegabytes)
{
    Run(direct,
        u"CREATE TABLE c_big (uid_0 int, a_0 nvarchar(60), b_0 nvarchar(60), c_0 nvarchar(60))"_s);
    const QString filler = u"货品规格说明文字 long description text for the row "_s;
    // 60 chunks × 500 rows = 30000 rows, each sent as one multi-row INSERT. With 4 columns that
    // makes the 120000 values checked below.
    for (int chunk = 0; chunk < 60; ++chunk) {
        QStringList rows;
        for (int i = chunk * 500; i < (chunk + 1) * 500; ++i)
            rows.append(u"(%1, '%2', '%3', '%4')"_s.arg(i).arg(filler + QString::number(i),
                                                               QString::number(i * 7), filler));
        Run(direct, u"INSERT INTO c_big VALUES "_s + rows.join(u','));
    }
    const QString sql = u"SELECT * FROM c_big ORDER BY uid_0"_s;
    QStringList directNames, directValues, names, values;
    ASSERT_TRUE(direct.QueryTable(sql, directNames, directValues));
    ASSERT_TRUE(client.QueryTable(sql, names, values)) << Describe(client);
    EXPECT_EQ(names, directNames);
    EXPECT_EQ(values.size(), 120000);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print the whole table.
    EXPECT_TRUE(values == directValues);
}

TEST_P(ServerSessionTest, ServesFiftyClientsAtOnce)
{
    // The key (client_0, n_0) makes any repeated row fail, so every write has to land exactly
    // once.
    Run(direct, u"CREATE TABLE c_load (client_0 int, n_0 int, PRIMARY KEY (client_0, n_0))"_s);
    constexpr int kClients = 50;
    constexpr int kTransactions = 5;
    constexpr int kRows = 4;
    // Atomic because all the threads increment it.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // Each thread has its own session and a copy of c; failures and the constants are shared
        // by reference.
        threads.emplace_back([&, c] {
            CDbSession session;
            session.UseServer();
            // A failed Open counts once, and that thread writes nothing.
            if (!session.Open()) {
                ++failures;
                return;
            }
            for (int t = 0; t < kTransactions; ++t) {
                bool ok = session.BeginTrans();
                // n = t×kRows + r, so each client writes 0..19 once; for example t=2, r=3 gives
                // 11.
                for (int r = 0; ok && r < kRows; ++r)
                    ok = session.Execute(
                        u"INSERT INTO c_load VALUES (%1, %2)"_s.arg(c).arg(t * kRows + r));
                // A failed Begin or insert skips the commit and counts as one failure.
                if (!ok || !session.CommitTrans())
                    ++failures;
            }
            session.Close();
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    // 50 × 5 × 4 = 1000 rows, coming from 50 distinct clients.
    EXPECT_EQ(Count(u"SELECT count(*) FROM c_load"_s),
              QString::number(kClients * kTransactions * kRows));
    EXPECT_EQ(Count(u"SELECT count(DISTINCT client_0) FROM c_load"_s), QString::number(kClients));
}

// Each test runs once for SQLite and once for PostgreSQL, named by EngineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, ServerSessionTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         test::EngineParamName());

} // namespace
} // namespace zk
