#include "util/codec.h"

#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <array>
#include <memory>
#include <vector>

namespace zk {

namespace {

constexpr char kGb18030[] = "GB18030";
constexpr char16_t kReplacement = 0xFFFD;

const char* Utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// Owns one conversion descriptor for the length of a call.
class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false with errno set when it
    // stopped at a sequence it cannot convert or that is cut off.
    bool Run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        char* src = const_cast<char*>(in);
        const size_t rc = iconv(cd_, &src, &inLeft, &out, &outLeft);
        in = src;
        return rc != static_cast<size_t>(-1);
    }

private:
    iconv_t cd_;
};

// A converter opened when first used: a text the tables convert alone opens none.
class LazyConverter {
public:
    LazyConverter(const char* to, const char* from)
        : to_(to)
        , from_(from)
    {
    }
    Converter& Get()
    {
        if (!conv_)
            conv_ = std::make_unique<Converter>(to_, from_);
        return *conv_;
    }

private:
    const char* to_;
    const char* from_;
    std::unique_ptr<Converter> conv_;
};

bool IsAscii(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

bool IsAscii(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Without a working iconv (a broken installation) the text degrades instead
// of vanishing: ASCII survives, everything else is marked.
QByteArray EncodeAsciiOnly(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text)
        out.append(ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '?');
    return out;
}

QString DecodeAsciiOnly(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(kReplacement));
    return out;
}

// The whole text through iconv, for when the tables could not be made.
QByteArray ToGb18030Whole(Converter& conv, const QString& text)
{
    // One UTF-16 unit never needs more than four GB18030 bytes.
    QByteArray out(text.size() * 4, Qt::Uninitialized);
    const char* in = reinterpret_cast<const char*>(text.utf16());
    size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (conv.Run(in, inLeft, dst, outLeft))
            break;
        if (errno == E2BIG || outLeft == 0)
            break; // cannot happen with the size above; never overrun
        // EILSEQ or EINVAL: an unpaired surrogate. Mark it and go on.
        *dst++ = '?';
        --outLeft;
        in += sizeof(char16_t);
        inLeft -= sizeof(char16_t);
    }
    out.truncate(dst - out.data());
    return out;
}

QString FromGb18030Whole(Converter& conv, const QByteArray& bytes)
{
    QString out(bytes.size() + 1, Qt::Uninitialized);
    const char* in = bytes.constData();
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    char* const start = dst;
    size_t outLeft = static_cast<size_t>(out.size()) * sizeof(char16_t);
    while (inLeft > 0) {
        if (conv.Run(in, inLeft, dst, outLeft))
            break;
        if (errno == E2BIG || outLeft < sizeof(char16_t))
            break;
        // EILSEQ: skip one byte and resynchronise on the next. EINVAL: the
        // text ends inside a sequence; one mark stands for the cut-off rest.
        const char16_t mark = kReplacement;
        std::memcpy(dst, &mark, sizeof(mark));
        dst += sizeof(mark);
        outLeft -= sizeof(mark);
        const size_t skip = errno == EINVAL ? inLeft : 1;
        in += skip;
        inLeft -= skip;
    }
    out.truncate(static_cast<qsizetype>((dst - start) / sizeof(char16_t)));
    return out;
}

// The characters of the Basic Multilingual Plane and the two-byte sequences, looked up in
// tables that iconv fills once per process: converting a large text character by character
// through iconv costs more than everything else a server reply goes through. What the tables
// do not hold (surrogates, four-byte sequences, invalid bytes) goes through iconv, one
// character at a time, exactly as a whole text did before.
class Gb18030Tables {
public:
    Gb18030Tables() { ready_ = FillEncoding() && FillTwoByteDecoding(); }

    bool ready() const { return ready_; }
    // The bytes of a BMP character; length 0 for a surrogate and the few characters that
    // have none (iconv decides then).
    const char* Bytes(char16_t c, int& length) const
    {
        length = length_[c];
        return bytes_[c].data();
    }
    // The character of the two bytes, 0 when they are not one (iconv decides then).
    char16_t TwoByte(unsigned char lead, unsigned char trail) const
    {
        if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
            return 0;
        return twoByte_[(lead - 0x81) * 191 + (trail - 0x40)];
    }

private:
    // Every BMP character but the surrogates, one at a time (a few PUA characters have no
    // bytes: they keep length 0 and go through iconv, which refuses them).
    bool FillEncoding()
    {
        Converter conv(kGb18030, Utf16Name());
        if (!conv.valid())
            return false;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char16_t unit = char16_t(c);
            const char* in = reinterpret_cast<const char*>(&unit);
            size_t inLeft = sizeof(unit);
            char* dst = bytes_[c].data();
            size_t outLeft = bytes_[c].size();
            if (conv.Run(in, inLeft, dst, outLeft) && inLeft == 0)
                length_[c] = quint8(bytes_[c].size() - outLeft);
        }
        return true;
    }

    bool FillTwoByteDecoding()
    {
        Converter conv(Utf16Name(), kGb18030);
        if (!conv.valid())
            return false;
        twoByte_.assign(126 * 191, 0);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                const char* in = pair;
                size_t inLeft = 2;
                char16_t unit[2] = {};
                char* dst = reinterpret_cast<char*>(unit);
                size_t outLeft = sizeof(unit);
                if (conv.Run(in, inLeft, dst, outLeft) && inLeft == 0 &&
                    outLeft == sizeof(char16_t))
                    twoByte_[(lead - 0x81) * 191 + (trail - 0x40)] = unit[0];
            }
        }
        return true;
    }

    bool ready_ = false;
    std::array<std::array<char, 4>, 0x10000> bytes_{};
    std::array<quint8, 0x10000> length_{};
    std::vector<char16_t> twoByte_;
};

const Gb18030Tables& Tables()
{
    static const auto tables = std::make_unique<const Gb18030Tables>();
    return *tables;
}

// The next characters from `in` through iconv, as many as `room` bytes take (at least one
// character), as the whole conversion did them: false (nothing taken, errno EILSEQ or
// EINVAL) when the input there is invalid or cut off.
bool ConvertOne(Converter& conv, const char*& in, size_t& inLeft, char*& out, size_t room)
{
    size_t outLeft = room;
    const char* before = in;
    return conv.Run(in, inLeft, out, outLeft) || in != before;
}

} // namespace

QByteArray ToGb18030(const QString& text)
{
    if (IsAscii(text))
        return text.toLatin1();
    const Gb18030Tables& tables = Tables();
    if (!tables.ready()) {
        Converter conv(kGb18030, Utf16Name());
        return conv.valid() ? ToGb18030Whole(conv, text) : EncodeAsciiOnly(text);
    }
    LazyConverter lazy(kGb18030, Utf16Name());

    // One UTF-16 unit never needs more than four GB18030 bytes.
    QByteArray out(text.size() * 4, Qt::Uninitialized);
    char* dst = out.data();
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t c = *p;
        if (c < 0x80) {
            *dst++ = char(c);
            ++p;
            continue;
        }
        int length = 0;
        const char* bytes = tables.Bytes(c, length);
        if (length > 0) {
            std::memcpy(dst, bytes, size_t(length));
            dst += length;
            ++p;
        } else {
            // A pair through iconv; a lone surrogate and the few characters without
            // bytes cannot be encoded: "?".
            const char* in = reinterpret_cast<const char*>(p);
            size_t inLeft = size_t(end - p) * sizeof(char16_t);
            Converter& conv = lazy.Get();
            if (conv.valid() && ConvertOne(conv, in, inLeft, dst, 4)) {
                p = reinterpret_cast<const char16_t*>(in);
            } else {
                *dst++ = '?';
                ++p;
            }
        }
    }
    out.truncate(dst - out.data());
    return out;
}

QByteArray Utf8ToGb18030(const QByteArray& utf8)
{
    if (IsAscii(utf8.constData(), utf8.size()))
        return utf8;
    const Gb18030Tables& tables = Tables();
    if (!tables.ready() || !IsValidUtf8(utf8))
        return ToGb18030(QString::fromUtf8(utf8));
    // Valid UTF-8 needs at most as many GB18030 bytes (four bytes give four), but a
    // BMP character of two UTF-8 bytes may take four GB18030 bytes.
    QByteArray out(utf8.size() * 2, Qt::Uninitialized);
    char* dst = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* const end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            *dst++ = char(*p++);
            continue;
        }
        int length = 0;
        const char* bytes = nullptr;
        if (*p < 0xE0) {
            bytes = tables.Bytes(char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F)), length);
        } else if (*p < 0xF0) {
            bytes = tables.Bytes(
                char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)), length);
        }
        const int sequence = *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
        if (length > 0) {
            std::memcpy(dst, bytes, size_t(length));
        } else {
            // Beyond the BMP, or one of the few characters without bytes.
            const QByteArray one =
                ToGb18030(QString::fromUtf8(reinterpret_cast<const char*>(p), sequence));
            std::memcpy(dst, one.constData(), size_t(one.size()));
            length = int(one.size());
        }
        dst += length;
        p += sequence;
    }
    out.truncate(dst - out.data());
    return out;
}

QString FromGb18030(const QByteArray& bytes)
{
    if (IsAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    const Gb18030Tables& tables = Tables();
    if (!tables.ready()) {
        Converter conv(Utf16Name(), kGb18030);
        return conv.valid() ? FromGb18030Whole(conv, bytes) : DecodeAsciiOnly(bytes);
    }
    LazyConverter lazy(Utf16Name(), kGb18030);

    // Every byte gives at most one UTF-16 unit (four bytes give a pair); the extra unit
    // leaves room for a replacement character.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = dst;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            *dst++ = *p++;
            continue;
        }
        if (p + 1 < end) {
            if (const char16_t c = tables.TwoByte(p[0], p[1])) {
                *dst++ = c;
                p += 2;
                continue;
            }
        }
        // A four-byte sequence, or invalid bytes: iconv decides. An invalid byte becomes
        // U+FFFD and decoding goes on after it; a sequence cut off at the end ends the text
        // with one U+FFFD.
        const char* in = reinterpret_cast<const char*>(p);
        size_t inLeft = size_t(end - p);
        char* out16 = reinterpret_cast<char*>(dst);
        Converter& conv = lazy.Get();
        if (conv.valid() && ConvertOne(conv, in, inLeft, out16, 2 * sizeof(char16_t))) {
            dst = reinterpret_cast<char16_t*>(out16);
            p = reinterpret_cast<const unsigned char*>(in);
            continue;
        }
        *dst++ = kReplacement;
        p = conv.valid() && errno == EINVAL ? end : p + 1;
    }
    out.truncate(dst - start);
    return out;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                lo = 0x90; // overlong
            if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (i + follow >= n)
            return false; // cut off
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

QString FromUtf8OrGb18030(const QByteArray& bytes)
{
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : FromGb18030(bytes);
}

} // namespace zk
