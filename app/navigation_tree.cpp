/*
 * Builds the SQL that picks the menu items a user may see or has marked as favourites, fills a
 * QTreeWidget from the five values per row the query returns, and edits the comma-separated
 * favourites list. NavigationQuery picks one of three query shapes: the unfiltered one for user
 * "1" in the rights column, a CHARINDEX form when dbKind is "1", and an InStr form otherwise,
 * which first reads the user's lists through the session. FillNavigationTree relies on the
 * ordering by level and parent, so that a parent item already exists when its children arrive;
 * every item carries its uid under Qt::UserRole and its image index under kImageRole.
 */
#include "app/navigation_tree.h"

#include "app/shell_look.h"
#include "data/session/db_session.h"
#include "runtime/app_state/login_sql.h"
#include "util/numbers.h"

#include <QTreeWidget>

namespace zk {

namespace {

// The image index has a role of its own beside the uid under Qt::UserRole, so NavigationItemImage
// can read it back from any item.
constexpr int kImageRole = Qt::UserRole + 1;

// Five columns in a fixed order; FillNavigationTree reads each row as order, parent uid, leaf
// flag, name and uid.
const QString kMenuSelect =
    QStringLiteral("SELECT order_0,pUid_0,leaf_0,name_0,uid_0 FROM c_menu_dh ");
// Ordering by level first puts every parent before its children, which FillNavigationTree needs to
// find a parent already in the tree.
const QString kMenuOrder = QStringLiteral("order by level_0,pUid_0,order_0,uid_0");

QString Tabs(int count)
{
    return QString(count, QLatin1Char('\t'));
}

// An item passes when its uid wrapped in commas occurs in the user's list wrapped in commas: with
// auth_0 "3,7", item 7 is tested as ",7," inside ",3,7,", so item 37 would not match. Favourites
// add the same test on auth1_0.
QString SqlServerQuery(const QString& userid, NavigationColumn column)
{
    const QString rights = QStringLiteral(
        "where CHARINDEX(','+rtrim(uid_0)+',' ,(select N','+auth_0+N','  from view_c_user "
        "where uid_0=%1))>0 ");
    const QString favourites = QStringLiteral(
        "AND CHARINDEX(','+rtrim(uid_0)+',' ,(select N','+auth1_0+N','  from view_c_user "
        "where uid_0=%1))>0 ");
    QString sql = kMenuSelect + Tabs(2) + rights.arg(userid) + Tabs(2);
    if (column == NavigationColumn::Favourites)
        sql += favourites.arg(userid) + Tabs(2);
    return sql + kMenuOrder;
}

// "," + the user's list + ",", made safe inside the literal.
QString UserList(CDbSession& session, const QString& columnName, const QString& userid)
{
    // Only the first value of the query is used; values.value(0) gives an empty string when no row
    // came back.
    QStringList values;
    session.QueryList(
        QStringLiteral("select %1 from view_c_user where uid_0=%2").arg(columnName, userid),
        values);
    return QStringLiteral(",") + EscapeLoginId(values.value(0)) + QStringLiteral(",");
}

QString FileDatabaseQuery(CDbSession& session, const QString& userid, NavigationColumn column)
{
    // Both lists are read up front, even for the rights column, which uses only the first.
    const QString rights = UserList(session, QStringLiteral("auth_0"), userid);
    const QString favourites = UserList(session, QStringLiteral("auth1_0"), userid);
    // Closes the list literal and tests the item's uid wrapped in commas with InStr, the same rule
    // as the CHARINDEX form.
    const QString test = QStringLiteral("'),(','+CStr(uid_0)+','))>0 ");
    if (column == NavigationColumn::Rights)
        return kMenuSelect + Tabs(3) + QStringLiteral("where InStr((' ") + rights + test + Tabs(3) +
               kMenuOrder;
    return kMenuSelect + Tabs(3) + QStringLiteral("where InStr(('") + rights + test + Tabs(3) +
           QStringLiteral("AND InStr(('") + favourites + test + Tabs(3) + kMenuOrder;
}

// Depth-first search of one item's subtree by the uid under Qt::UserRole; the first match in
// pre-order, or null.
QTreeWidgetItem* FindIn(QTreeWidgetItem* item, int uid)
{
    if (item->data(0, Qt::UserRole).toInt() == uid)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(item->child(i), uid))
            return found;
    return nullptr;
}

// "," + list + "," without any ",uid," (each becomes one ","), then the enclosing commas
// dropped again.
QString WithoutEntry(const QString& list, const QString& uid)
{
    // Wrapping in commas lets the first and last entries match like inner ones: list "3,7,9"
    // without "7" becomes ",3,7,9,", then ",3,9,", then "3,9".
    QString text = QStringLiteral(",") + list + QStringLiteral(",");
    text.replace(QStringLiteral(",") + uid + QStringLiteral(","), QStringLiteral(","));
    text.remove(0, 1);
    text.chop(1);
    return text;
}

} // namespace

QString NavigationQuery(CDbSession& session, const QString& dbKind, const QString& userid,
                        NavigationColumn column)
{
    // The administrator sees every item; his favourites keep both filters.
    if (userid == QStringLiteral("1") && column == NavigationColumn::Rights)
        return kMenuSelect + kMenuOrder;
    // Only dbKind "1" picks the CHARINDEX form; every other value, empty included, takes the InStr
    // form.
    if (dbKind == QStringLiteral("1"))
        return SqlServerQuery(userid, column);
    return FileDatabaseQuery(session, userid, column);
}

void FillNavigationTree(QTreeWidget& tree, CDbSession& session, const QString& dbKind,
                        const QString& userid, NavigationColumn column, const QList<QIcon>& images)
{
    // The tree is emptied first, so a query that yields nothing leaves it empty.
    tree.clear();
    QStringList values;
    session.QueryList(NavigationQuery(session, dbKind, userid, column), values);
    QTreeWidgetItem* parent = nullptr;
    int previousParent = 0;
    // Rows come as flat groups of five values; an incomplete trailing group is skipped because i +
    // 4 must still be in range.
    for (qsizetype i = 0; i + 4 < values.size(); i += 5) {
        const int order = ToInt(values[i]);
        const int parentUid = ToInt(values[i + 1]);
        const bool leaf = values[i + 2] == QStringLiteral("1");
        // The parent is searched again only when the parent uid changes; siblings arrive in a run
        // thanks to the ordering, so they reuse the last lookup.
        if (i == 0 || parentUid != previousParent)
            parent = FindNavigationItem(tree, parentUid);
        previousParent = parentUid;
        // A parent uid that matches no item already in the tree makes the new item a top-level
        // one.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, values[i + 3]);
        const int image = NavigationImageIndex(order, leaf);
        item->setData(0, kImageRole, image);
        // QList::value yields an empty icon when the index is outside the image list.
        item->setIcon(0, images.value(image));
        item->setData(0, Qt::UserRole, ToInt(values[i + 4]));
    }
}

// Top-level subtrees are searched in order, so with duplicate uids the first in tree order wins.
QTreeWidgetItem* FindNavigationItem(QTreeWidget& tree, int uid)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(tree.topLevelItem(i), uid))
            return found;
    return nullptr;
}

int NavigationItemImage(const QTreeWidgetItem& item)
{
    return item.data(0, kImageRole).toInt();
}

QString AddToFavourites(const QString& list, const QString& uid)
{
    // A list without any entry starts anew. (A one-character list is one entry of its
    // own, and is kept.)
    if (list.trimmed().remove(QLatin1Char(',')).isEmpty())
        return uid;
    // The uid is removed wherever it stands and appended once: list "3,7" with uid "7" gives "3"
    // and then "3,7".
    return WithoutEntry(list, uid) + QStringLiteral(",") + uid;
}

// A uid not in the list leaves the list as it was.
QString RemoveFromFavourites(const QString& list, const QString& uid)
{
    return WithoutEntry(list, uid);
}

} // namespace zk
