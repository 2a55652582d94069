// Code 128: the symbol values of each kind, the patterns, and the barcodes
// as a scanner reads them back from a drawn picture.

#include "print/codes/code128.h"
#include "tests/print/pdf_tools.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(Code128Test, ValuesOfEachKind)
{
    struct Case {
        QString text, kind;
        QList<int> values;
    };
    const QList<Case> cases = {
        // Start B, "A"=33, "b"=66; check (104 + 33 + 2·66) mod 103 = 63.
        {QStringLiteral("Ab"), QStringLiteral("128b"), {104, 33, 66, 63, 106}},
        // Start A, "A"=33, "1"=17, tab=73; check (103 + 33 + 34 + 219) mod 103 = 80.
        {QStringLiteral("A1\t"), QStringLiteral("128a"), {103, 33, 17, 73, 80, 106}},
        // Start C and pairs; an odd last digit after Code B: 12, 34, Code B, "5".
        // Check (105 + 12 + 68 + 300 + 84) mod 103 = 54.
        {QStringLiteral("12345"), QStringLiteral("128c"), {105, 12, 34, 100, 21, 54, 106}},
        {QStringLiteral("1234"), QStringLiteral("128c"), {105, 12, 34, 82, 106}},
        // GS1-128: FNC1 takes position 1. Check (105 + 102 + 2·1 + 3·23) mod 103 = 72.
        {QStringLiteral("0123"), QStringLiteral("128e"), {105, 102, 1, 23, 72, 106}},
        // What a subset cannot hold gives no barcode.
        {QStringLiteral("12a4"), QStringLiteral("128c"), {}},
        {QStringLiteral("ab"), QStringLiteral("128a"), {}},
        {QStringLiteral("货号"), QStringLiteral("128b"), {}},
        {QString(), QStringLiteral("128b"), {}},
        {QStringLiteral("12"), QStringLiteral("128x"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code128Values(c.text, c.kind), c.values)
            << c.kind.toStdString() << " " << c.text.toStdString();
}

TEST(Code128Test, PatternIsTheValuesWidthsWithElevenModulesEach)
{
    const QString pattern = EncodeCode128(QStringLiteral("Ab"), QStringLiteral("128b"));
    EXPECT_TRUE(pattern.startsWith(QStringLiteral("211214"))); // start B
    EXPECT_TRUE(pattern.endsWith(QStringLiteral("2331112")));  // stop
    ASSERT_EQ(pattern.size(), 4 * 6 + 7);
    int modules = 0;
    for (QChar digit : pattern)
        modules += digit.digitValue();
    EXPECT_EQ(modules, 4 * 11 + 13);
}

// The barcode drawn into a picture with 3-pixel modules, as a scanner sees it.
QStringList Scan(const QString& text, const QString& kind, int width)
{
    QImage picture(width + 80, 260, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(24);
        DrawCode128(painter, QRectF(40, 20, width, 220), text, kind, font);
    }
    QTemporaryDir folder;
    return test::DecodeBarcodes(picture, folder.path());
}

TEST(Code128Test, EveryValueScansBack)
{
    QString printable;
    for (char16_t c = 32; c < 127; ++c)
        printable += QChar(c);
    QString pairs;
    for (int n = 0; n < 100; ++n)
        pairs += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    struct Case {
        QString text, kind, scanned;
    };
    const QList<Case> cases = {
        {printable, QStringLiteral("128b"), printable},
        {pairs, QStringLiteral("128c"), pairs},
        {QStringLiteral("12345"), QStringLiteral("128c"), QStringLiteral("12345")},
        {QStringLiteral("ZK-2026/11"), QStringLiteral("128a"), QStringLiteral("ZK-2026/11")},
    };
    for (const Case& c : cases) {
        const int modules = int(EncodeCode128(c.text, c.kind).size()) * 2; // ~11 per 6 digits
        EXPECT_EQ(Scan(c.text, c.kind, modules * 3), QStringList{"CODE-128:" + c.scanned})
            << c.kind.toStdString();
    }
}

TEST(Code128Test, GS1BarcodeStartsWithFnc1)
{
    const QStringList scanned =
        Scan(QStringLiteral("0106901234567892"), QStringLiteral("128e"), 700);
    ASSERT_EQ(scanned.size(), 1);
    // A GS1-128 symbol scans as its element string.
    EXPECT_TRUE(scanned[0].contains(QStringLiteral("0106901234567892")))
        << scanned[0].toStdString();
}

TEST(Code128Test, ModulesAreWholePixelsAndTheTextSitsBelow)
{
    QImage picture(500, 120, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        DrawCode128(painter, QRectF(0, 0, 500, 120), QStringLiteral("1234"), QStringLiteral("128c"),
                    font);
    }
    // 1234 in C: start, 12, 34, check (11 modules each) and the stop (13) are
    // 57 modules; 500 / 57 gives 8 pixels a module. Start C is "211232": a bar
    // of 2 modules, then a space of 1.
    const int y = 10;
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(QColor(picture.pixel(x, y)), QColor(Qt::black)) << x;
    for (int x = 16; x < 24; ++x)
        EXPECT_EQ(QColor(picture.pixel(x, y)), QColor(Qt::white)) << x;
    // Right of the barcode's 456 pixels the rectangle is white, not the page.
    EXPECT_EQ(QColor(picture.pixel(480, y)), QColor(Qt::white));
    // The bottom holds the text on white: a few dark pixels, no bars across it.
    int dark = 0;
    for (int x = 0; x < 500; ++x)
        dark += qGray(picture.pixel(x, 112)) < 128;
    EXPECT_LT(dark, 100);
}

} // namespace
} // namespace zk
