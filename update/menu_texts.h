#pragma once

#include <QString>
#include <QStringList>

namespace zk {

// The texts of the menu phase of the synchronisation: the downloaded menu and button
// files, the backup of the installed menu, and the statements that put the staging
// tables in place.

inline const QStringList kMenuFields = {QStringLiteral("uid_0"),
                                        QStringLiteral("level_0"),
                                        QStringLiteral("leaf_0"),
                                        QStringLiteral("order_0"),
                                        QStringLiteral("pUid_0"),
                                        QStringLiteral("name_0"),
                                        QStringLiteral("update_user_uid_0"),
                                        QStringLiteral("update_time_0")};
inline const QStringList kButtonFields = {QStringLiteral("uid_0"), QStringLiteral("menu_uid_0"),
                                          QStringLiteral("button_id_0"), QStringLiteral("value_0")};

// The lines of a downloaded file (split at "\n"), each without "\r", blank lines left out.
QStringList FileLines(const QString& text);

// The fields of one line, split at ",".
QStringList LineFields(const QString& line);

// The installed menu rows as the backup file holds them: the values joined by ",", each
// row ended by "\r\n" (every eighth value).
QString MenuBackupText(const QStringList& values);

// The lines of the new menu that are not rows of the installed menu: new or changed
// menu items, whose forms are downloaded. A line counts as unchanged only when it equals
// a whole row of the backup.
QStringList ChangedMenuLines(const QStringList& lines, const QString& backupText);

// The menu uid of a line when it is a whole number (a uid names a file and a row, so
// nothing else is taken); empty otherwise.
QString MenuLineUid(const QString& line);

// The statements that empty a staging table: DELETE on a file database (type "2"),
// TRUNCATE TABLE elsewhere.
QString EmptyTableSql(const QString& dbKind, const QString& table);

// The swap of the staging tables into c_menu_dh and c_menu_button for the database type,
// with the menu version written into c_app; each entry is run as one script. Empty for a
// type that has none.
QStringList MenuSwapScripts(const QString& dbKind, const QString& menuVersion);

// The script's text split for the database type: SQL Server takes it whole, the others
// piece by piece.
bool IsSqlServerKind(const QString& dbKind);

} // namespace zk
