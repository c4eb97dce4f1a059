#pragma once
// A push button that shows a colour swatch; a click opens the colour dialog preset with the
// button's colour, and OK there makes the chosen colour the button's. The colour is kept as
// the stored 0x00BBGGRR value, so a value the dialog cannot show survives untouched.
#include <QPushButton>
#include <cstdint>

class CClrBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit CClrBtn(QWidget* parent = nullptr);
    ~CClrBtn() override;

    void SetColor(uint32_t colorRef);
    uint32_t GetColor() const { return m_color; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ChooseColor();

    uint32_t m_color = 0x0000FF;  // red until set
};
