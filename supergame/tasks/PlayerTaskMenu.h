// The task list. Until the meta game's task menu is built, this holds what
// the menu manager asks of it: an animated close and the removal of a row.
// The template's animator keeps "TaskList_shown" true while the list is up;
// its hide state calls HideAnimationEnded when the list has slid away.
#pragma once

#include "frame/menus/DefaultMenu.h"

class PlayerTaskItem;

class PlayerTaskMenu : public DefaultMenu {
public:
    // With an animator: starts the hide animation and closes when it ends.
    // Without one: closes at once.
    void CloseMenu() override;
    // The back key closes the list at once, without its animation.
    bool HandleAndroidBackNavigation() override;
    // Removes and destroys the row.
    void RemoveListItem(PlayerTaskItem* taskItem);

    // Bound to the end of the hide animation in the template.
    void HideAnimationEnded();
    bool IsClosing() const { return _closing; }

private:
    bool _closing = false;
};
