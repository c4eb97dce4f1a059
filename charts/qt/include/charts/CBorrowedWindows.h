#pragma once
// The windows a view opened over its own data file (data list, charts), one slot each. A slot
// empties itself when its window is destroyed; the view keeps this as its last member, so the
// windows still open are deleted before the file they borrow.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>

class CBorrowedWindows {
  public:
    CBorrowedWindows() = default;
    CBorrowedWindows(const CBorrowedWindows&) = delete;
    CBorrowedWindows& operator=(const CBorrowedWindows&) = delete;
    ~CBorrowedWindows();

    // The window opened by the command id; null when none is open.
    QWidget* Get(uint32_t command) const;
    void Set(uint32_t command, QWidget* window);
    // Deletes every window still open (the file they borrow is about to go).
    void CloseAll();
    // Asks every window still open to close, as its close box would; each goes at once from
    // its window area and is deleted later.
    void CloseWindows();

  private:
    std::map<uint32_t, QPointer<QWidget>> m_windows;
};
