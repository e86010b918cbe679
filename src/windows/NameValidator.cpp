#include "windows/NameValidator.h"

#include "toplist/Windows1250.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace vurmalo {
namespace {

// Whether the file keeps the text as it is: no double quote, every character in Windows-1250.
[[nodiscard]] bool savable(const QString& text) {
    return !text.contains(u'"') && fitsWindows1250(text);
}

// Whether text is what is left of whole after deleting some of its characters.
[[nodiscard]] bool isLeftOf(QStringView text, QStringView whole) {
    qsizetype matched = 0;
    for (const QChar c : whole) {
        if (matched < text.size() && text[matched] == c) {
            ++matched;
        }
    }
    return matched == text.size();
}

// The characters of the text that the file keeps as they are, in order, at most limit of them.
[[nodiscard]] QString savablePart(QStringView text, qsizetype limit = -1) {
    QString kept;
    for (qsizetype i = 0; i < text.size() && kept.size() != limit; ++i) {
        const QChar c = text[i];
        // Windows-1250 holds nothing outside the Basic Multilingual Plane: a surrogate pair is
        // left out whole, as is a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c != u'"' && fitsWindows1250(QString(c))) {
            kept += c;
        }
    }
    return kept;
}

}  // namespace

NameValidator::NameValidator(QLineEdit& box)
    : QValidator(&box), box_(box), given_(box.text()), before_(box.text()) {
    box.setValidator(this);
    connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
        held_.insert(text);
        before_ = text;
    });
}

void NameValidator::showName(const QString& name) {
    given_ = name;
    held_.clear();
    box_.setText(name);
}

bool NameValidator::allowed(const QString& text) const {
    // Every character of Windows-1250 is a single UTF-16 unit, so for a savable text the size is
    // the number of characters.
    return text == given_ || held_.contains(text) ||
           (savable(text) && (text.size() <= maxNameLength || isLeftOf(text, before_)));
}

QValidator::State NameValidator::validate(QString& input, int& pos) const {
    if (allowed(input)) {
        return Acceptable;
    }
    // Otherwise the edit is taken apart: the text before it kept a head and a tail, and what was
    // put in stands between them, ending at the cursor.
    const qsizetype oldSize = before_.size();
    const qsizetype newSize = input.size();
    const qsizetype cursor = std::clamp<qsizetype>(pos, 0, newSize);
    qsizetype tailSize = 0;
    while (tailSize < std::min(oldSize, newSize - cursor) &&
           before_[oldSize - 1 - tailSize] == input[newSize - 1 - tailSize]) {
        ++tailSize;
    }
    qsizetype headSize = 0;
    while (headSize < std::min(oldSize, newSize) - tailSize &&
           before_[headSize] == input[headSize]) {
        ++headSize;
    }
    // What the edit kept of a name that held a quote loses the quote; what was put in keeps only
    // what the file can hold, and only as much as there is room for.
    const QString head = savablePart(QStringView(before_).first(headSize));
    const QString tail = savablePart(QStringView(before_).last(tailSize));
    const QStringView added = QStringView(input).sliced(headSize, newSize - headSize - tailSize);
    const qsizetype room = maxNameLength - head.size() - tail.size();
    const QString kept = room > 0 ? savablePart(added, room) : QString();
    if (!added.isEmpty() && kept.isEmpty()) {
        return Invalid;
    }
    QString result = head + kept + tail;
    if (!allowed(result)) {
        return Invalid;
    }
    input = std::move(result);
    pos = static_cast<int>(head.size() + kept.size());
    return Acceptable;
}

void showName(QLineEdit& box, const QString& name) {
    if (auto* rules = box.findChild<NameValidator*>(QString(), Qt::FindDirectChildrenOnly)) {
        rules->showName(name);
    } else {
        box.setText(name);
    }
}

}  // namespace vurmalo
