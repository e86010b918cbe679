#include "GameDriver.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"

#include "windows/FrmFolap.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <cstdio>

using namespace vurmalo;

namespace {

// The figures are printed directly: the offscreen platform warns once per message box, and Qt
// Test stops passing messages on after its warning limit.

// What the program holds: bytes in use by malloc, in its heap and in mapped blocks. It counts
// only live allocations, so unlike the resident size it does not wait for memory to go back.
[[nodiscard]] std::size_t bytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The resident size in KiB, for the record.
[[nodiscard]] long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

}  // namespace

// Long play in the real main window: rounds won and lost by key presses and clicks must not make
// the program hold more memory.
class LongPlayMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void memoryStaysFlatOverTenThousandRounds() {
        constexpr int warmUpRounds = 100;
        constexpr int allRounds = 10'000;
        constexpr double allowedGrowth = 0.05;

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        test::RecordedEnds ends;
        test::MessageBoxAnswerer closer(QMessageBox::No);
        FrmFolap window{QDir(temp.path()), ends};
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        GameDriver driver(window, closer);

        std::size_t atWarmUp = 0;
        long residentAtWarmUp = 0;
        while (driver.roundsPlayed() < allRounds) {
            QVERIFY2(driver.playNextRound(), qPrintable(driver.error()));
            if (driver.roundsPlayed() == warmUpRounds) {
                atWarmUp = bytesInUse();
                residentAtWarmUp = residentKiB();
            }
        }
        const std::size_t atEnd = bytesInUse();
        std::printf("rounds played: %d, total score %lld\n", driver.roundsPlayed(),
                    driver.expectedTotal());
        std::printf("bytes in use after %d rounds: %zu, after %d rounds: %zu (%+.2f %%)\n",
                    warmUpRounds, atWarmUp, allRounds, atEnd,
                    100.0 * (static_cast<double>(atEnd) / static_cast<double>(atWarmUp) - 1.0));
        std::printf("resident size after %d rounds: %ld KiB, after %d rounds: %ld KiB\n",
                    warmUpRounds, residentAtWarmUp, allRounds, residentKiB());
        QVERIFY(ends.codes().isEmpty());
        QVERIFY2(
            static_cast<double>(atEnd) <= static_cast<double>(atWarmUp) * (1.0 + allowedGrowth),
            "memory in use grew by more than 5 %");
    }
};

QTEST_MAIN(LongPlayMemoryTest)
#include "LongPlayMemoryTest.moc"
