#pragma once
// The texts of the main window's information panes (device, channels, span, interval, total
// time), after the prompt pane.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>

inline QStringList InformationPanes(const QMainWindow& frame) {
    QStringList texts;
    for (const QLabel* pane : frame.statusBar()->findChildren<QLabel*>())
        texts << pane->text();
    return texts.mid(1, 5);
}
