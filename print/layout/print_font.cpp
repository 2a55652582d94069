#include "print/layout/print_font.h"

#include "forms/controls/control_font.h"
#include "print/layout/print_device.h"
#include "util/numbers.h"

#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace zk {

namespace {

constexpr double kTenthsOfMmPerPoint = 254.0 / 72.0;

} // namespace

PrintFontSpec InitialPrintFont()
{
    return PrintFontSpec{36, kDefaultPrintFace};
}

PrintFontSpec ParsePrintFont(const QString& text)
{
    const QStringList parts = text.split(u',');
    PrintFontSpec spec;
    spec.size = qMax(0, ToInt(parts.value(0)));
    spec.face = parts.value(1).trimmed();
    if (parts.size() >= 3) {
        spec.cellUnits = true;
        spec.width = qMax(0, ToInt(parts.value(2)));
    }
    return spec;
}

PrintFontSpec ResolvePrintFont(const PrintFontSpec& font, const PrintFontSpec& defaultFont)
{
    PrintFontSpec resolved = font.size > 0 ? font : defaultFont;
    if (resolved.face.isEmpty())
        resolved.face = defaultFont.face.isEmpty() ? kDefaultPrintFace : defaultFont.face;
    if (resolved.size <= 0)
        resolved.size = InitialPrintFont().size;
    return resolved;
}

PrintFontSpec SmallerPrintFont(const PrintFontSpec& font)
{
    PrintFontSpec smaller = font;
    smaller.size = qMax(0, font.size - 1);
    if (font.cellUnits && font.size > 0)
        smaller.width = font.width * smaller.size / font.size;
    return smaller;
}

const QFont& PrintFontCache::Get(const PrintFontSpec& spec, const PrintDevice& device)
{
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(spec.size)
                            .arg(spec.face)
                            .arg(spec.width)
                            .arg(spec.cellUnits ? 1 : 0);
    auto found = fonts_.constFind(key);
    if (found == fonts_.constEnd())
        found = fonts_.insert(key, MakePrintFont(spec, device));
    return *found;
}

QFont MakePrintFont(const PrintFontSpec& spec, const PrintDevice& device)
{
    InstallFontSubstitutions();
    QFont font(spec.face.isEmpty() ? kDefaultPrintFace : spec.face);
    const double units = spec.cellUnits ? spec.size : spec.size * kTenthsOfMmPerPoint;
    font.setPixelSize(qMax(1, int(std::lround(units * device.sy))));
    // Without shaping the PDF writer maps every glyph back to its character,
    // so that a printed file can be searched and copied from; with it the
    // digits of Latin runs in the CJK faces come out of a PDF as nothing.
    // Neither Latin nor Chinese text needs shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    if (spec.cellUnits && spec.width > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(
                qBound(1, int(std::lround(100.0 * spec.width * device.sx / average)), 4000));
    }
    return font;
}

} // namespace zk
