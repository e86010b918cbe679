#include "windows/FrmInfo.h"

#include "forms/AccessibleRole.h"
#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "forms/WindowPlacement.h"
#include "windows/WindowIcons.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <array>

namespace vurmalo {
namespace {

constexpr TwipsSize clientArea{6060, 4080};
constexpr Qt::Alignment labelAlignment = Qt::AlignLeft | Qt::AlignTop;

// The controls top to bottom. The labels break a caption too long for their width into lines.
constexpr std::array<ControlRow, 8> controlRows{{
    {.name = u"Label3",
     .kind = Kind::Label,
     .rect = {120, 120, 2295, 255},
     .text = u"Játékleírás",
     .alignment = labelAlignment},
    {.name = u"Label8",
     .kind = Kind::Label,
     .rect = {120, 600, 5655, 855},
     .text = u"Egy feladványkor elérhető maximális pontszám 10 pont. Minden rontott betü vagy "
             u"megfejtés után az elérhető pontszám egyel csökken. Egy feladvány alkalmával 8 "
             u"hibát lehet véteni. Sikertelen megfejtés esetén 3 pont levonódik a "
             u"végeredményből.",
     .alignment = labelAlignment},
    {.name = u"Label6",
     .kind = Kind::Label,
     .rect = {120, 1560, 5775, 255},
     .text = u"!!! A feladványokban ékezetes betük is használhatók !!!",
     .alignment = labelAlignment},
    {.name = u"Label4",
     .kind = Kind::Label,
     .rect = {120, 2040, 5655, 495},
     .text = u"A program ingyenes és szabadon továbbadható; a használata közben fellépő hibákért "
             u"a készítői nem vállalnak felelősséget.",
     .alignment = labelAlignment},
    {.name = u"Label5",
     .kind = Kind::Label,
     .rect = {4080, 2760, 1455, 255},
     .text = u"Jó szórakozást !!!",
     .alignment = labelAlignment},
    {.name = u"Label1",
     .kind = Kind::Label,
     .rect = {120, 3240, 2775, 255},
     .text = u"A programot készítette:",
     .alignment = labelAlignment},
    {.name = u"Label2",
     .kind = Kind::Label,
     .rect = {120, 3600, 2775, 255},
     .text = u"A Vurmalo fejlesztői",
     .alignment = labelAlignment},
    // The only control that takes the focus. Not a default button: Esc and Enter do nothing.
    {.name = u"cmdBezar", .kind = Kind::Button, .rect = {5040, 3480, 855, 375}, .text = u"Bezár"},
}};
static_assert(tableIsSound(controlRows, clientArea));

}  // namespace

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {
    // A window to read, which a screen reader reads out as it opens, as it does a dialog's.
    setAccessibleRole(*this, QAccessible::Dialog);
    setObjectName(QStringLiteral("frmInfo"));
    setUpFixedWindow(*this, clientArea.pixels());
    setWindowTitle(QStringLiteral("Információ"));
    setWindowIcon(infoIcon());
    // Every text of the window, the button's included, is in the same face and size.
    setFont(garamond(standardPointSize));

    const Controls<controlRows> controls(*this);
    for (std::size_t row = 0; row < controlRows.size(); ++row) {
        if (controlRows[row].kind == Kind::Label) {
            static_cast<QLabel*>(controls[row])->setWordWrap(true);
        }
    }
    QPushButton* cmdBezar = controls.get<rowOf(controlRows, u"cmdBezar")>();
    cmdBezar->setFocus();
    connect(cmdBezar, &QPushButton::clicked, this, &QWidget::close);
}

void FrmInfo::showEvent(QShowEvent* event) {
    // Opened afresh each time: centred and made the active window, whether it was created anew
    // or only hidden by its last closing (when its creator did not have it deleted on close).
    centreAndActivate(*this, *event);
    QWidget::showEvent(event);
}

}  // namespace vurmalo
