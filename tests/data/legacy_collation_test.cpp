// The legacy text order on SQLite: ICU's collator and the table shortcut beside it.
#include "data/backends/sqlite/legacy_collation.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace zk {
namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

int Compare(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return Sign(LegacyTextOrder::Instance()->Compare(std::string_view(x.constData(), x.size()),
                                                     std::string_view(y.constData(), y.size())));
}

TEST(LegacyTextOrder, IgnoresCaseAndWidthAndSortsChineseByPinyin)
{
    ASSERT_NE(LegacyTextOrder::Instance(), nullptr);
    const QStringList ordered = {u"1号"_qs,  u"abc"_qs,  u"ABD"_qs,  u"Zoe"_qs,  u"阿明"_qs,
                                 u"白雪"_qs, u"陈静"_qs, u"刘洋"_qs, u"张伟"_qs, u"赵敏"_qs};
    for (qsizetype k = 0; k + 1 < ordered.size(); ++k)
        EXPECT_EQ(Compare(ordered[k], ordered[k + 1]), -1)
            << ordered[k].toStdString() << " < " << ordered[k + 1].toStdString();
    EXPECT_EQ(Compare(u"Mixed Case"_qs, u"mixed case"_qs), 0);
    EXPECT_EQ(Compare(u"ＡＢ１"_qs, u"ab1"_qs), 0); // full-width letters
    EXPECT_NE(Compare(u"é"_qs, u"e"_qs), 0);        // accents count
    EXPECT_EQ(Compare(u"ab"_qs, u"abc"_qs), -1);
    EXPECT_EQ(Compare(QString(), u"a"_qs), -1);
}

// The shortcut must answer exactly as ICU does, whatever the texts hold.
TEST(LegacyTextOrder, TheShortcutAgreesWithTheCollator)
{
    const LegacyTextOrder* order = LegacyTextOrder::Instance();
    ASSERT_NE(order, nullptr);
    std::mt19937 random(7);
    // Mostly the table's characters, some beside it: accented and full-width letters,
    // characters of the extensions, controls, and a byte that is no UTF-8.
    const QString rare = u"éÉàüÑａＢ１　𠀀𪚥\u0301\t"_qs;
    auto next = [&]() -> QString {
        QString s;
        const int length = static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) {
            const unsigned pick = random() % 10;
            if (pick < 5)
                s += QChar(static_cast<char16_t>(0x4E00 + random() % 0x51A6));
            else if (pick < 9)
                s += QChar(static_cast<char16_t>(0x20 + random() % 0x5F));
            else
                s += rare.mid(static_cast<qsizetype>(random() % rare.size()), 1);
        }
        return s;
    };
    for (int i = 0; i < 200000; ++i) {
        const QByteArray a = next().toUtf8();
        const QByteArray b = i % 7 == 0 ? a + QByteArray("\xff", 1) : next().toUtf8();
        const std::string_view x(a.constData(), a.size());
        const std::string_view y(b.constData(), b.size());
        ASSERT_EQ(Sign(order->Compare(x, y)), Sign(order->CompareThroughIcu(x, y)))
            << a.toStdString() << " | " << b.toStdString();
    }
}

} // namespace
} // namespace zk
