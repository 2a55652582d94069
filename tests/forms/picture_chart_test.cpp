// The chart mode of the picture control, and the ARGB colour texts of charts
// and tree lists.
#include "forms/controls/argb_colour.h"
#include "forms/controls/control_font.h"
#include "forms/controls/zk_chart.h"
#include "forms/grid/grid_chart_source.h"
#include "forms/grid/list_ctrl_ex.h"
#include "tests/common/test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(ArgbColour, PartsChannelsAndSpills)
{
    struct Case {
        const char* text;
        quint32 colour;
        bool wellFormed;
    } cases[] = {
        {"255,0,128,64", 0xFF008040u, true},
        // Red and green are not cut: their excess spills into the channel above.
        {"100,300,0,0", 0x652C0000u, true},
        {"255,300,0,0", 0xFF2C0000u, true},
        {"10,20,30,300", 0x0A141E2Cu, true}, // blue alone is cut to 8 bits
        {"200,255,0", 0xC8FF0000u, true},
        {"200,256,300", 0xC8002C00u, true}, // three parts: each cut
        {"x,1,2,3", 0x00010203u, true},     // a part that is no number is 0
        {"1,2", 0xFF000000u, false},
        {"1,2,3,4,5", 0xFF000000u, false},
        {"", 0xFF000000u, true}, // empty: black without a complaint
    };
    for (const Case& c : cases) {
        bool wellFormed = !c.wellFormed;
        EXPECT_EQ(ParseArgbColour(QString::fromUtf8(c.text), &wellFormed), c.colour) << c.text;
        EXPECT_EQ(wellFormed, c.wellFormed) << c.text;
    }
}

class Table : public ChartSource {
public:
    Table(QStringList captions, QList<QStringList> rows)
        : captions_(std::move(captions))
        , rows_(std::move(rows))
    {
    }
    int RowCount() const override { return int(rows_.size()); }
    QString CellText(int row, int column) const override
    {
        return column >= 1 ? rows_.value(row).value(column - 1) : QString();
    }
    QString ColumnCaption(int column) const override { return captions_.value(column - 1); }

private:
    QStringList captions_;
    QList<QStringList> rows_;
};

constexpr quint32 kBlue = 0xFF2060C0u;
constexpr quint32 kGreen = 0xFF20A040u;
constexpr quint32 kSign = 0xFF303030u;

ChartSettings SalesChart()
{
    ChartSettings settings;
    settings.title = QStringLiteral("月度销售");
    settings.labelColumn = 1;
    settings.splitWidth = 120;
    settings.leftSign = QStringLiteral("100");
    settings.leftTitle = QStringLiteral("金额(万元)");
    settings.signColour = kSign;
    settings.series = {ChartSeries{1, 0, 2, 40, kBlue}, ChartSeries{0, 1, 3, 40, kGreen}};
    return settings;
}

std::shared_ptr<Table> SalesTable()
{
    return std::make_shared<Table>(
        QStringList{QStringLiteral("月份"), QStringLiteral("销售额"), QStringLiteral("毛利")},
        QList<QStringList>{{QStringLiteral("1月"), QStringLiteral("50"), QStringLiteral("20")},
                           {QStringLiteral("2月"), QStringLiteral("80.6"), QStringLiteral("35")},
                           {QStringLiteral("3月"), QStringLiteral("65"), QStringLiteral("30")}});
}

class PictureChart : public ::testing::Test {
protected:
    void SetUp() override { InstallFontSubstitutions(); }
};

TEST_F(PictureChart, DrawsAxesBarsCurveAndLegendWhereTheGeometrySays)
{
    ZkPicture picture;
    picture.resize(640, 420);
    SetChart(picture, SalesTable(), SalesChart());
    EXPECT_EQ(picture.Mode(), ZkPicture::DisplayMode::Chart);
    const QImage image = picture.Render();
    const QString folder = test::BinDir() + QStringLiteral("/../tests/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/picture_chart.png"));

    const int h = 420;
    // The x axis: two pixels in the sign colour along y = h - 30.
    EXPECT_EQ(image.pixel(300, h - 30), QColor::fromRgba(kSign).rgb());
    EXPECT_EQ(image.pixel(50, 200), QColor::fromRgba(kSign).rgb()) << "the y axis";
    // The bar of row 0 stands at x = 50 + 120 / 2 = 110; its value 50 of 100
    // reaches y = 390 - 50 * 270 / 100 = 255.
    EXPECT_EQ(image.pixel(110 + 15, 256), QColor::fromRgba(kBlue).rgb());
    EXPECT_EQ(image.pixel(110 + 15, 390 - 2), QColor::fromRgba(kBlue).rgb());
    EXPECT_EQ(image.pixel(110 + 15, 252), qRgb(255, 255, 255));
    // Row 1 holds "80.6", read as 80: y = 390 - 80 * 270 / 100 = 174.
    EXPECT_EQ(image.pixel(230 + 15, 175), QColor::fromRgba(kBlue).rgb());
    EXPECT_EQ(image.pixel(230 + 15, 171), qRgb(255, 255, 255));
    // The second series draws no bars, only its curve: nothing at its own
    // bar place low down (x = 110 + 20 + 20 = 150 … well below the curve).
    EXPECT_EQ(image.pixel(150, 385), qRgb(255, 255, 255));
    // The legend: last series first, from the right; "毛利" takes
    // 14 * (2 + 3) = 70 pixels: its swatch at x = 640 - 50 - 70 = 520.
    EXPECT_EQ(image.pixel(526, 60), QColor::fromRgba(kGreen).rgb());
    // "销售额": 14 * 6 = 84 further left, x = 436.
    EXPECT_EQ(image.pixel(442, 60), QColor::fromRgba(kBlue).rgb());
    // The grid lines of the scale at y = 120 + k * 67, in red at alpha 50.
    const QColor gridLine = image.pixelColor(300, 120 + 67);
    EXPECT_GT(gridLine.red(), 250);
    EXPECT_LT(gridLine.green(), 245);
}

TEST_F(PictureChart, EmptyChartsDrawTheFrameOnly)
{
    // No series, then series over a grid without rows: axes, title and
    // scale, no bars, an empty legend.
    ZkPicture picture;
    picture.resize(400, 300);
    ChartSettings noSeries = SalesChart();
    noSeries.series.clear();
    SetChart(picture, SalesTable(), noSeries);
    const QImage frame = picture.Render();
    EXPECT_EQ(frame.pixel(200, 270), QColor::fromRgba(kSign).rgb());

    SetChart(picture, std::make_shared<Table>(QStringList{}, QList<QStringList>{}), SalesChart());
    const QImage empty = picture.Render();
    for (int x = 60; x < 340; x += 7)
        EXPECT_NE(empty.pixel(x, 250), QColor::fromRgba(kBlue).rgb()) << x;
    EXPECT_EQ(empty.pixel(200, 270), QColor::fromRgba(kSign).rgb());
}

TEST_F(PictureChart, WithoutAMaximumTheScaleFitsTheData)
{
    ChartSettings settings = SalesChart();
    settings.leftSign.clear();
    ZkChart chart;
    chart.SetChart(SalesTable(), settings);
    EXPECT_EQ(chart.ScaleMaximum(), 80);
    std::vector<ChartSeries> many(30, ChartSeries{});
    settings.series = many;
    chart.SetChart(SalesTable(), settings);
    EXPECT_EQ(chart.Settings().series.size(), size_t(ZkChart::kMaxSeries));
}

TEST_F(PictureChart, ExportWritesTheFormatItsNameAsksFor)
{
    test::ScopedHome home;
    ZkPicture picture;
    picture.resize(320, 240);
    SetChart(picture, SalesTable(), SalesChart());
    const QString png = home.file(QStringLiteral("chart.png"));
    ASSERT_TRUE(ExportChart(picture, png));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4).endsWith("PNG"));
    file.close();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), picture.Render());

    // A name the image writers do not know holds a BMP.
    const QString other = home.file(QStringLiteral("chart.report"));
    ASSERT_TRUE(ExportChart(picture, other));
    QFile bmp(other);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), QByteArray("BM"));
    EXPECT_FALSE(ExportChart(picture, home.file(QStringLiteral("missing/chart.png"))));
}

TEST_F(PictureChart, AGridFeedsTheChartAtEveryRedraw)
{
    CListCtrlEx grid;
    grid.FillGrid({QStringLiteral("uid_0"), QStringLiteral("月份"), QStringLiteral("销售额")},
                  {QStringLiteral("1"), QStringLiteral("1月"), QStringLiteral("40")}, false,
                  QStringLiteral("80"));
    GridChartSource source(&grid);
    EXPECT_EQ(source.RowCount(), 1);
    EXPECT_EQ(source.CellText(0, 2), QStringLiteral("40"));
    EXPECT_EQ(source.ColumnCaption(1), QStringLiteral("月份"));
    EXPECT_EQ(source.CellText(0, 0), QString());
    EXPECT_EQ(source.CellText(0, 9), QString());
}

} // namespace
} // namespace zk
