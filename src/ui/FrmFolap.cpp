#include "ui/FrmFolap.h"

#include "catalogue/Categories.h"
#include "toplist/TopListFile.h"
#include "ui/DisplayContrast.h"
#include "ui/FrmInfo.h"
#include "ui/FrmTopLista.h"
#include "ui/FrmTopListaMutat.h"
#include "ui/GallowsPicture.h"
#include "ui/MessageBox.h"
#include "ui/ProgramEnd.h"
#include "ui/Twips.h"
#include "ui/WindowIcons.h"
#include "ui/WindowSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <stdexcept>

namespace vurmalo {
namespace {

constexpr char16_t mainWindowTitle[] = u"Vurmalo V1.1";
constexpr QSize clientSize = twipsSize(7425, 6525);
constexpr double fontSize = 9.75;

const QColor teal{0, 128, 128};
const QColor cyan{0, 255, 255};
const QColor red{255, 0, 0};

// What a control is; a display is a disabled, read-only text box.
enum class Kind { Picture, Label, Display, Edit, Combo, Button, Shape };

struct ControlRow {
    QStringView name;
    Kind kind;
    int left;  // twips, from the top-left corner of the client area
    int top;
    int width;
    int height;
    QStringView text;
    Qt::Alignment alignment;
    // A label: the control it captions, which a screen reader then announces by the caption.
    QStringView captionOf;
    // A control that no caption of its own names: what a screen reader announces for it. The
    // gallows picture names itself.
    QStringView accessibleName;
};

constexpr Qt::Alignment labelLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment labelRight = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment boxLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment boxRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment boxCentre = Qt::AlignCenter;

// The controls of the window, top to bottom.
constexpr std::array<ControlRow, 24> controlRows{{
    {u"pboxRajz", Kind::Picture, 120, 120, 3375, 3015, u"", {}, u"", u""},
    {u"Label2", Kind::Label, 3720, 120, 2775, 255, u"Ezeket  a betüket már próbáltad", labelLeft,
     u"txtEzMarVolt", u""},
    {u"txtEzMarVolt", Kind::Display, 3720, 480, 3015, 375, u"", boxLeft, u"", u""},
    {u"Label5", Kind::Label, 3720, 1080, 2535, 255, u"Összesen elért pontszám:", labelLeft,
     u"txtOsszesPontszam", u""},
    {u"txtOsszesPontszam", Kind::Display, 6600, 1080, 615, 315, u"", boxRight, u"", u""},
    {u"Label6", Kind::Label, 3720, 1560, 2775, 255, u"Aktuálisan elérhető pontszám:", labelLeft,
     u"txtAktualisPontszam", u""},
    {u"txtAktualisPontszam", Kind::Display, 6600, 1560, 615, 315, u"", boxRight, u"", u""},
    {u"cmdOpenInfo", Kind::Button, 3960, 2040, 1335, 375, u"&Információ", {}, u"", u""},
    {u"cmdKilepes", Kind::Button, 5640, 2280, 1335, 495, u"&Kilépés", {}, u"", u""},
    {u"cmdOpenTopList", Kind::Button, 3960, 2640, 1335, 375, u"&Top Lista", {}, u"", u""},
    {u"Shape2", Kind::Shape, 720, 3240, 6015, 615, u"", {}, u"", u"A műfajválasztás kerete"},
    {u"Label7", Kind::Label, 840, 3480, 1455, 255, u"Műfaj választó:", labelLeft,
     u"txtMufajValaszto", u""},
    {u"txtMufajValaszto", Kind::Combo, 2400, 3360, 2655, 330, u"Minden", {}, u"", u""},
    {u"cmdMufajValasztas", Kind::Button, 5280, 3360, 1335, 375, u"Mehet!", {}, u"", u""},
    {u"Shape1", Kind::Shape, 120, 3960, 7215, 1095, u"", {}, u"", u"A feladvány kerete"},
    {u"Label3", Kind::Label, 240, 4200, 3855, 255, u"A megfejtendő feladvány és annak műfaja",
     labelLeft, u"txtTitok", u""},
    {u"txtMufaj", Kind::Edit, 4560, 4080, 2655, 375, u"", boxLeft, u"", u"A feladvány műfaja"},
    {u"txtTitok", Kind::Display, 240, 4560, 6975, 375, u"", boxCentre, u"",
     u"A megfejtendő feladvány"},
    {u"Label4", Kind::Label, 120, 5280, 2295, 255, u"A teljes megfejtés", labelLeft,
     u"txtMegfejtes", u""},
    {u"txtMegfejtes", Kind::Edit, 120, 5520, 5535, 375, u"", boxLeft, u"", u""},
    {u"cmdMegfejtésOK", Kind::Button, 5880, 5520, 1455, 375, u"Megfejtem !!!", {}, u"", u""},
    {u"Label1", Kind::Label, 240, 6000, 2295, 255, u"Egy betü kipróbálása", labelRight,
     u"txtEgyBetu", u""},
    {u"txtEgyBetu", Kind::Edit, 2760, 6000, 375, 375, u"", boxCentre, u"", u""},
    {u"cmdEgyBetuOK", Kind::Button, 3360, 6000, 2295, 375, u"Kipróbálom (ENTER)", {}, u"", u""},
}};

// The order in which Tab moves the focus; the other controls take no focus.
constexpr std::array<QStringView, 11> tabOrder{
    u"cmdKilepes",       u"cmdOpenInfo",  u"pboxRajz",          u"txtMegfejtes",
    u"txtEgyBetu",       u"cmdEgyBetuOK", u"cmdMegfejtésOK",    u"cmdOpenTopList",
    u"txtMufajValaszto", u"txtMufaj",     u"cmdMufajValasztas",
};

// How far the accents of capital letters reach above the font's ascent: top-aligned text needs
// that much room above it or the accents of "Ö" and "Á" are cut off.
int accentOverhang(const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect capitals = metrics.tightBoundingRect(QStringLiteral(u"ÁÉÍÓÖŐÚÜŰ"));
    return std::max(0, -capitals.top() - metrics.ascent());
}

QWidget* createLabel(const ControlRow& row, QWidget* parent) {
    auto* label = new QLabel(row.text.toString(), parent);
    label->setContentsMargins(0, accentOverhang(label->font()), 0, 0);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, teal);
    colours.setColor(QPalette::WindowText, cyan);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->setWordWrap(true);
    label->setAlignment(row.alignment);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* createTextBox(const ControlRow& row, QWidget* parent) {
    auto* box = new QLineEdit(row.text.toString(), parent);
    box->setAlignment(row.alignment);
    if (row.kind == Kind::Display) {
        box->setReadOnly(true);
        box->setEnabled(false);
        DisplayContrast::keepReadable(*box);
    }
    return box;
}

QWidget* createCombo(const ControlRow& row, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Enter must not add the typed text to the list, and nothing completes a half-typed name:
    // the category change compares the text exactly as typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    QStringList names;
    for (const Category& category : categories) {
        names.append(category.name.toString());
    }
    names.sort(Qt::CaseSensitive);
    combo->addItems(names);
    combo->setCurrentText(row.text.toString());
    return combo;
}

QWidget* createButton(const ControlRow& row, QWidget* parent) {
    auto* button = new QPushButton(row.text.toString(), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* createShape(const ControlRow&, QWidget* parent) {
    auto* shape = new QFrame(parent);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    QPalette colours = shape->palette();
    colours.setColor(QPalette::WindowText, red);
    shape->setPalette(colours);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

QWidget* createControl(const ControlRow& row, QWidget* parent) {
    switch (row.kind) {
        case Kind::Picture:
            return new GallowsPicture(parent);
        case Kind::Label:
            return createLabel(row, parent);
        case Kind::Display:
        case Kind::Edit:
            return createTextBox(row, parent);
        case Kind::Combo:
            return createCombo(row, parent);
        case Kind::Button:
            return createButton(row, parent);
        case Kind::Shape:
            return createShape(row, parent);
    }
    throw std::logic_error("unknown kind of control");
}

template <class Widget>
Widget* child(const QWidget& window, QStringView name) {
    auto* widget = window.findChild<Widget*>(name.toString(), Qt::FindDirectChildrenOnly);
    if (widget == nullptr) {
        throw std::logic_error("a control of the main window is missing");
    }
    return widget;
}

// Takes whole Unicode characters only, at most one: a character outside the Basic Multilingual
// Plane is taken whole or refused, never cut in half as a length limit in UTF-16 units would.
QValidator* singleCharacterValidator(QObject* parent) {
    const QRegularExpression oneCharacter(QStringLiteral(".?"),
                                          QRegularExpression::DotMatchesEverythingOption);
    return new QRegularExpressionValidator(oneCharacter, parent);
}

}  // namespace

FrmFolap::FrmFolap(const QDir& dir, RandomSource* random, QWidget* parent)
    : QWidget(parent),
      dir_(dir),
      ownedRandom_(random == nullptr ? std::make_unique<ClockRandom>() : nullptr),
      game_(*this, random == nullptr ? *ownedRandom_ : *random) {
    setObjectName(QStringLiteral("frmFolap"));
    setUpFixedWindow(*this, clientSize);
    setWindowTitle(QString::fromUtf16(mainWindowTitle));
    setWindowIcon(programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, teal);
    setPalette(background);
    setAutoFillBackground(true);
    setFont(garamond(fontSize));

    createControls();
    arrangeTabOrder();
    connectButtons();
    installKeyPreview();

    game_.load();
}

FrmFolap::~FrmFolap() {
    // The other windows have no parent, so that each counts as a window of its own for the end
    // of the program; the ones still open go with the main window.
    delete frmInfo_.data();
    delete frmTopLista_.data();
    delete frmTopListaMutat_.data();
}

void FrmFolap::createControls() {
    for (const ControlRow& row : controlRows) {
        QWidget* control = createControl(row, this);
        control->setObjectName(row.name.toString());
        control->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    }
    // Labels and the red outlines lie on the window background, beneath everything else.
    for (const ControlRow& row : controlRows) {
        if (row.kind == Kind::Label) {
            child<QWidget>(*this, row.name)->lower();
        }
    }
    for (const ControlRow& row : controlRows) {
        if (row.kind == Kind::Shape) {
            child<QWidget>(*this, row.name)->lower();
        }
    }

    pboxRajz = child<GallowsPicture>(*this, u"pboxRajz");
    Label1 = child<QLabel>(*this, u"Label1");
    Label2 = child<QLabel>(*this, u"Label2");
    Label3 = child<QLabel>(*this, u"Label3");
    Label4 = child<QLabel>(*this, u"Label4");
    Label5 = child<QLabel>(*this, u"Label5");
    Label6 = child<QLabel>(*this, u"Label6");
    Label7 = child<QLabel>(*this, u"Label7");
    Shape1 = child<QFrame>(*this, u"Shape1");
    Shape2 = child<QFrame>(*this, u"Shape2");
    txtEzMarVolt = child<QLineEdit>(*this, u"txtEzMarVolt");
    txtOsszesPontszam = child<QLineEdit>(*this, u"txtOsszesPontszam");
    txtAktualisPontszam = child<QLineEdit>(*this, u"txtAktualisPontszam");
    txtMufaj = child<QLineEdit>(*this, u"txtMufaj");
    txtTitok = child<QLineEdit>(*this, u"txtTitok");
    txtMegfejtes = child<QLineEdit>(*this, u"txtMegfejtes");
    txtEgyBetu = child<QLineEdit>(*this, u"txtEgyBetu");
    txtMufajValaszto = child<QComboBox>(*this, u"txtMufajValaszto");
    cmdOpenInfo = child<QPushButton>(*this, u"cmdOpenInfo");
    cmdKilepes = child<QPushButton>(*this, u"cmdKilepes");
    cmdOpenTopList = child<QPushButton>(*this, u"cmdOpenTopList");
    cmdMufajValasztas = child<QPushButton>(*this, u"cmdMufajValasztas");
    cmdMegfejtesOK = child<QPushButton>(*this, u"cmdMegfejtésOK");
    cmdEgyBetuOK = child<QPushButton>(*this, u"cmdEgyBetuOK");

    txtEgyBetu->setValidator(singleCharacterValidator(txtEgyBetu));

    nameForScreenReaders();

    textBoxes_ = {txtTitok,          txtMufaj,     txtAktualisPontszam,
                  txtOsszesPontszam, txtEzMarVolt, txtMufajValaszto->lineEdit(),
                  txtEgyBetu,        txtMegfejtes};
}

void FrmFolap::nameForScreenReaders() {
    for (const ControlRow& row : controlRows) {
        if (!row.captionOf.isEmpty()) {
            child<QLabel>(*this, row.name)->setBuddy(child<QWidget>(*this, row.captionOf));
        }
        if (!row.accessibleName.isEmpty()) {
            child<QWidget>(*this, row.name)->setAccessibleName(row.accessibleName.toString());
        }
    }
    // The text field inside the category list is what the player types into; it has no label
    // of its own, so it takes the caption of the list's.
    txtMufajValaszto->lineEdit()->setAccessibleName(Label7->text());
}

void FrmFolap::arrangeTabOrder() {
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(child<QWidget>(*this, tabOrder[i - 1]),
                             child<QWidget>(*this, tabOrder[i]));
    }
}

void FrmFolap::connectButtons() {
    connect(cmdMufajValasztas, &QPushButton::clicked, this, [this] { game_.changeCategory(); });
    connect(cmdEgyBetuOK, &QPushButton::clicked, this, [this] { game_.guessLetter(); });
    connect(cmdMegfejtesOK, &QPushButton::clicked, this, [this] { game_.guessSolution(); });
    connect(cmdOpenInfo, &QPushButton::clicked, this, &FrmFolap::openInfo);
    connect(cmdKilepes, &QPushButton::clicked, this, &FrmFolap::openTopLista);
    connect(cmdOpenTopList, &QPushButton::clicked, this, &FrmFolap::openTopListaMutat);
}

// The key preview: the window sees every key press of its controls before they do.
void FrmFolap::installKeyPreview() {
    installEventFilter(this);
    for (QWidget* widget : findChildren<QWidget*>()) {
        widget->installEventFilter(this);
    }
}

bool FrmFolap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A key the focused control leaves unused travels on to its parents; only its first
        // receiver, the control with the focus, runs the preview.
        const QWidget* focus = QApplication::focusWidget();
        const bool firstReceiver = focus != nullptr ? watched == focus : watched == this;
        if (firstReceiver && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            game_.guessLetter();
        }
    }
    return false;  // the key goes on to the control as usual
}

bool FrmFolap::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        txtEgyBetu->setFocus(Qt::ActiveWindowFocusReason);
    }
    return handled;
}

QLineEdit* FrmFolap::textBox(Control control) const {
    return textBoxes_.at(static_cast<std::size_t>(control));
}

QString FrmFolap::text(Control control) const {
    return textBox(control)->text();
}

void FrmFolap::setText(Control control, const QString& text) {
    textBox(control)->setText(text);
}

void FrmFolap::showMessage(const QString& text, MessageStyle style) {
    showMessageBox(this, text, style);
}

void FrmFolap::Hibarajz(int stage) {
    pboxRajz->Hibarajz(stage);
}

void FrmFolap::Rajztorles() {
    pboxRajz->Rajztorles();
}

void FrmFolap::focusLetterBox() {
    txtEgyBetu->setFocus(Qt::OtherFocusReason);
}

void FrmFolap::FileMegletVizsgalat() {
    if (const auto error = vurmalo::FileMegletVizsgalat(dir_)) {
        reportFileErrorAndEnd(this, error->message);
    }
}

namespace {

// Shows the window held by the pointer, creating it first when it is not open; each of these
// windows centres and activates itself when shown. A window made here deletes itself when
// closed, which clears the pointer.
template <class Window, class... Arguments>
void showOnce(QPointer<Window>& window, const Arguments&... arguments) {
    if (window) {
        showOrRaise(*window);
        return;
    }
    window = new Window(arguments...);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

}  // namespace

void FrmFolap::openInfo() {
    showOnce(frmInfo_);
}

void FrmFolap::openTopLista() {
    showOnce(frmTopLista_, dir_,
             std::function<QString()>([this] { return txtOsszesPontszam->text(); }));
}

void FrmFolap::openTopListaMutat() {
    showOnce(frmTopListaMutat_, dir_);
}

}  // namespace vurmalo
