// The end of a Windows session as the game hears of it: WM_QUERYENDSESSION sent to its window, as
// Windows sends it at a sign-out or shutdown, on Qt's windows platform.

#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TypeText.h"

#include "app/SessionEnd.h"
#include "windows/FrmFolap.h"
#include "windows/FrmTopLista.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using vurmalo::FrmFolap;
using vurmalo::FrmTopLista;
using vurmalo::SessionEnd;
using vurmalo::test::RecordedEnds;

namespace {

// The list before the game: the empty total (worth 0) takes place 5, whose score is 0.
constexpr char listBefore[] = "\"A\",\"75\",\"B\",\"50\",\"C\",\"30\",\"D\",\"15\",\"E\",\"0\"\r\n";

// The closing window the main window opened, or null.
[[nodiscard]] FrmTopLista* closingWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* closing = qobject_cast<FrmTopLista*>(top); closing && closing->isVisible()) {
            return closing;
        }
    }
    return nullptr;
}

// Windows asks the window whether the session may end (a sign-out); the answer, true for yes.
[[nodiscard]] bool askToEndSession(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    return SendMessageW(handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
}

// Windows tells the window that the session goes on after all: another program refused.
void sessionGoesOn(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    SendMessageW(handle, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
}

// Counts the session manager's save requests that reach the application.
class SaveRequests {
public:
    SaveRequests() {
        connection_ = QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest,
                                       [this](QSessionManager&) { ++count_; });
    }
    ~SaveRequests() { QObject::disconnect(connection_); }
    SaveRequests(const SaveRequests&) = delete;
    SaveRequests& operator=(const SaveRequests&) = delete;

    [[nodiscard]] int count() const { return count_; }

private:
    QMetaObject::Connection connection_;
    int count_ = 0;
};

}  // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }

    QTemporaryDir temp_;

private slots:
    void init() {
        QVERIFY(temp_.isValid());
        QVERIFY(writeTopListBytes(dir(), listBefore));
    }

    // With the closing window open, a sign-out saves the name typed there as Enter would, and
    // lets the session end; the game goes on until Windows ends it. When the sign-out is called
    // off and the player changes the name, the next sign-out renames the same row.
    void aSignOutSavesTheTypedName() {
        RecordedEnds ends;
        FrmFolap window(dir(), ends);
        const SessionEnd session(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdKilepes")),
                          Qt::LeftButton);
        FrmTopLista* closing = closingWindow();
        QVERIFY(closing != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(closing));
        auto* name = closing->findChild<QLineEdit*>(QStringLiteral("txtTopNev5"));
        QCOMPARE(QApplication::focusWidget(), name);
        vurmalo::test::typeText(name, QStringLiteral("Őrző Ödön"));

        const SaveRequests requests;
        QVERIFY(askToEndSession(*closing));
        QCOMPARE(requests.count(), 1);
        // "Őrző Ödön" in Windows-1250.
        QCOMPARE(readTopListBytes(dir()),
                 QByteArray("\"A\",\"75\",\"B\",\"50\",\"C\",\"30\",\"D\",\"15\",\"\xd5rz\xf5 "
                            "\xd6\x64\xf6n\",\"\"\r\n"));
        QCOMPARE(ends.codes(), QList<int>{});

        sessionGoesOn(*closing);
        name->selectAll();
        vurmalo::test::typeText(name, QStringLiteral("Kata"));
        QVERIFY(askToEndSession(window));
        QCOMPARE(requests.count(), 2);
        QCOMPARE(readTopListBytes(dir()), QByteArray("\"A\",\"75\",\"B\",\"50\",\"C\",\"30\",\"D\","
                                                     "\"15\",\"Kata\",\"\"\r\n"));
        QCOMPARE(ends.codes(), QList<int>{});
        sessionGoesOn(window);
    }

    // In mid-game a sign-out saves nothing and ends nothing: the list stays as it was.
    void aSignOutInMidGameSavesNothing() {
        RecordedEnds ends;
        FrmFolap window(dir(), ends);
        const SessionEnd session(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const SaveRequests requests;
        QVERIFY(askToEndSession(window));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(readTopListBytes(dir()), QByteArray(listBefore));
        QCOMPARE(ends.codes(), QList<int>{});
        sessionGoesOn(window);
    }
};

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
