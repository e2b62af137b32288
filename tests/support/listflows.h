#pragma once

#include "incominglinks.h"
#include "linksource.h"
#include "listexchange.h"
#include "maincontroller.h"
#include "savedstate.h"

#include <QCoreApplication>

// The list flows over a main screen's state, made and connected as the
// application root makes them: the saved list and history, the exchange of
// lists and the incoming links. Made after the state and gone before it; the
// saved list is loaded at once (its tutorial request comes from the event
// loop) and written one last time when this goes.
struct ListFlows
{
    SavedState savedState;
    ListExchange exchange;
    IncomingLinks incomingLinks;

    ListFlows(MainController &state, PreferencesStore &store, Prompts &prompts,
        Clipboard &clipboard, LinkSource &links)
        : savedState(store, state, prompts)
        , exchange(state, savedState, prompts, clipboard)
        , incomingLinks(
              [this](nlohmann::ordered_json payload) { exchange.receiveList(std::move(payload)); })
    {
        QObject::connect(
            &incomingLinks, &IncomingLinks::failed, &state, &MainController::showMessage);
        savedState.saveAtQuit(*QCoreApplication::instance());
        state.useLists(savedState, exchange);
        incomingLinks.initialize(links);
        savedState.loadStateAndInitializeTutorial();
    }
    ~ListFlows()
    {
        incomingLinks.stop();
        savedState.flush();
    }
    ListFlows(const ListFlows &) = delete;
    ListFlows &operator=(const ListFlows &) = delete;
};
