// The session's end on Windows: a sign-out or shutdown asks each program with WM_QUERYENDSESSION,
// which Qt hands over as the session manager's save request, and then ends the program after
// WM_ENDSESSION. A windowed program gets no signals and no console events, so there is nothing
// else to listen to.

#include "app/SessionEnd.h"

namespace vurmalo {

void SessionEnd::listenToSystem() {}

void SessionEnd::stopListening() {}

}  // namespace vurmalo
