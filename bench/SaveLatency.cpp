// Time of the closing window's save, from the Enter key press in the name box to the end of the
// program asked for (the list written to the file, every window hidden, the event loop told to
// quit), and of typing a name into the box before it:
//
//   vurmalo_bench_save [--rounds N]
//
// Each of N rounds opens the real closing window over a new folder holding the default list with
// the total 75, so that place 1 opens; types "Kovács Ödön" (11 key presses, timed as one span);
// then sends Enter to the box and times it until the save and the end have run. A round counts
// only when the file then holds the typed name and the window is hidden.

#include "LatencySummary.h"
#include "app/ApplicationEnd.h"
#include "forms/Face.h"
#include "windows/FrmTopLista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const QByteArray defaultForm("\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n");
const QByteArray savedName(
    "\"Kov\xE1"
    "cs \xD6"
    "d\xF6n\",\"75\"");

void print(const char* what, const std::vector<double>& samples) {
    const LatencySummary summary = summariseLatencies(samples);
    std::printf("%s: n=%zu median_us=%.1f p10_us=%.1f p90_us=%.1f\n", what, samples.size(),
                summary.median, summary.p10, summary.p90);
}

void sendKey(QWidget& widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

[[nodiscard]] QByteArray fileBytes(const QDir& dir) {
    QFile file(dir.filePath(QStringLiteral("vurmalo.pont")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fputs("usage: vurmalo_bench_save [--rounds N]\n", stderr);
            return 2;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vurmalo"));
    vurmalo::installGameFace();

    std::vector<double> saves;
    std::vector<double> typing;
    for (int round = 0; round < rounds; ++round) {
        const QTemporaryDir folder;
        const QDir dir(folder.path());
        {
            QFile file(dir.filePath(QStringLiteral("vurmalo.pont")));
            if (!file.open(QIODevice::WriteOnly) || file.write(defaultForm) != defaultForm.size()) {
                std::fputs("cannot write the list\n", stderr);
                return 1;
            }
        }
        // The program's own end: windows hidden, the event loop told to quit (none runs here, so
        // the request changes nothing but is made all the same).
        vurmalo::ApplicationEnd end;
        const auto totalText = [] { return QStringLiteral("75"); };
        std::optional<vurmalo::OwnRow> ownRow;
        vurmalo::FrmTopLista window(dir, totalText, ownRow, end);
        window.show();
        window.activateWindow();
        QElapsedTimer waiting;
        waiting.start();
        while (QApplication::activeWindow() != &window && waiting.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtTopNev1"));
        if (QApplication::activeWindow() != &window || box == nullptr || box->isReadOnly()) {
            std::fputs("the closing window did not open place 1\n", stderr);
            return 1;
        }

        QElapsedTimer timer;
        timer.start();
        for (const QChar c : QStringLiteral("Kovács Ödön")) {
            sendKey(*box, Qt::Key_unknown, QString(c));
        }
        typing.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);

        timer.start();
        sendKey(*box, Qt::Key_Return, QStringLiteral("\r"));
        saves.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);

        if (!fileBytes(dir).startsWith(savedName) || window.isVisible() || !end.requested()) {
            std::fputs("the save did not write the typed name and end\n", stderr);
            return 1;
        }
    }
    std::printf("platform=%s rounds=%d\n", qPrintable(QGuiApplication::platformName()), rounds);
    print("save_and_end", saves);
    print("typing_11_keys", typing);
    return 0;
}
