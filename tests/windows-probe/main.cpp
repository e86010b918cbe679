// A small Qt Widgets program that shows whether Qt built for Windows works under Wine: a window
// with an accented title and a coloured background that, at a typed key, writes what was typed,
// Qt's Hungarian word for "Yes" and the name of the widget style in use into a file in a folder
// with an accented name.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QSaveFile>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

namespace {

const QString folderName = QStringLiteral("Játék mappa");
const QString fileName = QStringLiteral("próba.txt");

// The window: its background colour tells a screenshot that Qt painted it.
class ProbeWindow : public QWidget {
public:
    ProbeWindow() {
        setWindowTitle(QStringLiteral("Próba – Árvíztűrő tükörfúrógép"));
        setFixedSize(495, 435);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0x30, 0x70, 0xb0));
        colours.setColor(QPalette::WindowText, Qt::white);
        setPalette(colours);
        setAutoFillBackground(true);
        auto* label = new QLabel(QStringLiteral("Őrző Ödön üzen"), this);
        label->setGeometry(20, 20, 455, 40);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->text().isEmpty()) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Saved whole or not at all, so that a reader never sees half a file.
        QDir().mkpath(folderName);
        QSaveFile file(folderName + QLatin1Char('/') + fileName);
        if (file.open(QIODevice::WriteOnly)) {
            file.write((event->text() + QLatin1Char('\n') +
                        QCoreApplication::translate("QPlatformTheme", "&Yes") + QLatin1Char('\n') +
                        QApplication::style()->name() + QLatin1Char('\n'))
                           .toUtf8());
        }
        if (!file.commit()) {
            QCoreApplication::exit(1);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt's Hungarian catalogue, from the translations folder beside the program.
    QTranslator qtCatalogue;
    if (qtCatalogue.load(QStringLiteral("qtbase_hu"), QCoreApplication::applicationDirPath() +
                                                          QStringLiteral("/translations"))) {
        QCoreApplication::installTranslator(&qtCatalogue);
    }
    ProbeWindow window;
    window.show();
    return QApplication::exec();
}
