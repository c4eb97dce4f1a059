#pragma once
// What a view hosted by a child frame offers the frame: the commands it handles, their state,
// and the close question of a frame that guards unsaved data.
#include <cstdint>
#include <optional>

struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  // set for commands shown with a check mark
};

class CFrameView {
  public:
    virtual ~CFrameView() = default;
    // Runs the command; false when this view does not handle it.
    virtual bool OnCommand(uint32_t id) = 0;
    // Fills the state of a command this view handles; false when it does not handle it.
    virtual bool OnUpdateCommand(uint32_t id, CommandState& state) = 0;
    // Asked by a child frame with its close guard set: true may close, false stays open.
    virtual bool QuerySaveOnClose() { return true; }
    // The frame is about to close: the windows that borrow this view's data close first, so
    // that the window area hands the activation (and the maximised state) to a frame that
    // stays, not to one that is about to go with this view.
    virtual void OnFrameClosing() {}
};
