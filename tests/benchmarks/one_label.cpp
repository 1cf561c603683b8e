// The yardstick for start-up time: a Qt Widgets program that shows one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label("One label");
    label.setWindowTitle("One label");
    label.show();
    return app.exec();
}
