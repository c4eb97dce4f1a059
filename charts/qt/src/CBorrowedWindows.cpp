/*
 * Keeps one window for each command id and deletes those it still holds when it goes.
 * CloseWindows, in contrast, just closes them and leaves the entries in place.
 */
#include "charts/CBorrowedWindows.h"

CBorrowedWindows::~CBorrowedWindows() {
    CloseAll();
}

void CBorrowedWindows::CloseAll() {
    for (auto& [command, window] : m_windows)
        delete window.data();
    m_windows.clear();
}

void CBorrowedWindows::CloseWindows() {
    for (auto& [command, window] : m_windows)
        if (window)
            window->close();
}

QWidget* CBorrowedWindows::Get(uint32_t command) const {
    auto it = m_windows.find(command);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void CBorrowedWindows::Set(uint32_t command, QWidget* window) {
    m_windows[command] = window;
}
