/*
 * Turns a text and one of four kind names into Code 128 symbol values, then into a string of bar
 * and space widths, then into black bars painted with QPainter. Code128Values picks the start
 * value and subset, appends data values through CharacterValue or digit pairs, and closes with the
 * weighted check value and the stop. EncodeCode128 maps each value to its row of kPatterns.
 * DrawCode128 sums the pattern's digits into modules and scales them to whole pixels. A text that
 * cannot be encoded gives an empty list, hence an empty pattern, which leaves only the text drawn.
 */
#include "print/codes/code128.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QtMath>

#include <array>
#include <string_view>

namespace zk {

namespace {

// Bar, space, bar, space, bar, space widths in modules of the values 0–105;
// the stop (106) has a seventh, the final bar.
constexpr std::array<std::string_view, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The start, FNC1, code-B switch and stop values, which the value lists place before, among and
// after the data values.
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kFnc1 = 102;
constexpr int kCodeB = 100;
constexpr int kStop = 106;

// The data value of one character in subset A or B; -1 when it has none.
int CharacterValue(QChar c, bool subsetA)
{
    // Example: in A, a tab (9) gives 73 and 'A' (65) gives 33, while 'a' (97) exceeds 95 and gives
    // -1. In B, 'a' gives 65, and anything past 127 gives -1.
    const int code = c.unicode();
    if (subsetA) {
        if (code < 32)
            return code + 64;
        return code <= 95 ? code - 32 : -1;
    }
    return code >= 32 && code <= 127 ? code - 32 : -1;
}

// Stops at the first character the subset cannot hold. The caller then discards the whole list, so
// values already appended never escape.
bool AppendCharacters(const QString& text, bool subsetA, QList<int>& values)
{
    for (QChar c : text) {
        const int value = CharacterValue(c, subsetA);
        if (value < 0)
            return false;
        values.append(value);
    }
    return true;
}

bool AppendDigitPairs(const QString& text, QList<int>& values)
{
    // Every character is checked before any value is appended, so a non-digit anywhere rejects the
    // whole text.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    qsizetype i = 0;
    for (; i + 1 < text.size(); i += 2)
        values.append(text[i].digitValue() * 10 + text[i + 1].digitValue());
    // An odd length leaves one digit. Example: "123" appends 12, then the switch 100 and the value
    // of '3' in B, 51 - 32 = 19.
    if (i < text.size()) {
        values.append(kCodeB);
        values.append(CharacterValue(text[i], false));
    }
    return true;
}

} // namespace

bool IsCode128Kind(const QString& kind)
{
    return kind == u"128a" || kind == u"128b" || kind == u"128c" || kind == u"128e";
}

QList<int> Code128Values(const QString& text, const QString& kind)
{
    if (text.isEmpty() || !IsCode128Kind(kind))
        return {};
    QList<int> values;
    bool ok = false;
    if (kind == u"128a") {
        values.append(kStartA);
        ok = AppendCharacters(text, true, values);
    } else if (kind == u"128b") {
        values.append(kStartB);
        ok = AppendCharacters(text, false, values);
    } else {
        values.append(kStartC);
        if (kind == u"128e")
            values.append(kFnc1);
        ok = AppendDigitPairs(text, values);
    }
    if (!ok)
        return {};
    // The check weights the start value by 1 and each later value, FNC1 included, by its position.
    // Example: "128c" with "12" gives 105 + 1 × 12 = 117, and 117 % 103 = 14, so the list ends 14,
    // 106.
    int sum = values.first();
    for (qsizetype position = 1; position < values.size(); ++position)
        sum += int(position) * values[position];
    values.append(sum % 103);
    values.append(kStop);
    return values;
}

QString EncodeCode128(const QString& text, const QString& kind)
{
    QString pattern;
    // The values come from CharacterValue (at most 95), digit pairs (at most 99), the check (below
    // 103) and the fixed codes (up to 106), so each indexes kPatterns directly.
    for (int value : Code128Values(text, kind))
        pattern += QLatin1StringView(kPatterns[size_t(value)].data(),
                                     qsizetype(kPatterns[size_t(value)].size()));
    return pattern;
}

void DrawCode128(QPainter& painter, const QRectF& rect, const QString& text, const QString& kind,
                 const QFont& font)
{
    // Whole device pixels throughout, so that every bar has the same width
    // and the text's band covers the bars exactly.
    const QRect area(qRound(rect.left()), qRound(rect.top()), int(rect.width()),
                     int(rect.height()));
    if (area.width() < 1 || area.height() < 1)
        return;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    const QString pattern = EncodeCode128(text, kind);
    int modules = 0;
    for (QChar digit : pattern)
        modules += digit.digitValue();
    if (modules > 0) {
        // Integer division floors the module, so the bars may end short of the right edge.
        // Example: 46 modules in 300 pixels give 6-pixel modules and 276 pixels of bars. When the
        // modules outnumber the pixels, the one-pixel minimum lets the clip cut off the rest.
        const int module = qMax(1, area.width() / modules);
        int x = area.left();
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const int width = pattern[i].digitValue() * module;
            // Even digits are bars. Each value's pattern has six digits and so ends on a space,
            // which keeps bars at even positions across values, and the seven-digit stop ends on
            // its final bar.
            if (i % 2 == 0)
                painter.fillRect(QRect(x, area.top(), width, area.height()), Qt::black);
            x += width;
        }
    }
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
        // The height is measured with the same flags and width as the drawing and a practically
        // unbounded height, so the band is as high as the wrapped text. A band taller than the
        // area is cut by the clip.
        const int height = qCeil(QFontMetricsF(font, painter.device())
                                     .boundingRect(QRectF(0, 0, area.width(), 1e6), flags, text)
                                     .height());
        const QRect band(area.left(), area.top() + area.height() - height, area.width(), height);
        // The white fill hides the lower part of the bars beneath the text.
        painter.fillRect(band, Qt::white);
        painter.drawText(band, flags, text);
    }
    painter.restore();
}

} // namespace zk
