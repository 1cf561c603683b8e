/*
 * Builds a context menu from the model, shows it and waits for the choice. While building, each
 * entry that can be chosen is recorded in a list as its action paired with a function to run;
 * after the menu has closed, the list is searched for the chosen action. The function's result
 * says whether the choice could be remembered.
 */
#include "frontends/qt/mainwindow/output_menu.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <functional>
#include <vector>

#include "app/output_menu.h"

namespace klavion::mainwindow {

namespace {

using Choices = std::vector<std::pair<QAction*, std::function<bool()>>>;

// A group of checkable entries, one of them checked.
void AddEntries(QMenu* menu, const std::vector<app::MenuEntry>& entries, Choices& choices)
{
    // `menu` owns the actions and the group. A QActionGroup is exclusive unless told otherwise,
    // which unchecks the old entry when another is picked.
    menu->setToolTipsVisible(true);
    auto* group = new QActionGroup(menu);
    for (const app::MenuEntry& entry : entries) {
        QAction* action = menu->addAction(QString::fromStdString(entry.caption));
        action->setCheckable(true);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        action->setToolTip(QString::fromStdString(entry.tip));
        group->addAction(action);
        choices.emplace_back(action, entry.choose);
    }
}

// A submenu of places to connect: the unconnected entry stands apart from
// the places; greyed when there is nowhere to connect.
void AddPlaces(QMenu* menu, const char* caption, bool enabled, const std::vector<app::MenuEntry>& places,
               Choices& choices)
{
    // When disabled, the submenu stays visible but gets no entries, so `choices` gains none.
    QMenu* placesMenu = menu->addMenu(caption);
    placesMenu->setEnabled(enabled);
    if (enabled) {
        AddEntries(placesMenu, places, choices);
        // The unconnected entry stands apart from the places, when any follow.
        if (places.size() > 1)
            placesMenu->insertSeparator(placesMenu->actions().at(1));
    }
}

}  // namespace

void ShowOutputMenu(const app::OutputMenu& model, app::OutputSelection& selection, QWidget* parent, QPoint where)
{
    // The menu lives on the stack and its submenus and actions go with it, so the pointers in
    // `choices` hold only until this function returns.
    QMenu menu(parent);
    // What each action does, run once the menu has closed.
    Choices choices;

    if (!model.statusLine.empty()) {
        menu.addAction(QString::fromStdString(model.statusLine))->setEnabled(false);
        menu.addSeparator();
    }
    if (!model.outputs.empty())
        AddEntries(menu.addMenu(app::OutputMenu::OutputsCaption), model.outputs, choices);

    AddPlaces(&menu, app::OutputMenu::ConnectCaption, model.canConnect, model.destinations, choices);

    if (model.offersSoundFont) {
        QAction* soundFont = menu.addAction(QString::fromUtf8(app::OutputMenu::SoundFontCaption));
        soundFont->setEnabled(model.soundFontEnabled);
        // Cancelling the dialog gives an empty name and counts as success: nothing was chosen, so
        // the warning below must not appear. The dialog opens in the current soundfont's folder.
        choices.emplace_back(soundFont, [&selection, parent] {
            const QString start = QFileInfo(QString::fromStdString(selection.Current().soundFont.value)).path();
            const QString file =
                QFileDialog::getOpenFileName(parent, "Soundfont", start, "Soundfonts (*.sf2 *.sf3);;All files (*)");
            return file.isEmpty() || selection.ChooseSoundFont(file.toStdString());
        });
    }

    if (model.offersInputs) {
        menu.addSeparator();
        if (!model.inputs.empty())
            AddEntries(menu.addMenu(app::OutputMenu::InputsCaption), model.inputs, choices);
        AddPlaces(&menu, app::OutputMenu::SourcesCaption, model.canConnectFrom, model.sources, choices);
    }

    // exec blocks until the menu closes and gives null when it is dismissed; no recorded action is
    // null, so then nothing runs.
    QAction* chosen = menu.exec(where);
    for (const auto& [action, choose] : choices) {
        if (action == chosen) {
            if (!choose())
                QMessageBox::warning(parent, "Klavion", app::OutputMenu::NotRemembered);
            break;
        }
    }
}

}  // namespace klavion::mainwindow
