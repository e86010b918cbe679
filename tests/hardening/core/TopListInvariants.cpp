#include "TopListInvariants.h"

#include "toplist/Ranking.h"
#include "toplist/TopListFormat.h"
#include "toplist/Windows1250.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vurmalo {

namespace {

// The longest total text taken from the front of the input, and the longest text of the list also
// ranked as a total: longer ones are still ranked against as scores, which costs less.
constexpr qsizetype totalPrefix = 64;
constexpr qsizetype longestTotal = 1024;
// How much of the input is also read as Unicode text for the encoder; the encoder works code point
// by code point, so a longer text would only take longer.
constexpr qsizetype unicodeSample = 64 * 1024;

[[nodiscard]] QString describe(const QString& text) {
    constexpr qsizetype shown = 80;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral("…");
}

// Characters as the code page sees them: a surrogate pair is one, a lone surrogate is one too.
[[nodiscard]] qsizetype codePointCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

[[nodiscard]] QString checkReadResult(const QByteArray& bytes, const TopListRead& read) {
    if (read.error) {
        const QString& message = read.error->message;
        if (!message.contains(QLatin1String("vurmalo.pont")) ||
            !message.contains(QStringLiteral("tíz tétel helyett"))) {
            return QStringLiteral("unclear read error: ") + message;
        }
        if (read.list != TopList{}) {
            return QStringLiteral("a failed read left texts in the list");
        }
        return {};
    }
    // The saved form has no escape for a double quote: a text holding one (only a bare item can)
    // is cut at it when the saved list is read again. Nothing else may change, and no item may
    // move to another place.
    TopList expected = read.list;
    for (TopListEntry& entry : expected) {
        for (QString* text : {&entry.name, &entry.score}) {
            // Every text came from file bytes, so it must go back to bytes and return unchanged.
            if (!fitsWindows1250(*text) || fromWindows1250(toWindows1250(*text)) != *text) {
                return QStringLiteral("a text read from the file does not fit the code page: ") +
                       describe(*text);
            }
            *text = text->section(QLatin1Char('"'), 0, 0);
        }
    }
    const TopListRead again = parseTopList(formatSaved(read.list));
    if (again.error || again.list != expected) {
        return QStringLiteral("the saved form of a list read from %1 bytes reads differently")
            .arg(bytes.size());
    }
    return {};
}

// The leading-number values of the five scores, worked out once for all the totals.
using ScoreValues = std::array<double, std::tuple_size_v<TopList>>;

// The ranking against one total: the first place from the top whose score the total reaches is
// taken, the places below move down by one, nothing else changes.
[[nodiscard]] QString checkRanking(const TopList& before, const ScoreValues& scores,
                                   const QString& total) {
    TopList after = before;
    const std::optional<int> place = TopListaBeszuras(after, total);
    const double value = SzamErtek(total);
    if (std::isnan(value)) {
        return QStringLiteral("SzamErtek gave NaN for ") + describe(total);
    }
    const auto reached = std::find_if(scores.begin(), scores.end(),
                                      [value](double score) { return value >= score; });
    const auto expected = static_cast<std::size_t>(reached - scores.begin());
    if (expected == before.size()) {
        return place || after != before ? QStringLiteral(
                                              "a total that ranks nowhere changed the "
                                              "list: ") +
                                              describe(total)
                                        : QString();
    }
    if (place != static_cast<int>(expected) + 1) {
        return QStringLiteral("wrong place for the total ") + describe(total);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        const TopListEntry wanted = i < expected    ? before[i]
                                    : i == expected ? TopListEntry{QString(), total}
                                                    : before[i - 1];
        if (after[i] != wanted) {
            return QStringLiteral("place %1 is wrong after ranking the total ").arg(i + 1) +
                   describe(total);
        }
    }
    return {};
}

[[nodiscard]] QString checkCodePage(const QByteArray& bytes) {
    const QString decoded = fromWindows1250(bytes);
    if (decoded.size() != bytes.size()) {
        return QStringLiteral("%1 bytes decoded to %2 characters")
            .arg(bytes.size())
            .arg(decoded.size());
    }
    if (toWindows1250(decoded) != bytes) {
        return QStringLiteral("the bytes did not survive a decode and an encode");
    }
    // Arbitrary Unicode, lone surrogates included: one byte per character, and the text comes
    // back unchanged exactly when the code page can hold all of it.
    const QByteArray sample = bytes.left(unicodeSample);
    std::vector<char16_t> units;
    for (qsizetype i = 0; i + 1 < sample.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(sample[i]) |
                                              static_cast<unsigned char>(sample[i + 1]) << 8));
    }
    const QString texts[] = {
        QString::fromUtf8(sample),
        QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()))};
    for (const QString& text : texts) {
        const QByteArray encoded = toWindows1250(text);
        if (encoded.size() != codePointCount(text)) {
            return QStringLiteral("%1 characters encoded to %2 bytes")
                .arg(codePointCount(text))
                .arg(encoded.size());
        }
        if (fitsWindows1250(text) != (fromWindows1250(encoded) == text)) {
            return QStringLiteral("fitsWindows1250 disagrees with the round trip of ") +
                   describe(text);
        }
    }
    return {};
}

}  // namespace

QString checkTopListInvariants(const QByteArray& bytes) {
    const TopListRead read = parseTopList(bytes);
    if (QString failure = checkReadResult(bytes, read); !failure.isEmpty()) {
        return failure;
    }
    // The ranking runs against what was read, or against the default list when nothing was; the
    // totals are the front of the input and every text of the list.
    const TopList list = read.error ? defaultTopList() : read.list;
    QStringList totals{QString::fromUtf8(bytes.left(totalPrefix))};
    for (const TopListEntry& entry : read.list) {
        for (const QString& text : {entry.name, entry.score}) {
            if (text.size() <= longestTotal) {
                totals << text;
            }
        }
    }
    ScoreValues scores{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        scores[i] = SzamErtek(list[i].score);
        if (std::isnan(scores[i])) {
            return QStringLiteral("SzamErtek gave NaN for ") + describe(list[i].score);
        }
    }
    for (const QString& total : totals) {
        if (QString failure = checkRanking(list, scores, total); !failure.isEmpty()) {
            return failure;
        }
    }
    return checkCodePage(bytes);
}

}  // namespace vurmalo
