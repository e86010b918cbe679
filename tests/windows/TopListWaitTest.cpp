#include "AccessibleEvents.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"

#include "windows/FrmTopListaMutat.h"
#include "windows/TopListWaitShown.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vurmalo::FrmTopListaMutat;
using vurmalo::TopListWaitShown;
using vurmalo::test::AccessibleEvents;
using vurmalo::test::MessageBoxAnswerer;
using vurmalo::test::RecordedEnds;

namespace {

const QString waitNews = QStringLiteral("Várakozás a toplistára: egy másik játék használja.");

// Another game in the middle of a file operation: a record lock on the whole list, taken
// through a file descriptor of its own, as a game of another process takes it.
class ListHolder {
public:
    explicit ListHolder(const QDir& dir) {
        fd_ = open(QFile::encodeName(topListPath(dir)).constData(), O_RDWR | O_CLOEXEC);
        struct flock range = {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        if (fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &range) != 0) {
            release();
        }
    }
    ~ListHolder() { release(); }
    ListHolder(const ListHolder&) = delete;
    ListHolder& operator=(const ListHolder&) = delete;

    [[nodiscard]] bool holds() const { return fd_ >= 0; }
    void release() {
        if (fd_ >= 0) {
            close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_ = -1;
};

// Sees every paint of a window, which is all a program that waits without its event loop does
// on screen, with the pointer the program shows then. It can end the other game's operation
// from there, once the window has been seen busy for a while.
class PaintWatch : public QObject {
public:
    struct Paint {
        Clock::time_point at;
        bool busy = false;
    };

    PaintWatch(QWidget& window, ListHolder& holder, Clock::duration releaseAfterBusy)
        : holder_(holder), releaseAfterBusy_(releaseAfterBusy) {
        window.installEventFilter(this);
    }

    [[nodiscard]] std::vector<Clock::time_point> busyPaints() const {
        std::vector<Clock::time_point> busy;
        for (const Paint& paint : paints_) {
            if (paint.busy) {
                busy.push_back(paint.at);
            }
        }
        return busy;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QApplication::overrideCursor();
            const Paint paint{Clock::now(), cursor != nullptr && cursor->shape() == Qt::WaitCursor};
            paints_.push_back(paint);
            const std::vector<Clock::time_point> busy = busyPaints();
            if (!busy.empty() && paint.at - busy.front() >= releaseAfterBusy_) {
                holder_.release();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ListHolder& holder_;
    Clock::duration releaseAfterBusy_;
    std::vector<Paint> paints_;
};

[[nodiscard]] qint64 msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

// The viewer's reset while another game holds the list: a wait of more than half a second shows
// the busy pointer over windows that are painted again, and a screen reader hears of it once;
// a shorter one shows nothing. Qt tells screen readers nothing on the offscreen platform, so
// the test runs on a private X server with an accessibility bus.
class TopListWaitTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(dir_->path()); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordedEnds> ends_;
    std::unique_ptr<TopListWaitShown> waitShown_;
    QPointer<FrmTopListaMutat> window_;

    // Opens the viewer and waits until it is the active window.
    [[nodiscard]] bool openActive() {
        window_ = new FrmTopListaMutat(dir(), *ends_);
        window_->show();
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_);
    }

    // Clicks the reset and answers Yes; gives the moment the question was answered.
    [[nodiscard]] Clock::time_point resetWithYes() {
        Clock::time_point answered;
        const MessageBoxAnswerer answerer(QMessageBox::Yes,
                                          [&answered] { answered = Clock::now(); });
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdTopListaTorles")),
                          Qt::LeftButton);
        return answered;
    }

private slots:
    void initTestCase() {
        // Qt switches its accessibility on once it has found the accessibility bus.
        QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(writeTopListBytes(dir(), savedDefaultBytes));
        ends_ = std::make_unique<RecordedEnds>();
        waitShown_ = std::make_unique<TopListWaitShown>();
    }

    void cleanup() {
        delete window_;
        waitShown_.reset();
        ends_.reset();
        dir_.reset();
    }

    void aLongWaitShowsTheBusyPointerAndIsToldOnce() {
        QVERIFY(openActive());
        ListHolder holder(dir());
        QVERIFY(holder.holds());
        // The other game lets go once the window has been seen busy for most of a second.
        const PaintWatch watch(*window_, holder, 800ms);
        AccessibleEvents heard;

        const Clock::time_point answered = resetWithYes();
        const Clock::time_point done = Clock::now();

        const std::vector<Clock::time_point> busy = watch.busyPaints();
        QVERIFY2(busy.size() >= 4, qPrintable(QString::number(busy.size())));
        // Not before half a second of waiting (the question was answered before the wait
        // began), and repainted while the wait went on, but not at every retry.
        QVERIFY2(msBetween(answered, busy.front()) >= 480,
                 qPrintable(QString::number(msBetween(answered, busy.front()))));
        for (std::size_t i = 1; i < busy.size(); ++i) {
            QVERIFY2(msBetween(busy[i - 1], busy[i]) >= 80,
                     qPrintable(QString::number(msBetween(busy[i - 1], busy[i]))));
        }
        QVERIFY(msBetween(answered, done) < 5000);
        // Told once, however often the wait was retried.
        QCOMPARE(heard.news(), QStringList{waitNews});
        // Over: the pointer is the window's own again, and the reset went through.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(readTopListBytes(dir()), QByteArray(defaultFormBytes));
        QVERIFY(ends_->codes().isEmpty());

        // The next wait is told again, from the same window.
        QVERIFY(writeTopListBytes(dir(), savedDefaultBytes));
        ListHolder again(dir());
        QVERIFY(again.holds());
        const PaintWatch watchAgain(*window_, again, 300ms);
        heard.clear();
        (void)resetWithYes();
        QVERIFY(!watchAgain.busyPaints().empty());
        QCOMPARE(heard.news(), QStringList{waitNews});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(readTopListBytes(dir()), QByteArray(defaultFormBytes));
    }

    void aShortWaitShowsNothing() {
        QVERIFY(openActive());
        ListHolder holder(dir());
        QVERIFY(holder.holds());
        // Never released from a paint: the other game lets go after a fifth of a second.
        const PaintWatch watch(*window_, holder, std::chrono::hours(1));
        AccessibleEvents heard;
        Clock::time_point released;
        std::thread otherGame([&holder, &released] {
            std::this_thread::sleep_for(200ms);
            released = Clock::now();
            holder.release();
        });

        (void)resetWithYes();
        const Clock::time_point done = Clock::now();
        otherGame.join();

        // The reset did wait for the other game to let go, and showed nothing of it.
        QVERIFY(done >= released);
        QVERIFY(watch.busyPaints().empty());
        QCOMPARE(heard.news(), QStringList());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(readTopListBytes(dir()), QByteArray(defaultFormBytes));
    }
};

QTEST_MAIN(TopListWaitTest)
#include "TopListWaitTest.moc"
