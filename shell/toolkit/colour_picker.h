#pragma once

#include <QPushButton>
#include <cstdint>

namespace mivvo {

// A button showing the current colour; a click opens a colour dialog, and a
// colour the user accepts becomes the current one and is reported as a
// Windows colour value 0x00BBGGRR.
class ColourPicker final : public QPushButton {
    Q_OBJECT
public:
    explicit ColourPicker(QWidget* parent = nullptr);

    std::uint32_t colour() const { return colour_; }
    void set_colour(std::uint32_t colour);

signals:
    void colour_chosen(std::uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    std::uint32_t colour_ = 0;
};

}  // namespace mivvo
