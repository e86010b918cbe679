#pragma once

class QFont;

namespace vurmalo {

// Chooses the face of the windows' texts: a face named "Garamond" where one is installed,
// otherwise the program's own EB Garamond with lining figures, which it registers. Called once,
// after the application object is made and before the first window.
void installGameFace();
// The sizes of the windows' texts, in points: most are in the standard size, the top lists in the
// large one.
inline constexpr double standardPointSize = 9.75;
inline constexpr double largePointSize = 12;

// The face installGameFace() chose, bold, at the given point size. It names the face by the
// family it is installed under, so that finding it takes neither a substitution nor a search
// through the fallback fonts of a family that is not there.
[[nodiscard]] QFont garamond(double pointSize);

}  // namespace vurmalo
