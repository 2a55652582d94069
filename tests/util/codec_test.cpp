/*
 * Checks the GB18030 and UTF-8 helpers of util/codec: fixed byte sequences, round trips, how bad
 * input turns into U+FFFD or '?', and an exhaustive comparison with iconv run over the whole text.
 * WholeIconv holds one iconv descriptor per direction and applies its own replacement rules around
 * iconv's errors. The large test compares ToGb18030 and FromGb18030 against it rather than against
 * fixed bytes. The UTF-8 tests check that Utf8ToGb18030 matches encoding the text Qt decodes, and
 * which byte strings IsValidUtf8 accepts.
 */
#include "util/codec.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace zk {
namespace {

// Each case is checked in both directions, so encoding and decoding are each held to the same
// bytes.
TEST(util_codec, KnownGb18030Bytes)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("中文"), "\xD6\xD0\xCE\xC4"},
        {QStringLiteral("€·"), "\xA2\xE3\xA1\xA4"},
        {QStringLiteral("𠀀"), "\x95\x32\x82\x36"}, // outside the BMP: four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToGb18030(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(FromGb18030(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(util_codec, RoundTripOfMixedText)
{
    const QString text = QStringLiteral("订单 No.42：客户「张三」¥1,234.50 𠀀 end\r\n");
    EXPECT_EQ(FromGb18030(ToGb18030(text)), text);
}

// A byte that cannot start a sequence becomes a single U+FFFD, and decoding resumes with the byte
// after it, here "b".
TEST(util_codec, InvalidInputKeepsTheRest)
{
    const QChar bad(0xFFFD);
    EXPECT_EQ(FromGb18030("a\xFF"
                          "b"),
              QStringLiteral("a") + bad + QStringLiteral("b"));
    EXPECT_EQ(FromGb18030("\xD6\xD0\x81"), QStringLiteral("中") + bad); // cut off
    // Each stray byte gets its own mark, and the following pair still decodes as 中.
    EXPECT_EQ(FromGb18030("\x80\x80\xD6\xD0"), QString(2, bad) + QStringLiteral("中"));

    QString loneSurrogate = QStringLiteral("中x");
    loneSurrogate.insert(1, QChar(0xD800));
    // A lone surrogate becomes one '?' and the characters on either side are encoded as usual.
    EXPECT_EQ(ToGb18030(loneSurrogate), QByteArray("\xD6\xD0?x"));
}

// iconv over the whole text, as the codec worked before its tables: the reference
// the tables must agree with, byte for byte.
class WholeIconv {
public:
    // encode_ converts UTF-16LE units to GB18030 and decode_ converts the other way.
    WholeIconv()
        : encode_(iconv_open("GB18030", "UTF-16LE"))
        , decode_(iconv_open("UTF-16LE", "GB18030"))
    {
    }
    ~WholeIconv()
    {
        iconv_close(encode_);
        iconv_close(decode_);
    }

    QByteArray Encode(const QString& text)
    {
        // Room for four bytes per UTF-16 unit, the longest GB18030 sequence; the output is cut to
        // the written length at the end.
        QByteArray out(text.size() * 4, Qt::Uninitialized);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
        size_t inLeft = size_t(text.size()) * 2;
        char* dst = out.data();
        size_t outLeft = size_t(out.size());
        // iconv stops at a unit it cannot convert. The loop writes '?', skips that one UTF-16 unit
        // and resumes, so "中", U+D800, "x" gives D6 D0 '?' 'x'.
        while (inLeft > 0 && iconv(encode_, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
            *dst++ = '?';
            --outLeft;
            in += 2;
            inLeft -= 2;
        }
        out.truncate(dst - out.data());
        return out;
    }

    QString Decode(const QByteArray& bytes)
    {
        // At most one UTF-16 unit is produced per input byte (four bytes make at most a pair),
        // plus one unit of spare room.
        QString out(bytes.size() + 1, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char* dst = reinterpret_cast<char*>(out.data());
        char* const start = dst;
        size_t outLeft = size_t(out.size()) * 2;
        while (inLeft > 0 && iconv(decode_, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
            const char16_t mark = 0xFFFD;
            std::memcpy(dst, &mark, 2);
            dst += 2;
            outLeft -= 2;
            // EINVAL means the input ends inside a sequence, so the rest is dropped behind a
            // single mark; any other error skips one byte. For example, "\xD6\xD0\x81" gives 中 and
            // one mark.
            const size_t skip = errno == EINVAL ? inLeft : 1;
            in += skip;
            inLeft -= skip;
        }
        // dst counts bytes, so halving gives the number of UTF-16 units written.
        out.truncate((dst - start) / 2);
        return out;
    }

private:
    iconv_t encode_;
    iconv_t decode_;
};

// Each int is narrowed to char, so values from 0x80 to 0xFF become the high bytes the cases need.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += char(value);
    return bytes;
}

// Every BMP unit (surrogates and the characters GB18030 has no bytes for included), pairs,
// every one- and two-byte sequence, four-byte sequences valid, invalid and cut off, and
// random bytes: the codec gives what iconv over the whole text gives.
TEST(util_codec, AgreesWithIconvOverTheWholeText)
{
    WholeIconv reference;
    // Each unit from U+0080 to U+FFFF sits between "a" and "b" so that errors show in context.
    // ASSERT stops at the first mismatch rather than reporting thousands.
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        const QString text = QStringLiteral("a") + QChar(char16_t(c)) + QStringLiteral("b");
        ASSERT_EQ(ToGb18030(text), reference.Encode(text)) << "U+" << std::hex << unsigned(c);
    }
    // High surrogates are taken in steps of 7 to keep the run short. Each is followed by a low
    // surrogate (a valid pair), another high surrogate or a plain letter.
    for (char16_t high = 0xD800; high < 0xDC00; high += 7) {
        for (const char16_t next : {char16_t(0xDC00), char16_t(0xDFFF), char16_t(0xD800), u'x'}) {
            const QString text = QString(QChar(high)) + QChar(next) + QStringLiteral("中");
            ASSERT_EQ(ToGb18030(text), reference.Encode(text))
                << std::hex << unsigned(high) << " " << unsigned(next);
        }
    }

    const auto decodes = [&](const QByteArray& bytes) {
        return FromGb18030(bytes) == reference.Decode(bytes);
    };
    // Every pair with a high first byte is tried alone, followed by an ASCII byte, and after a
    // complete character.
    for (int first = 0x80; first < 0x100; ++first) {
        for (int second = 0; second < 0x100; ++second) {
            const QByteArray pair = Bytes({first, second});
            ASSERT_TRUE(decodes(pair) && decodes(pair + "a") && decodes("\xD6\xD0" + pair))
                << std::hex << first << " " << second;
        }
    }
    // Second and fourth bytes span 0x2F to 0x3A, one value past each end of '0'…'9'. Each sequence
    // is tried whole, followed by a letter, and cut to three bytes with and without a letter after
    // it.
    for (int first = 0x80; first < 0x100; first += 3) {
        for (int second = 0x2F; second <= 0x3A; ++second) {
            for (const int third : {0x20, 0x80, 0x81, 0x9A, 0xFE, 0xFF}) {
                for (int fourth = 0x2F; fourth <= 0x3A; ++fourth) {
                    const QByteArray four = Bytes({first, second, third, fourth});
                    ASSERT_TRUE(decodes(four) && decodes(four + "z") && decodes(four.left(3)) &&
                                decodes(four.left(3) + "z"))
                        << std::hex << first << " " << second << " " << third << " " << fourth;
                }
            }
        }
    }
    // A fixed seed makes the random cases the same on every run.
    std::mt19937 random(20261213);
    const char alphabet[] = {'a',    '0',    '\x30', '\x39', '\x40', '\x7F', '\x80', '\x81',
                             '\x90', '\xA1', '\xD6', '\xD0', '\xFE', '\xFF', '\x00'};
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        // Strings of 1 to 12 bytes drawn from the alphabet, a NUL byte included.
        for (int n = int(random() % 12) + 1; n > 0; --n)
            bytes += alphabet[random() % sizeof(alphabet)];
        ASSERT_TRUE(decodes(bytes)) << bytes.toHex().toStdString();
    }
}

// Every BMP character except surrogates, plus two characters outside the BMP, must encode the same
// through UTF-8 as through QString.
TEST(util_codec, Utf8ToGb18030IsTheTextsBytes)
{
    QString every;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            every += QChar(char16_t(c));
    }
    every += QStringLiteral("𠀀𝄞 end");
    EXPECT_EQ(Utf8ToGb18030(every.toUtf8()), ToGb18030(every));
    // Not UTF-8: as the text Qt makes of it.
    for (const QByteArray& bytes :
         {QByteArray("a\xFF\xD6\xD0"), QByteArray("\xE4\xB8"), QByteArray("\xED\xA0\x80x")})
        EXPECT_EQ(Utf8ToGb18030(bytes), ToGb18030(QString::fromUtf8(bytes)));
}

TEST(util_codec, Utf8Validity)
{
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xE4\xB8\xAD", true},      // 中
        {"\xF0\xA0\x80\x80", true},  // U+20000
        {"\xE4\xB8", false},         // cut off
        {"\xC0\x80", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xD6\xD0\xCE\xC4", false}, // GB18030 中文
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
    // Valid UTF-8 is read as UTF-8; otherwise the bytes are read as GB18030, so both spellings
    // give 中.
    EXPECT_EQ(FromUtf8OrGb18030("\xE4\xB8\xAD"), QStringLiteral("中"));
    EXPECT_EQ(FromUtf8OrGb18030("\xD6\xD0"), QStringLiteral("中"));
}

} // namespace
} // namespace zk
