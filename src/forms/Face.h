#pragma once

class QFont;

namespace vurmalo {

// Makes "Garamond" resolve to the program's own EB Garamond with lining figures when no face of
// that name is installed.
void installFontSubstitutions();
// The sizes of the windows' texts, in points: most are in the standard size, the top lists in the
// large one.
inline constexpr double standardPointSize = 9.75;
inline constexpr double largePointSize = 12;

// "Garamond", bold, at the given point size.
[[nodiscard]] QFont garamond(double pointSize);

}  // namespace vurmalo
