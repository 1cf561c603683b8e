/*
 * Builds the context menu anew from the current selection, shows it and carries out the one action
 * picked. While the menu is built, each action that can be chosen is paired with a function to run
 * later. The menu then blocks until it closes, and the list of pairs is searched for the action it
 * returned. What is current is read from the selection, and choices go back to it.
 */
#include "mainwindow/output_menu.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <functional>
#include <vector>

#include "app/output_selection.h"
#include "app/output_table.h"
#include "outputs/output_choice.h"

namespace klavion::mainwindow {

void ShowOutputMenu(app::OutputSelection& selection, QWidget* parent, QPoint where)
{
    QMenu menu(parent);
    // Qt menus do not show the tips of their actions unless told to, and a submenu needs the
    // setting for itself.
    menu.setToolTipsVisible(true);
    // What each action does, run once the menu has closed.
    std::vector<std::pair<QAction*, std::function<bool()>>> choices;

    if (const std::string noSound = selection.NoSoundLine(); !noSound.empty()) {
        menu.addAction(QString::fromStdString(noSound))->setEnabled(false);
        menu.addSeparator();
    }

    const app::OutputKind& current = selection.CurrentOutput();
    QMenu* outputMenu = menu.addMenu("MIDI &output");
    outputMenu->setToolTipsVisible(true);
    auto* outputGroup = new QActionGroup(outputMenu);
    for (const app::OutputKind& row : app::OutputKinds) {
        QAction* action = outputMenu->addAction(row.caption);
        action->setCheckable(true);
        // Compares addresses, not names: this relies on CurrentOutput returning a reference to a
        // row of this same table. A copy would leave every row unchecked.
        action->setChecked(&current == &row);
        outputGroup->addAction(action);
        const std::string why = outputs::WhyUnavailable(row.name, selection.Current().soundFont);
        // The current output stays enabled even when it is unavailable, so its check mark is not
        // greyed out and it can be picked again.
        if (!why.empty() && &current != &row) {
            action->setEnabled(false);
            action->setToolTip(QString::fromStdString(why));
        }
        // The function keeps its own copy of the name, as it runs after the loop has ended.
        const std::string name = row.name;
        choices.emplace_back(action, [&selection, name] { return selection.ChooseOutput(name); });
    }

    QMenu* connectMenu = menu.addMenu("&Connect to");
    const bool isPort = current.hasDestinations;
    connectMenu->setEnabled(isPort);
    if (isPort) {
        auto* connectGroup = new QActionGroup(connectMenu);
        const std::string& connected = selection.Current().connect.value;
        QAction* none = connectMenu->addAction("&No connection");
        none->setCheckable(true);
        none->setChecked(connected.empty());
        connectGroup->addAction(none);
        choices.emplace_back(none, [&selection] { return selection.ChooseDestination(""); });
        connectMenu->addSeparator();
        for (const std::string& port : outputs::Destinations(current.name)) {
            QAction* action = connectMenu->addAction(QString::fromStdString(port));
            action->setCheckable(true);
            // A remembered port that is not present now matches no entry, and "No connection" is
            // checked only for an empty name, so then nothing in the group is checked.
            action->setChecked(port == connected);
            connectGroup->addAction(action);
            choices.emplace_back(action, [&selection, port] { return selection.ChooseDestination(port); });
        }
    }

    QAction* soundFont = menu.addAction("&Soundfont\u2026");
    soundFont->setEnabled(current.takesSoundFont);
    choices.emplace_back(soundFont, [&selection, parent] {
        const QString start = QFileInfo(QString::fromStdString(selection.Current().soundFont.value)).path();
        const QString file =
            QFileDialog::getOpenFileName(parent, "Soundfont", start, "Soundfonts (*.sf2 *.sf3);;All files (*)");
        // A cancelled file dialog gives an empty name. That counts as success, so the soundfont
        // stays as it was and no warning appears.
        return file.isEmpty() || selection.ChooseSoundFont(file.toStdString());
    });

    // A menu closed without a choice returns null, which matches no stored action.
    QAction* chosen = menu.exec(where);
    for (const auto& [action, choose] : choices) {
        if (action == chosen) {
            if (!choose())
                QMessageBox::warning(parent, "Klavion",
                                     "The choice applies now, but it cannot be remembered for the next start: "
                                     "the settings file cannot be saved.");
            break;
        }
    }
}

}  // namespace klavion::mainwindow
