#pragma once
// Keeps the titles of dialogs and message boxes whole: a dialog narrower than its title
// grows to the title's width as it is shown (the window manager would cut the title).
#include <QObject>

class QWidget;

class CTitleKeeper : public QObject {
    Q_OBJECT
  public:
    // Watches every dialog of the application.
    explicit CTitleKeeper(QObject* application);

    // The width a window needs for its title: the text in the bold face of title bars and
    // room for the window icon, the title-bar buttons and the frame's padding.
    static int TitleWidth(const QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
