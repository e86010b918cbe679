// Latency of one letter guess in the real main window, from the Enter key press to the repainted
// window:
//
//   vurmalo_bench_guess [--rounds N] [--full-repaint]
//
// The main window is shown and activated on the platform Qt is started with (xcb under Xvfb in
// run-window-bench.sh). For each of N rounds of "Hardware", one letter of the puzzle is put into
// txtEgyBetu and Enter is sent to the box (a right guess: the masked puzzle is redrawn), then
// seven letters that no "Hardware" puzzle holds (wrong guesses: the record, the points and gallows
// stages 1 to 7 are redrawn); "Mehet!" then starts the next round outside the timing. Each timed
// span covers the key press and release and the event processing that repaints and flushes the
// changed controls; --full-repaint adds a synchronous repaint of the whole window to each span.
// With QT_LINUX_ACCESSIBILITY_ALWAYS_ON set and an accessibility bus to find, the guesses are
// timed with Qt's accessibility on, which tells a screen reader of each change; the first line
// of the output says whether it was on.
// A span counts only when the control it changes was really painted in it.

#include "LatencySummary.h"
#include "app/ApplicationEnd.h"
#include "forms/Face.h"
#include "windows/FrmFolap.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace {

// Letters that none of the 20 "Hardware" puzzles holds.
constexpr char16_t missingLetters[] = u"QUX0123";

// Counts the paint events of the watched widgets.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    long long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

template <class Widget>
[[nodiscard]] Widget* control(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        std::fprintf(stderr, "the main window has no %s\n", name);
        std::exit(1);
    }
    return widget;
}

// The letters still hidden in the puzzle; a guess of one of them reveals it without ending the
// round as long as another one stays hidden.
[[nodiscard]] std::set<char32_t> hiddenLetters(const vurmalo::RoundState& state) {
    std::set<char32_t> hidden;
    for (std::size_t i = 0; i < state.betuTabla.row1.size(); ++i) {
        if (state.betuTabla.row1[i] != state.betuTabla.row2[i]) {
            hidden.insert(state.betuTabla.row1[i]);
        }
    }
    return hidden;
}

// One guess of the letter in the box: Enter pressed and released in txtEgyBetu, then the events
// that follow, the repaint of the changed controls included. Returns microseconds.
[[nodiscard]] double timedEnter(QLineEdit& box, QWidget& window, bool fullRepaint) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(&box, &press);
    QApplication::sendEvent(&box, &release);
    QCoreApplication::processEvents();
    if (fullRepaint) {
        window.repaint();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0;
}

void print(const char* what, const std::vector<double>& samples) {
    const LatencySummary summary = summariseLatencies(samples);
    std::printf("%s: n=%zu median_us=%.1f p90_us=%.1f max_us=%.1f\n", what, samples.size(),
                summary.median, summary.p90, summary.max);
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 300;
    bool fullRepaint = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--full-repaint") == 0) {
            fullRepaint = true;
        } else {
            std::fputs("usage: vurmalo_bench_guess [--rounds N] [--full-repaint]\n", stderr);
            return 2;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vurmalo"));
    vurmalo::installGameFace();

    const QTemporaryDir folder;
    vurmalo::ApplicationEnd end;
    vurmalo::FrmFolap window{QDir(folder.path()), end};
    window.show();
    window.activateWindow();
    QElapsedTimer waiting;
    waiting.start();
    while (QApplication::activeWindow() != &window && waiting.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (QApplication::activeWindow() != &window) {
        std::fputs("the main window did not become active\n", stderr);
        return 1;
    }
    // Asked to, Qt switches its accessibility on once it has found the accessibility bus; the
    // guesses are timed with it on.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        waiting.restart();
        while (!QAccessible::isActive() && waiting.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    auto* letterBox = control<QLineEdit>(window, "txtEgyBetu");
    auto* titok = control<QLineEdit>(window, "txtTitok");
    auto* picture = control<QWidget>(window, "pboxRajz");
    auto* categoryList = control<QComboBox>(window, "txtMufajValaszto");
    auto* mehet = control<QPushButton>(window, "cmdMufajValasztas");
    PaintCounter titokPaints;
    PaintCounter picturePaints;
    titok->installEventFilter(&titokPaints);
    picture->installEventFilter(&picturePaints);

    categoryList->setCurrentText(QStringLiteral("Hardware"));
    std::vector<double> right;
    std::vector<double> wrong;
    long long unpainted = 0;
    for (int round = 0; round < rounds; ++round) {
        mehet->click();
        QCoreApplication::processEvents();

        const std::set<char32_t> hidden = hiddenLetters(window.game().state());
        if (hidden.size() >= 2) {
            letterBox->setText(QString::fromUcs4(&*hidden.begin(), 1));
            QCoreApplication::processEvents();
            const long long before = titokPaints.paints;
            const double span = timedEnter(*letterBox, window, fullRepaint);
            if (titokPaints.paints > before) {
                right.push_back(span);
            } else {
                ++unpainted;
            }
        }
        for (const char16_t letter : std::u16string_view(missingLetters)) {
            letterBox->setText(QString(QChar(letter)));
            QCoreApplication::processEvents();
            const long long before = picturePaints.paints;
            const double span = timedEnter(*letterBox, window, fullRepaint);
            if (picturePaints.paints > before) {
                wrong.push_back(span);
            } else {
                ++unpainted;
            }
        }
        if (window.game().state().HibaSzamlalo != 7) {
            std::fputs("the wrong letters did not make seven errors\n", stderr);
            return 1;
        }
    }
    if (right.empty() || wrong.empty()) {
        std::fputs("no guess was repainted\n", stderr);
        return 1;
    }
    std::printf("platform=%s accessibility=%s full_repaint=%s unpainted_spans=%lld\n",
                qPrintable(QGuiApplication::platformName()), QAccessible::isActive() ? "on" : "off",
                fullRepaint ? "yes" : "no", unpainted);
    print("right_letter", right);
    print("wrong_letter", wrong);
    std::vector<double> all = right;
    all.insert(all.end(), wrong.begin(), wrong.end());
    print("any_letter", all);
    return 0;
}
