#include "ui/FrmInfo.h"

#include "ui/Twips.h"
#include "ui/WindowIcons.h"
#include "ui/WindowSetup.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <array>

namespace vurmalo {
namespace {

struct LabelRow {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    const char16_t* caption;
};

// The labels top to bottom, in twips.
constexpr std::array<LabelRow, 7> labels{{
    {"Label3", 120, 120, 2295, 255, u"Játékleírás"},
    {"Label8", 120, 600, 5655, 855,
     u"Egy feladványkor elérhető maximális pontszám 10 pont. Minden rontott betü vagy megfejtés "
     u"után az elérhető pontszám egyel csökken. Egy feladvány alkalmával 8 hibát lehet véteni. "
     u"Sikertelen megfejtés esetén 3 pont levonódik a végeredményből."},
    {"Label6", 120, 1560, 5775, 255, u"!!! A feladványokban ékezetes betük is használhatók !!!"},
    {"Label4", 120, 2040, 5655, 495,
     u"A program ingyenes és szabadon továbbadható; a használata közben fellépő hibákért a "
     u"készítői nem vállalnak felelősséget."},
    {"Label5", 4080, 2760, 1455, 255, u"Jó szórakozást !!!"},
    {"Label1", 120, 3240, 2775, 255, u"A programot készítette:"},
    {"Label2", 120, 3600, 2775, 255, u"A Vurmalo fejlesztői"},
}};

}  // namespace

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmInfo"));
    setUpFixedWindow(*this, twipsSize(6060, 4080));
    setWindowTitle(QStringLiteral("Információ"));
    setWindowIcon(infoIcon());
    // Every text of the window, the button's included, is in the same face and size.
    setFont(garamond(9.75));

    for (const LabelRow& row : labels) {
        auto* label = new QLabel(QString::fromUtf16(row.caption), this);
        label->setObjectName(QLatin1String(row.name));
        label->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
    }

    // The only control that takes the focus. Not a default button: Esc and Enter do nothing.
    auto* cmdBezar = new QPushButton(QStringLiteral("Bezár"), this);
    cmdBezar->setObjectName(QStringLiteral("cmdBezar"));
    cmdBezar->setGeometry(twipsRect(5040, 3480, 855, 375));
    cmdBezar->setAutoDefault(false);
    cmdBezar->setDefault(false);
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
