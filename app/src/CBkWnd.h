#pragma once
// The MDI client area of the main frame: painted in the button-shadow colour with the
// application title, drawn twice as an embossed text.
#include <QMdiArea>

class CBkWnd : public QMdiArea {
    Q_OBJECT
  public:
    explicit CBkWnd(const QString& title, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString m_title;
};
