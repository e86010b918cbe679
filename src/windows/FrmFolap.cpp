#include "windows/FrmFolap.h"

#include "catalogue/Categories.h"
#include "forms/ActiveWindowTracker.h"
#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "forms/MessageBox.h"
#include "forms/WindowPlacement.h"
#include "toplist/TopListFile.h"
#include "windows/FrmInfo.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"
#include "windows/GallowsPicture.h"
#include "windows/GameSpeech.h"
#include "windows/ProgramEnd.h"
#include "windows/Version.h"
#include "windows/WindowIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <array>
#include <string_view>
#include <utility>

namespace vurmalo {
namespace {

constexpr TwipsSize clientArea{7425, 6525};

const QColor teal{0, 128, 128};
const QColor cyan{0, 255, 255};
const QColor red{255, 0, 0};

constexpr Qt::Alignment labelLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment labelRight = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment boxLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment boxRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment boxCentre = Qt::AlignCenter;

QWidget* makeGallowsPicture(QWidget& window) {
    return new GallowsPicture(&window);
}

// The controls of the window, top to bottom. Every text is in the window's font.
constexpr std::array<ControlRow, 24> controlRows{{
    {.name = u"pboxRajz",
     .kind = Kind::Picture,
     .rect = {120, 120, 3375, 3015},
     .makePicture = makeGallowsPicture},
    {.name = u"Label2",
     .kind = Kind::Label,
     .rect = {3720, 120, 2775, 255},
     .text = u"Ezeket  a betüket már próbáltad",
     .alignment = labelLeft,
     .captionOf = u"txtEzMarVolt"},
    {.name = u"txtEzMarVolt",
     .kind = Kind::Display,
     .rect = {3720, 480, 3015, 375},
     .alignment = boxLeft},
    {.name = u"Label5",
     .kind = Kind::Label,
     .rect = {3720, 1080, 2535, 255},
     .text = u"Összesen elért pontszám:",
     .alignment = labelLeft,
     .captionOf = u"txtOsszesPontszam"},
    {.name = u"txtOsszesPontszam",
     .kind = Kind::Display,
     .rect = {6600, 1080, 615, 315},
     .alignment = boxRight},
    {.name = u"Label6",
     .kind = Kind::Label,
     .rect = {3720, 1560, 2775, 255},
     .text = u"Aktuálisan elérhető pontszám:",
     .alignment = labelLeft,
     .captionOf = u"txtAktualisPontszam"},
    {.name = u"txtAktualisPontszam",
     .kind = Kind::Display,
     .rect = {6600, 1560, 615, 315},
     .alignment = boxRight},
    {.name = u"cmdOpenInfo",
     .kind = Kind::Button,
     .rect = {3960, 2040, 1335, 375},
     .text = u"&Információ"},
    {.name = u"cmdKilepes",
     .kind = Kind::Button,
     .rect = {5640, 2280, 1335, 495},
     .text = u"&Kilépés"},
    {.name = u"cmdOpenTopList",
     .kind = Kind::Button,
     .rect = {3960, 2640, 1335, 375},
     .text = u"&Top Lista"},
    {.name = u"Shape2",
     .kind = Kind::Shape,
     .rect = {720, 3240, 6015, 615},
     .accessibleName = u"A műfajválasztás kerete"},
    {.name = u"Label7",
     .kind = Kind::Label,
     .rect = {840, 3480, 1455, 255},
     .text = u"Műfaj választó:",
     .alignment = labelLeft,
     .captionOf = u"txtMufajValaszto"},
    {.name = u"txtMufajValaszto",
     .kind = Kind::Combo,
     .rect = {2400, 3360, 2655, 330},
     .text = u"Minden"},
    {.name = u"cmdMufajValasztas",
     .kind = Kind::Button,
     .rect = {5280, 3360, 1335, 375},
     .text = u"Mehet!"},
    {.name = u"Shape1",
     .kind = Kind::Shape,
     .rect = {120, 3960, 7215, 1095},
     .accessibleName = u"A feladvány kerete"},
    {.name = u"Label3",
     .kind = Kind::Label,
     .rect = {240, 4200, 3855, 255},
     .text = u"A megfejtendő feladvány és annak műfaja",
     .alignment = labelLeft,
     .captionOf = u"txtTitok"},
    {.name = u"txtMufaj",
     .kind = Kind::Edit,
     .rect = {4560, 4080, 2655, 375},
     .alignment = boxLeft,
     .accessibleName = u"A feladvány műfaja"},
    {.name = u"txtTitok",
     .kind = Kind::Display,
     .rect = {240, 4560, 6975, 375},
     .alignment = boxCentre,
     .accessibleName = u"A megfejtendő feladvány"},
    {.name = u"Label4",
     .kind = Kind::Label,
     .rect = {120, 5280, 2295, 255},
     .text = u"A teljes megfejtés",
     .alignment = labelLeft,
     .captionOf = u"txtMegfejtes"},
    {.name = u"txtMegfejtes",
     .kind = Kind::Edit,
     .rect = {120, 5520, 5535, 375},
     .alignment = boxLeft},
    {.name = u"cmdMegfejtésOK",
     .kind = Kind::Button,
     .rect = {5880, 5520, 1455, 375},
     .text = u"Megfejtem !!!"},
    {.name = u"Label1",
     .kind = Kind::Label,
     .rect = {240, 6000, 2295, 255},
     .text = u"Egy betü kipróbálása",
     .alignment = labelRight,
     .captionOf = u"txtEgyBetu"},
    {.name = u"txtEgyBetu",
     .kind = Kind::Edit,
     .rect = {2760, 6000, 375, 375},
     .alignment = boxCentre},
    {.name = u"cmdEgyBetuOK",
     .kind = Kind::Button,
     .rect = {3360, 6000, 2295, 375},
     .text = u"Kipróbálom (ENTER)"},
}};

// The row of the named control; a name no row has does not compile.
consteval std::size_t row(std::u16string_view name) {
    return rowOf(controlRows, name);
}

// The order in which Tab moves the focus; the other controls take no focus.
constexpr std::array<std::size_t, 11> tabOrder{
    row(u"cmdKilepes"),     row(u"cmdOpenInfo"),       row(u"pboxRajz"),
    row(u"txtMegfejtes"),   row(u"txtEgyBetu"),        row(u"cmdEgyBetuOK"),
    row(u"cmdMegfejtésOK"), row(u"cmdOpenTopList"),    row(u"txtMufajValaszto"),
    row(u"txtMufaj"),       row(u"cmdMufajValasztas"),
};

// The text box or list behind each control whose text the game reads and writes.
struct GameControl {
    Control control;
    std::size_t row;
};
constexpr std::array<GameControl, controlCount> gameControls{{
    {Control::txtTitok, row(u"txtTitok")},
    {Control::txtMufaj, row(u"txtMufaj")},
    {Control::txtAktualisPontszam, row(u"txtAktualisPontszam")},
    {Control::txtOsszesPontszam, row(u"txtOsszesPontszam")},
    {Control::txtEzMarVolt, row(u"txtEzMarVolt")},
    {Control::txtMufajValaszto, row(u"txtMufajValaszto")},
    {Control::txtEgyBetu, row(u"txtEgyBetu")},
    {Control::txtMegfejtes, row(u"txtMegfejtes")},
}};

// Each Control of the game has one row of its own, a text box or a list.
[[nodiscard]] consteval bool eachControlHasItsBox() {
    for (std::size_t i = 0; i < gameControls.size(); ++i) {
        const Kind kind = controlRows[gameControls[i].row].kind;
        if (kind != Kind::Display && kind != Kind::Edit && kind != Kind::Combo) {
            return false;
        }
        for (std::size_t j = i + 1; j < gameControls.size(); ++j) {
            if (gameControls[i].control == gameControls[j].control ||
                gameControls[i].row == gameControls[j].row) {
                return false;
            }
        }
    }
    return true;
}

static_assert(tableIsSound(controlRows, clientArea));
static_assert(controlRows[row(u"pboxRajz")].makePicture == makeGallowsPicture,
              "the picture is the gallows");
static_assert(eachControlHasItsBox(),
              "each Control of the game is filled by exactly one text box or list");
static_assert(canTakeFocus(controlRows, tabOrder),
              "Tab stops only at controls that take the focus");

// The labels are cyan on the window's teal, opaque, and break a long caption into lines.
void styleLabel(QLabel& label) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, teal);
    colours.setColor(QPalette::WindowText, cyan);
    label.setPalette(colours);
    label.setAutoFillBackground(true);
    label.setWordWrap(true);
}

void styleShape(QFrame& shape) {
    QPalette colours = shape.palette();
    colours.setColor(QPalette::WindowText, red);
    shape.setPalette(colours);
}

// The category list offers the eight names, sorted, and starts with the row's text.
void fillCategoryList(QComboBox& combo, const ControlRow& row) {
    QStringList names;
    for (const Category& category : categories) {
        names.append(category.name.toString());
    }
    names.sort(Qt::CaseSensitive);
    combo.addItems(names);
    combo.setCurrentText(fromView(row.text));
}

// Takes whole Unicode characters only, at most one: a character outside the Basic Multilingual
// Plane is taken whole or refused, never cut in half as a length limit in UTF-16 units would.
QValidator* singleCharacterValidator(QObject* parent) {
    const QRegularExpression oneCharacter(QStringLiteral(".?"),
                                          QRegularExpression::DotMatchesEverythingOption);
    return new QRegularExpressionValidator(oneCharacter, parent);
}

}  // namespace

FrmFolap::FrmFolap(const QDir& dir, ProgramEnd& end, RandomSource* random, QWidget* parent)
    : QWidget(parent),
      dir_(dir),
      end_(end),
      announcer_(*this),
      ownedRandom_(random == nullptr ? std::make_unique<ClockRandom>() : nullptr),
      game_(*this, random == nullptr ? *ownedRandom_ : *random) {
    setObjectName(QStringLiteral("frmFolap"));
    ActiveWindowTracker::install();
    setUpFixedWindow(*this, clientArea.pixels());
    setWindowTitle(QString::fromUtf16(programName) + QStringLiteral(" V") +
                   QString::fromUtf16(programVersion));
    setWindowIcon(programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, teal);
    setPalette(background);
    setAutoFillBackground(true);
    setFont(garamond(standardPointSize));

    createControls();
    connectButtons();
    installKeyPreview();

    game_.load();
    describeRound({});
}

FrmFolap::~FrmFolap() {
    // The other windows have no parent, so that each counts as a window of its own for the end
    // of the program; the ones still open go with the main window.
    delete frmInfo_.data();
    delete frmTopLista_.data();
    delete frmTopListaMutat_.data();
}

void FrmFolap::createControls() {
    const Controls<controlRows> controls(*this);
    for (std::size_t i = 0; i < controlRows.size(); ++i) {
        const ControlRow& row = controlRows[i];
        if (row.kind == Kind::Label) {
            styleLabel(*static_cast<QLabel*>(controls[i]));
        } else if (row.kind == Kind::Shape) {
            styleShape(*static_cast<QFrame*>(controls[i]));
        } else if (row.kind == Kind::Combo) {
            fillCategoryList(*static_cast<QComboBox*>(controls[i]), row);
        }
    }
    for (const GameControl& game : gameControls) {
        // The game reads and writes the text field of the list as it does a text box.
        auto* list = qobject_cast<QComboBox*>(controls[game.row]);
        textBoxes_.at(static_cast<std::size_t>(game.control)) =
            list != nullptr ? list->lineEdit() : static_cast<QLineEdit*>(controls[game.row]);
    }
    // Labels and the red outlines lie on the window background, beneath everything else.
    for (const Kind beneath : {Kind::Label, Kind::Shape}) {
        for (std::size_t i = 0; i < controlRows.size(); ++i) {
            if (controlRows[i].kind == beneath) {
                controls[i]->lower();
            }
        }
    }
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(controls[tabOrder[i - 1]], controls[tabOrder[i]]);
    }

    pboxRajz = static_cast<GallowsPicture*>(controls.get<row(u"pboxRajz")>());
    txtEgyBetu = controls.get<row(u"txtEgyBetu")>();
    cmdOpenInfo = controls.get<row(u"cmdOpenInfo")>();
    cmdKilepes = controls.get<row(u"cmdKilepes")>();
    cmdOpenTopList = controls.get<row(u"cmdOpenTopList")>();
    cmdMufajValasztas = controls.get<row(u"cmdMufajValasztas")>();
    cmdMegfejtesOK = controls.get<row(u"cmdMegfejtésOK")>();
    cmdEgyBetuOK = controls.get<row(u"cmdEgyBetuOK")>();

    txtEgyBetu->setValidator(singleCharacterValidator(txtEgyBetu));
}

void FrmFolap::connectButtons() {
    connect(cmdMufajValasztas, &QPushButton::clicked, this, [this] { play(Move::Category); });
    connect(cmdEgyBetuOK, &QPushButton::clicked, this, [this] { play(Move::Letter); });
    connect(cmdMegfejtesOK, &QPushButton::clicked, this, [this] { play(Move::Solution); });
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
            play(Move::Letter);
        }
    }
    return false;  // the key goes on to the control as usual
}

bool FrmFolap::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Back from another window of the game the letter box takes the focus; back from another
    // application the focus stays where the player left it or clicked.
    if (event->type() == QEvent::WindowActivate &&
        ActiveWindowTracker::cameFromAnotherWindow(*this)) {
        txtEgyBetu->setFocus(Qt::ActiveWindowFocusReason);
    }
    return handled;
}

namespace {

// What the player had typed for each move: the letter, the solution, the category.
constexpr std::array<Control, 3> typedFor{Control::txtEgyBetu, Control::txtMegfejtes,
                                          Control::txtMufajValaszto};

// The step of the game that each move runs.
constexpr std::array<void (Game::*)(), 3> stepOf{&Game::guessLetter, &Game::guessSolution,
                                                 &Game::changeCategory};

}  // namespace

void FrmFolap::play(Move move) {
    const auto index = static_cast<std::size_t>(move);
    playing_ = PlayedMove{move, text(typedFor.at(index)), game_.state()};
    (game_.*stepOf.at(index))();
    // A move that leaves the focus where it was, on the category's button, tells the new puzzle
    // as news.
    if (move == Move::Category) {
        const QString before = txtEgyBetu->accessibleDescription();
        describeRound(playedNews());
        if (txtEgyBetu->accessibleDescription() != before) {
            announcer_.announce(txtEgyBetu->accessibleDescription());
        }
    }
    playing_.reset();
}

QString FrmFolap::playedNews() {
    // A move that did nothing leaves the news of the last one that did.
    if (playing_) {
        if (QString news =
                moveNews(playing_->move, playing_->typed, playing_->before, game_.state());
            !news.isEmpty()) {
            lastNews_ = std::move(news);
        }
    }
    return lastNews_;
}

void FrmFolap::describeRound(const QString& news) {
    announcer_.describe(*txtEgyBetu, roundStatus(news, game_.state(), text(Control::txtEzMarVolt)));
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
    showMessageBox(this, programName, text,
                   style == MessageStyle::Stop ? MessageIcon::Stop : MessageIcon::None);
}

void FrmFolap::Hibarajz(int stage) {
    pboxRajz->Hibarajz(stage);
}

void FrmFolap::Rajztorles() {
    pboxRajz->Rajztorles();
}

void FrmFolap::focusLetterBox() {
    // A guess ends here. What it did and the round as it stands are what a screen reader says
    // of the letter box: at once where the box has the focus already, and otherwise as it takes
    // the focus, for which the description must be in place first. After the message box of a
    // round's end the focus comes back to the box, which is then read out.
    const bool roundEnded = playing_ && playing_->before.OsszPont != game_.state().OsszPont;
    // A letter guessed from another control (its button, Enter elsewhere) was written into the
    // box while the box lacked the focus; Orca takes a box whose cursor moved so for the focus
    // without a word as it takes the focus, so the guess is told as news then.
    const bool letterWrittenUnfocused = playing_ && playing_->move == Move::Letter &&
                                        !playing_->typed.isEmpty() && !txtEgyBetu->hasFocus();
    const QString status = roundStatus(playedNews(), game_.state(), text(Control::txtEzMarVolt));
    if (roundEnded) {
        txtEgyBetu->setAccessibleDescription(status);
    } else if (letterWrittenUnfocused) {
        txtEgyBetu->setAccessibleDescription(status);
        announcer_.announce(status);
    } else if (playing_ && !playing_->typed.isEmpty()) {
        // Every guess is answered, also one that changed nothing and is told as the last one
        // was. Enter with an empty letter box guesses nothing and tells nothing: the news of
        // the last move, a new puzzle's included, stays what the box says.
        announcer_.answer(*txtEgyBetu, status);
    } else {
        announcer_.describe(*txtEgyBetu, status);
    }
    txtEgyBetu->setFocus(Qt::OtherFocusReason);
}

void FrmFolap::FileMegletVizsgalat() {
    if (const auto error = vurmalo::FileMegletVizsgalat(dir_)) {
        end_.reportFileErrorAndEnd(this, error->message);
    }
}

namespace {

// Shows the window held by the pointer, creating it first when it is not open; each of these
// windows centres and activates itself when shown. A window made here deletes itself when
// closed, which clears the pointer.
template <class Window, class... Arguments>
void showOnce(QPointer<Window>& window, Arguments&&... arguments) {
    if (window) {
        showOrRaise(*window);
        return;
    }
    window = new Window(std::forward<Arguments>(arguments)...);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

}  // namespace

void FrmFolap::openInfo() {
    showOnce(frmInfo_);
}

void FrmFolap::openTopLista() {
    showOnce(frmTopLista_, dir_,
             std::function<QString()>([this] { return text(Control::txtOsszesPontszam); }), ownRow_,
             end_);
}

void FrmFolap::saveBeforeSessionEnd() {
    if (frmTopLista_ && frmTopLista_->isVisible()) {
        frmTopLista_->saveBeforeSessionEnd();
    }
}

void FrmFolap::saveAndEndForSession() {
    if (frmTopLista_ && frmTopLista_->isVisible()) {
        frmTopLista_->saveAndEnd();
        return;
    }
    end_.end(0);
}

void FrmFolap::openTopListaMutat() {
    showOnce(frmTopListaMutat_, dir_, end_);
}

}  // namespace vurmalo
