#pragma once

#include "toplist/TopList.h"

#include <QString>

#include <ostream>

// Readable GoogleTest output for Qt texts and top-list entries.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vurmalo {

inline void PrintTo(const TopListEntry& entry, std::ostream* os) {
    *os << '{' << '"' << entry.name.toStdString() << "\", \"" << entry.score.toStdString() << "\"}";
}

}  // namespace vurmalo
