// Windows-1252 decoding and encoding.
#include "platform/ui/Text.h"

#include <QStringDecoder>

#include <array>

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page leaves the byte undefined (kept as the
// control character of the same number, so it survives a round trip).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only defined bytes of 0x80..0x9F take the table's character (0x80 becomes U+20AC). Every
        // other byte becomes the code point of the same number: 0x41 is 'A', and the undefined
        // 0x81 is U+0081.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            text.append(QChar(kHigh[b - 0x80]));
        else
            text.append(QChar(static_cast<char16_t>(b)));
    }
    return text;
}

std::string ToWindows1252(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // A code point below 0x100 is written as its own byte, unless it falls in 0x80..0x9F where
        // the table defines that byte. Such a byte would decode back to the table's character, not
        // to this one.
        if (u < 0x100 && !(u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0)) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        // The remaining characters are looked up in the table: U+20AC gives 0x80. A character the
        // code page lacks, or half of a surrogate pair, gives '?'.
        char out = '?';
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                out = static_cast<char>(0x80 + i);
        bytes.push_back(out);
    }
    return bytes;
}

QString FromMessageBytes(std::string_view bytes)
{
    // The stateless decoder judges the whole text at once. If the bytes are not valid UTF-8, they
    // are decoded afresh as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text =
        utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return FromWindows1252(bytes);
}

int FindItemText(int count, int start, const QString &text, bool exact,
                 const std::function<QString(int)> &itemText)
{
    if (count == 0 || start >= count)
        return -1;
    // A negative start searches from item 0. Otherwise the search begins after start and wraps
    // around, so start is tried last: with count 5 and start 3 the order is 4, 0, 1, 2, 3.
    const int first = start < 0 ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        const QString item = itemText(i);
        // An exact search needs the whole item to match, ignoring case; otherwise the item need
        // only begin with the text.
        if (exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0
                  : item.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace platform
