#pragma once
// The frame's four-panel status bar. Each panel keeps the exact markup it was
// given and renders its alignment, bold and colour name.
#include <QLabel>
#include <QWidget>
#include <array>

namespace tw {

class StatusModel;

// Turns panel markup (colour names such as clRed) into Qt rich text.
[[nodiscard]] QString renderPanelMarkup(const QString& markup);
[[nodiscard]] QColor colourByName(const QString& name);

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> kWidths{260, 329, 92, 460};

    explicit StatusPanels(StatusModel& model, QWidget* parent = nullptr);
    [[nodiscard]] QLabel* label(int panel) const { return labels_.at(static_cast<std::size_t>(panel)); }

signals:
    void panelClicked(int panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, 4> labels_{};
};

}  // namespace tw
