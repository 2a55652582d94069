/*
 * Turns the layouts' font texts into font settings, fills in a missing size or face from a
 * default, steps sizes down, and builds fonts in device pixels. ParsePrintFont reads the text as
 * written, ResolvePrintFont completes it against the layout's default, and PrintFontCache::Get
 * calls MakePrintFont only for a setting it has not made yet.
 */
#include "print/layout/print_font.h"

#include "forms/controls/control_font.h"
#include "print/layout/print_device.h"
#include "util/numbers.h"

#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace zk {

namespace {

// A point is 1/72 inch and an inch is 254 tenths of a millimetre, so 36 points make 127 tenths.
constexpr double kTenthsOfMmPerPoint = 254.0 / 72.0;

} // namespace

PrintFontSetting InitialPrintFont()
{
    return PrintFontSetting{36, kDefaultPrintFace};
}

PrintFontSetting ParsePrintFont(const QString& text)
{
    const QStringList parts = text.split(u',');
    PrintFontSetting setting;
    setting.size = qMax(0, ToInt(parts.value(0)));
    setting.face = parts.value(1).trimmed();
    if (parts.size() >= 3) {
        setting.cellUnits = true;
        setting.width = qMax(0, ToInt(parts.value(2)));
    }
    return setting;
}

PrintFontSetting ResolvePrintFont(const PrintFontSetting& font, const PrintFontSetting& defaultFont)
{
    // With no size the default is taken whole, face and width included: "0,黑体" resolves to the
    // default's face, not to 黑体.
    PrintFontSetting resolved = font.size > 0 ? font : defaultFont;
    if (resolved.face.isEmpty())
        resolved.face = defaultFont.face.isEmpty() ? kDefaultPrintFace : defaultFont.face;
    // Covers a default that has no size either.
    if (resolved.size <= 0)
        resolved.size = InitialPrintFont().size;
    return resolved;
}

PrintFontSetting SmallerPrintFont(const PrintFontSetting& font)
{
    PrintFontSetting smaller = font;
    smaller.size = qMax(0, font.size - 1);
    // The width keeps its ratio to the size, in integer steps: size 40 and width 20 give size 39
    // and width 19.
    if (font.cellUnits && font.size > 0)
        smaller.width = font.width * smaller.size / font.size;
    return smaller;
}

const QFont& PrintFontCache::Get(const PrintFontSetting& setting, const PrintDevice& device)
{
    // The device is not part of the key, so one cache serves the fonts of one device only.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(setting.size)
                            .arg(setting.face)
                            .arg(setting.width)
                            .arg(setting.cellUnits ? 1 : 0);
    auto found = fonts_.constFind(key);
    if (found == fonts_.constEnd())
        found = fonts_.insert(key, MakePrintFont(setting, device));
    return *found;
}

QFont MakePrintFont(const PrintFontSetting& setting, const PrintDevice& device)
{
    InstallFontSubstitutions();
    QFont font(setting.face.isEmpty() ? kDefaultPrintFace : setting.face);
    const double units = setting.cellUnits ? setting.size : setting.size * kTenthsOfMmPerPoint;
    // The size in tenths times the device's vertical factor, rounded and at least 1 pixel.
    font.setPixelSize(qMax(1, int(std::lround(units * device.sy))));
    // Without shaping the PDF writer maps every glyph back to its character,
    // so that a printed file can be searched and copied from; with it the
    // digits of Latin runs in the CJK faces come out of a PDF as nothing.
    // Neither Latin nor Chinese text needs shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    if (setting.cellUnits && setting.width > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(
                qBound(1, int(std::lround(100.0 * setting.width * device.sx / average)), 4000));
    }
    return font;
}

} // namespace zk
