// QR codes through zint: level M, mask 0, the smallest version, and symbols
// drawn straight onto the page that a scanner reads back.

#include "print/codes/qr_code.h"
#include "tests/print/pdf_tools.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk {
namespace {

// The 15 format bits beside the top-left finder: row 8 from the left, then
// column 8 upwards.
int FormatBits(const QrSymbol& symbol)
{
    const QList<QPoint> cells = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                 {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
    int bits = 0;
    for (const QPoint& cell : cells)
        bits = bits << 1 | int(symbol.Dark(cell.y(), cell.x()));
    return bits;
}

TEST(QrCodeTest, LevelMAndMaskZero)
{
    // Level M (00) and mask 0 (000) give the data bits 00000, whose BCH code
    // is 0; masked with 101010000010010 that is the format written.
    for (const QString& text : {QStringLiteral("12345"), QStringLiteral("送货单 SO20261106")}) {
        const QrSymbol symbol = EncodeQrCode(text);
        ASSERT_FALSE(symbol.IsNull());
        EXPECT_EQ(FormatBits(symbol), 0b101010000010010) << text.toStdString();
    }
}

TEST(QrCodeTest, SmallestVersionThatHoldsTheSegments)
{
    // Version v has 17 + 4v modules a side. Level M holds in version 1: 34
    // digits, 20 alphanumeric characters, 14 bytes.
    struct Case {
        QString text;
        int size;
    };
    const QList<Case> cases = {
        {QString(34, u'7'), 21},
        {QString(35, u'7'), 25},
        {QString(20, u'A'), 21},
        {QString(21, u'A'), 25},
        {QString(14, u'a'), 21},
        {QString(15, u'a'), 25},
        // Digits after letters go in a numeric segment of their own: "AB" and 27
        // digits take 24 + 104 bits, just version 1 (128); as one alphanumeric
        // segment they would take 173.
        {QStringLiteral("AB") + QString(27, u'1'), 21},
        // 15 Chinese characters are 45 UTF-8 bytes: version 4 (3-M holds 42).
        {QString(15, u'货'), 33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeQrCode(c.text).size, c.size) << c.text.toStdString();
}

TEST(QrCodeTest, EmptyAndTooLongTextsHaveNoSymbol)
{
    EXPECT_TRUE(EncodeQrCode(QString()).IsNull());
    QString error;
    EXPECT_TRUE(EncodeQrCode(QString(3000, u'x'), &error).IsNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(QrCodeTest, DrawnSymbolScansBackAndLetsThePageShowThrough)
{
    QImage picture(420, 420, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 255));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 420, 30), QColor(200, 200, 200)); // the page under the code
        DrawQrCode(painter, QRectF(10, 10, 400, 400),
                   QStringLiteral("物料 M001 六角螺栓 https://zk.example/m?id=1"));
    }
    // The quiet zone and the light modules leave the page as it was.
    EXPECT_EQ(QColor(picture.pixel(15, 15)), QColor(200, 200, 200));
    QTemporaryDir folder;
    EXPECT_EQ(test::DecodeBarcodes(picture, folder.path()),
              QStringList{QStringLiteral("QR-Code:物料 M001 六角螺栓 https://zk.example/m?id=1")});

    QImage empty(100, 100, QImage::Format_RGB32);
    empty.fill(Qt::white);
    {
        QPainter painter(&empty);
        DrawQrCode(painter, QRectF(0, 0, 100, 100), QString());
    }
    EXPECT_EQ(empty.pixel(50, 50), QColor(Qt::white).rgb());
}

} // namespace
} // namespace zk
