#include "toplist/TopListFormat.h"

#include "toplist/TopListErrors.h"
#include "toplist/Windows1250.h"

#include <QList>

#include <optional>

namespace vurmalo {

namespace {

// A name and a score for each place.
constexpr int itemCount = 2 * placeCount;
constexpr char quote = '"';
constexpr char comma = ',';
constexpr char space = ' ';
constexpr char cr = '\r';
constexpr char lf = '\n';

[[nodiscard]] QByteArray quoted(const QString& text) {
    return quote + toWindows1250(text) + quote;
}

// Joins ten items with commas and ends the line with CR LF.
[[nodiscard]] QByteArray line(const QList<QByteArray>& items) {
    return items.join(comma) + QByteArrayLiteral("\r\n");
}

// Walks the bytes item by item. The separators are all ASCII and Windows-1250 has one byte per
// character, so the items are cut from the bytes and only then decoded.
//
// An item ends at a comma or at a line end, which is taken with it. CR LF is one line end; a lone
// CR or a lone LF also ends an item, so files saved with other line ends read the same. A line end
// separates items exactly as a comma does: two separators in a row (",,", ",\r\n", or an empty
// line) enclose an empty item. What stands between a closing quote and the next separator is
// skipped. A quote that is never closed takes the rest of the bytes into its item.
class ItemReader {
public:
    explicit ItemReader(const QByteArray& bytes) : bytes_(bytes) {}

    // The next item, or nothing when the bytes end before it starts.
    [[nodiscard]] std::optional<QByteArray> next() {
        while (pos_ < bytes_.size() && bytes_[pos_] == space) {
            ++pos_;
        }
        if (pos_ >= bytes_.size()) {
            return std::nullopt;
        }
        if (bytes_[pos_] == quote) {
            return quotedItem();
        }
        const qsizetype start = pos_;
        skipToSeparator();
        qsizetype end = pos_;
        while (end > start && bytes_[end - 1] == space) {
            --end;
        }
        takeSeparator();
        return bytes_.sliced(start, end - start);
    }

private:
    [[nodiscard]] static bool isSeparator(char c) { return c == comma || c == cr || c == lf; }

    [[nodiscard]] QByteArray quotedItem() {
        const qsizetype start = pos_ + 1;
        const qsizetype close = bytes_.indexOf(quote, start);
        if (close < 0) {
            pos_ = bytes_.size();
            return bytes_.sliced(start);
        }
        pos_ = close + 1;
        skipToSeparator();
        takeSeparator();
        return bytes_.sliced(start, close - start);
    }

    void skipToSeparator() {
        while (pos_ < bytes_.size() && !isSeparator(bytes_[pos_])) {
            ++pos_;
        }
    }

    void takeSeparator() {
        if (pos_ >= bytes_.size()) {
            return;
        }
        const char separator = bytes_[pos_++];
        if (separator == cr && pos_ < bytes_.size() && bytes_[pos_] == lf) {
            ++pos_;
        }
    }

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

}  // namespace

QByteArray formatDefault() {
    QList<QByteArray> items;
    for (const TopListEntry& entry : defaultTopList()) {
        items << quoted(entry.name) << toWindows1250(entry.score);
    }
    return line(items);
}

QByteArray formatSaved(const TopList& list) {
    QList<QByteArray> items;
    for (const TopListEntry& entry : list) {
        items << quoted(entry.name) << quoted(entry.score);
    }
    return line(items);
}

TopListRead parseTopList(const QByteArray& bytes) {
    ItemReader reader(bytes);
    std::array<QString, itemCount> items;
    for (int i = 0; i < itemCount; ++i) {
        const std::optional<QByteArray> item = reader.next();
        if (!item) {
            return {TopList{},
                    readError(QStringLiteral("tíz tétel helyett %1 tételt tartalmaz").arg(i))};
        }
        items[static_cast<std::size_t>(i)] = fromWindows1250(*item);
    }
    TopListRead read;
    for (std::size_t place = 0; place < read.list.size(); ++place) {
        read.list[place] = {items[2 * place], items[2 * place + 1]};
    }
    return read;
}

}  // namespace vurmalo
