#include "RecordedEnds.h"
#include "windows/FrmFolap.h"
#include "windows/FrmInfo.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"
#include "windows/GallowsPicture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <span>

using namespace vurmalo;
using vurmalo::test::RecordedEnds;

namespace {

// A control of a window and the Hungarian text a screen reader announces it by.
struct SpokenName {
    const char16_t* objectName;
    const char16_t* name;
};

constexpr SpokenName mainWindowNames[] = {
    {u"frmFolap", u"Vurmalo V1.1"},
    {u"pboxRajz", u"Akasztófa"},
    {u"Label2", u"Ezeket  a betüket már próbáltad"},
    {u"txtEzMarVolt", u"Ezeket  a betüket már próbáltad"},
    {u"Label5", u"Összesen elért pontszám:"},
    {u"txtOsszesPontszam", u"Összesen elért pontszám:"},
    {u"Label6", u"Aktuálisan elérhető pontszám:"},
    {u"txtAktualisPontszam", u"Aktuálisan elérhető pontszám:"},
    {u"cmdOpenInfo", u"Információ"},
    {u"cmdKilepes", u"Kilépés"},
    {u"cmdOpenTopList", u"Top Lista"},
    {u"Shape2", u"A műfajválasztás kerete"},
    {u"Label7", u"Műfaj választó:"},
    {u"txtMufajValaszto", u"Műfaj választó:"},
    {u"cmdMufajValasztas", u"Mehet!"},
    {u"Shape1", u"A feladvány kerete"},
    {u"Label3", u"A megfejtendő feladvány és annak műfaja"},
    {u"txtMufaj", u"A feladvány műfaja"},
    {u"txtTitok", u"A megfejtendő feladvány"},
    {u"Label4", u"A teljes megfejtés"},
    {u"txtMegfejtes", u"A teljes megfejtés"},
    {u"cmdMegfejtésOK", u"Megfejtem !!!"},
    {u"Label1", u"Egy betü kipróbálása"},
    {u"txtEgyBetu", u"Egy betü kipróbálása"},
    {u"cmdEgyBetuOK", u"Kipróbálom (ENTER)"},
};

// The heading, the place labels and the ten boxes, which both top-list windows have.
constexpr SpokenName topListRows[] = {
    {u"Label1", u"Vurmalo Top Lista"},
    {u"Label2", u"1."},
    {u"txtTopNev1", u"1. helyezett neve"},
    {u"txtTopPont1", u"1. helyezett pontszáma"},
    {u"Label3", u"2."},
    {u"txtTopNev2", u"2. helyezett neve"},
    {u"txtTopPont2", u"2. helyezett pontszáma"},
    {u"Label4", u"3."},
    {u"txtTopNev3", u"3. helyezett neve"},
    {u"txtTopPont3", u"3. helyezett pontszáma"},
    {u"Label5", u"4."},
    {u"txtTopNev4", u"4. helyezett neve"},
    {u"txtTopPont4", u"4. helyezett pontszáma"},
    {u"Label6", u"5."},
    {u"txtTopNev5", u"5. helyezett neve"},
    {u"txtTopPont5", u"5. helyezett pontszáma"},
};

constexpr SpokenName closingWindowNames[] = {
    {u"frmTopLista", u"Top Lista"},
    {u"cmdKilepes", u"Köszönöm a játékot"},
};

constexpr SpokenName viewerNames[] = {
    {u"frmTopListaMutat", u"Top Lista"},
    {u"cmdTopListaTorles", u"Törlés"},
    {u"cmdBezar", u"Bezár"},
};

constexpr SpokenName infoWindowNames[] = {
    {u"frmInfo", u"Információ"},
    {u"Label3", u"Játékleírás"},
    {u"Label8",
     u"Egy feladványkor elérhető maximális pontszám 10 pont. Minden rontott betü vagy megfejtés "
     u"után az elérhető pontszám egyel csökken. Egy feladvány alkalmával 8 hibát lehet véteni. "
     u"Sikertelen megfejtés esetén 3 pont levonódik a végeredményből."},
    {u"Label6", u"!!! A feladványokban ékezetes betük is használhatók !!!"},
    {u"Label4",
     u"A program ingyenes és szabadon továbbadható; a használata közben fellépő hibákért a "
     u"készítői nem vállalnak felelősséget."},
    {u"Label5", u"Jó szórakozást !!!"},
    {u"Label1", u"A programot készítette:"},
    {u"Label2", u"A Vurmalo fejlesztői"},
    {u"cmdBezar", u"Bezár"},
};

void addRows(std::span<const SpokenName> rows) {
    for (const SpokenName& row : rows) {
        const QString objectName = QString::fromUtf16(row.objectName);
        QTest::newRow(qPrintable(objectName)) << objectName << QString::fromUtf16(row.name);
    }
}

// The window itself or its control of that name.
QWidget* findNamed(QWidget& window, const QString& objectName) {
    if (window.objectName() == objectName) {
        return &window;
    }
    return window.findChild<QWidget*>(objectName);
}

// The names of the labels that label the object (Qt's "labelled by" relation).
QStringList labelNames(QAccessibleInterface& accessible) {
    QStringList names;
    for (const auto& [label, relation] : accessible.relations(QAccessible::Label)) {
        names.append(label->text(QAccessible::Name));
    }
    return names;
}

// The caption a screen reader announces for a control. On Linux Qt gives a combo box its current
// text as its name (Qt's own rule for AT-SPI, whatever accessible name is set) and tells its
// caption through the "labelled by" relation, which is what screen readers read there; every
// other control carries its caption in its name.
QString announcedCaption(QAccessibleInterface& accessible) {
#ifdef Q_OS_UNIX
    if (accessible.role() == QAccessible::ComboBox) {
        return labelNames(accessible).join(u' ');
    }
#endif
    return accessible.text(QAccessible::Name);
}

// The controls of a window that have an object name, the window included; Qt's own inner parts
// (named "qt_...", such as the scroll areas of the drop-down list) are not controls of ours.
QSet<QString> namedControls(QWidget& window) {
    QSet<QString> names{window.objectName()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_")) {
            names.insert(widget->objectName());
        }
    }
    return names;
}

QSet<QString> tableNames(std::span<const SpokenName> rows) {
    QSet<QString> names;
    for (const SpokenName& row : rows) {
        names.insert(QString::fromUtf16(row.objectName));
    }
    return names;
}

}  // namespace

// Every control of every window has the Hungarian name a screen reader announces, and the
// gallows picture describes how far it is drawn.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void mainWindow_data();
    void mainWindow() { checkName(*main_); }
    void closingWindow_data();
    void closingWindow() { checkName(*closing_); }
    void viewer_data();
    void viewer() { checkName(*viewer_); }
    void infoWindow_data();
    void infoWindow() { checkName(*info_); }

    void everyNamedControlIsInItsWindowsTable();
    void windowsToReadAreReadOutAsTheyOpen();
    void categoryListIsLabelledByItsCaption();

    void gallowsDescription_data();
    void gallowsDescription();
    void gallowsDescriptionFollowsTheRoundInTheMainWindow();

private:
    static void addColumns() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("expected");
    }

    static void checkName(QWidget& window) {
        QFETCH(QString, objectName);
        QFETCH(QString, expected);
        QWidget* control = findNamed(window, objectName);
        QVERIFY2(control != nullptr, qPrintable(objectName + QStringLiteral(" is missing")));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QCOMPARE(announcedCaption(*accessible), expected);
    }

    QTemporaryDir dir_;
    RecordedEnds ends_;
    std::unique_ptr<FrmFolap> main_;
    std::optional<vurmalo::OwnRow> ownRow_;
    std::unique_ptr<FrmTopLista> closing_;
    std::unique_ptr<FrmTopListaMutat> viewer_;
    std::unique_ptr<FrmInfo> info_;
};

void AccessibilityTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // The main window writes the default top list into the empty folder, which the viewer reads.
    main_ = std::make_unique<FrmFolap>(QDir(dir_.path()), ends_);
    const auto totalText = [] { return QString(); };
    closing_ = std::make_unique<FrmTopLista>(QDir(dir_.path()), totalText, ownRow_, ends_);
    viewer_ = std::make_unique<FrmTopListaMutat>(QDir(dir_.path()), ends_);
    info_ = std::make_unique<FrmInfo>();
}

void AccessibilityTest::mainWindow_data() {
    addColumns();
    addRows(mainWindowNames);
}

void AccessibilityTest::closingWindow_data() {
    addColumns();
    addRows(closingWindowNames);
    addRows(topListRows);
}

void AccessibilityTest::viewer_data() {
    addColumns();
    addRows(viewerNames);
    addRows(topListRows);
}

void AccessibilityTest::infoWindow_data() {
    addColumns();
    addRows(infoWindowNames);
}

void AccessibilityTest::everyNamedControlIsInItsWindowsTable() {
    QSet<QString> closing = tableNames(closingWindowNames) + tableNames(topListRows);
    QSet<QString> viewer = tableNames(viewerNames) + tableNames(topListRows);
    QCOMPARE(namedControls(*main_), tableNames(mainWindowNames));
    QCOMPARE(namedControls(*closing_), closing);
    QCOMPARE(namedControls(*viewer_), viewer);
    QCOMPARE(namedControls(*info_), tableNames(infoWindowNames));
}

void AccessibilityTest::windowsToReadAreReadOutAsTheyOpen() {
    // Orca reads a dialog's labels and description when it opens; the viewer's list stands in
    // boxes that take no focus, so the window describes it. The default list is in the file.
    QAccessibleInterface* info = QAccessible::queryAccessibleInterface(info_.get());
    QAccessibleInterface* viewer = QAccessible::queryAccessibleInterface(viewer_.get());
    QCOMPARE(info->role(), QAccessible::Dialog);
    QCOMPARE(viewer->role(), QAccessible::Dialog);
    QCOMPARE(viewer->text(QAccessible::Description),
             QStringLiteral("1. Vexo, 75 pont. 2. Vexo, 50 pont. 3. Vexo, 30 pont. 4. Vexo, 15 "
                            "pont. 5. Vexo, 5 pont."));
    // The main window and the closing window stay plain windows.
    QCOMPARE(QAccessible::queryAccessibleInterface(main_.get())->role(),
             QAccessible::queryAccessibleInterface(closing_.get())->role());
    QVERIFY(QAccessible::queryAccessibleInterface(main_.get())->role() != QAccessible::Dialog);
}

void AccessibilityTest::categoryListIsLabelledByItsCaption() {
    auto* list = main_->findChild<QComboBox*>(QStringLiteral("txtMufajValaszto"));
    QVERIFY(list != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(labelNames(*accessible), QStringList{QStringLiteral("Műfaj választó:")});
    // The field the player types a category into is announced by the same caption.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(list->lineEdit());
    QVERIFY(field != nullptr);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Műfaj választó:"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("Minden"));
}

void AccessibilityTest::gallowsDescription_data() {
    QTest::addColumn<int>("stages");
    QTest::addColumn<QString>("description");
    QTest::newRow("empty") << 0 << QStringLiteral("Még üres, nincs hiba.");
    QTest::newRow("1") << 1 << QStringLiteral("1 hiba a 8-ból: a talaj és az oszlop.");
    QTest::newRow("2") << 2 << QStringLiteral("2 hiba a 8-ból: a talaj és az oszlop, a gerenda.");
    QTest::newRow("3") << 3
                       << QStringLiteral(
                              "3 hiba a 8-ból: a talaj és az oszlop, a gerenda, a kötél.");
    QTest::newRow("7") << 7
                       << QStringLiteral(
                              "7 hiba a 8-ból: a talaj és az oszlop, a gerenda, a "
                              "kötél, a fej, a nyak, a test, a két kar.");
    QTest::newRow("8") << 8
                       << QStringLiteral(
                              "8 hiba a 8-ból: a talaj és az oszlop, a gerenda, a "
                              "kötél, a fej, a nyak, a test, a két kar, a két láb.");
}

void AccessibilityTest::gallowsDescription() {
    QFETCH(int, stages);
    QFETCH(QString, description);
    GallowsPicture picture;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&picture);
    QVERIFY(accessible != nullptr);
    // A picture drawn before and cleared starts again from nothing.
    picture.Hibarajz(1);
    picture.Hibarajz(2);
    picture.Rajztorles();
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Még üres, nincs hiba."));
    for (int stage = 1; stage <= stages; ++stage) {
        picture.Hibarajz(stage);
    }
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Akasztófa"));
    // A picture, not a window's border, which Orca would take for a window and not announce.
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void AccessibilityTest::gallowsDescriptionFollowsTheRoundInTheMainWindow() {
    QTemporaryDir dir;
    RecordedEnds ends;
    FrmFolap window{QDir(dir.path()), ends};
    auto* picture = window.findChild<GallowsPicture*>(QStringLiteral("pboxRajz"));
    auto* letter = window.findChild<QLineEdit*>(QStringLiteral("txtEgyBetu"));
    auto* tryLetter = window.findChild<QPushButton*>(QStringLiteral("cmdEgyBetuOK"));
    auto* applyCategory = window.findChild<QPushButton*>(QStringLiteral("cmdMufajValasztas"));
    QVERIFY(picture != nullptr && letter != nullptr && tryLetter != nullptr &&
            applyCategory != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Még üres, nincs hiba."));

    // No puzzle holds these digits, so each one is a wrong guess that draws the next stage.
    const QString wrongDigits = QStringLiteral("4569");
    for (int i = 0; i < wrongDigits.size(); ++i) {
        letter->setText(wrongDigits.at(i));
        tryLetter->click();
        QVERIFY(accessible->text(QAccessible::Description)
                    .startsWith(QStringLiteral("%1 hiba a 8-ból: ").arg(i + 1)));
    }
    // A new puzzle of the chosen category clears the picture.
    applyCategory->click();
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Még üres, nincs hiba."));
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
