#include "charts/CBorrowedWindows.h"

CBorrowedWindows::~CBorrowedWindows() {
    for (auto& [command, window] : m_windows)
        delete window.data();
}

QWidget* CBorrowedWindows::Get(uint32_t command) const {
    auto it = m_windows.find(command);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void CBorrowedWindows::Set(uint32_t command, QWidget* window) {
    m_windows[command] = window;
}
