#pragma once

#include "catalogue/RandomSource.h"
#include "forms/Announcer.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "toplist/OwnRow.h"
#include "windows/GameSpeech.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vurmalo {

class FrmInfo;
class FrmTopLista;
class FrmTopListaMutat;
class GallowsPicture;
class ProgramEnd;

// The main window frmFolap: the gallows, the masked puzzle, the scores and the player's guesses.
// It owns the game of the whole run and shows the game's texts in its controls. It ends the
// program when the top-list check at its load fails, and the closing window it opens ends it too.
class FrmFolap : public QWidget, public GameView {
    Q_OBJECT

public:
    // The top-list file lives in dir; end ends the program; random draws the puzzles (a
    // clock-seeded source if null).
    FrmFolap(const QDir& dir, ProgramEnd& end, RandomSource* random = nullptr,
             QWidget* parent = nullptr);
    ~FrmFolap() override;

    [[nodiscard]] const Game& game() const { return game_; }

    // The end of the desktop session keeps a name typed in the closing window. The session
    // manager's save request: an open closing window saves its entry as Enter would, and the
    // program goes on until the session ends it; in mid-game nothing is saved.
    void saveBeforeSessionEnd();
    // A signal that ends the program (SIGTERM, SIGHUP): an open closing window does what Enter
    // does, saving its entry and ending the program; otherwise the program ends with 0 and saves
    // nothing.
    void saveAndEndForSession();

    [[nodiscard]] QString text(Control control) const override;
    void setText(Control control, const QString& text) override;
    void showMessage(const QString& text, MessageStyle style) override;
    void Hibarajz(int stage) override;
    void Rajztorles() override;
    void focusLetterBox() override;
    void FileMegletVizsgalat() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the controls of the window's table, puts them in the tab order and binds the members
    // and the game's text boxes to them.
    void createControls();
    void installKeyPreview();
    void connectButtons();
    [[nodiscard]] QLineEdit* textBox(Control control) const;
    // Runs the move's step of the game, which tells a screen reader what it did.
    void play(Move move);
    // What the move being played did so far, or the last move that did something.
    [[nodiscard]] QString playedNews();
    // Puts the news and the state of the round into the description of the letter box, which a
    // screen reader reads when the box takes the focus and when the player asks where the focus
    // is.
    void describeRound(const QString& news);

    void openInfo();
    void openTopLista();
    void openTopListaMutat();

    QDir dir_;
    ProgramEnd& end_;
    // Tells a screen reader what each move did.
    Announcer announcer_;
    // The move being played: what the player had typed for it and the round before it.
    struct PlayedMove {
        Move move;
        QString typed;
        RoundState before;
    };
    std::optional<PlayedMove> playing_;
    // What the last move that did something did.
    QString lastNews_;
    std::unique_ptr<RandomSource> ownedRandom_;
    Game game_;

    // The controls the window itself uses; the game reaches the others through textBoxes_.
    GallowsPicture* pboxRajz = nullptr;
    QLineEdit* txtEgyBetu = nullptr;
    QPushButton* cmdOpenInfo = nullptr;
    QPushButton* cmdKilepes = nullptr;
    QPushButton* cmdOpenTopList = nullptr;
    QPushButton* cmdMufajValasztas = nullptr;
    QPushButton* cmdMegfejtesOK = nullptr;
    QPushButton* cmdEgyBetuOK = nullptr;

    // The text boxes behind the game's controls, in the order of Control.
    std::array<QLineEdit*, controlCount> textBoxes_{};

    // The other windows, each open at most once; they are top-level windows of their own.
    QPointer<FrmInfo> frmInfo_;
    QPointer<FrmTopLista> frmTopLista_;
    QPointer<FrmTopListaMutat> frmTopListaMutat_;
    // The row a closing window saved at the session's save request. It is the game's, not that
    // window's: a closing window the player opens again after closing the first by its title bar
    // renames the row instead of ranking the total a second time.
    std::optional<OwnRow> ownRow_;
};

}  // namespace vurmalo
