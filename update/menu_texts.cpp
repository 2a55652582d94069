/*
 * Builds the texts for the menu phase of the synchronisation. It splits downloaded files into
 * lines and fields, writes and compares the backup of the installed menu, and puts together the
 * SQL that empties staging tables and moves c_menu_dh_down and c_menu_button_down into c_menu_dh
 * and c_menu_button. The database type string picks the dialect: "1" gets one script with
 * IDENTITY_INSERT switches, "3" the same script without them, "2" separate statements with DELETE.
 * Backup rows and downloaded lines are compared as whole strings, so both sides must join fields
 * the same way.
 */
#include "update/menu_texts.h"

#include <QRegularExpression>
#include <QSet>

namespace zk {

namespace {

// Runs before the installed table is emptied: a staged row with no form takes the installed form
// of the same uid, so forms are not lost in the swap.
const QString kKeepForms =
    QStringLiteral("UPDATE c_menu_dh_down SET form_0=B.form_0 FROM c_menu_dh B WHERE "
                   "c_menu_dh_down.uid_0=B.uid_0 AND c_menu_dh_down.form_0 IS NULL AND "
                   "B.form_0 IS NOT NULL;");
const QString kMenuColumns = QStringLiteral(
    "uid_0,level_0,leaf_0,order_0,pUid_0,name_0,form_0,update_user_uid_0,update_time_0");
// The same column list on both sides makes each value land in its column by position.
const QString kCopyMenu = QStringLiteral("INSERT INTO c_menu_dh(") + kMenuColumns +
                          QStringLiteral(")SELECT ") + kMenuColumns +
                          QStringLiteral("  FROM  c_menu_dh_down ORDER BY uid_0;");
// Overwrites sta_0 of each staged button that has an installed counterpart by uid, so button
// states survive the swap.
const QString kKeepStates =
    QStringLiteral("update c_menu_button_down set sta_0=B.sta_0 FROM c_menu_button B where "
                   "c_menu_button_down.uid_0=B.uid_0 ");
const QString kCopyButtons = QStringLiteral(
    "INSERT INTO c_menu_button(uid_0,menu_uid_0,button_id_0,value_0,sta_0) SELECT "
    "uid_0,menu_uid_0,button_id_0,value_0,sta_0  FROM  c_menu_button_down ORDER BY uid_0;");

// SQL Server's script; without the identity switches for PostgreSQL (type "3").
QString TransactSqlSwap(const QString& version, bool identityInsert)
{
    // For example, identity("c_menu_dh", "ON") gives "SET IDENTITY_INSERT c_menu_dh ON;" for SQL
    // Server and nothing for type "3", so one concatenation serves both.
    const auto identity = [identityInsert](const char* table, const char* state) {
        return identityInsert ? QStringLiteral("SET IDENTITY_INSERT %1 %2;")
                                    .arg(QLatin1String(table), QLatin1String(state))
                              : QString();
    };
    // The order matters: forms and states are copied from the installed tables before TRUNCATE
    // empties them.
    return kKeepForms + QStringLiteral("TRUNCATE TABLE c_menu_dh;") + identity("c_menu_dh", "ON") +
           kCopyMenu + identity("c_menu_dh", "OFF") + kKeepStates +
           QStringLiteral("TRUNCATE TABLE c_menu_button;") + identity("c_menu_button", "ON") +
           kCopyButtons + identity("c_menu_button", "OFF") +
           QStringLiteral("UPDATE c_app SET ver_1=N'%1' WHERE uid_0=1").arg(version);
}

} // namespace

QStringList FileLines(const QString& text)
{
    QStringList lines;
    // Splitting at "\n" and then removing "\r" lets lines written with "\r\n", as MenuBackupText
    // writes them, compare equal; kept lines are not trimmed.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

QStringList LineFields(const QString& line)
{
    return line.split(QLatin1Char(','));
}

// After every kMenuFields.size() values (8) a row ends with "\r\n", otherwise a "," follows. So 16
// values make two rows, and 10 values leave the text ending in ",".
QString MenuBackupText(const QStringList& values)
{
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        text += values.at(i);
        text += (i + 1) % kMenuFields.size() == 0 ? QStringLiteral("\r\n") : QStringLiteral(",");
    }
    return text;
}

// Each line is looked up in a set of the backup's rows; duplicate lines that are not found are
// each kept.
QStringList ChangedMenuLines(const QStringList& lines, const QString& backupText)
{
    const QStringList rows = FileLines(backupText);
    const QSet<QString> installed(rows.cbegin(), rows.cend());
    QStringList changed;
    for (const QString& line : lines) {
        if (!installed.contains(line))
            changed.append(line);
    }
    return changed;
}

QString MenuLineUid(const QString& line)
{
    // An optional minus and 1 to 18 digits, which always fits in a signed 64-bit value. For
    // example, " 12" gives "12", while "1a" or an empty first field gives an empty string.
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,18}$"));
    const QString uid = LineFields(line).value(0).trimmed();
    return number.match(uid).hasMatch() ? uid : QString();
}

// Only "2" gets DELETE; every other value, unknown ones included, gets TRUNCATE TABLE.
QString EmptyTableSql(const QString& dbKind, const QString& table)
{
    return dbKind == QStringLiteral("2") ? QStringLiteral("DELETE FROM ") + table
                                         : QStringLiteral("TRUNCATE TABLE ") + table;
}

bool IsSqlServerKind(const QString& dbKind)
{
    return dbKind == QStringLiteral("1");
}

QStringList MenuSwapScripts(const QString& dbKind, const QString& menuVersion)
{
    // The version comes from the web service: it stays a literal whatever it holds.
    QString version = menuVersion;
    // Doubling single quotes keeps the version inside its quoted literal, for example O'1 becomes
    // O''1.
    version.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Both types get two entries: the whole swap as one script, then emptying the menu staging
    // table.
    if (dbKind == QStringLiteral("1") || dbKind == QStringLiteral("3"))
        return {TransactSqlSwap(version, dbKind == QStringLiteral("1")),
                QStringLiteral("TRUNCATE TABLE c_menu_dh_down")};
    if (dbKind == QStringLiteral("2"))
        return {QStringLiteral("UPDATE c_menu_dh_down,c_menu_dh B SET "
                               "c_menu_dh_down.form_0=B.form_0 WHERE "
                               "c_menu_dh_down.uid_0=B.uid_0 AND c_menu_dh_down.form_0 IS NULL "
                               "AND B.form_0 IS NOT NULL;"),
                QStringLiteral("DELETE FROM c_menu_dh;"),
                kCopyMenu,
                QStringLiteral("DELETE FROM c_menu_button;"),
                kCopyButtons,
                QStringLiteral("UPDATE c_app SET ver_1='%1' WHERE uid_0=1").arg(version),
                QStringLiteral("DELETE FROM c_menu_dh_down")};
    // A type other than "1", "2" or "3" gets no statements.
    return {};
}

} // namespace zk
