/*
 * Turns a comma-separated decimal colour text into a packed ARGB value, and reports through an
 * optional flag whether the part count was one it understands.
 */
#include "forms/controls/argb_colour.h"

#include "util/numbers.h"

#include <QStringList>

namespace zk {

quint32 ParseArgbColour(const QString& text, bool* wellFormed)
{
    const QStringList parts = text.split(QLatin1Char(','));
    auto part = [&parts](int i) { return quint32(ToInt(parts[i])); };
    if (wellFormed)
        *wellFormed = true;
    if (parts.size() == 4)
        return (part(0) << 24) | (part(1) << 16) | (part(2) << 8) | (part(3) & 0xFF);
    if (parts.size() == 3)
        return ((part(0) & 0xFF) << 24) | ((part(1) & 0xFF) << 16) | ((part(2) & 0xFF) << 8);
    // An empty text splits into one empty part, so it ends up here but still counts as well
    // formed.
    if (wellFormed)
        *wellFormed = text.isEmpty();
    return 0xFF000000u;
}

} // namespace zk
